// The hot corners' strip gathering of 50 windows with their thumbnails (7 client processes of 7
// managed windows and one client that maps its window and then sleeps, never reading an event)
// through the X11 backend, under scripts/test's private display or any X11 desktop with an EWMH
// window manager: from reading the live state to the records in strip order. The caller's
// thread waits at most one bound (kStripGatheringWait) whatever a client does; the "waitBound"
// counter states it and "complete" whether every job ended within it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_model_stack.h"
#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "bench/x11_backend_pump.h"
#include "bench/x11_bench_windows.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/hot_corners/strip/strip_gathering.h"
#include "platform/screens.h"

namespace {

constexpr int kStripClients = 7, kStripWindowsPerClient = 7, kStripWindows = kStripClients * kStripWindowsPerClient + 1;

class StripGatherScene {
 public:
  StripGatherScene() {
    std::vector<pid_t> clients = x11_bench::startTitledWindowsClients(
        x11_bench::TitledWindowsClient("Strip").shadedCascade(kStripWindowsPerClient, 40, 30, 400, 300), kStripClients);
    // The silent client: one window, then it sleeps and never reads its connection.
    x11_bench::TitledWindowsClient silent("Silent");
    silent.windows = 1;
    clients.push_back(x11_bench::startTitledWindowsClient(silent, kStripClients));
    if (!clients_.start(std::move(clients), kStripWindows, failure)) return;
    stack_ = std::make_unique<bench_support::ModelStack>(bench_support::ModelStack::Setup::ModelOnly);
    x11_bench::cacheWindowElements(model(), clients_.windows());
    const auto screens = platform::screens().screens();
    if (screens.empty()) {
      failure = "no display";
      return;
    }
    cornerScreen_ = screens.front().frame;
    cornerScreenID_ = static_cast<std::int32_t>(screens.front().displayId);
    input_.startPid = clients_.clients().back();  // the focus query asks the silent client
    input_.nominalSize = input_.imageSize = platform::Size{200, 150};
    input_.maxCount = 10;
    input_.showIcon = true;
    input_.iconSize = 32;
    ready = true;
  }
  core::Model& model() { return *stack_->model; }
  // One gathering as the corner starts it: the on-screen list read, then the jobs and the wait.
  hot_corners::StripGathering gather() {
    hot_corners::StripGatheringInput in = hot_corners::stripGatheringInputNow(model(), cornerScreen_, cornerScreenID_);
    in.startPid = input_.startPid;
    in.nominalSize = input_.nominalSize;
    in.imageSize = input_.imageSize;
    in.maxCount = input_.maxCount;
    in.showIcon = input_.showIcon;
    in.iconSize = input_.iconSize;
    return hot_corners::gatherStripCandidates(model(), in);
  }
  std::size_t clientItems(const hot_corners::StripGathering& g, std::size_t& withImages) {
    std::size_t n = 0;
    withImages = 0;
    for (const auto& r : g.items) {
      if (std::find(clients_.clients().begin(), clients_.clients().end(), r.pid) == clients_.clients().end()) continue;
      ++n;
      withImages += r.noImage || r.image.isNull() ? 0 : 1;
    }
    return n;
  }

  bool ready = false;
  std::string failure;

 private:
  // Torn down from the model back to the backend and its clients.
  x11_bench::ClientsBackend clients_;
  std::unique_ptr<bench_support::ModelStack> stack_;
  hot_corners::StripGatheringInput input_;  // the caller's part: the sizes and the starting application
  platform::Rect cornerScreen_;
  std::int32_t cornerScreenID_ = 0;
};

StripGatherScene& stripGatherScene() {
  static StripGatherScene scene;
  return scene;
}

void BM_X11HotCornerStripGatherFiftyCandidatesWithThumbnails(benchmark::State& state) {
  auto& scene = stripGatherScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t candidates = 0, withImages = 0;
  double longest = 0;
  bool complete = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const hot_corners::StripGathering g = scene.gather();
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    candidates = scene.clientItems(g, withImages);
    complete = complete && g.complete;
  }
  if (candidates != static_cast<std::size_t>(kStripWindows))
    state.SkipWithError(("the gathering offered " + std::to_string(candidates) + " candidates, not 50").c_str());
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["thumbnails"] = static_cast<double>(withImages);
  state.counters["complete"] = complete ? 1 : 0;
  state.counters["longestMs"] = longest * 1000;
  state.counters["waitBoundMs"] = hot_corners::kStripGatheringWait * 1000;
}
BENCHMARK(BM_X11HotCornerStripGatherFiftyCandidatesWithThumbnails)
    ->Iterations(benchIterations(30))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
