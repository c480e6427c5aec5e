// Moving a real window on an X display (scripts/test's private display or any X11 desktop with an
// EWMH window manager and a session bus): the real Zentile program and an xterm, the xterm focused.
// Timed side by side in one run, both up to the configure notice after which the xterm stands in
// its final place, read by a connection of our own:
//   - Control-Option-Left pressed through XTest, Zentile putting the xterm in the left half;
//   - `wmctrl -r :ACTIVE: -e` moving the same window to the same frame (a process start included,
//     as a script would run it).
// The way back (Control-Option-Down, or wmctrl to the old frame) is not timed.
// The hot key is pressed as a person does: Control and Option down first, the timed key after, all
// let go once the window stands in its final place.
// BM_HotKeyOnABusyDesktop times the hot key again once 12 more xterms and two GTK programs (on
// the accessibility bus when one runs) stand on the desktop, the benchmark's xterm focused again;
// there the split assist shows beside the moved window, and Escape closes it before the way back.
// Zentile logs each pause it makes on purpose (the settle waits after its frame writes); the
// Zentile run reports those before the final configure notice as "waits_ms" and the rest of the
// measured time as "overhead_ms" (of which "late_ms" is how much longer than asked those pauses
// took, and "late_max_ms" the most any one pause of the run ended late: a pause's timer is right when
// that stays within a few tenths of a millisecond); the key to the xterm's first configure notice away from where it stood is
// "first_move_ms" (target under 4 ms). Each is timed when the notice comes, judged by what the
// manager's notice says (`noticeWhere`): a read of the window after it would wait behind the
// server's work that follows the move. BM_HotKeyOnABusyDesktopAfterRest rests before each press.
// BM_HotKeyAfterActivatingOnABusyDesktop times the key as a person presses it shortly after
// activating the window it moves: another of the busy desktop's windows active and the desktop
// quiet first, then the benchmark's xterm activated as a pager (or a click) asks, and the key
// pressed `gap_ms` after the root names it active, the modifiers held within that gap
// (...AfterRest rests before the activation).
// BM_PagerOnABusyDesktop (and ...AfterRest) asks the manager itself, as a pager does, for the frame
// Zentile's key writes first and, 40 ms later, the final one: what is left of the figures with no key
// and no Zentile in between.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"
#include "bench/x11_gtk_menu_client.h"

namespace {

using namespace x11_bench;
using BenchGeometry = ClientGeometry;
constexpr std::uint32_t kKeysymEscape = 0xff1b;

// Zentile, an xterm and a connection that watches the xterm.
class WindowOperationBenchScene : public WatchingConnection {
 public:
  bool ready = false;
  std::string failure;

  WindowOperationBenchScene() {
    ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
    if (!connected()) {
      fail("no X display");
      return;
    }
    output_ = dir_.filePath("zentile.txt").toStdString();
    // The runtime's waits too.
    zentile_ = startZentile(output_, "zentile.platform.debug=true");
    if (zentile_ < 0) {
      fail("Zentile did not start");
      return;
    }
    // Its xterms stand until the scene ends them: rested rows outlast any fixed time.
    xterm_ = spawnClient(
        {"xterm", "-fn", "fixed", "-T", "zentile-bench", "-geometry", "70x20+300+200", "-e", "sleep", "infinity"});
    if (!waitUntil([&] { return (window_ = findWindow("zentile-bench")) != 0; })) {
      fail("no xterm window");
      return;
    }
    watch(window_);
    run("xdotool windowactivate --sync " + std::to_string(window_));
    settle();
    start_ = geometry();
    // The places each way ends in, learnt once, and where the xterm stood first on its way.
    pressWithControlOption(kKeysymLeft);
    if (waitForConfigureWhere([&](const ClientGeometry& g) { return !(g == start_); })) firstLeft_ = geometry();
    settle();
    leftHalf_ = geometry();
    leftHalfFrame_ = frameGeometry();
    pressWithControlOption(kKeysymDown);
    settle();
    startFrame_ = frameGeometry();
    ready = leftHalf_ != start_ && geometry() == start_;
    if (!ready) {
      fail("Zentile did not move the xterm");
      return;
    }
    // wmctrl places the frame and sizes the client: where it ends for the same left half.
    wmctrlTo(leftHalfFrame_, leftHalf_);
    settle();
    reapWmctrl();
    wmctrlLeftHalf_ = geometry();
    wmctrlTo(startFrame_, start_);
    settle();
    reapWmctrl();
  }
  ~WindowOperationBenchScene() {
    std::vector<pid_t> all{xterm_, zentile_};
    all.insert(all.end(), others_.begin(), others_.end());
    stopProcesses(all);
  }

  bool busy() const { return !others_.empty(); }
  xcb_window_t target() const { return window_; }
  // One of the busy desktop's xterms (none before makeBusy).
  xcb_window_t busyWindow() const { return busyWindow_; }
  // Asks the manager, as a pager does (as a click would), to activate `window`, and waits until the
  // root names it the active window; false after 5 s.
  bool activate(xcb_window_t window) {
    if (x11_bench::rootActiveWindow(c_, root_, activeAtom_) == window) return true;
    x11_bench::askManagerToActivate(c_, root_, window, activeAtom_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      if (x11_bench::rootActiveWindow(c_, root_, activeAtom_) == window) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  void press(std::uint32_t keysym) {
    const xcb_keycode_t k = keycode(keysym);
    xcb_test_fake_input(c_, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  // 12 more xterms and two GTK programs, then the benchmark's xterm focused again; false when
  // they did not all show.
  bool makeBusy() {
    if (!others_.empty()) return true;
    for (int i = 0; i < 12; ++i)
      others_.push_back(
          spawnClient({"xterm", "-fn", "fixed", "-T", "zentile-busy-" + std::to_string(i), "-geometry",
                       "30x8+" + std::to_string(700 + 40 * (i % 4)) + "+" + std::to_string(40 + 150 * (i / 4)), "-e",
                       "sleep", "infinity"}));
    const std::string script = dir_.filePath("gtk_client.py").toStdString();
    if (!zentile_test::writeGtkMenuClient(script)) return false;
    ::setenv("GDK_BACKEND", "x11", 1);
    for (int i = 0; i < 2; ++i) others_.push_back(spawnClient({"/usr/bin/python3", script}));
    // Mapped, so that none takes the focus after the benchmark's xterm has it back.
    const bool shown = waitUntil([&] {
      return run("xdotool search --onlyvisible --name '^zentile-busy-' | wc -l").find("12") == 0 &&
             run("xdotool search --onlyvisible --name '^Menu Client$' | wc -l").find("2") == 0;
    });
    if (!shown) return false;
    busyWindow_ = findWindow("^zentile-busy-0$");
    settle();
    run("xdotool windowactivate --sync " + std::to_string(window_));
    settle();
    return geometry() == start_;
  }

  // wmctrl with the frame's place and the client's size.
  void wmctrlTo(const BenchGeometry& frame, const BenchGeometry& client) {
    wmctrl_ = spawn({"wmctrl", "-r", ":ACTIVE:", "-e",
                     "0," + std::to_string(frame.x) + "," + std::to_string(frame.y) + "," +
                         std::to_string(client.width) + "," + std::to_string(client.height)});
  }
  // Asks the manager, as a pager does, to put the xterm's frame at `frame`'s top left and give the
  // client `client`'s size (as Zentile's own requests do).
  void requestFrame(const BenchGeometry& frame, const BenchGeometry& client) {
    constexpr std::uint32_t kNorthWestGravity = 1;
    x11_bench::askManagerToMoveResize(c_, root_, window_, moveResize_, kNorthWestGravity, frame.x, frame.y,
                                      client.width, client.height);
  }
  // Where Zentile's hot key put the frame first (the left half's top left before the xterm kept a
  // size of its own); its final frame is `leftHalfFrame`.
  BenchGeometry firstLeftFrame() const {
    BenchGeometry f = leftHalfFrame_;
    f.x += firstLeft_.x - leftHalf_.x;
    f.y += firstLeft_.y - leftHalf_.y;
    return f;
  }
  // The place of the manager's frame around the xterm.
  BenchGeometry frameGeometry() {
    xcb_window_t top = window_;
    for (;;) {
      auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr);
      if (!tree) break;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == root_ || parent == XCB_WINDOW_NONE) break;
      top = parent;
    }
    BenchGeometry g;
    if (auto* r = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, top), nullptr)) {
      g = BenchGeometry{r->x, r->y, r->width, r->height};
      std::free(r);
    }
    return g;
  }
  void reapWmctrl() {
    if (wmctrl_ > 0) ::waitpid(wmctrl_, nullptr, 0);
    wmctrl_ = -1;
  }
  // Zentile's standard output and log.
  const std::string& output() const { return output_; }
  const BenchGeometry& start() const { return start_; }
  const BenchGeometry& leftHalf() const { return leftHalf_; }
  const BenchGeometry& startFrame() const { return startFrame_; }
  const BenchGeometry& leftHalfFrame() const { return leftHalfFrame_; }
  const BenchGeometry& wmctrlLeftHalf() const { return wmctrlLeftHalf_; }

 private:
  void fail(const std::string& why) { failure = why; }

  QTemporaryDir dir_;
  std::string output_;
  pid_t zentile_ = -1, xterm_ = -1, wmctrl_ = -1;
  std::vector<pid_t> others_;
  BenchGeometry start_, leftHalf_, startFrame_, leftHalfFrame_, wmctrlLeftHalf_, firstLeft_;
  xcb_atom_t moveResize_ = internAtom(c_, "_NET_MOVERESIZE_WINDOW");
  xcb_atom_t activeAtom_ = internAtom(c_, "_NET_ACTIVE_WINDOW");
  xcb_window_t busyWindow_ = 0;
};

WindowOperationBenchScene& benchScene() {
  static WindowOperationBenchScene scene;
  return scene;
}

// With `activation`, before each press: another window activated and the desktop left quiet, the
// rest, then the xterm activated and the key pressed `activation` after the root names it active.
void hotKeyToFinalConfigure(benchmark::State& state, WindowOperationBenchScene& scene,
                            std::chrono::milliseconds rest = std::chrono::milliseconds(0),
                            std::optional<std::chrono::milliseconds> activation = std::nullopt) {
  double measured = 0, waited = 0, late = 0, latest = 0, firstMove = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (activation) {
      if (!scene.activate(scene.busyWindow())) return state.SkipWithError("another window was not activated");
      scene.settle();
    }
    if (rest.count() > 0) std::this_thread::sleep_for(rest);
    const auto activated = std::chrono::steady_clock::now();
    if (activation && !scene.activate(scene.target())) return state.SkipWithError("the xterm was not activated");
    // As a person presses it: the modifiers are down before the key, which is let go after the move.
    scene.holdControlOption();
    if (activation) std::this_thread::sleep_until(activated + *activation);
    state.ResumeTiming();
    const std::size_t from = outputEnd(scene.output());
    const auto pressed = std::chrono::steady_clock::now();
    scene.pressKey(kKeysymLeft);
    // The first configure notice that leaves the start: the move a user sees begin.
    const auto moved = scene.noticeWhere([&](const ClientGeometry& g) { return !(g == scene.start()); });
    if (!moved) return state.SkipWithError("the xterm did not move");
    firstMove += std::chrono::duration<double>(moved->came - pressed).count();
    auto placed = moved;
    if (!(moved->where == scene.leftHalf()))
      placed = scene.noticeWhere([&](const ClientGeometry& g) { return g == scene.leftHalf(); });
    if (!placed) return state.SkipWithError("the xterm did not reach the left half");
    measured += std::chrono::duration<double>(placed->came - pressed).count();
    // Read at once: the pause after the last write is still running and is not counted.
    waited += waitedSince(scene.output(), from);
    const Oversleep over = oversleptSince(scene.output(), from);
    late += over.total;
    latest = std::max(latest, over.longest);
    state.PauseTiming();
    scene.releaseWithControlOption(kKeysymLeft);
    // The split assist shows beside the window where others stand, and takes the keys.
    if (scene.busy()) scene.press(kKeysymEscape);
    scene.pressWithControlOption(kKeysymDown);
    scene.waitForConfigure(scene.start());
    scene.settle();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["waits_ms"] = waited * 1000 / n;
  state.counters["overhead_ms"] = (measured - waited) * 1000 / n;
  state.counters["first_move_ms"] = firstMove * 1000 / n;
  state.counters["late_ms"] = late * 1000 / n;
  state.counters["late_max_ms"] = latest * 1000;
}

void BM_HotKeyToFinalConfigure(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  hotKeyToFinalConfigure(state, scene);
}
BENCHMARK(BM_HotKeyToFinalConfigure)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_WmctrlToFinalConfigure(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  for (auto _ : state) {
    scene.wmctrlTo(scene.leftHalfFrame(), scene.leftHalf());
    const bool reached = scene.waitForConfigure(scene.wmctrlLeftHalf());
    state.PauseTiming();
    scene.reapWmctrl();
    scene.wmctrlTo(scene.startFrame(), scene.start());
    scene.reapWmctrl();
    scene.settle();
    state.ResumeTiming();
    if (!reached) return state.SkipWithError("wmctrl did not move the xterm to the left half");
  }
}
BENCHMARK(BM_WmctrlToFinalConfigure)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

// After the lone xterm's: the same scene, busy from here on.
void BM_HotKeyOnABusyDesktop(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!scene.makeBusy()) return state.SkipWithError("the other clients did not all show");
  hotKeyToFinalConfigure(state, scene);
}
BENCHMARK(BM_HotKeyOnABusyDesktop)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

// The same after a rest before each press (ZENTILE_BENCH_REST_S, 60 s unless set), as a person comes
// back to the desktop: nothing of Zentile's or the server's is still warm from the press before.
void BM_HotKeyOnABusyDesktopAfterRest(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!scene.makeBusy()) return state.SkipWithError("the other clients did not all show");
  hotKeyToFinalConfigure(state, scene, restBeforeOpening());
}
BENCHMARK(BM_HotKeyOnABusyDesktopAfterRest)->Unit(benchmark::kMillisecond)->Iterations(restOpenings());

void BM_HotKeyAfterActivatingOnABusyDesktop(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!scene.makeBusy()) return state.SkipWithError("the other clients did not all show");
  hotKeyToFinalConfigure(state, scene, std::chrono::milliseconds(0), std::chrono::milliseconds(state.range(0)));
}
BENCHMARK(BM_HotKeyAfterActivatingOnABusyDesktop)
    ->ArgName("gap_ms")
    ->Arg(20)
    ->Arg(50)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(20));

void BM_HotKeyAfterActivatingOnABusyDesktopAfterRest(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!scene.makeBusy()) return state.SkipWithError("the other clients did not all show");
  hotKeyToFinalConfigure(state, scene, restBeforeOpening(), std::chrono::milliseconds(state.range(0)));
}
BENCHMARK(BM_HotKeyAfterActivatingOnABusyDesktopAfterRest)
    ->ArgName("gap_ms")
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(restOpenings());

// What the manager and the server take for the same frames asked by a pager, with no key and no
// Zentile in between: the place and then the size Zentile writes first, and after the 40 ms Zentile
// waits before its last write, the final frame. "first_move_ms" runs from the first request, "overhead_ms" is the
// final frame's time past those 40 ms: the floor under Zentile's figures of the same names.
void pagerToFinalConfigure(benchmark::State& state, WindowOperationBenchScene& scene,
                           std::chrono::milliseconds rest = std::chrono::milliseconds(0)) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kWaits = std::chrono::milliseconds(40);
  const BenchGeometry first = scene.firstLeftFrame();
  if (first == scene.leftHalfFrame()) return state.SkipWithError("Zentile wrote the final frame at once");
  double measured = 0, firstMove = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (rest.count() > 0) std::this_thread::sleep_for(rest);
    state.ResumeTiming();
    const auto sent = Clock::now();
    // As Zentile writes them: the place with the size the window has, then the size.
    scene.requestFrame(first, scene.start());
    scene.requestFrame(first, scene.leftHalf());
    const auto moved = scene.noticeWhere([&](const ClientGeometry& g) { return !(g == scene.start()); });
    if (!moved) return state.SkipWithError("the manager did not move the xterm");
    firstMove += std::chrono::duration<double>(moved->came - sent).count();
    // To the microsecond, as Zentile's pauses end.
    std::this_thread::sleep_until(sent + kWaits - std::chrono::microseconds(200));
    while (Clock::now() < sent + kWaits) {}
    scene.dropEvents();  // the first request's
    scene.requestFrame(scene.leftHalfFrame(), scene.leftHalf());
    const auto placed = scene.noticeWhere([&](const ClientGeometry& g) { return g == scene.leftHalf(); });
    if (!placed) return state.SkipWithError("the xterm did not reach the left half");
    measured += std::chrono::duration<double>(placed->came - sent - kWaits).count();
    state.PauseTiming();
    scene.requestFrame(scene.startFrame(), scene.start());
    scene.waitForConfigure(scene.start());
    scene.settle();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["overhead_ms"] = measured * 1000 / n;
  state.counters["first_move_ms"] = firstMove * 1000 / n;
}

void BM_PagerOnABusyDesktop(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!scene.makeBusy()) return state.SkipWithError("the other clients did not all show");
  pagerToFinalConfigure(state, scene);
}
BENCHMARK(BM_PagerOnABusyDesktop)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_PagerOnABusyDesktopAfterRest(benchmark::State& state) {
  auto& scene = benchScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!scene.makeBusy()) return state.SkipWithError("the other clients did not all show");
  pagerToFinalConfigure(state, scene, restBeforeOpening());
}
BENCHMARK(BM_PagerOnABusyDesktopAfterRest)->Unit(benchmark::kMillisecond)->Iterations(restOpenings());

}  // namespace

BENCHMARK_MAIN();
