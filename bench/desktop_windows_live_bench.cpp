// The open desktop-windows overlay on the simulated desktop: one live-image tick with 30 visible
// windows (target: under 4 ms on the main thread: the snapshot, and the apply of 30 new images into
// their items, cells and the preview; the captures run on the background queue and are not
// counted), and one hover step over a grid of 100 thumbnails (target: under 0.5 ms: the pointer
// moves onto another thumbnail, which becomes the selection and the preview's next window), one
// wheel step over the same grid (target: under 0.5 ms: a notch with Shift held moves the selection
// to the next thumbnail and scrolls the grid after it); and a window-operation key on the selected window to its refreshed cell (target: under 5 ms on the main
// thread: the key, the engine's placement, the item's new frame and the taking over of the delayed
// capture that refreshes its cell, which itself runs on the background queue; the waits themselves
// pass on virtual time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>

#include "bench/bench_smoke.h"
#include "bench/desktop_windows_bench_stack.h"
#include "bench/widget_bench_main.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/keys.h"
#include "platform/sim/sim_events.h"

namespace {

struct LiveOverlayStack : dw_bench::OverlayBenchStack {
  explicit LiveOverlayStack(int windowCount)
      : OverlayBenchStack({platform::Rect{0, 0, 1920, 1080}}, windowCount / 5, [](platform::SettingsStore& store) {
          store.set("FlagHotKeyCycleWindowsKeep", platform::PlistValue::boolean(true));
        }) {
    press();
    runtime.runBackground();
    for (int frame = 0; frame < 600 && overlay->capturesPending() > 0; ++frame) {
      runtime.advance(1.0 / 60);
      runtime.drain();
    }
  }
  // The overlay before the engine it holds.
  ~LiveOverlayStack() { overlay.reset(); }
  QPointF thumbnail(std::size_t i) const {
    const auto& item = overlay->items()[i];
    return overlay->panels().collectionView()->itemView(*item.indexPath)->itemFrame().center();
  }

  std::unique_ptr<WindowOperation::WindowOperationController> engine;
};

void BM_DesktopWindowsLiveImageTick30(benchmark::State& state) {
  LiveOverlayStack stack(30);
  if (!stack.model().runningHotKeyCycleWindows.load() || stack.overlay->items().size() != 30)
    return state.SkipWithError("the overlay did not open with 30 windows");
  double mainThread = 0, snapshot = 0;
  std::int64_t ticks = 0;
  for (auto _ : state) {
    // Away from the last user action, so the tick captures.
    state.PauseTiming();
    stack.runtime.advance(1.0);
    stack.model().cycleWindowsDate = 0;
    state.ResumeTiming();
    stack.overlay->timerHotKeyCycleWindowsImage();
    state.PauseTiming();
    stack.runtime.runBackground();  // the captures, off the main thread
    state.ResumeTiming();
    stack.runtime.drain();  // the apply
    mainThread += stack.overlay->liveImageTickSeconds() + stack.overlay->liveImageApplySeconds();
    snapshot += stack.overlay->liveImageTickSeconds();
    ++ticks;
  }
  if (ticks > 0) state.counters["main_ms"] = mainThread / static_cast<double>(ticks) * 1000;
  if (ticks > 0) state.counters["snapshot_ms"] = snapshot / static_cast<double>(ticks) * 1000;
  desktop_windows::DWCollectionView* grid = stack.overlay->panels().collectionView();
  const QRect shown = grid->visibleRegion().boundingRect();
  int visible = 0;
  for (const auto& item : stack.overlay->items())
    if (const auto* cell = item.indexPath ? grid->itemView(*item.indexPath) : nullptr)
      if (cell->geometry().intersects(shown)) ++visible;
  state.counters["visible"] = visible;
}
BENCHMARK(BM_DesktopWindowsLiveImageTick30)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_DesktopWindowsHoverStep100(benchmark::State& state) {
  LiveOverlayStack stack(100);
  QWidget* grid = stack.overlay->panels().collectionView();
  if (!grid || stack.overlay->items().size() != 100) return state.SkipWithError("the overlay did not open");
  // Two thumbnails in view, taken in turn; between steps the pointer leaves them.
  const QPointF a = stack.thumbnail(0), b = stack.thumbnail(2), away(1, 1);
  bool first = true;
  for (auto _ : state) {
    state.PauseTiming();
    QMouseEvent leave(QEvent::MouseMove, away, grid->mapToGlobal(away), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &leave);
    const QPointF at = first ? a : b;
    first = !first;
    QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    state.ResumeTiming();
    QApplication::sendEvent(grid, &move);
  }
  state.counters["selection"] = static_cast<double>(stack.overlay->selection().value_or(0));
}
BENCHMARK(BM_DesktopWindowsHoverStep100)->Unit(benchmark::kMicrosecond)->Iterations(benchIterations(200));

void BM_DesktopWindowsWheelStep100(benchmark::State& state) {
  LiveOverlayStack stack(100);
  QWidget* grid = stack.overlay->panels().collectionView();
  if (!grid || stack.overlay->items().size() != 100) return state.SkipWithError("the overlay did not open");
  const QPointF at = stack.thumbnail(0);
  const std::size_t before = stack.overlay->selection().value_or(0);
  std::uint64_t ms = 1000;
  std::int64_t steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A second apart: each notch is a turn of its own. Shift: the grid scrolls, so the wheel would
    // scroll it without.
    ms += 1000;
    QWheelEvent wheel(at, grid->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    wheel.setTimestamp(ms);
    state.ResumeTiming();
    QApplication::sendEvent(grid, &wheel);
    ++steps;
  }
  const std::size_t after = stack.overlay->selection().value_or(0);
  if ((after + 100 - before) % 100 != static_cast<std::size_t>(steps % 100))
    state.SkipWithError("a notch did not step the selection by one");
  state.counters["selection"] = static_cast<double>(after);
}
BENCHMARK(BM_DesktopWindowsWheelStep100)->Unit(benchmark::kMicrosecond)->Iterations(benchIterations(200));

void BM_DesktopWindowsKeyOperationToRefreshedCell30(benchmark::State& state) {
  LiveOverlayStack stack(30);
  if (stack.overlay->items().size() != 30) return state.SkipWithError("the overlay did not open");
  stack.engine = std::make_unique<WindowOperation::WindowOperationController>(stack.model(), stack.preferences());
  stack.overlay->setWindowOperationEngine(stack.engine.get());
  const std::int32_t number = stack.overlay->items()[*stack.overlay->selection()].number;
  bool left = true;
  std::int64_t refreshed = 0;
  for (auto _ : state) {
    // Keypad 4 and keypad 6 in turn: the left and the right half.
    const auto key = platform::Event::keyboard(left ? platform::kVK_ANSI_Keypad4 : platform::kVK_ANSI_Keypad6, true);
    left = !left;
    const double pressed = stack.runtime.wallClock();
    if (!stack.overlay->hotKeyCycleWindowsKeyDown(key)) return state.SkipWithError("the key was not taken");
    // The refresh 0.35 s later (virtual time, its work on the main thread); the live images stand
    // back meanwhile.
    for (int step = 0; step < 3; ++step) {
      stack.runtime.advance(0.12);
      stack.runtime.drain();
    }
    // The capture runs on the background queue (not the main thread's cost); its picture is then
    // taken over on the main thread.
    state.PauseTiming();
    stack.runtime.runBackground();
    state.ResumeTiming();
    stack.runtime.drain();
    state.PauseTiming();
    // Refreshed: the item took a capture of the window at its new frame after the key.
    for (const auto& item : stack.overlay->items())
      if (item.number == number && item.date >= pressed + 0.35 &&
          item.rect == stack.desk.window(static_cast<platform::WindowNumber>(number))->frame)
        ++refreshed;
    stack.runtime.advance(2.0);  // the reorder's ticks end before the next key
    stack.runtime.drain();
    state.ResumeTiming();
  }
  state.counters["refreshed"] = static_cast<double>(refreshed);
}
BENCHMARK(BM_DesktopWindowsKeyOperationToRefreshedCell30)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(20));

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
