// The operation geometry runs for every hot key, every snap preview frame while a window is dragged
// and every preset preview: each target rectangle should take well under a microsecond.
#include <benchmark/benchmark.h>

#include "core/operations/operation_catalogue.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/geometry/preset_geometry.h"
#include "features/window_operation/geometry/target_rect.h"

namespace {

using platform::Rect;
using platform::Size;

const Rect kMargin(0, 25, 1440, 875);

// One run per catalogue number, and the adjacent-window numbers of the snap.
void everyNumber(benchmark::internal::Benchmark* b) {
  for (const MyMethod::OperationCatalogueEntry& e : MyMethod::operationCatalogue()) b->Arg(e.number);
  for (int n = 31; n <= 59; ++n) {
    if (n % 10 != 0 && n % 10 != 5) b->Arg(n);
  }
}

void BM_TargetRect(benchmark::State& state) {
  const auto number = static_cast<std::uint64_t>(state.range(0));
  const WindowOperation::OperationGeometrySettings settings;
  for (auto _ : state) {
    Rect m = kMargin;
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(WindowOperation::resizeRepositionWindowRect(number, m, settings));
  }
}
BENCHMARK(BM_TargetRect)->Apply(everyNumber);

void BM_MoveOnlyPosition(benchmark::State& state) {
  WindowOperation::MovePositionInput in;
  in.number = static_cast<std::uint64_t>(state.range(0));
  in.window = Rect(100, 300, 500, 400);
  in.visibleScreenRect = kMargin;
  in.visibleScreenMarginRect = kMargin;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(WindowOperation::resizeRepositionWindowPosition(in, {}, {}));
  }
}
BENCHMARK(BM_MoveOnlyPosition)->Arg(1)->Arg(16)->Arg(25)->Arg(70)->Arg(122)->Arg(269);

void BM_AfterPosition(benchmark::State& state) {
  WindowOperation::MovePositionInput in;
  in.number = 9;
  in.window = Rect(100, 300, 500, 400);
  in.visibleScreenRect = kMargin;
  in.visibleScreenMarginRect = kMargin;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(
        WindowOperation::resizeRepositionWindowAfterPosition(in, Rect(726, 469, 714, 431), Size{600, 300}, 0, {}));
  }
}
BENCHMARK(BM_AfterPosition);

void BM_PresetValueMode(benchmark::State& state) {
  using namespace WindowOperation;
  const ValueParameters half{kFieldSet | kFieldCentre,
                             kFieldSet | kFieldCentre,
                             kFieldSet | kFieldPercent,
                             kFieldSet | kFieldPercent,
                             0,
                             0,
                             50,
                             50};
  for (auto _ : state) {
    Rect m = kMargin;
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(windowRectFromValueParameters(Rect(), half, m, m, {}, 0));
  }
}
BENCHMARK(BM_PresetValueMode);

void BM_PresetGridMode(benchmark::State& state) {
  const WindowOperation::GridParameters grid{3, 2, 10, 2, 3, 10};
  for (auto _ : state) {
    Rect m = kMargin;
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(WindowOperation::windowRectFromGridParameters(Rect(), grid, m, m, {}, 6));
  }
}
BENCHMARK(BM_PresetGridMode);

}  // namespace

BENCHMARK_MAIN();
