// The windows a person picks come forward as meant, with the real Zentile and three xterms used in
// turn. Windows that take no focus (xclock: WM_HINTS input false and no WM_TAKE_FOCUS), under
// openbox, fluxbox and IceWM (its quick switch's keys freed, as the README says): chosen in the
// list it comes to the front with the focus left on the xterm, and the next two taps switch between
// the two xterms used last; picked in the grid, the same. In the hot corner's strip: a right click
// on its thumbnail shows it while the strip stays, and back at the corner the selection is the
// xterm with the focus again; a click on it then raises it as the list raises it (the server's
// stacking), the focus staying on the xterm (the server's input focus and _NET_ACTIVE_WINDOW), and
// the next two quick taps go to the xterm used before and back. A clock started while Zentile runs
// is never the window used before: the taps go to the xterms. A minimised xterm of another desktop
// picked from the grid or the list comes back on the desktop shown with the focus (under openbox and
// fluxbox).
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {
namespace {

class ZentilePickedWindows : public ZentileWindowList {
 protected:
  explicit ZentilePickedWindows(const std::string& manager) : ZentileWindowList(manager) {}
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
      if (info.find("IsViewable") != std::string::npos && f.minX() == 0 && f.maxY() == 800 && f.size.width > 100)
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

class ZentileNoFocus : public ZentilePickedWindows, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileNoFocus() : ZentilePickedWindows(GetParam()) {}
};

TEST_P(ZentileNoFocus, AWindowThatTakesNoFocusPickedInTheStripLeavesTheFocusAndTheTapsToTheXterms) {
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
  // Straight back in one move, as a busy program reads a quick flick: no move over the strip first.
  hand.moveTo(Point{0, 799});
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

// xclock asks for no input: chosen in the list it comes to the front and the focus stays on the
// xterm; the switch ends there, and two quick taps then go to the xterm used before and back, as the
// server's _NET_ACTIVE_WINDOW and the manager's stacking show.
TEST_P(ZentileNoFocus, AWindowThatTakesNoFocusIsRaisedAndTheNextTapsSwitchBetweenTheXterms) {
  children_.push_back(spawnWithEnv({"xclock", "-geometry", "120x120+1000+400"}, {"DISPLAY=" + display.display()}));
  ASSERT_TRUE(waitFor([&] { return mapped("xclock"); }, 20));
  startScene({});
  const std::string clock = windowId("xclock");
  // The front one of the clock and the xterms as the server stacks their frames (fluxbox leaves
  // _NET_CLIENT_LIST_STACKING as it was after a restack request).
  const auto topOfStack = [&] {
    std::vector<std::string> ours = {clock};
    for (const char* t : {"wl-one", "wl-two", "wl-three"}) ours.push_back(windowId(t));
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto frameOf = [&](xcb_window_t w) {
      for (int i = 0; i < 16; ++i) {
        Reply<xcb_query_tree_reply_t> up{xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)};
        if (!up || up->parent == root) break;
        w = up->parent;
      }
      return w;
    };
    std::string top;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)};
    if (tree) {
      const xcb_window_t* kids = xcb_query_tree_children(tree.get());
      const int n = xcb_query_tree_children_length(tree.get());
      int highest = -1;
      for (const std::string& id : ours) {
        const xcb_window_t frame = frameOf(static_cast<xcb_window_t>(std::stoul(id)));
        const int at = int(std::find(kids, kids + n, frame) - kids);
        if (at < n && at > highest) highest = at, top = id;
      }
    }
    xcb_disconnect(c);
    return top;
  };

  const std::size_t since = zentileOutput().size();
  openHeld();
  runOnDisplay({"xdotool", "key", "f"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  runOnDisplay({"xdotool", "type", "--delay", "50", "xclock"});
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor(
      [&] { return zentileOutput().find("the switch to window " + clock + " has ended", since) != std::string::npos; },
      10))
      << zentileOutput().substr(since);
  EXPECT_NE(zentileOutput().find("window " + clock + " takes no focus", since), std::string::npos);
  EXPECT_TRUE(waitFor([&] { return topOfStack() == clock; }, 10))
      << topOfStack() << " " << clock << zentileOutput().substr(since);
  // The manager names its active window once it has given the focus back.
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();

  for (const char* next : {"wl-two", "wl-three"}) {
    const std::size_t before = zentileOutput().size();
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    ASSERT_TRUE(waitFor([&] { return active(next); }, 10)) << next << " " << activeTitle() << zentileOutput();
    const std::string ended = "the switch to window " + windowId(next) + " has ended";
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find(ended, before) != std::string::npos; }, 10))
        << zentileOutput().substr(before);
  }
}

// xclock picked in the desktop-windows grid (Alt+Super+Tab, stepped to its picture, the keys
// released) is raised as the list raises it: the focus stays on the xterm, and it is not the window
// used before, so the next two taps go to the xterm used before and back, and the grid then opens at
// the first press.
TEST_P(ZentileNoFocus, AWindowThatTakesNoFocusPickedInTheGridLeavesTheTapsToTheXterms) {
  children_.push_back(spawnWithEnv({"xclock", "-geometry", "120x120+1000+400"}, {"DISPLAY=" + display.display()}));
  ASSERT_TRUE(waitFor([&] { return mapped("xclock"); }, 20));
  moreLogging =
      ";zentile.features.desktop_windows.info=true;zentile.features.desktop_windows.debug=true;zentile.model.debug="
      "true";
  startScene({});
  const std::string clock = windowId("xclock");
  std::size_t since = zentileOutput().size();
  ASSERT_TRUE(openGrid(since)) << zentileOutput().substr(since);
  // The first selection, then Tab steps on to the clock's item.
  const int steps = gridStepsTo(clock, since);
  ASSERT_GE(steps, 0) << clock << " in " << zentileOutput().substr(since);
  for (int i = 0; i < steps; ++i) runOnDisplay({"xdotool", "key", "Tab"});
  runOnDisplay({"xdotool", "keyup", "super", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("picks window " + clock, since) != std::string::npos; }, 10))
      << zentileOutput().substr(since);
  EXPECT_TRUE(waitFor(
      [&] { return zentileOutput().find("window " + clock + " takes no focus", since) != std::string::npos; }, 10))
      << zentileOutput().substr(since);
  // The manager names its active window once it has given the focus back.
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();

  for (const char* next : {"wl-two", "wl-three"}) {
    const std::size_t before = zentileOutput().size();
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    ASSERT_TRUE(waitFor([&] { return active(next); }, 10)) << next << " " << activeTitle() << zentileOutput();
    const std::string ended = "the switch to window " + windowId(next) + " has ended";
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find(ended, before) != std::string::npos; }, 10))
        << zentileOutput().substr(before);
  }
  since = zentileOutput().size();
  EXPECT_TRUE(openGrid(since)) << "refused " << zentileOutput().substr(since);
  runOnDisplay({"xdotool", "key", "Escape", "keyup", "super", "keyup", "alt"});
}

// xclock started while Zentile runs, once Zentile has taken it in (and, under IceWM, once the
// manager has made it active): it was never used, so the two taps go to the xterm used before and
// back, as the server's _NET_ACTIVE_WINDOW shows.
TEST_P(ZentileNoFocus, AClockStartedWhileZentileRunsLeavesTheTapsToTheXterms) {
  startScene({});
  children_.push_back(spawnWithEnv({"xclock", "-geometry", "120x120+1000+400"}, {"DISPLAY=" + display.display()}));
  ASSERT_TRUE(waitFor([&] { return mapped("xclock"); }, 20));
  const std::string clock = windowId("xclock");
  ASSERT_TRUE(waitFor([&] { return logged("window " + clock + " taken in"); }, 20)) << zentileOutput();
  // IceWM makes the clock active as it maps it; the taps still start from the xterm used last.
  if (std::string(GetParam()).rfind("icewm", 0) == 0) {
    ASSERT_TRUE(waitFor([&] { return active("xclock"); }, 10)) << activeTitle();
  }
  for (const char* next : {"wl-two", "wl-three"}) {
    const std::size_t before = zentileOutput().size();
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    ASSERT_TRUE(waitFor([&] { return active(next); }, 10)) << next << " " << activeTitle() << zentileOutput();
    const std::string ended = "the switch to window " + windowId(next) + " has ended";
    ASSERT_TRUE(waitFor([&] { return zentileOutput().find(ended, before) != std::string::npos; }, 10))
        << zentileOutput().substr(before);
  }
}

// A minimised xterm of the second desktop picked from the grid or the list comes back on the desktop
// shown, as a window restored from a dock does: shown and focused, the desktop shown staying, as the
// manager's WM_STATE, _NET_WM_DESKTOP, _NET_CURRENT_DESKTOP and _NET_ACTIVE_WINDOW show. (The
// corner's strip offers only the minimised windows of the desktop shown.)
class ZentileMinimisedElsewhere : public ZentilePickedWindows,
                                  public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {
 protected:
  ZentileMinimisedElsewhere() : ZentilePickedWindows(std::get<0>(GetParam())) {}
  int currentDesktop() {
    const std::string out = runOnDisplay({"xprop", "-root", "_NET_CURRENT_DESKTOP"});
    const auto at = out.find("= ");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 2);
  }
};

TEST_P(ZentileMinimisedElsewhere, PickedItComesBackOnTheDesktopShownWithTheFocus) {
  const std::string picker = std::get<1>(GetParam());
  moreLogging = ";zentile.features.desktop_windows.info=true;zentile.features.desktop_windows.debug=true";
  startScene({});
  // Minimised, then sent to the second desktop (openbox minimises no window of a desktop not shown).
  const std::string one = windowId("wl-one");
  runOnDisplay({"xdotool", "windowminimize", one});
  ASSERT_TRUE(waitFor([&] { return iconic("wl-one"); }, 10));
  runOnDisplay({"xdotool", "set_desktop_for_window", one, "1"});
  ASSERT_TRUE(waitFor([&] { return desktopOf("wl-one") == 1; }, 10));
  ASSERT_TRUE(iconic("wl-one"));
  ASSERT_EQ(currentDesktop(), 0);
  ASSERT_TRUE(active("wl-three")) << activeTitle();

  const std::size_t since = zentileOutput().size();
  if (picker == "list") {
    openHeld();
    runOnDisplay({"xdotool", "key", "f"});
    runOnDisplay({"xdotool", "keyup", "alt"});
    runOnDisplay({"xdotool", "type", "--delay", "50", "wl-one"});
    runOnDisplay({"xdotool", "key", "Return"});
  } else {
    ASSERT_TRUE(openGrid(since)) << zentileOutput().substr(since);
    const int steps = gridStepsTo(one, since);
    ASSERT_GE(steps, 0) << one << " in " << zentileOutput().substr(since);
    for (int i = 0; i < steps; ++i) runOnDisplay({"xdotool", "key", "Tab"});
    runOnDisplay({"xdotool", "keyup", "super", "keyup", "alt"});
  }
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput().substr(since);
  EXPECT_TRUE(waitFor([&] { return !iconic("wl-one") && desktopOf("wl-one") == 0; }, 10))
      << "desktop " << desktopOf("wl-one") << (iconic("wl-one") ? ", iconic" : "");
  EXPECT_EQ(currentDesktop(), 0);
}

INSTANTIATE_TEST_SUITE_P(ManagersAndPickers, ZentileMinimisedElsewhere,
                         ::testing::Combine(::testing::Values("openbox", "fluxbox"), ::testing::Values("grid", "list")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Managers, ZentileNoFocus,
                         ::testing::Values("openbox", "fluxbox", PrivateDisplay::kIcewmQuickSwitchFree),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('-'));
                         });

}  // namespace
}  // namespace zentile_test
