// One step of a window drag as the window snap follows it, on the simulated desktop: the pointer and
// the window have moved on (as the manager moves it), the shell hands the step to the engine, and
// the snap looks for the side or corner under the pointer. Each step should stay well under 2 ms;
// BM_SnapDragStepAtEdge is a step that reaches the left side and looks up its assignment;
// BM_SnapDragStepGliding a step that changes the target between the left side and the top-left
// corner, so the preview computes its frame and starts gliding there (under 2 ms). The preview's
// frame of one operation (under 10 us) and one animation tick of the preview panel (under 1 ms)
// are measured on their own, and so is the snap bar's layout and pointer work.
#include <benchmark/benchmark.h>

#include "bench/engine_bench_stack.h"
#include "bench/widget_bench_main.h"
#include "core/displays/coordinate_flips.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/snap/snap_bar_layout.h"
#include "features/window_operation/snap/snap_preview.h"
#include "features/window_operation/snap/snap_preview_frame.h"
#include "features/window_operation/snap/window_snap.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_events.h"

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;

const Rect kSnapBenchStart(100, 100, 800, 600);
const Point kSnapBenchGrab{500, 110};

// A display, one application with one window, the engine with the default settings, and a press
// on the window's title bar already made.
class SnapBenchDesk {
 public:
  SnapBenchDesk() {
    platform::installRuntime(&rt_);
    desk_.addDisplay(Rect(0, 0, 1440, 900));
    platform::sim::AppSpec spec;
    spec.name = "Alpha";
    spec.windows.push_back({"Alpha 1", kSnapBenchStart, true});
    pid_ = desk_.addApp(spec);
    window_ = desk_.windowsOf(pid_).front();
    platform::installBackend(desk_.backend());
    MyMethod::setSystemVersion(1300);
    stack_ = std::make_unique<bench_support::EngineBenchStack>("org.zentile.SnapBench");
    rt_.drain();
    platform::sim::simEvents(desk_).inject(Event::mouse(EventType::LeftMouseDown, kSnapBenchGrab));
    rt_.drain();
    const Point inWindow{kSnapBenchGrab.x - kSnapBenchStart.origin.x,
                         kSnapBenchStart.origin.y + kSnapBenchStart.size.height - kSnapBenchGrab.y};
    stack_->engine().windowOperationWindowSnapLeftMouseDown(window_, pid_, inWindow, kSnapBenchGrab, nullptr, false);
  }
  ~SnapBenchDesk() {
    stack_.reset();
    MyMethod::resetSystemVersionAndMetrics();
    platform::installBackend({});
    platform::installRuntime(nullptr);
  }

  // The manager has moved the window with the pointer to `to`; the shell hands on the step.
  void step(Point to) {
    platform::sim::simEvents(desk_).injectMove(to);
    Rect moved = kSnapBenchStart;
    moved.origin.x += to.x - kSnapBenchGrab.x;
    moved.origin.y += to.y - kSnapBenchGrab.y;
    desk_.setWindowFrame(window_, moved);
    Event e = Event::mouse(EventType::LeftMouseDragged, to);
    e.deltaX = to.x - last_.x;
    e.deltaY = to.y - last_.y;
    last_ = to;
    e.windowNumber = static_cast<std::uint32_t>(window_);
    e.timestamp = rt_.uptime();
    stack_->engine().windowOperationWindowSnapLeftMouseDragged(window_, e);
  }
  bool snapping() const { return stack_->engine().snapState.windowOperationWindowSnapFlag; }
  WindowOperation::SnapPreviewPanel* preview() {
    return static_cast<WindowOperation::WindowSnap*>(stack_->engine().windowSnap)->previewPanel();
  }
  void advance(double seconds) { rt_.advance(seconds); }
  std::int64_t edge() const { return stack_->engine().snapState.windowOperationWindowSnapEdge; }
  // The simulator's log and the runtime's record of waits grow with each step; not the snap's cost.
  void trim() {
    desk_.log().clear();
    rt_.drain();
  }

 private:
  platform::VirtualRuntime rt_;
  platform::sim::SimDesktop desk_;
  std::unique_ptr<bench_support::EngineBenchStack> stack_;
  int pid_ = 0;
  platform::WindowNumber window_ = 0;
  Point last_ = kSnapBenchGrab;
};

void snapBenchSteps(benchmark::State& state, Point a, Point b) {
  SnapBenchDesk desk;
  desk.step(Point{600, 300});
  if (!desk.snapping()) {
    state.SkipWithError("the snap did not start on the first drag step");
    return;
  }
  std::int64_t n = 0;
  for (auto _ : state) {
    desk.step((n++ & 1) ? a : b);
    if ((n & 1023) == 0) {
      state.PauseTiming();
      desk.trim();
      state.ResumeTiming();
    }
  }
  state.counters["edge"] = static_cast<double>(desk.edge());
}

void BM_SnapDragStepMidScreen(benchmark::State& state) { snapBenchSteps(state, Point{600, 300}, Point{610, 305}); }
BENCHMARK(BM_SnapDragStepMidScreen)->Unit(benchmark::kMicrosecond);

void BM_SnapDragStepAtEdge(benchmark::State& state) { snapBenchSteps(state, Point{0, 450}, Point{0, 452}); }
BENCHMARK(BM_SnapDragStepAtEdge)->Unit(benchmark::kMicrosecond);

// Between the left side and the top-left corner: every step gains a new target, so the preview is
// computed and set gliding each time.
void BM_SnapDragStepGliding(benchmark::State& state) {
  SnapBenchDesk desk;
  desk.step(Point{600, 300});
  desk.step(Point{0, 450});
  if (!desk.preview() || !desk.preview()->isVisible()) {
    state.SkipWithError("no preview at the left side");
    return;
  }
  std::int64_t n = 0;
  for (auto _ : state) {
    desk.step((n++ & 1) ? Point{0, 450} : Point{0, 0});
    if ((n & 1023) == 0) {
      state.PauseTiming();
      desk.trim();
      state.ResumeTiming();
    }
  }
  state.counters["gliding"] = desk.preview()->animating() ? 1 : 0;
}
BENCHMARK(BM_SnapDragStepGliding)->Unit(benchmark::kMicrosecond);

// The preview frame of one operation number on a 1440 x 900 display with the Dock below.
void BM_SnapPreviewFrame(benchmark::State& state) {
  WindowOperation::SnapPreviewInput in;
  in.number = static_cast<std::uint64_t>(state.range(0));
  in.code = 1;
  in.window = Rect(130, 140, 700, 500);
  in.screenRect = Rect(0, 0, 1440, 900);
  in.visibleScreenRect = Rect(0, 25, 1440, 805);
  in.screenID = 1;
  platform::PlistDictionary history{{"rect", WindowOperation::rectValue(Rect(200, 200, 640, 480))},
                                    {"screenID", platform::PlistValue::integer(1)},
                                    {"type", platform::PlistValue::integer(4)},
                                    {"afterRect", WindowOperation::rectValue(in.window)},
                                    {"afterScreenID", platform::PlistValue::integer(1)}};
  in.restoreRecord = &history;
  // The custom frame and a preset: centred, half the working area each way.
  WindowOperation::CustomFrameEntry entry;
  entry.modeType = 0;
  entry.values = WindowOperation::ValueParameters{5, 5, 3, 3, 0, 0, 50, 50};
  if (in.number == 5 || in.number == 35) in.entry = &entry;
  const WindowOperation::OperationTargetSettings settings;
  const WindowOperation::SplitAssistState assist;
  for (auto _ : state) benchmark::DoNotOptimize(WindowOperation::snapPreviewFrame(in, settings, assist));
}
BENCHMARK(BM_SnapPreviewFrame)
    ->Arg(1)
    ->Arg(4)
    ->Arg(10)
    ->Arg(11)
    ->Arg(13)
    ->Arg(18)
    ->Arg(25)
    ->Arg(80)
    ->Arg(104)
    ->Arg(204)
    ->Arg(210)
    ->Arg(280)
    ->Arg(5)
    ->Arg(35)
    ->Unit(benchmark::kMicrosecond);

// The snap bar's share of a drag step: a ten-item bar laid out afresh, then the pointer's selection
// and the bar's opacity for it (a step that stays on the bar does only the last two).
void BM_SnapBarLayoutAndPointer(benchmark::State& state) {
  WindowOperation::SnapBarLayoutInput in;
  in.code = 3;
  in.list = {103, 104, -1, 101, 113, -1, 122, 123, 124, 125, 126, 10000001};
  in.screen = Rect(0, 0, 1440, 900);
  in.pointer = Point{700, 899};
  in.hasItem = [](std::int64_t v) { return v != 10000001; };
  WindowOperation::SnapBarModel bar;
  double x = 700;
  for (auto _ : state) {
    bar.layout(in);
    x = x > 900 ? 600 : x + 7;
    benchmark::DoNotOptimize(bar.updateSelectedItem(Point{x, 880}, true, std::nullopt, 5.0));
    benchmark::DoNotOptimize(bar.panelAlpha(Point{x, 820}));
  }
}
BENCHMARK(BM_SnapBarLayoutAndPointer)->Unit(benchmark::kMicrosecond);

// One tick of the preview's glide at 60 Hz: the eased frame and alpha, the panel moved and its view
// laid out.
void BM_SnapPreviewAnimationTick(benchmark::State& state) {
  SnapBenchDesk desk;  // the runtime and the desktop the panel's timers run on
  WindowOperation::SnapPreviewPanel panel;
  WindowOperation::SnapPreviewPanel::Target t;
  t.window = Rect(300, 300, 700, 500);
  t.area = Rect(0, 0, 1440, 875);
  t.pointer = Point{2, 450};
  t.code = 1;
  const Rect ends[2] = {Rect(0, 0, 714, 875), Rect(0, 438, 714, 437)};
  int n = 0;
  panel.show(t);
  for (auto _ : state) {
    if (!panel.animating()) {
      state.PauseTiming();
      t.end = ends[n++ & 1];
      t.previousCode = t.code;
      panel.show(t);
      state.ResumeTiming();
    }
    desk.advance(1.0 / 60);
  }
}
BENCHMARK(BM_SnapPreviewAnimationTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
