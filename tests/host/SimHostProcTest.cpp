// The procedures the simulated server runs itself: the host's first free number and extension tables, and
// the handling-unit module's units, their goods, their deletion and the placing of units by movement rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

using com::Variant;
using host::BatchResult;
using host::SimDatabase;
using host::SqlError;

// Calls the simulated server's built-in procedures through SQL and reads their effects back as
// text, with the cells of a row joined by '|'. The helpers run, one and rows and the database db
// come from the base fixture. The tests first insert the categories or numbers a procedure depends
// on, then execute it, then query tables and views. Expected IDs such as 1 and 2 follow from the
// order of creation in a fresh database, so reordering the statements of a test changes its
// expected values.
struct SimHostProc : sim_test::SimPrikazy {};

TEST_F(SimHostProc, TheFirstFreeNumberFillsGapsOrFollowsTheHighestAndFallsOutsideAFullRange) {
  run("CREATE TABLE dbo.GTabCisla(ID INT IDENTITY NOT NULL PRIMARY KEY, Cislo INT NULL, Druh INT NOT NULL)");
  // Leaves the numbers 1, 2, 4, 6 and 20, with 6 alone under Druh 2, and a NULL that must not
  // disturb the search.
  run("INSERT GTabCisla(Cislo, Druh) VALUES(1, 1)\rINSERT GTabCisla(Cislo, Druh) VALUES(2, 1)\r"
      "INSERT GTabCisla(Cislo, Druh) VALUES(4, 1)\rINSERT GTabCisla(Cislo, Druh) VALUES(6, 2)\r"
      "INSERT GTabCisla(Cislo, Druh) VALUES(NULL, 1)\rINSERT GTabCisla(Cislo, Druh) VALUES(20, 1)");
  // The arguments are table, column, lower and upper bound, condition, whether to return the
  // number as the return value, and whether to fill gaps. With gaps filled, 1, 2, 4 gives 3;
  // without, the number after the highest is taken, 21 overall but 7 within 1 to 10, where 6 is
  // the highest. When nothing is free the result is the lower bound minus one: 1 to 2 gives 0, and
  // 15 to 20 gives 14 because 20 is taken. A caller can thus tell failure by the number lying
  // outside its range.
  struct Case {
    const char* name;
    const char* args;
    const char* number;
  } cases[] = {
      {"fills_the_first_gap", "N'GTabCisla',N'Cislo',1,9999999,'',1,1", "3"},
      {"without_filling_follows_the_highest", "N'GTabCisla',N'Cislo',1,9999999,'',1,0", "21"},
      {"the_range_bounds_the_search", "N'GTabCisla',N'Cislo',5,10,'',1,1", "5"},
      {"the_highest_inside_the_range_counts", "N'GTabCisla',N'Cislo',1,10,'',1,0", "7"},
      {"the_condition_selects_the_rows", "N'GTabCisla',N'Cislo',1,9999999,'Druh = 2',1,1", "1"},
      {"a_full_range_gives_a_number_below_it", "N'GTabCisla',N'Cislo',1,2,'',1,1", "0"},
      {"a_range_full_to_its_top_gives_a_number_outside", "N'GTabCisla',N'Cislo',15,20,'',1,0", "14"},
      {"an_empty_range_gives_a_number_outside", "N'GTabCisla',N'Cislo',8,7,'',1,1", "7"},
      {"arguments_by_name",
       "@NazevTabulky=N'GTabCisla',@NazevSloupce=N'Cislo',@Od=2,@Do=9,@VratitHodnotou=1,@VyplnitMezery=1",
       "3"},
  };
  for (const auto& c : cases) {
    // Adds the name of the case to a failure, which otherwise would show just the line shared by
    // the whole loop.
    SCOPED_TRACE(c.name);
    // @@ERROR is selected along with the number, and the expected "|0" shows that even a full or
    // empty range raises no error.
    EXPECT_EQ(one(std::string("DECLARE @c INT\rEXEC @c = dbo.hp_NajdiPrvniVolny ") + c.args +
                  "\rSELECT @c, @@ERROR"),
              std::string(c.number) + "|0");
  }
}

// A fresh database already has 1, 2 and 3 in this table, so adding 5 makes 4 the first gap and 6
// the number after the highest. With the condition Cislo > 3 just the 5 is seen, and 1 counts as
// free.
TEST_F(SimHostProc, TheFirstFreeNumberComesAsAResultSetWhenNotAsTheReturnValue) {
  run("INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys) VALUES(5,N'',N'',N'hvw_GTabPet')");
  // As the action framework asks for it: the sixth argument 0, the seventh whether to fill gaps.
  EXPECT_EQ(one("EXEC dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,100,N'',0,1"), "4");
  EXPECT_EQ(one("EXEC dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,100,N'',0,0"), "6");
  EXPECT_EQ(one("EXEC dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,100,N'Cislo > 3',0,1"), "1");
  // With the last three arguments left out, the number is not handed over as the return value,
  // which is then 0.
  EXPECT_EQ(
      one("DECLARE @r INT\rEXEC @r = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,100\rSELECT @r"),
      "0");
}

// Covers a missing table, a missing column, too few and too many arguments. The third case stops
// after the lower bound, so @Do is the first parameter lacking; the last passes eight arguments
// where seven are accepted.
TEST_F(SimHostProc, TheFirstFreeNumberRefusesWhatIsNotThere) {
  struct Case {
    const char* name;
    const char* args;
    int error;
    const char* message;
  } cases[] = {
      {"unknown_table", "N'TabNeni',N'Cislo',1,10,'',1,1", 208, "Invalid object name 'TabNeni'."},
      {"unknown_column", "N'TabObecnyPrehled',N'Neni',1,10,'',1,1", 207, "Invalid column name 'Neni'."},
      {"missing_range", "N'TabObecnyPrehled',N'Cislo',1", 201,
       "Procedure or function 'hp_NajdiPrvniVolny' expects parameter '@Do', which was not supplied."},
      {"too_many_arguments", "N'TabObecnyPrehled',N'Cislo',1,10,'',1,1,1", 8144,
       "Procedure or function hp_NajdiPrvniVolny has too many arguments specified."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      run(std::string("DECLARE @c INT\rEXEC @c = dbo.hp_NajdiPrvniVolny ") + c.args);
      // Needed because a call that does not throw would skip the checks in the catch block and let
      // the case pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const SqlError& e) {
      EXPECT_EQ(e.number(), c.error);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(SimHostProc, TheExtensionTableAndItsColumnsAreCreatedWhenMissing) {
  // The second call gives the column name without a leading underscore and the column still gets
  // one. The third repeats the first and must add nothing, so three calls leave two columns beside
  // ID.
  run("EXEC dbo.hp_ExterniTabulka N'TabStrom',N'_SkladVyroba',N'bit'\r"
      "EXEC dbo.hp_ExterniTabulka N'TabStrom',N'SkladMaterialuVyroba',N'nvarchar(30)'\r"
      "EXEC dbo.hp_ExterniTabulka N'TabStrom',N'_SkladVyroba',N'bit'");
  const host::SimTable* t = db.state().currentDatabase().table("TabStrom_EXT");
  // Must stop the test here, as the loop below dereferences the pointer.
  ASSERT_NE(t, nullptr);
  std::vector<std::string> columns;
  for (const auto& c : t->columns)
    columns.push_back(c.name + " " + c.type.sqlText() + (c.nullable ? "" : " NOT NULL"));
  EXPECT_EQ(columns, (std::vector<std::string>{"ID INT NOT NULL", "_SkladVyroba BIT",
                                               "_SkladMaterialuVyroba NVARCHAR(30)"}));
  run("INSERT TabStrom_EXT(ID, _SkladVyroba) VALUES(1, 1)");
  // A second row with ID 1 has to fail with 2627, which shows that ID is a key and not merely NOT
  // NULL.
  try {
    run("INSERT TabStrom_EXT(ID) VALUES(1)");
    ADD_FAILURE() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 2627);
  }
  // Read as the host's conditions read it.
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabStrom_EXT se WHERE se.ID = 1 AND _SkladVyroba = 1"), "1");
  // A type the server does not know is refused with 2715.
  try {
    run("EXEC dbo.hp_ExterniTabulka N'TabStrom',N'_Chybny',N'text nesmysl'");
    ADD_FAILURE() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 2715);
  }
}

TEST_F(SimHostProc, ANewUnitIsInactiveWithANewSsccAndItsIdAsReturnValue) {
  // The categories come first because a unit can be made just for a known one; the unit takes its
  // RadMJ from there, 2 for P1 and 1 for K1.
  run("INSERT Vorkan_KategorieManJed(Kategorie, Nazev, RadMJ) VALUES(N'P1', N'Paleta', 2)\r"
      "INSERT Vorkan_KategorieManJed(Kategorie, Nazev, RadMJ) VALUES(N'K1', N'Krabice', 1)");
  // The return value of the first call is passed on as the parent of the second, so unit 2 lies on
  // unit 1.
  EXPECT_EQ(one("DECLARE @p INT, @k INT\rEXEC @p = dbo.DUV_Vorkan_ManJed_GetNewManJed N'P1'\r"
                "EXEC @k = dbo.DUV_Vorkan_ManJed_GetNewManJed @Kategorie = N'K1', @IDNadrizeneManJed = @p\r"
                "SELECT @p, @k"),
            "1|2");
  auto units = rows(
      "SELECT ID, Kategorie, RadMJ, IDNadrizeneManJed, Aktivni, Sklad, IDUmisteni, SSCC FROM "
      "hvw_Vorkan_ManJed ORDER BY ID");
  ASSERT_EQ(units.size(), 2u);
  // SSCC is selected last so that cutting at the final '|' leaves the predictable columns; the
  // number itself is checked below by its rules.
  EXPECT_EQ(units[0].substr(0, units[0].rfind('|')), "1|P1|2|NULL|0|NULL|NULL");
  EXPECT_EQ(units[1].substr(0, units[1].rfind('|')), "2|K1|1|1|0|NULL|NULL");
  for (const auto& u : units) {
    std::string sscc = u.substr(u.rfind('|') + 1);
    ASSERT_EQ(sscc.size(), 18u) << sscc;
    int sum = 0;
    // The check digit of an SSCC: the first 17 digits are weighted 3, 1, 3 and so on, and the last
    // digit fills the sum up to a multiple of ten. A sum of 43 needs 7; a sum of 40 needs 0, which
    // is why the result is taken modulo 10 once more.
    for (std::size_t i = 0; i < 17; ++i) sum += (sscc[i] - '0') * (i % 2 == 0 ? 3 : 1);
    EXPECT_EQ(sscc[17] - '0', (10 - sum % 10) % 10) << sscc;
  }
  EXPECT_NE(units[0].substr(units[0].rfind('|')), units[1].substr(units[1].rfind('|')));
  // An unknown category creates nothing and reports it as a procedure's RAISERROR does: the batch goes on.
  try {
    // Records what the batch sees after the failed call: @x is 0, giving the category Z0, and
    // @@ERROR is 50000, giving 50000 - 49999 = 1. That the row exists at all proves the batch went
    // on.
    run("DECLARE @x INT\rEXEC @x = dbo.DUV_Vorkan_ManJed_GetNewManJed N'ZZ'\r"
        "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) SELECT N'Z' + CAST(@x AS NVARCHAR(10)), @@ERROR - "
        "49999");
    ADD_FAILURE() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 50000);
    EXPECT_STREQ(e.what(), "Kategorie manipulační jednotky ZZ neexistuje.");
  }
  EXPECT_EQ(one("SELECT Kategorie, RadMJ FROM Vorkan_KategorieManJed WHERE Kategorie LIKE N'Z%'"), "Z0|1");
  EXPECT_EQ(one("SELECT COUNT(*) FROM Vorkan_ManJed"), "2");
}

TEST_F(SimHostProc, GoodsGoIntoAUnitAndAMovementPlacesItWithEverythingOnIt) {
  // Goods 501 with the same serial number are added twice and end up in one row of 10 + 5 = 15;
  // goods 502 get a row of their own. The first movement puts unit 2 on unit 1, so the second,
  // which names unit 1 alone, carries unit 2 and its goods along to warehouse 001, location 77.
  // Being placed also makes them active.
  run("INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'P1', 2)\r"
      "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1)\r"
      "DECLARE @p INT, @k INT, @pol INT, @pol2 INT, @pol3 INT\r"
      "EXEC @p = dbo.DUV_Vorkan_ManJed_GetNewManJed N'P1'\r"
      "EXEC @k = dbo.DUV_Vorkan_ManJed_GetNewManJed N'K1'\r"
      "EXEC @pol = dbo.DUV_Vorkan_ManJed_GetManJedPol @k, 501, N'S-2024-01', 10\r"
      "EXEC @pol2 = dbo.DUV_Vorkan_ManJed_GetManJedPol @k, 501, N'S-2024-01', 5\r"
      "EXEC @pol3 = dbo.DUV_Vorkan_ManJed_GetManJedPol @k, 502, NULL, 2, @KontrolaDuplicity = 0\r"
      "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, IDManJedCil) VALUES(@k, 3, @p)\r"
      "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil) VALUES(@p, 3, N'001', 77)");
  EXPECT_EQ(rows("SELECT ID, IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, IDUmisteni, Aktivni FROM "
                 "Vorkan_ManJedPol ORDER BY ID"),
            (std::vector<std::string>{"1|2|501|S-2024-01|15|001|77|1", "2|2|502|NULL|2|001|77|1"}));
  EXPECT_EQ(rows("SELECT ID, IDNadrizeneManJed, Sklad, IDUmisteni, Aktivni FROM Vorkan_ManJed ORDER BY ID"),
            (std::vector<std::string>{"1|NULL|001|77|1", "2|1|001|77|1"}));
  // Asked for unit 1, the structure view finds the goods although they lie in unit 2, one level
  // down.
  EXPECT_EQ(rows("SELECT TypRadku, IDManJed, IDManJedPol, Mnozstvi FROM hvw_Vorkan_StrukManJed WHERE "
                 "IDHledaneManJed = 1 AND TypRadku = 1 ORDER BY IDManJedPol"),
            (std::vector<std::string>{"1|2|1|15", "1|2|2|2"}));
  // Out of stock: neither a location nor a parent.
  run("INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu) VALUES(1, 3)");
  // A movement without a target clears the warehouse and deactivates unit 1 and what is on it,
  // while unit 2 keeps its parent 1.
  EXPECT_EQ(rows("SELECT ID, IDNadrizeneManJed, Sklad, Aktivni FROM Vorkan_ManJed ORDER BY ID"),
            (std::vector<std::string>{"1|NULL|NULL|0", "2|1|NULL|0"}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM Vorkan_ManJedPol WHERE Aktivni = 1"), "0");
  // Goods for a unit that does not exist: 0.
  EXPECT_EQ(one("DECLARE @x INT\rEXEC @x = dbo.DUV_Vorkan_ManJed_GetManJedPol 99, 501, NULL, 1\rSELECT @x"),
            "0");
}

TEST_F(SimHostProc, DeletingAUnitRemovesItsGoodsAndFreesTheUnitsOnIt) {
  // Unit 2 lies on unit 1, and the goods are in unit 1 itself. The movement is needed to make
  // those goods active, or the check below would find nothing to refuse.
  run("INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'P1', 2)\r"
      "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1)\r"
      "DECLARE @p INT, @k INT, @x INT\r"
      "EXEC @p = dbo.DUV_Vorkan_ManJed_GetNewManJed N'P1'\r"
      "EXEC @k = dbo.DUV_Vorkan_ManJed_GetNewManJed N'K1', @p\r"
      "EXEC @x = dbo.DUV_Vorkan_ManJed_GetManJedPol @p, 501, NULL, 1\r"
      "INSERT Vorkan_PohybManJed(IDManJed, DruhPohybu, SkladCil, IDUmisteniCil) VALUES(@p, 3, N'001', 77)");
  // With the check, a unit with active goods stays.
  try {
    run("EXEC dbo.DUV_Vorkan_ManJed_SmazaniManJed 1, @KontrolovatAktivniPol = 1");
    ADD_FAILURE() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 50000);
    EXPECT_STREQ(e.what(), "Manipulační jednotka 1 obsahuje aktivní položky.");
  }
  // The refused deletion has removed neither unit.
  EXPECT_EQ(one("SELECT COUNT(*) FROM Vorkan_ManJed"), "2");
  // Without the check the same unit goes, active goods and all.
  run("EXEC dbo.DUV_Vorkan_ManJed_SmazaniManJed 1");
  // Unit 2 survives the deletion of its parent and is left with none, so no row points to a unit
  // that is gone.
  EXPECT_EQ(rows("SELECT ID, IDNadrizeneManJed FROM Vorkan_ManJed"), std::vector<std::string>{"2|NULL"});
  EXPECT_EQ(one("SELECT COUNT(*) FROM Vorkan_ManJedPol"), "0");
}

TEST_F(SimHostProc, TheModulesBrowsesAreRegisteredInAFreshDatabase) {
  // A fresh database numbers the browses 1 to 3; adding 100000 gives the 100001 to 100003 expected
  // here.
  EXPECT_EQ(rows("SELECT Cislo + 100000, NazevSys FROM TabObecnyPrehled ORDER BY Cislo"),
            (std::vector<std::string>{"100001|hvw_Vorkan_ManJed", "100002|hvw_Vorkan_KategorieManJed",
                                      "100003|hvw_EDI_obaly"}));
  // OBJECT_ID gives NULL for a name that does not exist as a view, so this also covers the two
  // views that are not registered as browses.
  for (const char* v : {"hvw_Vorkan_ManJed", "hvw_Vorkan_ManJedPol", "hvw_Vorkan_KategorieManJed",
                        "hvw_EDI_obaly", "hvw_Vorkan_StrukManJed"})
    EXPECT_NE(one(std::string("SELECT OBJECT_ID(N'dbo.") + v + "','V')"), "NULL") << v;
  // Written to the base table and read through the view, which shows that the view really selects
  // from it.
  run("INSERT ASV_BAR_EDI_obaly(IDNadrazene, KodBaleni) VALUES(NULL, N'EUR')");
  EXPECT_EQ(rows("SELECT ID, IDNadrazene, KodBaleni FROM hvw_EDI_obaly"),
            std::vector<std::string>{"1|NULL|EUR"});
}

}  // namespace
