// Deferred realization run through orbeno-host on a simulated database with the host's data model and its
// realization procedures: the queue realized in bulk and record by record, the documents and stock cards and
// the queue states asserted afterwards, and what the result list showed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbenoHostFixture.h"

namespace e2e {
namespace {

// Warehouse 100; stock card 1 of goods 1 holds 50, card 2 of goods 2 holds 5. Documents 1 a receipt of 5 on
// card 1 (number 11), 2 an issue of 10 on card 2 (not covered, number 12), 3 an issue of 2 on card 2 (13),
// 4 a receipt of 1 on card 2 (14). The queue: 1, 2 and 3 waiting, 4 already realized (state 0).
const char* const kFronta =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 50), (N'100', 2, 5)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, PoradoveCislo) VALUES(0, N'100', 11), (2, N'100', 12),\n"
    " (2, N'100', 13), (0, N'100', 14)\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 5), (2, 2, 2, "
    "10),\n"
    " (3, 2, 2, 2), (4, 2, 0, 1)\n"
    "INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad, StavRealizace, DatPorizeni) VALUES\n"
    " (1, 0, NULL, '20250101 08:00'), (2, 0, NULL, '20250101 08:01'), (3, 0, NULL, '20250101 08:02'),\n"
    " (4, 0, 0, '20250101 08:03')\n";

// The host refuses every receipt with an error of its own.
const char* const kHostOdmitaPrijem =
    "ALTER PROCEDURE dbo.hp_realizuj_prijem @IDDoklad INT, @DatRealizace DATETIME = NULL, @Tichy INT = 0,\n"
    " @Chyba INT = 0 OUTPUT\n"
    "AS\n"
    "RAISERROR(N'Doklad je uzamčen jiným uživatelem.', 16, 1)\n"
    "RETURN 1\n";

struct RealizationFlow : WarehouseHost {
  void SetUp() override {
    WarehouseHost::SetUp();
    prepare(kFronta);
    fronta =
        rows("SELECT Cislo + 100000 FROM TabObecnyPrehled WHERE NazevSys = N'hvw_GTabOpozdenaRealizace'");
    ASSERT_EQ(fronta.size(), 1u);
  }
  //! The queue: document, state, failed attempts, whether a realization time was written.
  std::vector<std::string> stavy() {
    return rows(
        "SELECT IDDokZbo, StavRealizace, PocetPokusu, CASE WHEN DatumRealizace IS NULL THEN 0 ELSE 1 END "
        "FROM "
        "GTabOpozdenaRealizace ORDER BY ID");
  }
  //! The documents realized and the stock cards' quantities.
  std::vector<std::string> sklad() {
    std::vector<std::string> r = rows("SELECT ID FROM TabDokladyZbozi WHERE Realizovano = 1 ORDER BY ID");
    for (const std::string& s : rows("SELECT CONVERT(INT, Mnozstvi) FROM TabStavSkladu ORDER BY ID"))
      r.push_back("card " + s);
    return r;
  }
  std::vector<std::string> fronta;
};

TEST_F(RealizationFlow, TheBulkRealizationRealizesTheWaitingDocumentsAndSetsTheirStates) {
  HostRun r =
      run("--browse " + fronta[0] + " --command " + command(std::stoi(fronta[0]), "ActionOdlozenaRealizace"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla provedena."), std::string::npos) << r.out;
  // The receipt and the covered issue are realized; the uncovered issue is not, its row fails with the
  // attempt counted.
  EXPECT_EQ(sklad(), (std::vector<std::string>{"1", "3", "card 55", "card 3"}));
  EXPECT_EQ(stavy(), (std::vector<std::string>{"1|0|null|1", "2|1|1|1", "3|0|null|1", "4|0|null|0"}));

  // A host error turns the row into a failure with the attempt counted; the failed row 2 is tried again
  // (its second attempt), and the queue goes on.
  ASSERT_EQ(sql(kHostOdmitaPrijem).status, 0);
  ASSERT_EQ(sql("INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, PoradoveCislo) VALUES(0, N'100', 15)\n"
                "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(5, 1, 0, 1)\n"
                "INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad, DatPorizeni) VALUES(5, 0, "
                "'20250101 09:00')\n")
                .status,
            0);
  r = run("--browse " + fronta[0] + " --command " + command(std::stoi(fronta[0]), "ActionOdlozenaRealizace"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT IDDokZbo, StavRealizace, PocetPokusu FROM GTabOpozdenaRealizace WHERE IDDokZbo = 5"),
            std::vector<std::string>{"5|1|1"});
  EXPECT_EQ(rows("SELECT PocetPokusu FROM GTabOpozdenaRealizace WHERE IDDokZbo = 2"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(rows("SELECT Realizovano FROM TabDokladyZbozi WHERE ID = 5"), std::vector<std::string>{"false"});
  EXPECT_EQ(sklad(), (std::vector<std::string>{"1", "3", "card 55", "card 3"}));
}

TEST_F(RealizationFlow, TheManualRealizationRealizesTheMarkedRecordsAndListsEachResult) {
  const std::string rucne = command(std::stoi(fronta[0]), "ActionRealizovatRucne");
  // Records 1 to 4 marked: 4 is realized already and skipped; the uncovered issue 2 fails without a text of
  // the host's and is listed as an error all the same.
  HostRun r = run("--browse " + fronta[0] + " --command " + rucne + " --row 1 --marked 1,2,3,4");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(sklad(), (std::vector<std::string>{"1", "3", "card 55", "card 3"}));
  EXPECT_EQ(stavy(), (std::vector<std::string>{"1|0|null|1", "2|1|null|1", "3|0|null|1", "4|0|null|0"}));
  EXPECT_NE(r.out.find("dialog TAkceList \"Realizace dokladů\"\n"
                       "  row ListView1: [ok] 000011 | \n"
                       "  row ListView1: [error] 000012 | Realizace dokladu se nezdařila.\n"
                       "  row ListView1: [ok] 000013 | \n"
                       "  totals: ok: 2 | warning: 0 | error: 1\n"),
            std::string::npos)
      << r.out;

  // The failed record is taken again in a later run; a host error is listed with its text and counted (the
  // record gets no realization time).
  ASSERT_EQ(sql(kHostOdmitaPrijem).status, 0);
  ASSERT_EQ(sql("UPDATE TabStavSkladu SET Mnozstvi = 20 WHERE ID = 2\n"
                "UPDATE GTabOpozdenaRealizace SET StavRealizace = NULL WHERE IDDokZbo = 4\n"
                "UPDATE TabDokladyZbozi SET Realizovano = 0 WHERE ID = 4\n")
                .status,
            0);
  r = run("--browse " + fronta[0] + " --command " + rucne + " --row 2 --marked 2,4");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("  row ListView1: [ok] 000012 | \n"
                       "  row ListView1: [error] 000014 | Doklad je uzamčen jiným uživatelem.\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(stavy(), (std::vector<std::string>{"1|0|null|1", "2|0|null|1", "3|0|null|1", "4|1|1|0"}));
  EXPECT_EQ(sklad(), (std::vector<std::string>{"1", "2", "3", "card 55", "card 10"}));
}

TEST_F(RealizationFlow, ATransferIsRealizedWithItsFollowUpReceiptInTheTargetWarehouse) {
  // Document 5: a transfer of 3 of goods 1 from 100 into 200 (series P1), queued with its follow-up receipt.
  ASSERT_EQ(sql("INSERT TabStrom(Cislo, Nazev) VALUES(N'200', N'Výroba')\n"
                "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, IDSkladPrevodu, TypPrevodky, PoradoveCislo)\n"
                " VALUES(2, N'100', N'200', N'P1', 15)\n"
                "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(5, 1, 2, 3)\n"
                "UPDATE GTabOpozdenaRealizace SET StavRealizace = 0\n"
                "INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad, DatPorizeni) VALUES(5, 1, "
                "'20250101 09:00')\n")
                .status,
            0);
  HostRun r =
      run("--browse " + fronta[0] + " --command " + command(std::stoi(fronta[0]), "ActionOdlozenaRealizace"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT IDDokZbo, StavRealizace FROM GTabOpozdenaRealizace WHERE IDDokZbo = 5"),
            std::vector<std::string>{"5|0"});
  // The transfer took 3 off card 1; its follow-up receipt of series P1 in 200 put them on a new card there.
  EXPECT_EQ(
      rows("SELECT ID, DruhPohybuZbo, IDSklad, RadaDokladu, Realizovano FROM TabDokladyZbozi WHERE ID >= 5 "
           "ORDER BY ID"),
      (std::vector<std::string>{R"(5|2|"100"|null|true)", R"(6|0|"200"|"P1"|true)"}));
  EXPECT_EQ(rows("SELECT IDSklad, IDKmenZbozi, CONVERT(INT, Mnozstvi) FROM TabStavSkladu ORDER BY ID"),
            (std::vector<std::string>{R"("100"|1|47)", R"("100"|2|5)", R"("200"|1|3)"}));
}

}  // namespace
}  // namespace e2e
