// The desktop-windows grid: the sizing rule with the flow layout of 100 items (every item frame and
// the content size; target under 0.2 ms), and the set-up and paint of one cell whose thumbnail is a
// 1000 x 700 capture (target under 1 ms).
#include <benchmark/benchmark.h>

#include <QPainter>

#include "bench/widget_bench_main.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/item_view.h"
#include "ui/layer_view.h"

namespace {

void BM_DesktopWindowsSizingAndLayout100(benchmark::State& state) {
  for (auto _ : state) {
    // Scale 0 with a minimum of 3 columns forces the shrinking search.
    const auto sized =
        desktop_windows::imageParameters(0, platform::Rect(0, 0, 1440, 900), 1.6, 3, MyMethod::kSystemVersion10_13);
    desktop_windows::DWFlowLayout layout;
    const double b = sized.imageBlank, s = desktop_windows::gridSpacingForBlank(b);
    layout.itemSize = {sized.imageSize.width + 2 * b, sized.imageSize.height + 2 * b + 22};
    layout.minimumInteritemSpacing = s;
    layout.minimumLineSpacing = s;
    layout.layoutColumn = 3;
    layout.headerReferenceSize = {0, 30};
    layout.sectionInset = {s, 0, 13, 0};
    const std::vector<std::int64_t> counts{60, 40};
    double sum = 0;
    for (std::int64_t section = 0; section < 2; ++section) {
      for (std::int64_t i = 0; i < counts[static_cast<std::size_t>(section)]; ++i) {
        sum += desktop_windows::itemFrame(layout, counts, section, i)->origin.y;
      }
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(desktop_windows::contentSize(layout, counts));
  }
}
BENCHMARK(BM_DesktopWindowsSizingAndLayout100);

void BM_DesktopWindowsCellSetUpAndPaint1000x700(benchmark::State& state) {
  QImage capture(1000, 700, QImage::Format_ARGB32_Premultiplied);
  capture.fill(QColor(30, 120, 200));
  desktop_windows::DesktopWindowItem record;
  record.hotKeyScreenID = 1;
  record.windowScreenID = 1;
  record.rect = platform::Rect(0, 0, 1000, 700);
  record.size = platform::Size{186, 130};
  record.image = capture;
  record.noImage = false;
  record.title = "A window";
  desktop_windows::setShowMask(1 | 2 | 8 | 32);
  desktop_windows::DWCollectionViewItemView view;
  view.resize(230, 174);
  QImage target(230, 174, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    view.initialize(QSizeF(208, 130), 11, 1.0, 52, 14, 1, &record);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    ui::paintLayer(painter, view.rootLayer());
  }
}
BENCHMARK(BM_DesktopWindowsCellSetUpAndPaint1000x700);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
