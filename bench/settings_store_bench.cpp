// The settings store's costs on a domain the size of Zentile's (1,300 keys): a read (in memory), a
// write of one key (in memory, and with the file written), and the time a write takes to reach an
// observer in another process (zentile_store_helper echoes "Ping" into "Pong"; half the round trip).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <vector>

#include "bench/bench_smoke.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"

using namespace platform;

namespace {

constexpr int kKeys = 1300;

std::string keyName(int i) { return "FlagSetting" + std::to_string(i); }

std::shared_ptr<SettingsStore> makeDomain(const QTemporaryDir& dir, bool watch) {
  SettingsStore::Options o;
  o.directory = dir.path().toStdString();
  o.shared = false;
  o.watch = watch;
  auto s = SettingsStore::open("com.example.Bench", o);
  PlistDictionary defaults;
  for (int i = 0; i < kKeys; ++i) defaults[keyName(i)] = i % 2 ? PlistValue::boolean(true) : PlistValue::real(i);
  s->registerDefaults(defaults);
  for (int i = 0; i < kKeys; i += 3) s->set(keyName(i), PlistValue::integer32(i));
  s->synchronize();
  return s;
}

std::string helperPath() {
  if (const char* env = std::getenv("ZENTILE_STORE_HELPER")) return env;
  auto self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "tests" / "zentile_store_helper").string();
}

void BM_SettingsRead(benchmark::State& state) {
  static QTemporaryDir dir;
  static auto store = makeDomain(dir, false);
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back(keyName(i));
    return k;
  }();
  std::size_t i = static_cast<std::size_t>(state.thread_index());
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->value(keys[i % keys.size()]));
    i += 7;
  }
}
// Reads from several threads at once share the lock without waiting on each other.
BENCHMARK(BM_SettingsRead)->Threads(1)->Threads(4);

void BM_SettingsReadPrebuiltKey(benchmark::State& state) {
  QTemporaryDir dir;
  auto store = makeDomain(dir, false);
  const std::string key = keyName(kKeys / 2);
  for (auto _ : state) benchmark::DoNotOptimize(store->boolForKey(key));
}
BENCHMARK(BM_SettingsReadPrebuiltKey);

void BM_SettingsSetOneKey(benchmark::State& state) {
  QTemporaryDir dir;
  auto store = makeDomain(dir, false);
  int n = 0;
  for (auto _ : state) store->set(keyName(kKeys / 2), PlistValue::integer32(n++));
  store->synchronize();
}
BENCHMARK(BM_SettingsSetOneKey);

// The whole write: merge into the newest file under the lock, write, flush to disk, rename.
void BM_SettingsSetOneKeyAndWriteFile(benchmark::State& state) {
  QTemporaryDir dir;
  auto store = makeDomain(dir, false);
  int n = 0;
  for (auto _ : state) {
    store->set(keyName(kKeys / 2), PlistValue::integer32(n++));
    store->synchronize();
  }
}
BENCHMARK(BM_SettingsSetOneKeyAndWriteFile)->Unit(benchmark::kMillisecond);

void BM_SettingsPropagationToAnotherProcess(benchmark::State& state) {
  QTemporaryDir dir;
  auto store = makeDomain(dir, true);
  QProcess helper;
  helper.start(QString::fromStdString(helperPath()), {"echo", dir.path(), "com.example.Bench", "600"});
  if (!helper.waitForStarted(10000) || !helper.waitForReadyRead(10000)) {
    state.SkipWithError("zentile_store_helper did not start");
    return;
  }
  int n = 0;
  bool echoed = false;
  auto obs = store->observe("Pong", [&](const std::string&, const PlistValue& v) { echoed = v.toInt() == n; });
  for (auto _ : state) {
    ++n;
    echoed = false;
    double start = runtime().uptime();
    store->set("Ping", PlistValue::integer32(n));
    store->synchronize();
    while (!echoed && runtime().uptime() - start < 5) runtime().runFor(0.0005);
    if (!echoed) {
      state.SkipWithError("no echo within 5 s");
      break;
    }
    state.SetIterationTime((runtime().uptime() - start) / 2);  // one way
  }
  helper.kill();
  helper.waitForFinished(5000);
}
BENCHMARK(BM_SettingsPropagationToAnotherProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(40));

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the real runtime's main loop and background queues
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
