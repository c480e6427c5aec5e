// What a user sees of the real Zentile program's split assist on an X display: three xterms, the
// first focused, from Control-Option-Left through XTest (the xterm put in the left half and the
// assist shown for the right one) to the assist's column of thumbnails mapped, painted whole and
// at the end of its first burst of drawing (no damage for 50 ms), as the X server reports them to a
// connection of the benchmark's own (the root followed for the window on it holding a window of
// Zentile's at least 200 tall and narrower than half the screen, the column itself where it is
// shown past the manager or the manager's frame of it: not the preview, the icon or the toolbar,
// which map in no fixed order; found once, then known by its reparent notices), and the
// processor time the Zentile process
// spends per opening, up to 100 ms after the paint. Escape closes the assist and
// Control-Option-Down puts the xterm back between passes (not timed). The damage watched is the
// frame's, whose map the server reports as drawn whole: painted_ms is bounded below by mapped_ms.
// Target: painted within 50 ms. BM_X11SplitAssistAllPanelsPainted times every window the assist
// shows to its first whole paint, beside the designed waits the program logged;
// BM_X11SplitAssistAllPanelsPaintedAfterRest the same after a rest (ZENTILE_BENCH_REST_S seconds,
// a minute unless set; ZENTILE_BENCH_REST_OPENINGS openings) with the window list used halfway. Runs under
// scripts/test's private display or any X11 desktop that leaves Control-Option-Left free.
#include <benchmark/benchmark.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_peers.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kAssistPaintKeysymLeft = 0xff51, kAssistPaintKeysymDown = 0xff54,
                        kAssistPaintKeysymEscape = 0xff1b, kAssistPaintKeysymTab = 0xff09,
                        kAssistPaintKeysymAltL = 0xffe9;

// Every window of Zentile's that an opening shows, each timed from the key to its first whole paint:
// the damage of the root window that holds it (the manager's frame, or the window itself when
// unmanaged), the holders learnt from the create, reparent and configure notices as they come, so
// nothing is waited for while an opening is timed; only the damage past the server's own fill of
// the window at its map counts (askPastMapFill). Zentile's windows are known by the X client that
// made the column (the resource base of its id).
class AssistPanelsWatch {
 public:
  AssistPanelsWatch() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = s->root;
    screenWidth_ = s->width_in_pixels;
    screenHeight_ = s->height_in_pixels;
    const auto* ext = xcb_get_extension_data(c_, &damageExtension);
    if (!ext || !ext->present) return;
    damageEvent_ = ext->first_event;
    if (!queryDamageVersion(c_)) return;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)) {
          boxes_[children[i]] = {g->x, g->y, g->width, g->height};
          std::free(g);
        }
      std::free(tree);
    }
    ready_ = true;
  }
  ~AssistPanelsWatch() { xcb_disconnect(c_); }
  AssistPanelsWatch(const AssistPanelsWatch&) = delete;
  AssistPanelsWatch& operator=(const AssistPanelsWatch&) = delete;

  bool ready() const { return ready_; }
  // Zentile's windows are those made by the X client that made `window`; those already on the root
  // (kept from an earlier opening, which no manager frames anew) count from now on.
  void ownedLike(xcb_window_t window) {
    base_ = window & ~xcb_get_setup(c_)->resource_id_mask;
    for (const auto& [w, box] : boxes_)
      if (owned(w)) hold(w);
    xcb_flush(c_);
  }

  struct Paints {
    double firstMs = -1, lastMs = -1;
    int windows = 0;
  };
  // Reads notices from `start` until, some window of Zentile's having painted, none has mapped or
  // painted for `quietMs`, or for 3 s: when the first and the last of them painted whole.
  Paints watch(PaintClock::time_point start, double quietMs = 150) {
    std::map<xcb_window_t, std::pair<PaintCover, double>> shown;  // holder: cover, painted at
    double lastEventMs = -1;
    const auto done = [&] {
      const double now = paintMsSince(start);
      const bool anyPainted =
          std::any_of(shown.begin(), shown.end(), [](const auto& h) { return h.second.second >= 0; });
      return now > 3000 || (anyPainted && now - lastEventMs > quietMs);
    };
    while (!done()) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      const int type = e->response_type & 0x7f;
      note(e);
      if (type == XCB_MAP_NOTIFY) {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (m->event == root_ && holders_.count(m->window)) {
          shown[m->window] = {PaintCover{}, -1.0};
          lastEventMs = paintMsSince(start);
          askedAtMap_[m->window] = askPastMapFill(c_);
        }
      } else if (type == damageEvent_) {
        const auto* d = reinterpret_cast<const DamageNotify*>(e);
        const auto holder = shown.find(d->drawable);
        const auto asked = askedAtMap_.find(d->drawable);
        if (holder != shown.end() && holder->second.second < 0 && asked != askedAtMap_.end() &&
            reportedAfter(d->sequence, asked->second)) {
          // The window's own coordinates, cut to the part of it on screen.
          const Box whole = boxes_[holder->first], b = clipped(whole);
          const int x = b.x - whole.x, y = b.y - whole.y;
          const int l = std::max(d->area.x - x, 0), t = std::max(d->area.y - y, 0),
                    r = std::min(d->area.x + d->area.width - x, b.width),
                    bottom = std::min(d->area.y + d->area.height - y, b.height);
          if (holder->second.first.add(l, t, r, bottom, b.width, b.height)) {
            holder->second.second = paintMsSince(start);
            lastEventMs = holder->second.second;
          }
        }
      }
      std::free(e);
    }
    Paints p;
    for (const auto& [holder, state] : shown) {
      if (state.second < 0) continue;
      ++p.windows;
      p.firstMs = p.firstMs < 0 ? state.second : std::min(p.firstMs, state.second);
      p.lastMs = std::max(p.lastMs, state.second);
    }
    return p;
  }
  void drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      note(e);
      std::free(e);
    }
  }

 private:
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  bool owned(xcb_window_t w) const { return base_ != 0 && (w & ~xcb_get_setup(c_)->resource_id_mask) == base_; }
  // A holder of Zentile's window, its drawing reported from now on.
  void hold(xcb_window_t w) {
    holders_.insert(w);
    if (damaged_.insert(w).second) createRawDamage(c_, w);
  }
  Box clipped(Box b) const {
    const int right = std::min(b.x + b.width, screenWidth_), bottom = std::min(b.y + b.height, screenHeight_);
    b.x = std::max(b.x, 0);
    b.y = std::max(b.y, 0);
    b.width = std::max(right - b.x, 0);
    b.height = std::max(bottom - b.y, 0);
    return b;
  }
  void note(const xcb_generic_event_t* e) {
    switch (e->response_type & 0x7f) {
      case XCB_CREATE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_create_notify_event_t*>(e);
        if (c->parent != root_) break;
        boxes_[c->window] = {c->x, c->y, c->width, c->height};
        if (owned(c->window)) hold(c->window);
        break;
      }
      case XCB_CONFIGURE_NOTIFY: {
        const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        if (c->event == root_) boxes_[c->window] = {c->x, c->y, c->width, c->height};
        break;
      }
      case XCB_REPARENT_NOTIFY: {
        const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e);
        if (r->event != root_ || !owned(r->window)) break;
        // Into a frame of the manager's: the frame holds it now; back on the root: itself.
        if (r->parent == root_) hold(r->window);
        else {
          holders_.erase(r->window);
          hold(r->parent);
        }
        break;
      }
      case XCB_DESTROY_NOTIFY: {
        const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
        if (d->event != root_) break;
        boxes_.erase(d->window);
        holders_.erase(d->window);
        damaged_.erase(d->window);
        break;
      }
      default: break;
    }
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  int screenWidth_ = 0, screenHeight_ = 0;
  int damageEvent_ = -1;
  std::uint32_t base_ = 0;
  bool ready_ = false;
  std::map<xcb_window_t, Box> boxes_;
  std::set<xcb_window_t> holders_, damaged_;
  std::map<xcb_window_t, std::uint16_t> askedAtMap_;
};

// Three xterms, the first focused, Zentile with the assist on after a placement, and the column's
// window found at an untimed opening.
class AssistScene {
 public:
  explicit AssistScene(benchmark::State& state) {
    ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
    const bool written =
        writeZentileSettings(dir_.path(), {{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(true)}});
    // The designed waits are the program's "waited" lines.
    zentile = written ? startZentile(output(), "zentile.platform.debug=true") : -1;
    processes_.push_back(zentile);
    const char* places[] = {"60x15+40+60", "60x15+300+200", "60x15+500+350"};
    for (int i = 0; i < 3; ++i)
      processes_.push_back(spawn({"xterm", "-fn", "fixed", "-T", "zentile-assist-paint-" + std::to_string(i),
                                  "-geometry", places[i], "-e", "sleep", "infinity"}));
    if (zentile <= 0 || !watch.ready()) {
      state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
      return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(2));
    run("xdotool search --name '^zentile-assist-paint-0$' windowactivate --sync >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // What maps on the root is the panel itself, shown past the manager (or a manager's frame
    // around it).
    const int halfWidth = xcb_setup_roots_iterator(xcb_get_setup(watch.connection())).data->width_in_pixels / 2;
    // The column is searched for at the untimed opening (the search asks the server, and its
    // answers under load would delay the map's time by tens of milliseconds); the panel is kept
    // between openings, so the timed ones follow the frame it is put in from its reparent notices.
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
    closeKey_ = watch.key(kAssistPaintKeysymEscape);
    if (!untimedPaintedOpening(
            watch, [this] { open(); }, [this] { close(); }, [this] { putBack(); })) {
      state.SkipWithError("the split assist did not show (is Control-Option-Left free?)");
      return;
    }
    ready = true;
  }
  ~AssistScene() { stopProcesses(processes_); }
  AssistScene(const AssistScene&) = delete;
  AssistScene& operator=(const AssistScene&) = delete;

  void open() { watch.pressWithControlOption(kAssistPaintKeysymLeft); }
  void close() {
    watch.fake(XCB_KEY_PRESS, closeKey_);
    watch.fake(XCB_KEY_RELEASE, closeKey_);
    watch.flush();
  }
  // The window list (Alt-Tab) opened and closed again with Escape: another panel used meanwhile.
  void useTheWindowList() {
    const xcb_keycode_t alt = watch.key(kAssistPaintKeysymAltL), tab = watch.key(kAssistPaintKeysymTab);
    watch.fake(XCB_KEY_PRESS, alt);
    watch.fake(XCB_KEY_PRESS, tab);
    watch.fake(XCB_KEY_RELEASE, tab);
    watch.flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    watch.fake(XCB_KEY_PRESS, closeKey_);
    watch.fake(XCB_KEY_RELEASE, closeKey_);
    watch.fake(XCB_KEY_RELEASE, alt);
    watch.flush();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The xterm back where it stood, so that the next press places it again.
  void putBack() {
    watch.pressWithControlOption(kAssistPaintKeysymDown);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  std::string output() const { return dir_.filePath("out.txt").toStdString(); }

  PaintWatch watch;
  pid_t zentile = -1;
  xcb_window_t columnWindow = XCB_WINDOW_NONE;
  bool ready = false;

 private:
  QTemporaryDir dir_;
  std::vector<pid_t> processes_;
  xcb_keycode_t closeKey_ = 0;
};

void BM_X11SplitAssistPainted(benchmark::State& state) {
  AssistScene scene(state);
  if (!scene.ready) return;
  scene.watch.followRootHolderOf(scene.columnWindow);
  timePaintedOpenings(
      state, scene.watch, scene.zentile, true, [&] { scene.open(); }, [&] { scene.close(); }, [&] { scene.putBack(); },
      "the split assist");
}
BENCHMARK(BM_X11SplitAssistPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

// Every window the assist shows (column, preview, toolbar, icon panel) from the key to its first
// whole paint: first_ms the earliest, last_ms the latest, spread_ms between them (target under
// 10 ms), waits_ms the designed waits the program logged from the key to then, and
// first_after_waits_ms the first paint past them (target under 10 ms). With `rest`, each opening
// comes after that long, the window list used halfway.
void timeAllPanels(benchmark::State& state, std::chrono::milliseconds rest) {
  AssistScene scene(state);
  if (!scene.ready) return;
  AssistPanelsWatch panels;
  if (!panels.ready()) return state.SkipWithError("no DAMAGE for the panels' watch");
  panels.ownedLike(scene.columnWindow);
  scene.watch.followRootHolderOf(scene.columnWindow);
  std::vector<double> first, last, spread, waits, afterWaits, windows;
  for (auto _ : state) {
    if (rest.count() > 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(rest / 2);
      scene.useTheWindowList();
      std::this_thread::sleep_for(rest / 2);
      state.ResumeTiming();
    }
    panels.drain();
    scene.watch.drain();
    const std::size_t from = outputEnd(scene.output());
    const auto start = PaintClock::now();
    scene.open();
    const AssistPanelsWatch::Paints p = panels.watch(start);
    state.PauseTiming();
    // The column's watch reads its notices too, so that it knows the window whose unmap ends this.
    scene.watch.waitForPaint(start);
    const double waited = waitedSince(scene.output(), from) * 1000;
    if (p.windows == 0) {
      state.SkipWithError("the split assist did not paint");
      break;
    }
    first.push_back(p.firstMs);
    last.push_back(p.lastMs);
    spread.push_back(p.lastMs - p.firstMs);
    waits.push_back(waited);
    afterWaits.push_back(p.firstMs - waited);
    windows.push_back(p.windows);
    scene.close();
    const bool closed = scene.watch.waitForUnmap();
    scene.putBack();
    state.ResumeTiming();
    if (!closed) {
      state.SkipWithError("the split assist did not close");
      break;
    }
  }
  reportSpread(state, "first_ms", first);
  reportSpread(state, "last_ms", last);
  reportSpread(state, "spread_ms", spread);
  reportSpread(state, "waits_ms", waits);
  reportSpread(state, "first_after_waits_ms", afterWaits);
  state.counters["windows"] = paintMedianOf(windows);
}
void BM_X11SplitAssistAllPanelsPainted(benchmark::State& state) { timeAllPanels(state, {}); }
BENCHMARK(BM_X11SplitAssistAllPanelsPainted)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);
// The same after a rest (a minute unless ZENTILE_BENCH_REST_S says otherwise): past every release
// the closed assist makes.
void BM_X11SplitAssistAllPanelsPaintedAfterRest(benchmark::State& state) { timeAllPanels(state, restBeforeOpening()); }
BENCHMARK(BM_X11SplitAssistAllPanelsPaintedAfterRest)->Iterations(restOpenings())->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
