// A window the person keeps on top is still a normal window: the real Zentile under openbox shows
// an xterm kept above (_NET_WM_STATE_ABOVE, set with wmctrl as a person's window menu sets it) in
// the desktop-windows grid and in the hot corner's strip, each with only normal windows (their
// default). The xterm is pure blue, and its thumbnail is looked for in the server's pixels of the
// grid's and the strip's windows: what the background shows of the screen is darkened, never pure.
#include <xcb/xcb.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "tests/platform/x11/zentile_desktop_windows_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileKeptAbove : public ZentileDesktopWindows {
 protected:
  // The largest of Zentile's shown windows but the background (the whole screen's) that `wanted`
  // takes: the grid (a preview panel beside it is smaller), or the strip at its corner.
  std::optional<OverlayWindowGeometry> panelWhere(const std::function<bool(const OverlayWindowGeometry&)>& wanted) {
    std::optional<OverlayWindowGeometry> largest;
    for (const auto& g : zentileWindows())
      if (!(g.x == 0 && g.y == 0 && g.width >= 640) && g.width > 100 && g.height > 40 && wanted(g) &&
          (!largest || g.width * g.height > largest->width * largest->height))
        largest = g;
    return largest;
  }
  // Pure blue in what the server shows of `panel`, of it what lies on the screen.
  bool showsBlue(std::optional<OverlayWindowGeometry> panel) {
    if (!panel) return false;
    OverlayWindowGeometry& g = *panel;
    const int right = std::min(g.x + g.width, 1280), bottom = std::min(g.y + g.height, 800);
    g.x = std::max(g.x, 0), g.y = std::max(g.y, 0);
    g.width = right - g.x, g.height = bottom - g.y;
    return g.width > 0 && g.height > 0 && pureCentre(g, 0).has_value();
  }
};

TEST_F(ZentileKeptAbove, AnXtermKeptOnTopIsInTheGridAndInTheCornersStrip) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms("", {{"dw-B", "blue"}});
  const std::string kept = windowOf("dw-B");
  run({"wmctrl", "-i", "-r", kept, "-b", "add,above"});
  ASSERT_TRUE(waitFor(
      [&] {
        return run({"xprop", "-id", kept, "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE") != std::string::npos;
      },
      10))
      << "the manager keeps B on top";
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                {"HotCornerLeftBottomCorner", PlistValue::integer(3)}},
               ";zentile.features.hot_corners.info=true");
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();

  // The grid: B's thumbnail among the others.
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  const auto grid = [&] { return panelWhere([](const OverlayWindowGeometry& g) { return g.x > 0 && g.y > 0; }); };
  ASSERT_TRUE(waitFor([&] { return grid().has_value(); }, 15)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return showsBlue(grid()); }, 15)) << "B's blue thumbnail in the grid\n" << fileText(output);
  run({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));

  // The strip at the left-bottom corner, reached in small relative steps as a mouse moves.
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{0, 799}, Point{-4, 4});
  const auto strip = [&] {
    return panelWhere([](const OverlayWindowGeometry& g) { return g.x <= 0 && g.y + g.height >= 800; });
  };
  ASSERT_TRUE(waitFor([&] { return strip().has_value(); }, 10)) << "the strip at the corner\n" << fileText(output);
  EXPECT_TRUE(waitFor([&] { return showsBlue(strip()); }, 10)) << "B's blue thumbnail in the strip\n"
                                                               << fileText(output);
}

}  // namespace
}  // namespace zentile_test
