// The window list's two state images: which named image each state shows, the filter icon's tool tip,
// images kept until a reset (a new fill colour shows only after it), and the recoloured badge.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "ui/list_badge_views.h"
#include "ui/list_panel_artwork.h"

namespace {

// The colour of the badge's most opaque pixel.
QColor strongestBadgePixel(const QImage& image) {
  QColor best(0, 0, 0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (const QColor c = image.pixelColor(x, y); c.alpha() > best.alpha()) best = c;
  return best;
}

TEST(ListBadgeViews, EachStateShowsItsNamedImage) {
  ui::WLMinimizedHiddenImageView badge;
  struct Badge {
    std::int32_t type;
    const char* image;
  };
  for (const Badge& b : {Badge{3, "WLWindowMinimizedHidden"}, Badge{2, "WLWindowMinimized"}, Badge{1, "WLWindowHidden"},
                         Badge{7, "WLWindowMinimizedHidden"}, Badge{4, ""}, Badge{0, ""}}) {
    SCOPED_TRACE(b.type);
    badge.setMinimizedHiddenType(b.type);
    EXPECT_EQ(badge.shownImageName(), b.image);
    EXPECT_EQ(badge.shownImage().isNull(), std::string(b.image).empty());
    if (!std::string(b.image).empty()) {
      EXPECT_FALSE(ui::listPanelArtworkNamed(b.image).isNull());
    }
  }

  core::setLocalizationTable({{"min1TooltipString_WLMinHideIconImageView", "Except minimized"},
                              {"hide0TooltipString_WLMinHideIconImageView", "Only hidden"}});
  ui::WLMinHideIconImageView icon;
  struct Icon {
    std::int32_t min, hide;
    const char *image, *toolTip;
  };
  for (const Icon& i :
       {Icon{0, 0, "WLMin0Hide0Icon", "min0Hide0TooltipString_WLMinHideIconImageView"},
        Icon{0, 1, "WLMin0Hide1Icon", "min0Hide1TooltipString_WLMinHideIconImageView"},
        Icon{1, -1, "WLMin1Icon", "min1TooltipString_WLMinHideIconImageView"},
        Icon{-1, 0, "WLHide0Icon", "hide0TooltipString_WLMinHideIconImageView"},
        Icon{1, 1, "WLMin1Hide1Icon", "min1Hide1TooltipString_WLMinHideIconImageView"}, Icon{-1, -1, "", ""}}) {
    SCOPED_TRACE(testing::Message() << i.min << "," << i.hide);
    const auto names = ui::WLMinHideIconImageView::names(i.min, i.hide);
    EXPECT_EQ(names.image, i.image);
    EXPECT_EQ(names.toolTipKey, i.toolTip);
    icon.updateMinTypeHideType(i.min, i.hide);
    EXPECT_EQ(icon.shownImageName(), i.image);
    if (!std::string(i.image).empty()) {
      EXPECT_FALSE(icon.shownImage().isNull());
    }
  }
  icon.updateMinTypeHideType(1, -1);
  EXPECT_EQ(icon.toolTip(), "Except minimized");
  icon.updateMinTypeHideType(-1, -1);
  EXPECT_TRUE(icon.toolTip().isEmpty()) << "nothing offered: no image and no tool tip";
  EXPECT_TRUE(icon.pixmap().isNull());
  core::resetLocalizationTable();
}

TEST(ListBadgeViews, AFillColourShowsAfterTheResetAndTheNextChange) {
  ui::WLMinimizedHiddenImageView badge;
  badge.setMinimizedHiddenType(2);
  EXPECT_EQ(strongestBadgePixel(badge.shownImage()), QColor(Qt::white)) << "drawn white for the dark look";
  const qint64 drawn = badge.shownImage().cacheKey();

  badge.setFillColor(QColor(0, 0, 0));
  badge.setMinimizedHiddenType(2);
  EXPECT_EQ(badge.shownImage().cacheKey(), drawn) << "the same type is not shown again";
  badge.setMinimizedHiddenType(1);
  badge.setMinimizedHiddenType(2);
  EXPECT_EQ(badge.shownImage().cacheKey(), drawn) << "the kept image keeps its colour";

  badge.resetParameters();
  EXPECT_EQ(badge.minimizedHiddenType(), 0);
  EXPECT_TRUE(badge.shownImage().isNull());
  badge.setFillColor(QColor(20, 120, 220));
  badge.setMinimizedHiddenType(2);
  const QColor tinted = strongestBadgePixel(badge.shownImage());
  EXPECT_EQ(tinted.rgb(), QColor(20, 120, 220).rgb()) << "recoloured in the fill colour";
}

}  // namespace
