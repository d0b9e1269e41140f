// What a simulated database holds, as the text that tells a write that changes something from one that only
// writes the same again.
#include "SimPrikazy.h"

namespace {

struct SimObsah : sim_test::SimPrikazy {};

}  // namespace

TEST_F(SimObsah, ChangesWithObjectsAndDataButNotWithWhatRunsMoveOnByThemselves) {
  run("CREATE TABLE dbo.GTabR(ID INT IDENTITY(1,1) NOT NULL CONSTRAINT PK__GTabR__ID PRIMARY KEY, "
      "Nazev NVARCHAR(20) NOT NULL, DatZmeny DATETIME NULL)\n"
      "INSERT GTabR(Nazev) VALUES(N'a')");
  run("CREATE VIEW dbo.hvw_GTabR AS SELECT ID, Nazev FROM GTabR");
  // Columns named in the list are left out of the text, which is why the step that sets DatZmeny
  // to the current time must count as no change.
  const std::string start = db.contents({"DatZmeny"});
  // The steps share one database, so their order matters: "another value" changes something only
  // because Nazev is still a, as the earlier insert of b was rolled back.
  struct Step {
    const char* name;
    const char* sql;
    bool changes;
  } steps[] = {
      {"the same value written again", "UPDATE GTabR SET Nazev=N'a'", false},
      {"a left-out column", "UPDATE GTabR SET DatZmeny=GETDATE()", false},
      {"the journal", "EXEC dbo.hp_ZapisDoZurnalu 0,77,N'Instalace OK'", false},
      {"a view made again as it was",
       "DROP VIEW dbo.hvw_GTabR\nEXEC(N'CREATE VIEW dbo.hvw_GTabR AS SELECT ID, Nazev FROM GTabR')", false},
      {"an identity value used up", "BEGIN TRAN\nINSERT GTabR(Nazev) VALUES(N'b')\nROLLBACK", false},
      {"another value", "UPDATE GTabR SET Nazev=N'b'", true},
      {"a row more", "INSERT GTabR(Nazev) VALUES(N'a')", true},
      {"a column more", "ALTER TABLE GTabR ADD Popis NVARCHAR(10) NULL", true},
      {"a view of other text",
       "DROP VIEW dbo.hvw_GTabR\nEXEC(N'CREATE VIEW dbo.hvw_GTabR AS SELECT ID FROM GTabR')", true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Taken anew for each step, so a step is measured against the state just before it and not
    // against the start.
    const std::string before = db.contents({"DatZmeny"});
    run(s.sql);
    EXPECT_EQ(db.contents({"DatZmeny"}) != before, s.changes);
  }
  // Compares the end with the start, so the changes must not have cancelled each other out.
  EXPECT_NE(db.contents({"DatZmeny"}), start);
}
