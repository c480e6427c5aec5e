// The window status badge (sizes by font size, a type change that widens it from its origin, the
// glyphs kept per size and type and dropped when the look changes, tinted or plain), the drawn
// artwork by name, and what the thumbnail item does with badges, the resizable mark and its
// animations on virtual time.
#include <gtest/gtest.h>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/layer_view.h"
#include "ui/thumbnail_artwork.h"
#include "ui/thumbnail_item_view.h"
#include "ui/window_status_view.h"

namespace {

using ui::MyWindowStatusView;
using ui::ThumbnailItemRecord;
using ui::ThumbnailItemView;

class WindowStatusBadgeTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    MyWindowStatusView::setAppearanceType(0);
    ThumbnailItemView::setShowMask(0);
    ThumbnailItemView::setDarkModeFlag(false);
    ThumbnailItemView::setHighContrastFlag(false);
  }
  void TearDown() override {
    MyWindowStatusView::setAppearanceType(0);
    ThumbnailItemView::setShowMask(0);
    ThumbnailItemView::setDarkModeFlag(false);
    ThumbnailItemView::setHighContrastFlag(false);
    VirtualRuntimeTest::TearDown();
  }
};

TEST_F(WindowStatusBadgeTest, SizeComesFromTheFontSizeAndATypeChangeWidensFromTheOrigin) {
  struct Case {
    double fontSize;
    int size;
    QSizeF frame;  // of type 0
    double padding;
  };
  const Case cases[] = {
      {11, 2, {16, 16}, 0}, {13, 1, {18, 18}, 1}, {16, 0, {20, 20}, 2}, {17, 3, {24, 24}, 3}, {10.5, 2, {16, 16}, 0}};
  for (const Case& c : cases) {
    MyWindowStatusView badge(QPointF(100, 4), 0, c.fontSize, false);
    EXPECT_EQ(badge.windowStatusSize(), c.size) << c.fontSize;
    EXPECT_EQ(badge.frame(), QRectF(QPointF(100 - c.frame.width(), 4), c.frame)) << c.fontSize;
    EXPECT_EQ(badge.windowStatusPadding(), c.padding);
  }
  MyWindowStatusView badge(QPointF(100, 4), 0, 15, false);
  badge.setWindowStatusType(2);
  EXPECT_EQ(badge.frame(), QRectF(80, 4, 29, 20));  // origin kept, 20 -> 29 wide
  EXPECT_EQ(badge.layer()->find("statusGlyph")->opacity(), 0.8);
  badge.setSelected(true);
  EXPECT_EQ(badge.layer()->find("statusGlyph")->opacity(), 1.0);
}

TEST_F(WindowStatusBadgeTest, GlyphsAreKeptPerSizeAndTypeAndDroppedWhenTheLookChanges) {
  MyWindowStatusView::resetImages();  // badges of earlier tests filled the process-wide glyphs
  EXPECT_TRUE(MyWindowStatusView::glyphImage(0, 1).isNull());
  MyWindowStatusView first(QPointF(50, 0), 1, 15, true);
  const QImage plain = MyWindowStatusView::glyphImage(0, 1);
  ASSERT_FALSE(plain.isNull());
  // The default look shows the drawn glyph itself.
  EXPECT_EQ(plain.cacheKey(), ui::thumbnailArtworkNamed("WindowStatusMinimized_Regular").cacheKey());
  MyWindowStatusView second(QPointF(50, 0), 1, 15, true);
  EXPECT_EQ(MyWindowStatusView::glyphImage(0, 1).cacheKey(), plain.cacheKey());

  MyWindowStatusView::setAppearanceType(0);  // the same value keeps them
  EXPECT_FALSE(MyWindowStatusView::glyphImage(0, 1).isNull());
  MyWindowStatusView::setAppearanceType(2);  // light: dropped, then tinted dark on next use
  EXPECT_TRUE(MyWindowStatusView::glyphImage(0, 1).isNull());
  MyWindowStatusView light(QPointF(50, 0), 1, 15, true);
  const QImage tinted = MyWindowStatusView::glyphImage(0, 1);
  const QPoint centre(tinted.width() / 2, tinted.height() / 2);  // the bar's middle
  EXPECT_GT(plain.pixelColor(centre).red(), 200);
  EXPECT_LT(tinted.pixelColor(centre).red(), 40);
  EXPECT_GT(tinted.pixelColor(centre).alpha(), 150);
  ThumbnailItemView::setDarkModeFlag(true);  // forwarded from the item view's class state
  EXPECT_TRUE(MyWindowStatusView::glyphImage(0, 1).isNull());
}

TEST_F(WindowStatusBadgeTest, ArtworkIsDrawnForEveryNameAndOnlyForThem) {
  const char* sizes[] = {"Regular", "Small", "Mini", "Large"};
  const char* kinds[] = {"Hidden",     "Minimized",        "MinimizedHidden", "OtherDisplay",
                         "CircleMask", "DoubleCircleMask", "RectangleMask"};
  for (const char* size : sizes)
    for (const char* kind : kinds) {
      const std::string name = std::string("WindowStatus") + kind + "_" + size;
      const QImage image = ui::thumbnailArtworkNamed(name);
      EXPECT_FALSE(image.isNull()) << name;
      EXPECT_EQ(image.devicePixelRatio(), 2.0) << name;
    }
  EXPECT_EQ(ui::thumbnailArtworkNamed("WindowStatusOtherDisplay_Large").deviceIndependentSize(), QSizeF(29, 24));
  for (const char* mark : {"WindowOperationResizable", "WindowOperationNotResizableHigh",
                           "WindowOperationResizableDark", "WindowOperationNotResizableDarkHigh"})
    EXPECT_EQ(ui::thumbnailArtworkNamed(mark).deviceIndependentSize(), QSizeF(18, 18)) << mark;
  for (const char* unknown : {"WindowStatusHidden_Huge", "WindowStatusSquare_Mini", "WindowOperationResizableLow", ""})
    EXPECT_TRUE(ui::thumbnailArtworkNamed(unknown).isNull()) << unknown;
}

TEST_F(WindowStatusBadgeTest, ItemKeepsTheBadgeRightEdgeWhenItsTypeChanges) {
  ThumbnailItemRecord record;
  record.size = QSizeF(100, 50);
  record.minimized = record.otherDisplay = true;
  ThumbnailItemView::setShowMask(ThumbnailItemView::ShowMinimizedHidden | ThumbnailItemView::ShowOtherDisplay);
  ThumbnailItemView view;
  view.resize(220, 133);
  view.initialize(QSizeF(200, 113), 10, 1.0, 16, 15, &record);
  const ui::Layer* minimized = view.rootLayer().find("statusBadge1");
  ASSERT_NE(minimized, nullptr);
  const double rightEdge = 220 - 4 - 24 - 2;  // beside the 24-wide other-display badge, padding 2
  EXPECT_EQ(minimized->frame(), QRectF(rightEdge - 20, 4, 20, 20));
  record.hidden = true;
  view.updateParameters();
  EXPECT_EQ(minimized->frame(), QRectF(rightEdge - 29, 4, 29, 20));  // type 2, same layer, same right edge
  record.otherDisplay = false;
  record.minimized = record.hidden = false;
  view.updateParameters();
  EXPECT_EQ(view.rootLayer().find("statusBadge1"), nullptr);
  EXPECT_EQ(view.rootLayer().find("statusBadge3"), nullptr);
}

TEST_F(WindowStatusBadgeTest, ResizableMarkFollowsTheRecordAndTheLook) {
  ThumbnailItemRecord record;
  record.size = QSizeF(100, 50);
  record.isResizable = true;
  ThumbnailItemView::setShowMask(ThumbnailItemView::ShowResizableMark);
  ThumbnailItemView view;
  view.resize(220, 133);
  view.initialize(QSizeF(200, 113), 20, 1.0, 16, 15, &record);
  const ui::Layer* mark = view.rootLayer().find("resizableMark");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->frame(), QRectF(3, 3, 18, 18));  // floor(20 / 8) + 1 from the corner
  EXPECT_EQ(mark->image().cacheKey(), ui::thumbnailArtworkNamed("WindowOperationResizable").cacheKey());
  ThumbnailItemView::setDarkModeFlag(true);
  ThumbnailItemView::setHighContrastFlag(true);
  record.isResizable = false;
  view.initialize(QSizeF(200, 113), 20, 1.0, 16, 15, &record);
  EXPECT_EQ(ThumbnailItemView::resizableMarkName(false), "WindowOperationNotResizableDarkHigh");
  EXPECT_EQ(mark->image().cacheKey(), ui::thumbnailArtworkNamed("WindowOperationNotResizableDarkHigh").cacheKey());
  ThumbnailItemView::setShowMask(0);
  view.initialize(QSizeF(200, 113), 20, 1.0, 16, 15, &record);
  EXPECT_EQ(view.rootLayer().find("resizableMark"), nullptr);
}

TEST_F(WindowStatusBadgeTest, ItemAnimationsRunOnVirtualTime) {
  ThumbnailItemRecord record;
  record.size = QSizeF(100, 50);
  record.image = QImage(200, 100, QImage::Format_ARGB32_Premultiplied);
  record.image.fill(Qt::red);
  record.active = 1;
  ThumbnailItemView::setShowMask(ThumbnailItemView::ShowActiveMarker);
  ThumbnailItemView view;
  view.resize(220, 133);
  view.initialize(QSizeF(200, 113), 16, 1.0, 16, 15, &record);  // marker diameter 14
  ui::Layer* image = view.rootLayer().find("image");
  ui::Layer* marker = view.rootLayer().find("activeMarker");

  // Dimming fades over the default 0.25 s.
  record.minimized = true;
  view.updateParameters(true);
  EXPECT_EQ(image->opacity(), 0.85);
  EXPECT_EQ(image->presentationOpacity(), 1.0);
  rt.advance(0.3);
  EXPECT_EQ(image->presentationOpacity(), 0.85);

  // The marker: 1 -> -1 shrinks by 2 x nearest(14 / 6) = 4 of 14, so it takes 0.25 x 4 / 14 s.
  record.active = -1;
  view.updateActiveIcon(true);
  EXPECT_EQ(marker->presentationFrame().width(), 14);
  rt.advance(0.25 * 4 / 14 + 0.02);
  EXPECT_EQ(marker->presentationFrame().width(), 10);
  record.active = 1;
  view.updateActiveIcon(false);
  EXPECT_TRUE(marker->animationKeys().empty());
  EXPECT_EQ(marker->frame().width(), 14);

  // A new image dissolves in; resetting the animations ends the dissolve and the move.
  record.image = QImage(200, 100, QImage::Format_ARGB32_Premultiplied);
  record.image.fill(Qt::blue);
  record.size = QSizeF(120, 60);
  view.updateImage(true);
  EXPECT_EQ(image->presentationFormerImage() != nullptr, true);
  EXPECT_FALSE(view.rootLayer().find("imageFrame")->animationKeys().empty());
  view.resetAnimations();
  EXPECT_EQ(image->presentationFormerImage(), nullptr);
  EXPECT_TRUE(view.rootLayer().find("imageFrame")->animationKeys().empty());
  EXPECT_EQ(view.rootLayer().find("imageFrame")->presentationFrame().width(), 120);
}

}  // namespace
