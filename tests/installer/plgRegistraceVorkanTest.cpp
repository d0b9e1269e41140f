// The plug-in's registrations in the simulated server: a fresh installation registers every browse with its
// view, the folder, the commands, the external attributes, the relations, the messages and the tool group; a
// rerun keeps every number; and the registrations' edge cases on the host rows they write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "SimDatabase.h"
#include "plgAkce.h"
#include "plgChyba.h"
#include "plgInstalace.h"
#include "plgRegistrace.h"
#include "plgRevizeHostitel.h"
#include "plgZapojeni.h"

namespace {

using Pripojeni = host_test::TSpojeni;
using instalace_test::ZaznamRevize;
using instalace_test::ZaznamVerze;

//! The rows of a query, each row's values joined by "|" (NULL as "NULL").
std::vector<std::string> radky(host::SimDatabase& db, const std::string& sql) {
  host_test::KeKontroleGramatiky({sql}, host_test::BeziciTest());
  const host::BatchResult r = db.execute(sql);
  std::vector<std::string> v;
  // `at(0)` throws when the batch returned no result set, so a statement that isn't a query fails
  // the test instead of passing as an empty list.
  for (const auto& radek : r.resultSets.at(0).rows) {
    std::string t;
    // The separator goes before each value but the first, and a Bool is written as 1 or 0 whatever
    // `toUtf8()` would give: the values 4, NULL and true become "4|NULL|1". A text value "NULL"
    // can't be told from a real NULL here.
    for (std::size_t i = 0; i < radek.size(); ++i)
      t += (i ? "|" : "") + (radek[i].isNull() ? std::string("NULL")
                             : radek[i].kind() == com::Variant::Kind::Bool
                                 ? std::string(radek[i].toBool() ? "1" : "0")
                                 : radek[i].toUtf8());
    v.push_back(t);
  }
  return v;
}

// Opens a connection just for this one statement, so test data never shows up in the records of
// the connection that a test examines.
void spust(host::SimDatabase& db, const std::string& sql) {
  Pripojeni p(db);
  p.H().SpustSQL(sql);
}

// Member order matters: `katalog` is built from `db`, and `kat` refers into `katalog`, so they
// must be declared in this sequence.
struct RegistraceVorkan : ::testing::Test {
  host::SimDatabase db;
  host_test::TKatalogVorkan katalog{db};
  TplgKatalog& kat = katalog.kat;

  RegistraceVorkan() { ZapojPlugin(); }

  // The connection is handed to the caller rather than closed here, because a test still reads
  // `Zmeny()` and `Nepochopene()` from it after the installation.
  bool instaluj(std::unique_ptr<Pripojeni>& p) { return instalace_test::TichaInstalace(db, kat, p); }

  //! What the registrations wrote, without dates.
  std::vector<std::string> registrace() {
    std::vector<std::string> v;
    // The rows of all these queries go into one flat list without a table mark. Two snapshots
    // compare only because the query order is fixed and the queries that can return several rows
    // sort them; a new query needs its own ORDER BY.
    for (const char* sql :
         {"SELECT Cislo, NazevSys, Nazev, Skupina, DefView, DefAttrs, Pomocnicek, Systemovy, JeToDBView FROM "
          "TabObecnyPrehled ORDER BY Cislo",
          "SELECT Skupina, Soudek, BrowseID, Poradi, Systemovy, IDPredek FROM TabSoudky ORDER BY BrowseID",
          "SELECT Soudek, Poradi FROM TabSoudkyPoradi ORDER BY Soudek",
          "SELECT IdBrowse, Popis, UP, HotKey, Skupina, Parametry FROM TabExtKom ORDER BY Popis",
          "SELECT NazevTabulkySys, NazevAtrSys, NazevAtrVer, TypAtr, VerejnyAtr, ExtEd_BrowseID FROM "
          "TabUzivAtr "
          "ORDER BY NazevTabulkySys, NazevAtrSys",
          "SELECT TabL, NazevLP, TabP, Podminka FROM TabObecnaVazba ORDER BY TabL, NazevLP",
          "SELECT Jazyk, Hlaska, Skupina FROM TabExtHlasky ORDER BY Hlaska, Jazyk",
          "SELECT Skupina FROM TabSkupinaExt"})
      for (std::string r : radky(db, sql)) v.push_back(r);
    return v;
  }
};

TEST_F(RegistraceVorkan, AFreshInstallationRegistersEverythingAndARerunKeepsEveryNumberAndRow) {
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(p));
  EXPECT_EQ(ZaznamVerze(db), "020020170914|1");

  // New browses take the first free numbers in catalog order, after the handling-unit module's three.
  EXPECT_EQ(radky(db, "SELECT Cislo, NazevSys, JeToDBView FROM TabObecnyPrehled ORDER BY Cislo"),
            (std::vector<std::string>{
                "1|hvw_Vorkan_ManJed|1", "2|hvw_Vorkan_KategorieManJed|1", "3|hvw_EDI_obaly|1",
                "4|hvw_GTabKonfiguraceUniKaprolint|1", "5|hvw_GTabOpozdenaRealizace|1",
                "6|hvw_GTabPreskladneniAZajisteni|1", "7|hvw_GTabPozadNaPreskladDoVyroby|1",
                "8|hvw_GTabLogNamatkoveKontroly|1", "9|hvw_GTabLogWMS|1",
                "10|hvw_Vorkan_ManJed_NeaktivniPalety|1", "11|hvw_GTabVazbaManJedDoklad|1"}));
  // Starts at 1 because entry 0 of the catalog's browse list stands for no browse. The ASSERT
  // inside has to come before `v` is dereferenced, as a missing view yields a null pointer.
  for (int b = 1; b < static_cast<int>(kat.Browse.size()); ++b) {
    const host::SimModule* v = db.state().currentDatabase().module(kat.Browse[b].JmenoView);
    ASSERT_NE(v, nullptr) << kat.Browse[b].JmenoView;
    EXPECT_EQ(v->xtype, "V");
    EXPECT_EQ(v->grants, std::vector<std::string>{"PUBLIC"});
  }
  // `Poradi` counts within the folder, not over the catalog: the five browses shown in WMS get 1
  // to 5 although their numbers in TabObecnyPrehled are 5, 7, 8, 9 and 10. The filter on group and
  // `Systemovy` leaves out entries written by others.
  EXPECT_EQ(
      radky(db,
            "SELECT BrowseID, Soudek, Poradi FROM TabSoudky WHERE Systemovy = 1 AND Skupina = "
            "N'Univerzální plugin pro Kaproli' ORDER BY Poradi"),
      (std::vector<std::string>{"hvw_GTabOpozdenaRealizace|WMS|1", "hvw_GTabPozadNaPreskladDoVyroby|WMS|2",
                                "hvw_GTabLogNamatkoveKontroly|WMS|3", "hvw_GTabLogWMS|WMS|4",
                                "hvw_Vorkan_ManJed_NeaktivniPalety|WMS|5"}));
  EXPECT_EQ(radky(db, "SELECT Soudek, Poradi FROM TabSoudkyPoradi"), std::vector<std::string>{"WMS|1"});
  // The configuration's edit command on its browse; its caption is the GUID of message 12.
  EXPECT_EQ(radky(db,
                  "SELECT IdBrowse, Popis, UP, HotKey FROM TabExtKom WHERE GUID = "
                  "CAST(CAST(N'{201E0B44-7901-475E-80DA-962304CBDBC9}' AS uniqueidentifier) AS BINARY(16))"),
            std::vector<std::string>{"100004|938AB5A2-60A1-4182-A6E1-B23B5FE3944D|ActionEdit.GO|13"});
  // A fixed total, as is the one for relations below; adding or removing a catalog entry means
  // changing the number here too.
  EXPECT_EQ(radky(db, "SELECT COUNT(*) FROM TabUzivAtr"), std::vector<std::string>{"30"});
  EXPECT_EQ(radky(db, "SELECT TypAtr, VerejnyAtr FROM TabUzivAtr WHERE NazevAtrSys = N'_DobaSuseni'"),
            std::vector<std::string>{"NUMERIC|A"});
  EXPECT_EQ(radky(db, "SELECT COUNT(*) FROM TabObecnaVazba WHERE Systemovy = 1"),
            std::vector<std::string>{"27"});
  // Three messages in the languages 0, 1 and 4 make nine rows. Only the text for "Zrušit" differs
  // by language, in 4.
  EXPECT_EQ(radky(db, "SELECT Jazyk, Hlaska FROM TabExtHlasky ORDER BY Hlaska, Jazyk"),
            (std::vector<std::string>{"0|Nový", "1|Nový", "4|Nový", "0|Oprava", "1|Oprava", "4|Oprava",
                                      "0|Zrušit", "1|Zrušit", "4|Zrušiť"}));
  EXPECT_EQ(radky(db, "SELECT Skupina FROM TabSkupinaExt"),
            std::vector<std::string>{"Univerzální plugin pro Kaproli"});

  // The snapshot must be taken before the second installation, since both runs write to the same
  // database.
  const std::vector<std::string> poprve = registrace();
  std::unique_ptr<Pripojeni> znovu;
  ASSERT_TRUE(instaluj(znovu));
  EXPECT_EQ(registrace(), poprve);
  // Equal rows alone wouldn't show that nothing was written, because a rewrite with the same
  // values looks the same. The rerun's connection must therefore have an empty `Zmeny()` as well.
  EXPECT_EQ(znovu->Zmeny(), std::vector<std::string>{});
  EXPECT_EQ(p->Nepochopene(), std::vector<std::string>{});
  EXPECT_EQ(znovu->Nepochopene(), std::vector<std::string>{});
}

// An error that ends one statement of a command's registration (a duplicate key, a foreign key, the end of
// the connection) ends its whole registration: no command row without its GUID, author or creation date is
// left, neither by a first installation nor by a rerun, and the next run writes what a clean one writes.
TEST_F(RegistraceVorkan, AnErrorInACommandsRegistrationLeavesNoRowWithoutItsGuidAuthorOrDate) {
  const host::SqlError chyby[] = {
      host::SqlError(2627, 14, "Violation of PRIMARY KEY constraint 'PK__X'. Cannot insert duplicate key."),
      host::SqlError(547, 16, "The INSERT statement conflicted with the FOREIGN KEY constraint."),
      host::SqlError(0, 20,
                     "A severe error occurred on the current command.  The results, if any, should be "
                     "discarded."),
  };
  const char* const prikazy[] = {"SET @GUID = CAST", "SET @Autor = ", "SET @DatPorizeni = "};
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(p));
  const std::vector<std::string> cista = registrace();
  for (bool prvni : {true, false})
    for (const host::SqlError& chyba : chyby)
      for (const char* prikaz : prikazy) {
        SCOPED_TRACE(std::string(prvni ? "first installation, " : "rerun, ") + prikaz + " " +
                     std::to_string(chyba.number()));
        if (prvni) db.setup("DELETE FROM TabExtKom");
        db.failMatching(prikaz, chyba);
        try {
          instaluj(p);
          ADD_FAILURE() << "the error went unnoticed";
        } catch (const EPlgChyba& e) {
          EXPECT_STREQ(e.what(), chyba.what());
        }
        EXPECT_EQ(radky(db,
                        "SELECT COUNT(*) FROM TabExtKom WHERE GUID IS NULL OR Autor IS NULL OR "
                        "DatPorizeni IS NULL"),
                  std::vector<std::string>{"0"});
        db.state().journal.clear();
        ASSERT_TRUE(instaluj(p));
        EXPECT_EQ(registrace(), cista);
      }

  // What such a cut left behind before its registrations ran as units: a second row of a command without
  // its GUID, and a command without its author and creation date. The next run repairs both, so that the
  // database it leaves is that of a clean installation (and a dry run sees a change).
  db.setup(
      "INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,Skupina) VALUES(3,45,NULL,N'Doplň "
      "výrobní čísla',N'ActionDoplnVyrCis.GO',0,0,N'Univerzální plugin pro Kaproli')\r"
      "UPDATE TabExtKom SET Autor=NULL, DatPorizeni=NULL WHERE UP=N'ActionEdit.GO'");
  EXPECT_NE(registrace(), cista);
  ASSERT_TRUE(instaluj(p));
  EXPECT_EQ(registrace(), cista);
  EXPECT_EQ(
      radky(db, "SELECT COUNT(*) FROM TabExtKom WHERE GUID IS NULL OR Autor IS NULL OR DatPorizeni IS NULL"),
      std::vector<std::string>{"0"});
  EXPECT_EQ(radky(db,
                  "SELECT COUNT(*) FROM TabExtKom WHERE UP=N'ActionEdit.GO' AND Autor LIKE "
                  "N'PlugVorkan62UniKaprolint (%'"),
            std::vector<std::string>{"1"});
}

TEST_F(RegistraceVorkan, ABrowseRegisteredBeforeKeepsItsNumberAndANewOneTakesTheFirstFree) {
  // The handling-unit module holds 1 to 3.
  spust(db,
        "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\r"
        "VALUES(7,N'Jiny',N'Cizí přehled',N'hvw_Cizi',GETDATE(),N'sa')");
  // Group and name are empty on purpose: the row can be recognised only by `NazevSys`, and that
  // has to be enough for the browse to keep number 5.
  spust(db,
        "INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)\r"
        "VALUES(5,N'',N'',N'hvw_GTabLogWMS',GETDATE(),N'sa')");
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(p));
  // With 1 to 3, 5 and 7 taken, the first new browse gets 4, the next skips 5 and gets 6, the one
  // after skips 7 and gets 8, and the rest follow from 9 to 12. hvw_GTabLogWMS uses up no new
  // number when its turn comes.
  EXPECT_EQ(radky(db, "SELECT Cislo, NazevSys FROM TabObecnyPrehled WHERE Cislo > 3 ORDER BY Cislo"),
            (std::vector<std::string>{
                "4|hvw_GTabKonfiguraceUniKaprolint", "5|hvw_GTabLogWMS", "6|hvw_GTabOpozdenaRealizace",
                "7|hvw_Cizi", "8|hvw_GTabPreskladneniAZajisteni", "9|hvw_GTabPozadNaPreskladDoVyroby",
                "10|hvw_GTabLogNamatkoveKontroly", "11|hvw_Vorkan_ManJed_NeaktivniPalety",
                "12|hvw_GTabVazbaManJedDoklad"}));
}

TEST_F(RegistraceVorkan, ThePluginsFolderKeepsAnExistingPositionOrGoesAfterTheLastAndStaleEntriesGo) {
  // `pred` holds the folder positions before the run, `po` the expected rows as `radky` prints
  // them, sorted by folder name.
  struct Pripad {
    const char* jmeno;
    std::vector<std::pair<std::string, int>> pred;
    std::vector<std::string> po;
  };
  // In the second case Stary has position 9 but no entry in TabSoudky, so its row goes. WMS still
  // gets 9 + 1 = 10, not 7 + 1 = 8: the last position is taken with the stale row still counted.
  const Pripad pripady[] = {
      {"existing_position_5",
       {{"Sklad", 1}, {"Ucetnictvi", 2}, {"WMS", 5}},
       {"Sklad|1", "Ucetnictvi|2", "WMS|5"}},
      {"none_there_yet",
       {{"Sklad", 1}, {"Ucetnictvi", 7}, {"Stary", 9}},
       {"Sklad|1", "Ucetnictvi|7", "WMS|10"}},
  };
  for (const Pripad& c : pripady) {
    SCOPED_TRACE(c.jmeno);
    // Each case gets its own database instead of the fixture's `db`, so positions left by the
    // first case can't influence the second.
    host::SimDatabase d;
    // These entries are what keeps Sklad and Ucetnictvi from being stale; a position without any
    // entry in TabSoudky is removed.
    for (const char* s : {"Sklad", "Ucetnictvi"})
      spust(d, std::string("INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy)\r"
                           "VALUES(N'Jine',N'") +
                   s + "',N'hvw_Cizi',1,GETDATE(),N'sa',0)");
    for (const auto& [soudek, poradi] : c.pred)
      spust(d,
            "INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(N'" + soudek + "'," + std::to_string(poradi) + ")");
    // The browse registrations before have written the plug-in's folder entry.
    spust(d,
          "INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy)\r"
          "VALUES(N'x',N'WMS',N'hvw_GTabLogWMS',1,GETDATE(),N'sa',1)");
    Pripojeni p(d);
    TKontextInstalace k(p.H(), kat);
    TSeznamRegistraci s;
    PridejPoradiSoudku(k, s);
    // The test runs the collected commands itself, in list order, so this one registration is
    // checked without the rest of the installation.
    for (const std::string& prikaz : s.Skript()) p.H().SpustSQL(prikaz);
    EXPECT_EQ(radky(d, "SELECT Soudek, Poradi FROM TabSoudkyPoradi ORDER BY Soudek"), c.po);
  }
}

//! A small catalog of browses without main table over a host table, and the test's action set.
struct TDveAkceSim : TplgAkcePrehleduBase {
  // The class name must equal both the `DMAkceClass` of hvw_RegA and the name tested in the
  // `RegistracniTextAkci` callback; otherwise the callback returns nothing and no action is
  // registered.
  TDveAkceSim() {
    FJmenoTridy = "TDveAkceSim";
    // The two actions are opposites: this one has no hot key (0) and writes its parameters on
    // insert only, while Druha has a hot key and writes its parameters on update too.
    PridejAkci("Prvni", "První", true, "P=1", kzpInsert, 0, "", "{11111111-2222-3333-4444-555555555555}", {});
    PridejAkci("Druha", "Druhá", true, "Q=1", kzpInsertUpdate, 0x4044, "",
               "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}", {});
  }
};

struct RegistraceSim : ::testing::Test {
  host::SimDatabase db;
  TplgKatalog kat;
  host_test::TChybyBuilduVyjimkou chyby;

  RegistraceSim() {
    kat.Tabulky = {std::nullopt};
    // The position in the list matches `SelfIdent`, so folder 1 passed to `prehled` means WMS.
    kat.Soudky = {{.SelfIdent = sdNeniVidet}, {.SelfIdent = 1, .Jmeno = "WMS"}};
    // Entry 0 is a placeholder, which makes hvw_RegA number 1 and hvw_RegB number 2; the tests
    // index `kat.Browse` by these.
    kat.Browse.resize(1);
    kat.ExtAkce = {{}};
    kat.ExtAttr = {{}};
    kat.Vazby = {{}};
    prehled("hvw_RegA", 1).DMAkceClass = "TDveAkceSim";
    // Has no folder of its own, only browse 1 as predecessor, and so gets into the folder through
    // hvw_RegA.
    prehled("hvw_RegB", sdNeniVidet, 1);
  }

  TplgVychoziNastaveniBrowse& prehled(const std::string& view, TplgSoudek sd, TplgBrowse predek = bZadny) {
    TplgVychoziNastaveniBrowse b;
    // The size before `push_back` is the index the new entry will have, so `SelfIdent` and
    // position agree.
    b.SelfIdent = static_cast<int>(kat.Browse.size());
    b.Jmeno = view;
    b.JmenoView = view;
    b.DefiniceView = "SELECT Cislo AS ID FROM TabObecnyPrehled";
    b.SELECT = "*";
    b.Soudek = sd;
    b.Predek = predek;
    kat.Browse.push_back(b);
    // The reference is valid only until the next `prehled` call, whose `push_back` may move the
    // entries; use it at once, as the constructor does.
    return kat.Browse.back();
  }

  //! Step 10 on a new connection; its host errors propagate.
  bool registruj() {
    Pripojeni p(db);
    TKontextInstalace k(p.H(), kat);
    // Replaces the lookup of action classes: a fresh `TDveAkceSim` supplies the text and fills
    // `guidy`, and any other class name gives `nullopt`.
    k.RegistracniTextAkci = [](const TOrbeno&, const TplgKatalog&, const std::string& trida, TplgBrowse,
                               const TplgExtAkceDef*,
                               TplgGUIDyAkciInstalace& guidy) -> std::optional<std::string> {
      if (trida != "TDveAkceSim") return std::nullopt;
      return TDveAkceSim().RegistracniText(&guidy);
    };
    ZaznamRevize revize;
    return KrokRegistrace(k, revize, Konfigurace());
  }
};

TEST_F(RegistraceSim, AUsersHotKeyStaysForAnActionWithoutOneAndInsertOnlyParametersAreWrittenOnce) {
  ASSERT_TRUE(registruj());
  // 16452 is the 0x4044 given to Druha in `TDveAkceSim`.
  EXPECT_EQ(radky(db, "SELECT UP, HotKey, Parametry FROM TabExtKom ORDER BY UP"),
            (std::vector<std::string>{"Druha.GO|16452|Q=1", "Prvni.GO|0|P=1"}));
  spust(db, "UPDATE TabExtKom SET HotKey = 99, Parametry = N'uzivatel'");
  ASSERT_TRUE(registruj());
  // The user's 99 and "uzivatel" were set on both rows. Druha is written back to the catalog's
  // values, while Prvni keeps both, since a hot key of 0 overwrites nothing and its parameters are
  // for insert only.
  EXPECT_EQ(radky(db, "SELECT UP, HotKey, Parametry FROM TabExtKom ORDER BY UP"),
            (std::vector<std::string>{"Druha.GO|16452|Q=1", "Prvni.GO|99|uzivatel"}));
}

TEST_F(RegistraceSim, APredecessorsChildHangsUnderItAndABrowseLeavingItsFolderTakesItsRightsAndLinksAlong) {
  ASSERT_TRUE(registruj());
  // The self-join shows the parent by its browse name, so the expectation doesn't depend on
  // generated IDs.
  EXPECT_EQ(radky(db,
                  "SELECT x.BrowseID, x.Poradi, p.BrowseID FROM TabSoudky x LEFT JOIN TabSoudky p ON p.ID = "
                  "x.IDPredek ORDER BY x.BrowseID"),
            (std::vector<std::string>{"hvw_RegA|1|NULL", "hvw_RegB|2|hvw_RegA"}));
  spust(db,
        "INSERT TabPravaSoudky(IDSoudek,LoginName) SELECT ID,N'uzivatel' FROM TabSoudky WHERE BrowseID = "
        "N'hvw_RegA'");

  // Only the catalog changes here; the database still holds the first run's entries. The next run
  // must drop hvw_RegA's entry and turn hvw_RegB from its child into a top-level entry of WMS.
  kat.Browse[1].Soudek = sdNeniVidet;
  kat.Browse[2].Predek = bZadny;
  kat.Browse[2].Soudek = 1;
  // A user's folder entry under the browse keeps its row but loses the link.
  spust(db,
        "INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)\r"
        "SELECT N'x',N'WMS',N'hvw_Uzivatele',3,GETDATE(),N'sa',0,ID FROM TabSoudky WHERE BrowseID = "
        "N'hvw_RegA'");
  ASSERT_TRUE(registruj());
  // hvw_RegA's row is gone, and both rows that pointed to it now have a NULL `IDPredek`. The
  // user's row survives, with `Systemovy` 0.
  EXPECT_EQ(radky(db, "SELECT BrowseID, Systemovy, IDPredek FROM TabSoudky ORDER BY BrowseID"),
            (std::vector<std::string>{"hvw_RegB|1|NULL", "hvw_Uzivatele|0|NULL"}));
  EXPECT_EQ(radky(db, "SELECT COUNT(*) FROM TabPravaSoudky"), std::vector<std::string>{"0"});
}

TEST_F(RegistraceSim, ABrowseNotInTheDatabaseKeepsItsRowButLosesItsView) {
  ASSERT_TRUE(registruj());
  // Proves the view existed after the first run, so that the null pointer later means it was
  // removed and not that it was never created.
  ASSERT_NE(db.state().currentDatabase().module("hvw_RegA"), nullptr);
  const std::string dotaz =
      "SELECT Cislo, CAST(JeToDBView AS INT) FROM TabObecnyPrehled WHERE NazevSys = N'hvw_RegA'";
  const std::vector<std::string> pred = radky(db, dotaz);
  ASSERT_EQ(pred.size(), 1u);
  kat.Browse[1].Neni_v_DB = true;
  ASSERT_TRUE(registruj());
  EXPECT_EQ(db.state().currentDatabase().module("hvw_RegA"), nullptr);
  // The expected row is the earlier one with its last character, the `JeToDBView` flag, set to 0:
  // "1|1" would become "1|0". This also checks that the number stayed, without fixing its value.
  EXPECT_EQ(radky(db, dotaz), std::vector<std::string>{pred[0].substr(0, pred[0].size() - 1) + "0"});
}

TEST_F(RegistraceSim, AnUnregisteredPickBrowseAndABadRelationGuidStopAtTheirStatementAfterTheEarlierItems) {
  kat.Vazby = {{}, {.GUIDVazby = "{nenigu-id}", .TabLStr = "hvw_RegA", .TabPStr = "TabStrom", .Join = "1=1"}};
  try {
    registruj();
    // `FAIL()` records the failure and returns from the test; it doesn't throw `EPlgChyba`, so the
    // handler below can't hide it.
    FAIL() << "a relation GUID that is not one was accepted";
  } catch (const EPlgChyba&) {
  }
  // Both browses were registered before the relation failed and stay in the table: the error
  // doesn't undo the earlier items.
  EXPECT_EQ(radky(db, "SELECT COUNT(*) FROM TabObecnyPrehled WHERE NazevSys LIKE N'hvw_Reg%'"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(radky(db, "SELECT COUNT(*) FROM TabObecnaVazba"), std::vector<std::string>{"0"});

  // Removes the bad relation, whose error could otherwise be raised in place of the one expected
  // next.
  kat.Vazby = {{}};
  Pripojeni p(db);
  // Builds its own context instead of calling `registruj`, because `FDPSN_ExtAttrs` has to be set
  // on it before the step runs.
  TKontextInstalace k(p.H(), kat);
  k.FDPSN_ExtAttrs = {{"TabStrom", "_Vyber", "hvw_Neni"}};
  ZaznamRevize revize;
  try {
    KrokRegistrace(k, revize, Konfigurace());
    FAIL() << "a pick browse that is not registered passed";
  } catch (const EPlgChyba& e) {
    // Checking the whole message, with the browse's name, makes sure that the exception comes from
    // the pick browse and not from some other registration.
    EXPECT_STREQ(e.what(), "Definovaný přehled hvw_Neni nebyl nalezen!");
  }
}

}  // namespace
