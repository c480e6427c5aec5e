// The preset menu with 30 presets (20 for all applications, 10 for the focused window's
// application) from its opening to its first painting, on the simulated desktop: the target window
// found, the items and their number keys made, the menu shown and painted. Target: under 16 ms (one
// frame). The preview's frame of one preset is measured on its own (under 10 us).
#include <benchmark/benchmark.h>

#include <QMenu>

#include "bench/engine_bench_stack.h"
#include "bench/widget_bench_main.h"
#include "core/system/system_version.h"
#include "features/window_operation/presets/window_presets.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "settings/preferences_controller.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

PlistValue benchPreset(const std::string& title, double share) {
  return PlistValue::dictionary({{"title", PlistValue::string(title)},
                                 {"modeType", PlistValue::integer(0)},
                                 {"xType", PlistValue::integer(5)},
                                 {"yType", PlistValue::integer(5)},
                                 {"widthType", PlistValue::integer(3)},
                                 {"widthValue", PlistValue::real(share)},
                                 {"heightType", PlistValue::integer(3)},
                                 {"heightValue", PlistValue::real(share)}});
}

class PresetBenchDesk {
 public:
  PresetBenchDesk() {
    platform::installRuntime(&rt_);
    desk_.addDisplay(Rect(0, 0, 1440, 900));
    platform::sim::AppSpec spec;
    spec.name = "Alpha";
    spec.windows.push_back({"Alpha 1", Rect(100, 100, 800, 600)});
    pid_ = desk_.addApp(spec);
    platform::installBackend(desk_.backend());
    desk_.activateApp(pid_);
    MyMethod::setSystemVersion(1300);
    stack_ = std::make_unique<bench_support::EngineBenchStack>("org.zentile.PresetBench");
    rt_.drain();
    PlistArray all, own;
    for (int i = 0; i < 20; ++i) all.push_back(benchPreset("All " + std::to_string(i + 1), 30 + i));
    for (int i = 0; i < 10; ++i) own.push_back(benchPreset("Alpha " + std::to_string(i + 1), 50 + i));
    WindowOperation::WindowOperationController& engine = stack_->engine();
    engine.preferencesController().store().set(
        "WindowOperationPresetDict",
        PlistValue::dictionary({{"all", PlistValue::array(all)}, {"com.example.Alpha", PlistValue::array(own)}}));
    engine.initializeUserDefaults(engine.preferencesController().store());
    presets_ = std::make_unique<WindowOperation::WindowPresets>(engine, engine.model(), engine.preferencesController());
    engine.presets = presets_.get();
  }
  ~PresetBenchDesk() {
    stack_->engine().presets = nullptr;
    presets_.reset();
    stack_.reset();
    MyMethod::resetSystemVersionAndMetrics();
    platform::installBackend({});
    platform::installRuntime(nullptr);
  }
  WindowOperation::WindowOperationController& engine() { return stack_->engine(); }
  WindowOperation::WindowPresets& presets() { return *presets_; }
  int pid() const { return pid_; }

 private:
  platform::VirtualRuntime rt_;
  platform::sim::SimDesktop desk_;
  int pid_ = 0;
  std::unique_ptr<bench_support::EngineBenchStack> stack_;
  std::unique_ptr<WindowOperation::WindowPresets> presets_;
};

void BM_PresetMenuOpenToPainted(benchmark::State& state) {
  PresetBenchDesk desk;
  std::size_t items = 0;
  for (auto _ : state) {
    QMenu menu;
    menu.setTitle(QStringLiteral("Preset"));
    desk.engine().presetState.windowOperationPresetFlag = false;
    desk.presets().windowOperationPresetContextMenu(menu, desk.pid());
    menu.popup(QPoint(200, 200));
    menu.repaint();
    state.PauseTiming();
    items = static_cast<std::size_t>(menu.actions().size());
    menu.hide();
    state.ResumeTiming();
  }
  // 30 presets, the separator between the groups, the edit item's separator and the item.
  state.counters["items"] = static_cast<double>(items);
  if (items != 33) state.SkipWithError("the menu does not hold every preset");
}
BENCHMARK(BM_PresetMenuOpenToPainted)->Unit(benchmark::kMillisecond);

void BM_PresetPreviewFrame(benchmark::State& state) {
  PresetBenchDesk desk;
  QMenu menu;
  desk.presets().windowOperationPresetContextMenu(menu, desk.pid());
  const PlistDictionary item = benchPreset("Half", 50).toDictionary();
  double width = 0;
  for (auto _ : state) {
    const WindowOperation::PresetFrame frame = desk.presets().windowOperationPresetRect(item);
    width = frame.frame.size.width;
    benchmark::DoNotOptimize(width);
  }
  if (width <= 0) state.SkipWithError("no frame to preview");
}
BENCHMARK(BM_PresetPreviewFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
