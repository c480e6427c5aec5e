// A full rebuild of the shared window list (the start-up build: every regular application's
// windows, the on-screen pass and the minimised seeding) on a real X server with 50 real windows:
// ten client processes with five managed windows each. Run under scripts/test's private display
// or any X11 desktop with an EWMH window manager. The virtual runtime runs the rebuild's jobs in
// line, so the time is the rebuild itself with its X round trips, without event-loop latency.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "bench/x11_bench_windows.h"
#include "platform/window_server.h"
#include "platform/x11/x11_backend.h"

namespace {

constexpr int kRebuildClients = 10, kRebuildWindowsPerClient = 5;

// Ten processes of five titled, managed windows each.
x11_bench::TitledWindowsClient rebuildClient() {
  x11_bench::TitledWindowsClient look("Rebuild", "rebuild", "Rebuild");
  look.windows = kRebuildWindowsPerClient;
  look.originX = 30;
  look.originY = 20;
  look.width = 320;
  look.height = 200;
  return look;
}

void BM_FullWindowListRebuildFiftyRealWindows(benchmark::State& state) {
  const std::vector<pid_t> clients = x11_bench::startTitledWindowsClients(rebuildClient(), kRebuildClients);
  auto stopClients = [&clients] { x11_bench::stopProcesses(clients); };
  auto backend = platform::x11::X11Backend::create();
  if (!backend) {
    stopClients();
    state.SkipWithError("no X server");
    return;
  }
  backend->install();
  auto listed = [&] {
    int n = 0;
    for (const auto& w :
         platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0))
      n += std::find(clients.begin(), clients.end(), w.ownerPid) != clients.end();
    return n;
  };
  for (int i = 0; i < 500 && listed() < kRebuildClients * kRebuildWindowsPerClient; ++i) {
    backend->connection().pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (listed() < kRebuildClients * kRebuildWindowsPerClient) {
    stopClients();
    state.SkipWithError("the window manager did not list 50 windows");
    return;
  }

  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  platform::InProcessNotificationCenter center;
  platform::installDistributedCenter(&center);
  MyMethod::setSystemVersion(1300);
  wl_bench::ListBenchModel stores;
  core::Model* model = stores.model.get();
  app::NullFeatureControllers controllers;
  auto delegate = stores.launch(controllers.set());
  runtime.advance(1);

  auto clientRecords = [&] {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    std::size_t n = 0;
    for (const auto& r : model->mutableWindowListArray())
      n += std::find(clients.begin(), clients.end(), r.pid) != clients.end();
    return n;
  };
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
    records = clientRecords();
    runtime.advance(0.1);
    state.ResumeTiming();
  }
  if (records != static_cast<std::size_t>(kRebuildClients * kRebuildWindowsPerClient))
    state.SkipWithError("the rebuild did not record every window");
  state.counters["records"] = static_cast<double>(records);
  delegate.reset();
  stores.preferences.reset();
  stores.model.reset();
  runtime.drain();
  platform::installDistributedCenter(nullptr);
  platform::installRuntime(nullptr);
  platform::installBackend({});
  backend.reset();
  stopClients();
}
BENCHMARK(BM_FullWindowListRebuildFiftyRealWindows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
