// Installation step 1: the change scripts newer than the installed version, each in its own transaction
// together with the record update, and the conversion of the plug-in's tables to Unicode column types where
// the catalog marks it.
#include <strings.h>

#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKonfig.h"
#include "plgKroky.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"
#include "plgVerze.h"
#include "plgVerzeVDB.h"

namespace {

//! The version a script applies from, as 12 upper-case hexadecimal digits.
std::string textVerzeSkriptu(const TplgZmenovySkript& s) {
  return Format("%.12x", {s.PlatiOd});
}

//! A script whose text is the marker for the conversion to Unicode types, not SQL.
bool jeZnackaUnicode(const TplgZmenovySkript& s) {
  return strcasecmp(s.Skript.c_str(), "UNICODE") == 0;
}

//! The script in its transaction together with the record of its version. The exclusive lock on
//! TabPluginInfo, taken by the version test and held until COMMIT, and the record written before COMMIT make
//! sure that of two concurrent installers only one applies it; XACT_ABORT makes any error inside roll the
//! whole script back, its record included. The connection gets the server's default back afterwards.
std::string obalSkriptu(const std::string& verze, const std::string& skript) {
  return Format(
      "/* skript: %s */\r"
      "SET XACT_ABORT ON\r"
      "BEGIN TRANSACTION\r"
      "IF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) WHERE NazevSys=%s)>=%s\r"
      "BEGIN\r"
      "ROLLBACK\r"
      "RAISERROR(%s, 16, 1)\r"
      "RETURN\r"
      "END\r"
      "%s\r"
      "%s\r"
      "COMMIT\r"
      "SET XACT_ABORT OFF",
      {verze, SqlNStr(Konfigurace().FPluginSystemoveJmeno), SqlNStr(verze), SqlNStr(Hlaska(31)), skript,
       SkriptZapisVerze(verze, false)});
}

//! Versions compared as the server compares them: ordinal, without regard to the case of hexadecimal letters.
bool novejsi(const std::string& a, const std::string& b) {
  return Velka(a) > Velka(b);
}

//! The databases of the tables that pass the legislation filter, each once.
std::vector<std::string> databazeTabulek(const TKontextInstalace& k) {
  std::vector<std::string> seznam;
  for (std::size_t t = 1; t < k.K.Tabulky.size(); ++t) {
    const TplgTabulkaDef* d = k.K.DefiniceTabulky(static_cast<TplgTabulka>(t));
    if (!d || !PlatiLegislativa(d->Legislativa, k.Legislativa)) continue;
    const std::string& db = DatabazeDefinice(d->Databaze, k);
    bool uz = false;
    for (const std::string& s : seznam) uz = uz || StejneBezVelikosti(s, db);
    if (!uz) seznam.push_back(db);
  }
  return seznam;
}

//! Hands the existing installable tables of one database to the host's conversion. The caller switches back.
void prevedDatabazi(TKontextInstalace& k, const std::string& db, bool& prepnuto) {
  k.FTestDB = db;
  std::vector<std::string> jmena;
  for (std::size_t t = 1; t < k.K.Tabulky.size(); ++t) {
    const TplgTabulkaDef* d = k.K.DefiniceTabulky(static_cast<TplgTabulka>(t));
    if (TabulkaSeInstaluje(d, k, true)) jmena.push_back("dbo." + d->JmenoSys);
  }
  if (jmena.empty()) return;
  k.H.SpustSQL(PrikazUse(db));
  prepnuto = true;
  std::string existujici;
  for (const std::string& jmeno : jmena) {
    TObQuery q = k.H.OtevriSQL(Format("SELECT OBJECT_ID(%s,'U')", {SqlNStr(jmeno)}));
    if (q.Konec() || q.Hodnota(0).isNullOrEmpty()) continue;
    if (!existujici.empty()) existujici += ",";
    existujici += jmeno;
  }
  // A database whose tables do not exist yet has nothing to convert; step 3 creates them with Unicode types.
  if (!existujici.empty()) k.H.PrevodNaUnicode(existujici);
}

//! The conversion of the plug-in's tables in every database; the connection returns to the current
//! database afterwards, also after a failure.
void prevedNaUnicode(TKontextInstalace& k) {
  const std::string puvodniTestDB = k.FTestDB;
  bool prepnuto = false;
  try {
    for (const std::string& db : databazeTabulek(k)) prevedDatabazi(k, db, prepnuto);
  } catch (...) {
    k.FTestDB = puvodniTestDB;
    if (prepnuto) {
      try {
        k.H.SpustSQL(PrikazUse(k.FAktDB));
      } catch (...) {
        // The conversion's own failure is the one to report.
      }
    }
    throw;
  }
  k.FTestDB = puvodniTestDB;
  if (prepnuto) k.H.SpustSQL(PrikazUse(k.FAktDB));
}

}  // namespace

bool ProvedZmenoveSkripty(TKontextInstalace& k, IRevizeSkriptu& revize, const std::string& instalovana) {
  // Nothing installed yet: the tables are created in their current form, no script applies.
  if (!novejsi(instalovana, "000000000000")) return true;
  std::string od = instalovana;
  std::string doVerze;
  bool cekaPrevod = false;
  for (;;) {
    const bool prevodNaZacatku = cekaPrevod;
    bool znackaPotkana = false;
    std::vector<std::string> skript;
    for (int i = 1; const TplgZmenovySkript* s = k.K.DefiniceZmenovehoSkriptu(i); ++i) {
      const std::string verze = textVerzeSkriptu(*s);
      if (!novejsi(verze, od)) continue;
      if (jeZnackaUnicode(*s)) {
        znackaPotkana = true;
        if (!cekaPrevod) {
          // The scripts before the marker are applied first.
          cekaPrevod = true;
          break;
        }
        prevedNaUnicode(k);
        k.H.SpustSQL(SkriptZapisVerze(verze, false));
        ZapisDoZurnalu(k.H, 0, 80, verze + " " + Hlaska(134));
        od = verze;
        cekaPrevod = false;
        continue;
      }
      doVerze = verze;
      skript.push_back(obalSkriptu(verze, s->Skript));
    }
    if (!skript.empty()) {
      if (!cekaPrevod) doVerze = TextVerze(6);
      TRevize r;
      r.Tabulky.push_back(TZmenyTabulky{Format(Hlaska(32), {od, doVerze}), {}});
      r.Skript = skript;
      if (!ProverASpust(k.H, revize, r)) return false;
      ZapisDoZurnalu(k.H, 0, 8, doVerze + " " + Format(Hlaska(33), {static_cast<int>(skript.size())}));
      od = doVerze;
    }
    if (!cekaPrevod) return true;
    // A marker that an earlier script of a catalog out of version order has overtaken is not newer any
    // more: without this the walk would repeat for ever.
    if (prevodNaZacatku && !znackaPotkana && skript.empty()) return true;
  }
}
