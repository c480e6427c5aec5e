#include <benchmark/benchmark.h>

#include "platform/plist_value.h"

static void BM_PlistDeepEquality(benchmark::State& state) {
  platform::PlistArray items;
  for (int i = 0; i < 100; ++i) items.push_back(platform::PlistValue::integer(i));
  auto a = platform::PlistValue::array(items), b = platform::PlistValue::array(items);
  for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_PlistDeepEquality);
BENCHMARK_MAIN();
