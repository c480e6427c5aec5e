// The menu-bar pop-up of the real Zentile program on a private display with openbox and the
// session's accessibility bus, with a GTK program that has a menu bar in front: the pop-up's key
// opens a menu at the pointer (an X query) whose top level is the program's menu titles (read
// from the program over the accessibility bus by the test's own reader, and from Zentile's report
// of the entries it shows: Qt lists no pop-up menus on the bus); choosing File, New Window opens
// the program's second window (an X query); a favourite key press reaches the program (which
// prints each key it gets). A Qt program's pop-up does the same.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "bench/x11_gtk_menu_client.h"
#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/gtk_client.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

#include <X11/keysym.h>
#include <sys/wait.h>

namespace zentile_test {
namespace {

class ZentileMenuBar : public X11Test {
 protected:
  void TearDown() override {
    for (pid_t pid : {zentile, client, manager, bus}) stopProcess(pid);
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
  static std::string read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("run.txt").toStdString());
  }
  std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(line);
    return out;
  }
  std::vector<std::string> menuBarTitles(pid_t pid) {
    return lines(run({"/usr/bin/python3", reader_, std::to_string(pid)}));
  }
  xcb_window_t windowNamed(const std::string& name, double seconds = 10) {
    xcb_window_t w = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          w = static_cast<xcb_window_t>(std::strtoul(
              searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + name + "$"})
                  .c_str(),
              nullptr, 10));
          return w != XCB_WINDOW_NONE;
        },
        seconds);
    return w;
  }
  void startManager() {
    const QString rc = dir.filePath("rc.xml");
    QFile f(rc);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(
        "<?xml version=\"1.0\"?><openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
        "<keyboard></keyboard><mouse></mouse></openbox_config>");
    f.close();
    manager = spawnWithEnv({"openbox", "--config-file", rc.toStdString()},
                           {"DISPLAY=" + display.display(), "HOME=" + dir.path().toStdString()});
    ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0; }, 10)) << "openbox is up";
    ASSERT_TRUE(waitFor([&] { return keyboard.prime(); }, 10)) << "nothing holds the keyboard before Zentile starts";
    bus = startAccessibilityBus();
    ASSERT_GE(bus, 0) << "the session has an accessibility bus";
  }
  void startClient() {
    const std::string script = dir.filePath("menu_client.py").toStdString();
    ASSERT_TRUE(writeGtkMenuClient(script));
    client = spawnWithEnv({"/usr/bin/python3", script},
                          {"DISPLAY=" + display.display(), "GDK_BACKEND=x11", "NO_AT_BRIDGE=0", "GTK_THEME=Adwaita"},
                          clientOut_);
    clientWindow = windowNamed("Menu Client", 20);
    ASSERT_NE(clientWindow, XCB_WINDOW_NONE) << read(clientOut_);
    run({"xdotool", "windowactivate", "--sync", std::to_string(clientWindow)});
    pump(0.5);
  }
  // Zentile with one favourite for the client: the key A, and `more` settings.
  void startZentile(const PlistDictionary& more = {}) {
    const std::string wmClass = run({"xprop", "-id", std::to_string(clientWindow), "WM_CLASS"});
    // WM_CLASS(STRING) = "instance", "Class": the class names the application.
    const auto last = wmClass.rfind('"'), first = wmClass.rfind('"', last - 1);
    ASSERT_NE(first, std::string::npos) << wmClass;
    const std::string identifier = wmClass.substr(first + 1, last - first - 1);
    PlistDictionary key{{"item", PlistValue::string("Press A")}, {"menuArray", PlistValue::array()},
                        {"cmdChar", PlistValue::string("A")},    {"cmdModifiers", PlistValue::integer(0)},
                        {"subMenu", PlistValue::boolean(false)}, {"keyCode", PlistValue::integer(0)},
                        {"path", PlistValue::string("")},        {"type", PlistValue::integer(1)}};
    PlistDictionary settings{
        {"FavoriteMenuBarItemDict",
         PlistValue::dictionary({{identifier, PlistValue::array({PlistValue::dictionary(key)})}})}};
    for (const auto& [k, v] : more) settings[k] = v;
    QDir(dir.path()).mkpath("Zentile");
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    zentile = spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, log},
                           {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(),
                            "QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1",
                            "QT_LOGGING_RULES=zentile.app.info=true;zentile.features.menu_bar.debug=true;"
                            "zentile.platform.x11.info=true;zentile.features.mouse_operations.debug=true"});
    ASSERT_TRUE(waitFor([&] { return read(log).find("started") != std::string::npos; }, 20)) << read(log);
    pump(0.5);
  }
  // The pop-up's key, Shift+Super+1, as the test's own XTest presses.
  void pressPopupKey() {
    hand.key(XK_Shift_L, true);
    hand.key(XK_Super_L, true);
    hand.key(XK_1, true);
    hand.key(XK_1, false);
    hand.key(XK_Super_L, false);
    hand.key(XK_Shift_L, false);
  }
  // The pop-up shown and taking the keys typed now (else an empty rectangle): Qt takes the
  // keyboard for it only after its window maps, and a key typed before goes to the focused window.
  Rect popUpTakingKeys() {
    const Rect shown = hand.shownPopUp();
    return shown.size.width > 0 && keyboard.heldElsewhere() ? shown : Rect();
  }
  void tap(xcb_keysym_t key) {
    hand.key(key, true);
    hand.key(key, false);
    pump(0.2);
  }

  PrivateDisplay display{""};
  QTemporaryDir dir;
  OutsideHand hand{display.display()};
  KeyboardHeldProbe keyboard{display.display()};
  std::string log = dir.filePath("zentile.txt").toStdString();
  std::string clientOut_ = dir.filePath("client.txt").toStdString();
  std::string reader_ = [this] {
    const std::string path = dir.filePath("menu_reader.py").toStdString();
    QFile f(QString::fromStdString(path));
    if (f.open(QIODevice::WriteOnly)) f.write(kMenuReaderSource);
    return path;
  }();
  pid_t zentile = -1, client = -1, manager = -1, bus = -1;
  xcb_window_t clientWindow = XCB_WINDOW_NONE;
};

TEST_F(ZentileMenuBar, ThePopUpCopiesTheMenuBarRunsAChosenItemAndSendsAFavouriteKey) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  startClient();
  startZentile();
  // The client's elements are on the bus once it has registered with the registry, a moment after
  // its window maps.
  const std::vector<std::string> expectedMenus{"File", "Edit", "View"};
  std::vector<std::string> clientMenus;
  ASSERT_TRUE(waitFor([&] { return (clientMenus = menuBarTitles(client)) == expectedMenus; }, 30))
      << ::testing::PrintToString(clientMenus) << read(clientOut_) << read(dir.filePath("run.txt").toStdString());

  hand.moveTo({500, 400});
  pressPopupKey();
  Rect menu;
  ASSERT_TRUE(waitFor([&] { return (menu = popUpTakingKeys()).size.width > 0; }, 10)) << read(log);
  EXPECT_NEAR(menu.minX(), 500, 12) << "at the pointer";
  EXPECT_NEAR(menu.minY(), 400, 12) << "at the pointer";
  // The entries Zentile shows, as its log reports them: the client's menus come first.
  const std::string expected = "with the entries: File | Edit | View | -";
  EXPECT_TRUE(waitFor([&] { return read(log).find(expected) != std::string::npos; }, 5)) << read(log);

  // File, then its first item, New Window.
  tap(XK_Down);
  tap(XK_Right);
  // The sub-menu is read as it opens; the keyboard is on its first item once it shows.
  ASSERT_TRUE(waitFor(
      [&] { return read(log).find("a sub-menu shows the entries: New Window | Close") != std::string::npos; }, 10))
      << read(log);
  tap(XK_Down);
  tap(XK_Return);
  EXPECT_NE(windowNamed("Second Window"), XCB_WINDOW_NONE) << read(log) << read(clientOut_);
  pump(0.5);

  // The favourite's number key: the key A reaches the client.
  run({"xdotool", "windowactivate", "--sync", std::to_string(clientWindow)});
  pump(0.3);
  pressPopupKey();
  ASSERT_TRUE(waitFor([&] { return popUpTakingKeys().size.width > 0; }, 10)) << read(log);
  tap(XK_1);
  EXPECT_TRUE(waitFor([&] { return read(clientOut_).find("key 97") != std::string::npos; }, 5))
      << read(clientOut_) << read(log);
}

// A Qt program's menu bar: Qt names its titles menu items, each holding a pop-up menu with the
// items. The pop-up lists them, a title opens its items (read as it opens) with the keyboard on the
// first, and one Return runs it.
TEST_F(ZentileMenuBar, ThePopUpCopiesAQtProgramsMenuBarAndRunsAChosenItem) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  client = startQtClient(display.display(), "Qt Menu Client", clientOut_, 150, 120);
  clientWindow = windowNamed("Qt Menu Client", 20);
  ASSERT_NE(clientWindow, XCB_WINDOW_NONE) << read(clientOut_);
  ASSERT_TRUE(waitFor([&] { return read(clientOut_).find("ready") != std::string::npos; }, 20)) << read(clientOut_);
  run({"xdotool", "windowactivate", "--sync", std::to_string(clientWindow)});
  startZentile();

  hand.moveTo({500, 400});
  pressPopupKey();
  ASSERT_TRUE(waitFor([&] { return popUpTakingKeys().size.width > 0; }, 10)) << read(log);
  EXPECT_TRUE(waitFor([&] { return read(log).find("with the entries: File | View | -") != std::string::npos; }, 5))
      << read(log);
  tap(XK_Down);
  tap(XK_Right);
  ASSERT_TRUE(waitFor(
      [&] { return read(log).find("a sub-menu shows the entries: Open | Wrap | Unavailable") != std::string::npos; },
      10))
      << read(log);
  // The keyboard is on the sub-menu's first item once it shows: Return runs it.
  tap(XK_Return);
  EXPECT_TRUE(waitFor([&] { return read(clientOut_).find("activated Open") != std::string::npos; }, 10))
      << read(log) << read(clientOut_);
}

// A program that stops answering (SIGSTOP) holds up neither Zentile nor another program: a double
// click on it has Zentile ask it what lies under the pointer, and while that question waits, the
// pop-up's key is served at once with the other program's menus.
TEST_F(ZentileMenuBar, AProgramThatStopsAnsweringHoldsUpNeitherZentileNorAnotherProgram) {
  ASSERT_FALSE(display.display().empty());
  startManager();
  const std::string stoppedOut = dir.filePath("stopped.txt").toStdString();
  const pid_t stopped = startGtkClient(display.display(), "Stopped Client", stoppedOut, 660, 300);
  children_.push_back(stopped);
  ASSERT_TRUE(waitFor([&] { return read(stoppedOut).find("ready") != std::string::npos; }, 20)) << read(stoppedOut);
  ASSERT_NE(windowNamed("Stopped Client", 20), XCB_WINDOW_NONE);
  startClient();
  startZentile({{"FlagMouseGestureOnWindowsTitlebarDoubleClick", PlistValue::boolean(true)}});
  ::kill(stopped, SIGSTOP);
  struct Continue {
    pid_t pid;
    ~Continue() { ::kill(pid, SIGCONT); }
  } resume{stopped};

  // A double click as a person makes it: the second press a tenth of a second after the first
  // (presses closer together are taken as one bouncing press).
  hand.moveTo({900, 550});
  hand.button(true);
  hand.button(false);
  const auto first = std::chrono::steady_clock::now();
  waitFor([&] { return std::chrono::steady_clock::now() - first >= std::chrono::milliseconds(100); }, 1);
  hand.button(true);
  hand.button(false);
  pressPopupKey();
  const std::string expected = "with the entries: File | Edit | View | -";
  ASSERT_TRUE(waitFor([&] { return read(log).find(expected) != std::string::npos; }, 10)) << read(log);
  EXPECT_EQ(read(log).find("did not say within"), std::string::npos) << "the pop-up waited: " << read(log);
  // The question to the stopped program was asked, and given up on after its time-out.
  EXPECT_TRUE(waitFor([&] { return read(log).find("did not say within") != std::string::npos; }, 10)) << read(log);
}

}  // namespace
}  // namespace zentile_test
