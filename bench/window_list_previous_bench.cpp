// The previous-window switchers on the simulated desktop with 100 windows (20 applications of 5):
// the previous-window hot key's press to the focus change (the gathering with a limit of one and the
// switch, besides the switch's own waits, which run on virtual time), and the thumbnail switcher's
// press to its panel shown and painted (offscreen; the picture is captured off the main thread and
// arrives after). Targets: 5 ms for the switch, one display frame (16.7 ms) for the panel.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/controllers/feature_controllers.h"
#include "app/orvan_app_delegate.h"
#include "bench/widget_bench_main.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_list/previous_window_panels.h"
#include "features/window_list/window_list_controller.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_desktop.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace {

// Panels whose previous-window panel is the real one; the list panel never shows.
class PreviousBenchPanels final : public window_list::WindowListPanels {
 public:
  PreviousBenchPanels(core::Model& model, settings::PreferencesController& prefs) : real(model, prefs, 1300) {}
  core::OwnWindow* listPanel() const override { return nullptr; }
  core::OwnWindow* previousWindowPanel() const override { return real.panel(); }
  bool showList(const window_list::OpenedList&) override { return false; }
  void setAppearance(std::int32_t) override {}
  void setOrderPopUp(const window_list::OrderPopUp&) override {}
  void changeList() override {}
  bool showPreviousWindow(window_list::ListModel& c) override { return real.show(c); }
  void previousWindowSelectionChanged(window_list::ListModel& c) override { real.selectionChanged(c); }
  void previousWindowDidClose() override { real.didClose(); }
  std::vector<window_list::FadingPanel*> previousWindowSidePanels() const override { return real.sidePanels(); }
  mutable window_list::PreviousWindowPanels real;
};

enum class PreviousBenchKind { DirectSwitch, ThumbnailPanel };

void runPreviousWindowBench(benchmark::State& state, PreviousBenchKind kind) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  platform::InProcessNotificationCenter center;
  platform::installDistributedCenter(&center);
  MyMethod::setSystemVersion(1300);
  QTemporaryDir dir;
  auto desk = std::make_unique<platform::sim::SimDesktop>();
  desk->addDisplay(platform::Rect{0, 0, 1920, 1080});
  for (int i = 0; i < 20; ++i) {
    platform::sim::AppSpec spec;
    spec.name = "App" + std::to_string(i);
    for (int w = 0; w < 5; ++w)
      spec.windows.push_back({"Window " + std::to_string(w), platform::Rect{10.0 * i + w, 40.0 + w, 600, 400}, w == 4});
    desk->addApp(spec);
  }
  platform::installBackend(desk->backend());
  platform::SettingsStore::Options o;
  o.directory = dir.path().toStdString();
  o.watch = false;
  o.shared = false;
  auto store = platform::SettingsStore::open("org.zentile.Zentile", o);
  auto preferencesDomain = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
  auto windowManager = platform::SettingsStore::open("com.apple.WindowManager", o);
  core::ModelEnvironment env;
  env.store = store;
  env.windowManagerDomain = windowManager;
  env.registerDefaults = [](platform::SettingsStore& s) { settings::MyUserRegistrationDefaults::registerDefaults(s); };
  auto model = std::make_unique<core::Model>(env);
  auto preferences = std::make_unique<settings::PreferencesController>(store);
  preferences->attachModel(*model);
  PreviousBenchPanels panels(*model, *preferences);
  auto list = std::make_unique<window_list::WindowListController>(*model, *preferences, &panels);
  app::NullFeatureControllers standIns;
  app::FeatureControllers controllers = standIns.set();
  controllers.windowListController = list.get();
  app::AppDelegateEnvironment environment;
  environment.preferencesDomain = preferencesDomain;
  auto delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, controllers, environment);
  delegate->applicationDidFinishLaunching();
  runtime.advance(2);
  runtime.drain();

  panels.real.onClose = [&list, &panels] {
    list->windowWillClose(panels.previousWindowPanel(), app::CloseReason::SelfWindowWillClose);
  };
  auto& events = platform::sim::simEvents(*desk);
  // The front window of the active application.
  const auto frontWindow = [&desk] {
    for (const auto& w : desk->stack())
      if (w.pid == desk->frontmostPid()) return w.number;
    return platform::WindowNumber{0};
  };
  platform::WindowNumber before = 0, after = 0;
  for (auto _ : state) {
    if (kind == PreviousBenchKind::DirectSwitch) {
      before = frontWindow();
      list->hotKeyPreviousWindow(window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Number));
      state.PauseTiming();
      after = frontWindow();
      if (after == before) {
        state.SkipWithError("the focus did not change");
        break;
      }
    } else {
      list->showWindowListPreviousWindow(
          window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Controller));
      QCoreApplication::processEvents();
      state.PauseTiming();
      if (!panels.real.panel()->isVisible()) {
        state.SkipWithError("the panel did not show");
        break;
      }
      panels.real.panel()->close();
    }
    // The switch's retry timers run out on virtual time.
    runtime.advance(1.0);
    runtime.drain();
    desk->log().clear();
    runtime.clearWaits();
    state.ResumeTiming();
  }
  (void)events;
  delegate.reset();
  list.reset();
  preferences.reset();
  model.reset();
  platform::installBackend({});
  desk.reset();
  platform::installDistributedCenter(nullptr);
  platform::installRuntime(nullptr);
}

void BM_PreviousWindowKeyHundredWindows(benchmark::State& state) {
  runPreviousWindowBench(state, PreviousBenchKind::DirectSwitch);
}
BENCHMARK(BM_PreviousWindowKeyHundredWindows)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailPanelShownHundredWindows(benchmark::State& state) {
  runPreviousWindowBench(state, PreviousBenchKind::ThumbnailPanel);
}
BENCHMARK(BM_ThumbnailPanelShownHundredWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
