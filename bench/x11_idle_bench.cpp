// The real Zentile program at rest on an X display with 100 client windows (5 per client process):
// how often its threads wake while nothing happens, and how many threads it keeps. Counted from
// outside, from /proc: the voluntary and involuntary context switches of every thread of the
// process over 10 s (ZENTILE_BENCH_IDLE_S seconds where set, the count still scaled to 10 s;
// counter wakeups_per_10s; target 0 or 1 a minute), first after start-up, once the tracking has
// taken the clients in (fresh), then after 20 openings each of the window list (Alt-Tab) and the
// desktop-windows grid (Alt+Super+Tab), once the panels' kept buffers have been given back
// (after). Both ways a desktop may be: without a tray (no_tray: Zentile's notice that no tray
// runs is up, told at once, and it waits for a tray to start) and with one (with_tray: the
// benchmark's own tray, started after Zentile; dock_ms is the tray's start to the icon's request
// to dock, target under a second). threads_max is the most threads the process had at any look
// during the openings, threads_after the count at rest, cores what the process may run on
// (target: threads no more than cores besides Qt's and the X connection's own threads, which do
// not grow). Runs under scripts/test's private display or any X11 desktop that leaves both keys
// free and runs no tray.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"

namespace {

using namespace x11_bench;

constexpr std::uint32_t kIdleKeysymTab = 0xff09, kIdleKeysymEscape = 0xff1b, kIdleKeysymSuperL = 0xffeb;

// Context switches of every thread of `pid` so far: each one is a wake-up or a preemption.
double idleContextSwitches(pid_t pid) {
  double switches = 0;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(tasks.filePath(task) + "/status");
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : f.readAll().split('\n')) {
      if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
        switches += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
  }
  return switches;
}

int idleThreadCount(pid_t pid) {
  return static_cast<int>(
      QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

int idleCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
  return CPU_COUNT(&set);
}

// The wake-ups of `pid` over `seconds`, scaled to 10 s.
double idleWakeupsPer10s(pid_t pid, double seconds) {
  const double before = idleContextSwitches(pid);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return (idleContextSwitches(pid) - before) * 10.0 / seconds;
}

// XTest keys on a connection of the benchmark's own.
class IdleKeys : public WatchingConnection {
 public:
  void key(std::uint32_t keysym, bool down) {
    xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keysym), XCB_CURRENT_TIME, root_, 0, 0, 0);
  }
  // Opens the window list (`grid` false) or the grid with the modifiers held, lets it show, closes
  // it with Escape.
  void openAndClose(bool grid) {
    key(kKeysymAltL, true);
    if (grid) key(kIdleKeysymSuperL, true);
    key(kIdleKeysymTab, true);
    xcb_flush(c_);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    key(kIdleKeysymTab, false);
    key(kIdleKeysymEscape, true);
    key(kIdleKeysymEscape, false);
    if (grid) key(kIdleKeysymSuperL, false);
    key(kKeysymAltL, false);
    xcb_flush(c_);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
};

// The benchmark's own system tray: it owns the screen's tray selection, announces itself on the
// root as the tray protocol asks, and embeds the icon that asks to dock.
class IdleTray : public WatchingConnection {
 public:
  void start() {
    tray_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {1};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, tray_, root_, 0, 0, 200, 32, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(c_, tray_);
    const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(c_, tray_, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = root_;
    m.type = atom("MANAGER");
    m.data.data32[1] = selection;
    m.data.data32[2] = tray_;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
  }
  // Waits up to 10 s for an icon's request to dock and embeds it; whether one came.
  bool dockOne() {
    const xcb_atom_t opcode = atom("_NET_SYSTEM_TRAY_OPCODE");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
      const bool dock = (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->type == opcode && m->data.data32[1] == 0;
      const xcb_window_t icon = dock ? xcb_window_t{m->data.data32[2]} : xcb_window_t{XCB_WINDOW_NONE};
      std::free(e);
      if (icon == XCB_WINDOW_NONE) continue;
      xcb_reparent_window(c_, icon, tray_, 0, 0);
      xcb_map_window(c_, icon);
      xcb_flush(c_);
      return true;
    }
    return false;
  }

 private:
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
  }
  xcb_window_t tray_ = XCB_WINDOW_NONE;
};

bool idleOutputHolds(const std::string& output, const char* text) {
  QFile f(QString::fromStdString(output));
  return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
}

void BM_X11IdleWakeups(benchmark::State& state, bool withTray) {
  TitledWindowsClient look("Idle", "idle", "Idle");
  look.width = 320;
  look.height = 200;
  const std::vector<pid_t> clients = startTitledWindowsClients(look, 20);
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  // A runtime folder of its own: the settings link's socket folder is watched, and other copies'
  // sockets coming and going there (other displays' Zentiles, a test run beside) would wake it.
  ::setenv("XDG_RUNTIME_DIR", dir.path().toUtf8().constData(), 1);
  // Without a tray the notice that says so is told at once and stays up through the looks.
  if (!withTray) ::setenv("ZENTILE_TRAY_WAIT", "0", 1);
  const std::string output = dir.filePath("out.txt").toStdString();
  const pid_t zentile = startZentile(output);
  ::unsetenv("ZENTILE_TRAY_WAIT");
  IdleKeys keys;
  IdleTray tray;
  if (zentile <= 0 || !keys.connected() || !tray.connected()) {
    if (zentile > 0) stopProcesses({zentile});
    stopProcesses(clients);
    return state.SkipWithError("no X server, or Zentile did not start");
  }
  if (withTray) {
    const auto started = std::chrono::steady_clock::now();
    tray.start();
    const bool docked = tray.dockOne();
    state.counters["dock_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!docked) {
      stopProcesses({zentile});
      stopProcesses(clients);
      return state.SkipWithError("the icon never asked the tray to dock");
    }
  } else if (!waitUntil([&] { return idleOutputHolds(output, "no tray on this display after"); })) {
    stopProcesses({zentile});
    stopProcesses(clients);
    return state.SkipWithError("Zentile never told that no tray runs");
  }
  const bool smoke = benchSmoke();
  const char* asked = std::getenv("ZENTILE_BENCH_IDLE_S");
  const double window = smoke ? 1 : asked && std::atof(asked) > 0 ? std::atof(asked) : 10;
  const int openings = smoke ? 1 : 20;
  // Kept panels and buffers go back after ten seconds closed; the look starts after that.
  const auto release = std::chrono::seconds(smoke ? 1 : 13);
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::seconds(smoke ? 1 : 4));
    state.counters["wakeups_fresh_per_10s"] = idleWakeupsPer10s(zentile, window);
    int most = idleThreadCount(zentile);
    for (int i = 0; i < openings; ++i) {
      keys.openAndClose(false);
      most = std::max(most, idleThreadCount(zentile));
      keys.openAndClose(true);
      most = std::max(most, idleThreadCount(zentile));
    }
    std::this_thread::sleep_for(release);
    state.counters["wakeups_per_10s"] = idleWakeupsPer10s(zentile, window);
    state.counters["threads_max"] = most;
    state.counters["threads_after"] = idleThreadCount(zentile);
  }
  state.counters["cores"] = idleCores();
  stopProcesses({zentile});
  stopProcesses(clients);
}
BENCHMARK_CAPTURE(BM_X11IdleWakeups, no_tray, false)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_X11IdleWakeups, with_tray, true)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
