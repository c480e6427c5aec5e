// The real Zentile program at rest on an X display with 100 client windows (5 per client process):
// how often its threads wake while nothing happens, and how many threads it keeps. Counted from
// outside, from /proc: the voluntary and involuntary context switches of every thread of the
// process over 10 s (counter wakeups_per_10s; target 0 or 1), first after start-up, once the
// tracking has taken the clients in (fresh), then after 20 openings each of the window list
// (Alt-Tab) and the desktop-windows grid (Alt+Super+Tab), once the panels' kept buffers have been
// given back (after). threads_max is the most threads the process had at any look during the
// openings, threads_after the count at rest, cores what the process may run on (target: threads
// no more than cores besides Qt's and the X connection's own threads, which do not grow).
// Runs under scripts/test's private display or any X11 desktop that leaves both keys free.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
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

void BM_X11IdleWakeups(benchmark::State& state) {
  TitledWindowsClient look("Idle", "idle", "Idle");
  look.width = 320;
  look.height = 200;
  const std::vector<pid_t> clients = startTitledWindowsClients(look, 20);
  QTemporaryDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  const pid_t zentile = startZentile(dir.filePath("out.txt").toStdString());
  IdleKeys keys;
  if (zentile <= 0 || !keys.connected()) {
    if (zentile > 0) stopProcesses({zentile});
    stopProcesses(clients);
    return state.SkipWithError("no X server, or Zentile did not start");
  }
  const bool smoke = benchSmoke();
  const double window = smoke ? 1 : 10;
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
BENCHMARK(BM_X11IdleWakeups)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
