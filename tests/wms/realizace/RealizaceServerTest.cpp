// Deferred realization on the simulated server: one document (dbo.duv_opozdenaRealizacePrijemVydej) and the
// queue (dbo.duv_opozdenaRealizacePrijemVydejHromadne), realized through the host model's procedures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "wms/ServerTestPomocne.h"

namespace {

// Warehouses 100 and 200. Stock cards: 1 goods 1 in 100 (50), 2 goods 2 in 100 (5), 3 goods 1 in 200 (0),
// with batch S1 on cards 1 and 3. Documents:
//  1 receipt of 5 on card 1;         2 issue of 10 on card 2 (not covered);
//  3 transfer of 3 from card 1 into 200 (series P1), its two module movements waiting for the follow-up
//    receipt (-3): movement 1 with a line of batch S1 (3), a unit line and an empty line, movement 2 with a
//    line of an unknown batch (2);
//  4 issue of kind 4 of 2 on card 2;  5 a realized receipt;  6 a document of kind 1;
//  7 and 8 receipts of 1 on card 2;  9 and 10 issues of 4 on card 2.
// The follow-up receipt of the transfer is document 11.
const char* const kDoklady =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'200', N'Výroba')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 50), (N'100', 2, 5), (N'200', 1, "
    "0)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'S1', 50), (3, N'S1', 0)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, IDSkladPrevodu, TypPrevodky, Realizovano) VALUES\n"
    " (0, N'100', NULL, NULL, 0), (2, N'100', NULL, NULL, 0), (2, N'100', N'200', N'P1', 0),\n"
    " (4, N'100', NULL, NULL, 0), (0, N'100', NULL, NULL, 1), (1, N'100', NULL, NULL, 0),\n"
    " (0, N'100', NULL, NULL, 0), (0, N'100', NULL, NULL, 0), (2, N'100', NULL, NULL, 0),\n"
    " (2, N'100', NULL, NULL, 0)\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 5), (2, 2, 2, "
    "10),\n"
    " (3, 1, 2, 3), (4, 2, 4, 2), (5, 1, 0, 7), (6, 1, 1, 1), (7, 2, 0, 1), (8, 2, 0, 1), (9, 2, 2, 4),\n"
    " (10, 2, 2, 4)\n"
    "INSERT Vorkan_PohybManJed(DruhPohybu, IDDokZbo) VALUES(1, -3), (1, -3)\n"
    "INSERT Vorkan_PohybManJedStruk(IDPohybManJed, TypRadku, Mnozstvi, IDKmenZbozi, VyrCislo, IDManJed, "
    "IDManJedPol) VALUES\n"
    " (1, 1, 3, 1, N'S1', 5, 6), (1, 2, NULL, NULL, NULL, 5, NULL), (1, 1, 0, 1, N'S1', 5, 7),\n"
    " (2, 1, 2, 1, N'S9', 8, 9)";

const char* const kRealizovano =
    "SELECT ID, Realizovano FROM TabDokladyZbozi WHERE Realizovano = 1 ORDER BY ID";
const char* const kStav = "SELECT ID, Mnozstvi FROM TabStavSkladu ORDER BY ID";

// The host procedure of the given name replaced by one that raises an error (the host refuses the document).
std::string HostovaChyba(const std::string& procedura, const std::string& parametry) {
  return "ALTER PROCEDURE dbo." + procedura + " " + parametry +
         "\nAS\nRAISERROR(N'Doklad je uzamčen jiným uživatelem.', 16, 1)\nRETURN 1";
}
const char* const kParametryPrijmu =
    "@IDDoklad INT, @DatRealizace DATETIME = NULL, @Tichy INT = 0, @Chyba INT = 0 OUTPUT";
const char* const kParametryVydeje =
    "@IDDoklad INT, @DatRealizace DATETIME = NULL, @Tichy INT = 0, @Kontrola INT = 0, @Chyba INT = 0 OUTPUT";

struct TPripad {
  const char* nazev;
  const char* priprava;  //!< run after kDoklady
  const char* argumenty;
  const char* vysledek;
  std::vector<std::string> realizovano;  //!< documents realized afterwards
  std::vector<std::string> stav;         //!< stock cards afterwards
};

const std::vector<std::string> kNic = {"5|1"};
const std::vector<std::string> kStavPuvodni = {"1|50", "2|5", "3|0"};

struct RealizaceDokladu : server_test::ServerTest {
  std::string realizuj(const std::string& argumenty) {
    return one("DECLARE @r INT\nEXEC @r = dbo.duv_opozdenaRealizacePrijemVydej " + argumenty + "\nSELECT @r");
  }
};

TEST_F(RealizaceDokladu, RealizesAReceiptOrAnIssueAndReportsFailureByOne) {
  const TPripad pripady[] = {
      {"receipt", "", "@IDDokZbo = 1", "0", {"1|1", "5|1"}, {"1|55", "2|5", "3|0"}},
      {"issue_of_kind_4", "", "4", "0", {"4|1", "5|1"}, {"1|50", "2|3", "3|0"}},
      {"issue_the_stock_does_not_cover", "", "2", "1", kNic, kStavPuvodni},
      {"realized_document_is_left_alone", "", "5", "0", kNic, kStavPuvodni},
      {"document_of_another_kind_is_left_alone", "", "6", "0", kNic, kStavPuvodni},
      {"missing_document", "", "99", "0", kNic, kStavPuvodni},
      {"host_refuses_the_receipt", "ALTER", "1", "1", kNic, kStavPuvodni},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    Znovu();
    run(kDoklady);
    if (std::string(p.priprava) == "ALTER")
      run("ALTER PROCEDURE dbo.hp_realizuj_prijem " + std::string(kParametryPrijmu) +
          "\nAS\nSET @Chyba = 1\nRETURN 1");
    EXPECT_EQ(realizuj(p.argumenty), p.vysledek);
    EXPECT_EQ(rows(kRealizovano), p.realizovano);
    EXPECT_EQ(rows(kStav), p.stav);
    EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
  }
}

TEST_F(RealizaceDokladu, ATransferGetsItsFollowUpReceiptWithTheUnitLines) {
  run(kDoklady);
  EXPECT_EQ(realizuj("@IDDokZbo = 3"), "0");
  // The issue is realized; the follow-up receipt of series P1 waits in 200 with the issue's item.
  EXPECT_EQ(rows(kRealizovano), (std::vector<std::string>{"3|1", "5|1"}));
  EXPECT_EQ(rows("SELECT ID, DruhPohybuZbo, IDSklad, RadaDokladu FROM TabDokladyZbozi WHERE ID > 10"),
            std::vector<std::string>{"11|0|200|P1"});
  EXPECT_EQ(rows("SELECT ID, IDZboSklad, Mnozstvi FROM TabPohybyZbozi WHERE IDDoklad = 11"),
            std::vector<std::string>{"11|3|3"});
  EXPECT_EQ(rows(kStav), (std::vector<std::string>{"1|47", "2|5", "3|0"}));
  // Both waiting movements now belong to the receipt; their positive item lines are its stock lines, the
  // batch found by name on the target card (none for an unknown name).
  EXPECT_EQ(rows("SELECT ID, IDDokZbo FROM Vorkan_PohybManJed ORDER BY ID"),
            (std::vector<std::string>{"1|11", "2|11"}));
  EXPECT_EQ(
      rows("SELECT IDPohybManJed, IDManJed, IDManJedPol, IDStavSkladu, IDKmenZbozi, IDVyrCis, Mnozstvi, "
           "IDPohZbo FROM Vorkan_PohybManJedPolOZ ORDER BY IDPohybManJed"),
      (std::vector<std::string>{"1|5|6|3|1|2|3|11", "2|8|9|3|1|NULL|2|11"}));
}

TEST_F(RealizaceDokladu, AGivenMovementAloneFollowsAndTheReceiptIsRealizedOnRequest) {
  run(kDoklady);
  EXPECT_EQ(realizuj("3, 2, 1"), "0");
  EXPECT_EQ(rows(kRealizovano), (std::vector<std::string>{"3|1", "5|1", "11|1"}));
  EXPECT_EQ(rows(kStav), (std::vector<std::string>{"1|47", "2|5", "3|3"}));
  EXPECT_EQ(rows("SELECT ID, IDDokZbo FROM Vorkan_PohybManJed ORDER BY ID"),
            (std::vector<std::string>{"1|-3", "2|11"}));
  EXPECT_EQ(rows("SELECT IDPohybManJed, Mnozstvi FROM Vorkan_PohybManJedPolOZ"),
            std::vector<std::string>{"2|2"});
}

TEST_F(RealizaceDokladu, AFailedFollowUpReceiptLeavesTheTransferUnrealized) {
  run(kDoklady);
  run("ALTER PROCEDURE dbo.hp_realizuj_prijem " + std::string(kParametryPrijmu) +
      "\nAS\nSET @Chyba = 1\nRETURN 1");
  EXPECT_EQ(realizuj("3, NULL, 1"), "1");
  // Nothing of the transfer stays: no realized issue without its receipt, the movements still wait.
  EXPECT_EQ(rows(kRealizovano), kNic);
  EXPECT_EQ(rows(kStav), kStavPuvodni);
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabDokladyZbozi"), "10");
  EXPECT_EQ(rows("SELECT IDDokZbo FROM Vorkan_PohybManJed ORDER BY ID"),
            (std::vector<std::string>{"-3", "-3"}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM Vorkan_PohybManJedPolOZ"), "0");
  // The caller's own transaction survives the failure.
  EXPECT_EQ(rows("BEGIN TRAN\nDECLARE @r INT\nEXEC @r = dbo.duv_opozdenaRealizacePrijemVydej 3, NULL, 1\n"
                 "SELECT @r, @@TRANCOUNT\nCOMMIT"),
            std::vector<std::string>{"1|1"});
}

TEST_F(RealizaceDokladu, AHostErrorReachesTheCallerWithNothingRealized) {
  run(kDoklady);
  run(HostovaChyba("hp_realizuj_vydej", kParametryVydeje));
  std::string zprava;
  EXPECT_EQ(error("EXEC dbo.duv_opozdenaRealizacePrijemVydej 4", &zprava), 50000);
  EXPECT_EQ(zprava, "Doklad je uzamčen jiným uživatelem.");
  EXPECT_EQ(rows(kRealizovano), kNic);
  EXPECT_EQ(rows(kStav), kStavPuvodni);
}

struct FrontaRealizaceServer : server_test::ServerTest {
  const char* const fronta =
      "SELECT IDDokZbo, ISNULL(CONVERT(VARCHAR(2), StavRealizace), 'N'), ISNULL(CONVERT(VARCHAR(2), "
      "PocetPokusu), "
      "'N'), CASE WHEN DatumRealizace IS NULL THEN 'N' ELSE 'D' END FROM GTabOpozdenaRealizace ORDER BY ID";
  void zpracuj() { run("EXEC dbo.duv_opozdenaRealizacePrijemVydejHromadne"); }
};

TEST_F(FrontaRealizaceServer, RealizesTheWaitingRowsAndCountsAFailure) {
  run(kDoklady);
  run("INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad) VALUES(1, 0), (2, 0), (3, 1)");
  zpracuj();
  // Document|state|attempts|realization time (N none, D set).
  EXPECT_EQ(rows(fronta), (std::vector<std::string>{"1|0|N|D", "2|1|1|D", "3|0|N|D"}));
  EXPECT_EQ(rows(kRealizovano), (std::vector<std::string>{"1|1", "3|1", "5|1", "11|1"}));
  EXPECT_EQ(rows(kStav), (std::vector<std::string>{"1|52", "2|5", "3|3"}));
  // The failed row is tried by the next runs until it has three attempts, then no more.
  zpracuj();
  EXPECT_EQ(rows(fronta), (std::vector<std::string>{"1|0|N|D", "2|1|2|D", "3|0|N|D"}));
  zpracuj();
  zpracuj();
  zpracuj();
  EXPECT_EQ(rows(fronta), (std::vector<std::string>{"1|0|N|D", "2|1|3|D", "3|0|N|D"}));
  EXPECT_EQ(rows(kRealizovano), (std::vector<std::string>{"1|1", "3|1", "5|1", "11|1"}));
}

TEST_F(FrontaRealizaceServer, TakesOnlyNewRowsAndFailedOnesWithFewerThanThreeAttempts) {
  run(kDoklady);
  // 4: failed twice, now goes through; 2: failed twice, fails a third time; 7: three attempts; 8: left at 2
  // by an interrupted run; 1: done.
  run("INSERT GTabOpozdenaRealizace(IDDokZbo, StavRealizace, PocetPokusu) VALUES(4, 1, 2), (2, 1, 2), (7, 1, "
      "3),\n"
      " (8, 2, NULL), (1, 0, NULL)");
  zpracuj();
  EXPECT_EQ(rows(fronta), (std::vector<std::string>{"4|0|2|D", "2|1|3|D", "7|1|3|N", "8|2|N|N", "1|0|N|N"}));
  EXPECT_EQ(rows(kRealizovano), (std::vector<std::string>{"4|1", "5|1"}));
}

TEST_F(FrontaRealizaceServer, TakesTheOldestRowFirst) {
  run(kDoklady);
  // Card 2 holds 5: of the two issues of 4, the one queued earlier gets it, whatever the rows' order.
  run("INSERT GTabOpozdenaRealizace(IDDokZbo, DatPorizeni) VALUES(10, '20250102'), (9, '20250101')");
  zpracuj();
  EXPECT_EQ(rows(fronta), (std::vector<std::string>{"10|1|1|D", "9|0|N|D"}));
  EXPECT_EQ(rows(kStav), (std::vector<std::string>{"1|50", "2|1", "3|0"}));
}

TEST_F(FrontaRealizaceServer, AHostErrorSetsTheRowToFailedAndTheQueueGoesOn) {
  run(kDoklady);
  run(HostovaChyba("hp_realizuj_vydej", kParametryVydeje));
  run("INSERT GTabOpozdenaRealizace(IDDokZbo) VALUES(4), (1)");
  zpracuj();
  EXPECT_EQ(rows(fronta), (std::vector<std::string>{"4|1|1|N", "1|0|N|D"}));
  EXPECT_EQ(rows(kRealizovano), (std::vector<std::string>{"1|1", "5|1"}));
  EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
}

TEST_F(FrontaRealizaceServer, TwoProcessorsOnTwoSessionsRealizeEveryRowOnce) {
  run(kDoklady);
  run("INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad) VALUES(1, 0), (3, 1), (4, 0), (7, 0), "
      "(8, "
      "0)");
  std::unique_ptr<host::Database> a = db().connect();
  std::unique_ptr<host::Database> b = db().connect();
  std::string chybaA, chybaB;
  auto zpracujNa = [](host::Database& spojeni, std::string& chyba) {
    try {
      for (int i = 0; i < 3; ++i) {
        spojeni.execute("EXEC dbo.duv_opozdenaRealizacePrijemVydejHromadne");
        std::this_thread::yield();
      }
    } catch (const host::SqlError& e) {
      chyba = e.what();
    }
  };
  std::thread ta([&] { zpracujNa(*a, chybaA); });
  std::thread tb([&] { zpracujNa(*b, chybaB); });
  ta.join();
  tb.join();
  sent.push_back("EXEC dbo.duv_opozdenaRealizacePrijemVydejHromadne");
  EXPECT_EQ(chybaA, "");
  EXPECT_EQ(chybaB, "");
  EXPECT_EQ(rows(fronta), (std::vector<std::string>{"1|0|N|D", "3|0|N|D", "4|0|N|D", "7|0|N|D", "8|0|N|D"}));
  // Each document moved the stock once and the transfer has one follow-up receipt.
  EXPECT_EQ(rows(kStav), (std::vector<std::string>{"1|52", "2|5", "3|3"}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabDokladyZbozi WHERE IDSklad = N'200'"), "1");
}

}  // namespace
