// The real Zentile program as a person meets it, each on a private display with openbox: a key the
// window manager holds at start-up stays switched on and works once the manager lets it go; a
// second copy on the same display (with a session bus of its own) ends at once and takes no key
// from the first; the tray icon docks in a tray that starts after Zentile, a left click on it opens
// the status menu (also right after its menu closed), and its window-operation submenu moves the
// focused xterm; without a tray it says, once a short wait is over, how to reach its settings and
// Quit, until a tray starts; and its screenshot of the focused window, in a fresh home, makes the
// pictures folder and saves there; a double press of Control set to the left half moves it there.
// Every check is an X query of the test's own, the program's settings file or its log.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's own view, with key grabs and a system tray of its own.
class MeetingDisplayReader : public OutsideTray {
 public:
  using OutsideTray::OutsideTray;

  // Whether this connection can grab Control-Alt-Left now (nobody holds it), letting it go again.
  bool canGrabControlAltLeft() {
    const xcb_keycode_t left = keycodeOf(0xff51);  // XK_Left
    if (left == 0) return false;
    bool free = true;
    // With and without Num Lock (Mod2), as a grab that ignores it takes both.
    for (std::uint16_t extra : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_2)}) {
      const std::uint16_t mods = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | extra;
      xcb_generic_error_t* err = xcb_request_check(
          c_, xcb_grab_key_checked(c_, 1, root_, mods, left, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
      if (err) free = false;
      else xcb_request_check(c_, xcb_ungrab_key_checked(c_, left, root_, mods));
      std::free(err);
    }
    return free;
  }

 private:
  xcb_keycode_t keycodeOf(std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    xcb_keycode_t found = 0;
    if (map) {
      const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
      for (int k = 0; k < count && !found; ++k)
        for (int j = 0; j < map->keysyms_per_keycode && !found; ++j)
          if (syms[k * map->keysyms_per_keycode + j] == keysym)
            found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
    std::free(map);
    return found;
  }
};

class ZentileAsMet : public X11Test {
 protected:
  void TearDown() override {
    for (pid_t pid : {zentile, manager}) stopProcess(pid);
    X11Test::TearDown();
  }
  static void stopProcess(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (!waitForExit(pid, 10)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // openbox on the private display; `keys` holds its key bindings (a stock one binds C-A-Left).
  void startManager(const std::string& keys) {
    const QString rc = dir.filePath("rc.xml");
    QFile f(rc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("<?xml version=\"1.0\"?><openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
             "<desktops><number>4</number></desktops><keyboard>" +
             keys + "</keyboard><mouse></mouse></openbox_config>")
                .c_str());
    f.close();
    manager = spawnWithEnv({"openbox", "--config-file", rc.toStdString()},
                           {"DISPLAY=" + display.display(), "HOME=" + dir.path().toStdString()});
    ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  }
  void stopManager() {
    stopProcess(manager);
    manager = -1;
  }
  // Zentile with the test's settings folder (and `extraEnv`); `output` collects its standard output
  // and log.
  pid_t startZentile(const std::string& output, const std::vector<std::string>& prefix = {},
                     const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> args = prefix;
    args.insert(args.end(), {"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output});
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(),
                                 "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.app.info=true"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return spawnWithEnv(args, env);
  }
  void startFirstZentile(const std::vector<std::string>& extraEnv = {}) {
    // A restart writes the same log: the last run's start line must not count as this one's.
    QFile::remove(QString::fromStdString(log));
    zentile = startZentile(log, {}, extraEnv);
    ASSERT_TRUE(waitFor([&] { return read(log).find("started") != std::string::npos; }, 20)) << read(log);
  }
  // Zentile under openbox with the test's tray started after it, the icon docked there.
  void startWithTray() {
    startManager("");
    ASSERT_NO_FATAL_FAILURE(startFirstZentile());
    reader.startTray(600, 0);
    ASSERT_TRUE(waitFor([&] { return reader.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << read(log);
    pump(0.5);
  }
  // A left click on the docked icon; the status menu it opens takes keys.
  void openStatusMenu(const std::vector<std::string>& click = {"xdotool", "mousemove", "616", "16", "click", "1"}) {
    runOnDisplay(click);
    ASSERT_TRUE(waitFor([&] { return reader.menuTakesKeys(); }, 5)) << read(log);
  }
  void stopFirstZentile() {
    stopProcess(zentile);
    zentile = -1;
  }
  static std::string read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  QString settingsPath() const {
    return dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json");
  }
  void writeSettings(const PlistDictionary& values) {
    QDir(dir.path()).mkpath("Zentile");
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
  }
  // The stored switch of a hot key: nothing when the program never wrote it (its default, on).
  std::optional<bool> storedSwitch(const std::string& key) {
    const auto values = platform::plist_json::readSettingsFile(read(settingsPath().toStdString()));
    if (!values) return std::nullopt;
    const auto it = values->find(key);
    if (it == values->end()) return std::nullopt;
    return it->second.toBool();
  }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  // An xterm titled `title`, framed by the manager and focused.
  xcb_window_t focusedXterm(const std::string& title) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", "60x15+300+200", "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t xterm = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          xterm = static_cast<xcb_window_t>(
              std::strtoul(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                        {"--name", "^" + title + "$"})
                               .c_str(),
                           nullptr, 10));
          return xterm != XCB_WINDOW_NONE && reader.isFramed(xterm);
        },
        10);
    if (xterm != XCB_WINDOW_NONE) runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
    pump(0.3);
    return xterm;
  }
  // The frame fills the left half of the work area, give or take a character cell.
  bool inLeftHalf(xcb_window_t xterm) {
    const Rect frame = reader.frameOf(xterm), area = reader.workArea();
    const double slack = 24, right = area.minX() + area.size.width / 2;
    return frame.minX() >= area.minX() && frame.minX() < area.minX() + slack && frame.maxX() <= right &&
           frame.maxX() > right - slack && frame.minY() < area.minY() + slack && frame.maxY() > area.maxY() - slack;
  }
  std::string leftHalfReport(xcb_window_t xterm) {
    std::ostringstream s;
    s << reader.frameOf(xterm) << " in " << reader.workArea() << "\n" << read(log);
    return s.str();
  }

  PrivateDisplay display{""};
  QTemporaryDir dir;
  MeetingDisplayReader reader{display.display()};
  std::string log = dir.filePath("zentile.txt").toStdString();
  pid_t zentile = -1, manager = -1;
};

TEST_F(ZentileAsMet, AKeyTheManagerHoldsAtStartStaysOnAndWorksAfterARestartWithoutTheHolder) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(reader.connected());
  startManager(R"(<keybind key="C-A-Left"><action name="GoToDesktop"><to>left</to></action></keybind>)");
  // openbox may announce its work area before it has grabbed its keys. The probe holds the key for a
  // moment, so it looks seldom: a probe holding it just when openbox grabs would make openbox's fail.
  ASSERT_TRUE(waitFor(
      [&] {
        pump(0.3);
        return !reader.canGrabControlAltLeft();
      },
      10))
      << "openbox holds Control-Alt-Left";
  startFirstZentile();

  // Refused, said in the log with what the key does, and still switched on in the settings.
  EXPECT_TRUE(waitFor([&] { return read(log).find("held by another program") != std::string::npos; }, 5)) << read(log);
  EXPECT_NE(read(log).find("Left Half"), std::string::npos) << read(log);
  pump(0.5);
  EXPECT_NE(storedSwitch("FlagWindowOperationLeftShortCut"), std::optional<bool>(false)) << read(log);

  // The manager without that binding, Zentile started again: the key is Zentile's and it works.
  stopFirstZentile();
  stopManager();
  startManager("");
  startFirstZentile();
  EXPECT_TRUE(waitFor([&] { return !reader.canGrabControlAltLeft(); }, 5)) << "Zentile holds the key" << read(log);
  EXPECT_EQ(read(log).find("held by another program"), std::string::npos) << read(log);
  const xcb_window_t xterm = focusedXterm("held-key");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  runOnDisplay({"xdotool", "key", "ctrl+alt+Left"});
  EXPECT_TRUE(waitFor([&] { return inLeftHalf(xterm); })) << leftHalfReport(xterm);
}

TEST_F(ZentileAsMet, ASecondCopyOnTheSameDisplayEndsAtOnceAndTakesNoKeyFromTheFirst) {
  ASSERT_FALSE(display.display().empty());
  startManager("");
  startFirstZentile();
  ASSERT_TRUE(waitFor([&] { return !reader.canGrabControlAltLeft(); }, 5)) << read(log);

  // A session bus of its own: only the display tells it that a copy runs.
  const std::string second = dir.filePath("second.txt").toStdString();
  const pid_t again = startZentile(second, {"dbus-run-session", "--"});
  const auto status = waitForExit(again, 15);
  ASSERT_TRUE(status.has_value()) << read(second);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << read(second);
  EXPECT_NE(read(second).find("running already"), std::string::npos) << read(second);
  EXPECT_EQ(read(second).find("held by another program"), std::string::npos) << read(second);
  // The running copy opened its settings application, as at a reopening.
  EXPECT_TRUE(waitFor([&] { return !settingsApplicationsOn(display.display()).empty(); }, 10));
  stopSettingsApplicationsOn(display.display());
  EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10));

  // The first still holds its keys, and none was switched off for a later start.
  EXPECT_FALSE(reader.canGrabControlAltLeft());
  stopFirstZentile();
  EXPECT_NE(storedSwitch("FlagWindowOperationLeftShortCut"), std::optional<bool>(false));
  startFirstZentile();
  EXPECT_TRUE(waitFor([&] { return !reader.canGrabControlAltLeft(); }, 5)) << read(log);
}

TEST_F(ZentileAsMet, TheIconDocksInATrayStartedLaterAndItsMenuMovesTheFocusedWindow) {
  ASSERT_FALSE(display.display().empty());
  startManager("");
  // The operations submenu holds the left half only.
  writeSettings({{"WindowOperationMenuItemList",
                  PlistValue::array({PlistValue::dictionary({{"tag", PlistValue::integer32(103)}})})}});
  startFirstZentile();
  const xcb_window_t xterm = focusedXterm("tray-menu");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);

  // No tray when Zentile started; one starts now and the icon asks to dock in it.
  reader.startTray(600, 0);
  xcb_window_t icon = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (icon = reader.dockedIcon()) != XCB_WINDOW_NONE; }, 10)) << read(log);
  pump(0.5);

  // A left click on the icon opens the status menu.
  runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return reader.menuTakesKeys(); }, 5)) << read(log);
  // From the top the keys reach the window list, the recently minimised windows, the desktop
  // windows, the split assist, then the window operations.
  runOnDisplay({"xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Right"});
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return inLeftHalf(xterm); })) << leftHalfReport(xterm);
}

// Without a tray Zentile says so once its announced wait is over: a warning in its log and a
// message window, which leaves the focus on the xterm; a tray that starts later takes the icon,
// and the message closes.
TEST_F(ZentileAsMet, WithoutATrayItSaysHowToReachItsSettingsAndTheIconDocksInATrayStartedLater) {
  ASSERT_FALSE(display.display().empty());
  startManager("");
  const xcb_window_t xterm = focusedXterm("no-tray");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  ASSERT_NO_FATAL_FAILURE(startFirstZentile({"ZENTILE_TRAY_WAIT=2"}));
  EXPECT_NE(read(log).find("no tray on this display yet"), std::string::npos) << read(log);
  const auto run = [&](const std::vector<std::string>& a) { return runOnDisplay(a); };
  ASSERT_TRUE(waitFor([&] { return read(log).find("no tray on this display after") != std::string::npos; }, 20))
      << read(log);
  std::string message;
  ASSERT_TRUE(waitFor([&] { return !(message = zentileNoticeWindow(zentile, run)).empty(); }, 10)) << read(log);
  EXPECT_EQ(std::strtoul(runOnDisplay({"xdotool", "getactivewindow"}).c_str(), nullptr, 10), xterm)
      << "the message leaves the focus where it is";

  reader.startTray(600, 0);
  EXPECT_TRUE(waitFor([&] { return reader.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << read(log);
  EXPECT_TRUE(waitFor([&] { return read(log).find("a tray has started") != std::string::npos; }, 10)) << read(log);
  // The icon is the way in now: the message, never answered, goes by itself.
  EXPECT_TRUE(waitFor([&] { return zentileNoticeWindow(zentile, run).empty(); }, 10))
      << "the message " << message << " stays open\n"
      << read(log);
  const std::string said = read(log);
  EXPECT_EQ(said.find("no tray on this display after"), said.rfind("no tray on this display after")) << "said once";
}

// A fresh home has no user folders: the menu's screenshot of the focused window makes the pictures
// folder and saves the picture there.
TEST_F(ZentileAsMet, TheMenusScreenshotInAFreshHomeGoesToThePicturesFolderItMakes) {
  ASSERT_FALSE(display.display().empty());
  startManager("");
  const QString home = dir.filePath("home");
  ASSERT_TRUE(QDir().mkpath(home));
  ASSERT_NO_FATAL_FAILURE(startFirstZentile({"HOME=" + home.toStdString()}));
  const xcb_window_t xterm = focusedXterm("screenshot");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  reader.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return reader.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << read(log);
  pump(0.5);

  ASSERT_NO_FATAL_FAILURE(openStatusMenu());
  // From the top: the window list, the recently minimised windows, the desktop windows, the split
  // assist, the window operations, the favourite window, send to back, then the screenshot.
  runOnDisplay({"xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  const QDir pictures(home + "/Pictures");
  QStringList shots;
  EXPECT_TRUE(waitFor(
      [&] {
        shots = pictures.entryList({"*.png"}, QDir::Files);
        return !shots.isEmpty();
      },
      10))
      << read(log);
  ASSERT_EQ(shots.size(), 1) << shots.join(", ").toStdString();
  EXPECT_TRUE(shots.front().startsWith("xterm ")) << shots.front().toStdString();
  const QImage shot(pictures.filePath(shots.front()));
  const Rect frame = reader.frameOf(xterm);
  EXPECT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), 0);
  EXPECT_LE(shot.width(), frame.size.width) << frame;
  EXPECT_LE(shot.height(), frame.size.height) << frame;
  EXPECT_FALSE(QDir(home + "/Desktop").exists()) << "no other folder is made";
}

TEST_F(ZentileAsMet, TheMenusPreferencesItemStartsTheSettingsApplication) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_NO_FATAL_FAILURE(startWithTray());
  ASSERT_TRUE(settingsApplicationsOn(display.display()).empty());

  ASSERT_NO_FATAL_FAILURE(openStatusMenu());
  // From the bottom: Quit Zentile, then Preferences….
  runOnDisplay({"xdotool", "key", "Up", "Up"});
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return !settingsApplicationsOn(display.display()).empty(); }, 15)) << read(log);
  stopSettingsApplicationsOn(display.display());
  EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10));
}

// A click at the icon soon after the one that opened the menu, the menu closed in between, reaches
// the toolkit as the second press of a double click: it opens the menu again all the same.
TEST_F(ZentileAsMet, AClickAtTheIconRightAfterItsMenuClosedOpensItAgain) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_NO_FATAL_FAILURE(startWithTray());
  ASSERT_NO_FATAL_FAILURE(openStatusMenu());
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return reader.shownMenu().size.width == 0; }, 5)) << read(log);
  // The pointer is still on the icon.
  ASSERT_NO_FATAL_FAILURE(openStatusMenu({"xdotool", "click", "1"})) << "the second click opens the menu";
}

TEST_F(ZentileAsMet, ADoublePressOfControlSetToTheLeftHalfMovesTheFocusedWindowThere) {
  ASSERT_FALSE(display.display().empty());
  startManager("");
  writeSettings({{"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
                 {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(103)}});
  startFirstZentile();
  const xcb_window_t xterm = focusedXterm("double-press");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const Rect before = reader.frameOf(xterm);
  ASSERT_FALSE(inLeftHalf(xterm)) << before;

  runOnDisplay({"xdotool", "key", "Control_L", "Control_L"});
  EXPECT_TRUE(waitFor([&] { return inLeftHalf(xterm); })) << leftHalfReport(xterm);
}

}  // namespace
}  // namespace zentile_test
