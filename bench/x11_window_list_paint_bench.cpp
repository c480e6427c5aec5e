// What a user sees of the real Zentile program's window list on an X display with 10 and 100 light
// client windows: from the hot key's press (Alt-Tab through XTest, Alt held) to the list panel's
// top-level window mapped and to its first paint, as the X server itself reports them to a
// connection of the benchmark's own: the panel window's map notice, and the first damage (DAMAGE
// extension) after the map whose rectangles cover the whole window; to the last damage of that
// first burst of drawing (none for 50 ms after it), with the count of the burst's whole-window
// rectangles (whole redraws, one at best); and to the first whole frame drawn by Zentile itself
// (`frame_ms`): a see-through window the server redirects itself, and reports its own fill from
// what lies beneath at the map as a whole damage, which `painted_ms` then counts (the list's window
// is opaque where no compositing manager runs, and the two agree); the picture the program gives
// its window to show as it maps (drawn before the map) is its frame. Also the processor time the Zentile process (all its
// threads) spends per opening, up to 100 ms after that burst. BM_HotKeyToWindowListPaintedAfterPause
// does the same with 1.5 s between a close and the next opening, BM_HotKeyToWindowListPaintedAfterRest
// after a rest of a minute (ZENTILE_BENCH_REST_S seconds, ZENTILE_BENCH_REST_OPENINGS openings; a
// fraction of a second under the smoke run) with the desktop-windows grid opened and closed halfway.
// Where alttab is installed (not under the smoke run), its list over the same windows is timed in
// the same repetitions, from its key (Control-Tab) to its window covered (alttab_painted_ms), and
// ratio_frame is Zentile's first frame against it, per repetition; figures come with their spread
// (_min, _max) and the machine's load.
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
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_peers.h"
#include "bench/x11_bench_windows.h"
#include "bench/x11_paint_watch.h"

namespace {

using namespace x11_bench;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKeysymTab = 0xff09, kKeysymEscape = 0xff1b, kKeysymSuperL = 0xffeb, kKeysymF11 = 0xffc8;

double medianOf(std::vector<double> values) { return paintMedianOf(std::move(values)); }
double processCpuMs(pid_t pid) { return processSchedCpuMs(pid); }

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

// What a benchmark does around each timed opening, not timed: `before` in place of a pause, and
// `after` (given the opening's first frame, ms) once the panel has closed: a peer's opening.
struct Around {
  std::function<void()> before;
  std::function<void(double)> after;
};

// Runs the timed openings and reports the medians; `cpuOf` is the process to charge, 0 for none.
// With `clientFrame`, also the client's own first whole frame (frame_ms); `pause` before each
// opening (not timed).
void measure(benchmark::State& state, PaintWatch& watch, const Opener& opener, pid_t cpuOf, bool clientFrame,
             std::chrono::milliseconds pause = std::chrono::milliseconds(0), const Around& around = {}) {
  std::vector<double> mapped, painted, settled, fullDamages, cpu, frame, loads;
  bool ok = true;
  for (auto _ : state) {
    if (pause.count() > 0 || around.before) {
      state.PauseTiming();
      if (around.before) around.before();
      else std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
    state.PauseTiming();
    loads.push_back(loadAverage());
    state.ResumeTiming();
    watch.drain();
    const double cpuStart = cpuOf > 0 ? processCpuMs(cpuOf) : 0;
    const auto start = Clock::now();
    opener.press();
    PaintWatch::Opening o = watch.waitForPaint(start, clientFrame);
    watch.waitForSettled(o, start);
    state.PauseTiming();
    if (o.paintedMs < 0) {
      ok = false;
      break;
    }
    mapped.push_back(o.mappedMs);
    painted.push_back(o.paintedMs);
    settled.push_back(o.settledMs);
    fullDamages.push_back(o.fullDamages);
    if (o.frameMs >= 0) frame.push_back(o.frameMs);
    // The rest of the opening's work (later frames, images) belongs to it too.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (cpuOf > 0) cpu.push_back(processCpuMs(cpuOf) - cpuStart);
    opener.close();
    ok = watch.waitForUnmap();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (ok && around.after) around.after(clientFrame && o.frameMs >= 0 ? o.frameMs : o.paintedMs);
    state.ResumeTiming();
    if (!ok) break;
  }
  if (!ok) state.SkipWithError("the panel did not map, paint and close");
  state.counters["mapped_ms"] = medianOf(mapped);
  reportSpread(state, "painted_ms", painted);
  reportSpread(state, "load", loads);
  state.counters["settled_ms"] = medianOf(settled);
  state.counters["full_damages"] = medianOf(fullDamages);
  if (clientFrame) reportSpread(state, "frame_ms", frame);
  if (cpuOf > 0) state.counters["cpu_ms"] = medianOf(cpu);
}

// alttab's list over the same windows in the same repetitions, from its key to its window
// covered (its first frame), beside Zentile's first frame.
class AlttabSide {
 public:
  AlttabSide() {
    if (!peer_.running() || !watch_.ready()) return;
    control_ = watch_.key(kKeysymControlL);
    tab_ = watch_.key(kKeysymTab);
    escape_ = watch_.key(kKeysymEscape);
    watch_.followRootClassed("alttab", [](const PaintWatch::RootBox& box) { return box.width > 0; });
    // The first list (not timed) finds its window.
    ready_ = time();
  }
  bool ready() const { return ready_; }
  // One opening until its first frame, closed with its cancel key; false when it did not show.
  bool time() {
    watch_.drain();
    const auto start = Clock::now();
    watch_.fake(XCB_KEY_PRESS, control_);
    watch_.fake(XCB_KEY_PRESS, tab_);
    watch_.flush();
    PaintWatch::Opening o = watch_.waitForPaint(start);
    if (o.paintedMs < 0) return false;
    watch_.waitForSettled(o, start);
    watch_.fake(XCB_KEY_RELEASE, tab_);
    watch_.fake(XCB_KEY_PRESS, escape_);
    watch_.fake(XCB_KEY_RELEASE, escape_);
    watch_.fake(XCB_KEY_RELEASE, control_);
    watch_.flush();
    const bool closed = watch_.waitForUnmap();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    painted.push_back(o.paintedMs);
    return closed;
  }

  std::vector<double> painted;

 private:
  AlttabPeer peer_;
  PaintWatch watch_;
  xcb_keycode_t control_ = 0, tab_ = 0, escape_ = 0;
  bool ready_ = false;
};

// `rest`: before each opening a rest with the desktop-windows grid opened and closed halfway, as a
// person uses other panels between two looks at the list; with `peer`, alttab's list after each.
void timeListOpenings(benchmark::State& state, std::chrono::milliseconds pause, bool rest = false, bool peer = false) {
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
  Around around;
  if (rest) {
    const xcb_keycode_t super = watch.key(kKeysymSuperL);
    around.before = [&watch, pause, alt, tab, escape, super] {
      std::this_thread::sleep_for(pause / 2);
      watch.fake(XCB_KEY_PRESS, alt);
      watch.fake(XCB_KEY_PRESS, super);
      watch.fake(XCB_KEY_PRESS, tab);
      watch.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      watch.fake(XCB_KEY_RELEASE, tab);
      watch.fake(XCB_KEY_PRESS, escape);
      watch.fake(XCB_KEY_RELEASE, escape);
      watch.fake(XCB_KEY_RELEASE, super);
      watch.fake(XCB_KEY_RELEASE, alt);
      watch.flush();
      std::this_thread::sleep_for(pause / 2);
      watch.drain();
    };
  }
  std::unique_ptr<AlttabSide> alttab;
  if (peer) alttab = std::make_unique<AlttabSide>();
  std::vector<double> ratios;
  if (alttab && alttab->ready())
    around.after = [&](double zentileFrame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      if (alttab->time()) ratios.push_back(zentileFrame / std::max(alttab->painted.back(), 0.1));
    };
  measure(state, watch, opener, zentile, true, pause, around);
  if (!ratios.empty()) {
    reportSpread(state, "alttab_painted_ms", alttab->painted);
    // Per repetition: Zentile's own first frame against alttab's.
    reportSpread(state, "ratio_frame", ratios);
  }
  alttab.reset();
  stop();
}

void BM_HotKeyToWindowListPainted(benchmark::State& state) {
  timeListOpenings(state, std::chrono::milliseconds(0), false, true);
}
BENCHMARK(BM_HotKeyToWindowListPainted)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(benchIterations(20))
    ->Unit(benchmark::kMillisecond);

// Each opening after a rest (a minute unless ZENTILE_BENCH_REST_S says otherwise), the grid used
// halfway: past every release the closed list makes.
void BM_HotKeyToWindowListPaintedAfterRest(benchmark::State& state) {
  timeListOpenings(state, restBeforeOpening(), true, true);
}
BENCHMARK(BM_HotKeyToWindowListPaintedAfterRest)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Iterations(restOpenings())
    ->Unit(benchmark::kMillisecond);

// Each opening 1.5 s after the last close, past the second after which the closed list gives back
// its panel's backing store: the store is made anew.
void BM_HotKeyToWindowListPaintedAfterPause(benchmark::State& state) {
  timeListOpenings(state, std::chrono::milliseconds(1500));
}
BENCHMARK(BM_HotKeyToWindowListPaintedAfterPause)
    ->Arg(100)
    ->Iterations(benchIterations(10))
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
  measure(state, watch, opener, 0, false);
  stopProcesses(clients);
}
BENCHMARK(BM_HotKeyToOpenboxClientListPainted)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(benchIterations(20))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
