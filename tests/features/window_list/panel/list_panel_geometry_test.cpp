// The list panel's screen, size, place and control frames as tables of numbers: the 1440 x 900
// screen at the three size scales, a narrow screen, degenerate frames, the scroller's room, the
// pointer target and the control area on old and new systems.
#include <gtest/gtest.h>

#include "ui/list_panel_geometry.h"

namespace {

using platform::Point;
using platform::Rect;
using window_list::PanelGeometryInputs;

PanelGeometryInputs oldScreen1440(double scale, bool controller) {
  PanelGeometryInputs in;
  in.screen = Rect{0, 0, 1440, 900};
  in.visible = Rect{0, 70, 1440, 808};
  in.menuBarHeight = 22;
  in.listWidth = 360;
  in.sizeScale = scale;
  in.enableController = controller;
  return in;
}

TEST(ListPanelGeometryTest, SizeAndPlaceFollowScreenScaleAndControlArea) {
  PanelGeometryInputs narrow = oldScreen1440(0, false);
  narrow.screen = narrow.visible = Rect{0, 0, 700, 600};
  struct Case {
    const char* name;
    PanelGeometryInputs in;
    double imageWidth, imageHeight, listWidth, listHeight;
    Rect frame;
  };
  // clang-format off
  const Case cases[] = {
    {"default",               oldScreen1440(0, false),  802, 450, 360, 524, Rect{126, 163, 1187, 604}},
    {"control area on",       oldScreen1440(0, true),   802, 450, 360, 554, Rect{126, 133, 1187, 634}},
    {"scale 1 hits the width", oldScreen1440(1, false), 1009, 567, 360, 641, Rect{23, 105, 1394, 721}},
    {"scale -1 keeps 480",    oldScreen1440(-1, false), 480, 270, 360, 344, Rect{287, 253, 865, 424}},
    // The image keeps 480 points and the list shrinks to 240: wider than the screen.
    {"narrow screen",         narrow,                   480, 412, 240, 486, Rect{-23, 32, 745, 566}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto g = window_list::panelGeometry(c.in);
    EXPECT_EQ(g.imageWidth, c.imageWidth);
    EXPECT_EQ(g.imageHeight, c.imageHeight);
    EXPECT_EQ(g.listWidth, c.listWidth);
    EXPECT_EQ(g.listHeight, c.listHeight);
    EXPECT_EQ(g.panelFrame, c.frame);
  }
  // The control area's extra 30 points grow the panel downwards: the top edge stays.
  const auto off = window_list::panelGeometry(oldScreen1440(0, false)).panelFrame;
  const auto on = window_list::panelGeometry(oldScreen1440(0, true)).panelFrame;
  EXPECT_EQ(off.origin.y + off.size.height, 767);
  EXPECT_EQ(on.origin.y + on.size.height, 767);
}

TEST(ListPanelGeometryTest, ScreenShapeByExclusionsClampedAndNeverDegenerate) {
  struct Case {
    const char* name;
    Rect screen, visible;
    bool menuBar, dock;
    double ratio;
  };
  // clang-format off
  const Case cases[] = {
    {"both left out",       Rect{0, 0, 1440, 900}, Rect{0, 70, 1440, 808}, true,  true,  1440.0 / 808},
    {"menu bar only",       Rect{0, 0, 1440, 900}, Rect{0, 70, 1440, 808}, true,  false, 1440.0 / 878},
    {"dock only",           Rect{0, 0, 1440, 900}, Rect{0, 70, 1440, 808}, false, true,  1440.0 / 830},
    {"neither",             Rect{0, 0, 1440, 900}, Rect{0, 70, 1440, 808}, false, false, 1.6},
    {"tall portrait",       Rect{0, 0, 100, 2000}, Rect{0, 0, 100, 2000},  true,  true,  0.1},
    {"very wide",           Rect{0, 0, 9000, 300}, Rect{0, 0, 9000, 300},  true,  true,  10},
    {"zero visible frame",  Rect{0, 0, 1440, 900}, Rect{},                 true,  true,  1.6},
    {"zero screen too",     Rect{},                Rect{},                 false, false, 1.6},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelGeometryInputs in;
    in.screen = c.screen;
    in.visible = c.visible;
    in.excludeMenuBar = c.menuBar;
    in.excludeDock = c.dock;
    EXPECT_DOUBLE_EQ(window_list::listScreenRatio(in), c.ratio);
  }
  // A screen that is not there still gives a finite panel.
  const auto g = window_list::panelGeometry(PanelGeometryInputs{});
  EXPECT_EQ(g.imageWidth, 480);
  EXPECT_EQ(g.imageHeight, 300);
}

TEST(ListPanelGeometryTest, RowsLeaveRoomForAScrollerOnlyWhenTheContentOutgrowsTheList) {
  const auto g = window_list::panelGeometry(oldScreen1440(0, false));  // list 360 x 524
  const auto m = window_list::listPanelMetrics(1300);                  // rows 36, gaps 10
  // Without sections the room is 524 - 2 x 10 = 504: 14 rows fill exactly 504.
  auto fit = window_list::listRowSizing(g, m, 14, std::nullopt, 10, -2, false, 15);
  EXPECT_FALSE(fit.visibleScroller);
  EXPECT_EQ(fit.itemWidth, 360);
  EXPECT_EQ(fit.headerSize, platform::Size{});
  auto over = window_list::listRowSizing(g, m, 15, std::nullopt, 10, -2, false, 15);
  EXPECT_TRUE(over.visibleScroller);
  EXPECT_EQ(over.itemWidth, 345);
  // Overlay scrollers take no room.
  EXPECT_EQ(window_list::listRowSizing(g, m, 15, std::nullopt, 10, -2, true, 15).itemWidth, 360);
  // Sections: 12 rows + 2 headers + 1 gap = 432 + 40 + 10 = 482, room 524 - 20 + 2 = 506.
  auto sections = window_list::listRowSizing(g, m, 12, 2, 10, -2, false, 15);
  EXPECT_FALSE(sections.visibleScroller);
  EXPECT_EQ(sections.headerSize, (platform::Size{360, 20}));
  EXPECT_EQ(sections.footerSize, (platform::Size{360, 10}));
  EXPECT_TRUE(window_list::listRowSizing(g, m, 13, 2, 10, -2, false, 15).visibleScroller);
}

TEST(ListPanelGeometryTest, PointerTargetLiesOnThePanelShownEvenOnANarrowScreen) {
  const auto m = window_list::listPanelMetrics(1300);
  const auto g = window_list::panelGeometry(oldScreen1440(0, false));
  // x = floor(360 + 93), y = ceil(524 - 54 - 20 - 10 + 2) into the panel at (126, 163).
  EXPECT_EQ(window_list::listPointerTarget(g, m, 10, -2), (Point{126 + 453, 163 + 442}));
  PanelGeometryInputs narrow = oldScreen1440(0, false);
  narrow.screen = narrow.visible = Rect{0, 0, 700, 600};
  const auto n = window_list::panelGeometry(narrow);
  const Point p = window_list::listPointerTarget(n, m, 10, -2);
  // Inside the list, right of its left edge by 93 points, whatever the image was cut to.
  EXPECT_EQ(p.x, n.panelFrame.origin.x + n.listWidth + 93);
  EXPECT_GT(p.y, n.panelFrame.origin.y);
  EXPECT_LT(p.y, n.panelFrame.origin.y + n.listHeight);
}

TEST(ListPanelGeometryTest, ControlAreaSharesTheImageWidth) {
  struct Case {
    double width;
    std::int32_t version;
    double button, slider;
  };
  // clang-format off
  const Case cases[] = {
    {504,  1015, 71, 225},  // 72 is even on an old system
    {504,  1300, 70, 226},  // 71 is odd on a new one
    {1000, 1300, 98, 638},  // room enough: the full widths
    {40,   1300, 0,  0},    // never negative
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const auto w = window_list::controlAreaWidths(c.width, window_list::listPanelMetrics(c.version),
                                                  window_list::isNewListLook(c.version));
    EXPECT_EQ(w.buttonWidth, c.button);
    EXPECT_EQ(w.sliderWidth, c.slider);
  }
}

TEST(ListPanelGeometryTest, ControlLayoutPlacesTheSearchRowImageBlockAndFilterBar) {
  const auto g = window_list::panelGeometry(oldScreen1440(0, false));
  window_list::ListLayoutInputs in;
  in.systemVersion = 1015;
  double room = -1;
  const auto filters = [&](double r) {
    room = r;
    return std::pair(179.0, 121.0);
  };
  const auto l = window_list::layoutListControls(g, Rect{0, 0, 1440, 900}, in, filters);
  EXPECT_EQ(l.imageView, (Rect{361, 50, 826, 474}));
  EXPECT_EQ(l.titleField, (Rect{371, 20, 806, 22}));   // control area off: title at 20
  EXPECT_EQ(l.searchField, (Rect{15, 533, 336, 22}));  // 9 points before the list's edge
  EXPECT_FALSE(l.orderButtonsShown);
  EXPECT_EQ(l.windowMinimizedHidden, (Rect{1140, 532, 35, 24}));
  // Bar: right edge 1174 - condition 40 - 10 - left 161 - the small icon 16.
  EXPECT_EQ(room, 947);
  EXPECT_EQ(l.spaceControl.origin.x, 161);
  EXPECT_EQ(l.appControl.origin.x, 161 + 179 + 5);
  EXPECT_EQ(l.conditionControl.origin.x, 345 + 121 + 5);
  EXPECT_TRUE(l.minHideIconShown);
  EXPECT_EQ(l.minHideIcon, (Rect{471 + 40 + 4, l.conditionControl.origin.y + 5, 12, 12}));
  // The hidden filter controls and the control area lie outside the panel.
  EXPECT_FALSE(l.minimizedShown);
  EXPECT_GE(l.minimizedControl.origin.x, g.panelWidth);
  EXPECT_GE(l.hiddenControl.origin.x, g.panelWidth);
  EXPECT_EQ(l.controlButtons[0].origin.y, -27);
  EXPECT_FALSE(l.controlAreaShown);
  EXPECT_EQ(l.expandOffPanel, (Rect{8, 900 - 8 - 40, 40, 40}));

  // The fixed order shows its buttons and the field ends 6 points before the up button.
  in.orderTag = 5;
  in.showMinimized = in.showHidden = true;
  in.enableController = true;
  const auto fixed = window_list::layoutListControls(g, Rect{0, 0, 1440, 900}, in, filters);
  EXPECT_TRUE(fixed.orderButtonsShown);
  EXPECT_EQ(fixed.orderDownButton, (Rect{360 - 7 - 31, 529, 31, 29}));
  EXPECT_EQ(fixed.searchField.origin.x + fixed.searchField.size.width, fixed.orderUpButton.origin.x - 6);
  EXPECT_EQ(room, 1174 - 40 - 10 - 161 - 63 - 63);
  EXPECT_EQ(fixed.minimizedControl.origin.x, 471);
  EXPECT_EQ(fixed.hiddenControl.origin.x, 471 + 58 + 5);
  EXPECT_FALSE(fixed.minHideIconShown);
  EXPECT_EQ(fixed.controlButtons[0].origin.y, 3);
}

platform::ScreenInfo listScreenInfo(Rect frame, Rect visible, double scale, std::uint32_t id) {
  platform::ScreenInfo s;
  s.frame = frame;
  s.visibleFrame = visible;
  s.backingScaleFactor = scale;
  s.displayId = id;
  return s;
}

TEST(ListPanelGeometryTest, ScreenChoiceByDisplayPosition) {
  const auto a = listScreenInfo(Rect{0, 0, 1440, 900}, Rect{0, 0, 1440, 876}, 1, 1);
  const auto b = listScreenInfo(Rect{1442, 0, 1920, 1080}, Rect{1442, 0, 1920, 1080}, 2, 2);
  struct Case {
    const char* name;
    std::int64_t position;
    std::vector<platform::ScreenInfo> screens;
    Point pointer;
    std::uint32_t chosen;
  };
  // clang-format off
  const Case cases[] = {
    {"default: main",            1, {a, b}, Point{10, 10},     2},
    {"0: main",                  0, {a, b}, Point{10, 10},     2},
    {"above 3: main",            9, {a, b}, Point{10, 10},     2},
    {"primary",                  3, {a, b}, Point{2000, 10},   1},
    {"primary of none: main",    3, {},     Point{10, 10},     2},
    {"pointer",                  2, {a, b}, Point{10, 10},     1},
    {"pointer on an edge",       2, {a, b}, Point{1440, 900},  1},
    {"pointer in the gap, near", 2, {a, b}, Point{1440.5, 5},  1},
    {"pointer in the gap, far",  2, {a, b}, Point{1441.5, 5},  2},
    {"pointer off every screen", 2, {a, b}, Point{-50, -50},   2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_list::ListScreenInputs in;
    in.displayPosition = c.position;
    in.screens = c.screens;
    in.mainScreen = b;
    in.pointer = c.pointer;
    const auto s = window_list::chooseListScreen(in);
    ASSERT_TRUE(s.found);
    EXPECT_EQ(static_cast<std::uint32_t>(s.screenID), c.chosen);
  }
  // No screen at all: zero frames and id -1.
  const auto none = window_list::chooseListScreen({});
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.screenID, -1);
  EXPECT_EQ(none.frame, Rect{});
}

TEST(ListPanelGeometryTest, ResolutionScaleAndDisplayNumbers) {
  const auto right = listScreenInfo(Rect{0, 0, 1440, 900}, Rect{0, 0, 1440, 900}, 2, 7);
  const auto left = listScreenInfo(Rect{-1920, 0, 1920, 1080}, Rect{-1920, 0, 1920, 1080}, 3, 9);
  window_list::ListScreenInputs in;
  in.screens = {right};
  in.mainScreen = right;
  in.separateSpaces = true;
  auto one = window_list::chooseListScreen(in);
  EXPECT_EQ(one.resolution, 144);
  EXPECT_EQ(one.imageScaleFactor, 2);
  EXPECT_FALSE(one.imageHasResolution);
  EXPECT_FALSE(one.displayNumbers);  // a single screen is never numbered

  in.screens = {right, left};
  in.mainScreen = left;  // 216 dpi
  auto two = window_list::chooseListScreen(in);
  EXPECT_EQ(two.imageScaleFactor, 1);
  EXPECT_TRUE(two.imageHasResolution);
  ASSERT_TRUE(two.displayNumbers);
  // Left to right: the left screen is display 1 though the system lists it second.
  EXPECT_EQ(*two.displayNumbers, (std::map<std::string, std::uint32_t>{{"9", 1}, {"7", 2}}));
  in.separateSpaces = false;
  EXPECT_FALSE(window_list::chooseListScreen(in).displayNumbers);
}

TEST(ListPanelGeometryTest, NowSpaceMarkShowsTheDesktopNumberOrTheFullScreenApplications) {
  const auto space = [](std::int64_t id, std::int32_t index, std::int64_t type, std::int64_t pid,
                        std::vector<std::int64_t> pids) {
    MyMethod::ManagedSpaceRecord r;
    r.id64 = id;
    r.spaceIndex = index;
    r.type = type;
    r.pid = pid;
    r.pidArray = std::move(pids);
    return r;
  };
  const std::vector spaces{space(10, 3, 0, 0, {}), space(11, 0, 1, 400, {}), space(12, 0, 4, 0, {500, 501}),
                           space(13, 0, 1, 0, {})};
  struct Case {
    std::int64_t id;
    window_list::NowSpaceMark mark;
  };
  const Case cases[] = {{10, {3, 0, 0}}, {11, {0, 400, 0}}, {12, {0, 500, 501}}, {13, {0, 0, 0}}, {99, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto m = window_list::nowSpaceMark(spaces, c.id);
    EXPECT_EQ(m.index, c.mark.index);
    EXPECT_EQ(m.pid, c.mark.pid);
    EXPECT_EQ(m.pid2, c.mark.pid2);
  }
}

}  // namespace
