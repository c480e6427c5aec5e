// The panes' value transformers with the worked examples of their rules.
#include <gtest/gtest.h>

#include "preferences/framework/value_transformers.h"

namespace {

using platform::PlistValue;
using preferences::LabelTextColor;

double number(const std::optional<PlistValue>& v) { return v ? v->toDouble() : -12345; }

TEST(ValueTransformersTest, NumbersTurnAndTurnBack) {
  const preferences::Log10ValueTransformer log10;
  EXPECT_NEAR(number(log10.transformedValue(PlistValue::integer(100))), 2, 1e-6);
  EXPECT_NEAR(number(log10.transformedValue(PlistValue::real(0.1))), -1, 1e-6);
  EXPECT_NEAR(number(log10.reverseTransformedValue(PlistValue::real(2))), 100, 1e-4);
  const preferences::Invert100ValueTransformer invert;
  EXPECT_DOUBLE_EQ(number(invert.transformedValue(PlistValue::integer(30))), 70);
  EXPECT_DOUBLE_EQ(number(invert.reverseTransformedValue(PlistValue::real(70))), 30);
  EXPECT_DOUBLE_EQ(number(invert.transformedValue(PlistValue::integer(130))), -30);
  // Anything but a number gives nothing.
  for (const PlistValue& v : {PlistValue(), PlistValue::string("100")}) {
    EXPECT_FALSE(log10.transformedValue(v));
    EXPECT_FALSE(log10.reverseTransformedValue(v));
    EXPECT_FALSE(invert.transformedValue(v));
  }
}

TEST(ValueTransformersTest, TagsDecideSwitchesAndLabelColours) {
  const preferences::TagIsOneValueTransformer plain, negated(true), tags({2, 3}, false);
  const auto on = [](const std::optional<PlistValue>& v) { return v && v->toDouble() != 0; };
  EXPECT_TRUE(on(plain.transformedValue(PlistValue::integer(1))));
  EXPECT_FALSE(on(plain.transformedValue(PlistValue::integer(0))));
  EXPECT_FALSE(on(plain.transformedValue(PlistValue::integer(2))));
  EXPECT_FALSE(on(negated.transformedValue(PlistValue::integer(1))));
  EXPECT_TRUE(on(negated.transformedValue(PlistValue::integer(2))));
  EXPECT_TRUE(on(tags.transformedValue(PlistValue::real(3.0))));
  EXPECT_FALSE(plain.transformedValue(PlistValue::string("1")));
  EXPECT_FALSE(plain.allowsReverseTransformation());

  const preferences::LabelTextColorValueTransformer truth, tagMode({2}, false);
  EXPECT_EQ(truth.transformedValue(PlistValue::integer(0)), LabelTextColor::Tertiary);
  EXPECT_EQ(truth.transformedValue(PlistValue::integer(1)), LabelTextColor::Primary);
  EXPECT_EQ(truth.transformedValue(PlistValue::integer(5)), LabelTextColor::Primary);
  EXPECT_EQ(tagMode.transformedValue(PlistValue::integer(2)), LabelTextColor::Primary);
  EXPECT_EQ(tagMode.transformedValue(PlistValue::integer(1)), LabelTextColor::Tertiary);
  EXPECT_EQ(preferences::LabelTextColorValueTransformer(true).transformedValue(PlistValue::boolean(true)),
            LabelTextColor::Tertiary);
  EXPECT_FALSE(truth.transformedValue(PlistValue::string("x")));
}

}  // namespace
