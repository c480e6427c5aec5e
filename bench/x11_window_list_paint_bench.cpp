// What a user sees of the real Zentile program's window list on an X display with 10 and 100 light
// client windows: from the hot key's press (Alt-Tab through XTest, Alt held) to the list panel's
// top-level window mapped and to its first paint, as the X server itself reports them to a
// connection of the benchmark's own: the panel window's map notice, and the first damage (DAMAGE
// extension) after the map whose rectangles cover the whole window. Also the processor time the
// Zentile process (all its threads) spends per opening, up to 100 ms after the paint.
// Targets: painted under 8 ms with 10 windows and under 16.7 ms with 100; under 10 ms of CPU.
//
// The floor is the window manager's own list, whose menu exists before the key: openbox's
// client-list menu, on a private display (Xvfb and openbox started here, a key bound to the menu)
// with the same clients, measured the same way.
// Runs under scripts/test's private display or any X11 desktop whose manager leaves Alt-Tab free.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"

namespace {

using namespace x11_bench;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKeysymTab = 0xff09, kKeysymEscape = 0xff1b, kKeysymSuperL = 0xffeb, kKeysymF11 = 0xffc8;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Processor time of every thread of process `pid` so far, in milliseconds (the scheduler's own
// nanosecond account, not the 10 ms ticks of /proc/<pid>/stat).
double processCpuMs(pid_t pid) {
  double ns = 0;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(tasks.filePath(task) + "/schedstat");
    if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
  }
  return ns / 1e6;
}

// The DAMAGE extension spoken directly (its protocol is three small requests and one event).
xcb_extension_t damageExtension = {"DAMAGE", 0};

struct DamageNotify {
  std::uint8_t responseType, level;
  std::uint16_t sequence;
  std::uint32_t drawable, damage, timestamp;
  xcb_rectangle_t area, geometry;
};
static_assert(sizeof(DamageNotify) == 32);

// A connection of the benchmark's own on one display: XTest keys, map notices and damage of one
// watched top-level window.
class PaintWatch : public WatchingConnection {
 public:
  PaintWatch() {
    if (!connected()) return;
    const auto* ext = xcb_get_extension_data(c_, &damageExtension);
    if (!ext || !ext->present) return;
    damageEvent_ = ext->first_event;
    struct {
      std::uint8_t major, minor;
      std::uint16_t length;
      std::uint32_t clientMajor, clientMinor;
    } query{0, 0, 0, 1, 1};
    iovec parts[4] = {{}, {}, {&query, sizeof query}, {nullptr, 0}};
    const xcb_protocol_request_t request = {2, &damageExtension, 0, 0};
    const unsigned sequence = xcb_send_request(c_, XCB_REQUEST_CHECKED, parts + 2, &request);
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(c_, sequence, &error);
    damage_ = reply && !error;
    std::free(reply);
    std::free(error);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  bool ready() const { return connected() && damage_; }
  xcb_connection_t* connection() const { return c_; }
  xcb_keycode_t key(std::uint32_t keysym) { return keycode(keysym); }
  void fake(std::uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(c_, type, key, XCB_CURRENT_TIME, root_, 0, 0, 0);
  }
  void flush() { xcb_flush(c_); }

  // Follows `window` from now on: its map notices and its damage, rectangle by rectangle.
  void follow(xcb_window_t window) {
    window_ = window;
    const std::uint32_t mask = window == root_ ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
    struct {
      std::uint8_t major, minor;
      std::uint16_t length;
      std::uint32_t damage, drawable;
      std::uint8_t level, pad[3];
    } create{0, 1, 0, xcb_generate_id(c_), window, 0 /* raw rectangles */, {}};
    iovec parts[4] = {{}, {}, {&create, sizeof create}, {nullptr, 0}};
    const xcb_protocol_request_t request = {2, &damageExtension, 1, 1};
    xcb_send_request(c_, 0, parts + 2, &request);
    xcb_flush(c_);
  }

  // Waits for a window that maps on the root and satisfies `wanted` (given its id); its id, or
  // none after 10 s.
  std::optional<xcb_window_t> waitForMappedOnRoot(const std::function<bool(xcb_window_t)>& wanted) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      const bool map = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const xcb_window_t w = map ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : 0;
      std::free(e);
      if (map && wanted(w)) return w;
    }
    return std::nullopt;
  }

  struct Opening {
    double mappedMs = -1, paintedMs = -1;
  };
  // Times from `start` to the watched window's map notice and to the first damage after it that,
  // with the rectangles before it since the map, covers the whole window; gives up after 5 s.
  // Following the root (`followRoot`), the watched window is the first window that maps on the
  // root from now on (a menu made anew at each showing, the clients standing still), and the
  // damage is the root's, within that window.
  Opening waitForPaint(Clock::time_point start) {
    Opening o;
    int left = 0, top = 0, right = 0, bottom = 0;
    int originX = 0, originY = 0, width = 0, height = 0;
    bool any = false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline && o.paintedMs < 0) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      const int type = e->response_type & 0x7f;
      if (type == XCB_MAP_NOTIFY && o.mappedMs < 0) {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (followRoot_ ? m->event == root_ : m->window == window_) {
          o.mappedMs = msSince(start);
          if (followRoot_) window_ = m->window;
          if (auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, m->window), nullptr)) {
            originX = followRoot_ ? g->x : 0;
            originY = followRoot_ ? g->y : 0;
            width = g->width;
            height = g->height;
            std::free(g);
          }
        }
      } else if (type == damageEvent_ && o.mappedMs >= 0) {
        const auto* d = reinterpret_cast<const DamageNotify*>(e);
        if (d->drawable == (followRoot_ ? root_ : window_)) {
          const int l = std::max(d->area.x - originX, 0), t = std::max(d->area.y - originY, 0),
                    r = std::min(d->area.x + d->area.width - originX, width),
                    b = std::min(d->area.y + d->area.height - originY, height);
          if (l < r && t < b) {
            left = any ? std::min(left, l) : l;
            top = any ? std::min(top, t) : t;
            right = any ? std::max(right, r) : r;
            bottom = any ? std::max(bottom, b) : b;
            any = true;
          }
          if (any && left <= 0 && top <= 0 && right >= width && bottom >= height) o.paintedMs = msSince(start);
        }
      }
      std::free(e);
    }
    return o;
  }
  void followRoot() {
    followRoot_ = true;
    follow(root_);
    window_ = XCB_WINDOW_NONE;
  }
  // Waits for the watched window's unmap notice; false after 5 s.
  bool waitForUnmap() {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      const bool unmap = (e->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
                         reinterpret_cast<xcb_unmap_notify_event_t*>(e)->window == window_;
      std::free(e);
      if (unmap) return true;
    }
    return false;
  }
  void drain() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) std::free(e);
  }

  // The window under `top` (itself included) owned by process `pid` and at least 600 wide.
  xcb_window_t findOwnedBy(xcb_window_t top, std::uint32_t pid) {
    const xcb_atom_t netPid = internAtom(c_, "_NET_WM_PID");
    std::vector<xcb_window_t> pending{top};
    while (!pending.empty()) {
      const xcb_window_t w = pending.back();
      pending.pop_back();
      auto* p = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, netPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
      const bool owned =
          p && xcb_get_property_value_length(p) == 4 && *static_cast<std::uint32_t*>(xcb_get_property_value(p)) == pid;
      std::free(p);
      auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
      const bool large = g && g->width >= 600;
      std::free(g);
      if (owned && large) return w;
      if (auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        pending.insert(pending.end(), children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
      }
    }
    return XCB_WINDOW_NONE;
  }

 private:
  int damageEvent_ = -1;
  bool damage_ = false, followRoot_ = false;
};

// Light clients of five windows each: `windows` windows in all.
std::vector<pid_t> startClients(int windows) {
  TitledWindowsClient look("Paint", "paint", "Paint");
  look.width = 320;
  look.height = 200;
  return startTitledWindowsClients(look, windows / look.windows);
}

// How one measured opening goes on a display: press, then close (not timed).
struct Opener {
  std::function<void()> press, close;
};

// Runs the timed openings and reports the medians; `cpuOf` is the process to charge, 0 for none.
void measure(benchmark::State& state, PaintWatch& watch, const Opener& opener, pid_t cpuOf) {
  std::vector<double> mapped, painted, cpu;
  bool ok = true;
  for (auto _ : state) {
    watch.drain();
    const double cpuStart = cpuOf > 0 ? processCpuMs(cpuOf) : 0;
    const auto start = Clock::now();
    opener.press();
    const PaintWatch::Opening o = watch.waitForPaint(start);
    state.PauseTiming();
    if (o.paintedMs < 0) {
      ok = false;
      break;
    }
    mapped.push_back(o.mappedMs);
    painted.push_back(o.paintedMs);
    // The rest of the opening's work (the panel's later frames, images) belongs to it too.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (cpuOf > 0) cpu.push_back(processCpuMs(cpuOf) - cpuStart);
    opener.close();
    ok = watch.waitForUnmap();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    state.ResumeTiming();
    if (!ok) break;
  }
  if (!ok) state.SkipWithError("the panel did not map, paint and close");
  state.counters["mapped_ms"] = medianOf(mapped);
  state.counters["painted_ms"] = medianOf(painted);
  if (cpuOf > 0) state.counters["cpu_ms"] = medianOf(cpu);
}

void BM_HotKeyToWindowListPainted(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  const std::vector<pid_t> clients = startClients(windows);
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t zentile = startZentile(dir.filePath("out.txt").toStdString());
  PaintWatch watch;
  auto stop = [&] {
    if (zentile > 0) stopProcesses({zentile});
    stopProcesses(clients);
  };
  if (zentile <= 0 || !watch.ready()) {
    state.SkipWithError("no X server with DAMAGE, or Zentile did not start");
    stop();
    return;
  }
  // The tracking takes the clients' windows in before the first opening.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const xcb_keycode_t alt = watch.key(kKeysymAltL), tab = watch.key(kKeysymTab), escape = watch.key(kKeysymEscape);
  Opener opener;
  opener.press = [&] {
    watch.fake(XCB_KEY_PRESS, alt);
    watch.fake(XCB_KEY_PRESS, tab);
    watch.flush();
  };
  opener.close = [&] {
    watch.fake(XCB_KEY_RELEASE, tab);
    watch.fake(XCB_KEY_PRESS, escape);
    watch.fake(XCB_KEY_RELEASE, escape);
    watch.fake(XCB_KEY_RELEASE, alt);
    watch.flush();
  };
  // The first opening makes the panel's native window (kept between openings), loads fonts and
  // icons: it is not timed, and finds the window to follow.
  watch.drain();
  opener.press();
  xcb_window_t panel = XCB_WINDOW_NONE;
  watch.waitForMappedOnRoot([&](xcb_window_t w) {
    panel = watch.findOwnedBy(w, static_cast<std::uint32_t>(zentile));
    return panel != XCB_WINDOW_NONE;
  });
  if (panel == XCB_WINDOW_NONE) {
    state.SkipWithError("the list panel did not map (is Alt-Tab free?)");
    stop();
    return;
  }
  watch.follow(panel);
  opener.close();
  watch.waitForUnmap();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  measure(state, watch, opener, zentile);
  stop();
}
BENCHMARK(BM_HotKeyToWindowListPainted)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(benchIterations(20))
    ->Unit(benchmark::kMillisecond);

// A private display with openbox whose Super-F11 shows its client-list menu; stops both when it goes.
class FloorDisplay {
 public:
  FloorDisplay() {
    int n = 140;
    while (n < 200 && (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                       QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))))
      ++n;
    name_ = ":" + std::to_string(n);
    if (const char* d = std::getenv("DISPLAY")) previous_ = d;
    server_ = spawn({"Xvfb", name_, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
    ::setenv("DISPLAY", name_.c_str(), 1);
    if (!waitUntil([] {
          xcb_connection_t* c = xcb_connect(nullptr, nullptr);
          const bool up = !xcb_connection_has_error(c);
          xcb_disconnect(c);
          return up;
        }))
      return;
    QFile rc(dir_.filePath("rc.xml"));
    if (!rc.open(QIODevice::WriteOnly)) return;
    rc.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard><keybind key="W-F11"><action name="ShowMenu"><menu>client-list-combined-menu</menu></action></keybind></keyboard>
  <mouse></mouse>
</openbox_config>
)");
    rc.close();
    manager_ = spawn({"openbox", "--config-file", rc.fileName().toStdString()});
    up_ = waitUntil(
        [] { return run("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos; },
        100);
  }
  ~FloorDisplay() {
    stopProcesses({manager_, server_});
    if (previous_.empty()) ::unsetenv("DISPLAY");
    else ::setenv("DISPLAY", previous_.c_str(), 1);
  }
  bool up() const { return up_; }

 private:
  QTemporaryDir dir_;
  std::string name_, previous_;
  pid_t server_ = -1, manager_ = -1;
  bool up_ = false;
};

void BM_HotKeyToOpenboxClientListPainted(benchmark::State& state) {
  const int windows = static_cast<int>(state.range(0));
  FloorDisplay display;
  if (!display.up()) return state.SkipWithError("Xvfb and openbox could not start a private display");
  const std::vector<pid_t> clients = startClients(windows);
  PaintWatch watch;
  if (!watch.ready()) {
    stopProcesses(clients);
    return state.SkipWithError("no DAMAGE on the private display");
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const xcb_keycode_t super = watch.key(kKeysymSuperL), f11 = watch.key(kKeysymF11), escape = watch.key(kKeysymEscape);
  Opener opener;
  opener.press = [&] {
    watch.fake(XCB_KEY_PRESS, super);
    watch.fake(XCB_KEY_PRESS, f11);
    watch.fake(XCB_KEY_RELEASE, f11);
    watch.fake(XCB_KEY_RELEASE, super);
    watch.flush();
  };
  opener.close = [&] {
    watch.fake(XCB_KEY_PRESS, escape);
    watch.fake(XCB_KEY_RELEASE, escape);
    watch.flush();
  };
  // The menu is made anew at each showing: the root's damage within it is followed.
  watch.followRoot();
  watch.drain();
  opener.press();
  if (watch.waitForPaint(Clock::now()).paintedMs < 0) {
    stopProcesses(clients);
    return state.SkipWithError("openbox's client-list menu did not show");
  }
  opener.close();
  watch.waitForUnmap();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  measure(state, watch, opener, 0);
  stopProcesses(clients);
}
BENCHMARK(BM_HotKeyToOpenboxClientListPainted)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(benchIterations(20))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
