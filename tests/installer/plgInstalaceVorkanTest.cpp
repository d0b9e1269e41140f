// The plug-in's own catalog installed into the simulated server: a fresh database receives every object the
// catalog describes, a second run finds nothing to change, and an installation cut off at any statement
// leaves the record incomplete and is finished by the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "SimDatabase.h"
#include "plgChyba.h"
#include "plgFatal.h"
#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgPorovnani.h"
#include "plgRevizeHostitel.h"

namespace {

using instalace_test::ZaznamVerze;

using Pripojeni = host_test::TSpojeni;

struct InstalaceVorkan : ::testing::Test {
  host::SimDatabase db;
  host_test::TKatalogVorkan katalog{db};
  TplgKatalog& kat = katalog.kat;

  //! A silent installation on a new connection to `cilova`; the connection stays for inspection.
  bool instaluj(host::SimDatabase& cilova, std::unique_ptr<Pripojeni>& p) {
    return instalace_test::TichaInstalace(cilova, kat, p);
  }

  static std::string zaznam(host::SimDatabase& d) { return ZaznamVerze(d); }
};

//! The state a user of the database sees, in a form that two runs reaching it by different paths share:
//! without object ids, identity counters and the journal, every list of named things sorted by name, the
//! rows sorted, and date values and the "Zmenil" stamps left out (the record's import dates, creation stamps,
//! and who last rewrote a registration, which a rerun always does).
nlohmann::json stavBezDat(const host::SimDatabase& d) {
  nlohmann::json j = host::simStateToJson(d.state());
  j.erase("journal");
  auto poJmenu = [](nlohmann::json& pole) {
    std::sort(pole.begin(), pole.end(),
              [](const nlohmann::json& a, const nlohmann::json& b) { return a["name"] < b["name"]; });
  };
  for (auto& db : j["databases"]) {
    db.erase("nextId");
    for (auto& t : db["tables"]) {
      t.erase("id");
      t.erase("lastIdentity");
      for (auto& c : t["constraints"]) c.erase("id");
      poJmenu(t["constraints"]);
      poJmenu(t["indexes"]);
      for (std::size_t i = 0; i < t["columns"].size(); ++i) {
        // Identity values are used up by a cut run's inserts that were rolled back, as on the server, so
        // the rows' own numbers are not compared; what refers to them is.
        const std::string typ = t["columns"][i]["type"]["name"];
        if (typ != "datetime" && typ != "smalldatetime" && t["columns"][i]["name"] != "Zmenil" &&
            !t["columns"][i].contains("identity"))
          continue;
        for (auto& r : t["rows"]) r[i] = nullptr;
      }
      std::sort(t["rows"].begin(), t["rows"].end(),
                [](const nlohmann::json& a, const nlohmann::json& b) { return a.dump() < b.dump(); });
    }
    poJmenu(db["tables"]);
    for (auto& m : db["modules"]) m.erase("id");
    poJmenu(db["modules"]);
  }
  return j;
}

const host::SimConstraint* omezeni(const host::SimTable& t, const std::string& jmeno) {
  for (const auto& c : t.constraints)
    if (StejneBezVelikosti(c.name, jmeno)) return &c;
  return nullptr;
}

const host::SimIndex* index(const host::SimTable& t, const std::string& jmeno) {
  for (const auto& i : t.indexes)
    if (StejneBezVelikosti(i.name, jmeno)) return &i;
  return nullptr;
}

TEST_F(InstalaceVorkan, FreshDatabaseReceivesEveryObjectAndASecondRunChangesNothing) {
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(db, p));
  EXPECT_EQ(zaznam(db), "020020170914|1");
  EXPECT_FALSE(p->Zmeny().empty());

  const host::SimSchema& s = db.state().currentDatabase();
  TKontextInstalace kontext(p->H(), kat);
  kontext.FAktDB = kontext.FTestDB = s.name;
  int tabulek = 0;
  for (std::size_t id = 1; id < kat.Tabulky.size(); ++id) {
    const TplgTabulkaDef* d = kat.DefiniceTabulky(static_cast<TplgTabulka>(id));
    SCOPED_TRACE(d->JmenoSys);
    const host::SimTable* t = s.table(d->JmenoSys);
    if (!TabulkaSeInstaluje(d, kontext)) {
      EXPECT_EQ(t, nullptr);
      continue;
    }
    ++tabulek;
    ASSERT_NE(t, nullptr);
    std::size_t sloupcu = 0;
    for (const TplgAtributTabulky& a : d->Atributy) {
      if (a.DalsiVlastnosti & plgAtrNeniVTabulce) continue;
      ++sloupcu;
      EXPECT_NE(t->column(a.JmenoSys), nullptr) << a.JmenoSys;
    }
    EXPECT_EQ(t->columns.size(), sloupcu);
    for (const TplgConstraintTabulky& c : d->Constraints) {
      if (c.Typ == coIndex || c.Typ == coIndexClustered) {
        const host::SimIndex* i = index(*t, c.JmenoSys);
        ASSERT_NE(i, nullptr) << c.JmenoSys;
        EXPECT_EQ(i->clustered, c.Typ == coIndexClustered) << c.JmenoSys;
      } else {
        EXPECT_NE(omezeni(*t, c.JmenoSys), nullptr) << c.JmenoSys;
      }
    }
    if (!d->DefiniceTriggeru.empty()) {
      int triggeru = 0;
      for (const auto& m : s.modules)
        triggeru += m.xtype == "TR" && StejneBezVelikosti(m.parentTable, d->JmenoSys);
      EXPECT_EQ(triggeru, 1);
    }
  }
  // One of the ten describes a view of the handling-unit module and is not a table of the database.
  EXPECT_EQ(tabulek, 9);

  for (int i = 1; const TplgExterniTrigger* e = kat.DefiniceExtTriggeru(i); ++i) {
    int triggeru = 0;
    for (const auto& m : s.modules)
      triggeru += m.xtype == "TR" && StejneBezVelikosti(m.parentTable, e->JmenoTabulky);
    EXPECT_EQ(triggeru, 1) << e->JmenoTabulky;
  }
  int procedur = 0;
  for (const auto& m : s.modules) {
    if (m.xtype != "P") continue;
    ++procedur;
    EXPECT_EQ(m.grants, std::vector<std::string>{"PUBLIC"}) << m.name;
  }
  EXPECT_EQ(procedur, 10);

  std::unique_ptr<Pripojeni> znovu;
  ASSERT_TRUE(instaluj(db, znovu));
  EXPECT_EQ(znovu->Zmeny(), std::vector<std::string>{});
  EXPECT_EQ(zaznam(db), "020020170914|1");
}

// The sweeps that cut an installation at every statement are split into parts, each of every kDilu-th cut
// position, so that the test runner spreads them over its jobs; together they cover every position.
constexpr int kDilu = 16;

struct InstalaceVorkanRezy : InstalaceVorkan, ::testing::WithParamInterface<int> {
  //! Whether this part of the sweep cuts at statement `k` (from 1).
  bool mojeRezy(int k) const { return (k - 1) % kDilu == GetParam(); }
};

std::string nazevDilu(const ::testing::TestParamInfo<int>& i) {
  return "Part" + std::to_string(i.param + 1) + "of" + std::to_string(kDilu);
}

INSTANTIATE_TEST_SUITE_P(Rezy, InstalaceVorkanRezy, ::testing::Range(0, kDilu), nazevDilu);

TEST_P(InstalaceVorkanRezy, AnInstallationCutOffAtAnyStatementIsIncompleteAndTheNextRunFinishesIt) {
  // The statements of one whole installation, and the one that writes the complete record.
  host::SimDatabase vzor;
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(vzor, p));
  const int celkem = vzor.statementCount();
  host::SimDatabase mereni;
  mereni.failMatching("ZmenyOK=1", host::SqlError(50000, 16, "record"));
  int zapisZaznamu = 0;
  try {
    instaluj(mereni, p);
  } catch (const EPlgChyba&) {
    zapisZaznamu = mereni.statementCount();
  }
  ASSERT_GT(zapisZaznamu, 1);
  ASSERT_LE(zapisZaznamu, celkem);

  for (int k = 1; k <= zapisZaznamu; ++k) {
    if (!mojeRezy(k)) continue;
    SCOPED_TRACE("failing statement " + std::to_string(k));
    host::SimDatabase d;
    d.failAt(k, host::SqlError(1205, 13, "Transaction was deadlocked."));
    bool dokonceno = false;
    try {
      dokonceno = instaluj(d, p);
    } catch (const EPlgChyba& e) {
      EXPECT_STREQ(e.what(), "Transaction was deadlocked.");
    }
    EXPECT_FALSE(dokonceno);
    EXPECT_NE(zaznam(d), "020020170914|1");

    ASSERT_TRUE(instaluj(d, p));
    EXPECT_EQ(zaznam(d), "020020170914|1");
    ASSERT_TRUE(instaluj(d, p));
    EXPECT_EQ(p->Zmeny(), std::vector<std::string>{});
  }
}

//! An error that cuts an installation, as the server raises it.
struct TDruhChyby {
  const char* nazev;
  host::SqlError chyba;
};
const TDruhChyby kDruhyChyb[] = {
    // Under the server's rules only the units' XACT_ABORT keeps them whole.
    {"StatementEnding",
     host::SqlError(2627, 14, "Violation of PRIMARY KEY constraint 'PK__X'. Cannot insert duplicate key.")},
    // The batch ends and its transaction is rolled back; a TRY block would take it.
    {"BatchEnding", host::SqlError(1205, 13, "Transaction was deadlocked.")},
    // No TRY block takes it: the connection ends and its transaction is rolled back.
    {"Fatal", host::SqlError(0, 20,
                             "A severe error occurred on the current command.  The results, if any, "
                             "should be discarded.")},
};

struct InstalaceVorkanRezyChyby : InstalaceVorkan, ::testing::WithParamInterface<std::tuple<int, int>> {
  bool mojeRezy(int k) const { return (k - 1) % kDilu == std::get<0>(GetParam()); }
  const host::SqlError& chyba() const { return kDruhyChyb[std::get<1>(GetParam())].chyba; }
};

INSTANTIATE_TEST_SUITE_P(Rezy, InstalaceVorkanRezyChyby,
                         ::testing::Combine(::testing::Range(0, kDilu),
                                            ::testing::Range(0, static_cast<int>(std::size(kDruhyChyb)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& i) {
                           return std::string(kDruhyChyb[std::get<1>(i.param)].nazev) + "Part" +
                                  std::to_string(std::get<0>(i.param) + 1) + "of" + std::to_string(kDilu);
                         });

TEST_P(InstalaceVorkanRezyChyby, EveryCutOfAFullInstallationEndsAfterARerunInTheStateOfAnUncutOne) {
  host::SimDatabase vzor;
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(vzor, p));
  const int celkem = vzor.statementCount();
  const nlohmann::json ocekavany = stavBezDat(vzor);
  EXPECT_EQ(p->Nepochopene(), std::vector<std::string>{});
  // The record and the plug-in's one configuration row are part of what is compared.
  ASSERT_EQ(zaznam(vzor), "020020170914|1");
  ASSERT_EQ(vzor.state().currentDatabase().table("GTabKonfiguraceUniKaprolint")->rows.size(), 1u);

  const host::SqlError& chyba = this->chyba();
  std::vector<int> rozdilne, bezChyby, nekonvergovane;
  for (int k = 1; k <= celkem; ++k) {
    if (!mojeRezy(k)) continue;
    host::SimDatabase d;
    d.failAt(k, chyba);
    bool hotovo = false;
    try {
      hotovo = instaluj(d, p);
    } catch (const EPlgChyba& e) {
      EXPECT_STREQ(e.what(), chyba.what()) << "statement " << k;
    }
    // A failure must never pass for a finished installation.
    if (hotovo) bezChyby.push_back(k);

    EXPECT_TRUE(instaluj(d, p)) << "statement " << k;
    if (stavBezDat(d) != ocekavany) rozdilne.push_back(k);
    EXPECT_TRUE(instaluj(d, p)) << "statement " << k;
    if (!p->Zmeny().empty()) nekonvergovane.push_back(k);
  }
  EXPECT_EQ(bezChyby, std::vector<int>{});
  EXPECT_EQ(rozdilne, std::vector<int>{}) << "statements after whose failure a rerun reaches another state";
  EXPECT_EQ(nekonvergovane, std::vector<int>{})
      << "statements after whose failure a third run still changes things";
}

}  // namespace
