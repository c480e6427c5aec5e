// The real Zentile program's desktop-windows grid as a user sees it, measured from outside on an X
// display with an EWMH window manager (scripts/test's private display or any X11 desktop that
// leaves Alt+Super+Tab free): the hot key pressed through XTest with 10 and 100 client windows (5
// per client process, 320 x 200 each; with `small_clients` 1, one window a process, xterms of 20 x 5
// characters and xlogos of 120 x 66 in turn), and the grid panel's top-level window watched by a connection of the
// benchmark's own through the X server's DAMAGE extension, so the time is the panel painted, not
// merely mapped (nor filled by the server at its map, as it fills a see-through window). Counters
// per pass (medians): mapped_ms (the grid window mapped), painted_ms (its first content, target
// one display frame, 16.7 ms, at 100 windows), all_ms (its last paint before
// it stays still for 300 ms: every visible thumbnail streamed in), windows_mapped_ms and
// windows_painted_ms (the last of all the overlay's windows, backgrounds and badges too, to map
// and to draw its first content, or only to map for a window the server draws from a background of
// its own: target 33 ms at 10 windows, 50 at 100), cpu_ms (Zentile's user and
// system time for one opening and its closing, from /proc, target under 10 ms). The process's
// first opening is left out (counter first_ms). Escape closes the grid between passes.
// BM_X11DesktopWindowsGridPaintAfterPause does the same with 1.5 s between a close and the next
// opening, past the second after which the closed grid gives back its panels' backing stores;
// BM_X11DesktopWindowsGridPaintAfterList 1.5 s after the window list (Alt-Tab, then Escape) was
// opened and closed; BM_X11DesktopWindowsGridPaintAfterRest after a rest of a minute
// (ZENTILE_BENCH_REST_S seconds, ZENTILE_BENCH_REST_OPENINGS openings; a fraction of a second under
// the smoke run) with the window list opened and closed halfway, past every release. Each figure comes with its spread (_min,
// _max), the machine's load, and Zentile's CPU by the scheduler's account (cpu_sched_ms). With
// ZENTILE_BENCH_SKIPPY naming a built skippy-xd (scripts/bench-peers), its overview over the same
// windows is timed in the same run, as many times (skippy_painted_ms covered, skippy_settled_ms its
// first burst of drawing ended, skippy_cpu_ms), and the ratios opening by opening: ratio_painted
// (Zentile's every window painted against skippy-xd's drawing settled) and ratio_cpu. Its openings
// come after all of Zentile's, its daemon started for them: while it runs the server redirects every
// window on the screen, Zentile's too, which would make each of Zentile's openings pay for a
// compositor nobody else runs. Where the session names
// its X server (ZENTILE_X_SERVER_PID, as scripts/lib/xsession.sh does), the server's CPU over each
// opening and closing comes beside each program's (server_cpu_ms, skippy_server_cpu_ms), and
// ratio_cpu_with_server compares the two programs' CPU with the server's added (and
// ratio_cpu_with_server_of_medians the same of the medians). minor_faults and server_minor_faults
// count the pages each touched afresh per opening (memory given back during a rest comes back so).
// BM_X11DesktopWindowsGridMemory makes 200 openings over 200 windows, the grid and the window list
// in turn, and reports Zentile's resident memory (VmRSS) before (rss_start_mb), 1.5 s after the last
// close (rss_mb, target under 80 MB; anon_mb and shmem_mb its heap and shared-memory parts) and a
// minute after it (rss_later_mb, target near the start; anon_later_mb, shmem_later_mb), with the
// threads it runs at the start and then (threads_start, threads_later). The smoke
// run makes 6 openings and waits 2 s; ZENTILE_BENCH_MEMORY_WINDOWS, _OPENINGS and _LATER_S (seconds)
// set the counts (_OPENINGS may be 0: the idle program alone, to compare with), and
// ZENTILE_BENCH_MEMORY_KILL kills the program after the last reading.
// BM_X11SplitAssistMemory does the same for the split assist over three xterms: 30 openings
// (Control-Option-Left on the first, Escape once it shows; _OPENINGS sets the count), the readings
// 1.5 s and a minute after the last close (rss_mb, rss_later_mb, with their heap and shared-memory
// parts), then an assist left open for a minute (ZENTILE_BENCH_ASSIST_OPEN_S): Zentile's resident
// memory as it opened and at the end (rss_open_mb, rss_open_end_mb) and its CPU per second
// meanwhile (open_cpu_ms_per_s, target near 0 while nothing on screen changes). The smoke run makes
// 3 openings and waits 2 s each time. BM_X11SplitAssistMixedMemory makes a mixed dozen of assist
// openings (halves, a third, windows killed while it shows), and BM_X11PanelsInTurnMemory opens five
// panels in turn 20 times on a desktop of 13 windows, with what each adds per opening.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_peers.h"
#include "bench/x11_bench_windows.h"
#include "bench/x11_gtk_menu_client.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKeysymSuperL = 0xffeb, kKeysymTab = 0xff09, kKeysymEscape = 0xff1b;
// How long the grid must stay unpainted for its thumbnails to count as all in.
constexpr auto kQuiet = std::chrono::milliseconds(300);

double msSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Zentile's user and system time in milliseconds, all its threads (also ended ones).
double processCpuMs(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  // Fields 3 .. 13, then utime (14) and stime (15).
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::strtod(field.c_str(), nullptr);
    if (i == 15) stime = std::strtod(field.c_str(), nullptr);
  }
  return (utime + stime) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// One of Zentile's memory figures in /proc/<pid>/status (VmRSS, RssAnon, RssShmem...) in MB.
double residentMb(pid_t pid, const std::string& field = "VmRSS:") {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
  return 0;
}

// How many threads Zentile runs now.
double threadCount(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("Threads:", 0) == 0) return std::strtod(line.c_str() + 8, nullptr);
  return 0;
}

// Zentile's memory 1.5 s after the last close (what a person's next glance at the process would
// find: rss_mb, with the heap and the shared-memory images, anon_mb and shmem_mb) and `later`
// seconds after it, past the time the panels release what they keep while closed (rss_later_mb,
// anon_later_mb, shmem_later_mb, and file_later_mb: mostly the program's and its libraries' code
// and fonts, paged in by first use; threads_later, the threads it still runs). With
// ZENTILE_BENCH_MEMORY_KILL and `last` (nothing measured follows) the program is killed then, so
// that a heap profiler wrapping it (ZENTILE_BENCH_PROGRAM) sees what is live, not what a clean quit
// leaves.
void countMemoryAfterTheLastClose(benchmark::State& state, pid_t zentile, std::chrono::seconds later,
                                  bool last = true) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  state.counters["rss_mb"] = residentMb(zentile);
  state.counters["anon_mb"] = residentMb(zentile, "RssAnon:");
  state.counters["shmem_mb"] = residentMb(zentile, "RssShmem:");
  std::this_thread::sleep_for(later - std::chrono::milliseconds(1500));
  state.counters["rss_later_mb"] = residentMb(zentile);
  state.counters["anon_later_mb"] = residentMb(zentile, "RssAnon:");
  state.counters["file_later_mb"] = residentMb(zentile, "RssFile:");
  state.counters["shmem_later_mb"] = residentMb(zentile, "RssShmem:");
  state.counters["threads_later"] = threadCount(zentile);
  if (last && std::getenv("ZENTILE_BENCH_MEMORY_KILL")) ::kill(zentile, SIGKILL);
}

// The benchmark's connection: XTest keys, and DAMAGE and structure notices of every top-level
// window made on the root from now on (the overlay's panels are made at its first opening), the
// damage of those found to be another program's dropped at their first notice.
class GridWatch : public WatchingConnection {
 public:
  explicit GridWatch(pid_t zentile) : zentile_(zentile) {
    if (!connected()) return;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &damageExtension);
    if (!damage || !damage->present) return;
    damageEvent_ = damage->first_event;
    if (!queryDamageVersion(c_)) return;
    netWmPid_ = internAtom(c_, "_NET_WM_PID");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
    ready_ = true;
  }
  bool ready() const { return ready_; }

  void modifiers(bool down) {
    for (std::uint32_t k : {kKeysymAltL, kKeysymSuperL}) fake(k, down);
    xcb_flush(c_);
  }
  void tab() {
    fake(kKeysymTab, true);
    xcb_flush(c_);
  }
  // The window list (Alt-Tab) opened and closed again with Escape, not timed: the memory
  // benchmark's other kind of opening.
  void openAndCloseList() {
    fake(kKeysymAltL, true);
    fake(kKeysymTab, true);
    xcb_flush(c_);
    drain(std::chrono::milliseconds(300));
    fake(kKeysymTab, false);
    fake(kKeysymEscape, true);
    fake(kKeysymEscape, false);
    fake(kKeysymAltL, false);
    xcb_flush(c_);
    drain(std::chrono::milliseconds(150));
  }
  void escapeAndRelease() {
    fake(kKeysymEscape, true);
    fake(kKeysymEscape, false);
    fake(kKeysymTab, false);
    modifiers(false);
  }

  struct Pass {
    std::optional<Clock::time_point> mapped, painted, last;
    // The last of the opening's windows of Zentile's (backgrounds, badges, grids) to map and to
    // draw its first content: what a user sees of the whole overlay.
    std::optional<Clock::time_point> lastMapped, lastFirstPaint;
  };
  // Reads notices until the grid window has painted and stayed still for kQuiet, or `waitQuiet` is
  // false and it has painted; gives up after 10 s. The grid is Zentile's largest window short of a
  // whole display (its previews and badges are smaller), learnt at the first opening (which always
  // waits until every window of Zentile's is still) and kept while the window lives.
  Pass watchOpening(bool waitQuiet) {
    // A grid window made anew (a program that gives its kept windows back after a while) is
    // learnt again as at the first opening.
    bool learning = grid_ == XCB_WINDOW_NONE;
    std::map<xcb_window_t, Pass> passes;
    std::optional<Clock::time_point> lastAny;
    auto current = [&]() -> Pass {
      if (learning) {
        std::int64_t largest = 0;
        for (const auto& [window, pass] : passes)
          if (const auto size = sizes_.find(window); size != sizes_.end() && size->second > largest) {
            largest = size->second;
            grid_ = window;
          }
      }
      const auto it = passes.find(grid_);
      Pass pass = it == passes.end() ? Pass{} : it->second;
      for (const auto& [window, each] : passes) {
        if (!isZentileWindow(window)) continue;
        if (each.mapped && (!pass.lastMapped || *each.mapped > *pass.lastMapped)) pass.lastMapped = each.mapped;
        // A window the program never draws in shows what the server draws at its map: a background
        // of the server's own (the displays' pictures behind the grid).
        const std::optional<Clock::time_point> shown = each.painted ? each.painted : each.mapped;
        if (shown && (!pass.lastFirstPaint || *shown > *pass.lastFirstPaint)) pass.lastFirstPaint = shown;
      }
      return pass;
    };
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    for (;;) {
      const auto now = Clock::now();
      if (now >= deadline) return current();
      if (learning && lastAny && now - *lastAny >= kQuiet) return current();
      if (!learning) {
        const Pass& pass = passes[grid_];
        if (pass.last && (!waitQuiet || now - *pass.last >= kQuiet)) return current();
      }
      const auto& watched = learning ? lastAny : passes[grid_].last;
      xcb_generic_event_t* e = next(watched ? *watched + kQuiet : deadline);
      if (!e) continue;
      const auto at = Clock::now();
      const int type = e->response_type & 0x7f;
      if (type == XCB_CREATE_NOTIFY) {
        track(reinterpret_cast<xcb_create_notify_event_t*>(e)->window);
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (m->window == m->event) {
          passes[m->window].mapped = at;
          askedAtMap_[m->window] = askPastMapFill(c_);
        }
      } else if (type == XCB_DESTROY_NOTIFY) {
        if (reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window == grid_) {
          grid_ = XCB_WINDOW_NONE;
          learning = true;
        }
      } else if (type == damageEvent_) {
        const auto* d = reinterpret_cast<const DamageNotify*>(e);
        untrackIfForeign(d->drawable);
        const bool drawn = drawnByClient(d->drawable, d->sequence);
        if (isZentilePanel(d->drawable, d->geometryWidth, d->geometryHeight)) {
          Pass& pass = passes[d->drawable];
          if (drawn) {
            if (!pass.painted) pass.painted = at;
            pass.last = at;
          }
          lastAny = at;
        } else if (isZentileWindow(d->drawable)) {
          Pass& pass = passes[d->drawable];
          if (!pass.painted && drawn) pass.painted = at;
        }
      }
      std::free(e);
    }
  }
  // Reads notices until the grid window unmaps; false after 10 s.
  bool watchClosing() {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      xcb_generic_event_t* e = next(deadline);
      if (!e) continue;
      const int type = e->response_type & 0x7f;
      if (type == XCB_CREATE_NOTIFY) track(reinterpret_cast<xcb_create_notify_event_t*>(e)->window);
      if (type == damageEvent_) untrackIfForeign(reinterpret_cast<const DamageNotify*>(e)->drawable);
      const bool closed = type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == grid_;
      std::free(e);
      if (closed) return true;
    }
    return false;
  }
  // Reads and drops notices for `time`.
  void drain(std::chrono::milliseconds time) {
    const auto until = Clock::now() + time;
    while (Clock::now() < until)
      if (xcb_generic_event_t* e = next(until)) {
        const int type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) track(reinterpret_cast<xcb_create_notify_event_t*>(e)->window);
        if (type == damageEvent_) untrackIfForeign(reinterpret_cast<const DamageNotify*>(e)->drawable);
        if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t*>(e)->window == grid_)
          grid_ = XCB_WINDOW_NONE;
        std::free(e);
      }
  }

 private:
  struct DamageNotify {
    std::uint8_t responseType, level;
    std::uint16_t sequence;
    std::uint32_t drawable, damage, timestamp;
    std::int16_t areaX, areaY, areaWidth, areaHeight;
    std::int16_t geometryX, geometryY, geometryWidth, geometryHeight;
  };

  void fake(std::uint32_t keysym, bool down) {
    xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME, root_, 0, 0, 0);
  }
  // The next event, waiting on the connection until `until`.
  xcb_generic_event_t* next(Clock::time_point until) {
    if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) return e;
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - Clock::now()).count();
    if (left <= 0) return nullptr;
    pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<long long>(left / 1000 + 1, 50)));
    return xcb_poll_for_event(c_);
  }
  // A damage object (every paint reported as it happens) and structure notices on a new window.
  void track(xcb_window_t window) {
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
    damages_[window] = createRawDamage(c_, window);
    xcb_flush(c_);
  }
  // A window of another program's (a manager's frame made after the watch began) is followed no
  // further: its damage, every rectangle reported, would make the server pay at each close for an
  // event per rectangle of the frames the overlay uncovers, counted as Zentile's share.
  void untrackIfForeign(xcb_window_t window) {
    const auto it = damages_.find(window);
    if (it == damages_.end() || isZentileWindow(window)) return;
    destroyDamage(c_, it->second);
    xcb_flush(c_);
    damages_.erase(it);
  }
  // Damage Zentile drew, not the server's fill of the window at its map (askPastMapFill).
  bool drawnByClient(xcb_window_t window, std::uint16_t sequence) const {
    const auto asked = askedAtMap_.find(window);
    return asked != askedAtMap_.end() && reportedAfter(sequence, asked->second);
  }
  // Zentile's window that is not a whole display's background: the grid panel or a smaller one.
  bool isZentilePanel(xcb_window_t window, int width, int height) {
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    if (width >= s->width_in_pixels && height >= s->height_in_pixels) return false;
    if (!isZentileWindow(window)) return false;
    sizes_[window] = static_cast<std::int64_t>(width) * height;
    return true;
  }
  // A window of Zentile's process, by its _NET_WM_PID (read once per window).
  bool isZentileWindow(xcb_window_t window) {
    auto known = owners_.find(window);
    if (known == owners_.end()) {
      pid_t owner = 0;
      if (auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, netWmPid_, XCB_ATOM_CARDINAL, 0, 1),
                                           nullptr)) {
        if (xcb_get_property_value_length(r) == 4) owner = *static_cast<const pid_t*>(xcb_get_property_value(r));
        std::free(r);
      }
      known = owners_.emplace(window, owner).first;
    }
    return known->second == zentile_;
  }

  pid_t zentile_;
  std::uint8_t damageEvent_ = 0;
  xcb_atom_t netWmPid_ = XCB_ATOM_NONE;
  bool ready_ = false;
  xcb_window_t grid_ = XCB_WINDOW_NONE;
  std::map<xcb_window_t, pid_t> owners_;
  std::map<xcb_window_t, std::int64_t> sizes_;
  std::map<xcb_window_t, std::uint16_t> askedAtMap_;
  std::map<xcb_window_t, std::uint32_t> damages_;
};

// The clients the grid shows: processes of five 320 x 200 windows each, or with `smallClients`
// one small window each, as a desktop of terminals and tools shows them: xterms of 20 x 5
// characters and xlogos of 120 x 66 in turn.
enum class GridClients { Large, Small };

// Those clients and Zentile with a settings folder of its own.
class GridScene {
 public:
  explicit GridScene(int windows, GridClients kind = GridClients::Large) {
    if (kind == GridClients::Small) {
      for (int i = 0; i < windows; ++i) {
        const std::string at = "+" + std::to_string(40 + (i % 8) * 220) + "+" + std::to_string(60 + (i / 8) * 140);
        clients_.push_back(i % 2 ? spawnClient({"xlogo", "-geometry", "120x66" + at})
                                 : spawnClient({"xterm", "-fn", "fixed", "-T", "grid-small-" + std::to_string(i),
                                                "-geometry", "20x5" + at, "-e", "sleep", "infinity"}));
      }
      const auto shown = [&] {
        return run("xdotool search --onlyvisible --class '^(XLogo|XTerm)$' | wc -l") == std::to_string(windows) + "\n";
      };
      waitUntil(shown);
    } else {
      TitledWindowsClient look("Grid", "grid", "Grid");
      look.originX = 1500 / std::max(1, windows / 5);
      look.originY = 700 / std::max(1, windows / 5);
      look.width = 320;
      look.height = 200;
      look.shaded = true;
      clients_ = startTitledWindowsClients(look, windows / 5);
    }
    ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
    zentile = startZentile(dir_.filePath("out.txt").toStdString());
    if (zentile <= 0) return;
    watch = std::make_unique<GridWatch>(zentile);
    // The tracking takes the clients' windows in before the first opening.
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  ~GridScene() {
    watch.reset();
    if (zentile > 0) stopProcesses({zentile});
    stopProcesses(clients_);
  }
  bool ready() const { return zentile > 0 && watch && watch->ready(); }
  // One opening held open until its thumbnails are in (or only until its first paint), then
  // closed with Escape.
  GridWatch::Pass openAndClose(bool waitQuiet, bool* closed) {
    watch->modifiers(true);
    watch->drain(std::chrono::milliseconds(20));
    start = Clock::now();
    watch->tab();
    GridWatch::Pass pass = watch->watchOpening(waitQuiet);
    watch->escapeAndRelease();
    *closed = watch->watchClosing();
    watch->drain(std::chrono::milliseconds(50));
    return pass;
  }

  pid_t zentile = -1;
  std::unique_ptr<GridWatch> watch;
  Clock::time_point start;

 private:
  std::vector<pid_t> clients_;
  QTemporaryDir dir_;
};

// How each timed opening is preceded: `pause` of nothing else, or a rest with the window list
// opened and closed halfway, as a person uses other panels between two looks at the grid.
struct GridPacing {
  std::chrono::milliseconds pause{0};
  bool listBetween = false;
};

// skippy-xd's overview over the same windows, timed from the activate command to its window
// covered and to the end of its first burst of drawing (every thumbnail drawn: its window and
// the thumbnails' windows within it are drawn in one go), with its CPU per opening.
class SkippySide {
 public:
  SkippySide() {
    if (!peer_.running() || !watch_.ready()) return;
    const xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(watch_.connection())).data;
    const int width = s->width_in_pixels, height = s->height_in_pixels;
    watch_.followRootClassed("skippy-xd", [width, height](const PaintWatch::RootBox& box) {
      return box.width >= width && box.height >= height;
    });
    // The first overview (not timed) finds its window.
    ready_ = time(nullptr);
  }
  bool ready() const { return ready_; }
  // One opening held until its drawing settles, then closed; false when it did not show.
  // `serverCpu` gets the X server's processor time over the same opening and closing.
  // The root's damage, every rectangle drawn on the screen, is followed only from the command to
  // the end of the first burst: while the overview stays and after it closes the server would
  // write a notice for each of its redraws and of the windows it uncovers, paid as skippy-xd's.
  bool time(std::vector<double>* painted, std::vector<double>* settled = nullptr, std::vector<double>* cpu = nullptr,
            std::vector<double>* serverCpu = nullptr) {
    watch_.resumeDamage();
    watch_.drain();
    const double serverBefore = server_ > 0 ? processSchedCpuMs(server_) : 0;
    const double cpuBefore = processSchedCpuMs(peer_.pid());
    const auto start = Clock::now();
    peer_.open();
    PaintWatch::Opening o = watch_.waitForPaint(start);
    if (o.paintedMs < 0) return false;
    watch_.waitForSettled(o, start);
    watch_.pauseDamage();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    peer_.close();
    const bool closed = watch_.waitForUnmap();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (painted) painted->push_back(o.paintedMs);
    if (settled) settled->push_back(o.settledMs);
    if (cpu) cpu->push_back(processSchedCpuMs(peer_.pid()) - cpuBefore);
    if (serverCpu && server_ > 0) serverCpu->push_back(processSchedCpuMs(server_) - serverBefore);
    return closed;
  }

 private:
  SkippyPeer peer_;
  PaintWatch watch_;
  const pid_t server_ = xServerPid();
  bool ready_ = false;
};

void timeGridOpenings(benchmark::State& state, GridPacing pacing) {
  GridScene scene(static_cast<int>(state.range(0)), state.range(1) ? GridClients::Small : GridClients::Large);
  if (!scene.ready()) return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  bool closed = false;
  const GridWatch::Pass first = scene.openAndClose(true, &closed);
  if (!first.painted || !closed)
    return state.SkipWithError("the grid did not paint and close (is Alt+Super+Tab free?)");
  state.counters["first_ms"] = msSince(scene.start, *first.painted);
  std::vector<double> mapped, painted, all, cpu, cpuSched, windowsMapped, windowsPainted, loads;
  std::vector<double> peerPainted, peerSettled, peerCpu, paintedRatio, cpuRatio;
  // The X server's share of each opening, Zentile's and the peer's: what a program does with the
  // server's help (skippy-xd scales and blends its thumbnails there) is not in its own CPU.
  std::vector<double> serverCpu, peerServerCpu, cpuWithServerRatio;
  // Pages touched afresh in each opening, Zentile's and the server's.
  std::vector<double> faults, serverFaults;
  std::vector<std::optional<double>> passWindowsPainted;  // each finished pass's, where it had one
  const pid_t server = xServerPid();
  for (auto _ : state) {
    state.PauseTiming();
    if (pacing.listBetween) {
      std::this_thread::sleep_for(pacing.pause / 2);
      scene.watch->openAndCloseList();
      std::this_thread::sleep_for(pacing.pause / 2);
    } else if (pacing.pause.count() > 0) {
      std::this_thread::sleep_for(pacing.pause);
    }
    loads.push_back(loadAverage());
    state.ResumeTiming();
    const double cpuBefore = processCpuMs(scene.zentile), schedBefore = processSchedCpuMs(scene.zentile);
    const double serverBefore = server > 0 ? processSchedCpuMs(server) : 0;
    const double faultsBefore = processMinorFaults(scene.zentile);
    const double serverFaultsBefore = server > 0 ? processMinorFaults(server) : 0;
    const GridWatch::Pass pass = scene.openAndClose(true, &closed);
    state.PauseTiming();
    cpu.push_back(processCpuMs(scene.zentile) - cpuBefore);
    cpuSched.push_back(processSchedCpuMs(scene.zentile) - schedBefore);
    faults.push_back(processMinorFaults(scene.zentile) - faultsBefore);
    if (server > 0) {
      serverCpu.push_back(processSchedCpuMs(server) - serverBefore);
      serverFaults.push_back(processMinorFaults(server) - serverFaultsBefore);
    }
    if (!pass.painted || !closed) {
      state.SkipWithError("the grid did not paint and close");
      break;
    }
    if (pass.mapped) mapped.push_back(msSince(scene.start, *pass.mapped));
    painted.push_back(msSince(scene.start, *pass.painted));
    all.push_back(msSince(scene.start, *pass.last));
    if (pass.lastMapped) windowsMapped.push_back(msSince(scene.start, *pass.lastMapped));
    if (pass.lastFirstPaint) windowsPainted.push_back(msSince(scene.start, *pass.lastFirstPaint));
    passWindowsPainted.push_back(pass.lastFirstPaint ? std::optional(windowsPainted.back()) : std::nullopt);
    state.ResumeTiming();
  }
  // The peer as many times over the same windows, 300 ms after each of its closes as it was after
  // Zentile's: it keeps nothing to give back while closed, so a rest before it would change nothing.
  if (!passWindowsPainted.empty()) {
    SkippySide skippy;
    for (std::size_t i = 0; skippy.ready() && i < passWindowsPainted.size(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (!skippy.time(&peerPainted, &peerSettled, &peerCpu, &peerServerCpu)) break;
      if (passWindowsPainted[i]) paintedRatio.push_back(*passWindowsPainted[i] / std::max(peerSettled.back(), 0.1));
      cpuRatio.push_back(cpuSched[i] / std::max(peerCpu.back(), 0.1));
      if (i < serverCpu.size() && !peerServerCpu.empty())
        cpuWithServerRatio.push_back((cpuSched[i] + serverCpu[i]) /
                                     std::max(peerCpu.back() + peerServerCpu.back(), 0.1));
    }
  }
  state.counters["mapped_ms"] = medianOf(mapped);
  state.counters["painted_ms"] = medianOf(painted);
  state.counters["all_ms"] = medianOf(all);
  reportSpread(state, "windows_mapped_ms", windowsMapped);
  reportSpread(state, "windows_painted_ms", windowsPainted);
  reportSpread(state, "load", loads);
  // Clock ticks are coarse: the mean over the passes, not their median.
  double cpuSum = 0;
  for (double c : cpu) cpuSum += c;
  state.counters["cpu_ms"] = cpu.empty() ? 0 : cpuSum / static_cast<double>(cpu.size());
  // The scheduler's account of the same (threads that ended are not in it), exact enough for a
  // median and its spread.
  reportSpread(state, "cpu_sched_ms", cpuSched);
  if (!serverCpu.empty()) reportSpread(state, "server_cpu_ms", serverCpu);
  state.counters["minor_faults"] = medianOf(faults);
  if (!serverFaults.empty()) state.counters["server_minor_faults"] = medianOf(serverFaults);
  if (!peerSettled.empty()) {
    reportSpread(state, "skippy_painted_ms", peerPainted);
    reportSpread(state, "skippy_settled_ms", peerSettled);
    reportSpread(state, "skippy_cpu_ms", peerCpu);
    // Opening by opening in turn: Zentile's every window painted against skippy-xd's drawing
    // settled, and their CPU per opening.
    reportSpread(state, "ratio_painted", paintedRatio);
    reportSpread(state, "ratio_cpu", cpuRatio);
    if (!peerServerCpu.empty()) reportSpread(state, "skippy_server_cpu_ms", peerServerCpu);
    if (!cpuWithServerRatio.empty()) {
      reportSpread(state, "ratio_cpu_with_server", cpuWithServerRatio);
      // The openings are not side by side in time: the medians' ratio beside the pairs'.
      state.counters["ratio_cpu_with_server_of_medians"] =
          (medianOf(cpuSched) + medianOf(serverCpu)) / std::max(medianOf(peerCpu) + medianOf(peerServerCpu), 0.1);
    }
  }
}

void BM_X11DesktopWindowsGridPaint(benchmark::State& state) { timeGridOpenings(state, {}); }
BENCHMARK(BM_X11DesktopWindowsGridPaint)
    ->ArgNames({"windows", "small_clients"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({10, 1})
    ->Iterations(benchIterations(20))
    ->Unit(benchmark::kMillisecond);

// Each opening 1.5 s after the last close: the backing stores made anew, the panels' windows kept.
void BM_X11DesktopWindowsGridPaintAfterPause(benchmark::State& state) {
  timeGridOpenings(state, {std::chrono::milliseconds(1500)});
}
BENCHMARK(BM_X11DesktopWindowsGridPaintAfterPause)
    ->ArgNames({"windows", "small_clients"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Iterations(benchIterations(10))
    ->Unit(benchmark::kMillisecond);

// Each opening 1.5 s after the window list was opened and closed (itself 1.5 s after the last close
// of the grid): the grid after the list beside the grid after the grid (AfterPause), without a rest.
void BM_X11DesktopWindowsGridPaintAfterList(benchmark::State& state) {
  timeGridOpenings(state, {std::chrono::milliseconds(benchSmoke() ? 600 : 3000), true});
}
BENCHMARK(BM_X11DesktopWindowsGridPaintAfterList)
    ->ArgNames({"windows", "small_clients"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Iterations(benchIterations(10))
    ->Unit(benchmark::kMillisecond);

// Each opening after a rest (a minute unless ZENTILE_BENCH_REST_S says otherwise), the window list
// used halfway: past every release the closed grid makes.
void BM_X11DesktopWindowsGridPaintAfterRest(benchmark::State& state) {
  timeGridOpenings(state, {restBeforeOpening(), true});
}
BENCHMARK(BM_X11DesktopWindowsGridPaintAfterRest)
    ->ArgNames({"windows", "small_clients"})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Iterations(restOpenings())
    ->Unit(benchmark::kMillisecond);

// A whole number from the environment, or `fallback` when unset or under `least`.
int memoryBenchCount(const char* name, int fallback, int least = 1) {
  const char* text = std::getenv(name);
  if (!text) return fallback;
  const int value = std::atoi(text);
  return value >= least ? value : fallback;
}

void BM_X11DesktopWindowsGridMemory(benchmark::State& state) {
  // The smoke run keeps a few openings and a short wait; the variables set other counts by hand.
  const int windows = memoryBenchCount("ZENTILE_BENCH_MEMORY_WINDOWS", 200);
  const int openings = memoryBenchCount("ZENTILE_BENCH_MEMORY_OPENINGS", benchSmoke() ? 6 : 200, 0);
  const auto later = std::chrono::seconds(memoryBenchCount("ZENTILE_BENCH_MEMORY_LATER_S", benchSmoke() ? 2 : 60));
  GridScene scene(windows);
  if (!scene.ready()) return state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
  state.counters["rss_start_mb"] = residentMb(scene.zentile);
  state.counters["anon_start_mb"] = residentMb(scene.zentile, "RssAnon:");
  state.counters["shmem_start_mb"] = residentMb(scene.zentile, "RssShmem:");
  state.counters["threads_start"] = threadCount(scene.zentile);
  for (auto _ : state) {
    for (int i = 0; i < openings; ++i) {
      if (i % 2 == 1) {
        scene.watch->openAndCloseList();
        continue;
      }
      bool closed = false;
      const GridWatch::Pass pass = scene.openAndClose(false, &closed);
      if (!pass.painted || !closed)
        return state.SkipWithError(!pass.painted ? "the grid did not paint" : "the grid did not close");
    }
    countMemoryAfterTheLastClose(state, scene.zentile, later);
  }
}
BENCHMARK(BM_X11DesktopWindowsGridMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// How often Zentile's output holds `line`.
std::size_t outputCount(const std::string& output, const std::string& line) {
  QFile f(QString::fromStdString(output));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = f.readAll(), wanted = QByteArray::fromStdString(line);
  std::size_t n = 0;
  for (qsizetype at = text.indexOf(wanted); at >= 0; at = text.indexOf(wanted, at + wanted.size())) ++n;
  return n;
}

void BM_X11SplitAssistMemory(benchmark::State& state) {
  const int openings = memoryBenchCount("ZENTILE_BENCH_MEMORY_OPENINGS", benchSmoke() ? 3 : 30, 0);
  const auto later = std::chrono::seconds(memoryBenchCount("ZENTILE_BENCH_MEMORY_LATER_S", benchSmoke() ? 2 : 60));
  const auto open = std::chrono::seconds(memoryBenchCount("ZENTILE_BENCH_ASSIST_OPEN_S", benchSmoke() ? 2 : 60));
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const std::string output = dir.filePath("out.txt").toStdString();
  const bool written =
      writeZentileSettings(dir.path(), {{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(true)}});
  const pid_t zentile = written ? startZentile(output, "zentile.features.split_assist.debug=true") : -1;
  std::vector<pid_t> processes{zentile};
  const char* places[] = {"60x15+40+60", "60x15+300+200", "80x25+500+350"};
  for (int i = 0; i < 3; ++i)
    processes.push_back(spawn({"xterm", "-fn", "fixed", "-T", "zentile-assist-memory-" + std::to_string(i), "-geometry",
                               places[i], "-e", "sleep", "infinity"}));
  struct Stop {
    std::vector<pid_t>& processes;
    ~Stop() { stopProcesses(processes); }
  } stop{processes};
  if (zentile <= 0) return state.SkipWithError("Zentile did not start");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  run("xdotool search --name '^zentile-assist-memory-0$' windowactivate --sync >/dev/null 2>&1");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto key = [](const char* k) { run(std::string("xdotool key ") + k + " >/dev/null 2>&1"); };
  const auto reached = [&](const char* line, std::size_t n) {
    return waitUntil([&] { return outputCount(output, line) >= n; });
  };
  state.counters["rss_start_mb"] = residentMb(zentile);
  for (auto _ : state) {
    std::size_t opened = 0, closed = 0;
    for (int i = 0; i < openings; ++i) {
      key("ctrl+alt+Left");
      if (!reached("assist open", ++opened)) return state.SkipWithError("the assist did not show");
      key("Escape");
      if (!reached("assist closed", ++closed)) return state.SkipWithError("the assist did not close");
    }
    countMemoryAfterTheLastClose(state, zentile, later, false);
    // One left open: what it costs while nothing changes, from a second after it showed.
    key("ctrl+alt+Left");
    if (!reached("assist open", ++opened)) return state.SkipWithError("the assist did not show");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["rss_open_mb"] = residentMb(zentile);
    const double cpuBefore = processCpuMs(zentile);
    std::this_thread::sleep_for(open);
    state.counters["open_cpu_ms_per_s"] =
        (processCpuMs(zentile) - cpuBefore) / std::chrono::duration<double>(open).count();
    state.counters["rss_open_end_mb"] = residentMb(zentile);
    key("Escape");
    if (!reached("assist closed", ++closed)) return state.SkipWithError("the assist did not close");
  }
}
BENCHMARK(BM_X11SplitAssistMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The visible windows of process `pid` (its _NET_WM_PID), as the X server has them now.
std::size_t shownWindowsOf(pid_t pid) {
  const std::string ids = run("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
  return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), '\n'));
}

// A mixed dozen of split-assist openings over five xterms, in turn: Control-Option-Left (the left
// half), Control-Option-S (the left third), Control-Option-Right (the right half), and
// Control-Option-Left with a spare xterm killed while the assist shows (twice; the third time none).
// (A title-bar drag to an edge needs the manager's mouse bindings, which the benchmarks' session
// leaves out.) Escape closes each. Readings as BM_X11SplitAssistMemory's (rss_mb 1.5 s after the
// last close, target under 100 MB; rss_later_mb a minute later, target within 15 MB of the start),
// and the highest reading after a close (rss_peak_mb).
void BM_X11SplitAssistMixedMemory(benchmark::State& state) {
  const int openings = memoryBenchCount("ZENTILE_BENCH_MEMORY_OPENINGS", benchSmoke() ? 4 : 12, 0);
  const auto later = std::chrono::seconds(memoryBenchCount("ZENTILE_BENCH_MEMORY_LATER_S", benchSmoke() ? 2 : 60));
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const std::string output = dir.filePath("out.txt").toStdString();
  const bool written = writeZentileSettings(
      dir.path(), {{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(true)},
                   {"FlagWindowOperationHotKeyAssistWithLeftThird", platform::PlistValue::boolean(true)}});
  const pid_t zentile =
      written ? startZentile(output,
                             "zentile.features.split_assist.debug=true;zentile.features.window_operation.debug=true")
              : -1;
  std::vector<pid_t> processes{zentile};
  const char* places[] = {"60x15+340+160", "60x15+300+300", "80x25+500+350", "50x10+700+100", "50x10+800+500"};
  for (int i = 0; i < 5; ++i)
    processes.push_back(spawn({"xterm", "-fn", "fixed", "-T", "zentile-assist-mixed-" + std::to_string(i), "-geometry",
                               places[i], "-e", "sleep", "infinity"}));
  struct Stop {
    std::vector<pid_t>& processes;
    ~Stop() { stopProcesses(processes); }
  } stop{processes};
  if (zentile <= 0) return state.SkipWithError("Zentile did not start");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::string front = "zentile-assist-mixed-0";
  const auto activate = [&] {
    run("xdotool search --name '^" + front + "$' windowactivate --sync >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  };
  const auto key = [](const char* k) { run(std::string("xdotool key ") + k + " >/dev/null 2>&1"); };
  const auto reached = [&](const char* line, std::size_t n) {
    return waitUntil([&] { return outputCount(output, line) >= n; });
  };
  state.counters["rss_start_mb"] = residentMb(zentile);
  state.counters["anon_start_mb"] = residentMb(zentile, "RssAnon:");
  state.counters["file_start_mb"] = residentMb(zentile, "RssFile:");
  state.counters["shmem_start_mb"] = residentMb(zentile, "RssShmem:");
  for (auto _ : state) {
    std::size_t opened = 0, closed = 0, killed = 0;
    double peak = 0;
    for (int i = 0; i < openings; ++i) {
      activate();
      switch (i % 4) {
        case 0: key("ctrl+alt+Left"); break;
        case 1: key("ctrl+alt+s"); break;
        case 2: key("ctrl+alt+Right"); break;
        default: key("ctrl+alt+Left");
      }
      if (!reached("assist open", ++opened)) {
        const std::string why = "opening " + std::to_string(i) + ": the assist did not show\n" + run("cat " + output);
        return state.SkipWithError(why.c_str());
      }
      if (i % 4 == 3 && killed < 2) {
        const std::size_t spare = processes.size() - 1 - killed++;
        ::kill(processes[spare], SIGKILL);
        ::waitpid(processes[spare], nullptr, 0);
        processes[spare] = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      }
      key("Escape");
      if (!reached("assist closed", ++closed)) return state.SkipWithError("the assist did not close");
      peak = std::max(peak, residentMb(zentile));
    }
    countMemoryAfterTheLastClose(state, zentile, later);
    state.counters["rss_peak_mb"] = std::max(peak, static_cast<double>(state.counters["rss_mb"]));
  }
}
BENCHMARK(BM_X11SplitAssistMixedMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Five panels opened in turn on a desktop of 13 windows (12 xterms and a GTK program with a menu
// bar, read over the accessibility bus), 20 rounds (2 in the smoke run; ZENTILE_BENCH_MEMORY_ROUNDS):
// the preset menu (Control-Option-P, Escape), the split assist (Control-Option-Left, Escape), the
// tweak overlay (Control-Option-Y, Return), the hot corners' strip (the pointer into the left-bottom
// corner and out again) and the menu-bar pop-up (Shift-Command-1 over the GTK program, Escape).
// Each waits for the panel's window shown and gone again. Counters: rss_start_mb, rss_mb (1.5 s
// after the last round), rss_later_mb (a minute later, target within 15 MB of the start), and per
// panel what resident memory it added per opening past the first two rounds (<panel>_mb_per_opening,
// from just before its opening to 1.5 s after its close) and per round (mb_per_round; target about 0).
void BM_X11PanelsInTurnMemory(benchmark::State& state) {
  const int rounds = memoryBenchCount("ZENTILE_BENCH_MEMORY_ROUNDS", benchSmoke() ? 2 : 20);
  const auto later = std::chrono::seconds(memoryBenchCount("ZENTILE_BENCH_MEMORY_LATER_S", benchSmoke() ? 2 : 60));
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const std::string output = dir.filePath("out.txt").toStdString();
  std::vector<pid_t> processes;
  struct Stop {
    std::vector<pid_t>& processes;
    ~Stop() { stopProcesses(processes); }
  } stop{processes};
  processes.push_back(spawn({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string script = dir.filePath("menu_client.py").toStdString();
  zentile_test::writeGtkMenuClient(script);
  ::setenv("GDK_BACKEND", "x11", 1);
  ::setenv("NO_AT_BRIDGE", "0", 1);
  processes.push_back(spawn({"/usr/bin/python3", script}));
  for (int i = 0; i < 12; ++i)
    processes.push_back(
        spawn({"xterm", "-fn", "fixed", "-T", "zentile-in-turn-" + std::to_string(i), "-geometry",
               "50x12+" + std::to_string(60 + 70 * i) + "+" + std::to_string(40 + 40 * i), "-e", "sleep", "infinity"}));
  const bool written =
      writeZentileSettings(dir.path(), {{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(true)},
                                        {"FlagHotCornerMouseGesture", platform::PlistValue::boolean(true)},
                                        {"HotCornerLeftBottomCorner", platform::PlistValue::integer(3)}});
  const pid_t zentile =
      written ? startZentile(output,
                             "zentile.features.split_assist.debug=true;zentile.features.hot_corners.info=true;"
                             "zentile.features.hot_corners.debug=true")
              : -1;
  processes.insert(processes.begin(), zentile);
  if (zentile <= 0 || !waitUntil([] { return findWindow("^Menu Client$") != 0; }))
    return state.SkipWithError("no GTK client, or Zentile did not start");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const std::size_t idle = shownWindowsOf(zentile);
  const auto activate = [](const std::string& title) {
    run("xdotool search --name '^" + title + "$' windowactivate --sync >/dev/null 2>&1");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  };
  const auto key = [](const char* k) { run(std::string("xdotool key ") + k + " >/dev/null 2>&1"); };
  const auto shown = [&] { return waitUntil([&] { return shownWindowsOf(zentile) > idle; }, 300); };
  const auto gone = [&] { return waitUntil([&] { return shownWindowsOf(zentile) <= idle; }, 300); };
  std::size_t assists = 0, strips = 0;
  int screenWidth = 0, screenHeight = 0;
  std::istringstream(run("xdotool getdisplaygeometry")) >> screenWidth >> screenHeight;
  WatchingConnection hand;
  struct Panel {
    const char* name;
    std::function<bool()> openAndClose;
  };
  const Panel panels[] = {
      {"preset_menu",
       [&] {
         activate("zentile-in-turn-0");
         key("ctrl+alt+p");
         if (!shown()) return false;
         key("Escape");
         return gone();
       }},
      {"assist",
       [&] {
         activate("zentile-in-turn-0");
         key("ctrl+alt+Left");
         if (!waitUntil([&] { return outputCount(output, "assist open") > assists; })) return false;
         ++assists;
         key("Escape");
         return waitUntil([&] { return outputCount(output, "assist closed") >= assists; });
       }},
      {"tweak_overlay",
       [&] {
         activate("zentile-in-turn-1");
         key("ctrl+alt+y");
         if (!shown()) return false;
         key("Return");
         return gone();
       }},
      {"strip",
       [&] {
         hand.pointTo(screenWidth / 2, screenHeight / 2);
         std::this_thread::sleep_for(std::chrono::milliseconds(100));
         hand.pointTo(0, screenHeight - 1);
         if (!waitUntil([&] { return outputCount(output, "fired: cycle-windows strip") > strips; }) || !shown())
           return false;
         ++strips;
         hand.pointTo(screenWidth / 2, screenHeight / 2);
         return gone();
       }},
      {"menu_bar_popup",
       [&] {
         activate("Menu Client");
         key("shift+super+1");
         if (!shown()) return false;
         for (int i = 0; i < 3 && shownWindowsOf(zentile) > idle; ++i) {
           key("Escape");
           std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }
         return gone();
       }},
  };
  state.counters["rss_start_mb"] = residentMb(zentile);
  state.counters["anon_start_mb"] = residentMb(zentile, "RssAnon:");
  state.counters["file_start_mb"] = residentMb(zentile, "RssFile:");
  state.counters["shmem_start_mb"] = residentMb(zentile, "RssShmem:");
  for (auto _ : state) {
    std::map<std::string, double> added;
    double afterSecondRound = 0;
    for (int round = 0; round < rounds; ++round) {
      if (round == 2) afterSecondRound = residentMb(zentile);
      for (const Panel& panel : panels) {
        const double before = residentMb(zentile);
        if (!panel.openAndClose()) {
          const std::string why = std::string(panel.name) + " did not show or close in round " + std::to_string(round) +
                                  "\n" + run("tail -n 30 " + output);
          return state.SkipWithError(why.c_str());
        }
        // Past the second after which the program hands back what the closing freed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        if (round >= 2) added[panel.name] += residentMb(zentile) - before;
      }
    }
    for (const auto& [name, mb] : added) state.counters[name + "_mb_per_opening"] = mb / (rounds - 2);
    // What a whole round leaves: a panel's kept buffers let go during another's opening count
    // against the one and for the other above, not here.
    if (rounds > 2) state.counters["mb_per_round"] = (residentMb(zentile) - afterSecondRound) / (rounds - 2);
    countMemoryAfterTheLastClose(state, zentile, later);
  }
}
BENCHMARK(BM_X11PanelsInTurnMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
