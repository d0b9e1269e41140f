// The set-up of the host-level tests of production supply, deferred realization and inventories: the whole
// plug-in wired as the module wires it, one host call through the entry on a browse with a command, and the
// steps the host saw after the command's GUID was read.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "ScriptedDatabase.h"
#include "plgKonfig.h"
#include "plgSpust.h"
#include "plgSqlLiteraly.h"
#include "plgVerze.h"
#include "plgZapojeni.h"
#include "wms/KrokyPoGuidu.h"

namespace vyroba_test {

using com::Variant;

inline host::ResultSet Radek(std::vector<Variant> hodnoty) {
  std::vector<std::string> sloupce(hodnoty.size());
  return host::ResultSet{std::move(sloupce), {std::move(hodnoty)}};
}
inline host::ResultSet Prazdny() {
  return host::ResultSet{{""}, {}};
}
inline Variant Cislo(long long v) {
  return Variant(static_cast<std::int64_t>(v));
}
inline Variant Text(const std::string& v) {
  return Variant::fromUtf8(v);
}

using sklad_test::DotazGuid;

//! The installed version as this build's, with the installation finished.
inline void NainstalovanaVerze(host::ScriptedDatabase& db) {
  const std::string jmeno = SqlNStr("PlugVorkan62UniKaprolint");
  db.answer("IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=" + jmeno +
                ")\rSELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=" + jmeno +
                "\rELSE\rSELECT N'000000000000', CAST(0 AS INT)",
            {Radek({Text(TextVerze(6)), Cislo(1)})});
}

//! A host state for a command on browse `prehled` (a plug-in browse with its view name, or a host browse).
inline host::HostState Stav(int prehled, const std::string& view, Variant radek = Variant::null(),
                            std::vector<std::int64_t> oznacene = {}) {
  host::HostState s;
  s.browse = prehled;
  s.view = view;
  s.command = 901;
  s.currentId = std::move(radek);
  s.marked = std::move(oznacene);
  return s;
}

//! One host call of a command through the entry, on a database the test scripts.
class TBeh {
 public:
  //! Batches go to `db`; the command's GUID is answered by `skript` (the same database or the one behind it).
  TBeh(host::Database& db, host::ScriptedDatabase& skript) : FDb(db), FSkript(skript) {}

  //! Runs the command `guid` in the state; returns the failure text, empty on success.
  std::string Spust(host::HostState s, const std::string& guid, host::Answers odpovedi = {}) {
    host::ScriptedRule guidPrikazu;
    guidPrikazu.exact = DotazGuid(s.command);
    guidPrikazu.results = {Radek({Text(guid.substr(1, guid.size() - 2))})};
    guidPrikazu.times = 1;
    FSkript.add(std::move(guidPrikazu));
    spojeni = std::make_unique<host_test::TSpojeni>(FDb, std::move(s), std::move(odpovedi));
    try {
      ::Spust(spojeni->H());
    } catch (const EPlgChyba& e) {
      return e.what();
    }
    return "";
  }

  //! After the GUID was read: the batches, and the host operations that show, choose, open or refresh,
  //! one line each ("Informace text", "Obnov -1", ...).
  std::vector<std::string> Kroky() const {
    return sklad_test::KrokyPoGuidu(
        spojeni->transcript,
        [](const std::string& op, const nlohmann::json& a) -> std::optional<std::string> {
          if (op == "Obnov") return "Obnov " + a[0].dump();
          if (op == "Informace" || op == "Chyba") return op + " " + a[0].get<std::string>();
          if (op == "OtevriPrehled") return "OtevriPrehled " + a[0].dump() + " " + a[1].get<std::string>();
          if (op == "OznaceneDoTabulky") return "OznaceneDoTabulky " + a[0].get<std::string>();
          if (op == "VyberZaznam")
            return "VyberZaznam " + a[0].dump() + " " + a[1].get<std::string>() + " " + a[2].dump() + " " +
                   a[3].get<std::string>() + " " + a[4].get<std::string>();
          return std::nullopt;
        });
  }

  std::unique_ptr<host_test::TSpojeni> spojeni;

 private:
  host::Database& FDb;
  host::ScriptedDatabase& FSkript;
};

//! The plug-in wired as the module wires it, over a scripted database with a Czech user and the installed
//! version of this build.
class TAkceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ZapojPlugin();
    db.setEnvironment({.hasLanguages = true, .language = 1, .language2 = -1, .hasLegislation = true});
    NainstalovanaVerze(db);
  }

  host::ScriptedDatabase db;
  TBeh beh{db, db};
};

//! The preparation of "#tabtempuziv" and of the temporary table that the host fills with the marked rows.
inline std::string PripravaOznacenych(const std::string& tabulka) {
  return "if object_id('tempdb..#tabtempuziv') is null create table #tabtempuziv (tabulka varchar(255) not "
         "null, scope_identity int, datum datetime)\rif object_id('tempdb.." +
         tabulka + "') is not null drop table " + tabulka;
}

}  // namespace vyroba_test
