// The desktop-windows overlay's opening with 100 windows (20 applications of 5) on the simulated
// desktop with two displays: from the hot key to the grid panel's first paint (target: a display
// frame, 16.7 ms), and on to every thumbnail merged into its cell. The first opening of the
// process (fonts, artwork) is left out. The simulated platform answers
// from memory, so the time is the overlay's own: display pass, gathering, layout, panels, paint.
#include <benchmark/benchmark.h>

#include "bench/bench_smoke.h"
#include "bench/desktop_windows_bench_stack.h"
#include "bench/widget_bench_main.h"
#include "platform/keys.h"
#include "platform/sim/sim_events.h"

namespace {

struct DesktopWindowsOpeningStack : dw_bench::OverlayBenchStack {
  DesktopWindowsOpeningStack()
      : OverlayBenchStack({platform::Rect{0, 0, 1920, 1080}, platform::Rect{1920, 0, 1440, 900}}, 20) {
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    runtime.drain();
    // The first opening of a process loads fonts and draws the cells' artwork once; measured are
    // the openings after it.
    press();
    close();
  }
  platform::sim::SimEvents& events() { return *static_cast<platform::sim::SimEvents*>(desk.backend().events); }
  void close() {
    overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true));
    runtime.runBackground();
    runtime.drain();
    desk.log().clear();
    runtime.clearWaits();
  }
};

void BM_DesktopWindowsHotKeyToFirstPaint100(benchmark::State& state) {
  DesktopWindowsOpeningStack stack;
  std::size_t items = 0;
  for (auto _ : state) {
    stack.press();
    ui::Panel* grid = stack.overlay->panels().gridPanel();
    if (!grid || !grid->isVisible()) {
      state.SkipWithError("the grid did not show");
      break;
    }
    benchmark::DoNotOptimize(grid->grab());
    items = stack.overlay->items().size();
    state.PauseTiming();
    stack.close();
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DesktopWindowsHotKeyToFirstPaint100)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_DesktopWindowsHotKeyToEveryThumbnail100(benchmark::State& state) {
  DesktopWindowsOpeningStack stack;
  std::size_t merged = 0;
  for (auto _ : state) {
    stack.press();
    // The capture runs on the background queue; its results merge once a frame.
    stack.runtime.runBackground();
    for (int frame = 0; frame < 600 && stack.overlay->capturesPending() > 0; ++frame) {
      stack.runtime.advance(1.0 / 60);
      stack.runtime.drain();
    }
    merged = stack.overlay->capturesMerged();
    if (stack.overlay->capturesPending() > 0) {
      state.SkipWithError("thumbnails were still missing");
      break;
    }
    benchmark::DoNotOptimize(stack.overlay->panels().gridPanel()->grab());
    state.PauseTiming();
    stack.close();
    state.ResumeTiming();
  }
  state.counters["merged"] = static_cast<double>(merged);
}
BENCHMARK(BM_DesktopWindowsHotKeyToEveryThumbnail100)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(10));

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
