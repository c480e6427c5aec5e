// The real Zentile program's send-to-back hot key (Control-Option-Tab, Ctrl+Alt+Tab on X11) on a
// private display under openbox with three overlapping xterms, the top one active: with Ctrl+Alt
// held, the first Tab brings the one behind it forward (the top xterm second from the bottom), the
// second Tab pushes the same xterm under the last one, to the bottom of the server's stacking
// order, as the test's own connection reads the frames among the root's children. A right click
// while the left button holds the top xterm's title bar sends that xterm behind the other. A double
// press of Control set to behind all others puts the top xterm of three at the bottom at once and
// activates the next.
#include <xcb/xcb.h>

#include <X11/keysym.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileSendToBack : public X11Test {
 protected:
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  xcb_window_t startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t id = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          id = static_cast<xcb_window_t>(
              std::strtoul(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                        {"--onlyvisible", "--name", "^" + title + "$"})
                               .c_str(),
                           nullptr, 10));
          return id != XCB_WINDOW_NONE;
        },
        20);
    return id;
  }
  // Three xterms `<prefix>-a` on top of `-b` on top of `-c`, stacked so with `hand`'s reading.
  void startThreeStacked(OutsideHand& hand, const std::string& prefix, std::vector<xcb_window_t>& three) {
    const xcb_window_t a = startXterm(prefix + "-a", "60x15+60+60");
    const xcb_window_t b = startXterm(prefix + "-b", "60x15+100+100");
    const xcb_window_t c = startXterm(prefix + "-c", "60x15+140+140");
    ASSERT_TRUE(a && b && c);
    for (const xcb_window_t w : {c, b, a}) run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
    three = {a, b, c};
    ASSERT_TRUE(waitFor([&] { return hand.stackedBottomToTop(three) == std::vector<xcb_window_t>{c, b, a}; }, 10));
  }
  long activeWindow() {
    const std::string out = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = out.find("# ");
    return at == std::string::npos ? 0 : std::strtol(out.c_str() + at + 2, nullptr, 16);
  }
  void tab(OutsideHand& hand) {
    hand.key(XK_Tab, true);
    hand.key(XK_Tab, false);
  }

  void startZentile(const platform::PlistDictionary& settings = {}) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                            "zentile.app.info=true;zentile.features.mouse_operations.debug=true"));
    ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
    pump(0.5);
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
};

TEST_F(ZentileSendToBack, TheHotKeyPushesTheTopXtermDownToTheBottomOfTheStack) {
  ASSERT_FALSE(display.display().empty());
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  // C at the bottom, then B, A on top and active.
  std::vector<xcb_window_t> three;
  ASSERT_NO_FATAL_FAILURE(startThreeStacked(hand, "back", three));
  const xcb_window_t a = three[0], b = three[1], c = three[2];
  ASSERT_TRUE(waitFor([&] { return activeWindow() == static_cast<long>(a); }, 10));

  startZentile();

  hand.key(XK_Control_L, true);
  hand.key(XK_Alt_L, true);
  tab(hand);
  EXPECT_TRUE(waitFor(
      [&] {
        return hand.stackedBottomToTop(three) == std::vector<xcb_window_t>{c, a, b};
      },
      10))
      << ::testing::PrintToString(hand.stackedBottomToTop(three)) << "\n"
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == static_cast<long>(b); }, 10));
  pump(0.3);
  // The same sequence while the modifiers stay down: A again, now under C.
  tab(hand);
  EXPECT_TRUE(waitFor(
      [&] {
        return hand.stackedBottomToTop(three) == std::vector<xcb_window_t>{a, b, c};
      },
      10))
      << ::testing::PrintToString(hand.stackedBottomToTop(three)) << "\n"
      << fileText(output);
  hand.key(XK_Alt_L, false);
  hand.key(XK_Control_L, false);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == static_cast<long>(c); }, 10));
}

TEST_F(ZentileSendToBack, ARightClickWhileDraggingTheTitleBarSendsTheXtermBehindTheOther) {
  ASSERT_FALSE(display.display().empty());
  const xcb_window_t a = startXterm("hold-a", "60x15+60+60");
  const xcb_window_t b = startXterm("hold-b", "60x15+120+120");
  ASSERT_TRUE(a && b);
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  for (const xcb_window_t w : {a, b}) run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
  const std::vector<xcb_window_t> two{a, b};
  ASSERT_TRUE(waitFor([&] { return hand.stackedBottomToTop(two) == two; }, 10));
  startZentile();

  const Rect frame = hand.frameOf(b);
  const Point bar{frame.minX() + frame.size.width / 2, std::floor((frame.minY() + hand.clientOrigin(b).y) / 2)};
  hand.moveTo(bar);
  hand.button(true);
  pump(0.2);
  hand.button(true, 3);
  EXPECT_TRUE(waitFor(
      [&] {
        return hand.stackedBottomToTop(two) == std::vector<xcb_window_t>{b, a};
      },
      10))
      << ::testing::PrintToString(hand.stackedBottomToTop(two)) << "\n"
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == static_cast<long>(a); }, 10));
  hand.button(false, 3);
  hand.button(false);
  pump(0.3);
  EXPECT_EQ(hand.frameOf(b), frame) << "the held title bar did not move the xterm";
}

TEST_F(ZentileSendToBack, BehindAllOthersPutsTheTopXtermAtTheBottomAtOnce) {
  ASSERT_FALSE(display.display().empty());
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  std::vector<xcb_window_t> three;
  ASSERT_NO_FATAL_FAILURE(startThreeStacked(hand, "most", three));
  const xcb_window_t a = three[0], b = three[1], c = three[2];
  startZentile({{"FlagModifierFlagDoublePress", platform::PlistValue::boolean(true)},
                {"TagLeftControlDoublePressPopUpButton", platform::PlistValue::integer32(55)}});
  run({"xdotool", "key", "Control_L", "Control_L"});
  EXPECT_TRUE(waitFor(
      [&] {
        return hand.stackedBottomToTop(three) == std::vector<xcb_window_t>{a, c, b};
      },
      10))
      << ::testing::PrintToString(hand.stackedBottomToTop(three)) << "\n"
      << fileText(output);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == static_cast<long>(b); }, 10));
}

}  // namespace
}  // namespace zentile_test
