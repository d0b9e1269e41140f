// "The marked rows" of every warehouse action that works on them: the rows marked in the browse, else the
// current row, else none. Each set is run three times: with rows 1 and 3 marked while row 2 is current, with
// nothing marked and row 2 current, and with neither.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>

#include "KontrolaGramatiky.h"
#include "ServerTestPomocne.h"
#include "SimDatabase.h"
#include "SkladTestPomocne.h"

using namespace sklad_test;

namespace {

struct TBehRadku {
  const char* nazev;
  std::vector<std::int64_t> oznacene;
  com::Variant radek;
};

// Rows 1 and 3 marked while the cursor stands on row 2; nothing marked on row 2; neither.
const TBehRadku kBehy[] = {
    {"rows 1 and 3 marked, row 2 current", {1, 3}, I(2)},
    {"nothing marked, row 2 current", {}, I(2)},
    {"nothing marked and no current row", {}, N()},
};

class OznaceneRadkyTest : public SkladTest {
 protected:
  //! The rows of `sql` on `sim`, values joined with "|", NULL for a null.
  static std::vector<std::string> Radky(host::SimDatabase& sim, const std::string& sql) {
    return server_test::Radky(sim.execute(sql).resultSets.at(0));
  }
};

// The sets whose batches run on the simulated server: the rows they leave after each of the three runs.
TEST_F(OznaceneRadkyTest, OnTheServerEachSetChangesTheMarkedRowsElseTheCurrentRowElseNothing) {
  struct TSada {
    const char* nazev;
    int prehled;
    const char* view;
    const char* guid;
    std::vector<std::string> naplneni;
    std::function<void(host::Answers&)> odpovedi;
    std::string dotaz;
    //! The rows after each run of kBehy, in its order.
    std::vector<std::string> poBehu[3];
  };
  const std::vector<std::string> bezZmeny;
  const TSada sady[] = {
      {"Blokování výrobních čísel",
       75,
       "TabVyrCS",
       "{59FB6BD3-C68C-4B22-945F-5CFD98648E74}",
       {"CREATE TABLE dbo.TabVyrCS_EXT(ID INT NOT NULL PRIMARY KEY, _Blokovano BIT NULL)",
        "INSERT INTO TabVyrCS_EXT(ID, _Blokovano) VALUES(1, 0), (2, 0), (3, 0)"},
       nullptr,
       "SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID",
       {{"1|1", "2|0", "3|1"}, {"1|0", "2|1", "3|0"}, {"1|0", "2|0", "3|0"}}},
      {"Odblokování výrobních čísel",
       75,
       "TabVyrCS",
       "{6879DA1E-B194-45E1-AA16-46C8DC6A06E0}",
       {"CREATE TABLE dbo.TabVyrCS_EXT(ID INT NOT NULL PRIMARY KEY, _Blokovano BIT NULL)",
        "INSERT INTO TabVyrCS_EXT(ID, _Blokovano) VALUES(1, 1), (2, 1), (3, 1)"},
       nullptr,
       "SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID",
       {{"1|0", "2|1", "3|0"}, {"1|1", "2|0", "3|1"}, {"1|1", "2|1", "3|1"}}},
      {"Nové WMS",
       2,
       "TabKmenZbozi",
       "{535AB1D7-2ADA-4675-88F2-BB39AF2C9C2B}",
       {"CREATE TABLE dbo.TabKmenZbozi_EXT(ID INT NOT NULL PRIMARY KEY, _noveWMS BIT NULL)",
        "INSERT INTO TabKmenZbozi_EXT(ID, _noveWMS) VALUES(1, 0), (2, 0), (3, 0)"},
       [](host::Answers& a) {
         a.pushDialog("TfrmDotazBitForm", host::DialogAnswer{{{"chkCheck", true}}, "OK"});
       },
       "SELECT ID, _noveWMS FROM TabKmenZbozi_EXT ORDER BY ID",
       {{"1|1", "2|0", "3|1"}, {"1|0", "2|1", "3|0"}, {"1|0", "2|0", "3|0"}}},
      {"Hromadná změna kódu uličky retraku",
       542,
       "TabUmisteni",
       "{BF8F2B15-968E-4FF3-BD6B-E19B6C16F399}",
       {"INSERT INTO TabUmisteni(Kod) VALUES(N'A-01'), (N'A-02'), (N'A-03')",
        "CREATE TABLE dbo.TabUmisteni_Ext(ID INT NOT NULL PRIMARY KEY, _KodUlickyRetrak NVARCHAR(20) NULL)",
        "INSERT INTO TabUmisteni_Ext(ID, _KodUlickyRetrak) VALUES(1, NULL), (2, NULL), (3, NULL)"},
       [](host::Answers& a) {
         a.pushDialog("TfrmDotazStringForm", host::DialogAnswer{{{"Edit1", "R9"}}, "OK"});
       },
       "SELECT ID, _KodUlickyRetrak FROM TabUmisteni_Ext ORDER BY ID",
       {{"1|R9", "2|NULL", "3|R9"}, {"1|NULL", "2|R9", "3|NULL"}, {"1|NULL", "2|NULL", "3|NULL"}}},
      {"Uzavření požadavku",
       100004,
       "hvw_GTabPozadNaPreskladDoVyroby",
       "{86288665-D5A7-4844-B26E-92E1335BCCD2}",
       {"CREATE TABLE dbo.GTabPozadNaPreskladDoVyroby(ID INT NOT NULL PRIMARY KEY, Mnozstvi INT NULL, "
        "MnozstviPreskl INT NULL)",
        "INSERT INTO GTabPozadNaPreskladDoVyroby(ID, Mnozstvi, MnozstviPreskl) VALUES(1, 5, 2), (2, 5, 3), "
        "(3, 5, 4)"},
       nullptr,
       "SELECT ID, Mnozstvi FROM GTabPozadNaPreskladDoVyroby ORDER BY ID",
       {{"1|2", "2|5", "3|4"}, {"1|5", "2|3", "3|5"}, {"1|5", "2|5", "3|5"}}},
  };
  for (const TSada& s : sady) {
    SCOPED_TRACE(s.nazev);
    for (std::size_t i = 0; i < std::size(kBehy); ++i) {
      SCOPED_TRACE(kBehy[i].nazev);
      host::SimDatabase sim;
      for (const std::string& sql : s.naplneni) sim.execute(sql);
      host_test::KeKontroleGramatiky(s.naplneni);
      host_test::KeKontroleGramatiky({s.dotaz});
      oznacene = kBehy[i].oznacene;
      radek = kBehy[i].radek;
      answers = host::Answers();
      if (s.odpovedi && !radek.isNullOrEmpty()) s.odpovedi(answers);
      EXPECT_EQ(spust(sim, s.prehled, s.view, s.guid).chyba, "");
      EXPECT_EQ(Radky(sim, s.dotaz), s.poBehu[i]);
    }
  }
}

// The sets whose batches need more of the host's data than a table or two: the IDs each put into its
// temporary table of marked rows, filled by the host (with the marked rows) or by the plug-in itself.
TEST_F(OznaceneRadkyTest, EverySetFillsItsTableOfMarkedRowsWithTheMarkedRowsElseTheCurrentRowElseNone) {
  struct TSada {
    const char* nazev;
    int prehled;
    const char* view;
    const char* guid;
    const char* tabulka;
  };
  const TSada sady[] = {
      {"Doplň výrobní čísla", 45, "TabPohybyZbozi", "{556E586F-27B0-45D2-B207-9D5E261BE847}", "#Oznacene"},
      {"Smazat manipulační jednotky", 45, "TabPohybyZbozi", "{543EF0D1-0C42-44D6-A2A7-6354F5FBB259}",
       "#Oznacene"},
      {"Naplnit virtuálním stavem skladu", 454, "", "{1E26D557-A946-40FC-86A9-FAB617570F5A}", "#Oznacene"},
      {"Generovat požadavek na přeskladnění", 100003, "hvw_GTabPreskladneniAZajisteni",
       "{9FD33862-D207-4CA0-8E48-83B3ACADA24C}", "#Oznacene"},
      {"Ruční realizace vybraných záznamů", 100005, "hvw_GTabOpozdenaRealizace",
       "{A9D307D7-BED8-4D7B-B8E1-A009FF83BB19}", "#OznId"},
  };
  for (const TSada& s : sady) {
    SCOPED_TRACE(s.nazev);
    const std::regex vlozeni(std::string("INSERT ") + s.tabulka + "\\(ID\\) VALUES\\((\\d+)\\)");
    for (const TBehRadku& b : kBehy) {
      SCOPED_TRACE(b.nazev);
      oznacene = b.oznacene;
      radek = b.radek;
      answers = host::Answers();
      const TBeh beh = spust(s.prehled, s.view, s.guid);
      EXPECT_EQ(beh.chyba, "");
      // The IDs the table got: the host's marked rows when it filled the table, and those the plug-in
      // inserted itself.
      std::set<std::int64_t> idcka;
      for (const std::string& k : beh.kroky) {
        if (k == std::string("OznaceneDoTabulky ") + s.tabulka)
          idcka.insert(oznacene.begin(), oznacene.end());
        for (auto it = std::sregex_iterator(k.begin(), k.end(), vlozeni); it != std::sregex_iterator(); ++it)
          idcka.insert(std::stoll((*it)[1].str()));
      }
      const std::set<std::int64_t> ocekavane = !b.oznacene.empty()       ? std::set<std::int64_t>{1, 3}
                                               : b.radek.isNullOrEmpty() ? std::set<std::int64_t>{}
                                                                         : std::set<std::int64_t>{2};
      EXPECT_EQ(idcka, ocekavane);
    }
  }
}

}  // namespace
