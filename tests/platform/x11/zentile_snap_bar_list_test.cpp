// The real Zentile and Zentile Preferences on a private display with openbox and an xterm: in the
// snap assignment sheet, driven by keys through XTest, the top edge is set to the snap bar, whose
// list opens, and its add menu gives it maximize and the left half. Dragging the xterm's title bar
// to the top edge then maps Zentile's snap bar with those two items, and releasing over the second
// puts the xterm in the left half of the work area, read by the test's own X connection.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/snap_sheet_fixture.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's hand on the pointer, through XTest, and its view of the windows of one process.
class SnapBarListHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  // The frames of the shown top-level windows (or their shown children, two levels down) whose
  // _NET_WM_PID is `pid`.
  std::vector<std::pair<xcb_window_t, Rect>> shownWindowsOf(std::uint32_t pid) {
    std::vector<std::pair<xcb_window_t, Rect>> out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* tops = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (const xcb_window_t w = windowOfProcess(tops[i], pid, 2)) out.emplace_back(w, frameOf(w));
    }
    return out;
  }
};

class ZentileShowsTheSnapBarMadeInTheSheet : public SnapSheetTest<SnapBarListHand> {
 protected:
  ZentileShowsTheSnapBarMadeInTheSheet() { keyDelay = 150; }
  // A value of Zentile's settings file; nothing while the key is not stored.
  PlistValue stored(const char* key) { return storedValue(key).value_or(PlistValue()); }
  std::string zentileWindows() {
    std::ostringstream out;
    for (const auto& [w, f] : hand.shownWindowsOf(static_cast<std::uint32_t>(zentile))) out << f << " ";
    return out.str();
  }
};

TEST_F(ZentileShowsTheSnapBarMadeInTheSheet, TheAddMenusItemsAreTheBarsAndItsSecondItemTakesTheRelease) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0; }, 10)) << "openbox is up";
  const Rect screen = hand.root();
  const Rect area = hand.workArea();
  ASSERT_NO_FATAL_FAILURE(startWithTheSheet("barred xterm", "50x12+900+200"));

  // The keyboard starts at the top edge's pop-up: "Snap Bar" opens the bar's empty list, whose
  // table takes the keys.
  keys(sheet, {"S", "n", "a", "p"});
  ASSERT_TRUE(waitFor([&] { return stored("WindowOperationWindowSnapTopEdge").toInt() == 500; }, 5))
      << fileText(settingsLog);
  pump(0.5);
  // Past the table to the add button; its menu opens with maximize first, then maximize slim,
  // customize and, past a separator, the left half.
  ASSERT_TRUE(keysOpeningMenu(sheet, {"Tab", "space"})) << "the add menu never took the keys";
  keys(sheet, {"Down", "Return"}, false);
  ASSERT_TRUE(waitFor(
      [&] {
        return stored("WindowOperationWindowSnapTopEdgeSnapBarList") == PlistValue::array({PlistValue::integer(101)});
      },
      5))
      << fileText(settingsLog);
  const std::size_t written = fileText(log).size();
  ASSERT_TRUE(keysOpeningMenu(sheet, {"space"})) << "the add menu never took the keys again";
  keys(sheet, {"Down", "Down", "Down", "Down", "Return"}, false);
  ASSERT_TRUE(waitFor(
      [&] {
        return stored("WindowOperationWindowSnapTopEdgeSnapBarList") ==
               PlistValue::array({PlistValue::integer(101), PlistValue::integer(103)});
      },
      5))
      << fileText(settingsLog);
  ASSERT_TRUE(waitFor([&] { return zentileRead("WindowOperationWindowSnapTopEdgeSnapBarList", written); }, 10))
      << fileText(log);

  // The xterm above the settings windows, its title bar dragged to the middle of the top edge.
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.5);
  const Rect frame = hand.frameOf(xterm);
  const Point from{frame.minX() + 60, (frame.minY() + hand.clientOrigin(xterm).y) / 2};
  const Point to{screen.midX(), 0};
  hand.moveTo(from);
  pump(0.1);
  hand.button(true);
  pump(0.1);
  for (int i = 1; i <= 16; ++i) {
    hand.moveTo(Point{from.x + (to.x - from.x) * i / 16, from.y + (to.y - from.y) * i / 16});
    pump(0.03);
  }
  // A row of two items (39 wide within margins of 7) along the top, its first item under the pointer.
  Rect bar;
  ASSERT_TRUE(waitFor(
      [&] {
        for (const auto& [w, f] : hand.shownWindowsOf(static_cast<std::uint32_t>(zentile))) {
          if (f.minY() <= 12 && f.size.width >= 80 && f.size.width <= 110 && f.size.height < 70 && f.minX() < to.x &&
              f.maxX() > to.x) {
            bar = f;
            return true;
          }
        }
        return false;
      },
      10))
      << "a bar of two items along the top; Zentile's windows: " << zentileWindows() << "\n"
      << fileText(log);
  // Over the second item, then release.
  hand.moveTo(Point{bar.minX() + 7 + 39 + 19, bar.midY()});
  pump(0.3);
  hand.button(false);
  const Rect leftHalf(area.minX(), area.minY(), area.size.width / 2, area.size.height);
  Rect last;
  auto since = std::chrono::steady_clock::now();
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect now = hand.frameOf(xterm);
        if (!(now == last)) {
          last = now;
          since = std::chrono::steady_clock::now();
          return false;
        }
        return xtermFills(now, leftHalf) && std::chrono::steady_clock::now() - since > std::chrono::milliseconds(600);
      },
      10))
      << last << " for the bar's second item, " << leftHalf << "\n"
      << fileText(log);
}

}  // namespace
}  // namespace zentile_test
