// A button's pop-up menu opens below the button, moves above it when it would pass the visible
// frame's bottom and there is room above, and stays below when there is none or no visible frame.
#include "features/app_tools/panels/button_popup_location.h"

#include <gtest/gtest.h>

namespace {

TEST(PopUpLocationTest, BelowTheButtonUnlessTooLowAndThereIsRoomAbove) {
  const app_tools::PopUpNearButton place{-1, 4, 5, 88};
  const platform::Rect screen{0, 0, 1000, 800}, visible{0, 30, 1000, 770};
  struct Case {
    const char* what;
    double buttonY, menuHeight;
    platform::Rect visible;
    platform::Point expected;
  };
  const Case cases[] = {
      {"room below", 300, 200, visible, {99, 324}},
      {"too low: above, its bottom over the button's top", 700, 200, visible, {99, 505}},
      {"only the capped height counts", 640, 300, visible, {99, 664}},
      {"too low and no room above: below all the same", 700, 700, visible, {99, 724}},
      {"no visible frame: below", 700, 200, platform::Rect{}, {99, 724}},
  };
  for (const Case& c : cases) {
    const platform::Point at = app_tools::popUpMenuTopLeft(
        platform::Rect{100, c.buttonY, 80, 20}, platform::Size{150, c.menuHeight}, c.visible, screen, 11, 1, place);
    EXPECT_EQ(at, c.expected) << c.what;
  }
}

}  // namespace
