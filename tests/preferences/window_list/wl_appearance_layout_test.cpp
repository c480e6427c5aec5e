// The appearance page's preview layout runs through the list panel's own geometry: the control
// strip's button and slider widths at the 480-point minimum image on both looks, the image's
// minimum on a small screen with the list column it leaves, the screen's shape and its clamp, the
// rows' width beside the scroller, and the panel's place with the control strip on and off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "preferences/window_list/wl_appearance_layout.h"

namespace {

using platform::Rect;
using preferences::wlAppearanceLayout;
using preferences::WLAppearanceLayoutInputs;

WLAppearanceLayoutInputs wideScreen(std::int32_t systemVersion) {
  WLAppearanceLayoutInputs in;
  in.screen = Rect{0, 0, 1680, 1050};
  in.visible = Rect{0, 70, 1680, 955};  // a 25-point menu bar above, a 70-point dock below
  in.menuBarHeight = 25;
  in.systemVersion = systemVersion;
  in.itemCount = 3;
  return in;
}

TEST(WLAppearanceLayout, ControlStripWidthsFollowTheImageOnBothLooks) {
  struct Case {
    std::int32_t systemVersion;
    double sizeScale;  // -1 halves the image, which then keeps its 480-point minimum
    double imageViewWidth, buttonWidth, sliderWidth;
  };
  const Case cases[] = {
      {1300, -1, 504, 70, 226},  // 70.67 rounds to 71, odd on the newer look: 70
      {15, -1, 504, 71, 225},    // 72.33 rounds to 72, even on the older look: 71
      {1300, 0, 744, 98, 744 - 3 * 98 - 68},
      {15, 0, 744, 97, 744 - 3 * 97 - 66},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.systemVersion << " scale " << c.sizeScale);
    WLAppearanceLayoutInputs in = wideScreen(c.systemVersion);
    in.sizeScale = c.sizeScale;
    in.enableController = true;
    in.excludeMenuBar = in.excludeDock = false;
    const auto l = wlAppearanceLayout(in);
    EXPECT_EQ(l.controls.imageView.size.width, c.imageViewWidth);
    for (const Rect& b : l.controls.controlButtons) EXPECT_EQ(b.size.width, c.buttonWidth);
    EXPECT_EQ(l.controls.slider.size.width, c.sliderWidth);
    // The right arrow ends 14 points inside the image view.
    EXPECT_EQ(l.controls.sliderRightButton.origin.x + l.controls.sliderRightButton.size.width,
              l.controls.imageView.origin.x + l.controls.imageView.size.width - 14);
    EXPECT_TRUE(l.controls.controlAreaShown);
  }
}

TEST(WLAppearanceLayout, SmallScreenKeepsTheImageMinimumAndTheListColumnsFloor) {
  struct Case {
    double screenWidth, listWidth;
    double listColumn;
  };
  // W = width - 2 x (24 + 1); the list column is min(LW, W - 505) but at least 240.
  const Case cases[] = {{1000, 370, 370}, {800, 370, 245}, {700, 370, 240}};
  // 400 high: H - 184 = 166 leaves every image below 480 wide.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    WLAppearanceLayoutInputs in;
    in.screen = Rect{0, 0, c.screenWidth, 400};
    in.visible = in.screen;
    in.listWidth = c.listWidth;
    in.itemCount = 1;
    const auto l = wlAppearanceLayout(in);
    EXPECT_EQ(l.panel.imageWidth, 480);
    EXPECT_EQ(l.panel.imageHeight, std::ceil(480 / l.panel.ratio));
    EXPECT_EQ(l.panel.listWidth, c.listColumn);
    EXPECT_EQ(l.panel.panelWidth, 480 + c.listColumn + 25);
    EXPECT_EQ(l.controls.imageView.origin.x + l.controls.imageView.size.width, l.panel.panelWidth);
    EXPECT_EQ(l.controls.imageView.origin.y + l.controls.imageView.size.height, l.panel.listHeight);
  }
}

TEST(WLAppearanceLayout, ScreenShapeByTheExclusionsClampedMaximumFirst) {
  struct Case {
    bool excludeMenuBar, excludeDock;
    float minimum, maximum;
    const char* ratio;
  };
  const Case cases[] = {
      {false, false, 0.1f, 10.0f, "1.600"},  // 1680 x 1050
      {true, true, 0.1f, 10.0f, "1.759"},    // 1680 x 955
      {true, false, 0.1f, 10.0f, "1.639"},   // 1680 x 1025 (bottom to the menu bar)
      {false, true, 0.1f, 10.0f, "1.714"},   // 1680 x 980 (visible bottom to the top)
      {false, false, 2.0f, 10.0f, "2.000"},
      {false, false, 0.1f, 1.25f, "1.250"},
      // Crossed limits: a ratio above the maximum takes the maximum; one below both, the minimum.
      {false, false, 3.0f, 1.5f, "1.500"},
      {false, false, 3.0f, 2.0f, "3.000"},
  };
  for (const Case& c : cases) {
    WLAppearanceLayoutInputs in = wideScreen(1300);
    in.excludeMenuBar = c.excludeMenuBar;
    in.excludeDock = c.excludeDock;
    in.ratioMinimum = c.minimum;
    in.ratioMaximum = c.maximum;
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", wlAppearanceLayout(in).panel.ratio);
    EXPECT_STREQ(text, c.ratio) << c.excludeMenuBar << c.excludeDock << " " << c.minimum << "-" << c.maximum;
  }
  // A zero visible frame falls back to the screen's own shape instead of a ratio of nothing.
  WLAppearanceLayoutInputs in = wideScreen(1300);
  in.visible = Rect{};
  EXPECT_DOUBLE_EQ(wlAppearanceLayout(in).panel.ratio, 1.6);
}

TEST(WLAppearanceLayout, RowsNarrowOnlyWhenTheContentOutgrowsTheList) {
  WLAppearanceLayoutInputs in = wideScreen(1300);
  in.scrollerWidth = 15;
  const auto roomy = wlAppearanceLayout(in);
  EXPECT_EQ(roomy.rows.itemWidth, roomy.panel.listWidth);
  EXPECT_EQ(roomy.rows.headerSize.width, 0);  // no sections: no header or footer
  // Content exactly the room keeps the full width; one row more narrows by the scroller.
  in.itemCount = static_cast<std::size_t>(roomy.panel.listHeight / 36);
  in.collectionViewOffsetY = (roomy.panel.listHeight - static_cast<double>(in.itemCount) * 36) / 2;
  EXPECT_EQ(wlAppearanceLayout(in).rows.itemWidth, roomy.panel.listWidth);
  ++in.itemCount;
  EXPECT_EQ(wlAppearanceLayout(in).rows.itemWidth, roomy.panel.listWidth - 15);
  // Sections: headers of 20 and footers of the section gap, as wide as the rows.
  in.itemCount = 3;
  in.collectionViewOffsetY = 0;
  in.sectionCount = 2;
  const auto sectioned = wlAppearanceLayout(in);
  EXPECT_EQ(sectioned.rows.headerSize.height, 20);
  EXPECT_EQ(sectioned.rows.footerSize.height, 10);
  EXPECT_EQ(sectioned.rows.footerSize.width, sectioned.rows.itemWidth);
}

TEST(WLAppearanceLayout, PanelPlaceWithTheControlStripOnAndOff) {
  WLAppearanceLayoutInputs in = wideScreen(1300);
  in.enableController = true;
  const auto on = wlAppearanceLayout(in);
  EXPECT_EQ(on.panel.panelFrame.origin.x, std::floor(840 - on.panel.panelWidth / 2));
  EXPECT_EQ(on.panel.panelFrame.origin.y, std::ceil(525 - on.panel.panelHeight / 2));
  in.enableController = false;
  const auto off = wlAppearanceLayout(in);
  EXPECT_EQ(off.panel.panelHeight, on.panel.panelHeight - 30);
  // On top of a 30-point gap centred on the lower of the screen's and the visible frame's centres.
  EXPECT_EQ(off.panel.panelFrame.origin.y, std::ceil(525 - (off.panel.panelHeight + 30) / 2) + 30);
  EXPECT_FALSE(off.controls.controlAreaShown);
  EXPECT_EQ(off.controls.controlButtons[0].origin.y, -27);
}

}  // namespace
