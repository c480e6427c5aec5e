// One cell of the desktop-windows grid rendered offscreen: where the thumbnail, icon, labels, badges
// and close button sit, what the selection and magnification change, which display's thumbnail a
// cell reads, and the updates of a cell while the overlay is open. With a folder in
// ZENTILE_DW_RENDER_DUMP each look is also written there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QDir>
#include <QPainter>
#include <QSignalSpy>

#include "core/system/appearance.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/item_view.h"
#include "tests/support/virtual_runtime_fixture.h"
#include "ui/layer_view.h"

namespace {

using desktop_windows::DesktopWindowItem;
using desktop_windows::DWCollectionViewItemView;

// A 1440-wide display's grid: thumbnail box 208 x 130, blank 11, labels of font 14 (19 + 3 high).
constexpr double kItemW = 230, kItemH = 174, kBlank = 11, kFont = 14, kIcon = 52;

QImage cellGradient(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(200, x * 255 / w, y * 255 / h));
  return image;
}

class DWItemViewTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    desktop_windows::setShowMask(1 | 2 | 4 | 8 | 16 | 32);
    record.hotKeyScreenID = 1;
    record.windowScreenID = 1;
    record.rect = platform::Rect(0, 0, 1000, 700);
    record.size = platform::Size{186, 130};
    record.image = cellGradient(186, 130);
    record.icon = QImage(104, 104, QImage::Format_ARGB32_Premultiplied);
    record.icon.fill(QColor(30, 120, 255));
    record.noImage = false;
    record.title = "Terminal \u2014 ~/src";
    record.displayNumberString = "\u2022 1";
    view.resize(int(kItemW), int(kItemH));
  }
  void TearDown() override {
    desktop_windows::setShowMask(0);
    DWCollectionViewItemView::setAppearanceType(0);
    VirtualRuntimeTest::TearDown();
  }
  void setUpCell(std::int32_t screenID = 1) {
    view.initialize(QSizeF(208, 130), kBlank, 1, kIcon, kFont, screenID, &record);
  }
  QImage rendered(const char* name) {
    const QImage image = ui::renderLayerTree(view.rootLayer(), 2);
    if (const char* dir = std::getenv("ZENTILE_DW_RENDER_DUMP")) {
      // On the overlay's dark backing, as it is seen.
      QImage backed(image.size(), QImage::Format_ARGB32_Premultiplied);
      backed.setDevicePixelRatio(image.devicePixelRatio());
      backed.fill(QColor(50, 50, 58));
      QPainter(&backed).drawImage(0, 0, image);
      backed.save(QDir(dir).filePath(QString(name) + ".png"));
    }
    return image;
  }
  // A pixel of a 2x render at a point of the cell.
  static QColor at(const QImage& image, double x, double y) { return image.pixelColor(int(x * 2), int(y * 2)); }

  DesktopWindowItem record;
  DWCollectionViewItemView view;
};

TEST_F(DWItemViewTest, LayoutOfTheCell) {
  setUpCell();
  ui::Layer& root = view.rootLayer();
  // The block at the top, the thumbnail centred on its baseline b - 1 above the block's bottom.
  EXPECT_EQ(root.find("itemView")->frame(), QRectF(0, 0, 230, 152));
  EXPECT_EQ(root.find("imageFrame")->frame(), QRectF(21, 10, 186, 130));
  EXPECT_EQ(root.find("appIcon")->frame(), QRectF(4, 150 - 4 - 52, 52, 52));
  // Labels under the block: the display number at the left, the title centred between equal margins.
  const QRectF number = root.find("displayNumber")->frame();
  EXPECT_EQ(number.topLeft(), QPointF(2, 174 - 19));
  const QRectF title = root.find("title")->frame();
  EXPECT_EQ(title.left(), std::round(number.right()) + 2);
  EXPECT_EQ(title.right(), 230 - title.left());
  EXPECT_EQ(root.find("title")->text(), QString::fromUtf8("Terminal \u2014 ~/src"));
  // The close button at the upper left, 30 points for font 14.
  EXPECT_EQ(view.closeButtonFrame(), QRectF(0, 0, 30, 30));
  EXPECT_EQ(view.itemFrame().size(), QSizeF(230, 152));
  EXPECT_EQ(view.imageMagnifyScale(), 11.0 / 130);
  EXPECT_EQ(view.minimizedHiddenBadge(), nullptr);
  EXPECT_EQ(view.otherDisplayBadge(), nullptr);

  const QImage image = rendered("plain");
  EXPECT_GT(at(image, 114, 80).red(), 150);  // the thumbnail
  EXPECT_EQ(at(image, 15, 15).alpha(), 0);   // no close button on a cell that is not selected
  EXPECT_EQ(at(image, 5, 60).alpha(), 0);    // margin of an unselected block: clear
}

// The close button shows on the selected cell while the pointer is inside the grid and over the
// cell, and not while the thumbnail is magnified.
TEST_F(DWItemViewTest, TheCloseButtonShowsOnlyOnTheSelectedCellUnderThePointer) {
  setUpCell();
  struct Case {
    const char* name;
    bool selected, gridMouseIn, mouseIn, magnified, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"selected, pointer over it",        true,  true,  true,  false, true},
      {"not selected",                     false, true,  true,  false, false},
      {"pointer outside the grid",         true,  false, true,  false, false},
      {"pointer over another cell",        true,  true,  false, false, false},
      {"magnified",                        true,  true,  true,  true,  false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.setSelected(c.selected);
    view.setMouseInFlags(c.gridMouseIn, c.mouseIn);
    view.magnifyImage(c.magnified);
    EXPECT_EQ(view.closeButtonShown(), c.shown);
    EXPECT_EQ(view.rootLayer().find("closeButton")->isHidden(), !c.shown);
    view.magnifyImage(false);
  }
  // Drawn over the selected block: the disc changes what is seen there.
  view.setSelected(true);
  view.setMouseInFlags(true, false);
  const QColor without = at(rendered("selectedPointerElsewhere"), 15, 15);
  view.setMouseInFlags(true, true);
  const QColor with = at(rendered("closeButton"), 15, 15);
  EXPECT_GT(with.alpha(), 100);
  EXPECT_NE(with.rgba(), without.rgba());
}

TEST_F(DWItemViewTest, SelectionFillsTheBlockAndLiftsDimming) {
  record.minimized = true;
  setUpCell();
  EXPECT_EQ(view.imageOpacity(), 0.85);
  ASSERT_NE(view.minimizedHiddenBadge(), nullptr);
  // The badge's upper-right corner, b / 8 + 3 in from the cell's.
  const QRectF badge = view.minimizedHiddenBadge()->frame();
  EXPECT_EQ(badge.right(), 230 - 4);
  EXPECT_EQ(badge.top(), 4);
  const QImage unselected = rendered("minimized");
  EXPECT_GT(at(unselected, badge.center().x(), badge.center().y()).alpha(), 100);
  EXPECT_EQ(at(unselected, 5, 60).alpha(), 0);

  view.setSelected(true);
  EXPECT_EQ(view.rootLayer().find("image")->opacity(), 1.0);
  EXPECT_TRUE(view.minimizedHiddenBadge()->selected());
  const QImage selected = rendered("selected");
  EXPECT_GT(at(selected, 5, 60).alpha(), 80);  // the selected fill
  view.setSelected(false);
  EXPECT_EQ(view.rootLayer().find("image")->opacity(), 0.85);
}

TEST_F(DWItemViewTest, MagnifyGrowsIntoTheMarginAndHidesTheCloseButton) {
  setUpCell();
  QSignalSpy spy(&view, &DWCollectionViewItemView::magnifyFlagChanged);
  view.magnifyImage(true);
  view.magnifyImage(true);  // no second notice
  ASSERT_EQ(spy.count(), 1);
  const QRectF frame = view.rootLayer().find("imageFrame")->frame();
  // Centred, grown by nearest(186 * 11 / 130) = 16 and nearest(130 * 11 / 130) = 11 each side.
  EXPECT_EQ(frame, QRectF(21 - 16, 10 - 11, 186 + 32, 130 + 22));
  EXPECT_TRUE(view.rootLayer().find("closeButton")->isHidden());
  view.setSelected(true);
  view.setSelected(false);  // deselecting shrinks it back
  EXPECT_FALSE(view.magnifyFlag());
  EXPECT_EQ(spy.count(), 2);
}

TEST_F(DWItemViewTest, OtherDisplaysGridReadsItsOwnThumbnail) {
  record.otherDisplays[2] = {cellGradient(120, 84), {120, 84}, QImage()};
  record.displayNumberStrings[2] = "\u2190 1";
  setUpCell(2);
  EXPECT_EQ(view.rootLayer().find("imageFrame")->frame().size(), QSizeF(120, 84));
  EXPECT_EQ(view.rootLayer().find("displayNumber")->text(), QString::fromUtf8("\u2190 1"));
  // Shown on another display than its own: dimmed, with the other-display badge.
  EXPECT_EQ(view.imageOpacity(), 0.85);
  ASSERT_NE(view.otherDisplayBadge(), nullptr);
  rendered("otherDisplay");

  // Moved to this display, then minimised and hidden: badges follow in place.
  record.windowScreenID = 2;
  record.minimized = true;
  view.updateParameters();
  EXPECT_EQ(view.otherDisplayBadge(), nullptr);
  ASSERT_NE(view.minimizedHiddenBadge(), nullptr);
  EXPECT_EQ(view.minimizedHiddenBadge()->windowStatusType(), 1);
  record.hidden = true;
  view.updateParameters();
  EXPECT_EQ(view.minimizedHiddenBadge()->windowStatusType(), 2);
  EXPECT_EQ(view.minimizedHiddenBadge()->frame().right(), 230 - 4);
  EXPECT_EQ(view.appIconOpacity(), 0.85);
}

TEST_F(DWItemViewTest, LongTitleBesideADisplayNumberIsWidenedAndLeftAligned) {
  record.title = std::string(80, 'W');
  setUpCell();
  const QRectF number = view.rootLayer().find("displayNumber")->frame();
  const ui::Layer* title = view.rootLayer().find("title");
  EXPECT_EQ(title->frame().right(), 230 - 2);
  EXPECT_TRUE(title->alignment() & Qt::AlignLeft);
  EXPECT_EQ(title->frame().left(), std::round(number.right()) + 2);
  // Without the display number it stays centred between equal margins.
  desktop_windows::setShowMask(8);
  setUpCell();
  title = view.rootLayer().find("title");
  EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(title->frame(), QRectF(2, 174 - 19, 226, 19));
  EXPECT_EQ(view.rootLayer().find("displayNumber"), nullptr);
  EXPECT_TRUE(view.closeButtonFrame().isEmpty());
}

TEST_F(DWItemViewTest, NoRecordNoChange) {
  setUpCell();
  view.resetParameters();
  record.title = "changed";
  view.updateTitleTextFieldString();
  view.updateParameters();
  view.magnifyImage(true);
  EXPECT_EQ(view.rootLayer().find("title")->text(), QString());
  EXPECT_FALSE(view.magnifyFlag());
  EXPECT_TRUE(view.rootLayer().find("image")->image().isNull());
}

}  // namespace
