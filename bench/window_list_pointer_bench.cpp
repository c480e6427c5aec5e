// The open window list's pointer over 100 windows of 20 applications, each to the list (or the
// preview) repainted (target: under one display frame, 16.7 ms): a hover step (the pointer moves
// onto another row, which is selected, scrolled into sight and painted), a wheel step (the
// distance stepping, the selection and the paint) and one frame of the expanding preview (the
// panel moved and resized, its picture of an 1600 x 1000 window painted at that size). One poll of
// the preview's hand-over judges the chosen window, last of 100 on-screen windows that do not cover
// it, in front (it runs every 0.02 s while the picture waits).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <string>
#include <vector>

#include "bench/widget_bench_main.h"
#include "bench/window_list_bench_fixture.h"
#include "core/localization.h"
#include "core/stacking/front_window_wait.h"
#include "features/window_list/input/list_scroll_stepping.h"
#include "features/window_list/panel/list_expanded_preview.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "ui/list_preview_panel_view.h"

namespace {

// Hovering selects the row under the pointer, as the list's delegate does.
struct PointerBenchHover : ui::WLCollectionViewDelegate {
  window_list::ListModel* model = nullptr;
  window_list::ListDataSource* source = nullptr;
  int selections = 0, moves = 0, paths = 0;
  void mouseMovedInWLCollectionView(ui::WLCollectionView& view, QPointF location, double, bool) override {
    ++moves;
    const auto path = view.indexPathForPoint(location);
    if (path) ++paths;
    if (!path || view.mouseMovedChangeSelectionIndexPath == path) return;
    if (const window_list::WindowListItem* item = source->itemAt(*path))
      for (std::size_t i = 0; i < model->items.size(); ++i)
        if (&model->items[i] == item && i != model->selection) {
          model->selection = i;
          source->selectInView(view);
          view.scrollToItem(std::nullopt);
          ++selections;
        }
    view.mouseMovedChangeSelectionIndexPath = path;
  }
};

void BM_HoverStepToRepaint(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    wl_bench::ListBenchPanel panel(true);
    PointerBenchHover hover;
    hover.model = &panel.model;
    hover.source = &panel.source;
    panel.collection.setMyDelegate(&hover);
    panel.view.show();  // the rows take the pointer once shown
    QWidget* vp = panel.collection.viewport();
    // Between the second and the fourth row of the first section.
    const auto centre = [&](std::size_t item) {
      const QRectF f = panel.collection.layout().item(0, item)->frame;
      return QPointF(f.center().x(), f.center().y() - panel.collection.visibleRect().y()).toPoint();
    };
    const QPoint rows[] = {centre(1), centre(3)};
    int k = 0;
    for (auto _ : state) {
      const QPoint at = rows[k++ % 2];
      QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(vp, &move);
      panel.paint();
    }
    if (hover.selections == 0)
      state.SkipWithError(("hovering selected nothing: " + std::to_string(hover.moves) + " moves, " +
                           std::to_string(hover.paths) + " on rows")
                              .c_str());
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_HoverStepToRepaint)->Unit(benchmark::kMillisecond);

void BM_WheelStepToRepaint(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    wl_bench::ListBenchPanel panel(true);
    window_list::ListScrollState scroll;
    const window_list::ListScrollSettings settings{0, 1, false, 0, false, false};
    double t = 0;
    for (auto _ : state) {
      window_list::ListScrollEvent e;
      e.deltaY = -1;
      e.timestamp = t += 0.5;
      const auto out = window_list::listScrollWheel(scroll, e, settings, false, panel.model.items.size(),
                                                    panel.model.selection, nullptr, 0);
      if (out.select) panel.model.selection = *out.select;
      panel.source.selectInView(panel.collection);
      panel.collection.scrollToItem(std::nullopt);
      panel.paint();
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_WheelStepToRepaint)->Unit(benchmark::kMillisecond);

void BM_ExpandingPreviewFrame(benchmark::State& state) {
  platform::VirtualRuntime runtime;
  platform::installRuntime(&runtime);
  {
    ui::WLPreviewPanelView view;
    QImage picture(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkYellow);
    view.resize(400, 300);
    view.updatePreviewImage(picture, false, false);
    const platform::Rect from = ui::WLPreviewPanelView::previewRectFromRect({500, 300, 240, 150});
    const platform::Rect to = ui::WLPreviewPanelView::previewRectFromRect({100, 100, 1600, 1000});
    QImage target(1656, 1056, QImage::Format_ARGB32_Premultiplied);
    int k = 0;
    for (auto _ : state) {
      // The frames of a 0.28-s move at 60 a second, the larger half of them.
      const double v = 0.5 + 0.5 * (k++ % 17) / 16.0;
      const platform::Rect f = window_list::mixFrames(from, to, v);
      view.resize(qRound(f.size.width), qRound(f.size.height));
      view.updateRim();
      target.fill(Qt::transparent);
      QPainter painter(&target);
      view.render(&painter);
      painter.end();
      benchmark::DoNotOptimize(target.constBits());
    }
  }
  platform::installRuntime(nullptr);
}
BENCHMARK(BM_ExpandingPreviewFrame)->Unit(benchmark::kMillisecond);

void BM_HandOverPollOver100Windows(benchmark::State& state) {
  std::vector<MyMethod::FrontWaitWindow> list;
  for (int i = 0; i < 100; ++i)
    list.push_back({i + 1, 100 + i % 20, 0, "Application", platform::Rect(20.0 * (i % 10), 2000.0 + 30 * i, 300, 20)});
  MyMethod::PreviewWaitProbe probe;
  probe.inFront = [&list](const MyMethod::PreviewCloseWaitRecord& r) {
    MyMethod::FrontWaitQuery q;
    q.number = r.number;
    q.pid = r.pid;
    q.rect = r.rect;
    q.associatedWindows = [](std::int32_t w) { return std::vector<std::int32_t>{w}; };
    return MyMethod::windowIsInFront(q, list);
  };
  probe.screenRect = [](std::int32_t) { return platform::Rect(100, 100, 800, 600); };
  for (auto _ : state) {
    MyMethod::PreviewCloseWaitRecord r;
    r.number = 100;
    r.pid = 119;
    r.rect = platform::Rect(100, 100, 800, 600);
    benchmark::DoNotOptimize(MyMethod::previewClosePoll(r, probe));
  }
}
BENCHMARK(BM_HandOverPollOver100Windows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  core::setLocalizationTable({{"desktopFormatString", "Desktop %@"}});
  return runWidgetBenchmarks(argc, argv);
}
