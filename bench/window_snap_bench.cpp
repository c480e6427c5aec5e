// One step of a window drag as the window snap follows it, on the simulated desktop: the pointer and
// the window have moved on (as the manager moves it), the shell hands the step to the engine, and
// the snap looks for the side or corner under the pointer. Each step should stay well under 2 ms;
// BM_SnapDragStepAtEdge is a step that reaches the left side and looks up its assignment.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_events.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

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
    platform::SettingsStore::Options o;
    o.directory = dir_.path().toStdString();
    o.watch = false;
    o.shared = false;
    store_ = platform::SettingsStore::open("org.zentile.SnapBench", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store_);
    prefs_ = std::make_unique<settings::PreferencesController>(store_);
    core::ModelEnvironment environment;
    environment.store = store_;
    model_ = std::make_unique<core::Model>(environment);
    engine_ = std::make_unique<WindowOperation::WindowOperationController>(*model_, *prefs_);
    rt_.drain();
    platform::sim::simEvents(desk_).inject(Event::mouse(EventType::LeftMouseDown, kSnapBenchGrab));
    rt_.drain();
    const Point inWindow{kSnapBenchGrab.x - kSnapBenchStart.origin.x,
                         kSnapBenchStart.origin.y + kSnapBenchStart.size.height - kSnapBenchGrab.y};
    engine_->windowOperationWindowSnapLeftMouseDown(window_, pid_, inWindow, kSnapBenchGrab, nullptr, false);
  }
  ~SnapBenchDesk() {
    engine_.reset();
    model_.reset();
    prefs_.reset();
    store_.reset();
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
    engine_->windowOperationWindowSnapLeftMouseDragged(window_, e);
  }
  bool snapping() const { return engine_->snapState.windowOperationWindowSnapFlag; }
  std::int64_t edge() const { return engine_->snapState.windowOperationWindowSnapEdge; }
  // The simulator's log and the runtime's record of waits grow with each step; not the snap's cost.
  void trim() {
    desk_.log().clear();
    rt_.drain();
  }

 private:
  platform::VirtualRuntime rt_;
  platform::sim::SimDesktop desk_;
  QTemporaryDir dir_;
  std::shared_ptr<platform::SettingsStore> store_;
  std::unique_ptr<settings::PreferencesController> prefs_;
  std::unique_ptr<core::Model> model_;
  std::unique_ptr<WindowOperation::WindowOperationController> engine_;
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

}  // namespace

BENCHMARK_MAIN();
