// The real Zentile program's desktop-windows overlay held open under openbox: Escape closes the
// thumbnail's menu while the keys that hold the grid are still down. Checked with xdotool and
// xwininfo.
#include <string>

#include "tests/platform/x11/zentile_desktop_windows_fixture.h"

namespace zentile_test {
namespace {

class ZentileDesktopWindowsMenu : public ZentileDesktopWindowsBase {
 protected:
  ZentileDesktopWindowsMenu() : ZentileDesktopWindowsBase("openbox") {}
  // The grid: the largest of Zentile's windows not at the screen's origin (the background is).
  OverlayWindowGeometry grid() {
    OverlayWindowGeometry best;
    for (const auto& g : zentileWindows())
      if (!(g.x == 0 && g.y == 0) && g.width > 150 && g.height > 100 && g.width * g.height > best.width * best.height)
        best = g;
    return best;
  }
};

// Held open by Alt and Super, the grid's thumbnail menu closes on Escape, the keys still down, and
// leaves the grid as it was; letting the keys go then activates the thumbnail the right click chose.
TEST_F(ZentileDesktopWindowsMenu, EscapeWithTheKeysHeldClosesTheThumbnailsMenuLeavingTheGrid) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms();
  startZentile({});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return !grid().id.empty(); }, 15)) << fileText(output);
  // Over the first thumbnail once the grid rests at its frame.
  const OverlayWindowGeometry panel = restingPlace([&] { return grid(); });
  run({"xdotool", "mousemove", std::to_string(panel.x + panel.width / 8), std::to_string(panel.y + panel.height / 6)});
  const std::size_t before = zentileWindows().size();
  run({"xdotool", "click", "3"});
  ASSERT_TRUE(waitFor([&] { return zentileWindows().size() > before; }, 10)) << "a menu maps\n" << fileText(output);
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return zentileWindows().size() == before; }, 10)) << "the menu unmaps\n"
                                                                              << fileText(output);
  pump(0.3);
  const OverlayWindowGeometry after = grid();
  EXPECT_TRUE(after.x == panel.x && after.y == panel.y && after.width == panel.width && after.height == panel.height)
      << "the grid stays as it was";
  // The window the pointer selected, as Zentile logged it.
  const std::string all = fileText(output), mark = "the pointer selects window ";
  ASSERT_NE(all.rfind(mark), std::string::npos) << all;
  const std::string chosen =
      all.substr(all.rfind(mark) + mark.size(), all.find('\n', all.rfind(mark)) - all.rfind(mark) - mark.size());
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return windowOf(activeTitle()) == chosen; }, 10)) << activeTitle() << " for " << chosen;
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

}  // namespace
}  // namespace zentile_test
