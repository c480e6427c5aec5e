// The desktop-windows overlay's opening with 100 windows (20 applications of 5) on the simulated
// desktop with two displays: from the hot key to the grid panel's first paint (target: a display
// frame, 16.7 ms), and on to every thumbnail merged into its cell. The first opening of the
// process (fonts, artwork) is left out. The simulated platform answers
// from memory, so the time is the overlay's own: display pass, gathering, layout, panels, paint.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_events.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace {

struct DesktopWindowsOpeningStack {
  DesktopWindowsOpeningStack() {
    platform::installRuntime(&runtime);
    // The capture runs off the main thread in the program: here it waits for the drains.
    runtime.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
    MyMethod::setSystemVersion(1300);
    desk.addDisplay(platform::Rect{0, 0, 1920, 1080});
    desk.addDisplay(platform::Rect{1920, 0, 1440, 900});
    for (int i = 0; i < 20; ++i) {
      platform::sim::AppSpec spec;
      spec.name = "App" + std::to_string(i);
      for (int w = 0; w < 5; ++w)
        spec.windows.push_back(
            {"Window " + std::to_string(w), platform::Rect{40.0 * i + w, 40.0 + 10 * w, 700, 500}, false});
      const int pid = desk.addApp(spec);
      for (auto n : desk.windowsOf(pid)) windows.push_back(n);
    }
    platform::installBackend(desk.backend());
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    core::ModelEnvironment env;
    env.store = store;
    env.registerDefaults = [](platform::SettingsStore& s) {
      settings::MyUserRegistrationDefaults::registerDefaults(s);
    };
    model = std::make_unique<core::Model>(env);
    preferences = std::make_unique<settings::PreferencesController>(store);
    preferences->attachModel(*model);
    std::uint64_t index = 1;
    for (auto n : windows) {
      core::WindowEntry e;
      e.pid = desk.window(n)->pid;
      e.number = n;
      e.element = desk.windowElement(n);
      e.index = index;
      e.date = 1000.0 + static_cast<double>(index++);
      e.title = desk.window(n)->title;
      model->mutableWindowListArray().push_back(e);
    }
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    runtime.drain();
    // The first opening of a process loads fonts and draws the cells' artwork once; measured are
    // the openings after it.
    press();
    close();
  }
  ~DesktopWindowsOpeningStack() {
    overlay.reset();
    preferences.reset();
    model.reset();
    platform::installBackend({});
    MyMethod::resetSystemVersionAndMetrics();
    platform::installRuntime(nullptr);
  }
  platform::sim::SimEvents& events() { return *static_cast<platform::sim::SimEvents*>(desk.backend().events); }
  void press() {
    platform::HotKeyEvent e;
    e.identifier = "Zentile.hotkey.hotKeyCycleWindows";
    e.combo = platform::KeyCombo{platform::kVK_Tab, platform::kHotKeyOptionKey | platform::kHotKeyCmdKey};
    overlay->hotKeyCycleWindows(e);
  }
  void close() {
    overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true));
    runtime.runBackground();
    runtime.drain();
    desk.log().clear();
    runtime.clearWaits();
  }

  platform::VirtualRuntime runtime;
  platform::sim::SimDesktop desk;
  std::vector<platform::WindowNumber> windows;
  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<settings::PreferencesController> preferences;
  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
};

void BM_DesktopWindowsHotKeyToFirstPaint100(benchmark::State& state) {
  DesktopWindowsOpeningStack stack;
  std::size_t items = 0;
  for (auto _ : state) {
    stack.press();
    ui::Panel* grid = stack.overlay->panels().gridPanel();
    if (!grid || !grid->isVisible()) {
      state.SkipWithError("the grid did not show");
      break;
    }
    benchmark::DoNotOptimize(grid->grab());
    items = stack.overlay->items().size();
    state.PauseTiming();
    stack.close();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DesktopWindowsHotKeyToFirstPaint100)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_DesktopWindowsHotKeyToEveryThumbnail100(benchmark::State& state) {
  DesktopWindowsOpeningStack stack;
  std::size_t merged = 0;
  for (auto _ : state) {
    stack.press();
    // The capture runs on the background queue; its results merge once a frame.
    stack.runtime.runBackground();
    for (int frame = 0; frame < 600 && stack.overlay->capturesPending() > 0; ++frame) {
      stack.runtime.advance(1.0 / 60);
      stack.runtime.drain();
    }
    merged = stack.overlay->capturesMerged();
    if (stack.overlay->capturesPending() > 0) {
      state.SkipWithError("thumbnails were still missing");
      break;
    }
    benchmark::DoNotOptimize(stack.overlay->panels().gridPanel()->grab());
    state.PauseTiming();
    stack.close();
    state.ResumeTiming();
  }
  state.counters["merged"] = static_cast<double>(merged);
}
BENCHMARK(BM_DesktopWindowsHotKeyToEveryThumbnail100)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(10));

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
