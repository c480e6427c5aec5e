// The real Zentile under openbox on two RandR monitors, the right one taken away while the
// desktop-windows grid or the window list is held open on it, or while the corner strip shows at its
// corner with the pointer resting there: each closes at once (keys still held, the pointer still in
// the corner), leaving no window of Zentile's shown (none on the area no monitor shows now), and the
// person's window keeps the keyboard; letting the keys go then switches nothing. Checked with X
// queries of the test's own: Zentile's shown windows, the active window and the input focus.
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/zentile_desktop_windows_fixture.h"

namespace zentile_test {
namespace {

class ZentileDisplayChange : public ZentileDesktopWindows {
 protected:
  // Zentile's shown windows that were not shown at rest.
  std::vector<OverlayWindowGeometry> shownBeyond(const std::vector<std::string>& rest) {
    std::vector<OverlayWindowGeometry> beyond;
    for (const OverlayWindowGeometry& g : zentileWindows())
      if (std::find(rest.begin(), rest.end(), g.id) == rest.end()) beyond.push_back(g);
    return beyond;
  }
  std::vector<std::string> shownIds() {
    std::vector<std::string> ids;
    for (const OverlayWindowGeometry& g : zentileWindows()) ids.push_back(g.id);
    return ids;
  }
  // The right monitor taken away, or put back, and Zentile told of it.
  void setRightMonitor(bool present) {
    const std::size_t before = count("the screens' change was told");
    if (present) {
      setRandrMonitor(*randr_, "ZENTILE-DW-RIGHT", false, Rect(640, 0, 640, 800), XCB_NONE);
    } else {
      xcb_randr_delete_monitor(randr_->xcb(), randr_->root(), randr_->atom("ZENTILE-DW-RIGHT"));
      xcb_flush(randr_->xcb());
    }
    ASSERT_TRUE(waitFor([&] { return count("the screens' change was told") > before; }, 10)) << fileText(output);
  }
  std::string describe(const std::vector<OverlayWindowGeometry>& windows) {
    std::string out;
    for (const auto& g : windows)
      out += g.id + " " + std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" +
             std::to_string(g.y) + "; ";
    return out;
  }

  OutsideHand view{display.display()};
};

struct HeldPanel {
  const char* name;
  std::vector<std::string> hold;     // xdotool keydowns, then Tab
  std::vector<std::string> release;  // xdotool keyups
};

TEST_F(ZentileDisplayChange, AMonitorTakenAwayClosesTheHeldGridAndListAndTheKeyboardStaysWithThePersonsWindow) {
  ASSERT_TRUE(display.managerAnnounced()) << display.managerReport();
  ASSERT_TRUE(splitIntoTwoMonitors());
  ASSERT_NO_FATAL_FAILURE(fourXterms());
  startZentile({}, ";zentile.platform.x11.debug=true");
  ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 30)) << fileText(output);
  const xcb_window_t d = static_cast<xcb_window_t>(std::strtoul(windowOf("dw-D").c_str(), nullptr, 10));

  const HeldPanel panels[] = {
      {"the desktop-windows grid", {"keydown", "alt", "keydown", "super"}, {"keyup", "super", "keyup", "alt"}},
      {"the window list", {"keydown", "alt"}, {"keyup", "alt"}},
  };
  for (const HeldPanel& p : panels) {
    SCOPED_TRACE(p.name);
    if (!twoMonitorsExist()) {
      ASSERT_NO_FATAL_FAILURE(setRightMonitor(true));
    }
    // The person works on the right monitor, where the panel opens.
    run({"xdotool", "windowactivate", "--sync", windowOf("dw-D")});
    run({"xdotool", "mousemove", "1000", "700"});
    ASSERT_TRUE(waitFor([&] { return activeTitle() == "dw-D"; }, 10)) << activeTitle();
    const std::vector<std::string> rest = shownIds();
    std::vector<std::string> hold = p.hold;
    hold.insert(hold.begin(), "xdotool");
    run(hold);
    run({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor(
        [&] {
          for (const auto& g : shownBeyond(rest))
            if (g.x + g.width / 2 >= 640 && g.width >= 150) return true;
          return false;
        },
        10))
        << "nothing opened on the right monitor: " << describe(zentileWindows()) << "\n"
        << fileText(output);

    ASSERT_NO_FATAL_FAILURE(setRightMonitor(false));
    EXPECT_TRUE(waitFor([&] { return shownBeyond(rest).empty(); }, 10))
        << "still shown with the keys held: " << describe(shownBeyond(rest));
    EXPECT_TRUE(waitFor([&] { return view.frameOf(view.inputFocus()) == view.frameOf(d); }, 10))
        << "the keyboard is with " << view.inputFocus() << ", active " << activeTitle();
    std::vector<std::string> release = p.release;
    release.insert(release.begin(), "xdotool");
    run(release);
    EXPECT_EQ(activeTitle(), "dw-D") << "letting the keys go switches nothing";
    EXPECT_TRUE(shownBeyond(rest).empty()) << describe(shownBeyond(rest));
  }
}

// The corner strip at the right monitor's right-bottom corner, the pointer resting in the corner as
// the monitor goes: the strip closes at once, not when the pointer leaves.
TEST_F(ZentileDisplayChange, AMonitorTakenAwayClosesTheCornerStripWhileThePointerStays) {
  ASSERT_TRUE(display.managerAnnounced()) << display.managerReport();
  ASSERT_TRUE(splitIntoTwoMonitors());
  ASSERT_NO_FATAL_FAILURE(fourXterms());
  startZentile({{"FlagHotCornerMouseGesture", platform::PlistValue::boolean(true)},
                {"HotCornerRightBottomCorner", platform::PlistValue::integer(3)}},
               ";zentile.platform.x11.debug=true;zentile.features.hot_corners.info=true");
  ASSERT_TRUE(waitFor([&] { return logged("window tracking took in") && logged("hot corners watch"); }, 30))
      << fileText(output);
  const std::vector<std::string> rest = shownIds();
  view.moveTo(Point{1000, 600});
  view.moveTo(Point{1279, 799});
  ASSERT_TRUE(waitFor([&] { return logged("fired: cycle-windows strip"); }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return !shownBeyond(rest).empty(); }, 10)) << "the strip at the corner";

  ASSERT_NO_FATAL_FAILURE(setRightMonitor(false));
  EXPECT_TRUE(waitFor([&] { return shownBeyond(rest).empty(); }, 10))
      << "still shown with the pointer in the corner: " << describe(shownBeyond(rest)) << "\n"
      << fileText(output);
  EXPECT_EQ(activeTitle(), "dw-A") << "the person's window stays active";
}

}  // namespace
}  // namespace zentile_test
