// A left-button drag as the global monitors hear it on a real server: the steps and the release
// carry the window that got the press even with the pointer over another one, a burst of motions
// arrives as a step or two, and when the window manager moved the pressed window during the drag,
// the release is heard only after the manager's last move of it (here made right after the release),
// also when the manager begins its move only after the release; a press that comes while the release
// waits is heard as the window it went to, whatever of ours lies under the pointer by then.
#include <xcb/xcb.h>

#include <cmath>

#include "platform/events.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// Asks the window manager to move a client, as its own drag would.
class DragEventsMover {
 public:
  DragEventsMover() : c_(xcb_connect(nullptr, nullptr)) {}
  ~DragEventsMover() { xcb_disconnect(c_); }
  // Holds the pointer, as the manager does while it moves a window.
  bool holdPointer() {
    Reply<xcb_grab_pointer_reply_t> r{xcb_grab_pointer_reply(
        c_,
        xcb_grab_pointer(c_, 0, xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root, 0, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
        nullptr)};
    return r && r->status == XCB_GRAB_STATUS_SUCCESS;
  }
  void letGo() {
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
  }
  void move(xcb_window_t window, int x, int y) {
    const std::uint32_t values[] = {std::uint32_t(x), std::uint32_t(y)};
    xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c_);
  }

 private:
  xcb_connection_t* c_;
};

class X11DragEvents : public X11Test {
 protected:
  static Rect bounds(xcb_window_t w) {
    Rect r;
    platform::windowServer().getWindowBounds(w, r);
    return r;
  }
};

TEST_F(X11DragEvents, StepsAndReleaseGoToThePressedWindowAndTheReleaseFollowsTheManagersLastMove) {
  const xcb_window_t dragged = startXterm("dragged", "40x10+100+100");
  const xcb_window_t other = startXterm("under the pointer", "40x10+700+100");
  ASSERT_TRUE(dragged && other);
  auto& events = platform::events();
  std::vector<Event> seen;
  Rect atRelease;
  const int token =
      events.addGlobalMonitor(eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::LeftMouseDragged) |
                                  eventMaskBit(EventType::LeftMouseUp),
                              [&](const Event& e) {
                                seen.push_back(e);
                                if (e.type == EventType::LeftMouseUp) atRelease = bounds(dragged);
                              });
  const Rect start = bounds(dragged);
  const Rect target = bounds(other);
  ASSERT_FALSE(platform::rectIsEmpty(start));

  const Point press{std::floor(start.midX()), std::floor(start.midY())};
  events.post(Event::mouse(EventType::LeftMouseDown, press));
  ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
  EXPECT_EQ(seen[0].windowNumber, dragged);

  // A burst of motions ending over the other window, and the manager's move of the pressed one.
  constexpr int kMotions = 40;
  const Point end{std::floor(target.midX()), std::floor(target.midY())};
  for (int i = 1; i <= kMotions; ++i) {
    x().input.motion(int(std::lround(press.x + (end.x - press.x) * i / kMotions)),
                     int(std::lround(press.y + (end.y - press.y) * i / kMotions)));
  }
  DragEventsMover manager;
  manager.move(dragged, 160, 140);
  ASSERT_TRUE(waitFor([&] { return !(bounds(dragged) == start) && seen.back().location == end; }))
      << "last event at " << seen.back().location << ", frame " << bounds(dragged);

  // The release, and the manager's last move right after it.
  events.post(Event::mouse(EventType::LeftMouseUp, end));
  manager.move(dragged, 200, 180);
  ASSERT_TRUE(waitFor([&] { return seen.back().type == EventType::LeftMouseUp; }));

  std::size_t steps = 0;
  for (const Event& e : seen) {
    EXPECT_EQ(e.windowNumber, dragged) << "event type " << int(e.type);
    if (e.type == EventType::LeftMouseDragged) ++steps;
  }
  EXPECT_GE(steps, 1u);
  EXPECT_LT(steps, std::size_t(kMotions / 4)) << "motions coalesced per event-loop turn";
  pump(0.2);
  EXPECT_EQ(atRelease, bounds(dragged)) << "the release came before the manager's last move";
  events.removeMonitor(token);
}

// A busy manager reads the whole drag only after the button is up: its move of the pressed window
// comes a moment after the release, which is heard after that move; a drag whose window nobody
// moves ends a moment after its release all the same.
TEST_F(X11DragEvents, TheReleaseWaitsForAManagerThatMovesTheWindowOnlyAfterIt) {
  const xcb_window_t dragged = startXterm("dragged late", "40x10+100+100");
  ASSERT_TRUE(dragged);
  auto& events = platform::events();
  Rect atRelease;
  bool released = false;
  const int token = events.addGlobalMonitor(eventMaskBit(EventType::LeftMouseUp), [&](const Event&) {
    atRelease = bounds(dragged);
    released = true;
  });
  DragEventsMover manager;
  for (const bool moves : {true, false}) {
    SCOPED_TRACE(moves ? "the manager moves the window after the release" : "nothing moves the window");
    released = false;
    const Rect start = bounds(dragged);
    const Point press{std::floor(start.midX()), std::floor(start.midY())};
    events.post(Event::mouse(EventType::LeftMouseDown, press));
    for (int i = 1; i <= 10; ++i) x().input.motion(int(press.x) + 10 * i, int(press.y) + 5 * i);
    pump(0.1);
    events.post(Event::mouse(EventType::LeftMouseUp, Point{press.x + 100, press.y + 50}));
    pump(0.08);
    if (moves) manager.move(dragged, int(start.origin.x) + 100, int(start.origin.y) + 50);
    ASSERT_TRUE(waitFor([&] { return released; }));
    pump(0.2);
    EXPECT_EQ(atRelease, bounds(dragged)) << "heard after the manager's move";
  }
  events.removeMonitor(token);
}

// A double click whose first release waits for the manager: the second press is held behind it,
// and one of our windows comes under the pointer before both are heard (a pop-up a hot key opened
// meanwhile). The press is still heard, as the dragged window's, where it went when it came.
TEST_F(X11DragEvents, APressHeldBehindAWaitingReleaseGoesWhereItWentWhenItCame) {
  const xcb_window_t dragged = startXterm("clicked twice", "40x10+100+100");
  ASSERT_TRUE(dragged);
  auto& events = platform::events();
  std::vector<Event> presses;
  bool released = false;
  const int token = events.addGlobalMonitor(
      eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::LeftMouseUp), [&](const Event& e) {
        if (e.type == EventType::LeftMouseDown) presses.push_back(e);
        else released = true;
      });
  int rawPresses = 0;
  const int raw = x().input.addRawListener(
      [&](const RawInput& r) { rawPresses += r.kind == RawInput::Kind::ButtonPress && r.detail == 1; });
  const Rect start = bounds(dragged);
  const Point press{std::floor(start.midX()), std::floor(start.midY())};
  events.post(Event::mouse(EventType::LeftMouseDown, press));
  ASSERT_TRUE(waitFor([&] { return presses.size() == 1; }));
  // The manager moves the window a little while the button is down, and takes the pointer as the
  // button comes up (before we read the release: the reads are this thread's).
  DragEventsMover manager;
  manager.move(dragged, int(start.origin.x) + 20, int(start.origin.y) + 10);
  ASSERT_TRUE(waitFor([&] { return !(bounds(dragged) == start); }));
  events.post(Event::mouse(EventType::LeftMouseUp, press));
  ASSERT_TRUE(manager.holdPointer());
  events.post(Event::mouse(EventType::LeftMouseDown, press));
  ASSERT_TRUE(waitFor([&] { return rawPresses == 2; })) << "the second press is read";
  EXPECT_FALSE(released) << "the release waits while the manager holds the pointer";
  // One of our windows under the pointer now: a catch of presses there.
  const Rect screen = platform::screens().screens().front().frame;
  const int caught =
      events.catchPresses(dragged, Rect{press.x - 20, screen.origin.y + screen.size.height - press.y - 20, 40, 40});
  ASSERT_TRUE(waitFor([&] {
    const xcb_window_t under = x().input.pointer().child;
    return under != XCB_WINDOW_NONE && under != x().windows.frameWindow(dragged);
  })) << "our window is under the pointer";
  manager.letGo();
  EXPECT_TRUE(waitFor([&] { return presses.size() == 2; })) << "the held press is heard";
  if (presses.size() == 2) {
    EXPECT_EQ(presses[1].windowNumber, dragged);
  }
  EXPECT_TRUE(released);
  events.releasePresses(caught);
  events.post(Event::mouse(EventType::LeftMouseUp, press));
  pump(0.1);
  x().input.removeRawListener(raw);
  events.removeMonitor(token);
}

}  // namespace
}  // namespace zentile_test
