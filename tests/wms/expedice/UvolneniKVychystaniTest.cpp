// The dispatch date-time of a release composed of its two pickers, and the checks of the release dialog.
#include <gtest/gtest.h>

#include <optional>

#include "TDatumCas.h"
#include "expedice/UvolneniKVychystani.h"
#include "plgSqlLiteraly.h"

namespace {

TEST(UvolneniKVychystani, TheDispatchTimeIsTheDateOfOnePickerAndTheTimeOfTheOther) {
  const com::DateTime datum = SlozDatumCas({2026, 12, 24, 17, 45, 0, 0});
  const com::DateTime cas = SlozDatumCas({1899, 12, 30, 6, 30, 15, 0});
  EXPECT_EQ(SqlDateTimeQuoted(uvolneni::Spoj(datum, cas)), "'20261224 06:30:15'");
  // A date before the host's day zero keeps its own day.
  EXPECT_EQ(SqlDateTimeQuoted(uvolneni::Spoj(SlozDatumCas({1899, 12, 1, 0, 0, 0, 0}), cas)),
            "'18991201 06:30:15'");
}

TEST(UvolneniKVychystani, OkNeedsADateAndARampAndTheRampsAreThoseOfTheWarehouse) {
  EXPECT_EQ(uvolneni::Kontrola(true, 77), "");
  EXPECT_EQ(uvolneni::Kontrola(true, std::nullopt), "Údaje nejsou zadány");
  EXPECT_EQ(uvolneni::Kontrola(false, 77), "Údaje nejsou zadány");
  EXPECT_EQ(uvolneni::PodminkaRampy("0'1"),
            "TabUmisteni.IDSklad=N'0''1' AND (select X._ExpedicniRampa from TabUmisteni_Ext X where "
            "X.ID=TabUmisteni.ID)=1");
}

}  // namespace
