// What a user sees of the real Zentile program's preset menu on an X display: 30 presets (20 for
// all applications, 10 for the focused client's own class), from the menu's key (Ctrl+Alt+P
// through XTest) to the menu's window mapped and painted whole, as the X server reports them to a
// connection of the benchmark's own (the menu is made anew at each opening, so the root is
// followed for Zentile's first tall window to map). Also the processor time the Zentile process
// spends per opening, up to 100 ms after the paint. Target: painted under 16 ms.
// Runs under scripts/test's private display or any X11 desktop that leaves Ctrl+Alt+P free.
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
#include "bench/x11_bench_windows.h"
#include "bench/x11_paint_watch.h"
#include "platform/bundle_identity.h"
#include "platform/plist_value.h"
#include "platform/settings_store/plist_json.h"

namespace {

using namespace x11_bench;
using platform::PlistArray;
using platform::PlistValue;

constexpr std::uint32_t kPresetKeysymP = 0x70, kPresetKeysymEscape = 0xff1b;

double presetMedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Processor time of every thread of `pid` so far, in milliseconds (the scheduler's account).
double presetProcessCpuMs(pid_t pid) {
  double ns = 0;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(tasks.filePath(task) + "/schedstat");
    if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
  }
  return ns / 1e6;
}

PlistValue presetBenchItem(const std::string& title, double share) {
  return PlistValue::dictionary({{"title", PlistValue::string(title)},
                                 {"modeType", PlistValue::integer(0)},
                                 {"xType", PlistValue::integer(5)},
                                 {"yType", PlistValue::integer(5)},
                                 {"widthType", PlistValue::integer(3)},
                                 {"widthValue", PlistValue::real(share)},
                                 {"heightType", PlistValue::integer(3)},
                                 {"heightValue", PlistValue::real(share)}});
}

// Zentile's settings with the 30 presets, in a settings folder of the benchmark's own.
bool writePresetSettings(const QTemporaryDir& dir, const std::string& ownClass) {
  PlistArray all, own;
  for (int i = 0; i < 20; ++i) all.push_back(presetBenchItem("All " + std::to_string(i + 1), 30 + i));
  for (int i = 0; i < 10; ++i) own.push_back(presetBenchItem("Own " + std::to_string(i + 1), 50 + i));
  const platform::PlistDictionary settings{
      {"WindowOperationPresetDict",
       PlistValue::dictionary({{"all", PlistValue::array(all)}, {ownClass, PlistValue::array(own)}})}};
  QDir(dir.path()).mkpath("Zentile");
  QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
  return true;
}

void BM_X11PresetMenuPainted(benchmark::State& state) {
  TitledWindowsClient look("Preset", "presetbench", "PresetBench");
  const std::vector<pid_t> clients = startTitledWindowsClients(look, 1);
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  pid_t zentile = -1;
  if (writePresetSettings(dir, "PresetBench0")) zentile = startZentile(dir.filePath("out.txt").toStdString());
  PaintWatch watch;
  auto stop = [&] {
    if (zentile > 0) stopProcesses({zentile});
    stopProcesses(clients);
  };
  if (zentile <= 0 || !watch.ready()) {
    stop();
    return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  run("xdotool search --name '^Preset 0.4$' windowactivate --sync >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The menu: Zentile's first window at least 200 tall to map (its key panel is far smaller).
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
  const xcb_keycode_t escape = watch.key(kPresetKeysymEscape);
  auto close = [&] {
    watch.fake(XCB_KEY_PRESS, escape);
    watch.fake(XCB_KEY_RELEASE, escape);
    watch.flush();
  };
  // The first opening loads fonts and icons: not timed.
  watch.drain();
  watch.pressWithControlOption(kPresetKeysymP);
  if (watch.waitForPaint(PaintClock::now()).paintedMs < 0) {
    stop();
    return state.SkipWithError("the preset menu did not show (is Ctrl+Alt+P free?)");
  }
  close();
  watch.waitForUnmap();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  std::vector<double> mapped, painted, cpu;
  for (auto _ : state) {
    watch.drain();
    const double cpuStart = presetProcessCpuMs(zentile);
    const auto start = PaintClock::now();
    watch.pressWithControlOption(kPresetKeysymP);
    const PaintWatch::Opening o = watch.waitForPaint(start);
    state.PauseTiming();
    if (o.paintedMs < 0) {
      state.SkipWithError("the preset menu did not map and paint");
      break;
    }
    mapped.push_back(o.mappedMs);
    painted.push_back(o.paintedMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cpu.push_back(presetProcessCpuMs(zentile) - cpuStart);
    close();
    const bool closed = watch.waitForUnmap();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
    if (!closed) {
      state.SkipWithError("the preset menu did not close");
      break;
    }
  }
  state.counters["mapped_ms"] = presetMedianOf(mapped);
  state.counters["painted_ms"] = presetMedianOf(painted);
  state.counters["cpu_ms"] = presetMedianOf(cpu);
  stop();
}
BENCHMARK(BM_X11PresetMenuPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
