// The real Zentile program's focus, pointer and player keys on a private display under openbox,
// with two xterms side by side (the right one reaching a little under the left one), driven with
// XTest and checked with queries of the test's own: from the left xterm Option-Command-Right
// (Alt+Super on X11) activates the right one, as the root's _NET_ACTIVE_WINDOW says, and
// Option-Command-Return (the window behind) goes back to the left one; the warp key
// (Control-Option-Command-Space) puts the pointer on the display's centre and D jumps it right by
// 35 % of the display's width, as xdotool reads the pointer; with the test media player's window in
// front, Shift-Right seeks it and a double click in its window starts it playing, as the player
// reports. With the screen split into two RandR monitors, the warp control's display keys (Right,
// Left, F, R, 1 and 2) move control and pointer to the other monitor's centre. Every check is a query
// of the test's own or the programs' output.
#include <xcb/xcb.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileControls : public X11Test {
 protected:
  void startZentile(const platform::PlistDictionary& settings = {},
                    const std::string& logging = "zentile.app.info=true") {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(startZentileProgram(display.display(), configDir.path().toStdString(), output, logging));
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  }
  std::string zentileOutput() const { return fileText(output); }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
  }
  std::string windowId(const std::string& title) {
    const std::string id = searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                        {"--onlyvisible", "--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  // The root's _NET_ACTIVE_WINDOW, as a number.
  long activeWindow() {
    const std::string out = runOnDisplay({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = out.find("# ");
    return at == std::string::npos ? 0 : std::strtol(out.c_str() + at + 2, nullptr, 16);
  }
  bool active(const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() && activeWindow() == std::atol(id.c_str());
  }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, title);
  }
  // Two xterms side by side, the right one reaching some 50 pixels under the left one, which is
  // active.
  void startScene(const platform::PlistDictionary& settings = {}) {
    ASSERT_FALSE(display.display().empty()) << "a private display";
    startXterm("focus-left", "60x12+60+80");
    startXterm("focus-right", "60x12+380+80");
    for (const char* t : {"focus-left", "focus-right"})
      ASSERT_TRUE(waitFor([&] { return !windowId(t).empty(); }, 20)) << t;
    startZentile(settings);
    for (const char* t : {"focus-right", "focus-left"}) {
      activate(t);
      ASSERT_TRUE(waitFor([&] { return active(t); }, 10)) << t;
    }
    pump(0.3);
  }

  std::pair<int, int> pointer() {
    int x = -1, y = -1;
    std::sscanf(runOnDisplay({"xdotool", "getmouselocation"}).c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
  }
  std::pair<int, int> screenSize() {
    int w = 0, h = 0;
    std::sscanf(runOnDisplay({"xdotool", "getdisplaygeometry"}).c_str(), "%d %d", &w, &h);
    return {w, h};
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
};

TEST_F(ZentileControls, FocusRightActivatesTheNeighbourAndBackReturns) {
  startScene();
  runOnDisplay({"xdotool", "key", "alt+super+Right"});
  EXPECT_TRUE(waitFor([&] { return active("focus-right"); }, 10)) << zentileOutput();
  // The left xterm now lies right behind the right one, where they overlap.
  runOnDisplay({"xdotool", "key", "alt+super+Return"});
  EXPECT_TRUE(waitFor([&] { return active("focus-left"); }, 10)) << zentileOutput();
}

TEST_F(ZentileControls, TheWarpKeyCentresThePointerAndADirectionKeyJumps) {
  startScene();
  runOnDisplay({"xdotool", "mousemove", "30", "30"});
  const auto [w, h] = screenSize();
  ASSERT_GT(w, 0);
  const std::pair<int, int> centre{(w + 1) / 2, (h + 1) / 2};
  runOnDisplay({"xdotool", "key", "ctrl+alt+super+space"});
  EXPECT_TRUE(waitFor([&] { return pointer() == centre; }, 10)) << pointer().first << " " << pointer().second << "\n"
                                                                << zentileOutput();
  // D jumps right by 35 % of the width and closes the control.
  pump(0.3);
  runOnDisplay({"xdotool", "key", "d"});
  const int right = centre.first + static_cast<int>(std::lround(0.35f * static_cast<float>(w)));
  EXPECT_TRUE(waitFor([&] { return pointer() == std::make_pair(right, centre.second); }, 10))
      << pointer().first << " " << pointer().second;
}

// One 1280 x 800 screen split into two RandR monitors side by side, made before Zentile starts on a
// connection held for the test's life (the server deletes a client's monitors as it disconnects).
// Each display key of the open control moves it to the other monitor: the pointer lands on that
// monitor's centre and the control stays open for the next key.
TEST_F(ZentileControls, TheWarpControlsDisplayKeysMoveThePointerBetweenTwoMonitors) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  const auto randr = platform::x11::Connection::open(display.display().c_str());
  ASSERT_TRUE(randr);
  const xcb_randr_output_t output = firstRandrOutput(*randr);
  ASSERT_NE(output, xcb_randr_output_t(XCB_NONE));
  ASSERT_NE(setRandrMonitor(*randr, "ZENTILE-WARP-LEFT", true, Rect(0, 0, 640, 800), output), XCB_ATOM_NONE);
  ASSERT_NE(setRandrMonitor(*randr, "ZENTILE-WARP-RIGHT", false, Rect(640, 0, 640, 800), XCB_NONE), XCB_ATOM_NONE);
  startXterm("warp-displays", "40x10+60+80");
  ASSERT_TRUE(waitFor([&] { return !windowId("warp-displays").empty(); }, 20));
  startZentile({}, "zentile.app.info=true;zentile.features.controls.debug=true");
  activate("warp-displays");
  ASSERT_TRUE(waitFor([&] { return active("warp-displays"); }, 10));
  runOnDisplay({"xdotool", "mousemove", "30", "30"});
  const std::pair<int, int> left{320, 400}, right{960, 400};
  runOnDisplay({"xdotool", "key", "ctrl+alt+super+space"});
  ASSERT_TRUE(waitFor([&] { return pointer() == left; }, 10)) << pointer().first << " " << pointer().second << "\n"
                                                              << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !windowId("Zentile warp").empty(); }, 10)) << zentileOutput();
  struct DisplayKey {
    const char* key;
    std::pair<int, int> lands;
  };
  for (const DisplayKey& k : {DisplayKey{"Right", right}, DisplayKey{"Left", left}, DisplayKey{"f", right},
                              DisplayKey{"r", left}, DisplayKey{"2", right}, DisplayKey{"1", left}}) {
    runOnDisplay({"xdotool", "key", k.key});
    EXPECT_TRUE(waitFor([&] { return pointer() == k.lands; }, 10))
        << k.key << ": " << pointer().first << " " << pointer().second << " focus "
        << runOnDisplay({"xdotool", "getwindowfocus", "getwindowname"}) << " warp " << windowId("Zentile warp") << "\n"
        << zentileOutput();
  }
  // Escape closes the control where it stands. Each key was taken once: a key taken twice steps
  // there and back again.
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return windowId("Zentile warp").empty(); }, 10)) << zentileOutput();
  EXPECT_EQ(pointer(), left);
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("the warp control closes") != std::string::npos; }, 10));
  const std::string log = zentileOutput();
  int taken = 0;
  for (auto at = log.find("the warp control takes key"); at != std::string::npos;
       at = log.find("the warp control takes key", at + 1))
    ++taken;
  EXPECT_EQ(taken, 7) << log;
}

// A warp radius and distance out of every range (an edited or imported file) are held in the
// settings' ranges: the control still opens (a radius of 1e10 once froze the program building its
// outline) and D jumps by the distance as read: -1 as the least (5 %), NaN as the default (35 %).
struct HostileWarpLook {
  double radius, distance;
  float share;
};

class ZentileHostileWarp : public ZentileControls, public ::testing::WithParamInterface<HostileWarpLook> {};

TEST_P(ZentileHostileWarp, TheWarpControlOpensAndJumpsByTheDistanceAsRead) {
  const HostileWarpLook c = GetParam();
  startXterm("warp-hostile", "40x10+60+80");
  ASSERT_TRUE(waitFor([&] { return !windowId("warp-hostile").empty(); }, 20));
  startZentile({{"WarpMouseCursorCenterRadius", PlistValue::real(c.radius)},
                {"WarpMouseCursorDistance", PlistValue::real(c.distance)}});
  activate("warp-hostile");
  runOnDisplay({"xdotool", "mousemove", "30", "30"});
  const auto [w, h] = screenSize();
  ASSERT_GT(w, 0);
  const std::pair<int, int> centre{(w + 1) / 2, (h + 1) / 2};
  runOnDisplay({"xdotool", "key", "ctrl+alt+super+space"});
  ASSERT_TRUE(waitFor([&] { return pointer() == centre; }, 10)) << zentileOutput();
  // The control's panel is on screen, so it takes the direction key.
  ASSERT_TRUE(waitFor([&] { return !windowId("Zentile warp").empty(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "d"});
  const int right = centre.first + static_cast<int>(std::lround(c.share * static_cast<float>(w)));
  EXPECT_TRUE(waitFor([&] { return pointer() == std::make_pair(right, centre.second); }, 10))
      << pointer().first << " " << pointer().second;
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, ZentileHostileWarp,
                         ::testing::Values(HostileWarpLook{1e10, -1, 0.05f},
                                           HostileWarpLook{std::nan(""), std::nan(""), 0.35f}));

// The media player of the window list's tests, playing video, its window in front: Shift-Right seeks it 10 s on,
// and a double click in its window starts it playing; each as the player itself reports.
TEST_F(ZentileControls, ThePlayersSeekKeyAndDoubleClickReachItsMediaPlayer) {
  startScene();
  const std::string said = configDir.filePath("player.txt").toStdString();
  children_.push_back(
      spawnWithEnv({ZENTILE_FAKE_MEDIA_PLAYER, "ctl-player", "zentiletest.c" + std::to_string(::getpid()), "--video"},
                   {"DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb"}, said));
  ASSERT_TRUE(waitFor([&] { return fileText(said).find("ready") != std::string::npos; }, 20)) << fileText(said);
  ASSERT_TRUE(waitFor([&] { return !windowId("ctl-player").empty(); }, 20));
  activate("ctl-player");
  ASSERT_TRUE(waitFor([&] { return active("ctl-player"); }, 10));
  pump(0.5);  // Zentile asks the player's process for its player and takes the keys
  runOnDisplay({"xdotool", "key", "shift+Right"});
  EXPECT_TRUE(waitFor([&] { return fileText(said).find("Seek 10000000") != std::string::npos; }, 10))
      << fileText(said) << "\n"
      << zentileOutput();

  runOnDisplay({"xdotool", "mousemove", "--window", windowId("ctl-player"), "180", "120"});
  pump(0.2);
  runOnDisplay({"xdotool", "click", "--repeat", "2", "--delay", "150", "1"});
  EXPECT_TRUE(waitFor([&] { return fileText(said).find("PlaybackStatus Playing") != std::string::npos; }, 10))
      << fileText(said) << "\n"
      << zentileOutput();
}

}  // namespace
}  // namespace zentile_test
