// One key step of the tweak overlay on an X display (scripts/test's private display or any X11
// desktop with an EWMH window manager and a session bus): the real Zentile program and an xterm,
// the overlay opened on it with Control-Option-Y. Timed: an arrow key pressed through XTest until
// the configure notice after which the xterm stands one point further, read by a connection of our
// own; Right and Left take turns so the window stays where it was. Zentile logs each pause it
// makes on purpose (the settle wait after a frame write), reported as "waits_ms"; the rest of the
// measured time is "overhead_ms", the program's own share of a step.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kKeysymY = 0x0079, kKeysymRight = 0xff53, kKeysymReturn = 0xff0d;

class TweakStepBenchScene : public WatchingConnection {
 public:
  bool ready = false;
  std::string failure;

  TweakStepBenchScene() {
    ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
    if (!connected()) {
      failure = "no X display";
      return;
    }
    output_ = dir_.filePath("zentile.txt").toStdString();
    zentile_ = startZentile(output_, "zentile.platform.debug=true");
    if (zentile_ < 0) {
      failure = "Zentile did not start";
      return;
    }
    xterm_ = spawn({"xterm", "-fn", "fixed", "-T", "zentile-tweak-bench", "-geometry", "70x20+300+200", "-e", "sleep",
                    "infinity"});
    if (!waitUntil([&] { return (window_ = findWindow("zentile-tweak-bench")) != 0; })) {
      failure = "no xterm window";
      return;
    }
    watch(window_);
    run("xdotool windowactivate --sync " + std::to_string(window_));
    settle();
    start_ = geometry();
    pressWithControlOption(kKeysymY);
    settle();
    press(kKeysymRight);
    ClientGeometry right = start_;
    right.x += 1;
    ready = waitForConfigure(right);
    if (!ready) failure = "the overlay did not step the xterm";
    press(kKeysymLeft);
    waitForConfigure(start_);
    settle();
  }
  ~TweakStepBenchScene() {
    press(kKeysymReturn);
    settle();
    stopProcesses({xterm_, zentile_});
  }
  void press(std::uint32_t keysym) {
    const xcb_keycode_t key = keycode(keysym);
    xcb_test_fake_input(c_, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  const std::string& output() const { return output_; }
  const ClientGeometry& start() const { return start_; }

 private:
  QTemporaryDir dir_;
  std::string output_;
  pid_t zentile_ = -1, xterm_ = -1;
  ClientGeometry start_;
};

TweakStepBenchScene& tweakScene() {
  static TweakStepBenchScene scene;
  return scene;
}

void BM_TweakKeyStepToConfigure(benchmark::State& state) {
  auto& scene = tweakScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  double measured = 0, waited = 0;
  bool right = true;
  for (auto _ : state) {
    ClientGeometry target = scene.start();
    if (right) target.x += 1;
    const std::size_t from = outputEnd(scene.output());
    const auto pressed = std::chrono::steady_clock::now();
    scene.press(right ? kKeysymRight : kKeysymLeft);
    if (!scene.waitForConfigure(target)) return state.SkipWithError("the xterm did not take the step");
    measured += std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    waited += waitedSince(scene.output(), from);
    state.PauseTiming();
    right = !right;
    scene.settle();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["waits_ms"] = waited * 1000 / n;
  state.counters["overhead_ms"] = (measured - waited) * 1000 / n;
}
BENCHMARK(BM_TweakKeyStepToConfigure)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

}  // namespace

BENCHMARK_MAIN();
