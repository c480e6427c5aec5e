// The thumbnail widgets' numeric rules as tables: the grid's sizing (counts, the shrinking search with
// its regrow step, both title settings and every layout type), the flow layout's line and hit tests,
// both title-metric tables, the badge sizes and the previous-window fitting, with degenerate inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/thumbnail_metrics.h"

namespace {

using ui::ThumbnailGridMetrics;

TEST(ThumbnailMetricsRounding, SinglePrecisionHalvesAwayFromZeroAndNoInfinity) {
  EXPECT_EQ(ui::nearestF(18.5), 19);
  EXPECT_EQ(ui::nearestF(-2.5), -3);
  EXPECT_EQ(ui::nearestF(13.4999999999), 14);  // the float of this is 13.5
  EXPECT_EQ(ui::ceilF(100.00000001), 100);     // lost in single precision
  EXPECT_EQ(ui::floorF(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(ui::ceilF(std::nan("")), 0);
}

TEST(ThumbnailMetricsTitles, ItemAndPreviousWindowTablesDifferOnlyInOffsets) {
  struct Row {
    double height, font, field, blank, itemOffset, previousOffset;
  };
  const Row rows[] = {
      {85, 11, 15, 2, -2, -2}, {86, 12, 17, 2, -2, -2}, {125, 13, 18, 2, -1, -1}, {175, 14, 19, 3, -1, 0},
      {230, 15, 20, 4, -2, 0}, {290, 16, 20, 5, -2, 1}, {350, 17, 22, 5, -2, 1},  {351, 18, 23, 5, -2, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.height);
    EXPECT_EQ(ui::itemFontSizeForImageHeight(r.height), r.font);
    EXPECT_EQ(ui::previousWindowFontSizeForImageHeight(r.height), r.font);
    EXPECT_EQ(ui::itemTextFieldHeightForFontSize(r.font + 0.9), r.field);  // truncated
    EXPECT_EQ(ui::itemTextFieldBlankForFontSize(r.font), r.blank);
    EXPECT_EQ(ui::itemTextFieldOffsetForFontSize(r.font), r.itemOffset);
    EXPECT_EQ(ui::previousWindowTextFieldHeightForFontSize(r.font), r.field);
    EXPECT_EQ(ui::previousWindowTextFieldBlankForFontSize(r.font), r.blank);
    EXPECT_EQ(ui::previousWindowTextFieldOffsetForFontSize(r.font), r.previousOffset);
  }
  for (double outside : {10.9, 19.0, -11.0, std::nan("")}) {
    EXPECT_EQ(ui::itemTextFieldHeightForFontSize(outside), 0);
    EXPECT_EQ(ui::previousWindowTextFieldOffsetForFontSize(outside), 0);
  }
}

TEST(ThumbnailMetricsGrid, CountsBlanksAndDegenerateLengths) {
  struct Row {
    double length, pitch, gap;
    unsigned count;
  };
  const Row rows[] = {
      {1036, 960, 20, 1}, {1900, 960, 20, 2}, {1899, 960, 20, 1}, {939, 960, 20, 0},  // shorter than one item
      {-5, 960, 20, 0},   {100, 0, 0, 0},     {100, -3, 0, 0},    {std::numeric_limits<double>::infinity(), 10, 0, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(ui::thumbnailFitCount(r.length, r.pitch, r.gap), r.count) << r.length;
  EXPECT_EQ(ui::thumbnailImageBlank(113), 10);  // nearest 9, raised
  EXPECT_EQ(ui::thumbnailImageBlank(225), 19);
  EXPECT_EQ(ui::thumbnailImageBlank(900), 20);
}

struct GridCase {
  const char* what;
  double scale;
  int layoutType;
  QSizeF valid, valid2;
  double aspect;
  unsigned minimum;
  bool titles;
  // Expected.
  QSizeF imageSize;
  double blank, fontSize, textFieldHeight;
  unsigned horizontal, vertical, maxCount;
};

TEST(ThumbnailMetricsGrid, SizingTable) {
  const GridCase cases[] = {
      // Scale 0 gives 900 points; three items of 900 do not fit a 1920 row: shrunk to fit Mw.
      {"row shrink", 0, 0, {1920, 1080}, {1920, 1080}, 1.6, 3, false, {554, 346}, 20, 17, 0, 3, 7, 3},
      // The fine step lowers the blank by one; the height regrows at that blank.
      {"row regrow", 0, 0, {261, 1080}, {261, 1080}, 1.0, 1, false, {167, 167}, 13, 14, 0, 1, 7, 1},
      // Exactly the minimum fits the available length but not the limit length: shrunk anyway.
      {"row at minimum", -2, 0, {900, 1080}, {900, 1080}, 1.0, 3, false, {223, 223}, 18, 15, 0, 3, 7, 3},
      // Room for several: counted, not shrunk; scale -2 gives 225 with blank 19.
      {"row counted", -2, 0, {1920, 1080}, {1920, 1080}, 1.0, 3, true, {225, 225}, 19, 15, 24, 6, 7, 6},
      // Column with titles off: no 18-point allowance in the start height, the gap is the blank.
      {"column shrink", 0, 1, {1920, 1080}, {1920, 1080}, 1.0, 3, false, {272, 272}, 20, 16, 0, 7, 3, 3},
      // Column with titles on, counted: font 15, title row 20 + 4, offset -2.
      {"column counted", -2, 1, {1920, 1080}, {1920, 1080}, 1.5, 3, true, {338, 225}, 19, 15, 24, 7, 3, 3},
      // Both ways: the column shrinks, then the row is counted again with the new size.
      {"both", 0, -1, {1920, 1080}, {1920, 1080}, 1.0, 3, false, {272, 272}, 20, 16, 0, 5, 3, 5},
      // Scale -3: 113 points, blank 9 raised to 10.
      {"small", -3, 0, {1920, 1080}, {1920, 1080}, 1.0, 3, false, {113, 113}, 10, 13, 0, 13, 7, 13},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.what);
    ThumbnailGridMetrics m;
    m.aspectRatio = c.aspect;
    m.minimumCount = c.minimum;
    m.showTitles = c.titles;
    m.horizontalMaxCount = 7;  // an axis that is not measured keeps its value
    m.verticalMaxCount = 7;
    ui::updateThumbnailGridMetrics(m, c.scale, c.layoutType, c.valid, c.valid2, 0.25);
    EXPECT_EQ(m.imageSize, c.imageSize);
    EXPECT_EQ(m.imageBlank, c.blank);
    EXPECT_EQ(m.fontSize, c.fontSize);
    EXPECT_EQ(m.textFieldHeight, c.textFieldHeight);
    EXPECT_EQ(m.horizontalMaxCount, c.horizontal);
    EXPECT_EQ(m.verticalMaxCount, c.vertical);
    EXPECT_EQ(m.maxCount, c.maxCount);
    EXPECT_EQ(m.itemSize,
              QSizeF(c.imageSize.width() + 2 * c.blank, c.imageSize.height() + 2 * c.blank + c.textFieldHeight));
  }
}

TEST(ThumbnailMetricsGrid, IconNominalSizeAndMaximumCount) {
  ThumbnailGridMetrics m;
  m.maximumCount = 4;
  ui::updateThumbnailGridMetrics(m, -3, 0, {1920, 1080}, {1920, 1080}, 0.1);
  EXPECT_EQ(m.horizontalMaxCount, 4u);
  EXPECT_EQ(m.maxCount, 4u);
  EXPECT_EQ(m.iconSize, 16);  // ceil(11.3) raised to 16
  EXPECT_EQ(m.nominalSize, QSizeF(169.5, 169.5));
  m.scaleFactor = 2.0;
  ui::updateThumbnailGridMetrics(m, 0, 0, {1920, 1080}, {1920, 1080}, 0.25);
  EXPECT_EQ(m.imageSize, QSizeF(554, 554));  // three of 900 do not fit: shrunk
  EXPECT_EQ(m.iconSize, 139);                // ceil(138.5)
  EXPECT_EQ(m.nominalSize, QSizeF(1662, 1662));
}

TEST(ThumbnailMetricsGrid, DegenerateSizesStayFiniteAndPositive) {
  struct Degenerate {
    const char* what;
    int layoutType;
    QSizeF valid2;
    double aspect;
    unsigned minimum;
  };
  const Degenerate cases[] = {
      {"negative limit length", 0, {-500, -500}, 1.0, 3},
      {"negative column limit", 1, {-500, -500}, 1.0, 3},
      {"zero aspect ratio", 0, {100, 100}, 0.0, 3},
      {"count that cannot fit", -1, {200, 200}, 1.0, 1000},
      {"minimum zero", -1, {-1, -1}, 1.0, 0},
  };
  for (const Degenerate& d : cases) {
    SCOPED_TRACE(d.what);
    ThumbnailGridMetrics m;
    m.aspectRatio = d.aspect;
    m.minimumCount = d.minimum;
    ui::updateThumbnailGridMetrics(m, 0, d.layoutType, QSizeF(-10, -10), d.valid2, 0.25);
    EXPECT_GE(m.imageSize.height(), 1);
    EXPECT_TRUE(std::isfinite(m.imageSize.width()));
    EXPECT_TRUE(std::isfinite(m.itemSize.width()) && std::isfinite(m.itemSize.height()));
    EXPECT_LE(m.maxCount, std::max(d.minimum, 1u));
  }
}

TEST(ThumbnailMetricsLine, ContentFramesZOrderAndHitTests) {
  ui::ThumbnailLine line{QSizeF(100, 80), 10, 3, true, false};
  EXPECT_EQ(ui::thumbnailLineContentSize(line), QSizeF(320, 80));
  EXPECT_EQ(ui::thumbnailLineItemFrame(line, 2), QRectF(220, 0, 100, 80));
  EXPECT_EQ(ui::thumbnailLineZIndex(line, 2), -2);  // earlier items on top
  line.invert = true;
  EXPECT_EQ(ui::thumbnailLineZIndex(line, 2), 2);
  ui::ThumbnailLine column{QSizeF(100, 80), 10, 0, false, false};
  EXPECT_EQ(ui::thumbnailLineContentSize(column), QSizeF(100, 0));
  column.count = 2;
  EXPECT_EQ(ui::thumbnailLineContentSize(column), QSizeF(100, 170));
  EXPECT_EQ(ui::thumbnailLineItemFrame(column, 1), QRectF(0, 90, 100, 80));

  struct Hit {
    double p;
    std::optional<int> at, leading, trailing;
  };
  const Hit hits[] = {
      {0, 0, std::nullopt, 0},
      {100, 0, 0, 1},
      {105, std::nullopt, 0, 1},  // in the gap
      {110, 1, 0, 1},
      {319, 2, 2, 2},
      {330, std::nullopt, 2, std::nullopt},
      {-5, std::nullopt, std::nullopt, 0},
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(h.p);
    EXPECT_EQ(ui::thumbnailLineItemAt(line, h.p), h.at);
    EXPECT_EQ(ui::thumbnailLineItemAtLeading(line, h.p), h.leading);
    EXPECT_EQ(ui::thumbnailLineItemAtTrailing(line, h.p), h.trailing);
  }
  ui::ThumbnailLine empty{QSizeF(0, 0), 0, 5, true, false};
  EXPECT_EQ(ui::thumbnailLineItemAt(empty, 3), std::nullopt);  // zero pitch
}

TEST(ThumbnailMetricsBadge, SizeCodesFramesAndPadding) {
  struct Row {
    double font;
    int code;
    QSizeF circle, doubleCircle, rectangle;
    double padding;
  };
  const Row rows[] = {
      {11, 2, {16, 16}, {23, 16}, {19, 16}, 0},
      {13, 1, {18, 18}, {26, 18}, {21, 18}, 1},
      {16, 0, {20, 20}, {29, 20}, {24, 20}, 2},
      {17, 3, {24, 24}, {35, 24}, {29, 24}, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.font);
    EXPECT_EQ(ui::windowStatusSizeForFontSize(r.font), r.code);
    EXPECT_EQ(ui::windowStatusFrameSize(r.code, 0), r.circle);
    EXPECT_EQ(ui::windowStatusFrameSize(r.code, 1), r.circle);
    EXPECT_EQ(ui::windowStatusFrameSize(r.code, 2), r.doubleCircle);
    EXPECT_EQ(ui::windowStatusFrameSize(r.code, 3), r.rectangle);
    EXPECT_EQ(ui::windowStatusPadding(r.code), r.padding);
  }
}

TEST(ThumbnailMetricsItem, MagnificationMarkerAndCornerRadius) {
  EXPECT_NEAR(ui::thumbnailMagnifyScale(10, {180, 113}), 0.0885, 1e-4);
  EXPECT_EQ(ui::thumbnailMagnifyScale(20, {1440, 900}), 0.05);
  EXPECT_EQ(ui::thumbnailMagnifyScale(20, {0, 0}), 0.05);  // empty box: no division by zero
  EXPECT_EQ(ui::thumbnailActiveMarkerDiameter(11), 10);
  EXPECT_EQ(ui::thumbnailActiveMarkerDiameter(13), 12);
  EXPECT_EQ(ui::thumbnailActiveMarkerDiameter(16), 14);
  EXPECT_EQ(ui::thumbnailActiveMarkerDiameter(17), 18);
  EXPECT_EQ(ui::thumbnailImageCornerRadius({0, 0, 1000, 500}, {200, 100}, 10, 4), 4);  // 10/5 below small
  EXPECT_EQ(ui::thumbnailImageCornerRadius({0, 0, 1000, 500}, {500, 250}, 10, 4), 5);
  EXPECT_EQ(ui::thumbnailImageCornerRadius({}, {500, 250}, 10, 4), 4);
  EXPECT_EQ(ui::thumbnailImageCornerRadius({0, 0, 1000, 500}, {0, 250}, 10, 4), 4);
}

TEST(ThumbnailMetricsPreviousWindow, FittingIntoTheBox) {
  struct Row {
    QSizeF window, area, thumbnail;
  };
  const Row rows[] = {
      {{1600, 1200}, {267, 200}, {0, 0}},
      {{400, 1200}, {100, 200}, {67, 200}},
      {{200, 100}, {200, 200}, {200, 100}},
      {{0, 0}, {100, 200}, {0, 0}},
  };
  for (const Row& r : rows) {
    QSizeF thumbnail(0, 0);
    EXPECT_EQ(ui::previousWindowSizeForWindow(r.window, {320, 200}, &thumbnail), r.area) << r.window.width();
    EXPECT_EQ(thumbnail, r.thumbnail);
  }
  // An empty box: the window is not scaled by the missing axis and nothing is infinite.
  QSizeF thumbnail;
  const QSizeF area = ui::previousWindowSizeForWindow({400, 300}, {0, 0}, &thumbnail);
  EXPECT_EQ(area, QSizeF(400, 300));
}

}  // namespace
