// zentile_desktop_windows_fixture.h: the real Zentile program on a private display under a window
// manager, for the desktop-windows overlay's end-to-end scenarios: xterms A (focused), B and C on
// the left of two monitors (RandR, 640 x 800 each), D on the right; Zentile's mapped windows, the
// focus and the server's pixels read over a connection of the test's own.
#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

struct OverlayWindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  std::string id;
  bool samePlace(const OverlayWindowGeometry& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

class ZentileDesktopWindowsBase : public X11Test {
 protected:
  explicit ZentileDesktopWindowsBase(const std::string& manager, const std::string& framebufferDir = "")
      : display(manager, false, "1280x800x24", framebufferDir) {}
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  // A panel `find` names, once it has stopped gliding to its frame (the same place twice in a row).
  OverlayWindowGeometry restingPlace(const std::function<OverlayWindowGeometry()>& find) {
    OverlayWindowGeometry g = find();
    waitFor(
        [&] {
          pump(0.3);
          const OverlayWindowGeometry now = find();
          const bool resting = now.samePlace(g);
          g = now;
          return resting;
        },
        10);
    return g;
  }
  // Two monitors side by side on the private display, made before Zentile starts on a connection
  // held for the test's life: the server deletes a client's monitors as the client disconnects.
  bool splitIntoTwoMonitors() {
    randr_ = platform::x11::Connection::open(display.display().c_str());
    if (!randr_) return false;
    xcb_connection_t* c = randr_->xcb();
    Reply<xcb_randr_get_screen_resources_current_reply_t> res{xcb_randr_get_screen_resources_current_reply(
        c, xcb_randr_get_screen_resources_current(c, randr_->root()), nullptr)};
    if (!res || xcb_randr_get_screen_resources_current_outputs_length(res.get()) == 0) return false;
    const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(res.get())[0];
    return setRandrMonitor(*randr_, "ZENTILE-DW-LEFT", true, Rect(0, 0, 640, 800), output) != XCB_ATOM_NONE &&
           setRandrMonitor(*randr_, "ZENTILE-DW-RIGHT", false, Rect(640, 0, 640, 800), XCB_NONE) != XCB_ATOM_NONE &&
           twoMonitorsExist();
  }
  // Whether the server lists both monitors, read on a connection of this check's own.
  bool twoMonitorsExist() {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    bool left = false, right = false;
    if (!xcb_connection_has_error(c)) {
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
      Reply<xcb_randr_get_monitors_reply_t> r{
          xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr)};
      for (auto it = r ? xcb_randr_get_monitors_monitors_iterator(r.get()) : xcb_randr_monitor_info_iterator_t{};
           r && it.rem > 0; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& m = *it.data;
        left = left || (m.x == 0 && m.y == 0 && m.width == 640 && m.height == 800);
        right = right || (m.x == 640 && m.y == 0 && m.width == 640 && m.height == 800);
      }
    }
    xcb_disconnect(c);
    return left && right;
  }
  void startZentile(const std::map<std::string, platform::PlistValue>& settings, const std::string& moreLogging = "") {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The cells' application icons only where a test asks for them: xterm's is drawn in the pure red
    // and blue these tests tell the windows' pictures by.
    platform::PlistDictionary d{{"FlagHotKeyCycleWindowsShowAppIcon", platform::PlistValue::boolean(false)}};
    for (const auto& [key, value] : settings) d[key] = value;
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(
        display.display(), configDir.path().toStdString(), output,
        "zentile.app.info=true;zentile.features.desktop_windows.info=true;zentile.features.desktop_windows.debug=true" +
            moreLogging);
    children_.push_back(zentile);
  }
  bool logged(const std::string& text) const { return fileText(output).find(text) != std::string::npos; }
  std::string windowOf(const std::string& title) {
    const auto ids = display.searchWindows({"--onlyvisible", "--name", "^" + title + "$"},
                                           configDir.filePath("client.txt").toStdString());
    return ids.empty() ? "" : ids.front();
  }
  void startXterm(const std::string& title, const std::string& geometry, const std::string& background = "") {
    std::vector<std::string> args = {"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry};
    if (!background.empty()) args.insert(args.end(), {"-bg", background});
    args.insert(args.end(), {"-e", "sleep", "300"});
    children_.push_back(spawnWithEnv(args, {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return !windowOf(title).empty(); }, 20)) << title;
  }
  std::string activeTitle() {
    std::string t = run({"xdotool", "getactivewindow", "getwindowname"});
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
    return t;
  }
  // The visible top-level windows of Zentile's process, by their geometry on the root.
  std::vector<OverlayWindowGeometry> zentileWindows() {
    std::vector<OverlayWindowGeometry> out;
    for (const std::string& id : display.searchWindows({"--onlyvisible", "--pid", std::to_string(zentile)},
                                                       configDir.filePath("client.txt").toStdString())) {
      const std::string info = run({"xwininfo", "-id", id});
      OverlayWindowGeometry g;
      auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
      };
      g.x = field("Absolute upper-left X:");
      g.y = field("Absolute upper-left Y:");
      g.width = field("Width:");
      g.height = field("Height:");
      g.id = id;
      out.push_back(g);
    }
    return out;
  }
  bool overlayShows(bool* gridLeft = nullptr, bool* badgeRight = nullptr) {
    bool backgroundLeft = false, backgroundRight = false, grid = false, badge = false;
    for (const auto& g : zentileWindows()) {
      if (g.x == 0 && g.y == 0 && g.width == 640 && g.height == 800) backgroundLeft = true;
      if (g.x == 640 && g.y == 0 && g.width == 640 && g.height == 800) backgroundRight = true;
      if (g.x > 0 && g.x + g.width < 640 && g.width > 150 && g.height > 100) grid = true;
      if (g.x > 640 && g.width < 640 && g.height < 200) badge = true;
    }
    if (gridLeft) *gridLeft = grid;
    if (badgeRight) *badgeRight = badge;
    return backgroundLeft && backgroundRight && grid && badge;
  }
  // A background panel (a manager with a task bar may keep it out of the bar's strip) or the grid.
  bool anyOverlayWindow() {
    for (const auto& g : zentileWindows())
      if (g.width >= 600 || g.height >= 600) return true;
    return false;
  }
  // The scene: C, B, A stacked so that A is in front and focused, D on the right monitor; A, B and
  // C in the colours given by title.
  void fourXterms(const std::string& backgroundOfD = "", const std::map<std::string, std::string>& colours = {}) {
    const auto colourOf = [&colours](const std::string& title) {
      const auto it = colours.find(title);
      return it == colours.end() ? std::string() : it->second;
    };
    ASSERT_TRUE(waitFor(
        [&] {
          return run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
        },
        20));
    startXterm("dw-D", "40x10+700+100", backgroundOfD);
    startXterm("dw-C", "40x10+60+500", colourOf("dw-C"));
    startXterm("dw-B", "40x10+60+300", colourOf("dw-B"));
    startXterm("dw-A", "40x10+60+100", colourOf("dw-A"));
    run({"xdotool", "windowactivate", "--sync", windowOf("dw-A")});
    ASSERT_TRUE(waitFor([&] { return activeTitle() == "dw-A"; }, 10));
    // The pointer rests on the right monitor, away from the grid.
    run({"xdotool", "mousemove", "1270", "790"});
  }
  void holdAltSuperAndTab() {
    run({"xdotool", "keydown", "alt", "keydown", "super"});
    run({"xdotool", "key", "Tab"});
  }
  std::size_t count(const std::string& text) const {
    const std::string all = fileText(output);
    std::size_t n = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  // Holds Alt+Super and presses Tab once Zentile's window tracking has taken in the desktop's
  // windows (which it says a moment after its start); the overlay opens with the xterms.
  bool openWithTheXterms() {
    if (!waitFor([&] { return logged("window tracking took in"); }, 30)) return false;
    const std::size_t before = count("opened (type");
    holdAltSuperAndTab();
    if (!waitFor([&] { return count("opened (type") > before; }, 10)) return false;
    const std::string all = fileText(output);
    const std::string last = all.substr(all.rfind("opened (type"));
    return last.find("): 0 windows") == std::string::npos;
  }
  // Zentile's notice of keys the manager holds (IceWM) is a window of its own in the overlay: it is
  // answered, and A gets the focus back.
  void dismissNoticeAndFocusA() {
    // The keys held are told before the start line.
    ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
    if (logged("held by another program at start-up")) {
      ASSERT_TRUE(answerZentileNotice(zentile, [this](const std::vector<std::string>& args) { return run(args); }));
    }
    run({"xdotool", "windowactivate", "--sync", windowOf("dw-A")});
    ASSERT_TRUE(waitFor([&] { return activeTitle() == "dw-A"; }, 10)) << activeTitle();
  }

  PrivateDisplay display;
  std::unique_ptr<platform::x11::Connection> randr_;  // the monitors' maker, held while they are needed
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = 0;
};

class ZentileDesktopWindows : public ZentileDesktopWindowsBase {
 protected:
  ZentileDesktopWindows() : ZentileDesktopWindowsBase("openbox") {}
  // Zentile's grid-sized window on the right monitor, if one is mapped.
  std::optional<OverlayWindowGeometry> rightGrid() {
    for (const auto& g : zentileWindows())
      if (g.x > 640 && g.x + g.width < 1280 && g.width > 150 && g.height > 100 && g.height < 800) return g;
    return std::nullopt;
  }
  // The centre of the pure red pixels in a rectangle of the root, read from the server: D's
  // thumbnail (the background's picture of D is dimmed, so it is not pure red).
  std::optional<std::pair<int, int>> redCentre(const OverlayWindowGeometry& r) { return pureCentre(r, 2); }
  // The same for pure blue (0), green (1) or red (2); `share` the part of the rectangle they cover.
  std::optional<std::pair<int, int>> pureCentre(const OverlayWindowGeometry& r, int channel, double* share = nullptr) {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) return xcb_disconnect(c), std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_get_image_reply_t* image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(r.x),
                                          static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.width),
                                          static_cast<std::uint16_t>(r.height), ~0u),
                            nullptr);
    std::optional<std::pair<int, int>> out;
    if (image && image->depth == 24 && xcb_get_image_data_length(image) >= static_cast<int>(4 * r.width * r.height)) {
      const std::uint8_t* data = xcb_get_image_data(image);
      long sx = 0, sy = 0, n = 0;
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
          const std::uint8_t* px = data + 4 * (y * r.width + x);  // blue, green, red, pad
          bool pure = px[channel] > 220;
          for (int other = 0; other < 3; ++other) pure = pure && (other == channel || px[other] < 60);
          if (pure) sx += x, sy += y, ++n;
        }
      if (n > 30) out = std::make_pair(r.x + static_cast<int>(sx / n), r.y + static_cast<int>(sy / n));
      if (share) *share = static_cast<double>(n) / (r.width * r.height);
    }
    std::free(image);
    xcb_disconnect(c);
    return out;
  }
};

}  // namespace zentile_test
