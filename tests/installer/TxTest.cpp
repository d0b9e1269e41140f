/*
 * Collects change lines into a tree of tables and objects and, at the same time, into one flat
 * script whose order is decided by zones. The script runs from the drops of dependants through the
 * head, the drops behind it and the additions to the tail, with programmable objects last.
 * Counters of the zone sizes give the insertion points, so they must grow with each statement
 * placed. An optional database switch wraps statements as they are added.
 */
#include <gtest/gtest.h>

#include "Tx.h"

// Zones are mixed in the calls on purpose. In the two front zones a later call goes before an
// earlier one, so c2 precedes c1; the other zones append.
TEST(Tx, StatementsLandInTheirZones) {
  Tx tx{TOrbeno()};
  tx.PridejDoSL_Tab("T", "a", "add a", "ADD a", prPredKoncem);
  tx.PridejDoSL_Tab("T", "c1", "drop computed c1", "DROP c1", prNaZacatek);
  tx.PridejDoSL_Tab("T", "k1", "drop k1", "DROP k1", prZaZacatkem);
  tx.PridejDoSL_Tab("T", "p", "add computed p", "ADD p AS", prNaKonec);
  tx.PridejDoSL_Tab("T", "c2", "drop computed c2", "DROP c2", prNaZacatek);
  tx.PridejDoSL_Tab("T", "k2", "drop k2", "DROP k2", prZaZacatkem);
  tx.PridejDoSL_Tab("T", "b", "add b", "ADD b", prPredKoncem);
  tx.PridejDoSL_Tab("T", "q", "add computed q", "ADD q AS", prNaKonec);
  tx.PridejDoSL_UProc("DBO.P", "missing", "CREATE PROC dbo.P AS");
  // Heads and drops in reverse order of discovery, additions in order, the tail last, objects at the very
  // end.
  EXPECT_EQ(tx.XSL(), (std::vector<std::string>{"DROP c2", "DROP c1", "DROP k2", "DROP k1", "ADD a", "ADD b",
                                                "ADD p AS", "ADD q AS", "CREATE PROC dbo.P AS"}));
  EXPECT_EQ(tx.IndexZacatek(), 2);
  // The tail size counts p and q; the procedure stands behind them and is not included.
  EXPECT_EQ(tx.IndexKonec(), 2);
}

TEST(Tx, ALineOfSeveralStatementsPlacesEachInItsZoneAndKeepsTheirOrderWithinOne) {
  Tx tx{TOrbeno()};
  tx.PridejDoSL_Tab("T", "c0", "drop computed c0", "DROP c0", prNaZacatek);
  tx.PridejDoSL_Tab("T", "k0", "drop k0", "DROP k0", prZaZacatkem);
  tx.PridejDoSL_Tab("T", "a0", "add a0", "ADD a0", prPredKoncem);
  tx.PridejDoSL_Tab("T", "p0", "add computed p0", "ADD p0 AS", prNaKonec);
  // The returned place lets a later call extend this same line, even after other lines have been
  // added.
  const auto misto = tx.PridejSekvenciDoSL_Tab("T", "x", "change x",
                                               {{"DROP IX1", prZavisle},
                                                {"DROP IX2", prZavisle},
                                                {"DROP x1", prNaZacatek},
                                                {"DROP x2", prNaZacatek},
                                                {"DROP k1", prZaZacatkem},
                                                {"DROP k2", prZaZacatkem},
                                                {"ALTER x", prPredKoncem},
                                                {"ADD x AS", prNaKonec}});
  tx.PridejDoSL_Tab("T", "c9", "drop computed c9", "DROP c9", prNaZacatek);
  tx.PridejDoSL_Tab("T", "i9", "drop i9", "DROP i9", prZavisle);
  // Lands before the tail, after ALTER x, although c9 and i9 have meanwhile moved the script
  // positions.
  tx.PridejKeZmene(misto, {{"CREATE IX1", prPredKoncem}});
  // Dependants' drops come first in the order found; within the other zones a line keeps its own order.
  EXPECT_EQ(tx.XSL(), (std::vector<std::string>{"DROP IX1", "DROP IX2", "DROP i9", "DROP c9", "DROP x1",
                                                "DROP x2", "DROP c0", "DROP k1", "DROP k2", "DROP k0",
                                                "ADD a0", "ALTER x", "CREATE IX1", "ADD p0 AS", "ADD x AS"}));
  // IX1, IX2 and i9. The head then adds c9, x1, x2 and c0, which makes 3 + 4 = 7.
  EXPECT_EQ(tx.IndexZavisle(), 3);
  EXPECT_EQ(tx.IndexZacatek(), 7);  // the head holds the dependants' drops too
  EXPECT_EQ(tx.IndexKonec(), 2);
  // Object x is the fifth one, after c0, k0, a0 and p0. Its line keeps the order of adding, so
  // CREATE IX1 is last here although it runs before ADD x AS.
  const TZmena& z = tx.SL_Tab()[0].Objekty[4].Zmeny[0];
  EXPECT_EQ(z.Text, "change x");
  EXPECT_EQ(z.Prikazy, (std::vector<std::string>{"DROP IX1", "DROP IX2", "DROP x1", "DROP x2", "DROP k1",
                                                 "DROP k2", "ALTER x", "ADD x AS", "CREATE IX1"}));
}

// The third call returns to GTabA and X after another table and must join the existing nodes
// instead of opening new ones. The empty statement leaves a visible line but no entry in the
// script.
TEST(Tx, TreeGroupsLinesByTableAndObjectAndInformationalLinesRunNothing) {
  Tx tx{TOrbeno()};
  tx.PridejDoSL_Tab("GTabA", "X", "Atribut tohoto názvu v tabulce chybí", "ALTER TABLE GTabA ADD X INT NULL",
                    prPredKoncem);
  tx.PridejDoSL_Tab("GTabB", "Y", "Omezení tohoto názvu v databázi chybí", "", prPredKoncem);
  tx.PridejDoSL_Tab("GTabA", "X", "druhá", "S2", prPredKoncem);
  ASSERT_EQ(tx.SL_Tab().size(), 2u);
  EXPECT_EQ(tx.SL_Tab()[0].Tabulka, "GTabA");
  ASSERT_EQ(tx.SL_Tab()[0].Objekty.size(), 1u);
  ASSERT_EQ(tx.SL_Tab()[0].Objekty[0].Zmeny.size(), 2u);
  EXPECT_EQ(tx.SL_Tab()[0].Objekty[0].Zmeny[0].Prikazy,
            (std::vector<std::string>{"ALTER TABLE GTabA ADD X INT NULL"}));
  EXPECT_TRUE(tx.SL_Tab()[1].Objekty[0].Zmeny[0].Prikazy.empty());
  EXPECT_EQ(tx.XSL(), (std::vector<std::string>{"ALTER TABLE GTabA ADD X INT NULL", "S2"}));
}

TEST(Tx, SeveralDatabasesWrapEachStatementToRunInItsDatabase) {
  Tx tx{TOrbeno()};
  // Switching and the database are set before the line is added, because the wrapping happens on
  // adding.
  tx.SetPrepinat(true);
  tx.SetTestDB("Sklad]2");
  tx.PridejDoSL_Tab("T", "o", "z", "ALTER TABLE T ADD N NVARCHAR(2) NULL DEFAULT 'x'", prPredKoncem);
  // The closing bracket is doubled inside the brackets and apostrophes are doubled inside the EXEC
  // literal.
  EXPECT_EQ(tx.XSL()[0], "USE [Sklad]]2]\rEXEC(N'ALTER TABLE T ADD N NVARCHAR(2) NULL DEFAULT ''x''')");
  // The tree must hold the same wrapped text as the script.
  EXPECT_EQ(tx.SL_Tab()[0].Objekty[0].Zmeny[0].Prikazy[0], tx.XSL()[0]);
}
