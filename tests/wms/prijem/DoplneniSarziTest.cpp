// dbo.duv_doplnVyrCisNadPol run on the simulated server: the batches (TabVyrCP) it gives a document item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wms/ServerTestPomocne.h"

namespace {

// Warehouse 100 with goods 1 (card 1) and goods 2 (card 2). Card 1 has an older batch S-old (4) and a newer
// S-new (8); card 2 has a batch older than both, which items of card 1 never see. Documents: 1 and 3
// issues, 2 a receipt.
const char* const kZaklad =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 12), (N'100', 2, 5)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi, DatVstup) VALUES(1, N'S-old', 4, '20240101'),\n"
    " (1, N'S-new', 8, '20240301'), (2, N'C-1', 50, '20230101')\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(2, N'100'), (0, N'100'), (2, N'100')";

struct TPripad {
  const char* nazev;
  const char* data;  //!< items (and assignments) on top of kZaklad
  const char* volani;
  std::vector<std::string> prirazeni;  //!< TabVyrCP: item|batch name|quantity, by item and ID
};

const TPripad kPripady[] = {
    {"issue_takes_the_oldest_batch_then_the_next",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 10)",
     "EXEC dbo.duv_doplnVyrCisNadPol @idPolozka = 1, @prijem = 0",
     {"1|S-old|4", "1|S-new|6"}},
    {"issue_of_kind_4_is_an_issue_too",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 4, 5)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1",
     {"1|S-old|4", "1|S-new|1"}},
    {"receipt_puts_all_on_the_oldest_batch",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(2, 1, 0, 10)",
     "EXEC dbo.duv_doplnVyrCisNadPol @idPolozka = 1, @prijem = 1",
     {"1|S-old|10"}},
    {"realized_item_is_left_alone",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi, SkutecneDatReal) "
     "VALUES(1, 1, 2, 10, '20240501')",
     "EXEC dbo.duv_doplnVyrCisNadPol 1, 0",
     {}},
    {"issue_item_called_as_receipt_is_left_alone",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 10)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1, 1",
     {}},
    {"receipt_item_called_as_issue_is_left_alone",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(2, 1, 0, 10)",
     "EXEC dbo.duv_doplnVyrCisNadPol @idPolozka = 1",
     {}},
    {"item_of_another_kind_is_left_alone",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 1, 10)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1, 0\nEXEC dbo.duv_doplnVyrCisNadPol 1, 1",
     {}},
    {"missing_item_changes_nothing", "", "EXEC dbo.duv_doplnVyrCisNadPol 99", {}},
    {"existing_assignment_is_topped_up_and_the_rest_goes_on",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 10)\n"
     "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi) VALUES(1, 1, N'S-old', 2)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1",
     {"1|S-old|4", "1|S-new|6"}},
    {"fully_assigned_item_gets_nothing_more",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 3)\n"
     "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi) VALUES(1, 2, N'S-new', 3)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1",
     {"1|S-new|3"}},
    {"other_items_of_the_document_lower_the_free_quantity",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 3), (1, 1, 2, 5)\n"
     "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi) VALUES(1, 1, N'S-old', 3)",
     "EXEC dbo.duv_doplnVyrCisNadPol 2",
     {"1|S-old|3", "2|S-old|1", "2|S-new|4"}},
    {"items_of_other_documents_leave_the_free_quantity",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(3, 1, 2, 4), (1, 1, 2, 3)\n"
     "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi) VALUES(1, 1, N'S-old', 4)",
     "EXEC dbo.duv_doplnVyrCisNadPol 2",
     {"1|S-old|4", "2|S-old|3"}},
    {"a_receipt_skips_a_batch_the_document_uses_up",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(2, 1, 0, 4), (2, 1, 0, 6)\n"
     "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi) VALUES(1, 1, N'S-old', 4)",
     "EXEC dbo.duv_doplnVyrCisNadPol 2, 1",
     {"1|S-old|4", "2|S-new|6"}},
    {"more_than_all_batches_hold_takes_what_there_is",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 20)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1",
     {"1|S-old|4", "1|S-new|8"}},
    {"batch_without_entry_date_counts_by_its_creation_date",
     "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi, DatPorizeni) VALUES(1, N'S-first', 1, '20231201')\n"
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 3)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1",
     {"1|S-first|1", "1|S-old|2"}},
    {"fractional_quantities_are_kept_exactly",
     "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 4.5)",
     "EXEC dbo.duv_doplnVyrCisNadPol 1",
     {"1|S-old|4", "1|S-new|0.5"}},
};

struct DoplneniSarzi : server_test::ServerTest {};

TEST_F(DoplneniSarzi, GivesEachItemTheBatchesItsKindAndTheDocumentAllow) {
  for (const TPripad& p : kPripady) {
    SCOPED_TRACE(p.nazev);
    Znovu();
    run(kZaklad);
    if (*p.data) run(p.data);
    run(p.volani);
    EXPECT_EQ(rows("SELECT vcp.IDPolozkaDokladu, vcs.Nazev1, vcp.Mnozstvi FROM TabVyrCP vcp "
                   "INNER JOIN TabVyrCS vcs ON vcs.ID = vcp.IDVyrCis ORDER BY vcp.IDPolozkaDokladu, vcp.ID"),
              p.prirazeni);
  }
}

TEST_F(DoplneniSarzi, ANewAssignmentCarriesTheBatchNameAndASecondFillAddsNothing) {
  run(kZaklad);
  run("INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 10)");
  EXPECT_EQ(one("DECLARE @r INT\nEXEC @r = dbo.duv_doplnVyrCisNadPol 1\nSELECT @r"), "0");
  run("EXEC dbo.duv_doplnVyrCisNadPol 1");
  EXPECT_EQ(rows("SELECT IDVyrCis, Nazev, CONVERT(INT, Mnozstvi) FROM TabVyrCP ORDER BY ID"),
            (std::vector<std::string>{"1|S-old|4", "2|S-new|6"}));
  // The batches themselves are not changed by the assignment.
  EXPECT_EQ(rows("SELECT CONVERT(INT, Mnozstvi) FROM TabVyrCS ORDER BY ID"),
            (std::vector<std::string>{"4", "8", "50"}));
}

}  // namespace
