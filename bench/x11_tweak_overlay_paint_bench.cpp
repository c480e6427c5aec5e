// What a user sees of the real Zentile program's tweak overlay on an X display: an xterm focused,
// from the overlay's key (Control-Option-Y through XTest) to the overlay's window mapped, painted
// whole and at the end of its first burst of drawing (no damage for 50 ms), as the X server
// reports them to a connection of the benchmark's own (the root followed for Zentile's first
// window at least 200 tall to map), and the processor time the Zentile process spends per opening,
// up to 100 ms after the paint. Return closes the overlay between passes (not timed).
// Target: painted within 50 ms. Runs under scripts/test's private display or any X11 desktop that
// leaves Control-Option-Y free.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <thread>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kTweakPaintKeysymY = 0x0079, kTweakPaintKeysymReturn = 0xff0d;

void BM_X11TweakOverlayPainted(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t zentile = startZentile(dir.filePath("out.txt").toStdString());
  const pid_t xterm = spawn({"xterm", "-fn", "fixed", "-T", "zentile-tweak-paint-bench", "-geometry", "70x20+300+200",
                             "-e", "sleep", "infinity"});
  PaintWatch watch;
  auto stop = [&] { stopProcesses({xterm, zentile}); };
  if (zentile <= 0 || !watch.ready()) {
    stop();
    return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  run("xdotool search --name '^zentile-tweak-paint-bench$' windowactivate --sync >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  watch.followRootOwned(static_cast<std::uint32_t>(zentile),
                        [](const PaintWatch::RootBox& b) { return b.height >= 200; });
  const xcb_keycode_t closeKey = watch.key(kTweakPaintKeysymReturn);
  auto open = [&] { watch.pressWithControlOption(kTweakPaintKeysymY); };
  auto close = [&] {
    watch.fake(XCB_KEY_PRESS, closeKey);
    watch.fake(XCB_KEY_RELEASE, closeKey);
    watch.flush();
  };
  auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  if (!untimedPaintedOpening(watch, open, close, pause)) {
    stop();
    return state.SkipWithError("the tweak overlay did not show (is Control-Option-Y free?)");
  }
  timePaintedOpenings(state, watch, zentile, true, open, close, pause, "the tweak overlay");
  stop();
}
BENCHMARK(BM_X11TweakOverlayPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
