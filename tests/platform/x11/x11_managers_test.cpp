// The backend under three window managers (openbox, fluxbox, IceWM, the latter two with their
// panels) on private displays: the front-to-back order after raises (also as a hold tells it from
// the notices), frame writes (moves that keep the size, maximised windows, windows of one size),
// the visible frame beside the manager's panel, captures, hot keys the manager holds, clients
// without _NET_WM_PID and clients that take no focus. Then what no manager decides: losing the X
// server, a window dying during a move, and hiding that outlives the process that hid. And a
// manager of the test's own that tells the client of a write late.
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <QLoggingCategory>
#include <QMessageLogContext>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/accessibility.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "platform/x11/x11_capture.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/own_client_windows.h"
#include "tests/platform/x11/x11_fixture.h"

#include "tests/support/log_capture.h"

namespace zentile_test {
namespace {

// An independent reading of the stacking: the root's children (bottom to top, as the server keeps
// them) through a connection of our own, each client placed by the top-level window holding it.
std::vector<xcb_window_t> serverOrder(const std::string& display, const std::vector<xcb_window_t>& clients) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  std::vector<std::pair<int, xcb_window_t>> placed;
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)};
  if (tree) {
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    for (xcb_window_t client : clients) {
      xcb_window_t w = client;
      for (int i = 0; i < 16; ++i) {
        Reply<xcb_query_tree_reply_t> up{xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr)};
        if (!up || up->parent == root) break;
        w = up->parent;
      }
      const int at = int(std::find(kids, kids + n, w) - kids);
      placed.emplace_back(n - at, client);  // 1 = top
    }
  }
  xcb_disconnect(c);
  std::sort(placed.begin(), placed.end());
  std::vector<xcb_window_t> out;
  for (auto& p : placed) out.push_back(p.second);
  return out;
}

std::vector<xcb_window_t> only(const std::vector<xcb_window_t>& order, const std::vector<xcb_window_t>& wanted) {
  std::vector<xcb_window_t> out;
  for (xcb_window_t w : order) {
    if (std::find(wanted.begin(), wanted.end(), w) != wanted.end()) out.push_back(w);
  }
  return out;
}

struct Manager {
  const char* name;
  bool holdsAltTab;  // its bindings on the test display grab Alt+Tab (fluxbox's are freed there)
  bool hasPanel;     // it shows a panel of its own
};
void PrintTo(const Manager& m, std::ostream* out) { *out << m.name; }

// A private display with a manager and a backend on it, and the helpers to start clients there.
class PrivateManagerTest : public ::testing::Test {
 protected:
  virtual std::string managerName() const { return "openbox"; }
  virtual bool tcp() const { return false; }

  void SetUp() override {
    display_ = std::make_unique<PrivateDisplay>(managerName(), tcp());
    ASSERT_FALSE(display_->display().empty()) << "Xvfb did not start";
    if (!managerName().empty()) {
      ASSERT_TRUE(display_->managerAnnounced()) << managerName() << " did not announce itself\n"
                                                << display_->managerReport();
    }
    beforeBackend();
    backend_ = X11Backend::create(display_->display().c_str());
    ASSERT_TRUE(backend_);
    // A manager of the test's own (beforeBackend's) announces itself as it starts.
    Connection& c = backend_->connection();
    ASSERT_TRUE(waitFor([&] { return !c.windows(c.root(), c.ewmh()->_NET_SUPPORTING_WM_CHECK).empty(); }, 60))
        << managerName() << " did not announce itself";
  }
  // What is to be on the display before the backend connects.
  virtual void beforeBackend() {}
  void TearDown() override {
    if (display_) display_->stopClients();
    backend_.reset();
    display_.reset();
  }

  Context& x() { return backend_->context(); }
  Accessibility& ax() { return backend_->accessibility(); }

  bool waitFor(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      QCoreApplication::processEvents();
      backend_->connection().pump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // Starts a client and waits until the manager has framed one of its windows (matched by class).
  xcb_window_t start(const std::vector<std::string>& args, const std::string& windowClass, int* pidOut = nullptr,
                     bool overTcp = false) {
    const int pid = display_->spawn(args, overTcp);
    if (pidOut) *pidOut = pid;
    xcb_window_t found = XCB_WINDOW_NONE;
    // Bounded generously: on a loaded machine a client and the manager's frame take seconds.
    waitFor(
        [&] {
          // Each look reads afresh: a poll of the test's own is no turn of the event loop, and the
          // window list is kept within one.
          x().connection.noteChange();
          for (const WindowFacts& f : x().windows.snapshot()) {
            if (f.windowClass == windowClass && f.viewable && f.extents.top > 0 &&
                std::find(started_.begin(), started_.end(), f.id) == started_.end()) {
              found = f.id;
              return true;
            }
          }
          return false;
        },
        20);
    if (found) started_.push_back(found);
    return found;
  }
  xcb_window_t startXterm(const std::string& title, const std::string& geometry, int* pid = nullptr) {
    return start({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"}, "XTerm", pid);
  }
  AXElement element(xcb_window_t w) {
    const auto f = x().windows.facts(w);
    return makeElement(ElementKind::Window, w, f ? f->pid : 0);
  }
  std::optional<Rect> outerFrame(xcb_window_t w) {
    const ProcessResult r = runChildProcess(
        {"xwininfo", "-display", display_->display(), "-id", std::to_string(x().windows.frameWindow(w))});
    if (!r.started || r.exitCode != 0) return std::nullopt;
    auto field = [&](const std::string& name) {
      const std::size_t at = r.standardOutput.find(name + ":");
      return at == std::string::npos ? -1.0 : std::strtod(r.standardOutput.c_str() + at + name.size() + 1, nullptr);
    };
    // fluxbox draws a one-pixel X border round its frame and counts it in the extents' sizes only.
    const double border = 2 * field("Border width");
    return Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width") + border,
                field("Height") + border);
  }
  // The outer frame once the independent query sees what `landed` waits for: a write returns when
  // the manager applied it or after a short bound, and a loaded machine's manager can take longer.
  // Past the test's own bound, the last frame seen (for the caller's check to show what differs).
  std::optional<Rect> outerFrameOnce(xcb_window_t w, const std::function<bool(const Rect&)>& landed) {
    std::optional<Rect> seen;
    waitFor([&] {
      seen = outerFrame(w);
      return seen && landed(*seen);
    });
    return seen;
  }

  std::unique_ptr<PrivateDisplay> display_;
  std::unique_ptr<X11Backend> backend_;
  std::vector<xcb_window_t> started_;
};

class X11Managers : public PrivateManagerTest, public ::testing::WithParamInterface<Manager> {
 protected:
  std::string managerName() const override { return GetParam().name; }
};

TEST_P(X11Managers, FrontToBackOrderIsTheServersAfterEachRaise) {
  const xcb_window_t a = startXterm("Order A", "50x12+100+100");
  const xcb_window_t b = startXterm("Order B", "50x12+160+140");
  const xcb_window_t c = startXterm("Order C", "50x12+220+180");
  ASSERT_TRUE(a && b && c);
  const std::vector<xcb_window_t> all{a, b, c};

  // Two raises in a row: a manager that never reorders its list, or reorders it one change late,
  // is caught by the second.
  for (xcb_window_t raised : {a, b}) {
    ASSERT_EQ(ax().performAction(element(raised), "AXRaise"), AXError::Success);
    ASSERT_TRUE(waitFor([&] { return serverOrder(display_->display(), all).front() == raised; }))
        << GetParam().name << " did not raise the window";
    const auto truth = serverOrder(display_->display(), all);
    EXPECT_EQ(only(x().windows.clientsFrontToBack(), all), truth);

    std::vector<xcb_window_t> listed;
    for (const WindowInfo& w : backend_->windowServer().windowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, 0))
      listed.push_back(w.number);
    EXPECT_EQ(only(listed, all), truth);

    // The hit test picks the front one where all three overlap.
    const Rect front = x().windows.facts(c)->frame;
    AXElement hit;
    ASSERT_EQ(ax().copyElementAtPosition(ax().createSystemWide(), Point{front.minX() + 60, front.minY() + 60}, hit),
              AXError::Success);
    EXPECT_EQ(hit.id(), makeElement(ElementKind::Window, raised, 0).id());
  }
}

TEST_P(X11Managers, WrittenFrameIsWhatAnIndependentQuerySees) {
  const xcb_window_t w = startXterm("Frame", "60x15+100+100");
  ASSERT_TRUE(w);
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXPosition", Point{300, 200}), AXError::Success);
  Point p;
  ASSERT_EQ(axCopyPoint(ax(), element(w), "AXPosition", p), AXError::Success);
  EXPECT_EQ(p, (Point{300, 200}));
  auto outer = outerFrame(w);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->origin, (Point{300, 200}));

  // xterm resizes in character cells: within one cell of the request, and what the server has.
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXSize", Size{640, 420}), AXError::Success);
  Size s;
  ASSERT_EQ(axCopySize(ax(), element(w), "AXSize", s), AXError::Success);
  EXPECT_NEAR(s.width, 640, 20);
  EXPECT_NEAR(s.height, 420, 25);
  outer = outerFrame(w);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->size, s);
  EXPECT_EQ(outer->origin, (Point{300, 200}));
}

TEST_P(X11Managers, MovesKeepTheSizeTheWindowHas) {
  // fluxbox grows a window by its title bar at a move that names no size.
  const xcb_window_t w = startXterm("Kept size", "60x15+100+100");
  ASSERT_TRUE(w);
  Size start;
  ASSERT_EQ(axCopySize(ax(), element(w), "AXSize", start), AXError::Success);
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXSize", Size{500, 300}), AXError::Success);
  Size sized;
  ASSERT_EQ(axCopySize(ax(), element(w), "AXSize", sized), AXError::Success);
  for (const Point p : {Point{250, 120}, Point{40, 300}}) {
    ASSERT_EQ(ax().setAttributeValue(element(w), "AXPosition", p), AXError::Success);
    Size s;
    ASSERT_EQ(axCopySize(ax(), element(w), "AXSize", s), AXError::Success);
    EXPECT_EQ(s, sized) << "after the move to " << p;
    EXPECT_EQ(outerFrame(w), Rect(p, sized));
  }
}

// A busy machine's manager answers a write late: the read after it gives the frame the manager
// decided, not the one before the write (a placement recorded from that stale frame breaks the
// restore history). The manager is held stopped for longer than a quick one needs.
TEST_P(X11Managers, AWriteTheManagerAnswersLateIsReadAsTheManagerPlacedIt) {
  const xcb_window_t w = startXterm("Late answer", "60x15+100+100");
  ASSERT_TRUE(w);
  // A first write answered in time, as any before a busy moment.
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXPosition", Point{120, 110}), AXError::Success);
  Point p;
  ASSERT_EQ(axCopyPoint(ax(), element(w), "AXPosition", p), AXError::Success);
  struct LateWrite {
    const char* attribute;
    Point position;
    Size size;
  };
  for (const LateWrite& write : {LateWrite{"AXPosition", Point{300, 200}, {}}, LateWrite{"AXSize", {}, Size{500, 300}},
                                 LateWrite{"AXPosition", Point{40, 60}, {}}}) {
    SCOPED_TRACE(std::string(write.attribute));
    ASSERT_EQ(::kill(display_->managerPid(), SIGSTOP), 0);
    std::thread resume([pid = display_->managerPid()] {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      ::kill(pid, SIGCONT);
    });
    const bool isPosition = std::string(write.attribute) == "AXPosition";
    const AXError set = isPosition ? ax().setAttributeValue(element(w), write.attribute, write.position)
                                   : ax().setAttributeValue(element(w), write.attribute, write.size);
    Point at;
    Size size;
    const AXError readAt = axCopyPoint(ax(), element(w), "AXPosition", at);
    const AXError readSize = axCopySize(ax(), element(w), "AXSize", size);
    resume.join();
    ASSERT_EQ(set, AXError::Success);
    ASSERT_EQ(readAt, AXError::Success);
    ASSERT_EQ(readSize, AXError::Success);
    if (isPosition) {
      EXPECT_EQ(at, write.position);
    } else {
      // xterm resizes in character cells.
      EXPECT_NEAR(size.width, write.size.width, 20);
      EXPECT_NEAR(size.height, write.size.height, 25);
    }
    // What the read gave is what the server has.
    EXPECT_EQ(outerFrame(w), Rect(at, size));
  }
}

TEST_P(X11Managers, AWindowTheManagerMaximisedOrMadeFullScreenIsMovedAndResizedAsAnyOther) {
  const xcb_window_t w = startXterm("Maximised", "60x15+100+100");
  ASSERT_TRUE(w);
  auto* e = x().connection.ewmh();
  struct ManagerState {
    const char* name;
    xcb_atom_t first, second;
  };
  const ManagerState states[] = {
      {"maximised", e->_NET_WM_STATE_MAXIMIZED_VERT, e->_NET_WM_STATE_MAXIMIZED_HORZ},
      {"full screen", e->_NET_WM_STATE_FULLSCREEN, XCB_ATOM_NONE},
  };
  for (const ManagerState& state : states) {
    SCOPED_TRACE(state.name);
    const auto unheld = outerFrame(w);
    ASSERT_TRUE(unheld);
    x().windows.changeState(w, 1, state.first, state.second);
    // Maximised as a person sees it: the state announced and the manager's frame given (a busy
    // manager writes the state before it resizes the window).
    ASSERT_TRUE(waitFor([&] {
      const auto f = x().windows.facts(w);
      const auto outer = outerFrame(w);
      return f && (f->maximizedVert || f->fullscreen) && outer && !(*outer == *unheld);
    }));
    // The manager may take resizing out of the allowed actions while the state lasts.
    bool settable = false;
    ASSERT_EQ(ax().isAttributeSettable(element(w), "AXSize", settable), AXError::Success);
    EXPECT_TRUE(settable);
    ASSERT_EQ(ax().setAttributeValue(element(w), "AXPosition", Point{120, 90}), AXError::Success);
    ASSERT_EQ(ax().setAttributeValue(element(w), "AXSize", Size{480, 300}), AXError::Success);
    const auto outer = outerFrameOnce(w, [](const Rect& r) {
      return r.origin == Point{120, 90} && std::abs(r.size.width - 480) <= 20 && std::abs(r.size.height - 300) <= 25;
    });
    ASSERT_TRUE(outer);
    const auto f = x().windows.facts(w);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->maximizedVert || f->maximizedHorz || f->fullscreen);
    EXPECT_EQ(outer->origin, (Point{120, 90}));
    EXPECT_NEAR(outer->size.width, 480, 20);
    EXPECT_NEAR(outer->size.height, 300, 25);
  }
}

TEST_P(X11Managers, WritingBackTheFrameAMaximisedWindowLeftMaximisesItAgain) {
  // A restore writes the maximised frame back, place and size apart: the manager maximises the
  // window again (no gap its size increments would leave). Only that window's own maximised frame
  // does so, and only once.
  const xcb_window_t w = startXterm("Maximised again", "60x15+100+100");
  ASSERT_TRUE(w);
  auto* e = x().connection.ewmh();
  const auto maximized = [&] {
    const auto f = x().windows.facts(w);
    return f && f->maximizedVert && f->maximizedHorz;
  };
  const auto unmaximized = outerFrame(w);
  ASSERT_TRUE(unmaximized);
  x().windows.changeState(w, 1, e->_NET_WM_STATE_MAXIMIZED_VERT, e->_NET_WM_STATE_MAXIMIZED_HORZ);
  ASSERT_TRUE(waitFor(maximized));
  ASSERT_TRUE(waitFor([&] { return outerFrame(w) && !(*outerFrame(w) == *unmaximized); }));
  const auto full = outerFrame(w);
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXPosition", Point{120, 90}), AXError::Success);
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXSize", Size{480, 300}), AXError::Success);
  ASSERT_FALSE(maximized());
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXPosition", full->origin), AXError::Success);
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXSize", full->size), AXError::Success);
  EXPECT_TRUE(waitFor(maximized));
  EXPECT_EQ(outerFrame(w), full);
  x().windows.changeState(w, 0, e->_NET_WM_STATE_MAXIMIZED_VERT, e->_NET_WM_STATE_MAXIMIZED_HORZ);
  ASSERT_TRUE(waitFor([&] { return !maximized(); }));
  // Written by hand now, the same frame is only a frame.
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXPosition", full->origin), AXError::Success);
  ASSERT_EQ(ax().setAttributeValue(element(w), "AXSize", full->size), AXError::Success);
  EXPECT_FALSE(maximized());
}

TEST_P(X11Managers, AWindowOfOneSizeIsOnlyMovable) {
  const xcb_window_t term = startXterm("Resizable", "40x10+50+50");
  ASSERT_TRUE(term);
  // A dialog of one size, as a client of ours makes it.
  Connection& c = backend_->connection();
  const xcb_window_t fixed = xcb_generate_id(c.xcb());
  xcb_create_window(c.xcb(), XCB_COPY_FROM_PARENT, fixed, c.root(), 300, 200, 164, 120, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_icccm_set_wm_class(c.xcb(), fixed, 12, "fixed\0Fixed\0");
  xcb_size_hints_t hints{};
  xcb_icccm_size_hints_set_min_size(&hints, 164, 120);
  xcb_icccm_size_hints_set_max_size(&hints, 164, 120);
  xcb_icccm_set_wm_normal_hints(c.xcb(), fixed, &hints);
  xcb_map_window(c.xcb(), fixed);
  c.flush();
  ASSERT_TRUE(waitFor([&] {
    const auto f = x().windows.facts(fixed);
    return f && f->viewable && f->extents.top > 0;
  }));
  bool settable = true;
  ASSERT_EQ(ax().isAttributeSettable(element(fixed), "AXSize", settable), AXError::Success);
  EXPECT_FALSE(settable);
  ASSERT_EQ(ax().isAttributeSettable(element(fixed), "AXPosition", settable), AXError::Success);
  EXPECT_TRUE(settable);
  ASSERT_EQ(ax().isAttributeSettable(element(term), "AXSize", settable), AXError::Success);
  EXPECT_TRUE(settable);
  // The answer is kept, but not past a change of the hints: held to one size, the window is not
  // resizable any more.
  xcb_size_hints_t held{};
  xcb_icccm_size_hints_set_min_size(&held, 240, 160);
  xcb_icccm_size_hints_set_max_size(&held, 240, 160);
  xcb_icccm_set_wm_normal_hints(c.xcb(), term, &held);
  c.flush();
  EXPECT_TRUE(waitFor([&] {
    bool now = true;
    return ax().isAttributeSettable(element(term), "AXSize", now) == AXError::Success && !now;
  })) << "held to one size by its new hints";
  xcb_destroy_window(c.xcb(), fixed);
  c.flush();
}

TEST_P(X11Managers, TheVisibleFrameLeavesOutTheManagersPanel) {
  // fluxbox's toolbar reserves no strut; IceWM's task bar holds its strut below an unmanaged parent.
  const Rect root(0, 0, 1280, 800);
  ASSERT_TRUE(waitFor([&] {
    const auto area = x().windows.workArea();
    return area && (GetParam().hasPanel ? area->size.height < root.size.height : area->size == root.size);
  })) << GetParam().name
      << " publishes no work area";
  const Rect area = *x().windows.workArea();
  const auto screens = backend_->screens().screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].visibleFrame, x().screens.coordinates().toScreen(area));
}

TEST_P(X11Managers, ACaptureHoldsTheWholeFrame) {
  const xcb_window_t w = startXterm("Captured", "40x10+120+120");
  ASSERT_TRUE(w);
  const auto outer = outerFrame(w);
  ASSERT_TRUE(outer);
  // fluxbox's frame has a one-pixel X border: part of what the user sees.
  const QImage image = captureWindow(backend_->connection(), x().windows.frameWindow(w), false);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ((Size{double(image.width()), double(image.height())}), outer->size);
}

TEST_P(X11Managers, AHotKeyTheManagerHoldsIsRefusedAndLogged) {
  LogCapture log("zentile.platform.x11");
  HotKeys& hotKeys = backend_->hotKeys();
  auto tryAltTab = [&] {
    const bool ok = hotKeys.registerHotKey(
        {"Zentile.hotkey.altTab", KeyCombo{kVK_Tab, kHotKeyOptionKey}, [](const HotKeyEvent&) {}, false});
    if (ok) hotKeys.unregisterHotKey("Zentile.hotkey.altTab");
    return ok;
  };
  // A manager announces itself before it grabs its keys, and a grab of ours in between would take
  // the combination from it for good: ask only once it frames windows, its start-up done.
  ASSERT_TRUE(startXterm("Manager ready", "20x5+10+10"));
  if (GetParam().holdsAltTab) {
    EXPECT_FALSE(tryAltTab()) << GetParam().name << " does not hold Alt+Tab";
    const bool logged = std::any_of(log.lines.begin(), log.lines.end(), [](const std::string& l) {
      return l.find("Zentile.hotkey.altTab") != std::string::npos && l.find("refused") != std::string::npos;
    });
    EXPECT_TRUE(logged);
  } else {
    EXPECT_TRUE(tryAltTab());
    EXPECT_TRUE(log.lines.empty());
  }
  // A combination nobody holds is taken under every manager.
  EXPECT_TRUE(hotKeys.registerHotKey({"Zentile.hotkey.free",
                                      KeyCombo{kVK_ANSI_J, kHotKeyCmdKey | kHotKeyOptionKey | kHotKeyShiftKey},
                                      [](const HotKeyEvent&) {}, false}));
}

TEST_P(X11Managers, AClientWithoutAPidIsAnApplicationAndMovesThroughAccessibility) {
  std::vector<std::pair<WorkspaceNotification, int>> seen;
  for (auto n : {WorkspaceNotification::DidLaunchApplication, WorkspaceNotification::DidTerminateApplication}) {
    backend_->workspace().addObserver(
        n, [&seen, n](const WorkspaceEvent& e) { seen.emplace_back(n, e.application ? e.application->pid : 0); });
  }
  int pid = 0;
  const xcb_window_t w = start({"xlogo", "-geometry", "200x150+50+50"}, "XLogo", &pid);
  ASSERT_TRUE(w);
  ASSERT_TRUE(x().connection.cardinals(w, x().connection.ewmh()->_NET_WM_PID).empty()) << "xlogo sets no pid";
  // The server knows the process behind the client.
  EXPECT_EQ(x().windows.facts(w)->pid, pid);

  std::vector<AXElement> windows;
  ASSERT_EQ(axCopyElements(ax(), ax().createApplication(pid), "AXWindows", windows), AXError::Success);
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_EQ(ax().setAttributeValue(windows[0], "AXPosition", Point{400, 300}), AXError::Success);
  const auto outer = outerFrameOnce(w, [](const Rect& r) { return r.origin == Point{400, 300}; });
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->origin, (Point{400, 300}));
  ASSERT_EQ(ax().setAttributeValue(windows[0], "AXMinimized", true), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return !x().windows.facts(w)->viewable; }));

  auto saw = [&](WorkspaceNotification n) {
    return std::find(seen.begin(), seen.end(), std::make_pair(n, pid)) != seen.end();
  };
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidLaunchApplication); }));
  ::kill(pid, SIGTERM);
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidTerminateApplication); }));
}

// A hold answers from the last list and the notices since: a window the manager took in since,
// into a frame of its own making (IceWM's client sits two windows deep in it), is told too.
TEST_P(X11Managers, AHoldTellsAWindowTakenInSinceTheLastListRead) {
  ASSERT_TRUE(startXterm("Hold first", "40x10+100+100"));
  OwnClientWindows outside(display_->display().c_str());
  const std::vector<xcb_window_t> before = outside.clientList();
  ASSERT_FALSE(x().windows.clientsFrontToBack().empty());
  display_->spawn({"xterm", "-fn", "fixed", "-T", "Hold newcomer", "-geometry", "40x10+300+200", "-e", "sleep", "300"});
  // Waited for outside and with the backend's notices taken in, but no turn of the event loop,
  // whose tracking would read the list anew.
  xcb_window_t newcomer = XCB_WINDOW_NONE;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!newcomer && std::chrono::steady_clock::now() < deadline) {
    backend_->connection().pump();
    for (xcb_window_t w : outside.clientList())
      if (std::find(before.begin(), before.end(), w) == before.end()) newcomer = w;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(newcomer) << GetParam().name << " did not list the new xterm";
  x().connection.sync();
  backend_->connection().pump();
  const std::shared_ptr<const void> hold = x().windows.holdReadsFromFirstList();
  const std::vector<xcb_window_t> told = x().windows.clientsFrontToBack();
  const std::vector<xcb_window_t> listed = outside.clientList();
  EXPECT_EQ(told, serverOrder(display_->display(), listed));
  EXPECT_NE(std::find(told.begin(), told.end(), newcomer), told.end());
}

TEST_P(X11Managers, AWindowThatTakesNoFocusSaysSoAndRaisingItPutsItInFront) {
  const xcb_window_t clock = start({"xclock", "-geometry", "200x200+100+100"}, "XClock");
  ASSERT_TRUE(clock);
  const xcb_window_t term = startXterm("Over the clock", "50x12+80+80");
  ASSERT_TRUE(term);
  ASSERT_FALSE(x().windows.acceptsFocus(clock)) << "xclock asks for no input";
  ASSERT_TRUE(x().windows.acceptsFocus(term));
  // Said in the platform's terms: only a window that can take the focus has it settable.
  for (const auto& [window, takes] : {std::pair{clock, false}, std::pair{term, true}}) {
    for (const char* attribute : {"AXFocused", "AXMain"}) {
      bool settable = !takes;
      EXPECT_EQ(ax().isAttributeSettable(element(window), attribute, settable), AXError::Success);
      EXPECT_EQ(settable, takes) << attribute << " " << window;
    }
  }
  ASSERT_TRUE(waitFor([&] { return serverOrder(display_->display(), {clock, term}).front() == term; }));
  ASSERT_EQ(ax().performAction(element(term), "AXRaise"), AXError::Success);
  OutsideView view(display_->display());
  ASSERT_TRUE(waitFor([&] { return view.frameOf(view.inputFocus()) == view.frameOf(term); }));

  ASSERT_EQ(ax().performAction(element(clock), "AXRaise"), AXError::Success);
  // The call returns once the window is in front (there is no focus to wait for), and the keyboard
  // stays with the xterm: no manager is asked to activate the clock (IceWM would give it the focus).
  EXPECT_EQ(serverOrder(display_->display(), {clock, term}).front(), clock);
  EXPECT_EQ(only(x().windows.clientsFrontToBack(), {clock, term}).front(), clock);
  EXPECT_EQ(view.frameOf(view.inputFocus()), view.frameOf(term)) << "focus on " << view.inputFocus();
}

INSTANTIATE_TEST_SUITE_P(Managers, X11Managers,
                         ::testing::Values(Manager{"openbox", false, false}, Manager{"fluxbox", false, true},
                                           Manager{"icewm", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A manager of the test's own that tells the client of a write late, as a busy one may: the frame
// is changed at once, and what it told the client waits for our next write to reach the server,
// so that its notice carries a sequence number past that write.
class LateTellingManager {
 public:
  enum class Answer { AtOnce, AtTheNextWrite, AfterAPause };
  explicit LateTellingManager(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = screen->root;
    const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
    if (Reply<xcb_generic_error_t> taken{
            xcb_request_check(c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &redirect))})
      return;
    moveResize_ = atom("_NET_MOVERESIZE_WINDOW");
    const xcb_window_t check = xcb_generate_id(c_);
    xcb_create_window(c_, 0, check, root_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, 0, 0, nullptr);
    for (const xcb_window_t w : {root_, check})
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1,
                          &check);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1, &moveResize_);
    client_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, client_, root_, 100, 100, 300, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c_, client_);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    thread_ = std::thread([this] { run(); });
  }
  ~LateTellingManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    xcb_disconnect(c_);
  }
  xcb_window_t client() const { return client_; }
  // How the manager answers the next writes, in order; any after them it answers at once.
  void answer(std::vector<Answer> answers) {
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
  }

 private:
  xcb_atom_t atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr)};
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  void tell(const Rect& frame) {
    xcb_configure_notify_event_t told{};
    told.response_type = XCB_CONFIGURE_NOTIFY;
    told.event = told.window = client_;
    told.x = std::int16_t(frame.origin.x);
    told.y = std::int16_t(frame.origin.y);
    told.width = std::uint16_t(frame.size.width);
    told.height = std::uint16_t(frame.size.height);
    xcb_send_event(c_, 0, client_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
  }
  void run() {
    pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
    while (!stop_) {
      ::poll(&p, 1, 10);
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        const auto& m = *reinterpret_cast<xcb_client_message_event_t*>(e);
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m.window == client_ && m.type == moveResize_) {
          Answer how = Answer::AtOnce;
          {
            std::lock_guard lock(mutex_);
            if (!answers_.empty()) {
              how = answers_.front();
              answers_.erase(answers_.begin());
            }
          }
          // What the last write was told reaches the server after this one.
          if (owed_) tell(*owed_);
          owed_.reset();
          xcb_flush(c_);
          // Long past a settle's pause on a quiet machine, well within its wait for a manager that answers.
          if (how == Answer::AfterAPause) std::this_thread::sleep_for(std::chrono::milliseconds(500));
          const std::uint32_t flags = m.data.data32[0];
          Reply<xcb_get_geometry_reply_t> now{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, client_), nullptr)};
          Rect frame(now ? now->x : 0, now ? now->y : 0, now ? now->width : 1, now ? now->height : 1);
          if (flags & (1u << 8)) frame.origin.x = std::int32_t(m.data.data32[1]);
          if (flags & (1u << 9)) frame.origin.y = std::int32_t(m.data.data32[2]);
          if (flags & (1u << 10)) frame.size.width = m.data.data32[3];
          if (flags & (1u << 11)) frame.size.height = m.data.data32[4];
          // Told as the frame changes: the notice reaches the client before any read that sees the change.
          if (how != Answer::AtTheNextWrite) tell(frame);
          const std::uint32_t values[] = {std::uint32_t(std::int32_t(frame.origin.x)),
                                          std::uint32_t(std::int32_t(frame.origin.y)), std::uint32_t(frame.size.width),
                                          std::uint32_t(frame.size.height)};
          xcb_configure_window(
              c_, client_,
              XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
          if (how == Answer::AtTheNextWrite) owed_ = frame;
        }
        std::free(e);
      }
      xcb_flush(c_);
    }
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE, client_ = XCB_WINDOW_NONE;
  xcb_atom_t moveResize_ = XCB_ATOM_NONE;
  std::mutex mutex_;
  std::vector<Answer> answers_;
  std::optional<Rect> owed_;  // the manager's thread's
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// What a manager told late of a write is no answer to the write after it: the read after that
// one waits for the manager's own answer, once in a row of moves and once after a resize.
class X11LateTelling : public PrivateManagerTest {
 protected:
  std::string managerName() const override { return ""; }
  void beforeBackend() override {
    manager_ = std::make_unique<LateTellingManager>(display_->display());
    ASSERT_TRUE(manager_->client());
  }
  std::unique_ptr<LateTellingManager> manager_;
};

TEST_F(X11LateTelling, WhatTheManagerToldOfTheLastWriteIsNoAnswerToTheNext) {
  using Answer = LateTellingManager::Answer;
  const xcb_window_t w = manager_->client();
  struct Case {
    const char* name;
    std::optional<Size> sizedInTime;  // a resize before, told at once by the manager's own notice
    std::optional<Point> origin;      // the write told late
    std::optional<Size> size;
  };
  for (const Case& c : {Case{"move", std::nullopt, Point{120, 110}, std::nullopt},
                        Case{"resize", Size{360, 240}, std::nullopt, Size{420, 280}}}) {
    SCOPED_TRACE(c.name);
    if (c.sizedInTime) {
      manager_->answer({Answer::AtOnce});
      ASSERT_TRUE(x().windows.moveResize(w, std::nullopt, c.sizedInTime));
      ASSERT_TRUE(x().windows.facts(w));
    }
    const auto before = x().windows.facts(w);
    ASSERT_TRUE(before);
    manager_->answer({Answer::AtTheNextWrite, Answer::AfterAPause});
    ASSERT_TRUE(x().windows.moveResize(w, c.origin, c.size));
    const Rect asked(c.origin.value_or(before->frame.origin), c.size.value_or(before->frame.size));
    const auto first = x().windows.facts(w);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->frame, asked);
    const Point next{asked.origin.x + 200, asked.origin.y + 100};
    ASSERT_TRUE(x().windows.moveResize(w, next, std::nullopt));
    const auto read = x().windows.facts(w);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frame, Rect(next, asked.size));
  }
}

// A client connected over TCP (as a remote one is): the server cannot name its process, so its
// window is an application of its own, keyed by the client, and still reachable.
// openbox holds a window's size still while it moves it by the pointer and puts the old size back
// at the next motion: a frame given during that move holds, and the move goes on from the pointer.
class X11FrameDuringMove : public PrivateManagerTest {};

TEST_F(X11FrameDuringMove, AFrameGivenDuringTheManagersMoveHoldsAndTheMoveGoesOn) {
  const xcb_window_t w = startXterm("Moved by hand", "60x15+200+200");
  ASSERT_TRUE(w);
  OutsideHand hand(display_->display());
  ASSERT_TRUE(hand.connected());
  const std::optional<Rect> start = outerFrame(w);
  ASSERT_TRUE(start);
  const Point from{start->minX() + 60, (start->minY() + hand.clientOrigin(w).y) / 2};
  const auto glide = [&](Point a, Point b) {
    for (int i = 1; i <= 10; ++i) {
      hand.moveTo(Point{a.x + (b.x - a.x) * i / 10, a.y + (b.y - a.y) * i / 10});
      waitFor([] { return false; }, 0.03);
    }
  };
  hand.moveTo(from);
  hand.button(true);
  const Point held{from.x + 100, from.y + 50};
  glide(from, held);
  const Point moved{start->minX() + 100, start->minY() + 50};
  ASSERT_TRUE(outerFrameOnce(w, [&](const Rect& f) { return f.origin == moved; })) << "openbox moves the window";

  const Rect given(held.x - 60, moved.y, 300, 200);
  ASSERT_EQ(backend_->windowServer().setWindowFrameDuringMove(w, given, held), CGError::Success);
  std::optional<Rect> sized = outerFrameOnce(w, [&](const Rect& f) { return f.origin == given.origin; });
  ASSERT_TRUE(sized);
  EXPECT_NEAR(sized->size.width, 300, 12) << "xterm takes whole character cells";
  EXPECT_NEAR(sized->size.height, 200, 25);
  glide(held, Point{held.x + 100, held.y + 100});
  const Rect wanted(Point{given.minX() + 100, given.minY() + 100}, sized->size);
  const std::optional<Rect> after = outerFrameOnce(w, [&](const Rect& f) { return f == wanted; });
  hand.button(false);
  EXPECT_EQ(after, wanted) << "the window follows the pointer with the size it was given";
  EXPECT_EQ(backend_->windowServer().setWindowFrameDuringMove(0x7ffffff, given, held), CGError::IllegalArgument);
}

class X11ClientKeyed : public PrivateManagerTest {
 protected:
  bool tcp() const override { return true; }
};

TEST_F(X11ClientKeyed, AWindowWithNoKnownOwnerIsStillAnApplication) {
  std::vector<std::pair<WorkspaceNotification, int>> seen;
  for (auto n : {WorkspaceNotification::DidLaunchApplication, WorkspaceNotification::DidTerminateApplication}) {
    backend_->workspace().addObserver(
        n, [&seen, n](const WorkspaceEvent& e) { seen.emplace_back(n, e.application ? e.application->pid : 0); });
  }
  int processId = 0;
  const xcb_window_t w = start({"xlogo", "-geometry", "200x150+50+50"}, "XLogo", &processId, true);
  ASSERT_TRUE(w);
  const int key = x().windows.facts(w)->pid;
  ASSERT_TRUE(isClientKey(key)) << "pid " << key;
  EXPECT_TRUE(x().windows.ownerExists(key));

  const auto app = backend_->workspace().runningApplication(key);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->bundleIdentifier, "XLogo");
  EXPECT_FALSE(app->localizedName.empty());
  auto saw = [&](WorkspaceNotification n) {
    return std::find(seen.begin(), seen.end(), std::make_pair(n, key)) != seen.end();
  };
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidLaunchApplication); }));

  std::vector<AXElement> windows;
  ASSERT_EQ(axCopyElements(ax(), ax().createApplication(key), "AXWindows", windows), AXError::Success);
  ASSERT_EQ(windows.size(), 1u);
  ASSERT_EQ(ax().setAttributeValue(windows[0], "AXSize", Size{300, 250}), AXError::Success);
  ASSERT_EQ(ax().setAttributeValue(windows[0], "AXPosition", Point{420, 310}), AXError::Success);
  const auto outer = outerFrameOnce(w, [](const Rect& r) { return r == Rect(420, 310, 300, 250); });
  ASSERT_TRUE(outer);
  EXPECT_EQ(*outer, Rect(420, 310, 300, 250));
  EXPECT_EQ(ax().performAction(windows[0], "AXRaise"), AXError::Success);

  // With no process to signal, the forced end closes the client's connection.
  ASSERT_TRUE(backend_->workspace().forceTerminate(key));
  EXPECT_TRUE(waitFor([&] { return saw(WorkspaceNotification::DidTerminateApplication); }));
  EXPECT_FALSE(x().windows.ownerExists(key));
  EXPECT_TRUE(waitForExit(processId, 10)) << "xlogo lost its connection and exits";
}

// The X server dies under a running backend. The test program runs itself again as the "running
// Zentile" (only this test, with the display in its environment); that copy must log the loss once
// and leave its event loop, with no termination notice for the application it knew, while the test
// waits on its exit.
TEST(X11LostServer, ZentileEndsOnceAfterOneWarning) {
  if (const char* display = std::getenv("ZENTILE_TEST_LOST_SERVER_DISPLAY")) {
    auto backend = X11Backend::create(display);
    if (!backend) std::_Exit(3);
    Connection& c = backend->connection();
    // Running, and later an application seen: say so where the parent looks, on the root.
    const xcb_atom_t ready = c.atom("_ZENTILE_TEST_RUNNING");
    const std::uint32_t one = 1, two = 2;
    xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, c.root(), ready, XCB_ATOM_CARDINAL, 32, 1, &one);
    c.flush();
    // The applications do not end with the server: no termination notice.
    int terminations = 0;
    backend->workspace().addObserver(WorkspaceNotification::DidTerminateApplication, [&](const WorkspaceEvent& e) {
      ++terminations;
      // Said where the parent's failure message shows it.
      std::fprintf(stderr, "told of the end of %s (process %d), connection %s\n",
                   e.application ? e.application->bundleIdentifier.c_str() : "?",
                   e.application ? e.application->pid : 0, xcb_connection_has_error(c.xcb()) ? "failed" : "open");
    });
    backend->workspace().addObserver(WorkspaceNotification::DidLaunchApplication, [&](const WorkspaceEvent&) {
      xcb_change_property(c.xcb(), XCB_PROP_MODE_REPLACE, c.root(), ready, XCB_ATOM_CARDINAL, 32, 1, &two);
      c.flush();
    });
    ::alarm(30);  // a guard only: the parent gives up long before
    const int code = QCoreApplication::exec();
    const bool broken = c.broken();
    backend.reset();
    std::fflush(stderr);
    std::_Exit(code == 1 && broken ? (terminations ? 5 : 0) : 4);
  }

  PrivateDisplay server("openbox");
  ASSERT_FALSE(server.display().empty());
  const std::string log =
      (std::filesystem::temp_directory_path() / ("zentile-lost-" + std::to_string(::getpid()))).string();
  // Watch the root for the manager and then for the child's marks through our own connection.
  xcb_connection_t* c = xcb_connect(server.display().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(c), 0);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // The child starts once the manager runs, as Zentile does in a session.
  Reply<xcb_intern_atom_reply_t> check{
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr)};
  ASSERT_TRUE(check);
  auto managed = [&] {
    Reply<xcb_get_property_reply_t> p{
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check->atom, XCB_ATOM_WINDOW, 0, 1), nullptr)};
    return p && p->value_len > 0;
  };
  for (int i = 0; i < 1500 && !managed(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(managed()) << "openbox did not start";
  // The child runs this one test whatever shard of the program the parent is (it inherits the
  // shard variables, and one test falls in one shard only).
  const pid_t child = spawnWithEnv({"/proc/self/exe", "--gtest_filter=X11LostServer.*"},
                                   {"ZENTILE_TEST_LOST_SERVER_DISPLAY=" + server.display(),
                                    "DISPLAY=" + server.display(), "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"},
                                   log);
  Reply<xcb_intern_atom_reply_t> atom{
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 21, "_ZENTILE_TEST_RUNNING"), nullptr)};
  auto stage = [&] {
    Reply<xcb_get_property_reply_t> p{
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    return p && p->value_len > 0 ? *static_cast<const std::uint32_t*>(xcb_get_property_value(p.get())) : 0u;
  };
  auto reach = [&](std::uint32_t wanted) {
    for (int i = 0; i < 2000; ++i) {
      if (stage() >= wanted) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  const bool running = reach(1);
  if (running) server.spawn({"xlogo", "-geometry", "100x100+10+10"});
  const bool sawApplication = running && reach(2);
  xcb_disconnect(c);
  ASSERT_TRUE(running) << "the child backend did not start";
  ASSERT_TRUE(sawApplication) << "the child saw no application start";

  ::kill(server.serverPid(), SIGKILL);
  ::waitpid(server.serverPid(), nullptr, 0);
  server.forgetServer();
  // Generous bound: the loss is seen on the next wake of the event loop.
  const auto status = waitForExit(child, 5);
  if (!status) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  server.stopClients();
  std::ifstream in(log);
  const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(log);
  ASSERT_TRUE(status) << "still running after the server died:\n" << output;
  ASSERT_TRUE(WIFEXITED(*status)) << output;
  EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
  std::size_t warnings = 0;
  for (std::size_t at = output.find("lost the connection to the X server"); at != std::string::npos;
       at = output.find("lost the connection to the X server", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 1u) << output;
}

// A stand-in manager that answers a move request by destroying the window: the window dies before
// the move lands, deterministically, and the read after the write finds it gone.
TEST(X11MoveOfADyingWindow, AnswersInvalidElement) {
  PrivateDisplay server("");
  ASSERT_FALSE(server.display().empty());
  xcb_connection_t* m = xcb_connect(server.display().c_str(), nullptr);
  ASSERT_EQ(xcb_connection_has_error(m), 0);
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m)).data;
  auto intern = [&](const char* name) {
    Reply<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(m, xcb_intern_atom(m, 0, std::uint16_t(std::strlen(name)), name), nullptr)};
    return r->atom;
  };
  const xcb_atom_t moveResize = intern("_NET_MOVERESIZE_WINDOW"), supported = intern("_NET_SUPPORTED"),
                   stacking = intern("_NET_CLIENT_LIST_STACKING");
  const xcb_window_t w = xcb_generate_id(m);
  xcb_create_window(m, XCB_COPY_FROM_PARENT, w, screen->root, 10, 10, 200, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_map_window(m, w);
  xcb_change_property(m, XCB_PROP_MODE_REPLACE, screen->root, supported, XCB_ATOM_ATOM, 32, 1, &moveResize);
  xcb_change_property(m, XCB_PROP_MODE_REPLACE, screen->root, stacking, XCB_ATOM_WINDOW, 32, 1, &w);
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(m, screen->root, XCB_CW_EVENT_MASK, &mask);
  Reply<xcb_get_input_focus_reply_t> synced{xcb_get_input_focus_reply(m, xcb_get_input_focus(m), nullptr)};

  std::atomic<bool> destroyed{false};
  std::thread manager([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!destroyed && std::chrono::steady_clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(m);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
          reinterpret_cast<xcb_client_message_event_t*>(e)->type == moveResize) {
        xcb_destroy_window(m, w);
        xcb_flush(m);
        destroyed = true;
      }
      std::free(e);
    }
  });

  auto backend = X11Backend::create(server.display().c_str());
  ASSERT_TRUE(backend);
  const AXElement e = makeElement(ElementKind::Window, w, ::getpid());
  Point p;
  ASSERT_EQ(axCopyPoint(backend->accessibility(), e, "AXPosition", p), AXError::Success);
  const AXError written = backend->accessibility().setAttributeValue(e, "AXPosition", Point{300, 300});
  EXPECT_TRUE(written == AXError::Success || written == AXError::InvalidUIElement) << int(written);
  EXPECT_EQ(axCopyPoint(backend->accessibility(), e, "AXPosition", p), AXError::InvalidUIElement);
  // The manager's thread marks the destruction after sending it: the backend may have seen the
  // window gone before the mark.
  manager.join();
  EXPECT_TRUE(destroyed);
  backend.reset();
  xcb_disconnect(m);
}

// Hiding is marked on the windows: a second backend (a restarted Zentile) sees the application
// hidden and can unhide it.
class X11Hiding : public X11Test {};

TEST_F(X11Hiding, ARestartedZentileSeesAndUndoesTheHiding) {
  int pid = 0;
  const xcb_window_t a = startXterm("Hidden A", "40x10+100+100", &pid);
  ASSERT_TRUE(a);
  auto& ws = platform::workspace();
  ASSERT_TRUE(ws.hide(pid));
  ASSERT_TRUE(waitFor([&] { return !x().windows.facts(a)->viewable; }));
  EXPECT_TRUE(ws.runningApplication(pid)->hidden);

  auto restarted = X11Backend::create();
  ASSERT_TRUE(restarted);
  auto app = restarted->workspace().runningApplication(pid);
  ASSERT_TRUE(app);
  EXPECT_TRUE(app->hidden);
  AXValue hidden;
  ASSERT_EQ(restarted->accessibility().copyAttributeValue(restarted->accessibility().createApplication(pid), "AXHidden",
                                                          hidden),
            AXError::Success);
  EXPECT_EQ(hidden.boolean(), std::optional<bool>(true));

  ASSERT_TRUE(restarted->workspace().unhide(pid));
  EXPECT_TRUE(waitFor([&] { return x().windows.facts(a)->viewable; }));
  EXPECT_FALSE(ws.runningApplication(pid)->hidden);
  EXPECT_FALSE(x().windows.facts(a)->hiddenByUs) << "the mark goes with the unhide";
}

}  // namespace
}  // namespace zentile_test
