// The window list panel at an opening, over 100 windows of 20 applications: the screen choice, the
// panel's geometry, its control layout and both filter controls (target: under 0.5 ms together);
// and the first paint of the panel with its 100 rows, from the items reloaded to the whole panel
// drawn (target: under 8 ms, half a display frame); and an opening's two paints of that panel where
// every title is new.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmapCache>
#include <QStyle>
#include <vector>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "core/localization.h"
#include "features/window_list/panel/list_filter_controls.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "ui/kept_style.h"
#include "ui/list_panel_geometry.h"

namespace {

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
  const auto records = wl_bench::hundredRecords();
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

void BM_PanelFirstPaintHundredRows(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    wl_bench::ListBenchPanel panel;
    for (auto _ : state) {
      // Each opening starts from the gathered records.
      panel.open();
      panel.paint();
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_PanelFirstPaintHundredRows)->Unit(benchmark::kMillisecond);

// An opening whose titles are all new (windows renamed or opened since), its panel drawn twice as
// a rested opening draws it: the picture before the map (rendered hidden, the painter's direction
// automatic) and the shown panel's own paint (left to right).
void BM_PanelPictureAndPaintOfNewTitles(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    wl_bench::ListBenchPanel panel;
    int round = 0;
    for (auto _ : state) {
      ++round;
      for (std::size_t i = 0; i < panel.records.size(); ++i)
        panel.records[i].title = "Document " + std::to_string(i) + ", draft " + std::to_string(round);
      panel.open();
      panel.paint(Qt::LayoutDirectionAuto);
      panel.paint(Qt::LeftToRight);
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_PanelPictureAndPaintOfNewTitles)->Unit(benchmark::kMillisecond);

// The same paint with Qt's pixmap cache emptied before each, as its trimming leaves it after a rest:
// with the application's own style (0) and with the style keeping its drawings (1), as Zentile has.
void BM_PanelFirstPaintAfterPixmapCacheTrim(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  const QString name = QApplication::style()->name();
  if (state.range(0)) ui::keepApplicationStyleDrawings();
  {
    wl_bench::ListBenchPanel panel;
    for (auto _ : state) {
      panel.open();
      QPixmapCache::clear();
      panel.paint();
    }
  }
  if (state.range(0)) QApplication::setStyle(name);
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_PanelFirstPaintAfterPixmapCacheTrim)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  core::setLocalizationTable({{"desktopFormatString", "Desktop %@"},
                              {"activeAppString_rearrangeWindowListArrayController_WindowListController", "Active"}});
  return runWidgetBenchmarks(argc, argv);
}
