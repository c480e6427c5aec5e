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

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kTweakPaintKeysymY = 0x0079, kTweakPaintKeysymReturn = 0xff0d;

double tweakPaintMedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Processor time of every thread of `pid` so far, in milliseconds (the scheduler's account).
double tweakPaintProcessCpuMs(pid_t pid) {
  double ns = 0;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(tasks.filePath(task) + "/schedstat");
    if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
  }
  return ns / 1e6;
}

void BM_X11TweakOverlayPainted(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t zentile = startZentile(dir.filePath("out.txt").toStdString());
  const pid_t xterm = spawn(
      {"xterm", "-fn", "fixed", "-T", "zentile-tweak-paint-bench", "-geometry", "70x20+300+200", "-e", "sleep", "600"});
  PaintWatch watch;
  auto stop = [&] { stopProcesses({xterm, zentile}); };
  if (zentile <= 0 || !watch.ready()) {
    stop();
    return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  run("xdotool search --name '^zentile-tweak-paint-bench$' windowactivate --sync >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  xcb_connection_t* c = watch.connection();
  const xcb_atom_t netPid = internAtom(c, "_NET_WM_PID");
  watch.followRoot([&](xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    const bool tall = g && g->height >= 200;
    std::free(g);
    auto* p = xcb_get_property_reply(c, xcb_get_property(c, 0, w, netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool owned = p && xcb_get_property_value_length(p) == 4 &&
                       *static_cast<std::uint32_t*>(xcb_get_property_value(p)) == static_cast<std::uint32_t>(zentile);
    std::free(p);
    return tall && owned;
  });
  const xcb_keycode_t closeKey = watch.key(kTweakPaintKeysymReturn);
  auto close = [&] {
    watch.fake(XCB_KEY_PRESS, closeKey);
    watch.fake(XCB_KEY_RELEASE, closeKey);
    watch.flush();
  };
  // The first opening loads fonts and makes the panels: not timed.
  watch.drain();
  watch.pressWithControlOption(kTweakPaintKeysymY);
  if (watch.waitForPaint(PaintClock::now()).paintedMs < 0) {
    stop();
    return state.SkipWithError("the tweak overlay did not show (is Control-Option-Y free?)");
  }
  close();
  watch.waitForUnmap();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  std::vector<double> mapped, painted, settled, cpu;
  for (auto _ : state) {
    watch.drain();
    const double cpuStart = tweakPaintProcessCpuMs(zentile);
    const auto start = PaintClock::now();
    watch.pressWithControlOption(kTweakPaintKeysymY);
    PaintWatch::Opening o = watch.waitForPaint(start);
    state.PauseTiming();
    if (o.paintedMs < 0) {
      state.SkipWithError("the tweak overlay did not map and paint");
      break;
    }
    watch.waitForSettled(o, start);
    mapped.push_back(o.mappedMs);
    painted.push_back(o.paintedMs);
    settled.push_back(o.settledMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cpu.push_back(tweakPaintProcessCpuMs(zentile) - cpuStart);
    close();
    const bool closed = watch.waitForUnmap();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
    if (!closed) {
      state.SkipWithError("the tweak overlay did not close");
      break;
    }
  }
  state.counters["mapped_ms"] = tweakPaintMedianOf(mapped);
  state.counters["painted_ms"] = tweakPaintMedianOf(painted);
  state.counters["settled_ms"] = tweakPaintMedianOf(settled);
  state.counters["cpu_ms"] = tweakPaintMedianOf(cpu);
  stop();
}
BENCHMARK(BM_X11TweakOverlayPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
