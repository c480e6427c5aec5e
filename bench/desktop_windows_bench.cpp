// The desktop-windows grid: the sizing rule with the flow layout of 100 items (every item frame and
// the content size; target under 0.2 ms), the set-up and paint of one cell whose thumbnail is a
// 1000 x 700 capture (target under 1 ms), and one window's picture (a view into its display's, as
// cut) scaled to its thumbnail (Args: the window's and the thumbnail's pixel sizes; the grid's
// 100-window benchmarks scale 320 x 200 to 150 x 94), beside Qt's smooth scale of the same; and
// the fingerprints of 100 windows of 320 x 200 spread over a 1920 x 1080 display picture, as an
// opening works them out to find the thumbnails it kept (the picture's tiles each once).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <vector>

#include "bench/widget_bench_main.h"
#include "features/desktop_windows/capture/thumbnail_capture.h"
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

namespace {

// A window's pixels inside a display-sized picture (no two neighbours alike), and its view.
struct WindowPicture {
  explicit WindowPicture(const benchmark::State& state)
      : display(1920, 1080, QImage::Format_RGB32),
        window(display.constBits(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
               display.bytesPerLine(), display.format()),
        target(static_cast<int>(state.range(2)), static_cast<int>(state.range(3))) {
    for (int y = 0; y < display.height(); ++y)
      for (int x = 0; x < display.width(); ++x)
        display.setPixel(x, y, 0xff000000u | static_cast<unsigned>(x * 2749 + y * 7919));
  }
  QImage display, window;
  QSize target;
};

void thumbnailSizes(benchmark::internal::Benchmark* b) {
  b->Args({320, 200, 150, 94})->Args({320, 200, 208, 130})->Args({640, 400, 150, 94})->Args({1920, 1050, 208, 114});
  // Qt's smooth scale shares a large picture out to its thread pool: the process's CPU counts it.
  b->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
}

void BM_DesktopWindowsThumbnailScale(benchmark::State& state) {
  const WindowPicture picture(state);
  const platform::Size size{static_cast<double>(picture.target.width()), static_cast<double>(picture.target.height())};
  for (auto _ : state) benchmark::DoNotOptimize(desktop_windows::scaledThumbnail(picture.window, size));
}
BENCHMARK(BM_DesktopWindowsThumbnailScale)->Apply(thumbnailSizes);

void BM_DesktopWindowsThumbnailQtSmoothScale(benchmark::State& state) {
  const WindowPicture picture(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(picture.window.scaled(picture.target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
BENCHMARK(BM_DesktopWindowsThumbnailQtSmoothScale)->Apply(thumbnailSizes);

void BM_DesktopWindowsPictureFingerprints100(benchmark::State& state) {
  QImage display(1920, 1080, QImage::Format_RGB32);
  for (int y = 0; y < display.height(); ++y)
    for (int x = 0; x < display.width(); ++x)
      display.setPixel(x, y, 0xff000000u | static_cast<unsigned>(x * 2749 + y * 7919));
  // Ten rows of ten, each window overlapping its neighbours, most of the display covered.
  std::vector<QRect> windows;
  for (int row = 0; row < 10; ++row)
    for (int column = 0; column < 10; ++column) windows.emplace_back(column * 160, row * 88, 320, 200);
  for (auto _ : state) {
    desktop_windows::PictureTiles tiles(display);
    for (const QRect& window : windows) benchmark::DoNotOptimize(tiles.fingerprint(window));
  }
}
BENCHMARK(BM_DesktopWindowsPictureFingerprints100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
