// Published properties set from names and values.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "TextChyby.h"
#include "plgChyba.h"
#include "plgVlastnosti.h"

namespace {

TEST(plgSetPropertiesOfObjectRTTI, SetsNumbersEnumerationsBooleansAndTexts) {
  fake::Aplikace();
  QLineEdit e;
  plgSetPropertiesOfObjectRTTI(&e, {"maxLength", "echoMode", "readOnly", "text", "alignment", "frame"},
                               {Variant(5), Variant(u"Password"), Variant(true), Variant(u"abcdefgh"),
                                Variant(u"AlignRight|AlignVCenter"), Variant(0)});
  EXPECT_EQ(e.maxLength(), 5);
  EXPECT_EQ(e.echoMode(), QLineEdit::Password);
  EXPECT_TRUE(e.isReadOnly());
  EXPECT_EQ(e.text(), "abcde");
  EXPECT_EQ(e.alignment(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_FALSE(e.hasFrame());
  plgSetPropertiesOfObjectRTTI(&e, {"echoMode"}, {Variant(0)});
  EXPECT_EQ(e.echoMode(), QLineEdit::Normal);
}

TEST(plgSetPropertiesOfObjectRTTI, RaisesForUnhandledPropertyAndValueKinds) {
  fake::Aplikace();
  QLineEdit e;
  EXPECT_EQ(TextChyby([&] { plgSetPropertiesOfObjectRTTI(&e, {"geometry"}, {Variant(1)}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ property (" +
                std::to_string(QMetaType::QRect) + ")");
  EXPECT_EQ(TextChyby([&] { plgSetPropertiesOfObjectRTTI(&e, {"maxLength"}, {Variant(u"5")}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ variantu (maxLength,8)");
  EXPECT_EQ(TextChyby([&] { plgSetPropertiesOfObjectRTTI(&e, {"text"}, {Variant::null()}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ variantu (text,1)");
  EXPECT_EQ(TextChyby([&] { plgSetPropertiesOfObjectRTTI(&e, {"echoMode"}, {Variant(u"Hvezdicky")}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: neznama hodnota vyctu (echoMode,Hvezdicky)");
  EXPECT_EQ(TextChyby([&] { plgSetPropertiesOfObjectRTTI(&e, {"nic"}, {Variant(1)}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: neznama property (nic)");
  EXPECT_THROW(plgSetPropertiesOfObjectRTTI(&e, {"text", "maxLength"}, {Variant(u"x")}), EPlgChyba);
}

}  // namespace
