// A local translation portal for the tests: a small SOAP 1.2 server on 127.0.0.1 that answers the
// operations of the translation service from a fixture file, over HTTPS with the fixture's test
// certificate (or plain HTTP when the fixture has none). It prints {"port": N} once it listens, records
// every request as a JSON line in the fixture's log, and ends by itself when its standard input closes or
// its lifetime runs out.
//
//   node portal.js FIXTURE.json
//
// Fixture: {"tls": {"key", "cert"} | null, "namespace", "loginName", "password", "fileKind",
//           "languages": [{"ID", "SysName", "PubName", "file"} | {"xml"}],
//           "fault": {"op", "language"?, "text"}, "slow": {"op", "ms"}, "cut": {"language"},
//           "sessionOnRefusal": true (a refused login opens a session all the same, as a web server's
//           session state may), "log", "lifetime"}
'use strict';
const fs = require('fs');
const http = require('http');
const https = require('https');
const crypto = require('crypto');

const cfg = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const SOAP = 'http://www.w3.org/2003/05/soap-envelope';
const PATH = '/preklady/wsTranslationPortal.asmx';
const sessions = new Set();

const esc = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const unesc = (s) =>
  s.replace(/&#x([0-9a-fA-F]+);/g, (_, h) => String.fromCodePoint(parseInt(h, 16)))
    .replace(/&#([0-9]+);/g, (_, d) => String.fromCodePoint(parseInt(d, 10)))
    .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');

function field(body, name) {
  const m = body.match(new RegExp('<(?:\\w+:)?' + name + '(?:\\s[^>]*)?>([\\s\\S]*?)</(?:\\w+:)?' + name + '>'));
  return m ? unesc(m[1]) : null;
}

function envelope(inner) {
  return '<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="' + SOAP +
    '" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><soap:Body>' + inner + '</soap:Body></soap:Envelope>';
}

function fault(res, text, code, headers) {
  res.writeHead(500, Object.assign({'Content-Type': 'application/soap+xml; charset=utf-8'}, headers || {}));
  res.end(envelope('<soap:Fault><soap:Code><soap:Value>' + (code || 'soap:Receiver') +
    '</soap:Value></soap:Code><soap:Reason><soap:Text xml:lang="cs">' + esc(text) +
    '</soap:Text></soap:Reason></soap:Fault>'));
}

function answer(res, op, inner, headers) {
  res.writeHead(200, Object.assign({'Content-Type': 'application/soap+xml; charset=utf-8'}, headers || {}));
  res.end(envelope('<' + op + 'Response xmlns="' + cfg.namespace + '">' + inner + '</' + op + 'Response>'));
}

function session(req) {
  const m = (req.headers.cookie || '').match(/PortalSession=([0-9a-f]+)/);
  return m && sessions.has(m[1]) ? m[1] : null;
}

function handle(req, res, body) {
  const m = body.match(/<(?:\w+:)?Body[^>]*>\s*<(?:\w+:)?(\w+)([^>]*)>/);
  const op = m ? m[1] : '';
  const ct = req.headers['content-type'] || '';
  fs.appendFileSync(cfg.log, JSON.stringify({
    method: req.method, path: req.url, op, contentType: ct, userAgent: req.headers['user-agent'] || '',
    cookie: req.headers.cookie || '', body}) + '\n');
  if (req.method !== 'POST' || req.url !== PATH) {
    res.writeHead(404, {'Content-Type': 'text/html'});
    return res.end('<html><body>Not found</body></html>');
  }
  const action = ct.match(/^application\/soap\+xml;\s*charset=utf-8;\s*action="([^"]*)"$/i);
  if (!action || action[1] !== cfg.namespace + op) return fault(res, 'Unexpected content type: ' + ct, 'soap:Sender');
  if (!m[2].includes('xmlns="' + cfg.namespace + '"')) return fault(res, 'Unknown namespace', 'soap:Sender');
  const go = () => operation(req, res, op, body);
  if (cfg.slow && cfg.slow.op === op) setTimeout(go, cfg.slow.ms); else go();
}

function operation(req, res, op, body) {
  if (cfg.fault && cfg.fault.op === op && cfg.fault.language === undefined) return fault(res, cfg.fault.text);
  if (op === 'Login') {
    const id = crypto.randomBytes(8).toString('hex');
    const cookie = {'Set-Cookie': 'PortalSession=' + id + '; Path=/; HttpOnly'};
    if (field(body, 'LoginName') !== cfg.loginName || field(body, 'Password') !== cfg.password ||
        field(body, 'ApiVer') !== '2') {
      if (!cfg.sessionOnRefusal) return fault(res, 'Neplatné přihlašovací údaje.');
      sessions.add(id);
      return fault(res, 'Neplatné přihlašovací údaje.', null, cookie);
    }
    sessions.add(id);
    return answer(res, op, '', cookie);
  }
  const s = session(req);
  if (!s) return fault(res, 'Nejste přihlášeni.');
  if (op === 'Logoff') {
    sessions.delete(s);
    return answer(res, op, '');
  }
  if (op === 'GetLanguages') {
    const items = cfg.languages.map((l) => l.xml !== undefined ? l.xml :
      '<Language><ID>' + l.ID + '</ID><SysName>' + esc(l.SysName) + '</SysName><PubName>' + esc(l.PubName) +
      '</PubName></Language>');
    return answer(res, op, '<GetLanguagesResult>' + items.join('') + '</GetLanguagesResult>');
  }
  if (op === 'GetLanguageFile') {
    const id = Number(field(body, 'Language'));
    if (field(body, 'Typ') !== cfg.fileKind) return fault(res, 'Neznámý typ souboru ' + field(body, 'Typ'));
    if (cfg.fault && cfg.fault.op === op && cfg.fault.language === id) return fault(res, cfg.fault.text);
    const l = cfg.languages.find((x) => x.ID === id);
    if (!l) return fault(res, 'Jazyk ' + id + ' neexistuje.');
    const b64 = fs.readFileSync(l.file).toString('base64').replace(/.{1,76}/g, '$&\n');
    const text = envelope('<GetLanguageFileResponse xmlns="' + cfg.namespace + '"><GetLanguageFileResult>' + b64 +
      '</GetLanguageFileResult></GetLanguageFileResponse>');
    if (cfg.cut && cfg.cut.language === id) {
      // The connection breaks in the middle of the answer.
      res.writeHead(200, {'Content-Type': 'application/soap+xml; charset=utf-8',
        'Content-Length': Buffer.byteLength(text)});
      res.write(text.slice(0, text.length >> 1));
      return setTimeout(() => res.destroy(), 50);
    }
    res.writeHead(200, {'Content-Type': 'application/soap+xml; charset=utf-8'});
    return res.end(text);
  }
  return fault(res, 'Operace ' + op + ' není v testovacím portálu.');
}

function onRequest(req, res) {
  const chunks = [];
  req.on('data', (c) => chunks.push(c));
  req.on('end', () => handle(req, res, Buffer.concat(chunks).toString('utf8')));
}

const server = cfg.tls
  ? https.createServer({key: fs.readFileSync(cfg.tls.key), cert: fs.readFileSync(cfg.tls.cert)}, onRequest)
  : http.createServer(onRequest);
server.on('tlsClientError', () => {});
server.listen(0, '127.0.0.1', () => {
  process.stdout.write(JSON.stringify({port: server.address().port}) + '\n');
});
process.stdin.on('end', () => process.exit(0));
process.stdin.resume();
setTimeout(() => process.exit(0), cfg.lifetime || 120000);
