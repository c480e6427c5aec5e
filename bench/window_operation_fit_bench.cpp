// The fit search runs inside every fitted half or quarter operation, between the hot key and the
// window's move: with 50 neighbouring windows it should stay well under 0.1 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "features/window_operation/fit/fit_search.h"
#include "features/window_operation/geometry/target_rect.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

const Rect kFitBenchArea(0, 25, 1440, 875);

// 50 windows front to back: columns against the right edge and rows along the bottom at varied
// distances, and floating windows that the quarters' re-scan has to walk past.
struct FitBenchScene {
  FitFrames frames;
  std::vector<FitCandidateRecord> candidates;
  std::vector<FitWindowEntry> windows;
};

FitBenchScene fitBenchScene(int base) {
  FitBenchScene s;
  s.frames.marginRect = kFitBenchArea;
  s.frames.dockTrimmedVisibleFrame = kFitBenchArea;
  s.frames.normalRect = *resizeRepositionWindowRect(base, kFitBenchArea, s.frames.settings);
  const int mask = (base == 4 || base == 6) ? 1 : (base == 2 || base == 8) ? 2 : 3;
  for (int i = 0; i < 50; ++i) {
    Rect r;
    switch (i % 3) {
      case 0: r = Rect(800 + 10 * i, 25, 640 - 10 * i, 875); break;   // right column
      case 1: r = Rect(0, 500 + 7 * i, 700 + i, 400 - 7 * i); break;  // bottom row
      default: r = Rect(100 + 13 * i, 120 + 9 * i, 200, 150); break;  // floating
    }
    if (auto c = subResizeRepositionWindowFitRect1(base, mask, r, s.frames, 100 + i, 0)) s.candidates.push_back(*c);
    s.windows.push_back(FitWindowEntry{1000 + i, 100 + i, 0, r, false, {100 + i}});
  }
  return s;
}

void BM_FitSearch(benchmark::State& state) {
  const int base = static_cast<int>(state.range(0));
  const bool quarter = base == 1 || base == 3 || base == 7 || base == 9;
  const FitBenchScene scene = fitBenchScene(base);
  const FitSearchOptions options;
  for (auto _ : state) {
    std::vector<FitCandidateRecord> candidates = scene.candidates;
    benchmark::DoNotOptimize(subResizeRepositionWindowFitRect2(
        quarter ? 3 : 1, base, candidates, quarter ? &scene.windows : nullptr, scene.frames, options));
  }
  state.counters["candidates"] = static_cast<double>(scene.candidates.size());
}
BENCHMARK(BM_FitSearch)->Arg(4)->Arg(1)->Arg(7);

// The candidate step over the same 50 windows, as the driver runs it once per operation.
void BM_FitCandidates(benchmark::State& state) {
  const FitBenchScene scene = fitBenchScene(1);
  for (auto _ : state) {
    int found = 0;
    for (const FitWindowEntry& w : scene.windows) {
      found += subResizeRepositionWindowFitRect1(1, 3, w.rect, scene.frames, w.number, 0).has_value() ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FitCandidates);

}  // namespace

BENCHMARK_MAIN();
