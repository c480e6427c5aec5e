// Start-up of the application shell on the simulated desktop with 20 running applications: from
// nothing (Model registering the default tables, the settings object, the delegate) to
// Model::orvanLaunched, with every controller woken, one accessibility observer per application,
// the monitors, the tap and the delegate's hot keys in place. Target: under 200 ms.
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
#include "platform/notifications/in_process_notification_center.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace {

void BM_StartUpToLaunchedWithTwentyApplications(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  platform::InProcessNotificationCenter center;
  platform::installDistributedCenter(&center);
  MyMethod::setSystemVersion(1300);
  QTemporaryDir dir;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto desk = std::make_unique<platform::sim::SimDesktop>();
    desk->addDisplay(platform::Rect{0, 0, 1440, 900});
    for (int i = 0; i < 20; ++i) {
      platform::sim::AppSpec spec;
      spec.name = "App" + std::to_string(i);
      spec.windows.push_back({"Window", platform::Rect{20.0 * i, 40, 600, 400}});
      desk->addApp(spec);
    }
    platform::installBackend(desk->backend());
    platform::SettingsStore::Options o;
    o.directory = dir.filePath(QString::number(++round)).toStdString();
    o.watch = false;
    o.shared = false;
    auto store = platform::SettingsStore::open("org.zentile.Zentile", o);
    auto preferencesDomain = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
    auto windowManager = platform::SettingsStore::open("com.apple.WindowManager", o);
    state.ResumeTiming();

    core::ModelEnvironment env;
    env.store = store;
    env.windowManagerDomain = windowManager;
    env.registerDefaults = [](platform::SettingsStore& s) {
      settings::MyUserRegistrationDefaults::registerDefaults(s);
    };
    auto model = std::make_unique<core::Model>(env);
    auto preferences = std::make_unique<settings::PreferencesController>(store);
    preferences->attachModel(*model);
    app::NullFeatureControllers controllers;
    app::AppDelegateEnvironment environment;
    environment.preferencesDomain = preferencesDomain;
    auto delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, controllers.set(), environment);
    delegate->applicationDidFinishLaunching();
    if (!model->orvanLaunched) state.SkipWithError("start-up did not finish");

    state.PauseTiming();
    delegate.reset();
    preferences.reset();
    model.reset();
    runtime.drain();
    platform::installBackend({});
    desk.reset();
    state.ResumeTiming();
  }
  platform::installDistributedCenter(nullptr);
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_StartUpToLaunchedWithTwentyApplications)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
