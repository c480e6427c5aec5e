// The real Zentile program's window list on a private display under openbox: it holds the list's
// default hot key (Option-Tab, Alt on X11) against other clients; pressed through XTest (xdotool),
// the key runs the gathering, which lists the two real xterms on the desktop (its debug lines say
// what was gathered); kept open (FlagWindowListKeep), the opening sets the key
// aside and takes it back once the opening is over. The grab is checked from another connection.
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
    children_.push_back(spawnWithEnv(
        {"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
        {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
         "QT_LOGGING_RULES=zentile.app.info=true;zentile.features.window_list.debug=true"}));
  }
  std::string zentileOutput() const {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  bool logged(const std::string& text) const { return zentileOutput().find(text) != std::string::npos; }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    const std::string out = configDir.filePath("client.txt").toStdString();
    const pid_t pid = spawnWithEnv(args, {"DISPLAY=" + display.display()}, out);
    if (!waitForExit(pid, 10)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    QFile f(QString::fromStdString(out));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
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

TEST_F(ZentileWindowList, TheListKeyGathersEveryWindowAndStepsAsideWhileTheListRuns) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // The window manager is up (it announces itself on the root) before the clients start.
  ASSERT_TRUE(waitFor(
      [&] {
        return runOnDisplay({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
      },
      20));
  startXterm("wl-second", "40x10+300+300");
  startXterm("wl-first", "40x10+100+100");
  ASSERT_TRUE(waitFor([&] { return mapped("wl-second") && mapped("wl-first"); }, 20))
      << runOnDisplay({"xwininfo", "-root", "-tree"});

  ASSERT_TRUE(altTabIsFree()) << "another client holds Alt-Tab before the test";
  startZentile();
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !altTabIsFree(); }, 5)) << "Zentile holds the list's key";

  // The window tracking builds its list of the running applications' windows soon after the start:
  // the key is pressed again until an opening lists both xterms.
  ASSERT_TRUE(waitFor(
      [&] {
        runOnDisplay({"xdotool", "key", "alt+Tab"});
        pump(0.3);
        return logged("listed: \"wl-first\"") && logged("listed: \"wl-second\"");
      },
      30))
      << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return logged("registered again"); }, 5)) << zentileOutput();
  const std::string out = zentileOutput();
  EXPECT_NE(out.find("opening (sender 5)"), std::string::npos) << out;
  const auto setAside = out.find("set aside Zentile.hotkey.windowList true");
  ASSERT_NE(setAside, std::string::npos) << out;
  EXPECT_LT(setAside, out.find("registered again")) << out;
  EXPECT_FALSE(altTabIsFree()) << "the key is back once the opening is over";
}

}  // namespace
}  // namespace zentile_test
