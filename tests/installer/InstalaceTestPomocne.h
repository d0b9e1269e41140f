// Shared pieces of the installer tests: the query of the installed version and its answer from a database,
// a review that records the batches it is shown, a small table and a silent installation.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "HostTestPomocne.h"
#include "plgInstalace.h"
#include "plgRevize.h"
#include "plgRevizeHostitel.h"
#include "plgTable.h"

namespace instalace_test {

//! The query of the plug-in information record, written out from its template.
inline const char* const kDotazVerze =
    "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r"
    "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE "
    "NazevSys=N'PlugVorkan62UniKaprolint'\r"
    "ELSE\r"
    "SELECT N'000000000000', CAST(0 AS INT)";

//! The record as the database holds it: "version|ZmenyOK".
inline std::string ZaznamVerze(host::Database& db) {
  const host::BatchResult r = db.execute(kDotazVerze);
  const auto& row = r.resultSets.at(0).rows.at(0);
  return row[0].toUtf8() + "|" + std::to_string(row[1].toInt64());
}

//! Records every batch it is shown and answers from `odpovedi` in order; yes once they run out.
struct ZaznamRevize : IRevizeSkriptu {
  std::vector<TRevize> videno;
  std::deque<bool> odpovedi;
  bool Potvrd(TRevize& r) override {
    videno.push_back(r);
    if (odpovedi.empty()) return true;
    bool a = odpovedi.front();
    odpovedi.pop_front();
    return a;
  }
};

//! A table `jmeno` of two columns: the identity key ID and a name Nazev.
inline TplgTabulkaDef Tabulka(int id, const std::string& jmeno, const std::string& databaze = "") {
  TplgTabulkaDef t;
  t.SelfIdent = id;
  t.JmenoSys = jmeno;
  t.Databaze = databaze;
  t.Atributy = {{.JmenoSys = "ID", .Typ = taIdentity, .NULL_ = nNOTNULL, .PK_UQ = puPrimaryKey},
                {.JmenoSys = "Nazev", .Typ = taNVarChar, .Delka = 30, .NULL_ = nNOTNULL}};
  return t;
}

//! A silent installation of `kat` on a new connection to `db`; the connection stays in `p` for inspection.
inline bool TichaInstalace(host::Database& db, TplgKatalog& kat, std::unique_ptr<host_test::TSpojeni>& p) {
  p = std::make_unique<host_test::TSpojeni>(db);
  TRevizeHostitel revize(p->H(), true);
  TInstalace i(p->H(), kat, revize, true);
  i.RegistrujKroky();
  return i.Proved();
}

}  // namespace instalace_test
