// The menu-bar pop-up of the real Zentile program over a GTK program whose menu bar holds a menu
// of 200 items, read over the desktop's accessibility bus (AT-SPI): from the pop-up's key
// (Shift+Super+1 through XTest) to the pop-up's window mapped and painted whole, as the X server
// reports them to a connection of the benchmark's own (`mapped_ms`, `painted_ms`), and from the key
// that opens the 200-item menu to its window standing at its full height with every item read
// (`submenu_ms`). Runs under scripts/test's private display and session bus (it starts the
// accessibility bus there).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <QDir>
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
#include "bench/x11_gtk_menu_client.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kMenuKeysymShift = 0xffe1, kMenuKeysymSuper = 0xffeb, kMenuKeysym1 = 0x31,
                        kMenuKeysymEscape = 0xff1b, kMenuKeysymDown = 0xff54, kMenuKeysymRight = 0xff53;
constexpr int kMenuItems = 200;

double menuMedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The tallest viewable window of `pid` among the root's children, its height (0 when none).
int tallestWindowOf(xcb_connection_t* c, std::uint32_t pid) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr);
  const xcb_atom_t netPid = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(atom);
  int tallest = 0;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return 0;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    const bool shown = a && a->override_redirect && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    if (!shown) continue;
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    const bool owned =
        p && xcb_get_property_value_length(p) == 4 && *static_cast<std::uint32_t*>(xcb_get_property_value(p)) == pid;
    std::free(p);
    if (!owned) continue;
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
    if (g) tallest = std::max<int>(tallest, g->height);
    std::free(g);
  }
  std::free(tree);
  return tallest;
}

void BM_X11MenuBarPopupShown(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t bus = spawn({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string script = dir.filePath("menu_client.py").toStdString();
  zentile_test::writeGtkMenuClient(script);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("NO_AT_BRIDGE", "0", 1);
  const pid_t client = spawn({"/usr/bin/python3", script, "--items", std::to_string(kMenuItems)});
  const pid_t zentile = startZentile(dir.filePath("out.txt").toStdString());
  PaintWatch watch;
  auto stop = [&] {
    std::vector<pid_t> all{client, bus};
    if (zentile > 0) all.insert(all.begin(), zentile);
    stopProcesses(all);
  };
  const bool up = waitUntil([] { return findWindow("^Menu Client$") != 0; });
  if (zentile <= 0 || !watch.ready() || !up) {
    stop();
    return state.SkipWithError("no X server with DAMAGE, no GTK client, or Zentile did not start");
  }
  run("xdotool search --name '^Menu Client$' windowactivate --sync >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  xcb_connection_t* c = watch.connection();
  watch.followRootOwned(static_cast<std::uint32_t>(zentile),
                        [](const PaintWatch::RootBox& b) { return b.height >= 60 && b.width >= 60; });
  const xcb_keycode_t shift = watch.key(kMenuKeysymShift), super = watch.key(kMenuKeysymSuper),
                      one = watch.key(kMenuKeysym1), escape = watch.key(kMenuKeysymEscape),
                      down = watch.key(kMenuKeysymDown), right = watch.key(kMenuKeysymRight);
  const auto tap = [&](xcb_keycode_t k) {
    watch.fake(XCB_KEY_PRESS, k);
    watch.fake(XCB_KEY_RELEASE, k);
    watch.flush();
  };
  const auto press = [&] {
    for (xcb_keycode_t k : {shift, super, one}) watch.fake(XCB_KEY_PRESS, k);
    for (xcb_keycode_t k : {one, super, shift}) watch.fake(XCB_KEY_RELEASE, k);
    watch.flush();
  };
  const auto closeAll = [&] {
    for (int i = 0; i < 3; ++i) {
      tap(escape);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    waitUntil([&] { return tallestWindowOf(c, static_cast<std::uint32_t>(zentile)) == 0; }, 30);
  };
  // The first opening loads fonts and connects to the client over the bus: not timed.
  watch.drain();
  press();
  if (watch.waitForPaint(PaintClock::now()).paintedMs < 0) {
    stop();
    return state.SkipWithError("the pop-up did not show (is Shift+Super+1 free?)");
  }
  closeAll();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  std::vector<double> mapped, painted, submenu;
  for (auto _ : state) {
    watch.drain();
    const auto start = PaintClock::now();
    press();
    const PaintWatch::Opening o = watch.waitForPaint(start);
    state.PauseTiming();
    if (o.paintedMs < 0) {
      state.SkipWithError("the pop-up did not map and paint");
      break;
    }
    mapped.push_back(o.mappedMs);
    painted.push_back(o.paintedMs);
    // File, Edit, View, Many: the 200 items are read as their menu opens.
    for (int i = 0; i < 4; ++i) tap(down);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto opened = PaintClock::now();
    tap(right);
    const std::optional<double> standing = watch.waitForOwnedRootBox(
        opened, [](const PaintWatch::RootBox& b) { return b.height >= 400; }, 10000);
    const bool full = standing.has_value();
    submenu.push_back(full ? *standing : -1);
    closeAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    state.ResumeTiming();
    if (!full) {
      state.SkipWithError("the 200-item menu did not open at its full height");
      break;
    }
  }
  state.counters["mapped_ms"] = menuMedianOf(mapped);
  state.counters["painted_ms"] = menuMedianOf(painted);
  state.counters["submenu_ms"] = menuMedianOf(submenu);
  stop();
}
BENCHMARK(BM_X11MenuBarPopupShown)->Iterations(benchIterations(10))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
