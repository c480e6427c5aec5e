// The window list's picture of the selected window as a selection changes: a 1000 x 700 capture
// shown in a 480 x 300 area (reduced ahead for the high-quality filter, then one layer update) and
// painted; and the thumbnail made off the main thread for the same capture.
#include <benchmark/benchmark.h>

#include <QPainter>

#include "bench/widget_bench_main.h"
#include "ui/layer_view.h"
#include "ui/window_image_view.h"

namespace {

QImage windowImageBenchCapture(QColor colour) {
  QImage capture(1000, 700, QImage::Format_ARGB32_Premultiplied);
  capture.fill(colour);
  return capture;
}

// One selection change: the new window's picture replaces the old one, then a paint.
void BM_WindowImageSelectionChange1000x700(benchmark::State& state) {
  const QImage a = windowImageBenchCapture(QColor(30, 120, 200)), b = windowImageBenchCapture(QColor(200, 80, 40));
  ui::WLWindowImageView view;
  view.resize(500, 320);
  view.blankSize = QSizeF(10, 10);
  view.maximumSize = QSizeF(480, 300);
  view.initializeWindowImage(false, false);
  view.windowSize = QSizeF(1000, 700);
  QImage target(500, 320, QImage::Format_ARGB32_Premultiplied);
  bool first = true;
  for (auto _ : state) {
    view.previewImage = first ? a : b;
    first = !first;
    view.updateWindowImage(false, false, true, false);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    ui::paintLayer(painter, view.rootLayer());
  }
}
BENCHMARK(BM_WindowImageSelectionChange1000x700)->Unit(benchmark::kMillisecond);

void BM_WindowImageThumbnail1000x700(benchmark::State& state) {
  const QImage capture = windowImageBenchCapture(QColor(30, 120, 200));
  for (auto _ : state)
    benchmark::DoNotOptimize(ui::makeWindowImageThumbnail(capture, QSizeF(1000, 700), QSizeF(480, 300), 1.0));
}
BENCHMARK(BM_WindowImageThumbnail1000x700)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
