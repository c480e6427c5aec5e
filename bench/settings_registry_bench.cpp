// The registry's one-time cost at start-up: building the tables and registering the 1,299 keys of
// Zentile's domain (target: under 20 ms together), and the later cached reads.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using settings::MyUserRegistrationDefaults;

settings::RegistryFacts sampleFacts() {
  settings::RegistryFacts f;
  f.systemVersion = {13, 4, 0};
  f.finderBundlePath = "/System/Library/CoreServices/Finder.app";
  f.bundleIdentifier = "org.zentile.Zentile";
  f.bundlePath = "/home/ana/Applications/Zentile.app";
  f.homeFolder = "/home/ana";
  return f;
}

void BM_BuildGeneralTable(benchmark::State& state) {
  const settings::RegistryFacts facts = sampleFacts();
  for (auto _ : state) benchmark::DoNotOptimize(MyUserRegistrationDefaults::buildDefaultsDict(facts));
}
BENCHMARK(BM_BuildGeneralTable)->Unit(benchmark::kMillisecond);

// What a program does once at start: build the three tables, merge them and register them in a
// freshly opened domain.
void BM_FirstBuildAndRegistration(benchmark::State& state) {
  const settings::RegistryFacts facts = sampleFacts();
  QTemporaryDir dir;
  platform::SettingsStore::Options options;
  options.directory = dir.path().toStdString();
  options.watch = false;
  options.shared = false;
  for (auto _ : state) {
    auto store = platform::SettingsStore::open("org.zentile.Zentile", options);
    store->registerDefaults(MyUserRegistrationDefaults::buildRegistrationDictionary(facts));
    benchmark::DoNotOptimize(store->object("ping"));
  }
}
BENCHMARK(BM_FirstBuildAndRegistration)->Unit(benchmark::kMillisecond);

void BM_CachedTableLookup(benchmark::State& state) {
  MyUserRegistrationDefaults::registrationDictionary();
  for (auto _ : state) {
    const auto& table = MyUserRegistrationDefaults::registrationDictionary();
    benchmark::DoNotOptimize(table.find("FlagWindowOperationWindowSnapAssistWithBottomRightThird"));
  }
}
BENCHMARK(BM_CachedTableLookup);

}  // namespace

BENCHMARK_MAIN();
