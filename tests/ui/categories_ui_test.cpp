// Segmented controls as sets of toggles, the string transliterations, text images (in pixels) and
// the two binding transformers.
#include <gtest/gtest.h>

#include "ui/control_state_transformers.h"
#include "ui/segmented_control.h"
#include "ui/text_transforms.h"

namespace {

using platform::PlistValue;

TEST(Categories, SegmentedControlAsToggles) {
  ui::SegmentedControl control;
  EXPECT_EQ(ui::selectedAnySegment(control), -1);
  EXPECT_TRUE(ui::selectAnySegment(control, -1));  // no segments, -1 is still in range
  control.setSegmentCount(3);
  control.setSelected(true, 0);
  control.setSelected(true, 2);
  EXPECT_EQ(ui::selectedAnySegment(control), 0);
  EXPECT_EQ(ui::indexOfSelectedAnySegment(control), 2);
  EXPECT_TRUE(ui::selectAnySegment(control, 1));
  EXPECT_EQ(ui::indexOfSelectedAnySegment(control), 1);
  EXPECT_TRUE(control.isSelectedForSegment(1));
  for (long bad : {3L, -2L}) {
    EXPECT_FALSE(ui::selectAnySegment(control, bad));
    EXPECT_TRUE(control.isSelectedForSegment(1));
  }
  EXPECT_TRUE(ui::selectAnySegment(control, -1));
  EXPECT_EQ(ui::indexOfSelectedAnySegment(control), 0);
  EXPECT_EQ(ui::selectedAnySegment(control), -1);

  // The cell's menu delay decides how a segment's menu opens.
  QMenu menu;
  control.setMenu(&menu, 0);
  EXPECT_EQ(control.segmentButton(0)->popupMode(), QToolButton::DelayedPopup);
  control.setCell(std::make_shared<ui::MySegmentedCell>());
  EXPECT_EQ(control.cell().segmentedMenuDelayTime(), 0.0);
  EXPECT_EQ(control.segmentButton(0)->popupMode(), QToolButton::InstantPopup);
}

TEST(Categories, StringTransliterations) {
  const struct {
    const char* what;
    QString (*transform)(const QString&);
    QString in, out;
  } cases[] = {
      {"full width to half", ui::stringToHalfwidth, QString::fromUtf8("Ｚｅｎ１"), "Zen1"},
      {"half width to full", ui::stringToFullwidth, "Zen1", QString::fromUtf8("Ｚｅｎ１")},
      {"hiragana to katakana", ui::stringHiraganaToKatakana, QString::fromUtf8("かな"), QString::fromUtf8("カナ")},
      {"katakana to hiragana", ui::stringKatakanaToHiragana, QString::fromUtf8("カナ"), QString::fromUtf8("かな")},
      {"Latin to hiragana", ui::stringLatinToHiragana, "kana", QString::fromUtf8("かな")},
      {"hiragana to Latin", ui::stringHiraganaToLatin, QString::fromUtf8("かな"), "kana"},
      {"Latin to katakana", ui::stringLatinToKatakana, "kana", QString::fromUtf8("カナ")},
      {"katakana to Latin", ui::stringKatakanaToLatin, QString::fromUtf8("カナ"), "kana"},
      {"kana to Latin", ui::stringToLatin, QString::fromUtf8("カナ"), "kana"},
      {"Cyrillic to Latin", ui::stringToLatin, QString::fromUtf8("Привет"), "Privet"},
      {"empty stays empty", ui::stringToLatin, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.transform(c.in), c.out) << c.what;
  const QString original = QString::fromUtf8("カナ");
  ui::stringToLatin(original);
  EXPECT_EQ(original, QString::fromUtf8("カナ"));
  EXPECT_EQ(ui::stringTransformWithTransform("abc", "No-Such-Transform", false), "abc");
}

TEST(Categories, TextImageIsCentredAndClipped) {
  ui::TextAttributes attributes;
  attributes.font.setPixelSize(20);
  attributes.color = Qt::red;
  const QImage image = ui::imageWithString("W", attributes, QSizeF(40, 30));
  EXPECT_EQ(image.size(), QSize(40, 30));
  const QRectF box = ui::textBoxForString("W", attributes, QSizeF(40, 30));
  EXPECT_NEAR(box.center().x(), 20, 1e-9);
  EXPECT_NEAR(box.center().y(), 15, 1e-9);
  int red = 0;
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 30; ++y) red += image.pixelColor(x, y).red() > 128 ? 1 : 0;
  EXPECT_GT(red, 10);
  EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
  EXPECT_LT(ui::textBoxForString("a much longer text than fits", attributes, QSizeF(40, 30)).x(), 0);
}

TEST(Categories, TagTransformer) {
  const ui::TagIsOneValueTransformer plain;
  EXPECT_FALSE(ui::TagIsOneValueTransformer::allowsReverseTransformation());
  EXPECT_EQ(plain.transformedValue(PlistValue::integer(1)), PlistValue::boolean(true));
  EXPECT_EQ(plain.transformedValue(PlistValue::integer(0)), PlistValue::boolean(false));
  EXPECT_EQ(plain.transformedValue(PlistValue::integer(2)), PlistValue::boolean(false));
  EXPECT_EQ(plain.transformedValue(PlistValue()), std::nullopt);
  EXPECT_EQ(ui::TagIsOneValueTransformer(true).transformedValue(PlistValue::integer(1)), PlistValue::boolean(false));
  const ui::TagIsOneValueTransformer tags({PlistValue::integer(2), PlistValue::integer(3)}, false);
  EXPECT_EQ(tags.transformedValue(PlistValue::integer(3)), PlistValue::boolean(true));
}

TEST(Categories, LabelColourTransformer) {
  const QColor label = ui::labelColor(), tertiary = ui::tertiaryLabelColor();
  ASSERT_NE(label, tertiary);
  const ui::LabelTextColorValueTransformer plain;
  EXPECT_EQ(plain.transformedValue(PlistValue::boolean(true)), label);
  EXPECT_EQ(plain.transformedValue(PlistValue::boolean(false)), tertiary);
  EXPECT_EQ(plain.transformedValue(PlistValue::date({})), label);  // no boolean value
  EXPECT_EQ(plain.transformedValue(PlistValue()), std::nullopt);
  EXPECT_EQ(ui::LabelTextColorValueTransformer(true).transformedValue(PlistValue::boolean(true)), tertiary);
  const ui::LabelTextColorValueTransformer tags({PlistValue::integer(2), PlistValue::integer(3)}, false);
  EXPECT_TRUE(tags.tagMode());
  EXPECT_EQ(tags.transformedValue(PlistValue::integer(3)), label);
  EXPECT_EQ(tags.transformedValue(PlistValue::integer(1)), tertiary);
}

}  // namespace
