// The real Zentile program's kept desktop-windows overlay while xterms end by themselves (their
// processes killed), under openbox and fluxbox on one monitor: the closed window's thumbnail leaves
// the open grid, a pick of a window that has just gone keeps the grid open, and the grid closes
// once nothing is left. Checked with xdotool, xprop and the grid window's own pixels.
#include <signal.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/x11/zentile_desktop_windows_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileDesktopWindowsClosing : public ZentileDesktopWindowsBase,
                                     public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileDesktopWindowsClosing() : ZentileDesktopWindowsBase(GetParam()) {}
  // The grid: the largest of Zentile's windows smaller than the screen.
  std::optional<OverlayWindowGeometry> grid() {
    std::optional<OverlayWindowGeometry> largest;
    for (const auto& g : zentileWindows())
      if (g.width > 150 && g.height > 100 && g.width < 1200 && g.height < 780 &&
          (!largest || g.width * g.height > largest->width * largest->height))
        largest = g;
    return largest;
  }
  // How many pixels of pure blue (0), green (1) or red (2) the window shows, read from its own image.
  // With `centre`, where their centre lies in the window.
  long purePixels(const std::string& id, int channel, std::pair<int, int>* centre = nullptr) {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) return xcb_disconnect(c), -1;
    const auto window = static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 0));
    long n = -1;
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
      xcb_get_image_reply_t* image = xcb_get_image_reply(
          c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, g->width, g->height, ~0u), nullptr);
      if (image && (image->depth == 24 || image->depth == 32) &&
          xcb_get_image_data_length(image) >= static_cast<int>(4 * g->width * g->height)) {
        const std::uint8_t* data = xcb_get_image_data(image);
        n = 0;
        long sx = 0, sy = 0;
        for (int i = 0; i < g->width * g->height; ++i) {
          const std::uint8_t* px = data + 4 * i;  // blue, green, red, pad or alpha
          bool pure = px[channel] > 220;
          for (int other = 0; other < 3; ++other) pure = pure && (other == channel || px[other] < 60);
          if (pure) sx += i % g->width, sy += i / g->width, ++n;
        }
        if (centre && n > 0) *centre = {static_cast<int>(sx / n), static_cast<int>(sy / n)};
      }
      std::free(image);
      std::free(g);
    }
    xcb_disconnect(c);
    return n;
  }
  // Ends the xterm's process, as when its program exits by itself.
  bool kill(const std::string& id) {
    const std::string property = run({"xprop", "-id", id, "_NET_WM_PID"});
    const auto at = property.find("= ");
    if (at == std::string::npos) return false;
    return ::kill(std::atoi(property.c_str() + at + 2), SIGKILL) == 0;
  }
  bool exists(const std::string& id) { return run({"xwininfo", "-id", id}).find("Map State") != std::string::npos; }
};

TEST_P(ZentileDesktopWindowsClosing, XtermsThatEndLeaveTheOpenGridAndAPickOfOneJustGoneKeepsIt) {
  constexpr int kBlue = 0, kGreen = 1, kRed = 2;
  ASSERT_FALSE(display.display().empty()) << "a private display";
  fourXterms("", {{"dw-A", "blue"}, {"dw-B", "red"}, {"dw-C", "green"}});
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsShowPreview", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  std::optional<OverlayWindowGeometry> shown;
  ASSERT_TRUE(waitFor(
      [&] {
        return (shown = grid()) && purePixels(shown->id, kBlue) > 100 && purePixels(shown->id, kRed) > 100 &&
               purePixels(shown->id, kGreen) > 100;
      },
      15))
      << "the grid shows A, B and C\n"
      << fileText(output);

  // B, the selection, ends: its thumbnail goes at once, the grid stays.
  const std::string b = windowOf("dw-B");
  ASSERT_TRUE(kill(b));
  ASSERT_TRUE(waitFor([&] { return !exists(b); }, 10));
  EXPECT_TRUE(waitFor([&] { return (shown = grid()) && purePixels(shown->id, kRed) == 0; }, 3))
      << "no red left in the grid\n"
      << fileText(output);
  ASSERT_TRUE(shown) << "the grid stays open";
  EXPECT_GT(purePixels(shown->id, kBlue), 100);
  EXPECT_GT(purePixels(shown->id, kGreen), 100);

  // C, selected by the pointer, ends and Return comes at once. Whichever Zentile hears first, no
  // picture of C is left: the pick takes the window after C (its notice came first), or finds C gone
  // and leaves the grid open without it; then Return picks the window now selected.
  const std::string c = windowOf("dw-C");
  std::pair<int, int> green;
  ASSERT_GT(purePixels(shown->id, kGreen, &green), 100);
  const std::size_t pointed = count("the pointer selects window " + c);
  run({"xdotool", "mousemove", std::to_string(shown->x + green.first), std::to_string(shown->y + green.second)});
  ASSERT_TRUE(waitFor([&] { return count("the pointer selects window " + c) > pointed; }, 10)) << fileText(output);
  ASSERT_TRUE(kill(c));
  run({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return !exists(c); }, 10));
  bool stayed = false;
  EXPECT_TRUE(waitFor(
      [&] {
        shown = grid();
        stayed = shown && purePixels(shown->id, kGreen) == 0 && purePixels(shown->id, kBlue) > 100;
        return stayed || !anyOverlayWindow();
      },
      5))
      << fileText(output);
  if (stayed) {
    EXPECT_TRUE(logged("is gone: its item is dropped")) << fileText(output);
    run({"xdotool", "key", "Return"});
  }
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "dw-A" || activeTitle() == "dw-D"; }, 10)) << activeTitle();
  // The kept picture of an activated window goes once the window is in front.
  const auto picture = [&] {
    for (const auto& g : zentileWindows())
      if (g.width > 150 && g.height > 100) return g.width * 10000 + g.height;
    return 0;
  };
  EXPECT_TRUE(waitFor([&] { return picture() == 0; }, 5)) << "no picture stays on the desktop: " << picture();

  // Open again with A and D; both end: the grid closes with the last one.
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return grid().has_value(); }, 15)) << fileText(output);
  const std::string a = windowOf("dw-A"), d = windowOf("dw-D");
  ASSERT_TRUE(kill(a));
  ASSERT_TRUE(waitFor([&] { return !exists(a); }, 10));
  EXPECT_TRUE(grid().has_value()) << "D is left";
  ASSERT_TRUE(kill(d));
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 5)) << "nothing left\n" << fileText(output);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ZentileDesktopWindowsClosing, ::testing::Values("openbox", "fluxbox"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zentile_test
