// What a user sees of the real Zentile program's hot-corner strip on an X display: ten xterms, the
// left-bottom corner set to the cycle-windows strip, from the pointer's arrival in the corner
// (one relative XTest step toward it from 30 pt beside it) to the strip's window mapped, painted whole and at the end
// of its first burst of drawing (no damage for 50 ms), as the X server reports them to a connection
// of the benchmark's own (the root followed for the first window of Zentile's wider than 100 at
// least 40 tall to map: the strip, not the previous-window tooltip), and the processor time the
// Zentile process spends per opening, up to 100 ms after the burst. The pointer back in the middle
// closes the strip between passes (not timed). `ZENTILE_BENCH_STRIP_WINDOWS` sets the xterms.
// Target: painted within 50 ms. Runs under scripts/test's private display or any X11 desktop whose
// left-bottom corner is bare.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;

void BM_X11HotCornerStripPainted(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const bool written =
      writeZentileSettings(dir.path(), {{"FlagHotCornerMouseGesture", platform::PlistValue::boolean(true)},
                                        {"HotCornerLeftBottomCorner", platform::PlistValue::integer(3)}});
  const char* count = std::getenv("ZENTILE_BENCH_STRIP_WINDOWS");
  const int windows = count ? std::max(1, std::atoi(count)) : 10;
  std::vector<pid_t> processes;
  for (int i = 0; i < windows; ++i)
    processes.push_back(spawn({"xterm", "-fn", "fixed", "-T", "zentile-strip-paint-" + std::to_string(i), "-geometry",
                               "50x12+" + std::to_string(40 + 60 * (i % 20)) + "+" + std::to_string(60 + 30 * (i % 20)),
                               "-e", "sleep", "infinity"}));
  const pid_t zentile =
      written ? startZentile(dir.filePath("out.txt").toStdString(), "zentile.features.hot_corners.info=true") : -1;
  processes.push_back(zentile);
  PaintWatch watch;
  auto stop = [&] { stopProcesses(processes); };
  if (zentile <= 0 || !watch.ready()) {
    stop();
    return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(watch.connection())).data;
  auto pointerTo = [&](int x, int y) {
    xcb_test_fake_input(watch.connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, std::int16_t(x),
                        std::int16_t(y), 0);
    watch.flush();
  };
  // The settings read, the corners watched and the xterms managed.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  pointerTo(30, screen->height_in_pixels - 30);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  watch.followRootOwned(static_cast<std::uint32_t>(zentile),
                        [](const PaintWatch::RootBox& b) { return b.width > 100 && b.height >= 40; });
  // Into the corner as a mouse goes there, moving toward it: one relative step from just beside it.
  auto open = [&] {
    xcb_test_fake_input(watch.connection(), XCB_MOTION_NOTIFY, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, -40, 40, 0);
    watch.flush();
  };
  auto close = [&] { pointerTo(screen->width_in_pixels / 2, screen->height_in_pixels / 2); };
  auto pause = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    pointerTo(30, screen->height_in_pixels - 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  if (!untimedPaintedOpening(watch, open, close, pause)) {
    stop();
    QFile log(dir.filePath("out.txt"));
    if (log.open(QIODevice::ReadOnly)) std::fprintf(stderr, "%s", log.readAll().constData());
    return state.SkipWithError("the strip did not show (is the left-bottom corner bare?)");
  }
  timePaintedOpenings(state, watch, zentile, true, open, close, pause, "the strip");
  stop();
}
BENCHMARK(BM_X11HotCornerStripPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
