// The thumbnail grid's layout of 100 items (sizing plus every item frame and z-index) and the
// painting of one item whose window image is a 1000 x 700 capture (scaled once; the item's layers
// kept as one painted image until they change), unchanged and changed between frames.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>

#include "bench/widget_bench_main.h"
#include "ui/layer_view.h"
#include "ui/thumbnail_item_view.h"
#include "ui/thumbnail_metrics.h"

namespace {

void BM_ThumbnailGridLayout100(benchmark::State& state) {
  for (auto _ : state) {
    ui::ThumbnailGridMetrics m;
    m.aspectRatio = 1.6;
    m.showTitles = true;
    // Scale 0 on a 1920-point row forces the shrinking search.
    ui::updateThumbnailGridMetrics(m, 0, -1, {1920, 1080}, {1920, 1080}, 0.25);
    ui::ThumbnailLine line{m.itemSize, 8, 100, true, false};
    double sum = 0;
    for (int i = 0; i < 100; ++i) sum += ui::thumbnailLineItemFrame(line, i).x() + ui::thumbnailLineZIndex(line, i);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(ui::thumbnailLineContentSize(line));
  }
}
BENCHMARK(BM_ThumbnailGridLayout100);

void BM_ThumbnailItemPaint1000x700(benchmark::State& state) {
  QImage capture(1000, 700, QImage::Format_ARGB32_Premultiplied);
  capture.fill(QColor(30, 120, 200));
  ui::ThumbnailItemRecord record;
  record.rect = QRectF(0, 0, 1000, 700);
  record.size = QSizeF(286, 200);
  record.image = capture;
  record.title = QStringLiteral("A window");
  ui::ThumbnailItemView::setShowMask(1 | 2 | 32);
  ui::ThumbnailItemView view;
  view.resize(326, 264);
  view.initialize(QSizeF(286, 200), 20, 1.0, 50, 15, &record);
  QImage target(326, 264, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter painter(&target);
    ui::paintLayer(painter, view.rootLayer());
  }
  state.counters["scalings"] = view.imageScaleCount();
}
BENCHMARK(BM_ThumbnailItemPaint1000x700);

// The same item repainted after a change every time (the selection toggles), so its kept image is
// painted afresh on each frame: the cost of every paint while it changes. The pieces that do not
// change (shadow, background, borders, the clipped image) are kept and blitted.
void repaintChangedItem(benchmark::State& state, double scale) {
  QImage capture(1000, 700, QImage::Format_ARGB32_Premultiplied);
  capture.fill(QColor(30, 120, 200));
  ui::ThumbnailItemRecord record;
  record.rect = QRectF(0, 0, 1000, 700);
  record.size = QSizeF(286, 200);
  record.image = capture;
  record.title = QStringLiteral("A window");
  record.minimized = true;
  ui::ThumbnailItemView::setShowMask(1 | 2 | 32);
  ui::ThumbnailItemView view;
  view.resize(326, 264);
  view.initialize(QSizeF(286, 200), 20, scale, 50, 15, &record);
  QImage target(static_cast<int>(326 * scale), static_cast<int>(264 * scale), QImage::Format_ARGB32_Premultiplied);
  target.setDevicePixelRatio(scale);
  bool selected = false;
  for (auto _ : state) {
    selected = !selected;
    view.setSelected(selected);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    ui::paintLayer(painter, view.rootLayer());
  }
  state.counters["scalings"] = view.imageScaleCount();
}

void BM_ThumbnailItemRepaintChanged1000x700(benchmark::State& state) { repaintChangedItem(state, 1); }
BENCHMARK(BM_ThumbnailItemRepaintChanged1000x700);

// On a display of two pixels a point.
void BM_ThumbnailItemRepaintChangedRetina1000x700(benchmark::State& state) { repaintChangedItem(state, 2); }
BENCHMARK(BM_ThumbnailItemRepaintChangedRetina1000x700);

// A frame of the magnification: the moving image, rim and icon are painted afresh each frame.
void BM_ThumbnailItemPaintWhileMagnifying1000x700(benchmark::State& state) {
  QImage capture(1000, 700, QImage::Format_ARGB32_Premultiplied);
  capture.fill(QColor(30, 120, 200));
  ui::ThumbnailItemRecord record;
  record.rect = QRectF(0, 0, 1000, 700);
  record.size = QSizeF(286, 200);
  record.image = capture;
  record.title = QStringLiteral("A window");
  ui::ThumbnailItemView::setShowMask(1 | 2 | 32);
  ui::ThumbnailItemView view;
  view.resize(326, 264);
  view.initialize(QSizeF(286, 200), 20, 1.0, 50, 15, &record);
  view.magnifyImage(true);  // its animation stays registered: no event loop steps it here
  QImage target(326, 264, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(Qt::transparent);
    QPainter painter(&target);
    ui::paintLayer(painter, view.rootLayer());
  }
}
BENCHMARK(BM_ThumbnailItemPaintWhileMagnifying1000x700);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
