// The thumbnail menu's rules: which entries are on for the selected window, the move-to-display
// submenu with three displays, and where a menu asked for by a gesture opens.
#include <gtest/gtest.h>

#include "features/desktop_windows/actions/item_menu.h"

namespace desktop_windows {
namespace {

using platform::Point;
using platform::Rect;

TEST(ItemMenuTest, EntriesFollowTheSelectedWindow) {
  const auto other = [] {
    ItemMenuSubject s;
    s.selected = true;
    s.appRunning = true;
    s.hasElement = true;
    s.displayCount = 1;
    return s;
  };
  const auto own = [] {
    ItemMenuSubject s;
    s.selected = true;
    s.own = true;
    s.ownWindowKnown = true;
    s.displayCount = 2;
    return s;
  };
  struct Case {
    const char* name;
    ItemMenuSubject subject;
    bool front, minimize, close;
  };
  std::vector<Case> cases = {
      {"nothing selected", ItemMenuSubject{}, false, false, false},
      {"another application's window", other(), true, true, true},
  };
  ItemMenuSubject hidden = other();
  hidden.appHidden = true;
  cases.push_back({"a hidden application's window", hidden, true, false, true});
  ItemMenuSubject full = other();
  full.fullscreen = true;
  cases.push_back({"full screen", full, true, false, false});
  ItemMenuSubject gone = other();
  gone.appRunning = false;
  cases.push_back({"its application quit", gone, false, false, false});
  ItemMenuSubject panel = own();
  panel.ownClosable = false;  // a sheet is attached
  cases.push_back({"own panel that cannot minimise, with a sheet", panel, true, false, false});
  ItemMenuSubject unknown = own();
  unknown.ownWindowKnown = false;
  cases.push_back({"own window without its object", unknown, false, false, false});
  for (const Case& c : cases) {
    const ItemMenuState s = itemMenuState(c.subject);
    EXPECT_EQ(s.sendToFront, c.front) << c.name;
    EXPECT_EQ(s.minimize, c.minimize) << c.name;
    EXPECT_EQ(s.close, c.close) << c.name;
  }
  EXPECT_TRUE(itemMenuState(other()).moveDisplaysHidden) << "one display";
  EXPECT_FALSE(itemMenuState(own()).moveDisplaysHidden);
  ItemMenuSubject minimized = other();
  minimized.minimized = true;
  EXPECT_TRUE(itemMenuState(minimized).minimizeRestores);
}

TEST(ItemMenuTest, MoveToDisplaySubmenuWithThreeDisplays) {
  MoveDisplayInput in;
  in.displays = {{11, 0}, {22, 0}, {33, 4}};
  in.windowScreenIndex = 2;  // the window is on display 2
  in.hotKeyScreenID = 11;    // the overlay is on display 1
  in.menuScreenID = 11;
  in.displayFormat = "Display %@";
  in.currentDisplayText = "Current Display";
  const std::vector<MoveDisplayEntry> entries = moveDisplayEntries(in);
  const std::vector<MoveDisplayEntry> expected = {
      {"Current Display: 1", false, 1000, true},
      {"Display 1", true, 1000, false},
      {"Display 2", false, std::nullopt, false},  // the window's own display
      {"Display 3", false, std::nullopt, false},  // a tiled space takes only accessory windows
  };
  EXPECT_EQ(entries, expected);
  in.accessoryApp = true;
  EXPECT_EQ(moveDisplayEntries(in)[3].tag, 1002);
  in.blocked = true;  // full screen, a child window or its application gone
  for (const MoveDisplayEntry& e : moveDisplayEntries(in)) EXPECT_FALSE(e.tag) << e.title;
}

TEST(ItemMenuTest, AGestureMenuStaysInsideThePointersDisplay) {
  // Two displays side by side, menu bar 25 high; margins left 5, right 7, top 10; menu 200 wide.
  const std::vector<ItemMenuScreen> screens = {{Rect(0, 0, 1440, 900), Rect(0, 0, 1440, 875)},
                                               {Rect(1440, 0, 1280, 800), Rect(1440, 0, 1280, 800)}};
  struct Case {
    const char* name;
    Point pointer;
    Point expected;
    std::optional<std::size_t> screen;
  } cases[] = {
      {"in the middle", Point{700, 400}, Point{700, 400}, 0},
      {"at the right edge", Point{2700, 400}, Point{2513, 400}, 1},
      {"at the top", Point{300, 899}, Point{300, 890}, 0},
      {"on the boundary: the first display", Point{1440, 400}, Point{1233, 400}, 0},
      {"outside every display", Point{5000, 5000}, Point{5000, 5000}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<std::size_t> screen;
    const Point p = itemMenuLocation(c.pointer, 200, screens, 5, 7, 10, &screen);
    EXPECT_EQ(p.x, c.expected.x) << c.name;
    EXPECT_EQ(p.y, c.expected.y) << c.name;
    EXPECT_EQ(screen, c.screen) << c.name;
  }
}

}  // namespace
}  // namespace desktop_windows
