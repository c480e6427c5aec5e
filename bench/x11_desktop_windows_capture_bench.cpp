// The desktop-windows capture of a 1000 x 700 window on a real X display (run under scripts/test's
// private display or any X11 desktop with an EWMH window manager): the thumbnail and preview capture
// with the window's associated windows, then the thumbnail scaled to a 208 x 130 grid (target under
// 5 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

#include "features/desktop_windows/capture/thumbnail_capture.h"
#include "platform/window_server.h"
#include "platform/x11/x11_backend.h"

namespace {

using namespace platform;
using namespace platform::x11;

X11Backend* gCaptureBackend = nullptr;

bool captureWaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    gCaptureBackend->connection().pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A managed, titled 1000 x 700 window of our own, striped so the image is not one colour.
xcb_window_t makeCaptureWindow(xcb_connection_t* c) {
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t win = xcb_generate_id(c);
  const std::uint32_t values[] = {s->white_pixel};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, win, s->root, 40, 40, 1000, 700, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
  const char title[] = "Bench desktop windows capture";
  Connection& conn = gCaptureBackend->connection();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, conn.ewmh()->_NET_WM_NAME, conn.ewmh()->UTF8_STRING, 8,
                      sizeof title - 1, title);
  xcb_map_window(c, win);
  xcb_flush(c);
  return win;
}

void paintStripes(xcb_connection_t* c, xcb_window_t win) {
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const std::uint32_t black[] = {s->black_pixel};
  xcb_create_gc(c, gc, win, XCB_GC_FOREGROUND, black);
  for (int y = 0; y < 700; y += 20) {
    const xcb_rectangle_t r{0, std::int16_t(y), 1000, 10};
    xcb_poly_fill_rectangle(c, win, gc, 1, &r);
  }
  xcb_free_gc(c, gc);
  xcb_flush(c);
}

void BM_DesktopWindowsCaptureAndScale1000x700(benchmark::State& state) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const xcb_window_t w = makeCaptureWindow(c);
  if (!captureWaitUntil([&] {
        auto f = gCaptureBackend->context().windows.facts(w);
        return f && f->viewable && f->extents.top > 0;
      })) {
    state.SkipWithError("the window was not shown");
    xcb_disconnect(c);
    return;
  }
  paintStripes(c, w);
  gCaptureBackend->connection().sync();
  const double unlimited = std::numeric_limits<double>::max();
  const std::vector<Rect> screens{Rect(0, 0, 1e5, 1e5)};
  for (auto _ : state) {
    const auto capture =
        desktop_windows::desktopWindowsWindowImage(windowServer(), w, false, {unlimited, unlimited}, screens);
    if (capture.thumbnail.isNull()) {
      state.SkipWithError("no image");
      break;
    }
    const QImage thumbnail = desktop_windows::scaledThumbnail(
        capture.thumbnail, desktop_windows::thumbnailSizeFor(capture.rect.size, {208, 130}));
    benchmark::DoNotOptimize(thumbnail.constBits());
  }
  xcb_destroy_window(c, w);
  xcb_flush(c);
  xcb_disconnect(c);
}
BENCHMARK(BM_DesktopWindowsCaptureAndScale1000x700)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  auto backend = X11Backend::create();
  if (!backend) {
    std::fprintf(stderr, "x11_desktop_windows_capture_bench: no X display\n");
    return 1;
  }
  gCaptureBackend = backend.get();
  backend->install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
