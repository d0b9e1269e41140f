/*
 * Checks the text form of a GUID in both directions. Guid::parse gives an empty result for bad
 * text, while fromString throws, and toString writes one canonical form. The last test relies on
 * that canonical form to pin the interface identifiers.
 */
#include <gtest/gtest.h>

#include "com/Guid.h"
#include "orbeno/IOrbeno.h"

using com::Guid;

TEST(Guid, ParsesAndFormatsInBracesWithUpperCaseHex) {
  auto g = Guid::parse("{0b8e5c6b-9f76-4097-b60f-a27dec531a33}");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->data1, 0x0B8E5C6Bu);
  EXPECT_EQ(g->data2, 0x9F76);
  EXPECT_EQ(g->data3, 0x4097);
  // The last two groups fill data4 byte by byte: B60F gives bytes 0 and 1, so index 7 is the final
  // 33.
  EXPECT_EQ(g->data4[0], 0xB6);
  EXPECT_EQ(g->data4[7], 0x33);
  EXPECT_EQ(g->toString(), "{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}");
  // Braces are optional on input.
  EXPECT_EQ(Guid::parse("0B8E5C6B-9F76-4097-B60F-A27DEC531A33"), g);
}

TEST(Guid, RejectsMalformedTexts) {
  // Besides the empty texts: one digit short, no closing brace, a plus for a hyphen, and a Z among
  // the hex digits.
  for (const char* bad :
       {"", "{}", "{0B8E5C6B-9F76-4097-B60F-A27DEC531A3}", "{0B8E5C6B-9F76-4097-B60F-A27DEC531A33",
        "{0B8E5C6B+9F76-4097-B60F-A27DEC531A33}", "{0B8E5C6B-9F76-4097-B60F-A27DEC531AZ3}"})
    EXPECT_FALSE(Guid::parse(bad)) << bad;
  EXPECT_THROW(Guid::fromString("nonsense"), std::invalid_argument);
}

TEST(Guid, AllZeroValueIsNull) {
  EXPECT_TRUE(Guid{}.isNull());
  EXPECT_EQ(Guid{}.toString(), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_FALSE(Guid::fromString("{00000000-0000-0000-0000-000000000001}").isNull());
}

TEST(Guid, HostInterfaceIdentifiersMatchTheirPublishedTexts) {
  EXPECT_EQ(orbeno::IID_IOrbeno.toString(), "{B14756BC-2A8D-4697-B744-530D82A628DA}");
  EXPECT_EQ(orbeno::IID_IObQuery.toString(), "{BF709E36-6321-492B-9D76-9C712589FA24}");
  EXPECT_EQ(orbeno::IID_IObPlugin3.toString(), "{B1368F77-DE3D-4EBD-A29C-27115B4D5437}");
  EXPECT_EQ(orbeno::IID_IObPlugin2.toString(), "{473C7D89-F220-497E-8E8E-9B1905FACB0D}");
}
