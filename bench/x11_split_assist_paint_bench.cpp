// What a user sees of the real Zentile program's split assist on an X display: three xterms, the
// first focused, from Control-Option-Left through XTest (the xterm put in the left half and the
// assist shown for the right one) to the assist's column of thumbnails mapped, painted whole and
// at the end of its first burst of drawing (no damage for 50 ms), as the X server reports them to a
// connection of the benchmark's own (the root followed for the frame holding a window of Zentile's
// at least 200 tall and narrower than half the screen: the column, not the preview, the icon or the
// toolbar, which map in no fixed order; found once, then known by its reparent notices), and the
// processor time the Zentile process
// spends per opening, up to 100 ms after the paint. Escape closes the assist and
// Control-Option-Down puts the xterm back between passes (not timed). The damage watched is the
// frame's, whose map the server reports as drawn whole: painted_ms is bounded below by mapped_ms.
// Target: painted within 50 ms. Runs under scripts/test's private display or any X11 desktop that
// leaves Control-Option-Left free.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QTemporaryDir>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kAssistPaintKeysymLeft = 0xff51, kAssistPaintKeysymDown = 0xff54,
                        kAssistPaintKeysymEscape = 0xff1b;

void BM_X11SplitAssistPainted(benchmark::State& state) {
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const bool written =
      writeZentileSettings(dir.path(), {{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(true)}});
  const pid_t zentile = written ? startZentile(dir.filePath("out.txt").toStdString()) : -1;
  std::vector<pid_t> processes{zentile};
  const char* places[] = {"60x15+40+60", "60x15+300+200", "60x15+500+350"};
  for (int i = 0; i < 3; ++i)
    processes.push_back(spawn({"xterm", "-fn", "fixed", "-T", "zentile-assist-paint-" + std::to_string(i), "-geometry",
                               places[i], "-e", "sleep", "600"}));
  PaintWatch watch;
  auto stop = [&] { stopProcesses(processes); };
  if (zentile <= 0 || !watch.ready()) {
    stop();
    return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  run("xdotool search --name '^zentile-assist-paint-0$' windowactivate --sync >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The assist's panels are managed: what maps on the root is the manager's frame around one.
  const int halfWidth = xcb_setup_roots_iterator(xcb_get_setup(watch.connection())).data->width_in_pixels / 2;
  // The column is searched for at the untimed opening (the search asks the server, and its answers
  // under load would delay the map's time by tens of milliseconds); the panel is kept between
  // openings, so the timed ones follow the frame it is put in from its reparent notices.
  xcb_window_t columnWindow = XCB_WINDOW_NONE;
  watch.followRoot([&](xcb_window_t frame) {
    const auto column = [&](const xcb_get_geometry_reply_t& g) { return g.height >= 200 && g.width < halfWidth; };
    if (auto* tree = xcb_query_tree_reply(watch.connection(), xcb_query_tree(watch.connection(), frame), nullptr)) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree) && !columnWindow; ++i)
        if (watch.findOwnedWhere(children[i], static_cast<std::uint32_t>(zentile), column) == children[i])
          columnWindow = children[i];
      std::free(tree);
    }
    if (!columnWindow && watch.findOwnedWhere(frame, static_cast<std::uint32_t>(zentile), column) == frame)
      columnWindow = frame;
    return columnWindow != XCB_WINDOW_NONE;
  });
  const xcb_keycode_t closeKey = watch.key(kAssistPaintKeysymEscape);
  auto open = [&] { watch.pressWithControlOption(kAssistPaintKeysymLeft); };
  auto close = [&] {
    watch.fake(XCB_KEY_PRESS, closeKey);
    watch.fake(XCB_KEY_RELEASE, closeKey);
    watch.flush();
  };
  // The xterm back where it stood, so that the next press places it again.
  auto putBack = [&] {
    watch.pressWithControlOption(kAssistPaintKeysymDown);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  };
  if (!untimedPaintedOpening(watch, open, close, putBack)) {
    stop();
    return state.SkipWithError("the split assist did not show (is Control-Option-Left free?)");
  }
  watch.followRootHolderOf(columnWindow);
  timePaintedOpenings(state, watch, zentile, true, open, close, putBack, "the split assist");
  stop();
}
BENCHMARK(BM_X11SplitAssistPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
