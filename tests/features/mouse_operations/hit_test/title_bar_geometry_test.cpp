// The title bar's rectangle: the manual height first, then a toolbar, then the buttons (twice the
// distance to their centre), else the system's height; the buttons span ends at the zoom button.
#include "features/mouse_operations/hit_test/title_bar_geometry.h"

#include <gtest/gtest.h>

namespace {

using namespace mouse_operations;
using platform::Point;
using platform::Rect;

TEST(TitleBarGeometryTest, TheHeightComesFromTheManualValueTheToolbarTheButtonsOrTheSystem) {
  const Rect frame{100, 50, 800, 600};
  const Rect buttons{107, 56, 54, 16};  // centre 14 below the top
  struct Case {
    const char* what;
    double manual;
    std::optional<Rect> toolbar;
    Rect buttons;
    double height;
  };
  const Case cases[] = {
      {"manual height", 40, Rect{100, 50, 800, 52}, buttons, 40},
      {"toolbar", 0, Rect{100, 50, 800, 52}, buttons, 52},
      {"buttons", 0, std::nullopt, buttons, 28},
      {"nothing: the system's height", 0, std::nullopt, Rect(), 22},
      {"a toolbar above the window counts for nothing", 0, Rect{100, 10, 800, 30}, Rect(), 22},
  };
  for (const Case& c : cases)
    EXPECT_EQ(titleBarRect(frame, c.manual, c.toolbar, c.buttons, 22), (Rect{100, 50, 800, c.height})) << c.what;
}

TEST(TitleBarGeometryTest, TheButtonsSpanRunsFromTheCloseButtonToTheZoomButtonInsideTheWindow) {
  const Rect frame{0, 0, 500, 300};
  EXPECT_EQ(buttonsSpan(frame, Rect{7, 6, 14, 16}, Rect{47, 6, 14, 16}), (Rect{7, 6, 54, 16}));
  EXPECT_EQ(buttonsSpan(frame, Rect{7, 6, 14, 16}, std::nullopt), (Rect{7, 6, 14, 16}));
  // Buttons at the right end (zoom left of close): the close button alone.
  EXPECT_EQ(buttonsSpan(frame, Rect{480, 0, 20, 20}, Rect{460, 0, 20, 20}), (Rect{480, 0, 20, 20}));
  EXPECT_EQ(buttonsSpan(frame, Rect{-30, 6, 14, 16}, Rect{47, 6, 14, 16}), Rect());
  EXPECT_EQ(buttonsSpan(frame, std::nullopt, Rect{47, 6, 14, 16}), Rect());
}

TEST(TitleBarGeometryTest, TheBandReachesAHundredPointsBelowTheTop) {
  const Rect bounds{0, 50, 500, 300};
  EXPECT_TRUE(inTitleBarBand(bounds, Point{10, 50}));
  EXPECT_TRUE(inTitleBarBand(bounds, Point{10, 150}));
  EXPECT_FALSE(inTitleBarBand(bounds, Point{10, 151}));
  EXPECT_FALSE(inTitleBarBand(bounds, Point{10, 49}));
}

}  // namespace
