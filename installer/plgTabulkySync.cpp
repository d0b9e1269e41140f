// The table synchronizer: the constraint expansion, the missing tables (step 3) and the columns (step 4).
#include "plgTabulkySync.h"

#include <algorithm>

#include "plgCelek.h"
#include "plgChyba.h"
#include "plgCteniSchematu.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"
#include "plgText.h"
#include "plgVerzeVDB.h"

namespace {

bool zacinaNa(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

//! A generated name: prefix, "__", the table, then "__" and each column.
std::string generovaneJmeno(TplgConstraint typ, const std::string& tabulka, const std::string& sloupce) {
  std::string jmeno = std::string(TplgPrefixConstraint[typ]) + "__" + tabulka;
  std::size_t start = 0;
  while (start <= sloupce.size() && !sloupce.empty()) {
    std::size_t carka = sloupce.find(',', start);
    jmeno +=
        "__" + Orizni(sloupce.substr(start, carka == std::string::npos ? std::string::npos : carka - start));
    if (carka == std::string::npos) break;
    start = carka + 1;
  }
  return jmeno;
}

bool jeUlozeny(const TplgAtributTabulky& a) {
  return a.Typ != taBlbe && !(a.DalsiVlastnosti & plgAtrNeniVTabulce);
}

std::string klicObjektu(const std::string& tabulka, const std::string& jmeno) {
  return Velka(tabulka + "." + jmeno);
}
bool obsahuje(const std::vector<std::string>& v, const std::string& klic) {
  return std::find(v.begin(), v.end(), klic) != v.end();
}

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
        std::string vyraz = Orizni(a.CHECK);
        const std::string velky = Velka(vyraz);
        if (vyraz.size() > 1 &&
            (velky[0] == '<' || velky[0] == '=' || velky[0] == '>' || zacinaNa(velky, "IN") ||
             zacinaNa(velky, "BETWEEN") || zacinaNa(velky, "LIKE") || zacinaNa(velky, "NOT")))
          vyraz = a.JmenoSys + " " + vyraz;
        a.CHECK = vyraz;
        seznam.push_back({"CK__" + d->JmenoSys + "__" + a.JmenoSys, coCheck, "", vyraz, "", "", ""});
      }
      if (!a.ForeignKey.empty()) {
        const std::size_t z = a.ForeignKey.find('(');
        const std::size_t k = a.ForeignKey.find(')', z == std::string::npos ? 0 : z);
        TplgConstraintTabulky fk{"", coForeignKey, "", "", a.JmenoSys, "", ""};
        fk.CiziTabulka = Orizni(a.ForeignKey.substr(0, z));
        if (z != std::string::npos)
          fk.CiziAtributy =
              Orizni(a.ForeignKey.substr(z + 1, k == std::string::npos ? std::string::npos : k - z - 1));
        seznam.push_back(fk);
      }
      if (!a.ServerDEFAULT.empty())
        seznam.push_back(
            {"DF__" + d->JmenoSys + "__" + a.JmenoSys, coDefault, "", a.ServerDEFAULT, "", "", ""});
    }
    for (auto& c : seznam) c.JmenoSys = Orizni(c.JmenoSys);
    KontrolaConstraints(*d, seznam);
    for (auto& c : seznam) {
      if (!c.JmenoSys.empty()) continue;
      const bool klicovy =
          c.Typ == coPrimaryKey || c.Typ == coUnique || c.Typ == coIndex || c.Typ == coIndexClustered;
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
    if (!Orizni(a.Pocitany).empty()) {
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
      s = Format("%s CONSTRAINT %s%s%s%s%s DEFAULT %s",
                 {s, "DF", "__", d.JmenoSys, "__", a.JmenoSys, a.ServerDEFAULT});
  }
  s += pocitane;
  for (const TplgConstraintTabulky& c : d.Constraints) {
    if (c.Typ == coDefault || c.Typ == coForeignKey || c.Typ == coIndex || c.Typ == coIndexClustered)
      continue;
    s = Format(
        "%s,\r\n"
        "CONSTRAINT %s ",
        {s, c.JmenoSys});
    if (c.Typ == coPrimaryKey)
      s = Format("%sPRIMARY KEY(%s)", {s, c.Atributy});
    else if (c.Typ == coUnique)
      s = Format("%sUNIQUE(%s)", {s, c.Atributy});
    else if (c.Typ == coCheck)
      s = Format("%sCHECK(%s)", {s, c.Vyraz});
  }
  return s + ")";
}

}  // namespace

std::string SkriptCreateTable(const TplgKatalog& katalog, TplgTabulka t) {
  const TplgTabulkaDef* d = katalog.DefiniceTabulky(t);
  if (!d) return Format("/* TABULKA č.%d NENI DEFINOVANA */", {t});
  return textCreateTable(*d);
}

namespace {

//! A table of the catalog that is missing while a constraint of its name belongs to another table (the table
//! was renamed: its constraints keep their names) cannot be created: the installation stops and says so.
void zastavKdyzOmezeniPatriJinam(TKontextInstalace& k) {
  std::vector<std::string> jmena;
  std::vector<std::string> tabulky;
  for (const auto& [jmeno, t] : k.FSLTabs)
    if (const TplgTabulkaDef* d = k.K.DefiniceTabulky(t))
      for (const TplgConstraintTabulky& c : d->Constraints)
        if (c.Typ != coIndex && c.Typ != coIndexClustered) {
          jmena.push_back(c.JmenoSys);
          tabulky.push_back(d->JmenoSys);
        }
  const auto vlastnici = CtiVlastnikyOmezeni(k.H, jmena);
  if (vlastnici.empty()) return;
  const auto& [omezeni, vlastnik] = vlastnici.front();
  std::string tabulka;
  for (std::size_t i = 0; i < jmena.size(); ++i)
    if (StejneBezVelikosti(jmena[i], omezeni)) tabulka = tabulky[i];
  throw EPlgChyba(Format(Hlaska(178), {tabulka, omezeni, vlastnik}));
}

}  // namespace

bool KrokChybejiciTabulky(TKontextInstalace& k, IRevizeSkriptu& revize) {
  NactiInstalovaneTabulky(k);
  VyradExistujiciTabulky(k);
  if (k.FSLTabs.empty()) return true;
  zastavKdyzOmezeniPatriJinam(k);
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
//! a table that has some when the column is NOT NULL. The column and the dropping of its temporary default
//! run as one transaction that any error rolls back whole, so that no temporary default is ever left behind.
std::string SkriptPridejSloupec(TSberZmen& tx, const std::string& tabulka, const TplgAtributTabulky& a) {
  std::string s = Format("ALTER TABLE %s ADD %s %s", {tabulka, a.JmenoSys, textTypuDefinice(a)});
  if (!a.ServerDEFAULT.empty()) {
    const std::string jmeno = Format("%s%s%s%s%s", {"DF", "__", tabulka, "__", a.JmenoSys});
    tx.ZaznamenejPridavanyDefault(jmeno);
    return Format("%s CONSTRAINT %s DEFAULT %s", {s, jmeno, a.ServerDEFAULT});
  }
  if (a.NULL_ == nNOTNULL && a.Typ != taIdentity && a.Typ != taIdentity64) {
    const std::string jmeno = Format("%s%s%s%s%s%s", {"DF", "__", tabulka, "__", "__", "OrbenoPom"});
    const int trida = TridaTypu(a.Typ);
    const char* const jednotka =
        "SET XACT_ABORT ON\r"
        "BEGIN TRANSACTION\r"
        "%s\r"
        "COMMIT TRANSACTION\r"
        "SET XACT_ABORT OFF";
    if (trida == 1 || trida == 2)
      return Format(jednotka, {Format("%s CONSTRAINT %s DEFAULT 0\r"
                                      "ALTER TABLE %s DROP CONSTRAINT %1:s",
                                      {s, jmeno, tabulka})});
    if (trida == 3)
      return Format(jednotka, {Format("%s CONSTRAINT %s DEFAULT ''\r"
                                      "ALTER TABLE %s DROP CONSTRAINT %1:s",
                                      {s, jmeno, tabulka})});
  }
  return s;
}

namespace {

//! " – " and message 182 with the count after a change line whose statement would destroy the values of that
//! many rows (the review reads the count back: TextBezZtraty).
std::string sPoctem(const std::string& text, int pocet) {
  return pocet > 0 ? text + " – " + Format(Hlaska(182), {pocet}) : text;
}

bool jeCeleCislo(const std::string& typ) {
  return typ == "BIT" || typ == "TINYINT" || typ == "SMALLINT" || typ == "INT" || typ == "BIGINT";
}
//! Digits of the largest value of a whole-number type, in the order bit < tinyint < smallint < int < bigint.
int cifryCelehoCisla(const std::string& typ) {
  if (typ == "BIT") return 1;
  if (typ == "TINYINT") return 3;
  if (typ == "SMALLINT") return 5;
  if (typ == "INT") return 10;
  return 19;
}
int cislo(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}

//! The SQL condition that selects the rows whose values a type change destroys or converts; empty when the
//! new type holds every value of the old one.
std::string podminkaZtraty(const std::string& sloupec, const std::string& typDB, const std::string& delkaDB,
                           const std::string& presnostDB, const std::string& meritkoDB,
                           const TplgAtributTabulky& a) {
  const TplgDefiniceTypu& td = TplgDefTypu[a.Typ];
  const std::string stary = Velka(typDB), novy = Velka(td.T);
  // Texts: a national type holds every character of the other, a long type every length.
  auto druhTextu = [](const std::string& t) {
    return t == "CHAR" || t == "VARCHAR"     ? 1
           : t == "NCHAR" || t == "NVARCHAR" ? 2
           : t == "TEXT"                     ? 3
           : t == "NTEXT"                    ? 4
                                             : 0;
  };
  const int ts = druhTextu(stary), tn = druhTextu(novy);
  if (ts && tn) {
    const bool narodni = (tn == 2 || tn == 4) || !(ts == 2 || ts == 4);
    const int delkaStara = cislo(delkaDB);
    const bool dlouhy = tn >= 3 || (ts <= 2 && delkaStara >= 0 && a.Delka >= delkaStara);
    if (narodni && dlouhy) return "";
    if (narodni && ts <= 2) return Format("LEN(%s)>%d", {sloupec, a.Delka});
    return Format("%s IS NOT NULL", {sloupec});
  }
  if (stary == novy) {
    if (stary == "NUMERIC" || stary == "DECIMAL") {
      const int p = cislo(presnostDB), m = cislo(meritkoDB), p2 = td.P, m2 = td.S;
      if (m2 >= m && p2 - m2 >= p - m) return "";
      return Format("%s<>CONVERT(NUMERIC(38,%d),%s) OR ABS(%s)>=1%s",
                    {sloupec, m2, sloupec, sloupec, std::string(static_cast<std::size_t>(p2 - m2), '0')});
    }
    return "";
  }
  if (jeCeleCislo(stary) && jeCeleCislo(novy) && cifryCelehoCisla(novy) >= cifryCelehoCisla(stary)) return "";
  if (jeCeleCislo(stary) && novy == "NUMERIC" && td.P - td.S >= cifryCelehoCisla(stary)) return "";
  // Into a narrower whole number only the values outside its range (or with a fraction) are lost.
  if (jeCeleCislo(novy) && (jeCeleCislo(stary) || stary == "NUMERIC" || stary == "DECIMAL")) {
    const std::string zlomek =
        jeCeleCislo(stary) ? "" : Format("%s<>CONVERT(NUMERIC(38,0),%s) OR ", {sloupec, sloupec});
    if (novy == "BIT") return Format("%s%s<>0 AND %s<>1", {zlomek, sloupec, sloupec});
    const char* const meze[][2] = {{"0", "255"},
                                   {"-32768", "32767"},
                                   {"-2147483648", "2147483647"},
                                   {"-9223372036854775808.0", "9223372036854775807.0"}};
    const int i = novy == "TINYINT" ? 0 : novy == "SMALLINT" ? 1 : novy == "INT" ? 2 : 3;
    return Format("%s%s<%s OR %s>%s", {zlomek, sloupec, meze[i][0], sloupec, meze[i][1]});
  }
  return Format("%s IS NOT NULL", {sloupec});
}

bool pouzivaSloupec(const TZavislyObjekt& o, const std::string& sloupec) {
  if (o.Druh == "C" || o.Druh == "CC")
    return Velka(o.Vyraz).find("[" + Velka(sloupec) + "]") != std::string::npos;
  for (const std::string& s : o.Sloupce)
    if (StejneBezVelikosti(s, sloupec)) return true;
  return false;
}

//! Whether the server lets a column change its type while the object uses it: a default when the type stays
//! (only length, precision or scale change), a check, a unique key or an index when a variable-length text
//! or binary column keeps its type and (for an index) does not get shorter.
bool branizmene(const TZavislyObjekt& o, const std::string& typDB, const std::string& delkaDB,
                const TplgAtributTabulky& a) {
  const std::string stary = Velka(typDB), novy = Velka(TplgDefTypu[a.Typ].T);
  const bool stejny = stary == novy;
  const bool promenny = novy == "VARCHAR" || novy == "NVARCHAR" || novy == "VARBINARY";
  if (o.Druh == "D") return !stejny;
  if (o.Druh == "C" || o.Druh == "UQ") return !(stejny && promenny);
  if (o.Druh == "IX") return !(stejny && promenny && a.Delka >= cislo(delkaDB));
  return true;
}

const TplgConstraintTabulky* omezeniKatalogu(const TplgTabulkaDef* d, const std::string& jmeno) {
  if (!d) return nullptr;
  for (const auto& c : d->Constraints)
    if (StejneBezVelikosti(c.JmenoSys, jmeno)) return &c;
  return nullptr;
}

//! Column names read from the database as a list of bracketed identifiers.
std::string spojJmena(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ",") + SqlJmeno(x);
  return s;
}

//! The statement that creates a constraint or index of the catalog, in the forms of the constraint and index
//! steps.
std::string vytvorZKatalogu(const std::string& tabulka, const TplgConstraintTabulky& c) {
  const TJmenoOmezeni jm = RozeberJmenoOmezeni(c.JmenoSys);
  const std::string sloupce = c.Atributy.empty() ? jm.Atributy : c.Atributy;
  switch (c.Typ) {
    case coPrimaryKey:
      return Format("ALTER TABLE %s ADD CONSTRAINT %s PRIMARY KEY (%s)", {tabulka, c.JmenoSys, sloupce});
    case coUnique:
      return Format("ALTER TABLE %s ADD CONSTRAINT %s UNIQUE (%s)", {tabulka, c.JmenoSys, sloupce});
    case coCheck:
      return Format("ALTER TABLE %s ADD CONSTRAINT %s CHECK (%s)", {tabulka, c.JmenoSys, c.Vyraz});
    case coDefault:
      return Format("ALTER TABLE %s ADD CONSTRAINT %s DEFAULT %s FOR %s",
                    {tabulka, c.JmenoSys, c.Vyraz, jm.Atributy});
    case coForeignKey:
      return Format("ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)",
                    {tabulka, c.JmenoSys, c.VlastniAtributy, c.CiziTabulka, c.CiziAtributy});
    case coIndex:
    case coIndexClustered:
      return Format(
          "%s CREATE %s INDEX %s ON %s (%s)",
          {"", c.Typ == coIndexClustered ? "CLUSTERED" : "NONCLUSTERED", c.JmenoSys, tabulka, c.Atributy});
    default:
      return "";
  }
}

}  // namespace

const std::vector<TZavislyObjekt>& TSynchronizaceTabulek::Objekty(const std::string& tabulka) {
  auto t = std::find_if(FZavislosti.begin(), FZavislosti.end(),
                        [&](const auto& x) { return StejneBezVelikosti(x.first, tabulka); });
  if (t == FZavislosti.end()) {
    FZavislosti.emplace_back(tabulka, CtiZavisleObjekty(FTx.Orbeno(), tabulka));
    t = FZavislosti.end() - 1;
  }
  return t->second;
}

std::vector<TZavislyObjekt> TSynchronizaceTabulek::Zavisle(const std::string& tabulka,
                                                           const std::string& sloupec) {
  std::vector<TZavislyObjekt> out;
  for (const TZavislyObjekt& o : Objekty(tabulka))
    if (pouzivaSloupec(o, sloupec) && !OdstranenSekvenci(o.Tabulka, o.Jmeno)) out.push_back(o);
  return out;
}

TSynchronizaceTabulek::TSekvence TSynchronizaceTabulek::Sekvence(const std::string& tabulkaSekvence,
                                                                 const std::vector<TZavislyObjekt>& objekty,
                                                                 bool obnovit) {
  // Foreign keys go before the keys they reference and come back after them; a computed column that uses the
  // column goes last, after what uses it in turn, and comes back first.
  static const char* const poradi[] = {"R", "F", "IX", "UQ", "PK", "C", "D"};
  std::vector<TZavislyObjekt> vse, pocitane;
  auto pridej = [&](const TZavislyObjekt& o) {
    auto& cil = o.Druh == "CC" ? pocitane : vse;
    for (const TZavislyObjekt& x : cil)
      if (StejneBezVelikosti(x.Tabulka, o.Tabulka) && StejneBezVelikosti(x.Jmeno, o.Jmeno)) return;
    cil.push_back(o);
  };
  for (const TZavislyObjekt& o : objekty) pridej(o);
  for (const TZavislyObjekt& c : std::vector<TZavislyObjekt>(pocitane))
    for (const TZavislyObjekt& o : Zavisle(c.Tabulka, c.Jmeno))
      if (o.Druh != "CC") pridej(o);
  TSekvence s;
  for (const char* druh : poradi)
    for (const TZavislyObjekt& o : vse) {
      if (o.Druh != druh) continue;
      // Names of what the database holds are the server's: each one a bracketed identifier.
      s.Pred.push_back(o.Druh == "IX" ? Format("DROP INDEX %s.%s", {SqlJmeno(o.Tabulka), SqlJmeno(o.Jmeno)})
                                      : Format("ALTER TABLE %s DROP CONSTRAINT %s",
                                               {SqlJmeno(o.Tabulka), SqlJmeno(o.Jmeno)}));
      FOdstranene.push_back(Velka(o.Tabulka + "." + o.Jmeno));
      FPryc.push_back(Velka(o.Tabulka + "." + o.Jmeno));
    }
  for (const TZavislyObjekt& c : pocitane) {
    s.Pred.push_back(Format("ALTER TABLE %s DROP COLUMN %s", {SqlJmeno(c.Tabulka), SqlJmeno(c.Jmeno)}));
    FSloupceVSekvenci.push_back(Velka(c.Tabulka + "." + c.Jmeno));
    FPryc.push_back(Velka(c.Tabulka + "." + c.Jmeno));
  }
  if (!obnovit) return s;
  auto zpet = [this](const std::string& tabulka, const std::string& jmeno) {
    std::erase(FPryc, Velka(tabulka + "." + jmeno));
  };
  TKontextInstalace* const kontext = FTx.Kontext();
  auto definice = [&](const std::string& tabulka) {
    return kontext ? kontext->K.DefiniceTabulky(kontext->K.TabulkaZeJmena(tabulka)) : nullptr;
  };
  for (const TZavislyObjekt& c : pocitane)
    if (const TplgTabulkaDef* def = definice(c.Tabulka))
      for (const TplgAtributTabulky& a : def->Atributy)
        if (jeUlozeny(a) && !Orizni(a.Pocitany).empty() && StejneBezVelikosti(a.JmenoSys, c.Jmeno)) {
          s.Po.push_back(Format("ALTER TABLE %s ADD %s AS %s", {def->JmenoSys, a.JmenoSys, a.Pocitany}));
          zpet(c.Tabulka, c.Jmeno);
        }
  for (auto d = std::rbegin(poradi); d != std::rend(poradi); ++d)
    for (const TZavislyObjekt& o : vse) {
      if (o.Druh != *d) continue;
      const TplgTabulkaDef* def = definice(o.Tabulka);
      if (const TplgConstraintTabulky* c = omezeniKatalogu(def, o.Jmeno)) {
        // A foreign key of the catalog waits until every table has its columns and keys: until then it is
        // gone.
        (c->Typ == coForeignKey ? s.PoCiziKlice : s.Po).push_back(vytvorZKatalogu(def->JmenoSys, *c));
        FObnoveneZKatalogu.push_back(Velka(o.Tabulka + "." + o.Jmeno));
        if (c->Typ != coForeignKey) zpet(o.Tabulka, o.Jmeno);
      } else if (o.Druh == "R" && !def) {
        // A foreign key of a table the catalog does not manage keeps referencing this one: its columns do
        // not change, so it comes back right after the key it references.
        s.Po.push_back(Format("ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)",
                              {SqlJmeno(o.Tabulka), SqlJmeno(o.Jmeno), spojJmena(o.CiziSloupce),
                               tabulkaSekvence, spojJmena(o.Sloupce)}));
        FObnoveneJakByly.push_back(Velka(o.Tabulka + "." + o.Jmeno));
        zpet(o.Tabulka, o.Jmeno);
      } else if (o.Druh == "IX") {
        // An index the catalog does not define is left as it was.
        s.Po.push_back(Format("%s CREATE %s%s INDEX %s ON %s (%s)",
                              {"", o.Unique ? "UNIQUE " : "", o.Clustered ? "CLUSTERED" : "NONCLUSTERED",
                               SqlJmeno(o.Jmeno), SqlJmeno(o.Tabulka), spojJmena(o.Sloupce)}));
        FObnoveneJakByly.push_back(Velka(o.Tabulka + "." + o.Jmeno));
        zpet(o.Tabulka, o.Jmeno);
      }
    }
  return s;
}

std::vector<std::string> TSynchronizaceTabulek::ObnovaClusteringu(const std::string& tabulka,
                                                                  const std::string& klic, bool chybi) {
  TKontextInstalace* const kontext = FTx.Kontext();
  const TplgTabulkaDef* d =
      kontext ? kontext->K.DefiniceTabulky(kontext->K.TabulkaZeJmena(tabulka)) : nullptr;
  const TplgConstraintTabulky* c = omezeniKatalogu(d, klic);
  if (!c || c->Typ != coPrimaryKey || OdstranenSekvenci(tabulka, klic)) return {};
  for (const TplgConstraintTabulky& x : d->Constraints)
    if (x.Typ == coIndexClustered) return {};
  // A copy: the sequence below reads the table's objects again into the same list.
  const std::vector<TZavislyObjekt> vse = Objekty(tabulka);
  const TZavislyObjekt* pk = nullptr;
  const TZavislyObjekt* clusterovany = nullptr;
  for (const TZavislyObjekt& o : vse) {
    if (o.Druh == "PK" && StejneBezVelikosti(o.Jmeno, klic) && !pk) pk = &o;
    if (o.Druh == "IX" && o.Clustered && !clusterovany && !OdstranenSekvenci(o.Tabulka, o.Jmeno))
      clusterovany = &o;
  }
  if (chybi ? !clusterovany || pk : !pk || pk->Clustered) return {};
  std::vector<TZavislyObjekt> objekty;
  if (clusterovany) {
    TZavislyObjekt ix = *clusterovany;
    ix.Clustered = false;
    objekty.push_back(ix);
  }
  if (pk) {
    std::vector<std::string> sloupce = pk->Sloupce;
    for (auto& x : sloupce) x = Velka(x);
    std::sort(sloupce.begin(), sloupce.end());
    for (const TZavislyObjekt& o : vse) {
      if (o.Druh != "R") continue;
      std::vector<std::string> odkaz = o.Sloupce;
      for (auto& x : odkaz) x = Velka(x);
      std::sort(odkaz.begin(), odkaz.end());
      if (odkaz == sloupce && !OdstranenSekvenci(o.Tabulka, o.Jmeno)) objekty.push_back(o);
    }
    objekty.push_back(*pk);
  }
  TSekvence s = Sekvence(tabulka, objekty, true);
  std::vector<std::string> out = s.Pred;
  // With no clustered index left the server makes the key clustered.
  if (chybi) out.push_back(vytvorZKatalogu(d->JmenoSys, *c));
  out.insert(out.end(), s.Po.begin(), s.Po.end());
  out.insert(out.end(), s.PoCiziKlice.begin(), s.PoCiziKlice.end());
  return out;
}

bool TSynchronizaceTabulek::OdstranenSekvenci(const std::string& tabulka, const std::string& jmeno) const {
  return obsahuje(FOdstranene, klicObjektu(tabulka, jmeno));
}
bool TSynchronizaceTabulek::ObnovenZKatalogu(const std::string& tabulka, const std::string& jmeno) const {
  return obsahuje(FObnoveneZKatalogu, klicObjektu(tabulka, jmeno));
}
bool TSynchronizaceTabulek::PridavaSloupce(const std::string& tabulka) const {
  return obsahuje(FTabulkySNovymiSloupci, Velka(tabulka));
}
bool TSynchronizaceTabulek::ObnovenJakBylo(const std::string& tabulka, const std::string& jmeno) const {
  return obsahuje(FObnoveneJakByly, klicObjektu(tabulka, jmeno));
}

int TSynchronizaceTabulek::RadkySHodnotami(const std::string& tabulka, const std::string& podminka) {
  return podminka.empty() ? 0 : PocetRadku(FTx.Orbeno(), tabulka, podminka);
}

void TSynchronizaceTabulek::SetTabulka(TplgTabulka tabulka) {
  TKontextInstalace* const kontext = FTx.Kontext();
  if (FTabulka != tZadna && kontext) {
    if (const TplgTabulkaDef* d = kontext->K.DefiniceTabulky(FTabulka)) {
      for (std::size_t i = 0; i < d->Atributy.size(); ++i) {
        const TplgAtributTabulky& a = d->Atributy[i];
        if (!jeUlozeny(a) || (i < FPole.size() && FPole[i])) continue;
        FTabulkySNovymiSloupci.push_back(Velka(d->JmenoSys));
        if (!Orizni(a.Pocitany).empty())
          FTx.PridejDoSL_Tab(d->JmenoSys, a.JmenoSys, Hlaska(141),
                             Format("ALTER TABLE %s ADD %s AS %s", {d->JmenoSys, a.JmenoSys, a.Pocitany}),
                             prNaKonec);
        else
          FTx.PridejDoSL_Tab(d->JmenoSys, a.JmenoSys, Hlaska(142), SkriptPridejSloupec(FTx, d->JmenoSys, a),
                             prPredKoncem);
      }
    }
  }
  // A column's change with what stands in its way runs once the table has all its columns, which the
  // objects created again may use: as one unit, the objects dropped, the column changed and the objects
  // created again, so that an error leaves the column and its objects as they were. Objects that an earlier
  // statement leaves gone are not dropped again.
  for (const TJednotka& j : FJednotky) {
    std::vector<TZavislyObjekt> objekty;
    for (const TZavislyObjekt& o : j.Objekty)
      if (!obsahuje(FPryc, klicObjektu(o.Tabulka, o.Jmeno))) objekty.push_back(o);
    const TSekvence s = Sekvence(j.Tabulka, objekty, true);
    std::vector<std::string> jednotka = s.Pred;
    jednotka.push_back(j.Zmena);
    jednotka.insert(jednotka.end(), s.Po.begin(), s.Po.end());
    FTx.PridejKeZmene(j.Misto, {{objekty.empty() ? j.Zmena : SkriptJakoCelek(jednotka), prPredKoncem}});
    if (!s.PoCiziKlice.empty()) FOdlozeneCiziKlice.push_back({j.Misto, s.PoCiziKlice});
  }
  FJednotky.clear();
  // Foreign keys of the catalog come back once every table has its columns and keys.
  if (tabulka == tZadna) {
    for (const TOdlozene& o : FOdlozeneCiziKlice) {
      std::vector<TPrikazZony> p;
      for (const std::string& s : o.Prikazy) p.push_back({s, prPredKoncem});
      FTx.PridejKeZmene(o.Misto, p);
    }
    FOdlozeneCiziKlice.clear();
  }
  FTabulka = tabulka;
  const TplgTabulkaDef* nova = kontext ? kontext->K.DefiniceTabulky(tabulka) : nullptr;
  FPole.assign(nova ? nova->Atributy.size() : 0, false);
}

void TSynchronizaceTabulek::Kontrola(const std::string& sloupec, const std::string& typ, bool identita,
                                     bool null, const std::string& delka, const std::string& presnost,
                                     const std::string& meritko, const std::string& pocitany,
                                     bool jePocitany) {
  TKontextInstalace* const kontext = FTx.Kontext();
  if (!kontext) return;
  const TplgTabulkaDef* d = kontext->K.DefiniceTabulky(FTabulka);
  if (!d) return;
  const std::string& tabulka = d->JmenoSys;
  std::size_t index = d->Atributy.size();
  for (std::size_t i = 0; i < d->Atributy.size(); ++i)
    if (jeUlozeny(d->Atributy[i]) && StejneBezVelikosti(d->Atributy[i].JmenoSys, sloupec)) {
      index = i;
      break;
    }
  // A computed column that a change of another column drops and adds again is settled already.
  if (std::find(FSloupceVSekvenci.begin(), FSloupceVSekvenci.end(), Velka(tabulka + "." + sloupec)) !=
      FSloupceVSekvenci.end()) {
    if (index < d->Atributy.size()) FPole[index] = true;
    return;
  }
  if (index == d->Atributy.size()) {
    // A column the catalog does not know: what uses it goes first, then the column. Values it holds are
    // shown; a silent installation keeps such a column and says so in the journal.
    const TPridat zona = jePocitany ? prNaZacatek : prZaZacatkem;
    const int pocet =
        jePocitany ? 0 : RadkySHodnotami(tabulka, Format("%s IS NOT NULL", {SqlJmeno(sloupec)}));
    if (pocet > 0 && FTx.Ticha()) {
      // The journal is the current database's; the connection reads the database under test meanwhile.
      FTx.VAktualniDatabazi([&] {
        ZapisDoZurnalu(FTx.Orbeno(), 1, 77, Format(Hlaska(183), {tabulka, sloupec, pocet}));
      });
      return;
    }
    std::vector<TPrikazZony> p;
    for (const std::string& s : Sekvence(tabulka, Zavisle(tabulka, sloupec), false).Pred)
      p.push_back({s, prZavisle});
    p.push_back({Format("ALTER TABLE %s DROP COLUMN %s", {tabulka, SqlJmeno(sloupec)}), zona});
    FTx.PridejSekvenciDoSL_Tab(tabulka, sloupec, sPoctem(Hlaska(146), pocet), p);
    return;
  }
  const TplgAtributTabulky& a = d->Atributy[index];
  FPole[index] = true;
  const std::string typDB =
      TextTypuSloupce(typ, identita ? "IDENTITY(1,1)" : "", delka, presnost, meritko, null);
  const std::string typDef = textTypuDefinice(a);
  const std::string vyrazDef = Orizni(a.Pocitany);
  const bool vyrazyShodne = VyrazyShodne(pocitany, vyrazDef, kontext->VerzeServeru);
  // A computed column cannot be altered: one whose type or nullability differs is dropped and added too.
  if (vyrazyShodne && !(jePocitany && typDB != typDef)) {
    if (typDB == typDef) return;
    const std::string text = Format("%s -> %s", {typDB, typDef});
    // The server changes neither whether a column is an identity nor the type of an identity column: the
    // installation stops before changing anything and says what a DBA must do instead.
    if (identita || a.Typ == taIdentity || a.Typ == taIdentity64)
      throw EPlgChyba(Format(Hlaska(179), {tabulka, a.JmenoSys, text}));
    // NOT NULL cannot be made while rows hold NULL: the rows are counted, nothing is changed.
    if (a.NULL_ == nNOTNULL && null) {
      const int prazdnych = RadkySHodnotami(tabulka, Format("%s IS NULL", {a.JmenoSys}));
      if (prazdnych > 0) throw EPlgChyba(Format(Hlaska(180), {tabulka, a.JmenoSys, text, prazdnych}));
    }
    const std::string podminka = podminkaZtraty(a.JmenoSys, typ, delka, presnost, meritko, a);
    const int pocet = RadkySHodnotami(tabulka, podminka);
    if (pocet > 0 && FTx.Ticha()) throw EPlgChyba(Format(Hlaska(181), {tabulka, a.JmenoSys, text, pocet}));
    // What stands in the way is read now; the unit is made when the table's comparison ends (SetTabulka).
    // Objects another change of the table drops and creates again in its own unit are in this one's way too.
    std::vector<TZavislyObjekt> brani;
    for (const TZavislyObjekt& o : Objekty(tabulka))
      if (pouzivaSloupec(o, a.JmenoSys) && !obsahuje(FPryc, klicObjektu(o.Tabulka, o.Jmeno)) &&
          branizmene(o, typ, delka, a)) {
        brani.push_back(o);
        // A computed column the unit drops and adds again is settled: its own comparison leaves it alone.
        if (o.Druh == "CC") FSloupceVSekvenci.push_back(Velka(o.Tabulka + "." + o.Jmeno));
      }
    const TSberZmen::TMistoZmeny m =
        FTx.PridejSekvenciDoSL_Tab(tabulka, a.JmenoSys, sPoctem(text, pocet), {});
    FJednotky.push_back(
        {m, tabulka, brani, Format("ALTER TABLE %s ALTER COLUMN %s %s", {tabulka, a.JmenoSys, typDef})});
    return;
  }
  // A computed column changed, or became regular, or a regular one became computed: what uses the column is
  // dropped before it and comes back after it is added again.
  const int pocet = jePocitany ? 0 : RadkySHodnotami(tabulka, Format("%s IS NOT NULL", {a.JmenoSys}));
  const std::string smazani = Format(Hlaska(143), {a.JmenoSys, a.JmenoSys});
  if (pocet > 0 && FTx.Ticha()) throw EPlgChyba(Format(Hlaska(181), {tabulka, a.JmenoSys, smazani, pocet}));
  TSekvence s = Sekvence(tabulka, Zavisle(tabulka, a.JmenoSys), true);
  std::vector<TPrikazZony> p;
  for (const std::string& x : s.Pred) p.push_back({x, prZavisle});
  p.push_back({Format("ALTER TABLE %s DROP COLUMN %s", {tabulka, a.JmenoSys}), prNaZacatek});
  FTx.PridejSekvenciDoSL_Tab(tabulka, a.JmenoSys, sPoctem(smazani, pocet), p);
  std::vector<TPrikazZony> po{{!vyrazDef.empty()
                                   ? Format("ALTER TABLE %s ADD %s AS %s", {tabulka, a.JmenoSys, a.Pocitany})
                                   : SkriptPridejSloupec(FTx, tabulka, a),
                               prNaKonec}};
  for (const std::string& x : s.Po) po.push_back({x, prNaKonec});
  for (const std::string& x : s.PoCiziKlice) po.push_back({x, prNaKonec});
  FTx.PridejSekvenciDoSL_Tab(tabulka, a.JmenoSys, Format(Hlaska(144), {a.JmenoSys, a.JmenoSys}), po);
  // The server's expression is shown in the review; it never goes into a batch.
  if (!vyrazDef.empty())
    FTx.PridejUkazkuDoSL_Tab(tabulka, a.JmenoSys, Format(Hlaska(145), {a.JmenoSys, a.JmenoSys}),
                             Format("/* ALTER TABLE %s ADD %s AS %s */", {tabulka, a.JmenoSys, pocitany}));
}

void KrokSloupce(TKontextInstalace& k, TSberZmen& tx) {
  NactiInstalovaneTabulky(k);
  CtiSloupce(k, tx.SynchronizaceTabulek());
}
