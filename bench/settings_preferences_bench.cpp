// The cost of reading a setting through PreferencesController after its first read: the features
// read flags, numbers and lists on every pointer, scroll and placement event.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

#include "core/system/system_version.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace {

struct Fixture {
  Fixture() {
    platform::installRuntime(&rt);
    MyMethod::setSystemVersion(1300);
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);
    prefs->FlagScrollInvert();
    prefs->ScrollThresholdValue();
    prefs->WindowOperationWindowSnapTopEdgeSnapBarList();
    prefs->HotKeyCycleWindowsBackKeyAssign();
    rt.drain();  // the bindings are made
  }
  platform::VirtualRuntime rt;
  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
};

Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_ReadFlag(benchmark::State& state) {
  auto& p = *fixture().prefs;
  for (auto _ : state) benchmark::DoNotOptimize(p.FlagScrollInvert());
}
BENCHMARK(BM_ReadFlag)->ThreadRange(1, 4);

void BM_ReadReal(benchmark::State& state) {
  auto& p = *fixture().prefs;
  for (auto _ : state) benchmark::DoNotOptimize(p.ScrollThresholdValue());
}
BENCHMARK(BM_ReadReal)->ThreadRange(1, 4);

void BM_ReadList(benchmark::State& state) {
  auto& p = *fixture().prefs;
  for (auto _ : state) benchmark::DoNotOptimize(p.WindowOperationWindowSnapTopEdgeSnapBarList().size());
}
BENCHMARK(BM_ReadList)->ThreadRange(1, 4);

void BM_ReadKeyAssign(benchmark::State& state) {
  auto& p = *fixture().prefs;
  for (auto _ : state) benchmark::DoNotOptimize(p.HotKeyCycleWindowsBackKeyAssign());
}
BENCHMARK(BM_ReadKeyAssign);

}  // namespace

BENCHMARK_MAIN();
