// A full rebuild of the shared window list (the start-up build: every regular application's
// windows, the on-screen pass and the minimised seeding) on the simulated desktop with 30
// applications of 5 windows each. The simulated platform answers from memory, so the time is
// essentially the rebuild's own computation. Target: under 5 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"

namespace {

void BM_FullWindowListRebuildThirtyApplicationsFiveWindows(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  platform::InProcessNotificationCenter center;
  platform::installDistributedCenter(&center);
  MyMethod::setSystemVersion(1300);
  auto desk = std::make_unique<platform::sim::SimDesktop>();
  desk->addDisplay(platform::Rect{0, 0, 1920, 1080});
  wl_bench::addApplicationsOfFiveWindows(*desk, 30);
  platform::installBackend(desk->backend());
  wl_bench::ListBenchModel stores;
  core::Model* model = stores.model.get();
  app::NullFeatureControllers controllers;
  auto delegate = stores.launch(controllers.set());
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
  stores.preferences.reset();
  stores.model.reset();
  runtime.drain();
  platform::installBackend({});
  desk.reset();
  platform::installDistributedCenter(nullptr);
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_FullWindowListRebuildThirtyApplicationsFiveWindows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
