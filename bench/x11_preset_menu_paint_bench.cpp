// What a user sees of the real Zentile program's preset menu on an X display: 30 presets (20 for
// all applications, 10 for the focused client's own class), from the menu's key (Ctrl+Alt+P
// through XTest) to the menu's window mapped and painted whole, as the X server reports them to a
// connection of the benchmark's own (the root followed for Zentile's first tall window to map,
// known by its notices after the untimed opening). Also the processor time the Zentile process
// spends per opening, up to 100 ms after the paint. Target: painted within a frame (16.7 ms), also
// after a rest (BM_X11PresetMenuPaintedAfterRest).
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
  return writeZentileSettings(
      dir.path(), {{"WindowOperationPresetDict",
                    PlistValue::dictionary({{"all", PlistValue::array(all)}, {ownClass, PlistValue::array(own)}})}});
}

// With `rest`, each timed opening comes after a rest (ZENTILE_BENCH_REST_S, a minute unless set), as
// a person opens the menu now and then; otherwise 300 ms after the last close.
void timePresetMenu(benchmark::State& state, bool rest) {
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
  watch.followRootOwned(static_cast<std::uint32_t>(zentile),
                        [](const PaintWatch::RootBox& b) { return b.height >= 200; });
  const xcb_keycode_t escape = watch.key(kPresetKeysymEscape);
  auto close = [&] {
    watch.fake(XCB_KEY_PRESS, escape);
    watch.fake(XCB_KEY_RELEASE, escape);
    watch.flush();
  };
  auto open = [&] { watch.pressWithControlOption(kPresetKeysymP); };
  auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
  if (!untimedPaintedOpening(watch, open, close, pause)) {
    stop();
    return state.SkipWithError("the preset menu did not show (is Ctrl+Alt+P free?)");
  }
  const auto between = [&] {
    if (rest) std::this_thread::sleep_for(restBeforeOpening());
    else pause();
  };
  timePaintedOpenings(state, watch, zentile, false, open, close, between, "the preset menu");
  stop();
}

void BM_X11PresetMenuPainted(benchmark::State& state) { timePresetMenu(state, false); }
BENCHMARK(BM_X11PresetMenuPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

void BM_X11PresetMenuPaintedAfterRest(benchmark::State& state) { timePresetMenu(state, true); }
BENCHMARK(BM_X11PresetMenuPaintedAfterRest)->Iterations(restOpenings())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
