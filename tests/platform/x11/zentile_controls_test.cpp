// The real Zentile program's focus, pointer and player keys on a private display under openbox,
// with two xterms side by side (the right one reaching a little under the left one), driven with
// XTest and checked with queries of the test's own: from the left xterm Option-Command-Right
// (Alt+Super on X11) activates the right one, as the root's _NET_ACTIVE_WINDOW says, and
// Option-Command-Return (the window behind) goes back to the left one; the warp key
// (Control-Option-Command-Space) puts the pointer on the display's centre and D jumps it right by
// 35 % of the display's width, as xdotool reads the pointer; with the test media player's window in
// front, Shift-Right seeks it and a double click in its window starts it playing, as the player
// reports. Every check is a query of the test's own or the programs' output.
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
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileControls : public X11Test {
 protected:
  void startZentile(const platform::PlistDictionary& settings = {}) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(startZentileProgram(display.display(), configDir.path().toStdString(), output));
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
