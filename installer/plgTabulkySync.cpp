// The table synchronizer, part one: the constraint expansion, the missing tables (step 3) and the columns
// (step 4).
#include <algorithm>

#include "plgTabulkySync.h"

#include "plgCelek.h"
#include "plgCteniSchematu.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "plgText.h"
#include "plgHlasky.h"
#include "plgKroky.h"
#include "plgPorovnani.h"

namespace {

std::string orez(const std::string& s) { return Orizni(s); }

bool zacinaNa(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

//! A generated name: prefix, "__", the table, then "__" and each column.
std::string generovaneJmeno(TplgConstraint typ, const std::string& tabulka, const std::string& sloupce) {
  std::string jmeno = std::string(TplgPrefixConstraint[typ]) + "__" + tabulka;
  std::size_t start = 0;
  while (start <= sloupce.size() && !sloupce.empty()) {
    std::size_t carka = sloupce.find(',', start);
    jmeno += "__" + orez(sloupce.substr(start, carka == std::string::npos ? std::string::npos : carka - start));
    if (carka == std::string::npos) break;
    start = carka + 1;
  }
  return jmeno;
}

bool jeUlozeny(const TplgAtributTabulky& a) { return a.Typ != taBlbe && !(a.DalsiVlastnosti & plgAtrNeniVTabulce); }

}  // namespace

void RozvinConstraints(TplgKatalog& katalog) {
  for (std::size_t t = 1; t < katalog.Tabulky.size(); ++t) {
    TplgTabulkaDef* d = katalog.DefiniceTabulky(static_cast<TplgTabulka>(t));
    if (!d || d->BylInitConstraints) continue;
    KontrolaExplicitnichConstraints(*d);
    std::vector<TplgConstraintTabulky> seznam = d->Constraints;
    for (TplgAtributTabulky& a : d->Atributy) {
      if (a.PK_UQ == puPrimaryKey) seznam.push_back({"", coPrimaryKey, a.JmenoSys, "", "", "", ""});
      if (a.PK_UQ == puUnique) seznam.push_back({"", coUnique, a.JmenoSys, "", "", "", ""});
      if (!a.CHECK.empty()) {
        std::string vyraz = orez(a.CHECK);
        const std::string velky = Velka(vyraz);
        if (vyraz.size() > 1 && (velky[0] == '<' || velky[0] == '=' || velky[0] == '>' || zacinaNa(velky, "IN") ||
                                 zacinaNa(velky, "BETWEEN") || zacinaNa(velky, "LIKE") || zacinaNa(velky, "NOT")))
          vyraz = a.JmenoSys + " " + vyraz;
        a.CHECK = vyraz;
        seznam.push_back({"CK__" + d->JmenoSys + "__" + a.JmenoSys, coCheck, "", vyraz, "", "", ""});
      }
      if (!a.ForeignKey.empty()) {
        const std::size_t z = a.ForeignKey.find('(');
        const std::size_t k = a.ForeignKey.find(')', z == std::string::npos ? 0 : z);
        TplgConstraintTabulky fk{"", coForeignKey, "", "", a.JmenoSys, "", ""};
        fk.CiziTabulka = orez(a.ForeignKey.substr(0, z));
        if (z != std::string::npos) fk.CiziAtributy = orez(a.ForeignKey.substr(z + 1, k == std::string::npos ? std::string::npos : k - z - 1));
        seznam.push_back(fk);
      }
      if (!a.ServerDEFAULT.empty())
        seznam.push_back({"DF__" + d->JmenoSys + "__" + a.JmenoSys, coDefault, "", a.ServerDEFAULT, "", "", ""});
    }
    for (auto& c : seznam) c.JmenoSys = orez(c.JmenoSys);
    KontrolaConstraints(*d, seznam);
    for (auto& c : seznam) {
      if (!c.JmenoSys.empty()) continue;
      const bool klicovy = c.Typ == coPrimaryKey || c.Typ == coUnique || c.Typ == coIndex || c.Typ == coIndexClustered;
      c.JmenoSys = generovaneJmeno(c.Typ, d->JmenoSys, klicovy ? c.Atributy : c.VlastniAtributy);
    }
    d->Constraints = std::move(seznam);
    d->BylInitConstraints = true;
  }
}

// ---- step 3 ----

namespace {

std::string textCreateTable(const TplgTabulkaDef& d) {
  std::string s = "CREATE TABLE dbo." + d.JmenoSys + "(\r\n";
  std::string pocitane;
  bool prvni = true;
  for (const TplgAtributTabulky& a : d.Atributy) {
    if (!jeUlozeny(a)) continue;
    if (!orez(a.Pocitany).empty()) {
      pocitane += ",\r\n" + a.JmenoSys + " AS " + a.Pocitany;
      continue;
    }
    const TplgDefiniceTypu& typ = TplgDefTypu[a.Typ];
    if (!prvni) s += ",\r\n";
    prvni = false;
    s += a.JmenoSys + " " + typ.T;
    if (typ.X == ptaIdentity) s += " IDENTITY";
    if (typ.P != 0) s = Format("%s(%d,%d)", {s, typ.P, typ.S});
    if (a.Delka != 0 && TypMaDelku(a.Typ)) s = Format("%s(%d)", {s, a.Delka});
    s += std::string(" ") + TextNULL(a.NULL_);
    if (!a.ServerDEFAULT.empty())
      s = Format("%s CONSTRAINT %s%s%s%s%s DEFAULT %s", {s, "DF", "__", d.JmenoSys, "__", a.JmenoSys, a.ServerDEFAULT});
  }
  s += pocitane;
  for (const TplgConstraintTabulky& c : d.Constraints) {
    if (c.Typ == coDefault || c.Typ == coForeignKey || c.Typ == coIndex || c.Typ == coIndexClustered) continue;
    s = Format("%s,\r\nCONSTRAINT %s ", {s, c.JmenoSys});
    if (c.Typ == coPrimaryKey) s = Format("%sPRIMARY KEY(%s)", {s, c.Atributy});
    else if (c.Typ == coUnique) s = Format("%sUNIQUE(%s)", {s, c.Atributy});
    else if (c.Typ == coCheck) s = Format("%sCHECK(%s)", {s, c.Vyraz});
  }
  return s + ")";
}

}  // namespace

std::string SkriptCreateTable(const TplgKatalog& katalog, TplgTabulka t) {
  const TplgTabulkaDef* d = katalog.DefiniceTabulky(t);
  if (!d) return Format("/* TABULKA č.%d NENI DEFINOVANA */", {t});
  return textCreateTable(*d);
}

bool KrokChybejiciTabulky(TKontextInstalace& k, IRevizeSkriptu& revize) {
  NactiInstalovaneTabulky(k);
  VyradExistujiciTabulky(k);
  if (k.FSLTabs.empty()) return true;
  TRevize r;
  r.Text = Hlaska(36) + "\r" + Hlaska(37);
  for (const auto& [jmeno, t] : k.FSLTabs) {
    r.Tabulky.push_back(TZmenyTabulky{jmeno, {}});
    r.Skript.push_back(SkriptCreateTable(k.K, t));
  }
  std::vector<std::string> poVytvoreni;
  for (const auto& [jmeno, t] : k.FSLTabs)
    if (const TplgTabulkaDef* d = k.K.DefiniceTabulky(t); d && !d->AfterCreateTable.empty())
      poVytvoreni.push_back(SkriptVlastniDavka(d->AfterCreateTable));
  // A table stopped short of its script would stay incomplete for good, since the next run finds the table:
  // the tables and their scripts are created as one unit, each script still as its own batch.
  if (!poVytvoreni.empty()) {
    r.Skript.insert(r.Skript.end(), poVytvoreni.begin(), poVytvoreni.end());
    r.Skript = {SkriptJakoCelek(r.Skript)};
  }
  return ProverASpust(k.H, revize, r);
}

// ---- step 4 ----

namespace {

std::string textTypuDefinice(const TplgAtributTabulky& a) {
  const TplgDefiniceTypu& typ = TplgDefTypu[a.Typ];
  return TextTypuSloupce(typ.T, typ.X == ptaIdentity ? "IDENTITY(1,1)" : "", std::to_string(a.Delka),
                         std::to_string(typ.P), std::to_string(typ.S), a.NULL_ == nNULL);
}

}  // namespace

//! The statement that adds a regular column, with its default, or with a temporary one that fills the rows of
//! a table that has some when the column is NOT NULL.
std::string SkriptPridejSloupec(Tx& tx, const std::string& tabulka, const TplgAtributTabulky& a) {
  std::string s = Format("ALTER TABLE %s ADD %s %s", {tabulka, a.JmenoSys, textTypuDefinice(a)});
  if (!a.ServerDEFAULT.empty()) {
    const std::string jmeno = Format("%s%s%s%s%s", {"DF", "__", tabulka, "__", a.JmenoSys});
    tx.PridavaneDefaultySL.push_back(jmeno);
    return Format("%s CONSTRAINT %s DEFAULT %s", {s, jmeno, a.ServerDEFAULT});
  }
  if (a.NULL_ == nNOTNULL && a.Typ != taIdentity && a.Typ != taIdentity64) {
    const std::string jmeno = Format("%s%s%s%s%s%s", {"DF", "__", tabulka, "__", "__", "OrbenoPom"});
    const int trida = TridaTypu(a.Typ);
    if (trida == 1 || trida == 2)
      return Format("%s CONSTRAINT %s DEFAULT 0\rALTER TABLE %s DROP CONSTRAINT %1:s", {s, jmeno, tabulka});
    if (trida == 3)
      return Format("%s CONSTRAINT %s DEFAULT ''\rALTER TABLE %s DROP CONSTRAINT %1:s", {s, jmeno, tabulka});
  }
  return s;
}

void Tx::SetTabulka(TplgTabulka tabulka) {
  if (FTabulka != tZadna && FKontext) {
    if (const TplgTabulkaDef* d = FKontext->K.DefiniceTabulky(FTabulka)) {
      for (std::size_t i = 0; i < d->Atributy.size(); ++i) {
        const TplgAtributTabulky& a = d->Atributy[i];
        if (!jeUlozeny(a) || (i < FPole.size() && FPole[i])) continue;
        if (!orez(a.Pocitany).empty())
          PridejDoSL_Tab(d->JmenoSys, a.JmenoSys, Hlaska(141),
                         Format("ALTER TABLE %s ADD %s AS %s", {d->JmenoSys, a.JmenoSys, a.Pocitany}), prNaKonec);
        else
          PridejDoSL_Tab(d->JmenoSys, a.JmenoSys, Hlaska(142), SkriptPridejSloupec(*this, d->JmenoSys, a), prPredKoncem);
      }
    }
  }
  FTabulka = tabulka;
  const TplgTabulkaDef* nova = FKontext ? FKontext->K.DefiniceTabulky(tabulka) : nullptr;
  FPole.assign(nova ? nova->Atributy.size() : 0, false);
}

void Tx::Kontrola(const std::string& sloupec, const std::string& typ, bool identita, bool null,
                  const std::string& delka, const std::string& presnost, const std::string& meritko,
                  const std::string& pocitany, bool jePocitany) {
  if (!FKontext) return;
  const TplgTabulkaDef* d = FKontext->K.DefiniceTabulky(FTabulka);
  if (!d) return;
  const std::string& tabulka = d->JmenoSys;
  std::size_t index = d->Atributy.size();
  for (std::size_t i = 0; i < d->Atributy.size(); ++i)
    if (jeUlozeny(d->Atributy[i]) && StejneBezVelikosti(d->Atributy[i].JmenoSys, sloupec)) {
      index = i;
      break;
    }
  if (index == d->Atributy.size()) {
    PridejDoSL_Tab(tabulka, sloupec, Hlaska(146), Format("ALTER TABLE %s DROP COLUMN %s", {tabulka, sloupec}),
                   jePocitany ? prNaZacatek : prZaZacatkem);
    return;
  }
  const TplgAtributTabulky& a = d->Atributy[index];
  FPole[index] = true;
  const std::string typDB = TextTypuSloupce(typ, identita ? "IDENTITY(1,1)" : "", delka, presnost, meritko, null);
  const std::string typDef = textTypuDefinice(a);
  const std::string vyrazDef = orez(a.Pocitany);
  const bool vyrazyShodne = VyrazyShodne(pocitany, vyrazDef, FKontext->VerzeServeru);
  if (vyrazyShodne) {
    if (typDB != typDef)
      PridejDoSL_Tab(tabulka, a.JmenoSys, Format("%s -> %s", {typDB, typDef}),
                     Format("ALTER TABLE %s ALTER COLUMN %s %s", {tabulka, a.JmenoSys, typDef}), prPredKoncem);
    return;
  }
  // A computed column changed, or became regular, or a regular one became computed.
  PridejDoSL_Tab(tabulka, a.JmenoSys, Format(Hlaska(143), {a.JmenoSys, a.JmenoSys}),
                 Format("ALTER TABLE %s DROP COLUMN %s", {tabulka, a.JmenoSys}), prNaZacatek);
  if (!vyrazDef.empty()) {
    PridejDoSL_Tab(tabulka, a.JmenoSys, Format(Hlaska(144), {a.JmenoSys, a.JmenoSys}),
                   Format("ALTER TABLE %s ADD %s AS %s", {tabulka, a.JmenoSys, a.Pocitany}), prNaKonec);
    PridejDoSL_Tab(tabulka, a.JmenoSys, Format(Hlaska(145), {a.JmenoSys, a.JmenoSys}),
                   Format("/* ALTER TABLE %s ADD %s AS %s */", {tabulka, a.JmenoSys, pocitany}), prNaKonec);
  } else {
    PridejDoSL_Tab(tabulka, a.JmenoSys, Format(Hlaska(144), {a.JmenoSys, a.JmenoSys}),
                   SkriptPridejSloupec(*this, tabulka, a), prNaKonec);
  }
}

void KrokSloupce(TKontextInstalace& k, Tx& tx) {
  NactiInstalovaneTabulky(k);
  CtiSloupce(k, tx);
}
