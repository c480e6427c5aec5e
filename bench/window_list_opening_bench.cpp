// One opening of the window list on the simulated desktop with 100 windows (20 applications of 5):
// the hot key's press to the panel asked to show: the gathering, the placement, the items, their
// order and the first selection, with the keyboard taken and the monitors installed. The simulated
// platform answers from memory, so the time is the opening's own computation. Target: under 3 ms.
#include <benchmark/benchmark.h>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "features/window_list/window_list_controller.h"
#include "platform/sim/sim_areas.h"

namespace {

// A list panel that is only a visibility flag.
class OpeningBenchPanel final : public core::OwnWindow {
 public:
  std::uint32_t windowNumber() const override { return 0; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return visible; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override { visible = false; }
  bool visible = false;
};

// Panels that show at once and keep nothing: the bench measures the controller's part.
class OpeningBenchPanels final : public window_list::WindowListPanels {
 public:
  core::OwnWindow* listPanel() const override { return const_cast<OpeningBenchPanel*>(&panel); }
  core::OwnWindow* previousWindowPanel() const override { return nullptr; }
  bool showList(const window_list::OpenedList& list) override {
    shown = list.list ? list.list->items.size() : 0;
    panel.visible = true;
    return true;
  }
  void setAppearance(std::int32_t) override {}
  void setOrderPopUp(const window_list::OrderPopUp&) override {}
  void changeList() override {}
  std::size_t shown = 0;
  OpeningBenchPanel panel;
};

void BM_OpeningHundredWindows(benchmark::State& state) {
  wl_bench::ListBenchApp<OpeningBenchPanels> scene;
  auto& panels = *scene.panels;

  // Option held: the hot key's list shows instead of switching at once.
  platform::sim::simEvents(*scene.desk).injectFlags(platform::kModifierOption);
  scene.runtime.drain();
  const platform::HotKeyEvent press{"Zentile.hotkey.windowList", {48, platform::kHotKeyOptionKey}, true};
  std::size_t shown = 0;
  for (auto _ : state) {
    scene.list->openWindowList(window_list::ListSender::hotKeyEvent(press));
    state.PauseTiming();
    shown = panels.shown;
    panels.panel.visible = false;
    scene.list->windowWillClose(&panels.panel, app::CloseReason::SelfWindowWillClose);
    scene.runtime.drain();
    scene.clearRecords();
    state.ResumeTiming();
  }
  if (shown != 100) state.SkipWithError("the opening did not list every window");
  state.counters["items"] = static_cast<double>(shown);
}
BENCHMARK(BM_OpeningHundredWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
