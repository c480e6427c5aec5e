// The position badge's colours under each appearance and backing scale: the dots' borders and
// fills, the outline only with increased contrast, the ring's strength; and the numbers' glyphs.
#include <gtest/gtest.h>

#include "features/controls/warp/warp_display_panels.h"

namespace {

QColor badgeBlack(double alpha) { return QColor::fromRgbF(0, 0, 0, alpha); }

TEST(WarpBadgeStyle, DotsFollowTheAppearanceAndTheScale) {
  struct Case {
    bool dark, contrast, scale2;
    double width, ownAlpha, otherAlpha, otherFillAlpha;
  };
  // clang-format off
  const Case cases[] = {
      {false, false, false, 1,   0.45, 0.225, 0.5}, {false, false, true, 0.5, 0.6, 0.3, 0.5},
      {false, true,  false, 1,   0.9,  0.54,  0.6}, {false, true,  true, 1,   0.9, 0.54, 0.6},
      {true,  false, false, 0,   0.45, 0.225, 0.5}, {true,  false, true, 0,   0.6, 0.3, 0.5},
      {true,  true,  true,  0,   0.9,  0.54,  0.6},
  };
  // clang-format on
  for (const Case& k : cases) {
    const auto own = controls::warpBadgeDotStyle(true, k.dark, k.contrast, k.scale2);
    const auto other = controls::warpBadgeDotStyle(false, k.dark, k.contrast, k.scale2);
    const std::string at = std::to_string(k.dark) + std::to_string(k.contrast) + std::to_string(k.scale2);
    EXPECT_EQ(own.borderWidth, k.width) << at;
    EXPECT_EQ(other.borderWidth, k.width) << at;
    EXPECT_EQ(own.border, badgeBlack(k.ownAlpha)) << at;
    EXPECT_EQ(other.border, badgeBlack(k.otherAlpha)) << at;
    EXPECT_EQ(own.fill, QColor(Qt::white)) << at;
    EXPECT_EQ(other.fill, QColor::fromRgbF(0.5, 0.5, 0.5, k.otherFillAlpha)) << at;
  }
}

TEST(WarpBadgeStyle, TheOutlineShowsOnlyWithIncreasedContrastAndTheRingStrengthens) {
  const QColor accent(0, 122, 255);
  for (const bool dark : {false, true}) {
    const auto plain = controls::warpBadgeStyle(dark, false, accent);
    const auto contrast = controls::warpBadgeStyle(dark, true, accent);
    EXPECT_EQ(plain.outlineWidth, 0);
    EXPECT_EQ(contrast.outlineWidth, 1);
    EXPECT_TRUE(contrast.outline.isValid() && contrast.outline.alphaF() > 0);
    EXPECT_NEAR(plain.ring.alphaF(), 0.7, 0.01);
    EXPECT_EQ(contrast.ring, accent);
  }
  EXPECT_LT(controls::warpBadgeStyle(true, false, accent).ground.lightnessF(), 0.5) << "dark popover ground";
  EXPECT_GT(controls::warpBadgeStyle(false, false, accent).ground.lightnessF(), 0.5);
}

TEST(WarpBadgeStyle, NumbersAreWhiteOnBlackOrDarkOnLight) {
  EXPECT_EQ(controls::warpNumberColours(false, true).fill, QColor(Qt::white));
  EXPECT_EQ(controls::warpNumberColours(false, true).stroke, QColor(Qt::black));
  EXPECT_EQ(controls::warpNumberColours(true, false).fill, QColor::fromRgbF(0.2, 0.2, 0.2));
  EXPECT_EQ(controls::warpNumberColours(true, false).stroke, QColor::fromRgbF(0.8, 0.8, 0.8));
  EXPECT_EQ(controls::warpNumberColours(true, true).stroke, QColor(Qt::white));
}

}  // namespace
