// The open window list's keys over 100 windows of 20 applications, each from the key event to the
// list repainted (target: under one display frame, 16.7 ms): a search keystroke (the key table
// finds it is no key of the list, the text goes to the search, the items are rebuilt and the panel
// with its rows is painted) and a selection step by Tab (the key table, the step, the rows'
// selection and the paint).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "bench/widget_bench_main.h"
#include "core/localization.h"
#include "features/window_list/list_data_source.h"
#include "features/window_list/list_keys.h"
#include "features/window_list/list_rebuild.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_geometry.h"
#include "ui/list_panel_view.h"

namespace {

std::vector<window_list::WindowListWindowRecord> keysBenchRecords() {
  std::vector<window_list::WindowListWindowRecord> records;
  for (int i = 0; i < 100; ++i) {
    window_list::WindowListWindowRecord r;
    r.owner = "Application " + std::to_string(i % 20);
    r.title = "Document " + std::to_string(i);
    r.pid = 100 + i % 20;
    r.number = i + 1;
    r.date = 1e6 - i * 13;
    r.appDate = 1e6 - (i % 20) * 7;
    r.spaces = window_list::kPlaceOnScreen;
    r.spaceIndex = 1 + i % 4;
    r.spaceIndexNumber = r.spaceIndex;
    r.onCurrentSpace = r.spaceIndex == 1;
    r.addIndex = static_cast<std::uint64_t>(i + 1);
    records.push_back(r);
  }
  return records;
}

struct KeysBenchHooks : window_list::ListViewHooks {
  ui::WLCollectionView* view = nullptr;
  window_list::ListDataSource* source = nullptr;
  void reloadCollection(std::size_t n) override { source->reload(*view, n); }
  void selectionDidChange() override {}
};

// The registered defaults of the rows the bench presses.
window_list::ListKeySettings keysBenchSettings() {
  window_list::ListKeySettings s;
  s.keyCode[static_cast<std::size_t>(window_list::ListKey::SelectDown)] = 125;
  s.switchOn[static_cast<std::size_t>(window_list::ListKey::SelectDown)] = true;
  s.keyCode[static_cast<std::size_t>(window_list::ListKey::Minimize)] = 46;
  return s;
}

// The panel, its rows and the items of an opening, painted into an image as the screen would be.
struct KeysBenchPanel {
  std::vector<window_list::WindowListWindowRecord> records = keysBenchRecords();
  window_list::PanelGeometry g;
  window_list::ListModel model;
  ui::WLPanelView view{1300};
  ui::WLCollectionView collection{1300, &view};
  window_list::CollectionIconSource icons{collection, [](const window_list::WindowListWindowRecord&) {
                                            QImage i(64, 64, QImage::Format_ARGB32_Premultiplied);
                                            i.fill(Qt::darkCyan);
                                            return i;
                                          }};
  window_list::ListDataSource source{model};
  window_list::ListEnvironment env;
  window_list::FilterControls controls;
  window_list::SearchField field;
  KeysBenchHooks hooks;
  QImage target;

  KeysBenchPanel() {
    window_list::PanelGeometryInputs in;
    in.screen = platform::Rect{0, 0, 1440, 900};
    in.visible = platform::Rect{0, 70, 1440, 806};
    g = window_list::panelGeometry(in);
    view.setAppearanceType(1);
    view.resize(qRound(g.panelWidth), qRound(g.panelHeight));
    collection.setGeometry(0, qRound(g.panelHeight - g.listHeight), qRound(g.listWidth), qRound(g.listHeight));
    collection.setDataSource(&source);
    env.icons = &icons;
    env.item = {7, 0, 100};
    controls.conditions.order = window_list::kOrderApplicationName;
    hooks.view = &collection;
    hooks.source = &source;
    target = QImage(qRound(g.panelWidth), qRound(g.panelHeight), QImage::Format_ARGB32_Premultiplied);
    model.open(&records);
    window_list::rebuildList(model, window_list::ListTrigger::Controller, controls, field, env, hooks);
  }
  void paint() {
    QPainter painter(&target);
    view.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
};

void BM_SearchKeystrokeToRepaint(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    KeysBenchPanel panel;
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
    KeysBenchPanel panel;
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
