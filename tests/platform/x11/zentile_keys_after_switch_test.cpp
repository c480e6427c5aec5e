// The keys a person types at once after a switch arrive whole in the window switched to, with the
// real Zentile and three xterms that keep what is typed into them, under openbox, fluxbox and IceWM
// (its quick switch's keys freed, as the README says): a line typed with no pause after Alt's
// release, from the held list, from a quick Alt+Tab and from the grid, reaches the xterm chosen and
// no other, even while the manager is slow to give that xterm the focus.
#include <xcb/xcb.h>

#include <string>
#include <tuple>

#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {
namespace {

constexpr xcb_keysym_t kAltL = 0xffe9, kSuperL = 0xffeb, kReturn = 0xff0d;

class ZentileKeysAfterSwitch : public ZentileWindowList,
                               public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {
 protected:
  ZentileKeysAfterSwitch() : ZentileWindowList(std::get<0>(GetParam())) { keepTyped = true; }
  // Each key as a person types it: pressed and let go, seen by the server before the next.
  static void type(OutsideHand& hand, const std::string& line) {
    for (char c : line) {
      const xcb_keysym_t sym = c == '\n' ? kReturn : xcb_keysym_t(c);
      hand.key(sym, true);
      hand.key(sym, false);
    }
  }
};

TEST_P(ZentileKeysAfterSwitch, ALineTypedAtOnceAfterTheSwitchArrivesWholeInTheWindowSwitchedTo) {
  const std::string panel = std::get<1>(GetParam());
  moreLogging =
      ";zentile.features.desktop_windows.info=true;zentile.features.desktop_windows.debug=true;zentile.platform.x11."
      "debug=true";
  startScene({});
  const std::string two = windowId("wl-two");
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());

  const std::size_t since = zentileOutput().size();
  if (panel == "list") {
    openHeld();
    hand.key(kAltL, false);
  } else if (panel == "tap") {
    runOnDisplay({"xdotool", "keydown", "alt", "key", "Tab"});
    // Keys typed before Zentile has even heard the tap are the focused window's: the server gives
    // them to it before the list can take the keyboard.
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find("the keyboard is taken", since) != std::string::npos; }, 10))
        << zentileOutput().substr(since);
    hand.key(kAltL, false);
  } else {
    ASSERT_TRUE(openGrid(since)) << zentileOutput().substr(since);
    const int steps = gridStepsTo(two, since);
    ASSERT_GE(steps, 0) << two << " in " << zentileOutput().substr(since);
    for (int i = 0; i < steps; ++i) runOnDisplay({"xdotool", "key", "Tab"});
    hand.key(kSuperL, false);
    hand.key(kAltL, false);
  }
  type(hand, "typed at once\n");

  // Once the switch has ended, a second line: all typed before it has arrived when it has.
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput().substr(since);
  const std::string ended = "the switch to window " + two + " has ended";
  if (panel != "grid") {
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find(ended, since) != std::string::npos; }, 10))
        << zentileOutput().substr(since);
  }
  type(hand, "then\n");
  EXPECT_TRUE(waitFor(
      [&] {
        const std::string kept = fileText(typedInto("wl-two"));
        return kept.size() >= 5 && kept.compare(kept.size() - 5, 5, "then\n") == 0;
      },
      10))
      << "wl-two kept \"" << fileText(typedInto("wl-two")) << "\"";
  EXPECT_EQ(fileText(typedInto("wl-two")), "typed at once\nthen\n") << zentileOutput().substr(since);
  EXPECT_EQ(fileText(typedInto("wl-three")), "") << "the window left";
  EXPECT_EQ(fileText(typedInto("wl-one")), "");
}

INSTANTIATE_TEST_SUITE_P(ManagersAndPanels, ZentileKeysAfterSwitch,
                         ::testing::Combine(::testing::Values("openbox", "fluxbox",
                                                              PrivateDisplay::kIcewmQuickSwitchFree),
                                            ::testing::Values("list", "tap", "grid")),
                         [](const auto& info) {
                           const std::string manager = std::get<0>(info.param);
                           return manager.substr(0, manager.find('-')) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace zentile_test
