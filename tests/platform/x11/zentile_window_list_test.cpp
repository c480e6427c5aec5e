// The real Zentile program's window list on a private display under openbox. While the list has no
// panel to show, the program leaves the list's default hot key (Option-Tab, Alt on X11) to the window
// manager: another connection can still grab it, and pressing it through XTest opens nothing.
#include <xcb/xcb.h>

#include <sys/wait.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileWindowList : public X11Test {
 protected:
  void startZentile() {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(
        platform::plist_json::writeSettingsFile({{"FlagWindowListKeep", PlistValue::boolean(true)}})));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                            "zentile.app.info=true;zentile.features.window_list.info=true"));
  }
  std::string zentileOutput() const { return fileText(output); }
  bool logged(const std::string& text) const { return zentileOutput().find(text) != std::string::npos; }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  // Whether another client can grab Alt-Tab now (it is free), releasing it again.
  bool altTabIsFree() {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto& map = x().keyboard.modifierMap();
    const xcb_keycode_t tab = x().keyboard.keycodeForVirtualKey(platform::kVK_Tab);
    xcb_generic_error_t* err =
        xcb_request_check(c, xcb_grab_key_checked(c, 1, root, map.alt, tab, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool free = err == nullptr;
    std::free(err);
    if (free) xcb_request_check(c, xcb_ungrab_key_checked(c, tab, root, map.alt));
    xcb_disconnect(c);
    return free;
  }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
  }
  bool mapped(const std::string& title) {
    return !runOnDisplay({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).empty();
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
};

TEST_F(ZentileWindowList, UntilTheListCanShowItsKeysStayWithTheWindowManager) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor(
      [&] {
        return runOnDisplay({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
      },
      20));
  startXterm("wl-first", "40x10+100+100");
  ASSERT_TRUE(waitFor([&] { return mapped("wl-first"); }, 20)) << runOnDisplay({"xwininfo", "-root", "-tree"});

  ASSERT_TRUE(altTabIsFree()) << "another client holds Alt-Tab before the test";
  startZentile();
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << zentileOutput();
  EXPECT_TRUE(logged("hot keys stay free until the list can show")) << zentileOutput();
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  pump(0.5);
  EXPECT_TRUE(altTabIsFree()) << "Zentile takes no key it could not answer";
  EXPECT_FALSE(logged("opening (sender")) << zentileOutput();
}

}  // namespace
}  // namespace zentile_test
