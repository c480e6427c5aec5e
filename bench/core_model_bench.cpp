// Creating Model: the version code and metrics, the one registration of the 1,299 default
// settings, the bound lists, the caches and the key panel, on a simulated desktop. The default
// tables are built once per process; BM_BuildRegistrationTables measures that first build.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/widget_bench_main.h"
#include "core/model/model.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "settings/my_user_registration_defaults.h"
#include "ui/key_panel.h"

namespace {

struct Desk {
  platform::VirtualRuntime rt;
  platform::sim::SimDesktop desk;
  Desk() {
    platform::installRuntime(&rt);
    desk.addDisplay(platform::Rect(0, 0, 1440, 900));
    platform::installBackend(desk.backend());
  }
  ~Desk() {
    platform::installBackend({});
    platform::installRuntime(nullptr);
  }
};

void BM_ModelInit(benchmark::State& state) {
  Desk d;
  QTemporaryDir dir;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    core::ModelEnvironment env;
    env.store = platform::SettingsStore::open("org.zentile.Bench" + std::to_string(++n), o);
    env.windowManagerDomain = platform::SettingsStore::open("com.apple.WindowManager", o);
    env.registerDefaults = [](platform::SettingsStore& s) {
      settings::MyUserRegistrationDefaults::registerDefaults(s);
    };
    env.makeKeyPanel = [](const platform::Rect& r) { return ui::makeOrvanKeyPanel(r); };
    state.ResumeTiming();
    auto model = std::make_unique<core::Model>(std::move(env));
    benchmark::DoNotOptimize(model.get());
    state.PauseTiming();
    model.reset();
    d.rt.drain();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ModelInit)->Unit(benchmark::kMillisecond);

void BM_BuildRegistrationTables(benchmark::State& state) {
  Desk d;
  const settings::RegistryFacts facts = settings::MyUserRegistrationDefaults::facts();
  for (auto _ : state) {
    auto table = settings::MyUserRegistrationDefaults::buildRegistrationDictionary(facts);
    benchmark::DoNotOptimize(table.size());
  }
}
BENCHMARK(BM_BuildRegistrationTables)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
