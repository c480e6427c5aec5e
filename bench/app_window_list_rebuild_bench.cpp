// A full rebuild of the shared window list (the start-up build: every regular application's
// windows, the on-screen pass and the minimised seeding) on the simulated desktop with 30
// applications of 5 windows each. The simulated platform answers from memory, so the time is
// essentially the rebuild's own computation. Target: under 5 ms.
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

void BM_FullWindowListRebuildThirtyApplicationsFiveWindows(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  platform::InProcessNotificationCenter center;
  platform::installDistributedCenter(&center);
  MyMethod::setSystemVersion(1300);
  QTemporaryDir dir;
  auto desk = std::make_unique<platform::sim::SimDesktop>();
  desk->addDisplay(platform::Rect{0, 0, 1920, 1080});
  for (int i = 0; i < 30; ++i) {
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
  app::NullFeatureControllers controllers;
  app::AppDelegateEnvironment environment;
  environment.preferencesDomain = preferencesDomain;
  auto delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, controllers.set(), environment);
  delegate->applicationDidFinishLaunching();
  runtime.advance(1);

  std::size_t records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
      model->mutableWindowListArray().clear();
    }
    state.ResumeTiming();
    app::WindowListRefreshRequest request;
    request.sender = 1;
    delegate->preAddRemoveMutableWindowList(request);
    runtime.drain();
    state.PauseTiming();
    {
      core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
      records = model->mutableWindowListArray().size();
    }
    runtime.advance(0.1);
    state.ResumeTiming();
  }
  if (records != 150) state.SkipWithError("the rebuild did not record every window");
  state.counters["records"] = static_cast<double>(records);
  delegate.reset();
  preferences.reset();
  model.reset();
  runtime.drain();
  platform::installBackend({});
  desk.reset();
  platform::installDistributedCenter(nullptr);
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_FullWindowListRebuildThirtyApplicationsFiveWindows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
