// The split assist's gathering of 30 candidate windows with their thumbnails (6 client processes of
// 5 managed windows) through the X11 backend, under scripts/test's private display or any X11
// desktop with an EWMH window manager: from the start of the gathering, made before the placed
// window moves, to the prepared candidate list the panels show. Target: within 50 ms of the
// placement's final frame, which this bounds from above (the move itself is not waited for).
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_model_stack.h"
#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "bench/x11_backend_pump.h"
#include "bench/x11_bench_windows.h"
#include "features/split_assist/split_assist_controller.h"

namespace {

constexpr int kAssistClients = 6, kAssistWindowsPerClient = 5;

class AssistGatherScene {
 public:
  AssistGatherScene() {
    if (!clients_.start(
            x11_bench::TitledWindowsClient("Assist").shadedCascade(kAssistWindowsPerClient, 60, 40, 640, 400),
            kAssistClients, failure))
      return;
    stack_ = std::make_unique<bench_support::ModelStack>(bench_support::ModelStack::Setup::Standalone);
    x11_bench::cacheWindowElements(*stack_->model, clients_.windows());
    assist_ = std::make_unique<split_assist::WindowOperationAssistController>(*stack_->model, *stack_->preferences);
    assist_->awakeFromOrvan();
    if (!x11_bench::firstScreenFlipped(screen_, failure)) return;
    ready = true;
  }
  // One assist: the gathering, then the list prepared for the panels; the candidates with images.
  std::size_t gatherAndPrepare(std::size_t& withImages) {
    assist_->preShowWindowOperationAssist(0, screen_.frame, screen_.visibleFrame, screen_.id, false);
    assist_->prepareWindowOperationAssist();
    withImages = 0;
    for (const auto& c : assist_->arrangedCandidates()) withImages += c.noImage ? 0 : 1;
    return assist_->arrangedCandidates().size();
  }

  bool ready = false;
  std::string failure;

 private:
  // Torn down from the assist back to the backend and its clients.
  x11_bench::ClientsBackend clients_;
  std::unique_ptr<bench_support::ModelStack> stack_;
  std::unique_ptr<split_assist::WindowOperationAssistController> assist_;
  x11_bench::FlippedScreen screen_;
};

AssistGatherScene& assistGatherScene() {
  static AssistGatherScene scene;
  return scene;
}

void BM_X11SplitAssistGatherThirtyCandidatesWithThumbnails(benchmark::State& state) {
  auto& scene = assistGatherScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t candidates = 0, withImages = 0;
  for (auto _ : state) candidates = scene.gatherAndPrepare(withImages);
  if (candidates != static_cast<std::size_t>(kAssistClients * kAssistWindowsPerClient))
    state.SkipWithError(("the gathering offered " + std::to_string(candidates) + " candidates, not 30").c_str());
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["thumbnails"] = static_cast<double>(withImages);
}
BENCHMARK(BM_X11SplitAssistGatherThirtyCandidatesWithThumbnails)
    ->Iterations(benchIterations(30))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
