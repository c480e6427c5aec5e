// Adjacent-window tracking on the simulated desktop with 30 windows of 10 applications, the dragged
// one (Alpha's) the top-left quarter, the other three quarters tiled beside it and 26 windows
// scattered behind them. BM_TrackingSetUp is the start of a drag of its right side: the window
// list read, the neighbours chosen, their panels made (under 2 ms). BM_TrackingStep is one drag
// step with the neighbours caught: the catch tests, their frames and the panels moved (under 1 ms).
// BM_TrackingRelease moves the three neighbours on release (the waits the release prescribes are
// virtual here, so the time is what the program adds: under 10 ms).
#include <benchmark/benchmark.h>

#include "bench/engine_bench_stack.h"
#include "bench/widget_bench_main.h"
#include "core/displays/coordinate_flips.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/snap/snap_tracking.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/sim/sim_desktop.h"

namespace {

using platform::PlistValue;
using platform::Point;
using platform::Rect;

const Rect kTrackBenchScreen(0, 0, 1440, 900);

class TrackingBenchDesk {
 public:
  TrackingBenchDesk() {
    platform::installRuntime(&rt_);
    desk_.addDisplay(kTrackBenchScreen);
    platform::installBackend(desk_.backend());
    MyMethod::setSystemVersion(1300);
    visible_ = MyMethod::convertRectFlipped(platform::screens().screens().at(0).visibleFrame);
    const double w = visible_.size.width / 2, h = visible_.size.height / 2;
    auto quarter = [&](int column, int row) {
      return Rect(visible_.origin.x + column * (w + 6), visible_.origin.y + row * (h + 6), w - 6, h - 6);
    };
    // Front to back: the dragged quarter, its three neighbours, then windows scattered behind.
    const Rect tiles[4] = {quarter(0, 0), quarter(1, 0), quarter(1, 1), quarter(0, 1)};
    for (int app = 0; app < 10; ++app) {
      platform::sim::AppSpec spec;
      spec.name = "App " + std::to_string(app);
      for (int i = 0; i < 3; ++i) {
        const int n = app * 3 + i;
        const Rect frame = i == 0 && app < 4 ? tiles[app] : Rect(40 + 37 * n, 60 + 23 * n, 300 + 5 * n, 200 + 3 * n);
        spec.windows.push_back({spec.name + " " + std::to_string(i), frame});
      }
      pids_.push_back(desk_.addApp(spec));
    }
    // Each application's first window is a tile; they stack in the tiles' order, the dragged one in front.
    for (int n = 3; n >= 0; --n) desk_.raiseWindow(desk_.windowsOf(pids_[n]).at(0));
    dragged_ = desk_.windowsOf(pids_[0]).at(0);
    start_ = tiles[0];
    stack_ = std::make_unique<bench_support::EngineBenchStack>("org.zentile.TrackingBench");
    rt_.drain();
    record_ = {{"snapType", PlistValue::integer(5)},
               {"number", PlistValue::integer(dragged_)},
               {"pid", PlistValue::integer(pids_[0])},
               {"rect", WindowOperation::rectValue(start_)},
               {"windowScreenID", PlistValue::integer(platform::screens().screens().at(0).displayId)},
               {"windowScreenRect", WindowOperation::rectValue(kTrackBenchScreen)},
               {"windowVisibleScreenRect", WindowOperation::rectValue(visible_)},
               {"nowWindowScreenID", PlistValue::integer(platform::screens().screens().at(0).displayId)},
               {"nowWindowScreenRect", WindowOperation::rectValue(kTrackBenchScreen)},
               {"nowWindowVisibleScreenRect", WindowOperation::rectValue(visible_)}};
    engine().windowOperationWindowSnapDict = record_;
    tracking_ = std::make_unique<WindowOperation::SnapTracking>(engine());
  }
  ~TrackingBenchDesk() {
    tracking_.reset();
    stack_.reset();
    MyMethod::resetSystemVersionAndMetrics();
    platform::installBackend({});
    platform::installRuntime(nullptr);
  }
  WindowOperation::WindowOperationController& engine() { return stack_->engine(); }
  WindowOperation::SnapTracking& tracking() { return *tracking_; }
  bool setUp() { return tracking_->setUp(record_, false); }
  // The dragged quarter's right side `by` points to the right of where it started.
  void pull(double by, std::uint64_t phase) {
    Rect f = start_;
    f.size.width += by;
    desk_.setWindowFrame(dragged_, f);
    tracking_->step(phase, Rect(), Point{f.origin.x + f.size.width, 200}, false, kTrackBenchScreen, visible_, 60);
  }
  void advance(double seconds) { rt_.advance(seconds); }
  void trim() {
    desk_.log().clear();
    rt_.drain();
  }
  // The tiles back where they were.
  void retile() {
    desk_.setWindowFrame(dragged_, start_);
    for (int n = 1; n < 4; ++n) {
      const double w = visible_.size.width / 2, h = visible_.size.height / 2;
      const int column = n == 3 ? 0 : 1, row = n == 1 ? 0 : 1;
      desk_.setWindowFrame(desk_.windowsOf(pids_[n]).at(0),
                           Rect(visible_.origin.x + column * (w + 6), visible_.origin.y + row * (h + 6), w - 6, h - 6));
    }
  }

 private:
  platform::VirtualRuntime rt_;
  platform::sim::SimDesktop desk_;
  std::unique_ptr<bench_support::EngineBenchStack> stack_;
  std::unique_ptr<WindowOperation::SnapTracking> tracking_;
  std::vector<int> pids_;
  platform::WindowNumber dragged_ = 0;
  Rect start_, visible_;
  platform::PlistDictionary record_;
};

void BM_TrackingSetUp(benchmark::State& state) {
  TrackingBenchDesk desk;
  std::int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(desk.setUp());
    if ((++n & 255) == 0) {
      state.PauseTiming();
      desk.trim();
      state.ResumeTiming();
    }
  }
  state.counters["neighbours"] = static_cast<double>(desk.tracking().neighbours().size());
}
BENCHMARK(BM_TrackingSetUp)->Unit(benchmark::kMicrosecond);

void BM_TrackingStep(benchmark::State& state) {
  TrackingBenchDesk desk;
  if (!desk.setUp()) {
    state.SkipWithError("no neighbours at the start of the drag");
    return;
  }
  desk.pull(10, 1);
  desk.advance(0.3);  // the panels faded in
  std::int64_t n = 0;
  for (auto _ : state) {
    desk.pull((n++ & 1) ? 60 : 80, 1);
    if ((n & 1023) == 0) {
      state.PauseTiming();
      desk.trim();
      state.ResumeTiming();
    }
  }
  state.counters["neighbours"] = static_cast<double>(desk.tracking().neighbours().size());
}
BENCHMARK(BM_TrackingStep)->Unit(benchmark::kMicrosecond);

void BM_TrackingRelease(benchmark::State& state) {
  TrackingBenchDesk desk;
  std::size_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    desk.retile();
    desk.trim();
    if (!desk.setUp()) {
      state.SkipWithError("no neighbours at the start of the drag");
      return;
    }
    desk.pull(10, 1);
    desk.pull(150, 1);
    desk.advance(0.5);
    moved = desk.tracking().neighbours().size();
    state.ResumeTiming();
    desk.tracking().release(Rect(), -1, -1);
    state.PauseTiming();
    desk.advance(1.0);  // the fades and the second pass
    state.ResumeTiming();
  }
  state.counters["tracked"] = static_cast<double>(moved);
}
BENCHMARK(BM_TrackingRelease)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
