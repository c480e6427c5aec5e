// X11 backend speed on a real display (run under scripts/test's private display or any X11 desktop
// with an EWMH window manager): the window list of 50 windows with frames and titles, the same three
// facts read one attribute at a time through accessibility (target: within 2x of the list), and the
// image of a 1000 x 700 window.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/accessibility.h"
#include "platform/window_server.h"
#include "platform/x11/x11_backend.h"

namespace {

using namespace platform;
using namespace platform::x11;

X11Backend* gBackend = nullptr;

// Windows of our own client: managed, titled and owned by this process.
class Windows {
 public:
  Windows() : c_(xcb_connect(nullptr, nullptr)) {}
  ~Windows() {
    for (xcb_window_t w : made_) xcb_destroy_window(c_, w);
    xcb_flush(c_);
    xcb_disconnect(c_);
  }
  xcb_window_t make(const std::string& title, int x, int y, int w, int h) {
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_window_t win = xcb_generate_id(c_);
    const std::uint32_t values[] = {s->white_pixel};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, win, s->root, std::int16_t(x), std::int16_t(y), std::uint16_t(w),
                      std::uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                      values);
    Connection& conn = gBackend->connection();
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, win, conn.ewmh()->_NET_WM_NAME, conn.ewmh()->UTF8_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    const std::uint32_t pid = std::uint32_t(::getpid());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, win, conn.ewmh()->_NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &pid);
    const char cls[] = "bench\0Bench";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
    xcb_map_window(c_, win);
    xcb_flush(c_);
    made_.push_back(win);
    return win;
  }
  // Stripes, so the image is not one colour.
  void paint(xcb_window_t win, int w, int h) {
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_gcontext_t gc = xcb_generate_id(c_);
    const std::uint32_t black[] = {s->black_pixel};
    xcb_create_gc(c_, gc, win, XCB_GC_FOREGROUND, black);
    for (int y = 0; y < h; y += 20) {
      const xcb_rectangle_t r{0, std::int16_t(y), std::uint16_t(w), 10};
      xcb_poly_fill_rectangle(c_, win, gc, 1, &r);
    }
    xcb_free_gc(c_, gc);
    xcb_flush(c_);
  }
  const std::vector<xcb_window_t>& made() const { return made_; }

 private:
  xcb_connection_t* c_;
  std::vector<xcb_window_t> made_;
};

bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    gBackend->connection().pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Every round of the list and of the accessibility reads below begins as a new turn of the event
// loop. The backend keeps what it read of each window until an event says the window changed, so
// the rounds measure the reads of windows that did not change since (the common case: a list of
// 50 windows of which one moved reads that one from the server).
void startFreshTurn() { gBackend->connection().noteChange(); }

void BM_WindowListOf50(benchmark::State& state) {
  Windows windows;
  for (int i = 0; i < 50; ++i) windows.make("Bench window " + std::to_string(i), 20 + 10 * i, 20 + 8 * i, 300, 200);
  const bool listed = waitUntil([&] {
    int n = 0;
    for (const auto& info : platform::windowServer().windowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, 0))
      n += info.ownerPid == ::getpid();
    return n == 50;
  });
  if (!listed) {
    state.SkipWithError("the window manager did not list 50 windows");
    return;
  }
  for (auto _ : state) {
    startFreshTurn();
    auto list = platform::windowServer().windowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, 0);
    benchmark::DoNotOptimize(list.data());
  }
}
BENCHMARK(BM_WindowListOf50)->Unit(benchmark::kMillisecond);

// Title, position and size of the same 50 windows, three attribute reads per window, as a feature
// walking an application's windows does (the second and third read of a window reuse the first's).
void BM_AccessibilityTitlePositionSizeOf50(benchmark::State& state) {
  Windows windows;
  for (int i = 0; i < 50; ++i) windows.make("Bench window " + std::to_string(i), 20 + 10 * i, 20 + 8 * i, 300, 200);
  const bool listed = waitUntil([&] {
    int n = 0;
    for (const auto& info : platform::windowServer().windowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, 0))
      n += info.ownerPid == ::getpid();
    return n == 50;
  });
  if (!listed) {
    state.SkipWithError("the window manager did not list 50 windows");
    return;
  }
  std::vector<AXElement> elements;
  for (xcb_window_t w : windows.made()) elements.push_back(makeElement(ElementKind::Window, w, ::getpid()));
  auto& ax = platform::accessibility();
  for (auto _ : state) {
    startFreshTurn();
    for (const AXElement& e : elements) {
      AXValue title, position, size;
      if (ax.copyAttributeValue(e, "AXTitle", title) != AXError::Success ||
          ax.copyAttributeValue(e, "AXPosition", position) != AXError::Success ||
          ax.copyAttributeValue(e, "AXSize", size) != AXError::Success) {
        state.SkipWithError("a read failed");
        return;
      }
      benchmark::DoNotOptimize(title);
      benchmark::DoNotOptimize(position);
      benchmark::DoNotOptimize(size);
    }
  }
}
BENCHMARK(BM_AccessibilityTitlePositionSizeOf50)->Unit(benchmark::kMillisecond);

void BM_CaptureWindow1000x700(benchmark::State& state) {
  Windows windows;
  const xcb_window_t w = windows.make("Bench capture", 40, 40, 1000, 700);
  if (!waitUntil([&] {
        auto f = gBackend->context().windows.facts(w);
        return f && f->viewable && f->extents.top > 0;
      })) {
    state.SkipWithError("the window was not shown");
    return;
  }
  windows.paint(w, 1000, 700);
  gBackend->connection().sync();
  for (auto _ : state) {
    QImage image = platform::windowServer().windowListCreateImageFromArray(rectNull(), {w}, kCGWindowImageDefault);
    if (image.isNull()) {
      state.SkipWithError("no image");
      return;
    }
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_CaptureWindow1000x700)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  auto backend = X11Backend::create();
  if (!backend) {
    std::fprintf(stderr, "x11_windows_bench: no X display\n");
    return 1;
  }
  gBackend = backend.get();
  backend->install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
