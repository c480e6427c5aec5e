// The thumbnail cells' shared look as tables: the border and background colours for every look and
// contrast on a current system and before 10.14, the image rim, and the image's frame on its
// baseline and magnified, and the badge type of a window.
#include <gtest/gtest.h>

#include <cmath>

#include "core/system/system_version.h"
#include "ui/thumbnail_cell_look.h"

namespace {

class ThumbnailCellLookTest : public ::testing::Test {
 protected:
  void TearDown() override { MyMethod::resetSystemVersionAndMetrics(); }
};

TEST_F(ThumbnailCellLookTest, BorderAndBackgroundByLookAndContrast) {
  struct Row {
    int type;
    bool dark, hc, old;
    int white;  // 255 or 0
    double unselected, selected, background;
  };
  const Row rows[] = {
      {0, false, false, false, 255, 0.25, 0.125, 0.5}, {0, true, true, false, 255, 0.6, 0.3, 0.6},
      {0, false, true, true, 255, 0.4, 0.2, 0.6},      {1, true, false, false, 255, 0.2, 0.1, 0.22},
      {3, false, true, false, 255, 0.6, 0.3, 0.44},    {3, false, true, true, 255, 0.4, 0.2, 0.44},
      {1, false, false, false, 0, 0.15, 0.075, 0.165}, {2, true, true, false, 0, 0.45, 0.225, 0.33},
      {2, false, true, true, 0, 0.3, 0.15, 0.33},      {7, true, false, false, 255, 0.25, 0.125, 0.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.type << r.dark << r.hc << r.old);
    MyMethod::setSystemVersion(r.old ? 13 : 1300);
    const ui::ThumbnailCellLook look{r.type, r.dark, r.hc};
    const QColor colours[] = {ui::thumbnailCellUnselectedBorderColor(look), ui::thumbnailCellSelectedBorderColor(look),
                              ui::thumbnailCellSelectedBackgroundColor(look)};
    const double alphas[] = {r.unselected, r.selected, r.background};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(colours[i].red(), r.white);
      EXPECT_EQ(colours[i].alpha(), std::lround(alphas[i] * 255));
    }
  }
}

TEST_F(ThumbnailCellLookTest, RimByScaleSystemLookAndVersion) {
  struct Row {
    bool retina, dark, hc, old;
    double width, alpha;
  };
  const Row rows[] = {
      {false, false, false, false, 1, 0.15}, {false, true, false, false, 1, 0.45},
      {true, false, false, false, 0.5, 0.2}, {true, true, false, false, 0.5, 0.6},
      {true, false, true, false, 1, 0.6},    {false, true, true, false, 1, 0.6},
      {true, true, true, true, 0.5, 0.2},    {false, true, true, true, 1, 0.15},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.retina << r.dark << r.hc << r.old);
    MyMethod::setSystemVersion(r.old ? 13 : 1300);
    const ui::ThumbnailRim rim = ui::thumbnailCellRim(r.retina, r.dark, r.hc);
    EXPECT_EQ(rim.width, r.width);
    EXPECT_EQ(rim.alpha, r.alpha);
  }
}

TEST_F(ThumbnailCellLookTest, ImageStandsOnTheBaselineOrGrowsAboutTheCentre) {
  const QRectF bounds(0, 0, 101, 80);
  // Centred x floored off retina; bottom b - 1 above the block's bottom.
  EXPECT_EQ(ui::thumbnailCellImageFrame(bounds, QSizeF(40, 30), 8, false, 0.05, false), QRectF(30, 43, 40, 30));
  EXPECT_EQ(ui::thumbnailCellImageFrame(bounds, QSizeF(40, 30), 8, false, 0.05, true), QRectF(30.5, 43, 40, 30));
  // Magnified: grown by the rounded share on each side about the centre.
  EXPECT_EQ(ui::thumbnailCellImageFrame(bounds, QSizeF(40, 30), 8, true, 0.05, false), QRectF(28, 23, 44, 34));
  EXPECT_EQ(ui::thumbnailMinimizedHiddenType(true, true), 2);
  EXPECT_EQ(ui::thumbnailMinimizedHiddenType(true, false), 1);
  EXPECT_EQ(ui::thumbnailMinimizedHiddenType(false, true), 0);
  EXPECT_EQ(ui::thumbnailMinimizedHiddenType(false, false), -1);
}

}  // namespace
