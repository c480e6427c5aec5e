// The window list panel at an opening, over 100 windows of 20 applications: the screen choice, the
// panel's geometry, its control layout and both filter controls (target: under 0.5 ms together);
// and the first paint of the panel with its 100 rows, from the items reloaded to the whole panel
// drawn (target: under 8 ms, half a display frame).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "bench/widget_bench_main.h"
#include "core/localization.h"
#include "features/window_list/list_data_source.h"
#include "features/window_list/list_filter_controls.h"
#include "features/window_list/list_rebuild.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_geometry.h"
#include "ui/list_panel_view.h"

namespace {

std::vector<window_list::WindowListWindowRecord> panelBenchRecords() {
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

std::vector<MyMethod::ManagedSpaceRecord> panelBenchSpaces() {
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  for (int k = 1; k <= 4; ++k) {
    MyMethod::ManagedSpaceRecord s;
    s.id64 = k;
    s.spaceIndex = k;
    spaces.push_back(s);
  }
  return spaces;
}

platform::ScreenInfo panelBenchScreen(platform::Rect frame, std::uint32_t id) {
  platform::ScreenInfo s;
  s.frame = frame;
  s.visibleFrame = platform::Rect{frame.origin.x, frame.origin.y + 70, frame.size.width, frame.size.height - 94};
  s.displayId = id;
  return s;
}

void BM_PanelLayoutAndFilterControls(benchmark::State& state) {
  const auto records = panelBenchRecords();
  const auto spaces = panelBenchSpaces();
  window_list::ListScreenInputs screenIn;
  screenIn.displayPosition = 2;
  screenIn.screens = {panelBenchScreen(platform::Rect{0, 0, 1440, 900}, 1),
                      panelBenchScreen(platform::Rect{1440, 0, 1920, 1080}, 2)};
  screenIn.mainScreen = screenIn.screens[0];
  screenIn.pointer = platform::Point{2000, 500};
  screenIn.separateSpaces = true;
  const auto m = window_list::listPanelMetrics(1300);
  for (auto _ : state) {
    const auto screen = window_list::chooseListScreen(screenIn);
    window_list::PanelGeometryInputs in;
    in.screen = screen.frame;
    in.visible = screen.visibleFrame;
    const auto g = window_list::panelGeometry(in);
    window_list::FilterBarModels bar;
    window_list::ListLayoutInputs layoutIn;
    const auto layout = window_list::layoutListControls(g, screen.frame, layoutIn, [&](double room) {
      bar = window_list::buildFilterBar(window_list::spaceFilterEntries(spaces),
                                        window_list::appFilterEntries(records, {105, "Application 5", {}}, nullptr),
                                        room, 3, 110, m.segmentMenuIndicatorWidth, true);
      return std::pair(bar.space.width, bar.app.width);
    });
    const auto selection = window_list::selectFilterSegments(bar.space, bar.app, 3, 110, 105);
    benchmark::DoNotOptimize(layout.conditionControl);
    benchmark::DoNotOptimize(selection.appSegment);
  }
}
BENCHMARK(BM_PanelLayoutAndFilterControls)->Unit(benchmark::kMicrosecond);

struct PanelBenchHooks : window_list::ListViewHooks {
  ui::WLCollectionView* view = nullptr;
  window_list::ListDataSource* source = nullptr;
  void reloadCollection(std::size_t n) override { source->reload(*view, n); }
  void selectionDidChange() override {}
};

void BM_PanelFirstPaintHundredRows(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    auto records = panelBenchRecords();
    window_list::PanelGeometryInputs in;
    in.screen = platform::Rect{0, 0, 1440, 900};
    in.visible = platform::Rect{0, 70, 1440, 806};
    const auto g = window_list::panelGeometry(in);
    const auto layout = window_list::layoutListControls(g, in.screen, {}, nullptr);
    window_list::ListModel model;
    ui::WLPanelView view(1300);
    view.setAppearanceType(1);
    view.resize(qRound(g.panelWidth), qRound(g.panelHeight));
    ui::WLCollectionView collection(1300, &view);
    collection.setGeometry(0, qRound(g.panelHeight - g.listHeight), qRound(g.listWidth), qRound(g.listHeight));
    window_list::CollectionIconSource icons(collection, [](const window_list::WindowListWindowRecord&) {
      QImage i(64, 64, QImage::Format_ARGB32_Premultiplied);
      i.fill(Qt::darkCyan);
      return i;
    });
    window_list::ListDataSource source(model);
    collection.setDataSource(&source);
    window_list::ListEnvironment env;
    env.icons = &icons;
    env.item = {7, 0, 100};
    window_list::FilterControls controls;
    controls.conditions.order = window_list::kOrderApplicationName;
    window_list::SearchField field;
    PanelBenchHooks hooks;
    hooks.view = &collection;
    hooks.source = &source;
    QImage target(qRound(g.panelWidth), qRound(g.panelHeight), QImage::Format_ARGB32_Premultiplied);
    (void)layout;
    for (auto _ : state) {
      // Each opening starts from the gathered records.
      model.open(&records);
      window_list::rebuildList(model, window_list::ListTrigger::Controller, controls, field, env, hooks);
      QPainter painter(&target);
      view.render(&painter);
      painter.end();
      benchmark::DoNotOptimize(target.constBits());
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_PanelFirstPaintHundredRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  core::setLocalizationTable({{"desktopFormatString", "Desktop %@"},
                              {"activeAppString_rearrangeWindowListArrayController_WindowListController", "Active"}});
  return runWidgetBenchmarks(argc, argv);
}
