// The fixture of tests that run the plug-in's server-side logic on the simulated server: a database with the
// host's data model into which the whole plug-in was installed (its tables, external attributes, procedures
// and triggers, created from the catalog's texts as an installation creates them), a fresh copy per test.
// The tests seed the host's and the module's tables with plain batches, run a procedure or an action's batch
// and assert the rows it leaves. Every batch goes to the program's one T-SQL grammar check.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "KontrolaGramatiky.h"
#include "SimDatabase.h"
#include "plgInstalace.h"
#include "plgRevizeHostitel.h"

namespace server_test {

//! A value as the rows show it: NULL, 1/0 for a bit, else its text.
inline std::string Text(const com::Variant& v) {
  if (v.kind() == com::Variant::Kind::Bool) return v.toBool() ? "1" : "0";
  return v.isNullOrEmpty() ? "NULL" : v.toUtf8();
}

//! The rows of a result set, values joined with "|".
inline std::vector<std::string> Radky(const host::ResultSet& set) {
  std::vector<std::string> out;
  for (const auto& row : set.rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + Text(row[i]);
    out.push_back(line);
  }
  return out;
}

//! The state file of a database with the host model and the installed plug-in, made once per program (an
//! installation takes a while) and removed when the program ends.
inline const std::string& NainstalovanyStav() {
  struct TSoubor {
    std::filesystem::path slozka;
    std::string cesta;
    TSoubor() {
      slozka = std::filesystem::temp_directory_path() / ("wms-server-" + std::to_string(::getpid()));
      std::filesystem::create_directories(slozka);
      cesta = (slozka / "instalace.json").string();
      host::SimDatabase db;
      db.addHostModel();
      {
        host_test::TKatalogVorkan katalog{db};
        host_test::TSpojeni spojeni(db);
        TOrbeno H = spojeni.H();
        katalog.kat.PripravDefinice(H);
        TRevizeHostitel revize(H, true);
        TInstalace i(H, katalog.kat, revize, true);
        i.RegistrujKroky();
        if (!i.Proved()) throw std::runtime_error("the installation into the simulated database failed");
      }
      db.save(cesta);
    }
    ~TSoubor() {
      std::error_code e;
      std::filesystem::remove_all(slozka, e);
    }
  };
  static TSoubor soubor;
  return soubor.cesta;
}

//! A fresh copy of the installed database, loaded from the state file and let go of it at once.
inline std::unique_ptr<host::SimDatabase> KopieInstalace() {
  std::unique_ptr<host::SimDatabase> db = host::SimDatabase::load(NainstalovanyStav());
  db->detach();
  return db;
}

//! Runs a batch on `db` and keeps it in `sent` for the grammar check; a failure is the test's failure.
inline host::BatchResult Spust(host::Database& db, const std::string& sql, std::vector<std::string>& sent) {
  sent.push_back(sql);
  try {
    return db.execute(sql);
  } catch (const host::SqlError& e) {
    ADD_FAILURE() << e.number() << " " << e.what() << "\nin: " << sql;
    return {};
  }
}

//! The rows of the last result set of a batch, "a|b" each; none when it has no result set.
inline std::vector<std::string> RadkyPosledni(const host::BatchResult& r) {
  return r.resultSets.empty() ? std::vector<std::string>{} : Radky(r.resultSets.back());
}

struct ServerTest : ::testing::Test {
  std::unique_ptr<host::SimDatabase> dbp = KopieInstalace();
  std::vector<std::string> sent;

  host::SimDatabase& db() { return *dbp; }
  //! Starts again from a fresh copy of the installed database (for a table of cases in one test).
  void Znovu() { dbp = KopieInstalace(); }

  //! Runs a batch on `on` (the test's own connection by default); a failure is the test's failure.
  host::BatchResult run(const std::string& sql, host::Database* on = nullptr) {
    return Spust(on ? *on : *dbp, sql, sent);
  }
  //! The rows of the last result set of `sql`, "a|b" each.
  std::vector<std::string> rows(const std::string& sql) { return RadkyPosledni(run(sql)); }
  //! The one value of `sql`.
  std::string one(const std::string& sql) {
    const std::vector<std::string> r = rows(sql);
    return r.size() == 1 ? r[0] : "(" + std::to_string(r.size()) + " rows)";
  }
  //! The error number a batch ends with (its text in `message`), 0 when it succeeds.
  int error(const std::string& sql, std::string* message = nullptr) {
    sent.push_back(sql);
    try {
      dbp->execute(sql);
    } catch (const host::SqlError& e) {
      if (message) *message = e.what();
      return e.number();
    }
    return 0;
  }
  void TearDown() override { host_test::KeKontroleGramatiky(sent); }
};

}  // namespace server_test
