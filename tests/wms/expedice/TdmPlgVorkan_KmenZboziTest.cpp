// The flag "Nové WMS" of many goods at once.
#include <gtest/gtest.h>

#include "SimDatabase.h"
#include "wms/SkladTestPomocne.h"

using namespace sklad_test;
using Kroky = std::vector<std::string>;

namespace {

const char* const kGuid = "{535AB1D7-2ADA-4675-88F2-BB39AF2C9C2B}";
const char* const kTabtempuziv =
    "IF OBJECT_ID('tempdb..#tabtempuziv') IS NULL CREATE TABLE #tabtempuziv(tabulka varchar(255) NOT NULL, "
    "scope_identity int, datum datetime)";
const char* const kDropOznacene = "IF OBJECT_ID('tempdb..#Oznacene') IS NOT NULL DROP TABLE #Oznacene";
const char* const kChybejiciRadky =
    "insert into TabKmenZbozi_EXT (ID) select ID from #Oznacene where ID not in (select ID from "
    "TabKmenZbozi_EXT)";

class NoveWmsTest : public SkladTest {
 protected:
  void odpoved(bool zaskrtnuto, const std::string& tlacitko = "OK") {
    answers = host::Answers();
    answers.pushDialog("TfrmDotazBitForm", host::DialogAnswer{{{"chkCheck", zaskrtnuto}}, tlacitko});
  }
};

TEST_F(NoveWmsTest, TheMarkedGoodsGetTheFlagAsTheBoxWasLeft) {
  radek = I(7);
  oznacene = {7, 8};
  for (bool zaskrtnuto : {true, false}) {
    SCOPED_TRACE(zaskrtnuto);
    odpoved(zaskrtnuto);
    TBeh b = spust(2, "TabKmenZbozi", kGuid);
    EXPECT_EQ(b.chyba, "");
    EXPECT_EQ(b.kroky, (Kroky{
                           kTabtempuziv,
                           kDropOznacene,
                           "OznaceneDoTabulky #Oznacene",
                           "Dialog TfrmDotazBitForm",
                           kChybejiciRadky,
                           std::string("update TabKmenZbozi_EXT set _noveWMS=") + (zaskrtnuto ? "1" : "0") +
                               " where ID in (select * from #Oznacene)",
                           "Obnov -1",
                       }));
  }
}

TEST_F(NoveWmsTest, NothingChangesWithoutARowOrAfterStorno) {
  odpoved(true);
  EXPECT_EQ(spust(2, "TabKmenZbozi", kGuid).kroky, Kroky{});
  // With nothing marked the current row is the marked row.
  radek = I(7);
  odpoved(true, "Storno");
  EXPECT_EQ(spust(2, "TabKmenZbozi", kGuid).kroky,
            (Kroky{kTabtempuziv, kDropOznacene,
                   "IF OBJECT_ID('tempdb..#Oznacene')IS NULL CREATE TABLE #Oznacene (ID INT NOT NULL) ELSE "
                   "TRUNCATE TABLE #Oznacene",
                   "INSERT #Oznacene(ID) VALUES(7)\r", "Dialog TfrmDotazBitForm"}));
}

// On the simulated server: goods without an extension row get one, and all marked goods end with 0.
TEST_F(NoveWmsTest, UncheckedClearsTheFlagOfAllMarkedGoodsIncludingThoseWithoutAnExtensionRow) {
  host::SimDatabase sim;
  sim.execute("CREATE TABLE dbo.TabKmenZbozi_EXT(ID INT NOT NULL PRIMARY KEY, _noveWMS BIT NULL)");
  sim.execute("INSERT INTO TabKmenZbozi_EXT(ID, _noveWMS) VALUES(7, 1)");
  sim.execute("INSERT INTO TabKmenZbozi_EXT(ID, _noveWMS) VALUES(9, 1)");
  radek = I(7);
  oznacene = {7, 8};
  odpoved(false);
  EXPECT_EQ(spust(sim, 2, "TabKmenZbozi", kGuid).chyba, "");
  const host::BatchResult r = sim.execute("SELECT ID, _noveWMS FROM TabKmenZbozi_EXT ORDER BY ID");
  ASSERT_EQ(r.resultSets.size(), 1u);
  const auto& radky = r.resultSets[0].rows;
  ASSERT_EQ(radky.size(), 3u);
  EXPECT_EQ(radky[0][0].toInt64(), 7);
  EXPECT_EQ(radky[0][1].toInt64(), 0);
  EXPECT_EQ(radky[1][0].toInt64(), 8);
  EXPECT_EQ(radky[1][1].toInt64(), 0);
  EXPECT_EQ(radky[2][0].toInt64(), 9);
  EXPECT_EQ(radky[2][1].toInt64(), 1) << "an unmarked good keeps its flag";
}

}  // namespace
