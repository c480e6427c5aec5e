// xclock, which takes no focus, picked in the hot corner's strip under openbox, with three xterms
// used in turn: a right click on its thumbnail shows it while the strip stays, and back at the
// corner the selection is the xterm with the focus again; a click on it then raises it as the list
// raises it (the server's stacking), the focus staying on the xterm (the server's input focus and
// _NET_ACTIVE_WINDOW), and the next two quick taps go to the xterm used before and back.
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {
namespace {

class ZentileStripNoFocus : public ZentileWindowList {
 protected:
  // Zentile's viewable window whose left edge is 1 pt past the screen's and whose bottom edge 1 pt
  // below it: the strip at the left-bottom corner (none: width 0).
  Rect stripShown() {
    for (const std::string& id : zentileIds()) {
      const std::string info = runOnDisplay({"xwininfo", "-id", id});
      const auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
      };
      const Rect f(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:"));
      if (info.find("IsViewable") != std::string::npos && f.minX() == -1 && f.maxY() == 801 && f.size.width > 100)
        return f;
    }
    return Rect();
  }
  // The strip's item (as it lists them after its last opening) of the first line with `text`.
  int stripItemWith(const std::string& text) {
    const std::string log = zentileOutput();
    const auto at = log.find(text, log.rfind("cycle-windows strip shows"));
    return at == std::string::npos ? -1 : std::atoi(log.c_str() + log.rfind("strip item ", at) + 11);
  }
};

TEST_F(ZentileStripNoFocus, AWindowThatTakesNoFocusPickedInTheStripLeavesTheFocusAndTheTapsToTheXterms) {
  children_.push_back(spawnWithEnv({"xclock", "-geometry", "120x120+1000+400"}, {"DISPLAY=" + display.display()}));
  ASSERT_TRUE(waitFor([&] { return mapped("xclock"); }, 20));
  moreLogging =
      ";zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true;zentile.model.debug=true";
  startScene({{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
              {"HotCornerLeftBottomCorner", PlistValue::integer(3)}});
  const std::string clock = windowId("xclock");
  const auto three = xcb_window_t(std::stoul(windowId("wl-three")));
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{0, 799}, Point{-6, 6});
  ASSERT_TRUE(waitFor([&] { return logged("cycle-windows strip shows 4 windows"); }, 10)) << zentileOutput();
  Rect strip;
  ASSERT_TRUE(waitFor([&] { return (strip = stripShown()).size.width > 0; }, 10)) << "the strip at the corner";
  const int item = stripItemWith(" window " + clock + " focused"), focusedItem = stripItemWith(" focused true");
  ASSERT_GE(item, 0) << clock << " in the strip " << zentileOutput();
  ASSERT_GE(focusedItem, 0) << zentileOutput();
  const double pitch = strip.size.width / 4, row = strip.minY() + strip.size.height * 0.45;
  const auto onto = [&](int at) {
    const std::string selects = "strip selects item " + std::to_string(at);
    const std::size_t before = timesLogged(selects);
    hand.moveTo(Point{std::floor(pitch * (at + 0.5)), std::floor(row)});
    return waitFor([&] { return timesLogged(selects) > before; }, 10);
  };
  std::vector<xcb_window_t> ours{xcb_window_t(std::stoul(clock))};
  for (const char* t : {"wl-one", "wl-two", "wl-three"}) ours.push_back(xcb_window_t(std::stoul(windowId(t))));
  const auto raisedWithTheFocusKept = [&] {
    EXPECT_TRUE(waitFor(
        [&] {
          const std::vector<xcb_window_t> stacked = hand.stackedBottomToTop(ours);
          return stacked.size() == ours.size() && stacked.back() == ours.front();
        },
        10))
        << "xclock raised";
    EXPECT_EQ(hand.frameOf(hand.inputFocus()), hand.frameOf(three)) << "focus on " << hand.inputFocus();
    EXPECT_TRUE(active("wl-three")) << activeTitle();
  };

  // A right click on its thumbnail shows it, the strip staying; back at the corner the selection is
  // the xterm with the focus, not xclock.
  ASSERT_TRUE(onto(item)) << zentileOutput();
  hand.button(true, 3);
  hand.button(false, 3);
  const std::string switched = "strip switched to window " + clock;
  ASSERT_TRUE(waitFor([&] { return logged(switched); }, 10)) << zentileOutput();
  EXPECT_TRUE(logged("window " + clock + " takes no focus")) << zentileOutput();
  raisedWithTheFocusKept();
  const std::string backAtCorner = "strip back at its corner selects item ";
  const std::size_t back = timesLogged(backAtCorner);
  hand.glideTo(Point{0, 799}, Point{-6, 6});
  ASSERT_TRUE(waitFor([&] { return timesLogged(backAtCorner) > back; }, 10)) << zentileOutput();
  const std::string log = zentileOutput();
  EXPECT_EQ(std::atoi(log.c_str() + log.rfind(backAtCorner) + backAtCorner.size()), focusedItem) << log;

  // A click on it: raised, the strip gone, the focus kept.
  ASSERT_TRUE(onto(item)) << zentileOutput();
  hand.button(true);
  hand.button(false);
  ASSERT_TRUE(waitFor([&] { return timesLogged(switched) > 1; }, 10)) << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return stripShown().size.width == 0; }, 10)) << "the strip faded out";
  raisedWithTheFocusKept();

  // The quick taps: to wl-two, the xterm used before, and back.
  for (const char* next : {"wl-two", "wl-three"}) {
    const std::string ended = "the switch to window " + windowId(next) + " has ended";
    const std::size_t before = timesLogged(ended);
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    ASSERT_TRUE(waitFor([&] { return active(next); }, 10)) << next << " " << activeTitle() << zentileOutput();
    ASSERT_TRUE(waitFor([&] { return timesLogged(ended) > before; }, 10)) << zentileOutput();
  }
}

}  // namespace
}  // namespace zentile_test
