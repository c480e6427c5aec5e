// One opening of the window list on the simulated desktop with 100 windows (20 applications of 5):
// the hot key's press to the panel asked to show: the gathering, the placement, the items, their
// order and the first selection, with the keyboard taken and the monitors installed. The simulated
// platform answers from memory, so the time is the opening's own computation. Target: under 3 ms.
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

// A list panel that is only a visibility flag.
class OpeningBenchPanel final : public core::OwnWindow {
 public:
  std::uint32_t windowNumber() const override { return 0; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return visible; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override { visible = false; }
  bool visible = false;
};

// Panels that show at once and keep nothing: the bench measures the controller's part.
class OpeningBenchPanels final : public window_list::WindowListPanels {
 public:
  core::OwnWindow* listPanel() const override { return const_cast<OpeningBenchPanel*>(&panel); }
  core::OwnWindow* previousWindowPanel() const override { return nullptr; }
  bool showList(const window_list::OpenedList& list) override {
    shown = list.list ? list.list->items.size() : 0;
    panel.visible = true;
    return true;
  }
  void setAppearance(std::int32_t) override {}
  void setOrderPopUp(const window_list::OrderPopUp&) override {}
  void changeList() override {}
  std::size_t shown = 0;
  OpeningBenchPanel panel;
};

void BM_OpeningHundredWindows(benchmark::State& state) {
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
  OpeningBenchPanels panels;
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

  // Option held: the hot key's list shows instead of switching at once.
  auto& events = platform::sim::simEvents(*desk);
  events.injectFlags(platform::kModifierOption);
  runtime.drain();
  const platform::HotKeyEvent press{"Zentile.hotkey.windowList", {48, platform::kHotKeyOptionKey}, true};
  std::size_t shown = 0;
  for (auto _ : state) {
    list->openWindowList(window_list::ListSender::hotKeyEvent(press));
    state.PauseTiming();
    shown = panels.shown;
    panels.panel.visible = false;
    list->windowWillClose(&panels.panel, app::CloseReason::SelfWindowWillClose);
    runtime.drain();
    desk->log().clear();
    runtime.clearWaits();
    state.ResumeTiming();
  }
  if (shown != 100) state.SkipWithError("the opening did not list every window");
  state.counters["items"] = static_cast<double>(shown);
  delegate.reset();
  list.reset();
  preferences.reset();
  model.reset();
  platform::installBackend({});
  desk.reset();
  platform::installDistributedCenter(nullptr);
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_OpeningHundredWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
