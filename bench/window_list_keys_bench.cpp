// The open window list's keys over 100 windows of 20 applications, each from the key event to the
// list repainted (target: under one display frame, 16.7 ms): a search keystroke (the key table
// finds it is no key of the list, the text goes to the search, the items are rebuilt and the panel
// with its rows is painted) and a selection step by Tab (the key table, the step, the rows'
// selection and the paint).
#include <benchmark/benchmark.h>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "core/localization.h"
#include "features/window_list/input/list_keys.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"

namespace {

// The registered defaults of the rows the bench presses.
window_list::ListKeySettings keysBenchSettings() {
  window_list::ListKeySettings s;
  s.keyCode[static_cast<std::size_t>(window_list::ListKey::SelectDown)] = 125;
  s.switchOn[static_cast<std::size_t>(window_list::ListKey::SelectDown)] = true;
  s.keyCode[static_cast<std::size_t>(window_list::ListKey::Minimize)] = 46;
  return s;
}

void BM_SearchKeystrokeToRepaint(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    wl_bench::ListBenchPanel panel;
    const window_list::ListKeySettings settings = keysBenchSettings();
    window_list::ListKeyPress press;
    press.keyCode = 31;  // O: no key of the list, typed into the focused search field
    press.searchFieldFocused = true;
    press.assignModifiers = platform::kModifierOption;
    // Alternate between two texts so that every iteration is a real change.
    const QString texts[] = {QStringLiteral("do"), QStringLiteral("d")};
    int k = 0;
    for (auto _ : state) {
      if (window_list::matchListKey(press, settings)) state.SkipWithError("the key was taken by the list");
      panel.field.text = texts[k++ % 2];
      window_list::searchFieldChanged(panel.model, panel.controls, panel.field, panel.env, panel.hooks);
      panel.paint();
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_SearchKeystrokeToRepaint)->Unit(benchmark::kMillisecond);

void BM_SelectionStepByKeyToRepaint(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    wl_bench::ListBenchPanel panel;
    const window_list::ListKeySettings settings = keysBenchSettings();
    window_list::ListKeyPress press;
    press.keyCode = 48;  // Tab
    press.searchFieldFocused = true;
    press.assignModifiers = platform::kModifierOption;
    for (auto _ : state) {
      const auto match = window_list::matchListKey(press, settings);
      if (!match) state.SkipWithError("Tab was not the list's");
      const auto step = window_list::stepSelection(window_list::stepFor(match->key, match->shift, 0),
                                                   panel.model.items.size(), panel.model.selection, false, nullptr);
      if (step.select) panel.model.selection = *step.select;
      panel.source.selectInView(panel.collection);
      panel.collection.scrollToItem(std::nullopt);
      panel.paint();
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_SelectionStepByKeyToRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  core::setLocalizationTable({{"desktopFormatString", "Desktop %@"}});
  return runWidgetBenchmarks(argc, argv);
}
