// The real Zentile program on a desktop without a tray, under openbox, with its notice that no tray
// runs up (told at once): the notice takes no keys and no focus, so the window list, the
// desktop-windows grid, the split assist, the tweak overlay and a window operation's key each do
// their work while it is up and leave the person's window active as they close, and a click on
// its OK button closes it with the focus left where it was. Under openbox as Debian ships it
// (which holds some of Zentile's keys), with the message about those keys still open and Zentile
// Preferences in front, the notice shows all the same, above Preferences also once that is
// raised again, and without taking the focus. Every check is an X query of the
// test's own (the active window, frames, the stacking) or Zentile's log.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"
#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {
namespace {

// A window's place and size as xwininfo reports them, run through `run`.
Rect noTrayWindowGeometry(const std::string& id, const ClientRun& run) {
  const std::string info = run({"xwininfo", "-id", id});
  const auto field = [&info](const std::string& name) {
    const auto at = info.find(name);
    return at == std::string::npos ? -1.0 : std::atof(info.c_str() + at + name.size());
  };
  return Rect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
}

// Zentile's shown windows of a message's size (at least 150 x 60, as its panels are while closed),
// decimal ids; `run` runs a client on its display.
std::vector<std::string> noTrayMessageWindows(pid_t zentile, const ClientRun& run) {
  std::vector<std::string> found;
  for (const std::string& id : searchedWindows(run, {"--onlyvisible", "--pid", std::to_string(zentile)})) {
    const Rect frame = noTrayWindowGeometry(id, run);
    if (frame.size.width >= 150 && frame.size.height >= 60) found.push_back(id);
  }
  return found;
}

// A click on the one button of a message that shows one (OK), at the bottom right of its window.
void clickTheOnlyButton(const std::string& message, const ClientRun& run) {
  const Rect frame = noTrayWindowGeometry(message, run);
  run({"xdotool", "mousemove", std::to_string(int(frame.maxX()) - 51), std::to_string(int(frame.maxY()) - 24), "click",
       "1"});
}

xcb_window_t windowNumber(const std::string& id) {
  return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10));
}

class ZentileWithoutATray : public ZentileWindowList {
 protected:
  explicit ZentileWithoutATray(const std::string& manager = "openbox") : ZentileWindowList(manager) {
    moreLogging = ";zentile.features.desktop_windows.info=true;zentile.features.split_assist.debug=true";
  }
  // Zentile as the fixture starts it, but told of the missing tray at once (or `trayWait` seconds
  // after its watch for a tray began).
  void startZentileWithoutATray(const platform::PlistDictionary& settings, const std::string& trayWait = "0") {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    // An earlier run's lines gone before this one starts (the child truncates the file only later).
    QFile::remove(QString::fromStdString(output));
    zentile = spawnWithEnv({ZENTILE_PROGRAM},
                           {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(),
                            "QT_QPA_PLATFORM=xcb", "ZENTILE_TRAY_WAIT=" + trayWait,
                            "QT_LOGGING_RULES=zentile.app.info=true;zentile.app.debug=true;"
                            "zentile.features.window_list.debug=true" +
                                moreLogging},
                           output);
    children_.push_back(zentile);
  }
  ClientRun run() {
    return [this](const std::vector<std::string>& a) { return runOnDisplay(a); };
  }
  std::string activeId() {
    return std::to_string(std::strtoul(runOnDisplay({"xdotool", "getactivewindow"}).c_str(), nullptr, 10));
  }

  OutsideHand view{display.display()};
};

// What a person does while the notice is up, and what shows it was done.
struct NoticeCase {
  const char* name;
  std::function<void()> act;
  std::function<bool()> done;
  const char* activeAfter;  // the person's window once the panel has closed
};

TEST_F(ZentileWithoutATray, EveryPanelWorksWhileTheNoticeIsUpAndLeavesThePersonsWindowActive) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  startXterm("nt-one", "60x15+60+60");
  startXterm("nt-two", "60x15+500+300");
  for (const char* t : {"nt-one", "nt-two"}) ASSERT_TRUE(waitFor([&] { return mapped(t); }, 20)) << t;
  startZentileWithoutATray({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 20)) << zentileOutput();
  std::vector<std::string> notices;
  ASSERT_TRUE(waitFor([&] { return !(notices = noTrayMessageWindows(zentile, run())).empty(); }, 20))
      << zentileOutput();
  ASSERT_EQ(notices.size(), 1u);
  const std::string notice = notices.front();
  const xcb_window_t one = windowNumber(windowId("nt-one"));
  const Rect area = view.workArea();
  Rect tweaked;  // where the tweak's one step right puts nt-one

  const NoticeCase cases[] = {
      {"the window list",
       [this] {
         runOnDisplay({"xdotool", "keydown", "alt", "key", "Tab", "sleep", "0.3", "keyup", "alt"});
       },
       [this] { return active("nt-two") && !shownPanel(); }, "nt-two"},
      {"the desktop-windows grid",
       [this] {
         const std::size_t before = timesLogged("opened (type");
         runOnDisplay({"xdotool", "keydown", "alt", "keydown", "super", "key", "Tab"});
         waitFor([&] { return timesLogged("opened (type") > before; }, 10);
         runOnDisplay({"xdotool", "keyup", "super", "keyup", "alt"});
       },
       [this] { return active("nt-two") && !shownPanel(); }, "nt-two"},
      {"the split assist",
       [this] {
         const std::size_t before = timesLogged("assist open");
         runOnDisplay({"xdotool", "key", "ctrl+alt+Left"});
         waitFor([&] { return timesLogged("assist open") > before; }, 10);
         runOnDisplay({"xdotool", "key", "Escape"});
       },
       [this, one, area] {
         const Rect f = view.frameOf(one);
         return std::abs(f.minX() - area.minX()) <= 2 && std::abs(f.maxX() - area.midX()) <= 12 &&
                timesLogged("assist open") == timesLogged("assist closed");
       },
       "nt-one"},
      {"the tweak overlay",
       [this, one, &tweaked] {
         tweaked = view.frameOf(one);
         tweaked.origin.x += 1;
         runOnDisplay({"xdotool", "key", "ctrl+alt+y"});
         waitFor([&] { return !view.keyboardFree(); }, 10);
         runOnDisplay({"xdotool", "key", "Right"});
         waitFor([&] { return view.frameOf(one) == tweaked; }, 10);
         runOnDisplay({"xdotool", "key", "Return"});
       },
       [this, one, &tweaked] { return view.keyboardFree() && view.frameOf(one) == tweaked; }, "nt-one"},
      {"a window operation's key",
       [this] {
         runOnDisplay({"xdotool", "key", "ctrl+alt+Up"});
       },
       [this, one, area] {
         const Rect f = view.frameOf(one);
         return std::abs(f.minX() - area.minX()) <= 2 && std::abs(f.minY() - area.minY()) <= 2 &&
                f.maxX() >= area.maxX() - 12 && f.maxY() >= area.maxY() - 24;
       },
       "nt-one"},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // nt-two used just before nt-one: the list and the grid switch to it.
    ASSERT_NO_FATAL_FAILURE(use("nt-two"));
    ASSERT_NO_FATAL_FAILURE(use("nt-one"));
    const Rect before = view.frameOf(one);
    c.act();
    EXPECT_TRUE(waitFor([&] { return c.done(); }, 10))
        << "nt-one at " << view.frameOf(one) << ", was " << before << "; active " << activeTitle() << "\n"
        << zentileOutput();
    EXPECT_TRUE(waitFor([&] { return active(c.activeAfter); }, 10)) << "active: " << activeTitle();
    EXPECT_NE(activeId(), notice) << "the notice never has the focus";
    EXPECT_TRUE(view.viewable(windowNumber(notice))) << "the notice stays up";
    // The next case starts from the frame it had.
    if (view.frameOf(one) != before) runOnDisplay({"xdotool", "key", "ctrl+alt+Down"});
    EXPECT_TRUE(waitFor([&] { return view.frameOf(one) == before; }, 10)) << view.frameOf(one);
  }

  // A click answers it; the focus stays with the person's window.
  ASSERT_NO_FATAL_FAILURE(use("nt-one"));
  clickTheOnlyButton(notice, run());
  EXPECT_TRUE(waitFor([&] { return !view.viewable(windowNumber(notice)); }, 10)) << "a click closes the notice";
  EXPECT_TRUE(active("nt-one")) << activeTitle();
}

// The notice coming while one of Zentile's menus holds the keys (the menu closes as it maps):
// openbox, handing the keyboard on as the menu's key window goes, turned to the notice, which takes
// no focus, and left it nowhere. The person's window gets it back, also after the person's Esc, for
// the preset menu and the operations menu; each in a Zentile of its own, the notice coming once in
// a run.
TEST_F(ZentileWithoutATray, AMenuOpenAsTheNoticeComesGivesTheKeyboardBackToThePersonsWindowOnEsc) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  startXterm("nm-one", "60x15+60+60");
  ASSERT_TRUE(waitFor([&] { return mapped("nm-one"); }, 20));
  const xcb_window_t one = windowNumber(windowId("nm-one"));
  const struct {
    const char* name;
    const char* keys;
  } menus[] = {{"the preset menu", "ctrl+alt+p"}, {"the operations menu", "shift+super+2"}};
  for (const auto& menu : menus) {
    SCOPED_TRACE(menu.name);
    ASSERT_NO_FATAL_FAILURE(use("nm-one"));
    // Told a few seconds after the start: the menu is open by then.
    startZentileWithoutATray({}, "6");
    ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 20)) << zentileOutput();
    ASSERT_FALSE(logged("no tray on this display after")) << "the notice came before the menu could open";
    runOnDisplay({"xdotool", "key", menu.keys});
    ASSERT_TRUE(waitFor(
        [&] { return view.shownPopUp().size.width > 0 && view.pidOf(view.inputFocus()) == std::uint32_t(zentile); },
        10))
        << "the menu never took the keys (the focus is on " << view.inputFocus() << ")\n"
        << zentileOutput();
    ASSERT_TRUE(waitFor([&] { return logged("no tray on this display after"); }, 20)) << zentileOutput();
    const auto popUps = view.shownPopUps();
    ASSERT_TRUE(waitFor(
        [&] {
          for (const std::string& id : noTrayMessageWindows(zentile, run()))
            if (std::none_of(popUps.begin(), popUps.end(), [&](const auto& p) { return p.first == windowNumber(id); }))
              return true;
          return false;
        },
        20))
        << zentileOutput();
    // The person presses Esc on the menu (which the notice may have closed already).
    runOnDisplay({"xdotool", "key", "Escape"});
    EXPECT_TRUE(waitFor([&] { return view.shownPopUp().size.width == 0; }, 10)) << "the menu is closed";
    EXPECT_TRUE(waitFor([&] { return active("nm-one") && view.frameOf(view.inputFocus()) == view.frameOf(one); }, 10))
        << "active: " << activeTitle() << ", the keyboard with " << view.inputFocus() << "\n"
        << zentileOutput();
    ::kill(zentile, SIGTERM);
    ASSERT_TRUE(waitForExit(zentile, 10).has_value());
  }
}

// fluxbox keeps the tray's selection with its toolbar hidden, so Zentile's icon docks in a tray
// nobody sees (the icon mapped, the toolbar not): once the grace period is over Zentile says so,
// as for no tray, in the notice that takes no focus.
class ZentileUnderAHiddenToolbar : public ZentileWithoutATray {
 protected:
  ZentileUnderAHiddenToolbar() : ZentileWithoutATray(PrivateDisplay::kFluxboxToolbarHidden) {}
};

TEST_F(ZentileUnderAHiddenToolbar, TheIconDockedUnseenIsToldOfAsNoTrayIs) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(display.managerAnnounced()) << display.managerReport();
  startXterm("ht-one", "60x15+60+60");
  ASSERT_TRUE(waitFor([&] { return mapped("ht-one"); }, 20));
  ASSERT_NO_FATAL_FAILURE(use("ht-one"));
  startZentileWithoutATray({}, "3");
  ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 20)) << zentileOutput();
  EXPECT_FALSE(logged("no tray on this display yet")) << "fluxbox's hidden tray holds the selection";
  std::vector<std::string> notices;
  ASSERT_TRUE(waitFor([&] { return !(notices = noTrayMessageWindows(zentile, run())).empty(); }, 20))
      << zentileOutput();
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_TRUE(logged("the tray holds Zentile's icon but does not show it")) << zentileOutput();
  EXPECT_TRUE(active("ht-one")) << "the notice takes no focus; active: " << activeTitle();
}

// Both programs under openbox as Debian ships it: its key bindings hold some of Zentile's keys, so
// the message that says so opens at the start and is left open.
class ZentileWithoutATrayAsShipped : public BothProgramsTest {
 protected:
  ZentileWithoutATrayAsShipped() : BothProgramsTest(PrivateDisplay::kOpenboxAsShipped) {}
};

TEST_F(ZentileWithoutATrayAsShipped, TheNoticeShowsOverAnotherMessageAndAbovePreferencesWithoutTheFocus) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(display.managerAnnounced()) << display.managerReport();
  const ClientRun run = [this](const std::vector<std::string>& a) { return runOnDisplay(a); };
  std::vector<std::string> environment = programEnvironment();
  // Told a few seconds after the start: the message of held keys is up by then, and stays.
  environment.push_back("ZENTILE_TRAY_WAIT=6");
  zentile = spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, log}, environment);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return count("held by another program at start-up") > 0; }, 20)) << fileText(log);
  std::vector<std::string> messages;
  ASSERT_TRUE(waitFor([&] { return !(messages = noTrayMessageWindows(zentile, run)).empty(); }, 20)) << fileText(log);
  const std::string heldKeys = messages.front();
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);

  ASSERT_TRUE(waitFor([&] { return count("no tray on this display after") == 1; }, 30)) << fileText(log);
  std::string notice;
  ASSERT_TRUE(waitFor(
      [&] {
        for (const std::string& id : noTrayMessageWindows(zentile, run))
          if (id != heldKeys) notice = id;
        return !notice.empty();
      },
      20))
      << "the notice shows while the message of held keys is open\n"
      << fileText(log);
  const xcb_window_t shown = windowNumber(notice);
  const auto aboveSettings = [&] {
    return view.stackedBottomToTop({settings, shown}) == std::vector<xcb_window_t>{settings, shown};
  };
  EXPECT_TRUE(waitFor(aboveSettings, 10)) << "the notice stands above Zentile Preferences";
  EXPECT_EQ(windowNumber(runOnDisplay({"xdotool", "getactivewindow"})), settings) << "Preferences keeps the focus";

  // Preferences activated again by the person (openbox raises it as it focuses it): the notice
  // stays above it.
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  EXPECT_TRUE(aboveSettings()) << "the notice stands above Zentile Preferences raised again";
}

}  // namespace
}  // namespace zentile_test
