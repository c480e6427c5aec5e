// What a user sees of the real Zentile program's split assist on an X display: three xterms, the
// first focused, from Control-Option-Left through XTest (the xterm put in the left half and the
// assist shown for the right one) to the assist's column of thumbnails mapped, painted whole and
// at the end of its first burst of drawing (no damage for 50 ms), as the X server reports them to a
// connection of the benchmark's own (the root followed for the first frame holding a window of
// Zentile's at least 200 tall and narrower than half the screen: the column, not the preview, the
// icon or the toolbar, which map in no fixed order), and the processor time the Zentile process
// spends per opening, up to 100 ms after the paint. Escape closes the assist and
// Control-Option-Down puts the xterm back between passes (not timed). The damage watched is the
// frame's, whose map the server reports as drawn whole: painted_ms is bounded below by mapped_ms.
// Target: painted within 50 ms. Runs under scripts/test's private display or any X11 desktop that
// leaves Control-Option-Left free.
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
#include "platform/bundle_identity.h"
#include "platform/plist_value.h"
#include "platform/settings_store/plist_json.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kAssistPaintKeysymLeft = 0xff51, kAssistPaintKeysymDown = 0xff54,
                        kAssistPaintKeysymEscape = 0xff1b;

double assistPaintMedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Processor time of every thread of `pid` so far, in milliseconds (the scheduler's account).
double assistPaintProcessCpuMs(pid_t pid) {
  double ns = 0;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(tasks.filePath(task) + "/schedstat");
    if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
  }
  return ns / 1e6;
}

// Zentile's settings with the hot key's assist on, in a settings folder of the benchmark's own.
bool writeAssistPaintSettings(const QTemporaryDir& dir) {
  const platform::PlistDictionary settings{{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(true)}};
  QDir(dir.path()).mkpath("Zentile");
  QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
  return true;
}

void BM_X11SplitAssistPainted(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t zentile = writeAssistPaintSettings(dir) ? startZentile(dir.filePath("out.txt").toStdString()) : -1;
  std::vector<pid_t> processes{zentile};
  const char* places[] = {"60x15+40+60", "60x15+300+200", "60x15+500+350"};
  for (int i = 0; i < 3; ++i)
    processes.push_back(spawn({"xterm", "-fn", "fixed", "-T", "zentile-assist-paint-" + std::to_string(i), "-geometry",
                               places[i], "-e", "sleep", "600"}));
  PaintWatch watch;
  auto stop = [&] { stopProcesses(processes); };
  if (zentile <= 0 || !watch.ready()) {
    stop();
    return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  run("xdotool search --name '^zentile-assist-paint-0$' windowactivate --sync >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  xcb_connection_t* c = watch.connection();
  const xcb_atom_t netPid = internAtom(c, "_NET_WM_PID");
  // The assist's panels are managed: what maps on the root is the manager's frame around one.
  const auto ownedList = [&](xcb_window_t w) {
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const bool tall = g && g->height >= 200 && g->width < screen->width_in_pixels / 2;
    std::free(g);
    auto* p = xcb_get_property_reply(c, xcb_get_property(c, 0, w, netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool owned = p && xcb_get_property_value_length(p) == 4 &&
                       *static_cast<std::uint32_t*>(xcb_get_property_value(p)) == static_cast<std::uint32_t>(zentile);
    std::free(p);
    return tall && owned;
  };
  watch.followRoot([&](xcb_window_t frame) {
    if (ownedList(frame)) return true;
    bool found = false;
    if (auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr)) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) found = ownedList(children[i]);
      std::free(tree);
    }
    return found;
  });
  const xcb_keycode_t closeKey = watch.key(kAssistPaintKeysymEscape);
  auto close = [&] {
    watch.fake(XCB_KEY_PRESS, closeKey);
    watch.fake(XCB_KEY_RELEASE, closeKey);
    watch.flush();
  };
  // The xterm back where it stood, so that the next press places it again.
  auto putBack = [&] {
    watch.pressWithControlOption(kAssistPaintKeysymDown);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  // The first opening loads fonts and makes the panels: not timed.
  watch.drain();
  watch.pressWithControlOption(kAssistPaintKeysymLeft);
  if (watch.waitForPaint(PaintClock::now()).paintedMs < 0) {
    stop();
    return state.SkipWithError("the split assist did not show (is Control-Option-Left free?)");
  }
  close();
  watch.waitForUnmap();
  putBack();

  std::vector<double> mapped, painted, settled, cpu;
  for (auto _ : state) {
    watch.drain();
    const double cpuStart = assistPaintProcessCpuMs(zentile);
    const auto start = PaintClock::now();
    watch.pressWithControlOption(kAssistPaintKeysymLeft);
    PaintWatch::Opening o = watch.waitForPaint(start);
    state.PauseTiming();
    if (o.paintedMs < 0) {
      state.SkipWithError("the split assist did not map and paint");
      break;
    }
    watch.waitForSettled(o, start);
    mapped.push_back(o.mappedMs);
    painted.push_back(o.paintedMs);
    settled.push_back(o.settledMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cpu.push_back(assistPaintProcessCpuMs(zentile) - cpuStart);
    close();
    const bool closed = watch.waitForUnmap();
    putBack();
    state.ResumeTiming();
    if (!closed) {
      state.SkipWithError("the split assist did not close");
      break;
    }
  }
  state.counters["mapped_ms"] = assistPaintMedianOf(mapped);
  state.counters["painted_ms"] = assistPaintMedianOf(painted);
  state.counters["settled_ms"] = assistPaintMedianOf(settled);
  state.counters["cpu_ms"] = assistPaintMedianOf(cpu);
  stop();
}
BENCHMARK(BM_X11SplitAssistPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
