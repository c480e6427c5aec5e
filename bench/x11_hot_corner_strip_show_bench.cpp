// The hot corners' cycle-windows strip over 50 windows (7 client processes of 7 managed windows
// and one client that maps its window and then sleeps, never reading an event) through the X11
// backend, under scripts/test's private display or any X11 desktop with an EWMH window manager: the
// pointer at the left-top corner set to the strip, from the corner's evaluation to the strip view's
// first paint (the records gathered, the strip laid out and shown), and on to the last thumbnail in
// its item, which follow the strip. Target: the paint within one frame at 60 Hz (16.7 ms) beyond
// the corner's prescribed pause of 0.01 s after placing its panel ("pauseMs"). Each iteration closes
// the strip again (not timed).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/bench_model_stack.h"
#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "bench/x11_backend_pump.h"
#include "bench/x11_bench_windows.h"
#include "features/hot_corners/hot_corner_controller.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "platform/platform.h"

namespace {

constexpr int kShowClients = 7, kShowWindowsPerClient = 7, kShowWindows = kShowClients * kShowWindowsPerClient + 1;

class StripShowScene {
 public:
  StripShowScene() {
    std::vector<pid_t> clients = x11_bench::startTitledWindowsClients(
        x11_bench::TitledWindowsClient("Strip").shadedCascade(kShowWindowsPerClient, 140, 120, 400, 300), kShowClients);
    x11_bench::TitledWindowsClient silent("Silent");
    silent.windows = 1;
    silent.originX = 140;
    silent.originY = 120;
    clients.push_back(x11_bench::startTitledWindowsClient(silent, kShowClients));
    if (!clients_.start(std::move(clients), kShowWindows, failure)) return;
    stack_ = std::make_unique<bench_support::ModelStack>(
        bench_support::ModelStack::Setup::Standalone, [](platform::SettingsStore& store) {
          store.set("FlagHotCornerMouseGesture", platform::PlistValue::boolean(true));
          store.set("HotCornerLeftTopCorner", platform::PlistValue::integer(3));
          // Every window in one strip, scrolling past what fits.
          store.set("FlagHotCornerCycleWindowRefreshWindowImage", platform::PlistValue::boolean(false));
        });
    stack_->model->orvanLaunched = true;
    x11_bench::cacheWindowElements(*stack_->model, clients_.windows());
    corners_ = std::make_unique<hot_corners::HotCornerController>(*stack_->model, *stack_->preferences);
    corners_->awakeFromOrvan();
    ready = true;
  }
  // One opening: the pointer at the corner, the evaluation until the strip has painted, then until
  // every thumbnail has come; the strip closed afterwards.
  bool openOnce(double& paintMs, double& picturesMs, std::size_t& items) {
    platform::events().warpPointer(platform::Point{0, 0});
    clients_.pumpUntil([] { return true; });
    const auto start = std::chrono::steady_clock::now();
    corners_->hotCornerMouseGesture(nullptr);
    hot_corners::HCCycleWindowsStrip* strip = corners_->cornerStrip().widgets();
    if (!strip || !strip->isVisible()) return false;
    const std::uint64_t painted = strip->view().paintCount();
    for (int i = 0; i < 100000 && strip->view().paintCount() == painted; ++i) QCoreApplication::processEvents();
    clients_.backend().connection().pump();
    paintMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    items = corners_->cornerStrip().items().size();
    for (int i = 0; i < 20000 && corners_->cornerStrip().cycleWindowsPicturesArrived() < items; ++i) {
      QCoreApplication::processEvents();
      if (corners_->cornerStrip().cycleWindowsPicturesArrived() < items)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    picturesMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (auto* background = corners_->hotCornerBackgroundPanel()) background->close();
    platform::events().warpPointer(platform::Point{700, 400});
    clients_.pumpUntil([] { return true; });
    return true;
  }

  bool ready = false;
  std::string failure;

 private:
  // Torn down from the corners back to the backend and its clients.
  x11_bench::ClientsBackend clients_;
  std::unique_ptr<bench_support::ModelStack> stack_;
  std::unique_ptr<hot_corners::HotCornerController> corners_;
};

StripShowScene& stripShowScene() {
  static StripShowScene scene;
  return scene;
}

void BM_X11HotCornerStripShowFiftyWindows(benchmark::State& state) {
  auto& scene = stripShowScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::vector<double> paints, pictures;
  std::size_t items = 0;
  for (auto _ : state) {
    double paintMs = 0, picturesMs = 0;
    if (!scene.openOnce(paintMs, picturesMs, items)) return state.SkipWithError("the corner showed no strip");
    paints.push_back(paintMs);
    pictures.push_back(picturesMs);
    state.SetIterationTime(paintMs / 1000);
  }
  std::sort(paints.begin(), paints.end());
  std::sort(pictures.begin(), pictures.end());
  if (items < std::size_t(kShowWindows))
    state.SkipWithError(("the strip listed " + std::to_string(items) + " windows, not 50").c_str());
  state.counters["windows"] = static_cast<double>(items);
  state.counters["medianPaintMs"] = paints.empty() ? 0 : paints[paints.size() / 2];
  state.counters["medianThumbnailsMs"] = pictures.empty() ? 0 : pictures[pictures.size() / 2];
  state.counters["pauseMs"] = 10;
}
BENCHMARK(BM_X11HotCornerStripShowFiftyWindows)
    ->Iterations(benchIterations(20))
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
