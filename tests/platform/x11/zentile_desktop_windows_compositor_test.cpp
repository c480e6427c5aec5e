// The desktop-windows grid's dimmed background while a compositing manager (xcompmgr) ends and
// starts again under the open grid, under openbox: a #CC0000 xterm beside the grid stays darkened
// red where the background covers it, never black. The pixels are read from the file Xvfb keeps
// its screen in (-fbdir), past every client and the compositing manager.
#include <xcb/xcb.h>

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/platform/x11/framebuffer_file.h"
#include "tests/platform/x11/zentile_desktop_windows_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// A folder of its own for the server's screen file, made before the server starts.
std::string& framebufferFolderMade() {
  static std::string folder;
  return folder;
}
std::string makeFramebufferFolder() {
  char pattern[] = "/tmp/zentile-fb-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  framebufferFolderMade() = made ? made : "";
  return framebufferFolderMade();
}

class ZentileDesktopWindowsCompositor : public ZentileDesktopWindowsBase {
 protected:
  ZentileDesktopWindowsCompositor()
      : ZentileDesktopWindowsBase("openbox", makeFramebufferFolder()), framebuffer_(framebufferFolderMade()) {}
  ~ZentileDesktopWindowsCompositor() override {
    stopCompositor();
    std::error_code ec;
    if (!framebuffer_.empty()) std::filesystem::remove_all(framebuffer_, ec);
  }
  // Whether a compositing manager owns the screen's selection, as another client sees it.
  bool compositorRuns() {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(c)) {
      const char* name = "_NET_WM_CM_S0";
      Reply<xcb_intern_atom_reply_t> atom{
          xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr)};
      Reply<xcb_get_selection_owner_reply_t> owner{
          atom ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr) : nullptr};
      owned = owner && owner->owner != XCB_WINDOW_NONE;
    }
    xcb_disconnect(c);
    return owned;
  }
  void startCompositor() {
    compositor_ = spawnWithEnv({"xcompmgr"}, {"DISPLAY=" + display.display()});
    children_.push_back(compositor_);
  }
  void stopCompositor() {
    if (compositor_ <= 0) return;
    ::kill(compositor_, SIGTERM);
    waitForExit(compositor_, 10);
    compositor_ = -1;
  }
  std::optional<std::array<int, 3>> shown(int x, int y) {
    const FramebufferFile screen(framebuffer_ + "/Xvfb_screen0");
    if (!screen.valid() || x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) return std::nullopt;
    const QColor c = screen.pixel(x, y);
    return std::array<int, 3>{c.red(), c.green(), c.blue()};
  }
  static bool darkenedRed(const std::optional<std::array<int, 3>>& c) {
    return c && (*c)[0] >= 30 && (*c)[0] <= 190 && (*c)[1] < 20 && (*c)[2] < 20;
  }
  static std::string named(const std::optional<std::array<int, 3>>& c) {
    return c ? std::to_string((*c)[0]) + "," + std::to_string((*c)[1]) + "," + std::to_string((*c)[2]) : "unread";
  }

  std::string zentileWindowsText() {
    std::string out;
    for (const auto& g : zentileWindows())
      out += g.id + " " + std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
             std::to_string(g.height) + "\n";
    return out;
  }

  std::string framebuffer_;
  pid_t compositor_ = -1;
};

TEST_F(ZentileDesktopWindowsCompositor, TheBackgroundKeepsItsPictureAsTheCompositingManagerEndsAndStarts) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_FALSE(framebuffer_.empty());
  startCompositor();
  ASSERT_TRUE(waitFor([&] { return compositorRuns(); }, 20)) << "xcompmgr holds the screen";
  fourXterms();
  startXterm("dw-red", "30x4+1060+700", "#CC0000");
  // A point inside the red xterm's client area, well away from its text and the grid.
  const std::string info = run({"xwininfo", "-id", windowOf("dw-red")});
  const auto field = [&info](const std::string& name) {
    const auto at = info.find(name);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
  };
  const int x = field("Absolute upper-left X:") + field("Width:") - 10;
  const int y = field("Absolute upper-left Y:") + field("Height:") - 10;
  ASSERT_TRUE(waitFor([&] {
    const auto c = shown(x, y);
    return c && (*c)[0] == 0xCC && (*c)[1] == 0 && (*c)[2] == 0;
  })) << "the red xterm shown: "
      << named(shown(x, y));

  // No large preview over the selected window, which may be the red one.
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsShowPreview", PlistValue::boolean(false)}});
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return darkenedRed(shown(x, y)); }, 15))
      << "darkened behind the grid: " << named(shown(x, y)) << "\n"
      << fileText(output) << zentileWindowsText();

  // The compositing manager ends: the background shows the desktop as held at the opening.
  stopCompositor();
  ASSERT_TRUE(waitFor([&] { return !compositorRuns(); }, 10));
  ASSERT_TRUE(waitFor([&] { return logged("a compositing manager ended under the open grid"); }, 10))
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return darkenedRed(shown(x, y)); }, 10))
      << "still darkened red without the compositing manager: " << named(shown(x, y));

  // And one starts again: the background keeps that picture.
  startCompositor();
  ASSERT_TRUE(waitFor([&] { return compositorRuns(); }, 20));
  ASSERT_TRUE(waitFor([&] { return logged("a compositing manager started under the open grid"); }, 10))
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return darkenedRed(shown(x, y)); }, 10))
      << "still darkened red under the new compositing manager: " << named(shown(x, y));
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

}  // namespace
}  // namespace zentile_test
