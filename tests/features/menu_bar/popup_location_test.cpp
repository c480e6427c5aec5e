// Where the menu-bar pop-up goes: at the pointer kept inside the visible frame, at a request's
// place (not lifted, not adjusted without a screen), over the focused window and over a display.
#include <gtest/gtest.h>

#include "features/menu_bar/popup/menu_bar_popup_location.h"

namespace {

using menu_bar::PopupPlacementInput;
using menu_bar::PopupSenderKind;
using platform::Point;
using platform::Rect;

PopupPlacementInput base() {
  PopupPlacementInput in;
  in.menuSize = {200, 300};
  in.screens = {{Rect{0, 0, 1440, 900}, Rect{0, 60, 1440, 815}}};
  in.margins = {6, 5, 7, 11, 1};
  return in;
}

TEST(PopupLocation, TableOfPlaces) {
  struct Case {
    const char* name;
    PopupPlacementInput in;
    Point expected;
  };
  std::vector<Case> cases;
  {
    PopupPlacementInput in = base();
    in.pointer = {700, 500};
    cases.push_back({"pointer", in, {700, 500}});
  }
  {
    PopupPlacementInput in = base();
    in.pointer = {1400, 200};
    // Right edge: 1440 - 7 - 200; bottom: 60 + 1 + 300.
    cases.push_back({"pointer near the corner", in, {1233, 361}});
  }
  {
    PopupPlacementInput in = base();
    in.sender = PopupSenderKind::Request;
    in.requestLocation = {100, 120};
    in.requestScreen = Rect{0, 0, 1440, 900};
    in.requestVisibleScreen = Rect{0, 60, 1440, 815};
    cases.push_back({"request near the bottom is not lifted", in, {100, 120}});
  }
  {
    PopupPlacementInput in = base();
    in.sender = PopupSenderKind::Request;
    in.requestLocation = {1400, 2000};
    cases.push_back({"request without a screen", in, {1400, 2000}});
  }
  {
    PopupPlacementInput in = base();
    in.displayPosition = 2;
    in.window = Rect{100, 500, 600, 500};  // its top above the display's
    in.windowScreen = Rect{0, 0, 1440, 900};
    in.windowVisibleScreen = Rect{0, 60, 1440, 815};
    cases.push_back({"window corner under the display's top", in, {100, 889}});
  }
  {
    PopupPlacementInput in = base();
    in.displayPosition = 1;
    in.window = Rect{100, 100, 150, 600};  // narrower than the menu
    in.windowScreen = Rect{0, 0, 1440, 900};
    in.windowVisibleScreen = Rect{0, 60, 1440, 815};
    // y = ceil(100 + 600 / 1.5 + 100) - 6 + 1 = 595.
    cases.push_back({"narrow window", in, {100, 595}});
  }
  {
    PopupPlacementInput in = base();
    in.displayPosition = 4;
    in.display = std::make_pair(Rect{0, 0, 1440, 900}, Rect{0, 60, 1440, 815});
    cases.push_back({"display's visible corner", in, {5, 869}});
  }
  for (const Case& c : cases) {
    const Point at = menu_bar::popupMenuLocation(c.in);
    EXPECT_DOUBLE_EQ(at.x, c.expected.x) << c.name;
    EXPECT_DOUBLE_EQ(at.y, c.expected.y) << c.name;
  }
}

}  // namespace
