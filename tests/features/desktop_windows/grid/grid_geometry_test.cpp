// The desktop-windows grid: the sizing rule on worked displays and degenerate ones, and the two
// flow layouts' frames and content sizes with and without per-display sections.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "features/desktop_windows/grid/grid_geometry.h"

namespace {

using desktop_windows::DWFlowLayout;
using platform::Rect;
using platform::Size;

constexpr std::int32_t kMac11 = MyMethod::kSystemVersion11;
constexpr std::int32_t kMac1015 = MyMethod::kSystemVersion10_15;

struct SizingCase {
  const char* name;
  double width, height, scale, ratio;
  std::uint64_t minimum;
  std::int32_t version;
  Size image;
  double blank;
  Size valid;
};

TEST(DesktopWindowsSizingRuleTest, WorkedDisplays) {
  // clang-format off
  const SizingCase cases[] = {
    {"five columns fit, nothing shrinks",         1440,  900, -2.8, 1.6,        3, kMac11,   {208, 130}, 11, {1320, 850}},
    {"wide display, factor 0.9, 16:9",            2560, 1440, -2.8, 16.0 / 9,   3, kMac11,   {232, 130}, 11, {2304, 1390}},
    {"scale 0 shrinks from 239 to 240 high",      1440,  900,  0,   1.6,        3, kMac11,   {384, 240}, 20, {1320, 850}},
    {"smaller blank leaves room: grows to 166",    800,  600, -1,   4.0 / 3,    3, kMac11,   {222, 166}, 14, {784, 550}},
    {"a minimum of 0 never shrinks",              1440,  900,  0,   1.6,        0, kMac11,   {1440, 900}, 20, {1320, 850}},
    {"before macOS 11 the height keeps 4 more",   1440,  900, -2.8, 1.6,        3, kMac1015, {208, 130}, 11, {1320, 854}},
    {"narrow display: factor 0.98",                640,  480, -2.8, 1.6,        1, kMac11,   {208, 130}, 11, {628, 430}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got =
        desktop_windows::imageParameters(c.scale, Rect(0, 0, c.width, c.height), c.ratio, c.minimum, c.version);
    EXPECT_EQ(got.imageSize, c.image);
    EXPECT_EQ(got.imageBlank, c.blank);
    EXPECT_EQ(got.validScreenSize, c.valid);
  }
}

TEST(DesktopWindowsSizingRuleTest, DegenerateInputsGiveWholePositiveSizes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Degenerate {
    const char* name;
    Rect screen;
    double ratio;
    std::uint64_t minimum;
  };
  const Degenerate cases[] = {
      {"aspect ratio not a number", Rect(0, 0, 1440, 900), nan, 3},
      {"aspect ratio infinite", Rect(0, 0, 1440, 900), inf, 3},
      {"display smaller than one item", Rect(0, 0, 20, 10), 1.6, 3},
      {"empty display", Rect(0, 0, 0, 0), 1.6, 3},
      {"more columns than points", Rect(0, 0, 1440, 900), 1.6, 100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = desktop_windows::imageParameters(-2.8, c.screen, c.ratio, c.minimum, kMac11);
    EXPECT_TRUE(std::isfinite(got.imageSize.width) && std::isfinite(got.imageSize.height));
    EXPECT_GE(got.imageSize.width, 1);
    EXPECT_GE(got.imageSize.height, 1);
    EXPECT_EQ(got.imageSize.height, std::floor(got.imageSize.height));
    EXPECT_GE(got.imageBlank, 10);
    EXPECT_LE(got.imageBlank, 20);
  }
  // A ratio that is no number counts as square.
  EXPECT_EQ(desktop_windows::imageParameters(-2.8, Rect(0, 0, 1440, 900), nan, 3, kMac11).imageSize, (Size{130, 130}));
}

// Items 100 x 80, spacing 10, line spacing 12, three columns.
DWFlowLayout columnLayout() {
  DWFlowLayout l;
  l.itemSize = {100, 80};
  l.minimumInteritemSpacing = 10;
  l.minimumLineSpacing = 12;
  l.layoutColumn = 3;
  return l;
}

TEST(DesktopWindowsFlowLayoutTest, ColumnLayoutWithoutHeaders) {
  const DWFlowLayout l = columnLayout();
  const std::vector<std::int64_t> counts{5};
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 0, 0), Rect(0, 0, 100, 80));
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 0, 2), Rect(220, 0, 100, 80));
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 0, 4), Rect(110, 92, 100, 80));
  EXPECT_FALSE(desktop_windows::itemFrame(l, counts, 0, 5));
  EXPECT_FALSE(desktop_windows::itemFrame(l, counts, 1, 0));
  EXPECT_FALSE(desktop_windows::headerFrame(l, counts, 0));
  EXPECT_EQ(desktop_windows::contentSize(l, counts), (Size{320, 172}));
  EXPECT_EQ(desktop_windows::contentSize(l, {}), (Size{}));
  // No items at all: one item wide.
  EXPECT_EQ(desktop_windows::contentSize(l, {0}).width, 100);
}

TEST(DesktopWindowsFlowLayoutTest, ColumnLayoutSectionsWithShorterFirstHeader) {
  DWFlowLayout l = columnLayout();
  l.headerReferenceSize = {0, 40};
  l.sectionInset = {10, 0, 14, 0};
  l.firstHeaderDecreaseSize = 11;
  // Sections of 4, 0 and 2 items: heights 40 + 10 + 172 = 222, 50, 40 + 10 + 80 = 130.
  const std::vector<std::int64_t> counts{4, 0, 2};
  EXPECT_EQ(desktop_windows::headerFrame(l, counts, 0), Rect(0, 0, 320, 29));
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 0, 0), Rect(0, 39, 100, 80));
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 0, 3), Rect(0, 131, 100, 80));
  // The empty section takes only its header and insets.
  EXPECT_EQ(desktop_windows::headerFrame(l, counts, 1), Rect(0, 225, 320, 40));
  EXPECT_EQ(desktop_windows::headerFrame(l, counts, 2), Rect(0, 289, 320, 40));
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 2, 1), Rect(110, 339, 100, 80));
  // 222 + 14 + 50 + 14 + 130, plus half a spacing, less the first header's decrease.
  EXPECT_EQ(desktop_windows::contentSize(l, counts), (Size{320, 424}));
}

TEST(DesktopWindowsFlowLayoutTest, RowLayoutSections) {
  DWFlowLayout l;
  l.horizontal = true;
  l.itemSize = {100, 110};
  l.textFieldHeight = 22;
  l.minimumInteritemSpacing = 10;
  l.headerReferenceSize = {60, 0};
  l.sectionInset = {0, 10, 0, 14};
  l.firstHeaderDecreaseSize = 11;
  const std::vector<std::int64_t> counts{2, 0, 1};
  // Headers are level with the thumbnails, not their labels.
  EXPECT_EQ(desktop_windows::headerFrame(l, counts, 0), Rect(0, 0, 49, 88));
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 0, 1), Rect(169, 0, 100, 110));
  // Section widths 60 + 10 + 210 = 280, 70, 170.
  EXPECT_EQ(desktop_windows::headerFrame(l, counts, 1), Rect(283, 0, 60, 88));
  EXPECT_EQ(desktop_windows::headerFrame(l, counts, 2), Rect(367, 0, 60, 88));
  EXPECT_EQ(desktop_windows::itemFrame(l, counts, 2, 0), Rect(437, 0, 100, 110));
  EXPECT_EQ(desktop_windows::contentSize(l, counts), (Size{280 + 14 + 70 + 14 + 170 + 5 - 11, 110}));
  // Without headers the row is just its items.
  l.headerReferenceSize = {};
  l.sectionInset = {};
  EXPECT_EQ(desktop_windows::contentSize(l, {3}), (Size{320, 110}));
  EXPECT_FALSE(desktop_windows::headerFrame(l, {3}, 0));
}

TEST(DesktopWindowsFlowLayoutTest, ColumnCountOfZeroCountsAsOne) {
  DWFlowLayout l = columnLayout();
  l.layoutColumn = 0;
  EXPECT_EQ(desktop_windows::itemFrame(l, {2}, 0, 1), Rect(0, 92, 100, 80));
}

}  // namespace
