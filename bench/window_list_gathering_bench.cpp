// One opening's gathering, space placement and filtering of 100 windows (20 applications of 5
// windows, on two desktops) on the simulated desktop. The simulated platform answers from memory,
// so the time is essentially the list's own computation. Target: under 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/order/opening_placement.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/sim/sim_desktop.h"

namespace {

void BM_GatherPlaceAndFilterHundredWindows(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  auto desk = std::make_unique<platform::sim::SimDesktop>();
  desk->addDisplay(platform::Rect{0, 0, 1920, 1080});
  const auto second = desk->addSpace(0);
  const std::vector<platform::WindowNumber> windows = wl_bench::addApplicationsOfFiveWindows(*desk);
  for (std::size_t i = 0; i < windows.size(); i += 3) desk->moveWindowToSpace(windows[i], second);
  platform::installBackend(desk->backend());
  auto model = std::make_unique<core::Model>();
  std::uint64_t index = 1;
  for (auto n : windows) {
    core::WindowEntry e;
    e.pid = desk->window(n)->pid;
    e.number = n;
    e.element = desk->windowElement(n);
    e.index = index;
    e.date = 1000.0 + static_cast<double>(index);
    e.title = desk->window(n)->title;
    ++index;
    model->mutableWindowListArray().push_back(e);
  }
  window_list::PlacementInputs inputs;
  inputs.spaces = MyMethod::managedDisplaySpacesArray();
  inputs.nowSpaceID = desk->currentSpace(0);
  inputs.activePID = desk->window(windows.front())->pid;

  std::size_t gathered = 0, listed = 0;
  for (auto _ : state) {
    // The simulator's log of every call and the runtime's record of every wait grow with each
    // pass; their cost is not the list's.
    state.PauseTiming();
    desk->log().clear();
    runtime.clearWaits();
    state.ResumeTiming();
    auto result = window_list::gatherWindows(*model, {});
    window_list::ListConditions conditions;
    conditions.spaceSelectedTag = -1;
    const auto placed = window_list::placeAndFilter(*model, result.records, conditions, inputs, nullptr);
    gathered = result.records.size();
    listed = placed.listed.size();
    benchmark::DoNotOptimize(listed);
  }
  if (gathered != 100) state.SkipWithError("the gathering did not list every window");
  state.counters["windows"] = static_cast<double>(gathered);
  state.counters["listed"] = static_cast<double>(listed);
  model.reset();
  platform::installBackend({});
  desk.reset();
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_GatherPlaceAndFilterHundredWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
