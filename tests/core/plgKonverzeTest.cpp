// Coded values shown by their lists, read back, and filled into pick lists.
#include <gtest/gtest.h>

#include <QComboBox>
#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "plgChyba.h"
#include "plgKonverze.h"

namespace {

TEST(KonverzeZobraz, ShowsTheListedTextOrTheValue) {
  const std::string stav = "0=Plánovaný\r1=Běžící\r2=Ukončený";
  EXPECT_EQ(KonverzeZobraz(stav, Variant(1)), "Běžící");
  EXPECT_EQ(KonverzeZobraz(stav, Variant(std::int64_t(2))), "Ukončený");
  EXPECT_EQ(KonverzeZobraz(stav, Variant(5)), "5");
  EXPECT_EQ(KonverzeZobraz("A=Ano\r\nN=Ne", Variant(u"N")), "Ne");
  EXPECT_EQ(KonverzeZobraz("A=x=y", Variant(u"A")), "x=y");
}

TEST(KonverzeZobraz, NullShowsTheNullEntryOrMessage7) {
  EXPECT_EQ(KonverzeZobraz("0=Ne\r1=Ano", Variant::null()), "(není)");
  EXPECT_EQ(KonverzeZobraz("0=Ne\r1=Ano", Variant()), "(není)");
  EXPECT_EQ(KonverzeZobraz("NULL=Nezadáno\r0=Ne", Variant::null()), "Nezadáno");
}

TEST(KonverzeObrat, TurnsEveryPairRound) {
  EXPECT_EQ(KonverzeObrat("0=Plánovaný\r1=Běžící\r\n2=Ukončený\r"), "Plánovaný=0\r\nBěžící=1\r\nUkončený=2");
  EXPECT_EQ(KonverzeObrat(""), "");
}

TEST(NaplnSeznamZKonverze, FillsTextsInOrderOrSortedWithTheirValues) {
  fake::Aplikace();
  QComboBox c;
  NaplnSeznamZKonverze(&c, "2=Ukončený\r0=Plánovaný\r1=Běžící", false, true, std::string("Plánovaný"));
  ASSERT_EQ(c.count(), 3);
  EXPECT_EQ(c.itemText(0), "Ukončený");
  EXPECT_EQ(c.itemData(0).toInt(), 2);
  EXPECT_EQ(c.itemData(0).typeId(), QMetaType::Int);
  EXPECT_EQ(c.currentIndex(), 1);

  NaplnSeznamZKonverze(&c, "2=Ukončený\r0=Plánovaný\r1=Běžící", true, false);
  ASSERT_EQ(c.count(), 3);
  EXPECT_EQ(c.itemText(0), "Běžící");
  EXPECT_EQ(c.itemText(1), "Plánovaný");
  EXPECT_EQ(c.itemText(2), "Ukončený");
  EXPECT_EQ(c.itemData(0).toString(), "1");

  EXPECT_THROW(NaplnSeznamZKonverze(&c, "A=Ano", false, true), EPlgChyba);
}

}  // namespace
