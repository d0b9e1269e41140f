// The editor's window-size memory: its key and the statements that read, write and delete its row.
#include <gtest/gtest.h>

#include "TsqlGrammar.h"
#include "plgEditRozmery.h"

namespace {

// Already a complete quoted literal. The statement builders paste it in as it is, so a raw name
// must go through KlicProRozmeryOkna first.
const std::string kKlic = "N'TedKonfiguracehvw_GTabKonfiguraceUniKaprolint'";

// Class and browse name are joined without a separator, and an apostrophe is doubled for the
// literal. In the long case 95 + 6 gives 101 characters, so the final á is dropped; the N''
// wrapping does not count towards the 100.
TEST(plgEditRozmery, TheKeyIsClassAndBrowseCutTo100CharactersAsAUnicodeLiteral) {
  EXPECT_EQ(KlicProRozmeryOkna("TedKonfigurace", "hvw_GTabKonfiguraceUniKaprolint"), kKlic);
  EXPECT_EQ(KlicProRozmeryOkna("Tfrm", "O'Neil"), "N'TfrmO''Neil'");
  const std::string dlouhy = KlicProRozmeryOkna(std::string(95, 'x'), "ščřžýá");
  EXPECT_EQ(dlouhy, "N'" + std::string(95, 'x') + "ščřžý'") << "characters count, not bytes";
}

// A maximized window stores NULL for position and size in both the UPDATE and the INSERT branch,
// so the 10, 20, 400 and 300 passed in are dropped. Lines are separated by a bare \r, which the
// exact comparison depends on.
TEST(plgEditRozmery, ReadWriteAndDeleteStatements) {
  EXPECT_EQ(
      SqlNactiRozmery(kKlic),
      "SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM TabVelikostEditOkna\r"
      "WHERE LoginName = SUSER_SNAME() AND FormIdent = N'TedKonfiguracehvw_GTabKonfiguraceUniKaprolint'");
  EXPECT_EQ(
      SqlZapisRozmery("N'X'", {10, 20, 400, 300, false}),
      "IF EXISTS(SELECT*FROM TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND FormIdent = N'X')\r"
      "UPDATE TabVelikostEditOkna SET\rFormLeft=10,\rFormTop=20,\rFormWidth=400,\rFormHeight=300,\r"
      "Maximized=0\rWHERE LoginName = SUSER_SNAME() AND FormIdent = N'X'\rELSE\r"
      "INSERT TabVelikostEditOkna(\rFormIdent, FormLeft, FormTop, FormWidth, FormHeight, Maximized)\r"
      "VALUES(N'X',10,20,400,300,0)");
  EXPECT_EQ(
      SqlZapisRozmery("N'X'", {10, 20, 400, 300, true}),
      "IF EXISTS(SELECT*FROM TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND FormIdent = N'X')\r"
      "UPDATE TabVelikostEditOkna SET\rFormLeft=NULL,\rFormTop=NULL,\rFormWidth=NULL,\rFormHeight=NULL,\r"
      "Maximized=1\rWHERE LoginName = SUSER_SNAME() AND FormIdent = N'X'\rELSE\r"
      "INSERT TabVelikostEditOkna(\rFormIdent, FormLeft, FormTop, FormWidth, FormHeight, Maximized)\r"
      "VALUES(N'X',NULL,NULL,NULL,NULL,1)");
  EXPECT_EQ(SqlSmazRozmery("N'X'"),
            "DELETE FROM TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND FormIdent = N'X'");
  // The write statement is parsed in both forms because numbers and NULLs produce different text.
  // An empty list means that all four statements parsed.
  EXPECT_EQ(tsql::GrammarFailures({SqlNactiRozmery(kKlic), SqlZapisRozmery(kKlic, {1, 2, 3, 4, false}),
                                   SqlZapisRozmery(kKlic, {1, 2, 3, 4, true}), SqlSmazRozmery(kKlic)}),
            std::vector<std::string>{});
}

// The current size is weighed against the original and the remembered one. At the original size a
// row is deleted if one was read, otherwise nothing is sent; equal to the remembered row also
// sends nothing; anything else is written.
TEST(plgEditRozmery, OnDestroyWritesAChangeDeletesAtTheOriginalSizeAndElseNothing) {
  const TRozmeryOkna original{100, 80, 398, 346, false};
  const TRozmeryOkna nactene{50, 40, 600, 500, false};
  // Differs from the original in the maximized flag alone, which is enough to count as a change.
  const TRozmeryOkna maximalni{100, 80, 398, 346, true};
  struct {
    const char* nazev;
    TRozmeryOkna aktualni;
    std::optional<TRozmeryOkna> nactene;
    std::string ocekavano;
  } pripady[] = {
      {"original_without_row", original, std::nullopt, ""},
      {"original_with_row_deletes", original, nactene, SqlSmazRozmery(kKlic)},
      {"as_remembered", nactene, nactene, ""},
      {"maximized_writes_nulls", maximalni, nactene, SqlZapisRozmery(kKlic, maximalni)},
      {"moved_without_row",
       {120, 80, 398, 346, false},
       std::nullopt,
       SqlZapisRozmery(kKlic, {120, 80, 398, 346, false})},
  };
  // An empty string stands for no statement. In moved_without_row just the left edge differs, 120
  // against 100, and that already causes a write.
  for (const auto& p : pripady)
    EXPECT_EQ(SqlRozmeryPriZruseni(kKlic, p.aktualni, original, p.nactene), p.ocekavano) << p.nazev;
}

}  // namespace
