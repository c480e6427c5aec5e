// The real Zentile on a private display under openbox, ended by SIGTERM while one of its panels or
// menus is open: the preset menu, the operations menu, the preset editor, the window list and the
// desktop-windows grid (their keys held through the signal), the tweak overlay in both modes, the
// split assist, the hot corner's strip, the status menu, the About panel, the application tools'
// restart and quit panels, a workflow's input panel, the recently minimised windows' menu, the
// previous-window panel (its keys held), the menu-bar pop-up over a GTK program's menus and the
// start-up message about keys the manager holds (under openbox as Debian ships it, which binds
// Alt+Tab) and the notice that no tray runs. Each time it ends with status 0 and reports no fault; the sanitizer pass runs these
// too, where a panel torn down in the wrong order shows as a report and an abort.
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <vector>

#include "bench/x11_gtk_menu_client.h"
#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "settings/hot_key_record.h"
#include "tests/platform/x11/gtk_client.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileEndsWithAPanelOpen;

struct PanelCase {
  const char* name;
  platform::PlistDictionary settings;
  // Opens the panel; the keys it holds down are released after the signal.
  std::function<void(ZentileEndsWithAPanelOpen&)> open;
  std::vector<xcb_keysym_t> held;
  // The window manager; with `open` empty the panel is one Zentile opens by itself at start-up.
  std::string manager = "openbox";
  // Without it Zentile's notice that no tray runs is told at once and is the panel open.
  bool tray = true;
};

void PrintTo(const PanelCase& c, std::ostream* out) { *out << c.name; }

constexpr std::int16_t kTrayX = 600;

class ZentileEndsWithAPanelOpen : public X11Test, public ::testing::WithParamInterface<PanelCase> {
 public:
  static void settle(double seconds) { pump(seconds); }
  static bool until(const std::function<bool()>& done, double seconds) { return waitFor(done, seconds); }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  // Zentile's shown windows (xdotool finds them by the process Qt names on each).
  std::size_t shownWindows() {
    return searchedWindows([this](const std::vector<std::string>& a) { return run(a); },
                           {"--onlyvisible", "--pid", std::to_string(zentile)})
        .size();
  }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor(
        [&] {
          return !searchedWindows([this](const std::vector<std::string>& a) { return run(a); },
                                  {"--onlyvisible", "--name", "^" + title + "$"})
                      .empty();
        },
        20))
        << title;
  }

  // The GTK program with a menu bar, in front, its menus on the accessibility bus.
  void startMenuClient() {
    ASSERT_GE(startAccessibilityBus(), 0) << "the session has an accessibility bus";
    const std::string script = configDir.filePath("menu_client.py").toStdString(),
                      out = configDir.filePath("menu_client.txt").toStdString();
    const QString reader = configDir.filePath("menu_reader.py");
    QFile f(reader);
    ASSERT_TRUE(writeGtkMenuClient(script) && f.open(QIODevice::WriteOnly) && f.write(kMenuReaderSource) > 0);
    f.close();
    const pid_t client =
        spawnWithEnv({"/usr/bin/python3", script},
                     {"DISPLAY=" + display.display(), "GDK_BACKEND=x11", "NO_AT_BRIDGE=0", "GTK_THEME=Adwaita"}, out);
    children_.push_back(client);
    // Its elements are on the bus a moment after its window maps.
    ASSERT_TRUE(waitFor(
        [&] {
          return run({"/usr/bin/python3", reader.toStdString(), std::to_string(client)}).rfind("File\n", 0) == 0;
        },
        30))
        << fileText(out);
    activateTitled([this](const std::vector<std::string>& a) { return run(a); }, "Menu Client");
    pump(0.3);
  }

  PrivateDisplay display{GetParam().manager};
  QTemporaryDir configDir;
  OutsideHand hand{display.display()};
  OutsideTray tray{display.display()};
  std::string output = configDir.filePath("zentile.txt").toStdString();
  pid_t zentile = -1;
};

TEST_P(ZentileEndsWithAPanelOpen, EndsWithStatusZeroAndNoFault) {
  const PanelCase& c = GetParam();
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0; }, 10)) << "openbox is up";
  if (c.tray) tray.startTray(kTrayX, 0);
  ASSERT_NO_FATAL_FAILURE(startXterm("panel-a", "60x15+40+60"));
  ASSERT_NO_FATAL_FAILURE(startXterm("panel-b", "60x15+300+200"));
  ASSERT_NO_FATAL_FAILURE(startXterm("panel-c", "80x25+500+350"));
  activateTitled([this](const std::vector<std::string>& a) { return run(a); }, "panel-a");

  QDir(configDir.path()).mkpath("Zentile");
  {
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(c.settings)));
  }
  zentile =
      spawnWithEnv({ZENTILE_PROGRAM},
                   {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(),
                    "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.app.info=true;zentile.platform.x11.debug=true",
                    std::string("ZENTILE_TRAY_WAIT=") + (c.tray ? "86400" : "0")},
                   output);
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string log = fileText(output);
        return log.find("started") != std::string::npos &&
               log.find("hot key Zentile.hotkey.windowOperationPreset registered") != std::string::npos;
      },
      30))
      << fileText(output);
  if (c.tray) {
    ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 20)) << fileText(output);
  }
  hand.moveTo(Point{640, 420});
  pump(0.3);
  if (c.open) {
    const std::size_t before = shownWindows();
    c.open(*this);
    ASSERT_TRUE(waitFor([&] { return shownWindows() > before; }, 20)) << c.name << " shows\n" << fileText(output);
  } else {
    // The start-up message is the one Zentile window the manager frames (the tray icon is docked,
    // or there is none).
    ASSERT_TRUE(waitFor(
        [&] {
          for (const std::string& w : searchedWindows([this](const std::vector<std::string>& a) { return run(a); },
                                                      {"--onlyvisible", "--pid", std::to_string(zentile)}))
            if (hand.isFramed(static_cast<xcb_window_t>(std::stoul(w)))) return true;
          return false;
        },
        20))
        << c.name << " shows\n"
        << fileText(output);
  }
  pump(0.3);
  run({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "ending_with_" + c.name + ".png"});
  ::kill(zentile, SIGTERM);
  for (auto k = c.held.rbegin(); k != c.held.rend(); ++k) hand.key(*k, false);

  const std::optional<int> status = waitForExit(zentile, 30);
  ASSERT_TRUE(status.has_value()) << "Zentile still runs\n" << fileText(output);
  EXPECT_TRUE(exitedWithStatusZero(*status)) << "\n" << fileText(output);
  const std::string log = fileText(output);
  for (const char* fault : {"runtime error:", "AddressSanitizer", "LeakSanitizer", "did not end within"})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
}

void keys(ZentileEndsWithAPanelOpen& t, const std::string& combination) { t.run({"xdotool", "key", combination}); }

// Pressed in order and kept down, then `tapped` pressed and released.
std::function<void(ZentileEndsWithAPanelOpen&)> holding(std::vector<xcb_keysym_t> held, xcb_keysym_t tapped) {
  return [held, tapped](ZentileEndsWithAPanelOpen& t) {
    for (xcb_keysym_t k : held) t.hand.key(k, true);
    t.hand.key(tapped, true);
    t.hand.key(tapped, false);
  };
}

// Opens the status menu and chooses the item `ups` shown, enabled items above its bottom. From the
// bottom: Quit, Preferences, About, then the tools (the relaunch item disabled until something
// quit; the two that act at once shown only while Alt is held): restart applications, quit
// applications.
std::function<void(ZentileEndsWithAPanelOpen&)> statusMenuItem(int ups) {
  return [ups](ZentileEndsWithAPanelOpen& t) {
    t.run({"xdotool", "mousemove", std::to_string(kTrayX + 16), "16", "click", "1"});
    t.until([&] { return t.tray.menuTakesKeys(); }, 10);
    std::vector<std::string> up{"xdotool", "key"};
    for (int i = 0; i < ups; ++i) up.push_back("Up");
    t.run(up);
    t.settle(0.3);
    keys(t, "Return");
    t.until([&] { return t.tray.shownMenu().size.width == 0; }, 10);
  };
}

PlistValue hotKey(int key, platform::ModifierFlags flags) {
  return PlistValue(settings::HotKeyRecord::withKey(key, flags, " ", " ").toPlist());
}

std::vector<PanelCase> panelCases() {
  const std::vector<xcb_keysym_t> alt{XK_Alt_L}, altSuper{XK_Alt_L, XK_Super_L}, shiftAlt{XK_Shift_L, XK_Alt_L};
  return {
      {"PresetMenu", {}, [](auto& t) { keys(t, "ctrl+alt+p"); }, {}},
      {"OperationsMenu", {}, [](auto& t) { keys(t, "shift+super+2"); }, {}},
      // The preset menu's last item, its editor.
      {"PresetEditor",
       {},
       [](auto& t) {
         keys(t, "ctrl+alt+p");
         t.until([&] { return t.tray.shownMenu().size.width > 0; }, 10);
         t.settle(0.3);
         keys(t, "Up");
         keys(t, "Return");
         t.until([&] { return t.tray.shownMenu().size.width == 0; }, 10);
       },
       {}},
      {"WindowList", {}, holding(alt, XK_Tab), alt},
      {"DesktopWindowsGrid", {}, holding(altSuper, XK_Tab), altSuper},
      {"TweakOverlay", {}, [](auto& t) { keys(t, "ctrl+alt+y"); }, {}},
      {"TweakOverlayGrid", {}, [](auto& t) { keys(t, "ctrl+alt+g"); }, {}},
      {"SplitAssist",
       {{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}},
       [](auto& t) { keys(t, "ctrl+alt+Left"); },
       {}},
      {"HotCornerStrip",
       {{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
        {"HotCornerLeftBottomCorner", PlistValue::integer(3)}},
       [](auto& t) {
         t.hand.moveTo(Point{0, 799});
       },
       {}},
      {"StatusMenu",
       {},
       [](auto& t) {
         t.run({"xdotool", "mousemove", std::to_string(kTrayX + 16), "16", "click", "1"});
       },
       {}},
      {"AboutPanel", {}, statusMenuItem(3), {}},
      {"RestartApplicationsPanel", {}, statusMenuItem(4), {}},
      {"QuitApplicationsPanel", {}, statusMenuItem(5), {}},
      {"WorkflowInputPanel",
       {{"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
        {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(-1)},
        {"LeftControlDoublePressSelectFilePath", PlistValue::string("Execute Workflow*: /bin/true")}},
       [](auto& t) {
         t.run({"xdotool", "key", "Control_L", "Control_L"});
       },
       {}},
      {"RecentlyMinimisedMenu",
       {{"FlagRecentlyMinimizedWindowMenuShortCut", PlistValue::boolean(true)},
        {"recentlyMinimizedWindowMenuHotKey",
         hotKey(platform::kVK_ANSI_M,
                platform::kModifierShift | platform::kModifierControl | platform::kModifierCommand)}},
       [](auto& t) { keys(t, "shift+ctrl+super+m"); },
       {}},
      {"PreviousWindowPanel",
       {{"FlagWindowListPreviousWindowShortCut", PlistValue::boolean(true)},
        {"windowListPreviousWindowHotKey", hotKey(49, platform::kModifierOption | platform::kModifierShift)}},
       holding(shiftAlt, XK_space),
       shiftAlt},
      // Its key, Shift+Super+1, with the program's menus on the bus.
      {"MenuBarPopUp",
       {},
       [](auto& t) {
         t.startMenuClient();
         t.hand.moveTo(Point{500, 400});
         holding({XK_Shift_L, XK_Super_L}, XK_1)(t);
         t.hand.key(XK_Super_L, false);
         t.hand.key(XK_Shift_L, false);
       },
       {}},
      {"HeldKeysNotice", {}, nullptr, {}, PrivateDisplay::kOpenboxAsShipped},
      {"NoTrayNotice", {}, nullptr, {}, "openbox", false},
  };
}

INSTANTIATE_TEST_SUITE_P(Panels, ZentileEndsWithAPanelOpen, ::testing::ValuesIn(panelCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentile_test
