// The real Zentile program's focus keys on an X display with 50 windows (two side by side in
// front, 48 of twelve more processes stacked behind them lower down): from the key's press
// (Option-Command-Right or -Left, Alt+Super through XTest) to the root's _NET_ACTIVE_WINDOW naming
// the window beside, read by a connection of the benchmark's own. Each press scans all 50 windows.
// The two directions alternate, so every pass moves the focus. Runs under scripts/test's private
// display or any X11 desktop whose manager leaves Alt+Super with the arrows free.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xcb/xcb.h>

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
#include "platform/keys.h"
#include "platform/x11/x11_backend.h"

namespace {

using namespace x11_bench;

// The root's _NET_ACTIVE_WINDOW.
xcb_window_t focusBenchActive(xcb_connection_t* c, xcb_window_t root, xcb_atom_t active) {
  auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t w = XCB_WINDOW_NONE;
  if (r && xcb_get_property_value_length(r) >= 4) w = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
  std::free(r);
  return w;
}

// Waits for the root's _NET_ACTIVE_WINDOW to name `target`; false after 10 s.
bool focusBenchWaitForActive(xcb_connection_t* c, xcb_window_t root, xcb_atom_t active, xcb_window_t target) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    const bool changed = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                         reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == active;
    std::free(e);
    if (changed && focusBenchActive(c, root, active) == target) return true;
  }
  return focusBenchActive(c, root, active) == target;
}

void BM_FocusKeyToActiveWindowFiftyWindows(benchmark::State& state) {
  TitledWindowsClient pairLook("FocusPair");
  pairLook.windows = 2;
  pairLook.legacyName = true;
  TitledWindowsClient restLook("FocusRest");
  restLook.windows = 4;
  restLook.legacyName = true;
  restLook.width = 250;
  restLook.height = 100;
  std::vector<pid_t> clients{startTitledWindowsClient(pairLook, 0)};
  for (int i = 1; i <= 12; ++i) clients.push_back(startTitledWindowsClient(restLook, i));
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
  xcb_window_t left = 0, right = 0;
  waitUntil([&] { return (left = findWindow("^FocusPair 0.0$")) && (right = findWindow("^FocusPair 0.1$")); });
  if (!started || !backend || xcb_connection_has_error(watch) || !left || !right) {
    state.SkipWithError(!started ? "Zentile did not start" : !left || !right ? "no windows" : "no X server");
    if (watch) xcb_disconnect(watch);
    stop();
    return;
  }
  // The pair level at the top, the rest stacked lower down, behind them.
  run("xdotool search --name '^FocusRest ' | while read w; do xdotool windowmove $w 40 700; done");
  run("xdotool windowmove " + std::to_string(left) + " 100 100 windowmove " + std::to_string(right) + " 1300 100");
  run("xdotool windowactivate --sync " + std::to_string(right) + " windowactivate --sync " + std::to_string(left));
  // The tracking takes the windows in before the first press.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(watch)).data->root;
  const xcb_atom_t active = internAtom(watch, "_NET_ACTIVE_WINDOW");
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(watch, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(watch);
  auto& x = backend->context();
  const xcb_keycode_t alt = x.keyboard.keycodeForVirtualKey(platform::kVK_Option);
  const xcb_keycode_t super = x.keyboard.keycodeForVirtualKey(platform::kVK_Command);
  const xcb_keycode_t toRight = x.keyboard.keycodeForVirtualKey(platform::kVK_RightArrow);
  const xcb_keycode_t toLeft = x.keyboard.keycodeForVirtualKey(platform::kVK_LeftArrow);
  bool leftActive = focusBenchActive(watch, root, active) == left;
  auto press = [&] {
    const xcb_keycode_t arrow = leftActive ? toRight : toLeft;
    x.input.key(alt, true);
    x.input.key(super, true);
    x.input.key(arrow, true);
    x.input.key(arrow, false);
    x.input.key(super, false);
    x.input.key(alt, false);
    x.connection.flush();
    const bool moved = focusBenchWaitForActive(watch, root, active, leftActive ? right : left);
    leftActive = !leftActive;
    return moved;
  };
  bool ok = leftActive;
  std::vector<double> passes;
  for (auto _ : state) {
    if (!ok) break;
    const auto start = std::chrono::steady_clock::now();
    ok = press();
    passes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state.ResumeTiming();
  }
  if (!passes.empty()) {
    std::sort(passes.begin(), passes.end());
    state.counters["median_ms"] = passes[passes.size() / 2];
  }
  if (!ok) state.SkipWithError("the focus did not move between the pair (are Alt+Super and the arrows free?)");
  xcb_disconnect(watch);
  backend.reset();
  stop();
}
BENCHMARK(BM_FocusKeyToActiveWindowFiftyWindows)->Iterations(benchIterations(30))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
