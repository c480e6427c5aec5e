// The real Zentile program's window list on an X display with 100 windows (20 client processes of 5
// managed windows): from the hot key's press (Alt-Tab through XTest, Alt held) to the list panel
// mapped, seen by a connection of the benchmark's own (a window at least 600 wide mapping on the
// root). Escape closes the list between passes (not timed). Target: one display frame, 16.7 ms. The
// process's first opening is timed apart (counter first_ms).
// Runs under scripts/test's private display or any X11 desktop whose manager leaves Alt-Tab free.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"
#include "platform/keys.h"
#include "platform/x11/x11_backend.h"

namespace {

using namespace x11_bench;

constexpr int kOpenClients = 20;

// Twenty processes of five titled windows each.
const TitledWindowsClient kOpenBenchClient("Open", "open", "Open");

// Waits for a window at least 600 wide to map (`mapped`) or unmap on the root; false after 10 s.
bool waitForLargeWindow(xcb_connection_t* c, bool mapped) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    const int type = e->response_type & 0x7f;
    xcb_window_t window = XCB_WINDOW_NONE;
    if (mapped && type == XCB_MAP_NOTIFY) window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
    if (!mapped && type == XCB_UNMAP_NOTIFY) window = reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window;
    std::free(e);
    if (window == XCB_WINDOW_NONE) continue;
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool large = g && g->width >= 600;
    std::free(g);
    if (large) return true;
  }
  return false;
}

void BM_HotKeyToListPanelMappedHundredWindows(benchmark::State& state) {
  const std::vector<pid_t> clients = startTitledWindowsClients(kOpenBenchClient, kOpenClients);
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t zentile = startZentile(dir.filePath("out.txt").toStdString());
  const bool started = zentile > 0;
  auto stop = [&] {
    if (started) stopProcesses({zentile});
    stopProcesses(clients);
  };
  auto backend = platform::x11::X11Backend::create();
  xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
  if (!started || !backend || xcb_connection_has_error(watch)) {
    state.SkipWithError("no X server, or Zentile did not start");
    if (watch) xcb_disconnect(watch);
    stop();
    return;
  }
  // The tracking takes the clients' windows in before the first opening.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(watch)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(watch, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(watch);
  auto& x = backend->context();
  const xcb_keycode_t alt = x.keyboard.keycodeForVirtualKey(platform::kVK_Option);
  const xcb_keycode_t tab = x.keyboard.keycodeForVirtualKey(platform::kVK_Tab);
  const xcb_keycode_t escape = x.keyboard.keycodeForVirtualKey(platform::kVK_Escape);
  auto press = [&] {
    x.input.key(alt, true);
    x.input.key(tab, true);
    x.connection.flush();
    return waitForLargeWindow(watch, true);
  };
  auto close = [&] {
    x.input.key(tab, false);
    x.input.key(escape, true);
    x.input.key(escape, false);
    x.input.key(alt, false);
    x.connection.flush();
    const bool closed = waitForLargeWindow(watch, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return closed;
  };
  // The first opening of the process builds the panel's native windows, loads fonts and icons:
  // measured apart, like the overlay's benchmark leaves its first opening out.
  const auto firstStart = std::chrono::steady_clock::now();
  bool ok = press();
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
  ok = close() && ok;
  // Each pass's time besides the mean: on a loaded machine a few passes wait for the processor.
  std::vector<double> passes;
  for (auto _ : state) {
    if (!ok) break;
    const auto start = std::chrono::steady_clock::now();
    ok = press();
    passes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    ok = close() && ok;
    state.ResumeTiming();
  }
  if (!passes.empty()) {
    std::sort(passes.begin(), passes.end());
    state.counters["median_ms"] = passes[passes.size() / 2];
  }
  if (!ok) state.SkipWithError("the list panel did not map and close (is Alt-Tab free?)");
  xcb_disconnect(watch);
  backend.reset();
  stop();
}
BENCHMARK(BM_HotKeyToListPanelMappedHundredWindows)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
