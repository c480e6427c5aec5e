// The real Zentile program's hot corners on an X display: the right-top corner set to switch
// desktops; from the pointer's motion into the corner (XTest, from the middle of the screen) to the
// desktop's badge mapped beside it, seen by a connection of the benchmark's own (a 52 x 46 window
// mapping on the root: no window of Zentile's lies in the corner itself). Moving back to the middle
// ends the visit and unmaps the badge between passes (not timed).
// Target: one display frame, 16.7 ms. The process's first visit is timed apart (counter first_ms).
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"
#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"

namespace {

using namespace x11_bench;

// Waits for the badge, a 52 x 46 window, to map (`mapped`) or for the window that mapped last to
// unmap on the root; false after 10 s.
bool waitForBadge(xcb_connection_t* c, bool mapped) {
  static xcb_window_t badge = XCB_WINDOW_NONE;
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
    if (!mapped) {
      if (window == badge) return true;
      continue;
    }
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    const bool isBadge = g && g->width == 52 && g->height == 46;
    std::free(g);
    if (isBadge) {
      badge = window;
      return true;
    }
  }
  return false;
}

void BM_PointerIntoTheCornerToTheBadgeMapped(benchmark::State& state) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("Zentile");
  {
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    if (f.open(QIODevice::WriteOnly)) {
      const platform::PlistDictionary settings{{"FlagHotCornerMouseGesture", platform::PlistValue::boolean(true)},
                                               {"HotCornerRightTopCorner", platform::PlistValue::integer(1)}};
      f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    }
  }
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t zentile = startZentile(dir.filePath("out.txt").toStdString());
  xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
  if (zentile <= 0 || xcb_connection_has_error(watch)) {
    state.SkipWithError("no X server, or Zentile did not start");
    if (watch) xcb_disconnect(watch);
    if (zentile > 0) stopProcesses({zentile});
    return;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(watch)).data;
  const xcb_window_t root = screen->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(watch, root, XCB_CW_EVENT_MASK, &mask);
  auto move = [&](int x, int y) {
    xcb_test_fake_input(watch, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, std::int16_t(x), std::int16_t(y), 0);
    xcb_flush(watch);
  };
  const int right = screen->width_in_pixels - 1;
  auto away = [&] {
    move(screen->width_in_pixels / 2, screen->height_in_pixels / 2);
    const bool closed = waitForBadge(watch, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return closed;
  };
  // The settings are read and the corners watched shortly after the start.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  move(screen->width_in_pixels / 2, screen->height_in_pixels / 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto firstStart = std::chrono::steady_clock::now();
  move(right, 0);
  bool ok = waitForBadge(watch, true);
  state.counters["first_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStart).count();
  ok = away() && ok;
  std::vector<double> passes;
  for (auto _ : state) {
    if (!ok) break;
    const auto start = std::chrono::steady_clock::now();
    move(right, 0);
    ok = waitForBadge(watch, true);
    passes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    ok = away() && ok;
    state.ResumeTiming();
  }
  if (!passes.empty()) {
    std::sort(passes.begin(), passes.end());
    state.counters["median_ms"] = passes[passes.size() / 2];
  }
  if (!ok) state.SkipWithError("the badge did not map and unmap");
  xcb_disconnect(watch);
  stopProcesses({zentile});
}
BENCHMARK(BM_PointerIntoTheCornerToTheBadgeMapped)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
