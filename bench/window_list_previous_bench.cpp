// The previous-window switchers on the simulated desktop with 100 windows (20 applications of 5):
// the previous-window hot key's press to the focus change (the gathering with a limit of one and the
// switch, besides the switch's own waits, which run on virtual time), and the thumbnail switcher's
// press to its panel shown and painted (offscreen; the picture is captured off the main thread and
// arrives after). Targets: 5 ms for the switch, one display frame (16.7 ms) for the panel.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <vector>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "features/window_list/previous/previous_window_panels.h"
#include "features/window_list/window_list_controller.h"

namespace {

// Panels whose previous-window panel is the real one; the list panel never shows.
class PreviousBenchPanels final : public window_list::WindowListPanels {
 public:
  PreviousBenchPanels(core::Model& model, settings::PreferencesController& prefs) : real(model, prefs, 1300) {}
  core::OwnWindow* listPanel() const override { return nullptr; }
  core::OwnWindow* previousWindowPanel() const override { return real.panel(); }
  bool showList(const window_list::OpenedList&) override { return false; }
  void setAppearance(std::int32_t) override {}
  void setOrderPopUp(const window_list::OrderPopUp&) override {}
  void changeList() override {}
  bool showPreviousWindow(window_list::ListModel& c) override { return real.show(c); }
  void previousWindowSelectionChanged(window_list::ListModel& c) override { real.selectionChanged(c); }
  void previousWindowDidClose() override { real.didClose(); }
  std::vector<window_list::FadingPanel*> previousWindowSidePanels() const override { return real.sidePanels(); }
  mutable window_list::PreviousWindowPanels real;
};

enum class PreviousBenchKind { DirectSwitch, ThumbnailPanel };

void runPreviousWindowBench(benchmark::State& state, PreviousBenchKind kind) {
  wl_bench::ListBenchApp<PreviousBenchPanels> scene;
  auto& panels = *scene.panels;
  auto& list = scene.list;
  auto& desk = scene.desk;

  panels.real.onClose = [&list, &panels] {
    list->windowWillClose(panels.previousWindowPanel(), app::CloseReason::SelfWindowWillClose);
  };
  // The front window of the active application.
  const auto frontWindow = [&desk] {
    for (const auto& w : desk->stack())
      if (w.pid == desk->frontmostPid()) return w.number;
    return platform::WindowNumber{0};
  };
  platform::WindowNumber before = 0, after = 0;
  for (auto _ : state) {
    if (kind == PreviousBenchKind::DirectSwitch) {
      before = frontWindow();
      list->hotKeyPreviousWindow(window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Number));
      state.PauseTiming();
      after = frontWindow();
      if (after == before) {
        state.SkipWithError("the focus did not change");
        break;
      }
    } else {
      list->showWindowListPreviousWindow(
          window_list::SwitcherSender::ofKind(window_list::SwitcherSender::Kind::Controller));
      QCoreApplication::processEvents();
      state.PauseTiming();
      if (!panels.real.panel()->isVisible()) {
        state.SkipWithError("the panel did not show");
        break;
      }
      panels.real.panel()->close();
    }
    // The switch's retry timers run out on virtual time.
    scene.runtime.advance(1.0);
    scene.runtime.drain();
    scene.clearRecords();
    state.ResumeTiming();
  }
}

void BM_PreviousWindowKeyHundredWindows(benchmark::State& state) {
  runPreviousWindowBench(state, PreviousBenchKind::DirectSwitch);
}
BENCHMARK(BM_PreviousWindowKeyHundredWindows)->Unit(benchmark::kMicrosecond);

void BM_ThumbnailPanelShownHundredWindows(benchmark::State& state) {
  runPreviousWindowBench(state, PreviousBenchKind::ThumbnailPanel);
}
BENCHMARK(BM_ThumbnailPanelShownHundredWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
