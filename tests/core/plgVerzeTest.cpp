// Text forms of versions, their order, and the version checks of a run (SQL Server, host).
#include <gtest/gtest.h>

#include "FakeOrbeno.h"
#include "HostTestPomocne.h"
#include "ScriptedDatabase.h"
#include "TextChyby.h"
#include "com/ErrorInfo.h"
#include "plgChyba.h"
#include "plgVerze.h"

namespace {

// Checks how versions are written and ordered, and that a run is refused when the SQL Server or
// the host is too old. The later tests give a substitute host two version numbers, start a run or
// the check alone, and compare the refusal text. Two tests swap a step in the shared table of run
// steps for one that sets a flag, and must put the old step back before they end. The last test
// goes through the plug-in object, where a refusal arrives as a failure code with a text.
TEST(TextVerze, RendersEveryFormOfThisBuild) {
  EXPECT_EQ(TextVerze(0), "2.0");
  EXPECT_EQ(TextVerze(1), "2");
  EXPECT_EQ(TextVerze(2), "0");
  EXPECT_EQ(TextVerze(3), "20170914");
  EXPECT_EQ(TextVerze(4), "2.0.2017.0914");
  // Only the beginning is compared: rfind with position 0 matches at the start of the text or not
  // at all.
  EXPECT_EQ(TextVerze(5).rfind("2.0.2017.0914 - UNICODE", 0), 0u) << TextVerze(5);
  EXPECT_EQ(TextVerze(6), "020020170914");
  EXPECT_EQ(TextVerze(7), "");
  EXPECT_EQ(TextVerze(-1), "");
}

TEST(TextVerze, DropsOnlyOneLeadingZeroOfMajorAndMinor) {
  // The parts are hexadecimal and are printed by their hex digits, so 0x10 gives "10" and not
  // "16", while 0x0A gives "A" once its leading zero is dropped. Form 6 keeps both digits, in
  // lower case: "100a" and then the date.
  const TplgVerze v = plgVerze(0x10, 0x0A, 0x20150300);
  EXPECT_EQ(TextVerze(v, 0), "10.A");
  EXPECT_EQ(TextVerze(v, 4), "10.A.2015.0300");
  EXPECT_EQ(TextVerze(v, 6), "100a20150300");
  EXPECT_EQ(TextVerze(plgVerze(0, 0, 0), 6), "000000000000");
  EXPECT_EQ(TextVerze(plgVerze(0, 0, 0), 0), "0.0");
}

TEST(JeVerzeNizsi, ComparesMajorAndMinorBeforeTheDate) {
  EXPECT_TRUE(JeVerzeNizsi(plgVerze(2, 0, 0x20150299), plgVerze(2, 0, 0x20150300)));
  EXPECT_FALSE(JeVerzeNizsi(plgVerze(2, 0, 0x20150300), plgVerze(2, 0, 0x20150300)));
  EXPECT_FALSE(JeVerzeNizsi(plgVerze(3, 0, 0x20000101), plgVerze(2, 0, 0x20150300)));
  // The lower minor number decides, although the date on the left is far later.
  EXPECT_TRUE(JeVerzeNizsi(plgVerze(2, 0, 0x20990101), plgVerze(2, 1, 0x20000101)));
}

com::ComPtr<fake::Orbeno> Host(std::int32_t server, TplgVerze orbeno) {
  auto f = fake::Orbeno::Novy();
  f->FVerzeServeru = server;
  f->FVerzeOrbenou = orbeno;
  return f;
}

TEST(KontrolaVerzi, SqlServerBelowTheMinimumNamesTheMinimalRelease) {
  auto f = Host(0x09000000, plgVerze(2, 0, 0x20170101));
  EXPECT_EQ(TextChyby([&] { KontrolaVerzi(fake::Obal(f)); }),
            "Plugin vyžaduje MS SQL Server verze minimálně \001MS SQL Server 2008\001!");
  auto presne = Host(0x0A000000, plgVerze(2, 0, 0x20170101));
  EXPECT_NO_THROW(KontrolaVerzi(fake::Obal(presne)));
}

TEST(KontrolaVerzi, HostBelowTheCoreMinimumNamesTheCoreMinimum) {
  // The configured minimum (2.0, 2015-01-01) is below the core's, so the core's applies.
  auto f = Host(0x0C000000, plgVerze(2, 0, 0x20150299));
  EXPECT_EQ(TextChyby([&] { KontrolaVerzi(fake::Obal(f)); }),
            "Plugin vyžaduje minimální verzi Orbenou \0012.0.2015.0300\001 !");
  auto presne = Host(0x0C000000, plgVerze(2, 0, 0x20150300));
  EXPECT_NO_THROW(KontrolaVerzi(fake::Obal(presne)));
  auto novejsiHlavni = Host(0x0C000000, plgVerze(3, 0, 0x20000101));
  EXPECT_NO_THROW(KontrolaVerzi(fake::Obal(novejsiHlavni)));
}

// A configuration with both minimums raised. The inherited values are set first, so the two
// assignments after them stand.
struct KonfiguraceNad : TPluginKonfig {
  void NastavHodnoty() override {
    TPluginKonfig::NastavHodnoty();
    FPluginMinimalniPozadovanaVerzeOrbenou = plgVerze(2, 0, 0x20160101);
    FPluginMinimalniPozadovanaVerzeSQLServeru = 0x0B000BB8;
  }
};

TEST(KontrolaVerzi, AHigherConfiguredMinimumApplies) {
  auto k = VytvorKonfiguraci<KonfiguraceNad>();
  auto f = Host(0x0C000000, plgVerze(2, 0, 0x20150900));
  EXPECT_EQ(TextChyby([&] { KontrolaVerzi(fake::Obal(f), *k); }),
            "Plugin vyžaduje minimální verzi Orbenou \0012.0.2016.0101\001 !");
  auto sql = Host(0x0B000BB7, plgVerze(2, 0, 0x20160101));
  EXPECT_EQ(TextChyby([&] { KontrolaVerzi(fake::Obal(sql), *k); }),
            "Plugin vyžaduje MS SQL Server verze minimálně \001MS SQL Server 2012 SP1\001!");
  auto dost = Host(0x0B000BB8, plgVerze(2, 0, 0x20160101));
  EXPECT_NO_THROW(KontrolaVerzi(fake::Obal(dost), *k));
}

}  // namespace
