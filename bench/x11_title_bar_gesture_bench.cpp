// A title-bar double click on an X display (scripts/test's private display or any X11 desktop with
// an EWMH window manager that draws title bars): the real Zentile program with the title-bar double
// click on, and an xterm. Timed: from the second press (XTest) to the configure notice that puts
// the xterm in the middle of the work area, read by a connection of our own. That covers the raw
// button event, the gesture's dispatch with the hit test, and the move with the manager's answer:
// an upper bound of the dispatch alone, which "dispatch_ms" gives from Zentile's debug line of the
// dispatch (the uptime clock, CLOCK_MONOTONIC). Target: 2 ms to the dispatch. Between passes the
// xterm is put back with wmctrl (not timed).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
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

class TitleBarBenchConnection : public WatchingConnection {
 public:
  void moveTo(int x, int y) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(x), std::int16_t(y), 0);
    xcb_flush(c_);
  }
  void button(bool down) {
    xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  // The top of the manager's frame around the watched window.
  int frameTop() {
    xcb_window_t top = window_;
    for (int i = 0; i < 16; ++i) {
      auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr);
      if (!tree) break;
      const xcb_window_t parent = tree->parent;
      std::free(tree);
      if (parent == root_ || parent == XCB_WINDOW_NONE) break;
      top = parent;
    }
    int y = 0;
    if (auto* r = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, top), nullptr)) {
      y = r->y;
      std::free(r);
    }
    return y;
  }
};

double monotonicNow() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The uptime of the last dispatch Zentile logged after `from`; 0 when none.
double dispatchedSince(const std::string& output, std::size_t from) {
  QFile f(QString::fromStdString(output));
  if (!f.open(QIODevice::ReadOnly) || !f.seek(static_cast<qint64>(from))) return 0;
  double at = 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const qsizetype i = line.indexOf("dispatched at ");
    if (i >= 0) at = line.mid(i + 14).trimmed().toDouble();
  }
  return at;
}

void BM_SecondPressToTheWindowCentred(benchmark::State& state) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("Zentile");
  {
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    if (f.open(QIODevice::WriteOnly)) {
      const platform::PlistDictionary settings{
          {"FlagMouseGestureOnWindowsTitlebarDoubleClick", platform::PlistValue::boolean(true)},
          {"FlagWindowOperationMargin", platform::PlistValue::boolean(false)}};
      f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    }
  }
  ::setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
  TitleBarBenchConnection c;
  const std::string output = dir.filePath("out.txt").toStdString();
  const pid_t zentile = c.connected() ? startZentile(output, "zentile.features.mouse_operations.debug=true") : -1;
  const pid_t xterm = zentile > 0 ? spawn({"xterm", "-fn", "fixed", "-T", "zentile-title-bench", "-geometry",
                                           "60x15+100+150", "-e", "sleep", "infinity"})
                                  : -1;
  xcb_window_t window = 0;
  if (xterm <= 0 || !waitUntil([&] { return (window = findWindow("zentile-title-bench")) != 0; })) {
    state.SkipWithError("no X server, no Zentile or no xterm");
    stopProcesses({xterm, zentile});
    return;
  }
  c.watch(window);
  c.settle();
  const ClientGeometry away = c.geometry();
  std::vector<double> passes, dispatches;
  bool ok = c.frameTop() < away.y;
  for (auto _ : state) {
    if (!ok) break;
    state.PauseTiming();
    const int x = away.x + away.width / 2, y = (c.frameTop() + c.geometry().y) / 2;
    c.moveTo(x, y);
    c.button(true);
    c.button(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t from = outputEnd(output);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double pressed = monotonicNow();
    c.button(true);
    c.button(false);
    ok = c.waitForConfigureWhere([&away](const ClientGeometry& g) { return g.x != away.x || g.y != away.y; });
    passes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the log line written
    if (const double at = dispatchedSince(output, from); at > 0) dispatches.push_back((at - pressed) * 1000.0);
    // Back where it was, and past the double-click interval.
    const pid_t wmctrl = spawn({"wmctrl", "-r", "zentile-title-bench", "-e", "0,100,150,-1,-1"});
    if (wmctrl > 0) ::waitpid(wmctrl, nullptr, 0);
    ok = ok && c.waitForConfigureWhere([&away](const ClientGeometry& g) { return g == away; });
    c.settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    state.ResumeTiming();
  }
  if (!passes.empty()) {
    std::sort(passes.begin(), passes.end());
    state.counters["median_ms"] = passes[passes.size() / 2];
  }
  if (!dispatches.empty()) {
    std::sort(dispatches.begin(), dispatches.end());
    state.counters["dispatch_ms"] = dispatches[dispatches.size() / 2];
  }
  if (!ok) state.SkipWithError("the double click did not move the xterm");
  stopProcesses({xterm, zentile});
}
BENCHMARK(BM_SecondPressToTheWindowCentred)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
