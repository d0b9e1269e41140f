#!/usr/bin/env node
// Reads a simulated database's state file for the demo.
//   node demo-state.js STATE command   the first command registered on a plug-in browse:
//                                       "ID BROWSE VIEW CAPTION|BROWSE-CAPTION"
//   node demo-state.js STATE summary   what the installation left in the database, one line per kind
'use strict';
const [, , file, what] = process.argv;
const state = require(require('path').resolve(file));
const db = state.databases.find((d) => d.name === state.current);

function rows(name) {
  const t = db.tables.find((x) => x.name === name);
  if (!t) return [];
  const cols = t.columns.map((c) => c.name);
  return t.rows.map((r) => Object.fromEntries(cols.map((c, i) => [c, Array.isArray(r) ? r[i] : r[c]])));
}

// A caption that is a message GUID ("938AB5A2-60A1-...") is the text of that message in the first language; the
// message table holds the GUID as the 16 bytes of the server's uniqueidentifier (first three groups reversed).
function caption(text) {
  const m = /^\{?([0-9A-F]{8})-([0-9A-F]{4})-([0-9A-F]{4})-([0-9A-F]{4})-([0-9A-F]{12})\}?$/i.exec(text || '');
  if (!m) return text;
  const swap = (h) => h.match(/../g).reverse().join('');
  const key = (swap(m[1]) + swap(m[2]) + swap(m[3]) + m[4] + m[5]).toUpperCase();
  const found = rows('TabExtHlasky').filter((r) => String(r.GUID).toUpperCase() === key);
  const first = found.find((r) => r.Jazyk === 0) || found[0];
  return first ? first.Hlaska : text;
}

if (what === 'command') {
  const browses = rows('TabObecnyPrehled');
  for (const k of rows('TabExtKom')) {
    const b = browses.find((p) => p.Cislo + 100000 === k.IdBrowse);
    if (b) {
      console.log(`${k.ID} ${b.Cislo + 100000} ${b.NazevSys} ${caption(k.Popis)}|${b.Nazev}`);
      break;
    }
  }
} else if (what === 'summary') {
  const count = (pred) => db.tables.filter(pred).length;
  const modules = (type) => db.modules.filter((m) => m.xtype === type).length;
  console.log(`tables of the plug-in: ${count((t) => t.name.startsWith('GTab'))}, ` +
              `extension tables: ${count((t) => t.name.endsWith('_EXT'))}`);
  console.log(`procedures: ${modules('P')}, triggers: ${modules('TR')}, views: ${modules('V')}`);
  const browses = rows('TabObecnyPrehled').filter((b) => b.NazevSys.startsWith('hvw_G') ||
                                                          b.NazevSys === 'hvw_Vorkan_ManJed_NeaktivniPalety');
  console.log(`browses: ${browses.length} (numbers ${browses.map((b) => b.Cislo + 100000).join(', ')}), ` +
              `actions: ${rows('TabExtKom').length}, external attributes: ${rows('TabUzivAtr').length}, ` +
              `relations: ${rows('TabObecnaVazba').length}`);
  const record = rows('TabPluginInfo')[0];
  if (record) console.log(`installed version: ${record.VerzePluginu}, ${record.ZmenyOK ? 'complete' : 'not complete'}`);
} else {
  console.error('usage: node demo-state.js STATE command|summary');
  process.exit(2);
}
