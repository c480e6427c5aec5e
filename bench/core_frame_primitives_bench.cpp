// The cost of deciding and issuing a window move, on the simulated desktop with virtual time: the
// waits are recorded, not slept, so what is measured is the computation and the accessibility calls.
#include <benchmark/benchmark.h>

#include "core/frames/frame_primitives.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/sim/sim_desktop.h"

namespace {

using platform::Rect;

struct Desk {
  platform::VirtualRuntime rt;
  platform::sim::SimDesktop desk;
  platform::WindowNumber window = 0;

  explicit Desk(bool twoDisplays) {
    platform::installRuntime(&rt);
    desk.hookRuntime(rt);
    platform::installBackend(desk.backend());
    desk.addDisplay(Rect(0, 0, 1440, 900));
    if (twoDisplays) desk.addDisplay(Rect(1440, 0, 1440, 900));
    desk.setSeparateSpaces(false);
    desk.setDockThickness(0);
    platform::sim::AppSpec spec;
    spec.name = "Doc";
    spec.windows.push_back(platform::sim::WindowSpec{"Doc", Rect(30, 555, 890, 510)});
    window = desk.windowsOf(desk.addApp(spec)).front();
  }
  ~Desk() {
    platform::installBackend({});
    desk.log().unhook(rt);
    platform::installRuntime(nullptr);
  }
  // Keeps the recorded log and waits from growing without bound over millions of iterations.
  void trim(std::int64_t iteration) {
    if (iteration % 4096 != 0) return;
    desk.log().clear();
    rt.clearWaits();
  }
};

MyMethod::WindowFrameArgumentRecord workedExample(const Rect& from) {
  MyMethod::WindowFrameArgumentRecord a;
  a.windowRect = from;
  a.newWindowRect = Rect(830, 55, 500, 340);
  a.windowScreenRect = Rect(0, 0, 1440, 900);
  a.windowVisibleScreenRect = Rect(0, 25, 1440, 875);
  return a;
}

// Each iteration puts the window back at its start, then `move` takes it to the worked example's
// frame.
template <class Move>
void timeMoves(benchmark::State& state, bool twoDisplays, Move move) {
  Desk d(twoDisplays);
  const Rect from(30, 555, 890, 510);
  const auto args = workedExample(from);
  const platform::AXElement e = d.desk.windowElement(d.window);
  std::int64_t i = 0;
  for (auto _ : state) {
    d.desk.setWindowFrame(d.window, from);
    benchmark::DoNotOptimize(move(e, args));
    d.trim(++i);
  }
}

// The movers timed, without a write report.
constexpr auto kSetWindowRefRect = [](const platform::AXElement& e, const MyMethod::WindowFrameArgumentRecord& a) {
  return MyMethod::setWindowRefRect(e, a);
};
constexpr auto kRestoreWindowRef = [](const platform::AXElement& e, const MyMethod::WindowFrameArgumentRecord& a) {
  return MyMethod::restoreWindowRef(e, a);
};

// Shared spaces with a display to the right: the staged move with its read-back.
void BM_SetWindowRefRectStaged(benchmark::State& state) { timeMoves(state, true, kSetWindowRefRect); }
BENCHMARK(BM_SetWindowRefRectStaged);

// One display: the direct move then resize.
void BM_SetWindowRefRectDirect(benchmark::State& state) { timeMoves(state, false, kSetWindowRefRect); }
BENCHMARK(BM_SetWindowRefRectDirect);

void BM_RestoreWindowRef(benchmark::State& state) { timeMoves(state, true, kRestoreWindowRef); }
BENCHMARK(BM_RestoreWindowRef);

}  // namespace

BENCHMARK_MAIN();
