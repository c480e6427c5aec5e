#include "platform/plist_value.h"

#include <gtest/gtest.h>

using platform::PlistValue;

TEST(PlistValue, NumbersCompareByValueAcrossKinds) {
  EXPECT_EQ(PlistValue::boolean(true), PlistValue::integer(1));
  EXPECT_EQ(PlistValue::integer32(46), PlistValue::real(46.0));
  EXPECT_NE(PlistValue::integer(46), PlistValue::real(46.5));
  EXPECT_NE(PlistValue::integer(1), PlistValue::string("1"));
  EXPECT_EQ(PlistValue::boolean(true).kind(), PlistValue::Kind::Boolean);  // kind is kept
}

TEST(PlistValue, DeepEqualityAndSafeReaders) {
  auto a =
      PlistValue::dictionary({{"k", PlistValue::array({PlistValue::integer(1), PlistValue::string({"a\0b", 3})})}});
  auto b = PlistValue::dictionary({{"k", PlistValue::array({PlistValue::real(1.0), PlistValue::string({"a\0b", 3})})}});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a["k"].at(1).toString().size(), 3u);  // U+0000 survives
  EXPECT_TRUE(a["missing"].isNone());
  EXPECT_TRUE(a["k"].at(7).isNone());
  EXPECT_EQ(PlistValue::string("x").toInt(5), 5);  // wrong kind gives the fallback
  EXPECT_TRUE(PlistValue::integer(3).toArray().empty());
}
