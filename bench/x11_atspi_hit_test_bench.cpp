// The hit test inside another application's window through AT-SPI, on a real display (scripts/test's
// private one): a GTK client (tests/platform/x11/gtk_tabs_client.py: a header bar, a menu bar and
// three tabs) with an accessibility bus this benchmark starts. The element at a point on its tab row
// (the X window under the point, then the client's deepest element there), 200 times: the median and
// the worst in milliseconds; then the same on the client stopped (SIGSTOP), where the answer is
// given up after the messaging time-out, which bounds every such call (timeout_ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "platform/accessibility.h"
#include "platform/x11/x11_backend.h"

namespace {

using namespace platform;
using namespace platform::x11;

X11Backend* gBackend = nullptr;
pid_t gClient = -1;
pid_t gBus = -1;
constexpr double kTimeout = 0.5;

pid_t spawnQuiet(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Quiet: its output goes nowhere (the descriptors, as stdio is not for a forked child).
    if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

bool pumpUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents();
    gBackend->connection().pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The client's window frame in accessibility coordinates, once it is shown and speaks AT-SPI.
std::optional<Rect> clientFrame() {
  std::optional<Rect> frame;
  pumpUntil(
      [&] {
        for (const WindowFacts& f : gBackend->context().windows.snapshot())
          if (f.pid == gClient && f.viewable && f.isNormal)
            frame = gBackend->context().screens.coordinates().toAccessibility(f.frame);
        return frame.has_value();
      },
      20);
  return frame;
}

double milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_AtspiElementAtPoint(benchmark::State& state) {
  const std::optional<Rect> frame = clientFrame();
  if (!frame) {
    state.SkipWithError("the GTK client did not show");
    return;
  }
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(ax.createSystemWide(), kTimeout);
  const Point tab{frame->minX() + 110, frame->minY() + 95};
  // The client answers once its accessibility has come up.
  std::string role;
  pumpUntil(
      [&] {
        AXElement e;
        return ax.copyElementAtPosition(ax.createSystemWide(), tab, e) == AXError::Success &&
               axCopyString(ax, e, "AXRole", role) == AXError::Success && role == "AXRadioButton";
      },
      10);
  if (role != "AXRadioButton") {
    state.SkipWithError("the client's tab is not answered");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    for (int i = 0; i < benchIterations(200); ++i) {
      AXElement e;
      const auto start = std::chrono::steady_clock::now();
      const AXError err = ax.copyElementAtPosition(ax.createSystemWide(), tab, e);
      times.push_back(milliseconds(std::chrono::steady_clock::now() - start));
      if (err != AXError::Success) {
        state.SkipWithError("the hit test failed");
        return;
      }
      benchmark::DoNotOptimize(e);
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
  state.counters["timeout_ms"] = kTimeout * 1000;
}
BENCHMARK(BM_AtspiElementAtPoint)->Iterations(1)->Unit(benchmark::kMillisecond);

// The client stopped: each answer is given up after the time-out (a new element, so nothing the
// client said before stands in).
void BM_AtspiElementAtPointOnAStoppedClient(benchmark::State& state) {
  const std::optional<Rect> frame = clientFrame();
  if (!frame) {
    state.SkipWithError("the GTK client did not show");
    return;
  }
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(ax.createSystemWide(), kTimeout);
  ::kill(gClient, SIGSTOP);
  std::vector<double> times;
  for (auto _ : state) {
    for (int i = 0; i < benchIterations(5); ++i) {
      AXElement e;
      const Point p{frame->minX() + 300 + 10 * i, frame->minY() + 300};
      const auto start = std::chrono::steady_clock::now();
      ax.copyElementAtPosition(ax.createSystemWide(), p, e);
      times.push_back(milliseconds(std::chrono::steady_clock::now() - start));
    }
  }
  ::kill(gClient, SIGCONT);
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2];
  state.counters["worst_ms"] = times.back();
  state.counters["timeout_ms"] = kTimeout * 1000;
}
BENCHMARK(BM_AtspiElementAtPointOnAStoppedClient)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // As the program does: AT-SPI's thread alone serves GLib's default main context.
  qputenv("QT_NO_GLIB", "1");
  QCoreApplication app(argc, argv);
  auto backend = X11Backend::create();
  if (!backend) {
    std::fprintf(stderr, "x11_atspi_hit_test_bench: no X display\n");
    return 1;
  }
  gBackend = backend.get();
  backend->install();
  gBus = spawnQuiet({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  gClient = spawnQuiet({"/usr/bin/python3", std::string(ZENTILE_SOURCE_ROOT) + "/tests/platform/x11/gtk_tabs_client.py",
                        "atspi-bench", "200", "150"});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (pid_t p : {gClient, gBus}) {
    ::kill(p, SIGTERM);
    ::waitpid(p, nullptr, 0);
  }
  return 0;
}
