// The window snap following a drag on a real X display (scripts/test's private display or any X11
// desktop with an EWMH window manager): the X11 backend and the window operation engine in this
// process, wired to the global left-button monitors as the shell wires them, and a client that the
// bench drags: the button and pointer go through XTest, and the bench moves the client as a manager
// moves a window it drags (a configure request of its own).
//   - BM_X11SnapMotionToStepEnd: one raw motion event until the snap's step for it has ended
//     (target: under 2 ms).
//   - BM_X11SnapReleaseToFinalFrame: the release at the left screen edge, followed at once by the
//     manager's last move, until another X connection of the bench, polling on a thread of its
//     own, sees the client's frame stand in the left half for good. The release waits until the
//     manager has been quiet for kDragReleaseQuiet after its last move: "held_ms" is the time until
//     the snap hears it, "overhead_ms" what that adds to the quiet (target: under 5 ms), "write_ms"
//     from there until the final frame is seen, and "return_ms" until the engine's write returns.
//     Two clients: xlogo takes the half's size as asked (one position and size write); xterm
//     rounds it to its character cells, so the engine asks for the size once more and then places
//     the size it kept, each write followed by the settle wait the frame writes make on purpose.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "bench/bench_smoke.h"
#include "bench/engine_bench_stack.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_events.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;
using Clock = std::chrono::steady_clock;

platform::x11::X11Backend* gSnapBackend = nullptr;

// The bench's own X connection: XTest input and the manager's moves.
class SnapBenchHand {
 public:
  SnapBenchHand() : c_(xcb_connect(nullptr, nullptr)) {
    if (!xcb_connection_has_error(c_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~SnapBenchHand() { xcb_disconnect(c_); }
  bool connected() const { return root_ != 0; }
  void motion(Point p) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(p.x), std::int16_t(p.y), 0);
    xcb_flush(c_);
  }
  void button(bool down) {
    xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  void move(xcb_window_t window, int x, int y) {
    const std::uint32_t values[] = {std::uint32_t(x), std::uint32_t(y)};
    xcb_configure_window(c_, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(c_);
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
};

// Watches a client window's frame from a connection and a thread of its own, so that what it sees
// does not depend on the engine's connection or on when the engine lets the event loop run. The
// final frame is the last one seen, once it stands in the left half (at x 0 and taller than
// `height`): the time is when it was first seen so.
class SnapBenchFrameWatch {
 public:
  SnapBenchFrameWatch(xcb_window_t client, double height)
      : c_(xcb_connect(nullptr, nullptr)), thread_([this, client, height] { run(client, height); }) {}
  ~SnapBenchFrameWatch() { finish(); }
  // After `settle` seconds more: when the final frame was first seen, if it stands in place.
  std::optional<Clock::time_point> placed(double settle) {
    std::this_thread::sleep_for(std::chrono::duration<double>(settle));
    finish();
    return placed_;
  }

 private:
  void finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (c_) xcb_disconnect(c_);
    c_ = nullptr;
  }
  xcb_window_t frameOf(xcb_window_t w) {
    for (;;) {
      xcb_query_tree_reply_t* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
      if (!t) return XCB_WINDOW_NONE;
      const xcb_window_t parent = t->parent, root = t->root;
      std::free(t);
      if (parent == root || parent == XCB_WINDOW_NONE) return w;
      w = parent;
    }
  }
  void run(xcb_window_t client, double height) {
    if (xcb_connection_has_error(c_)) return;
    std::optional<std::array<int, 4>> last;
    while (!stop_) {
      xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, frameOf(client)), nullptr);
      if (!g) continue;
      const std::array<int, 4> now{g->x, g->y, g->width, g->height};
      std::free(g);
      if (last && *last == now) continue;
      last = now;
      if (now[0] == 0 && double(now[3]) > height) {
        placed_ = Clock::now();
      } else {
        placed_.reset();
      }
    }
  }
  xcb_connection_t* c_;
  std::atomic<bool> stop_{false};
  std::optional<Clock::time_point> placed_;
  std::thread thread_;
};

// Runs the backend's connection and the event loop until `done` or `seconds`.
bool snapBenchPump(const std::function<bool()>& done, double seconds = 5) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    gSnapBackend->connection().pump();
    QCoreApplication::processEvents();
    if (done()) return true;
  }
  return false;
}

Rect snapBenchBounds(platform::WindowNumber w) {
  Rect r;
  platform::windowServer().getWindowBounds(w, r);
  return r;
}

// Zentile's engine over the display, a client, and the shell's three left-button monitors.
class SnapBenchScene {
 public:
  std::string failure;
  xcb_window_t client = 0;
  bool stepEnded = false, released = false;
  Clock::time_point heard;  // when the release reached the monitor

  explicit SnapBenchScene(bool xlogo = false) {
    if (!hand_.connected()) {
      failure = "no X display";
      return;
    }
    stack_ = std::make_unique<bench_support::EngineBenchStack>("org.zentile.SnapBench");

    // xlogo says no pid: the title tells it (an earlier scene's window is gone by now).
    const std::vector<std::string> args =
        xlogo ? std::vector<std::string>{"xlogo", "-title", "zentile-snap-bench", "-geometry", "480x300+300+200"}
              : std::vector<std::string>{"xterm",     "-fn",           "fixed", "-T",    "zentile-snap-bench",
                                         "-geometry", "60x15+300+200", "-e",    "sleep", "infinity"};
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    clientPid_ = ::fork();
    if (clientPid_ == 0) {
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    snapBenchPump([&] {
      for (const auto& f : gSnapBackend->context().windows.snapshot()) {
        if ((f.pid == clientPid_ || (xlogo && f.pid == 0)) && f.title == "zentile-snap-bench" && f.viewable &&
            f.extents.top > 0)
          client = f.id;
      }
      return client != 0;
    });
    if (!client) {
      failure = "no client window";
      return;
    }
    auto& events = platform::events();
    monitors_.push_back(
        events.addGlobalMonitor(platform::eventMaskBit(EventType::LeftMouseDown), [this](const Event& e) {
          std::int32_t pid = 0;
          const auto list = platform::windowServer().windowListCopyWindowInfo(
              platform::kCGWindowListOptionIncludingWindow, e.windowNumber);
          if (!list.empty()) pid = list.front().ownerPid;
          stack_->engine().windowOperationWindowSnapLeftMouseDown(e.windowNumber, pid, e.locationInWindow,
                                                                  platform::events().pointerLocation(), nullptr, false);
        }));
    monitors_.push_back(
        events.addGlobalMonitor(platform::eventMaskBit(EventType::LeftMouseDragged), [this](const Event& e) {
          stack_->engine().windowOperationWindowSnapLeftMouseDragged(e.windowNumber, e);
          stepEnded = true;
        }));
    monitors_.push_back(events.addGlobalMonitor(platform::eventMaskBit(EventType::LeftMouseUp), [this](const Event& e) {
      heard = Clock::now();
      stack_->engine().windowOperationWindowSnapLeftMouseUp(e.windowNumber, e);
      released = true;
    }));
  }
  ~SnapBenchScene() {
    for (int token : monitors_) platform::events().removeMonitor(token);
    stack_.reset();
    if (clientPid_ > 0) {
      ::kill(clientPid_, SIGTERM);
      ::waitpid(clientPid_, nullptr, 0);
      // Its window's id may come again with the next client.
      snapBenchPump([&] {
        for (const auto& f : gSnapBackend->context().windows.snapshot())
          if (f.id == client) return false;
        return true;
      });
    }
  }

  SnapBenchHand& hand() { return hand_; }
  // The client back at its start, then pressed and dragged until the snap follows it.
  bool startDrag() {
    hand_.move(client, 300, 200);
    if (!snapBenchPump([&] { return snapBenchBounds(client).origin.x == 300; })) return false;
    const Rect start = snapBenchBounds(client);
    // Near the left end, so that at the left screen edge the window stays on the screen (a manager
    // keeps a client's own requests there).
    grab_ = Point{start.minX() + 8, start.midY()};
    hand_.motion(grab_);
    hand_.button(true);
    snapBenchPump([] { return false; }, 0.05);
    dragTo(Point{grab_.x + 30, grab_.y + 20});
    return stack_->engine().snapState.windowOperationWindowSnapFlag;
  }
  // The manager moves the window with the pointer, and the snap's step for it ends.
  void dragTo(Point to) {
    const Rect start = snapBenchBounds(client);
    const Point at = pointer_ ? *pointer_ : grab_;
    hand_.move(client, int(start.origin.x + to.x - at.x), int(start.origin.y + to.y - at.y));
    snapBenchPump([&] { return !(snapBenchBounds(client) == start); });
    stepEnded = false;
    hand_.motion(to);
    snapBenchPump([&] { return stepEnded; });
    pointer_ = to;
  }
  void release() {
    released = false;
    hand_.button(false);
    snapBenchPump([&] { return released; });
    pointer_.reset();
  }
  std::int64_t edge() const { return stack_->engine().snapState.windowOperationWindowSnapEdge; }

 private:
  SnapBenchHand hand_;
  std::unique_ptr<bench_support::EngineBenchStack> stack_;
  std::vector<int> monitors_;
  pid_t clientPid_ = -1;
  Point grab_;
  std::optional<Point> pointer_;
};

void BM_X11SnapMotionToStepEnd(benchmark::State& state) {
  SnapBenchScene scene;
  if (!scene.failure.empty() || !scene.startDrag()) {
    state.SkipWithError(scene.failure.empty() ? "the snap did not follow the drag" : scene.failure.c_str());
    return;
  }
  const Point a{700, 400}, b{704, 402};
  std::int64_t n = 0;
  for (auto _ : state) {
    scene.stepEnded = false;
    const auto t0 = Clock::now();
    scene.hand().motion((n++ & 1) ? a : b);
    if (!snapBenchPump([&] { return scene.stepEnded; })) {
      state.SkipWithError("no drag step");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  scene.release();
}
BENCHMARK(BM_X11SnapMotionToStepEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchIterations(200));

void BM_X11SnapReleaseToFinalFrame(benchmark::State& state) {
  double total = 0, toRelease = 0, toReturn = 0;
  int runs = 0;
  for (auto _ : state) {
    // A fresh client each time: the left half leaves it the work area's height.
    SnapBenchScene scene(state.range(0) == 1);
    if (!scene.failure.empty() || !scene.startDrag()) {
      state.SkipWithError(scene.failure.empty() ? "the snap did not follow the drag" : scene.failure.c_str());
      break;
    }
    scene.dragTo(Point{0, 400});
    if (scene.edge() == 0) {
      state.SkipWithError("no target at the left edge");
      break;
    }
    const Rect dropped = snapBenchBounds(scene.client);
    SnapBenchFrameWatch watch(scene.client, dropped.size.height);
    const auto t0 = Clock::now();
    scene.released = false;
    scene.hand().button(false);
    // The manager's last step of its move comes right after the release.
    scene.hand().move(scene.client, int(dropped.origin.x) + 1, int(dropped.origin.y));
    snapBenchPump([&] { return scene.released; });
    const auto returned = Clock::now();
    // A frame that still changes after the write returned would show here.
    const std::optional<Clock::time_point> placed = watch.placed(0.1);
    if (!scene.released || !placed) {
      state.SkipWithError("the client did not take the left half");
      break;
    }
    const double seconds = std::chrono::duration<double>(*placed - t0).count();
    state.SetIterationTime(seconds);
    total += seconds;
    toRelease += std::chrono::duration<double>(scene.heard - t0).count();
    toReturn += std::chrono::duration<double>(returned - t0).count();
    ++runs;
  }
  if (runs > 0) {
    state.counters["held_ms"] = 1000 * toRelease / runs;
    state.counters["write_ms"] = 1000 * (total - toRelease) / runs;
    state.counters["return_ms"] = 1000 * (toReturn - toRelease) / runs;
    state.counters["overhead_ms"] = 1000 * (toRelease / runs - platform::x11::kDragReleaseQuiet);
  }
}
BENCHMARK(BM_X11SnapReleaseToFinalFrame)
    ->ArgName("xlogo")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(10));

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  auto backend = platform::x11::X11Backend::create();
  if (!backend) {
    std::fprintf(stderr, "x11_window_snap_bench: no X display\n");
    return 1;
  }
  gSnapBackend = backend.get();
  backend->install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
