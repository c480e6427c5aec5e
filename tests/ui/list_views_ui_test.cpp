// The window list's rows, section headers and footers rendered offscreen in the four appearance
// types: the highlight's shape and colour, the current-space dot, the frame images and favourite mark
// (tinted, untinted, kept class-wide), the header's veil and margins, the footer's line, and the
// application and space icon renderers; the remembered cut of a title.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "ui/elided_text.h"
#include "ui/layer_view.h"
#include "ui/list_artwork.h"
#include "ui/row_view.h"
#include "ui/section_view.h"

namespace {

using ui::WLCollectionViewFooterView;
using ui::WLCollectionViewHeaderView;
using ui::WLCollectionViewItemView;

class ListViewsTest : public ::testing::Test {
 protected:
  void SetUp() override { WLCollectionViewItemView::resetImages(); }
  void TearDown() override { WLCollectionViewItemView::resetImages(); }
};

QImage listViewsSquare(QColor colour, int side = 32) {
  QImage i(side, side, QImage::Format_ARGB32_Premultiplied);
  i.fill(colour);
  return i;
}

TEST_F(ListViewsTest, SelectedRowIsHighlightedInTheColourOfItsLook) {
  struct Case {
    long long type;
    bool dark;
    QColor highlight;
  };
  const Case cases[] = {{0, false, ui::listSelectionColor(0, false)},
                        {1, true, ui::listSelectionColor(1, true)},
                        {2, false, QColor(0, 122, 255)},
                        {3, true, ui::listSelectionColor(3, true)}};
  for (const auto& c : cases) {
    WLCollectionViewItemView row(1300);
    row.setFrame(QRectF(0, 0, 300, 36));
    row.updateAppearanceType(c.type, c.dark, false);
    row.setTitle("Report");
    row.setSelected(true);
    const QImage out = ui::renderLayerTree(*row.layer());
    EXPECT_EQ(out.pixelColor(150, 2), c.highlight) << c.type;
    EXPECT_EQ(out.pixelColor(5, 18).alpha(), 0) << c.type;    // 10 in from the left
    EXPECT_EQ(out.pixelColor(295, 18).alpha(), 0) << c.type;  // and from the right
    EXPECT_EQ(row.selectionRect(), QRectF(10, 0, 280, 36)) << c.type;
    // The scroller: the highlight reaches the right edge.
    row.setIsVisibleScroller(true);
    EXPECT_EQ(ui::renderLayerTree(*row.layer()).pixelColor(295, 18), c.highlight) << c.type;
    EXPECT_EQ(row.trailingConstant(), 9) << c.type;
    // Texts: white on the highlight; unselected, the look's label colour (white in the own look).
    EXPECT_EQ(row.textColor(), ui::isSystemColoredType(c.type) ? ui::listLabelColor(c.dark) : QColor(Qt::white));
  }
  // Before macOS 11 the highlight fills the row.
  WLCollectionViewItemView old(1015);
  old.setFrame(QRectF(0, 0, 300, 34));
  old.setSelected(true);
  EXPECT_EQ(old.selectionRect(), QRectF(0, 0, 300, 34));
  EXPECT_EQ(old.leadingConstant(), 11);
}

TEST_F(ListViewsTest, AppearanceChangeDeselectsAndOwnLookKeepsItsColours) {
  WLCollectionViewItemView row(1300);
  row.setFrame(QRectF(0, 0, 300, 36));
  row.setFrameType(2);
  row.setSelected(true);
  EXPECT_EQ(row.frameImageAlpha(), 1.0);
  EXPECT_EQ(row.textColor(), QColor(Qt::white));
  EXPECT_EQ(row.activeSpaceView().fillColor(), QColor(Qt::white));
  row.updateAppearanceType(0, false, false);  // unchanged: stays selected
  EXPECT_TRUE(row.selected());
  row.updateAppearanceType(1, true, false);
  EXPECT_FALSE(row.selected());
  EXPECT_EQ(row.frameImageAlpha(), 0.85);
}

TEST_F(ListViewsTest, FrameImagesAndFavouriteMarkByType) {
  WLCollectionViewItemView row(1300);
  row.setFrame(QRectF(0, 0, 300, 36));
  row.updateAppearanceType(1, true, false);
  struct Case {
    int frameType;
    const char* name;
  };
  const Case cases[] = {{3, "WLFrameMinimizedHidden"}, {1, "WLFrameHidden"}, {2, "WLFrameMinimized"}, {0, nullptr}};
  for (const auto& c : cases) {
    row.setFrameType(c.frameType);
    if (!c.name) {
      EXPECT_TRUE(row.frameImage().isNull());
      continue;
    }
    // Unselected in dark mode: tinted with the label colour, kept class-wide.
    const QImage expected = ui::tintedImage(ui::listArtworkNamed(c.name), ui::listLabelColor(true));
    EXPECT_EQ(row.frameImage(), expected) << c.name;
  }
  row.setFrameType(2);
  const qint64 key = row.frameImage().cacheKey();
  row.setFrameType(2);  // the same type again: the image stays
  EXPECT_EQ(row.frameImage().cacheKey(), key);
  EXPECT_EQ(WLCollectionViewItemView::frameMinimizedImage().cacheKey(), key);
  // A second row uses the kept image.
  WLCollectionViewItemView other(1300);
  other.setFrame(QRectF(0, 0, 300, 36));
  other.updateAppearanceType(1, true, false);
  other.setFrameType(2);
  EXPECT_EQ(other.frameImage().cacheKey(), key);
  // Selected: the untinted resource.
  other.setSelected(true);
  EXPECT_EQ(other.frameImage(), ui::listArtworkNamed("WLFrameMinimized"));
  // The favourite mark: tinted unselected, untinted for the own look's white titles.
  row.showFavoriteIcon(true);
  EXPECT_TRUE(row.favoriteIconShown());
  EXPECT_EQ(row.favoriteImage(), ui::tintedImage(ui::listArtworkNamed("FavoriteIcon"), ui::listLabelColor(true)));
  WLCollectionViewItemView::resetImages();
  WLCollectionViewItemView own(1300);
  own.setFrame(QRectF(0, 0, 300, 36));
  own.showFavoriteIcon(true);
  EXPECT_EQ(own.favoriteImage().cacheKey(), ui::listArtworkNamed("FavoriteIcon").cacheKey());
  // The mark's pixels: right of the title, 19 in from the right edge.
  const QImage out = ui::renderLayerTree(*own.layer());
  EXPECT_GT(out.pixelColor(300 - 19 - 7, 18).alpha(), 200);
  row.showFavoriteIcon(false);
  EXPECT_FALSE(row.favoriteIconShown());
  EXPECT_TRUE(ui::listArtworkNamed("Unknown").isNull());
}

TEST_F(ListViewsTest, ActiveSpaceDotIsCentred) {
  ui::WLActiveSpaceView dot;
  dot.setFrame(QRectF(0, 0, 10, 10));
  EXPECT_EQ(dot.dotRect(), QRectF(3.25, 3.25, 3.5, 3.5));
  dot.setFillColor(Qt::green);
  QImage out = ui::renderLayerTree(*dot.layer(), 4);
  EXPECT_EQ(out.pixelColor(20, 20), QColor(Qt::green));
  EXPECT_EQ(out.pixelColor(4, 4).alpha(), 0);
  dot.setSelected(true);
  out = ui::renderLayerTree(*dot.layer(), 4);
  EXPECT_EQ(out.pixelColor(20, 20), QColor(Qt::white));
}

TEST_F(ListViewsTest, AppAndSpaceIconRenderers) {
  auto running = [](std::int32_t pid) {
    return pid == 1 ? listViewsSquare(Qt::red) : pid == 2 ? listViewsSquare(Qt::blue) : QImage();
  };
  const QImage pair = WLCollectionViewItemView::spaceIcon(20, 1, 2, 2.0, running);
  EXPECT_EQ(pair.deviceIndependentSize(), QSizeF(22, 20));
  EXPECT_EQ(pair.pixelColor(5 * 2, 10 * 2), QColor(Qt::red));
  EXPECT_EQ(pair.pixelColor(qRound(10.5 * 2), 10 * 2).alpha(), 0);  // the 2-point gap
  EXPECT_EQ(pair.pixelColor(17 * 2, 10 * 2), QColor(Qt::blue));
  EXPECT_EQ(WLCollectionViewItemView::spaceIcon(20, 1, 1, std::nullopt, running).size(), QSize(20, 20));
  EXPECT_EQ(WLCollectionViewItemView::spaceIcon(20, 1, 0, std::nullopt, running).size(), QSize(20, 20));
  EXPECT_EQ(WLCollectionViewItemView::spaceIcon(20, 1, 9, std::nullopt, running).size(), QSize(20, 20));
  EXPECT_TRUE(WLCollectionViewItemView::spaceIcon(20, 9, 1, std::nullopt, running).isNull());
  const QImage icon = WLCollectionViewItemView::appIcon(26, listViewsSquare(Qt::red), 2.0);
  EXPECT_EQ(icon.size(), QSize(52, 52));
  EXPECT_EQ(icon.pixelColor(26, 26), QColor(Qt::red));
}

TEST_F(ListViewsTest, HeadersVeilTheirBackgroundAndKeepTheirMargins) {
  struct Case {
    long long type;
    bool dark, highContrast;
    QColor veil;
  };
  const Case cases[] = {{2, false, false, QColor::fromRgbF(0, 0, 0, 0.075)},
                        {2, false, true, QColor::fromRgbF(0, 0, 0, 0.15)},
                        {1, true, false, QColor::fromRgbF(1, 1, 1, 0.1)},
                        {3, false, true, QColor::fromRgbF(1, 1, 1, 0.2)},
                        {0, false, false, QColor::fromRgbF(1, 1, 1, 0.125)}};
  for (const auto& c : cases) {
    WLCollectionViewHeaderView header(false);
    header.setFrame(QRectF(0, 0, 300, 20));
    header.updateAppearanceType(c.type, c.dark, c.highContrast);
    EXPECT_EQ(header.backgroundColor(), c.veil) << c.type;
    const QColor pixel = ui::renderLayerTree(*header.layer()).pixelColor(150, 1);
    EXPECT_NEAR(pixel.alphaF(), c.veil.alphaF(), 0.01) << c.type;
  }
  WLCollectionViewHeaderView v2(true);
  v2.setFrame(QRectF(0, 0, 300, 20));
  v2.updateAppearanceType(2, false, false);
  EXPECT_FALSE(v2.backgroundColor());
  EXPECT_EQ(ui::renderLayerTree(*v2.layer()).pixelColor(150, 1).alpha(), 0);
  EXPECT_EQ(v2.textColor(), ui::listSecondaryLabelColor(false));
  EXPECT_EQ(v2.trailingConstant(), 19);
  EXPECT_EQ(v2.subTrailingConstant(), 15);
  v2.setIsVisibleScroller(true);
  EXPECT_EQ(v2.trailingConstant(), 9);
  EXPECT_EQ(v2.subTrailingConstant(), 5);
  v2.updateAppearanceType(0, false, true);
  EXPECT_EQ(v2.textColor(), QColor::fromRgbF(1, 1, 1, 0.9));
  // A space's long title is cut in the middle; an icon moves the title right; the subtitle stays
  // clear of the title.
  const QString longTitle = "Desktop 12 with a very long name that does not fit into the header at all [2]";
  v2.setTitle(longTitle, true);
  EXPECT_TRUE(v2.shownTitle().startsWith("Desktop"));
  EXPECT_TRUE(v2.shownTitle().endsWith("[2]"));
  v2.setTitle(longTitle, false);
  EXPECT_TRUE(v2.shownTitle().startsWith("Desktop"));
  EXPECT_FALSE(v2.shownTitle().endsWith("[2]"));
  const double plainX = v2.titleFrame().x();
  v2.setIcon(listViewsSquare(Qt::red, 16));
  EXPECT_GT(v2.titleFrame().x(), plainX);
  v2.setSubTitle("Current");
  EXPECT_LE(v2.titleFrame().right(), v2.subTitleFrame().left());
  EXPECT_EQ(v2.title(), longTitle);
}

TEST_F(ListViewsTest, FooterLineSpansTheListOrReachesUnderTheScroller) {
  WLCollectionViewFooterView footer(true);
  footer.setFrame(QRectF(0, 0, 300, 10));
  EXPECT_EQ(footer.lineRect(), QRectF(14, 5, 272, 1));
  footer.updateAppearanceType(2, false, false);
  EXPECT_EQ(footer.lineColor(), QColor::fromRgbF(0, 0, 0, 0.15));
  const QImage out = ui::renderLayerTree(*footer.layer());
  EXPECT_GT(out.pixelColor(150, 5).alpha(), 30);
  EXPECT_EQ(out.pixelColor(150, 3).alpha(), 0);
  EXPECT_EQ(out.pixelColor(10, 5).alpha(), 0);
  footer.setIsVisibleScroller(true);
  EXPECT_EQ(footer.lineRect(), QRectF(14, 5, 287, 1));
  footer.setFrame(QRectF());
  EXPECT_FALSE(footer.lineRect());
  // The first variant draws nothing and takes no appearance.
  WLCollectionViewFooterView gap(false);
  gap.setFrame(QRectF(0, 0, 300, 4));
  gap.updateAppearanceType(2, true, true);
  EXPECT_EQ(gap.appearanceType(), 0);
  EXPECT_FALSE(gap.lineRect());
}

// Remembered cuts answer as the font cuts, each for its own font, width and side: a key that left
// one out would give one row the title cut for another.
TEST(ElidedText, ARememberedCutIsTheFontsOwnForEachFontWidthAndSide) {
  const QString title = QStringLiteral("A rather long window title - Some Application");
  QFont small, large;
  small.setPointSizeF(9);
  large.setPointSizeF(16);
  for (int pass = 0; pass < 2; ++pass) {
    for (const QFont& font : {small, large}) {
      for (const double width : {30.0, 90.0, 160.0, 2000.0}) {
        for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideMiddle}) {
          EXPECT_EQ(ui::elidedText(font, title, mode, width), QFontMetricsF(font).elidedText(title, mode, width))
              << font.pointSizeF() << " pt, " << width << " wide, mode " << mode << ", pass " << pass;
        }
      }
    }
  }
  EXPECT_NE(ui::elidedText(small, title, Qt::ElideRight, 90), ui::elidedText(large, title, Qt::ElideRight, 90));
}

}  // namespace
