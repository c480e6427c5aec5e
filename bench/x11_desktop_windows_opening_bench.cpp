// The desktop-windows overlay's opening with 100 small real windows (20 client processes of 5
// managed windows) through the X11 backend, under scripts/test's private display or any X11 desktop
// with an EWMH window manager: from the hot key to the grid panel's first paint (target: a display
// frame, 16.7 ms), and on to every visible thumbnail merged into its cell. The first opening of the
// process (fonts, artwork, the shared-memory segment, the panels and cells made once) is timed
// apart (counters first_ms, first_cpu_ms); besides the mean, the median pass in wall and main-thread
// CPU time (median_ms, median_cpu_ms), since a loaded machine makes a few passes wait. The Trimmed
// variant hands freed memory back to the system between openings (malloc_trim), as the idle minutes
// between real openings may, so that an opening pays again for the memory it touches first.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <time.h>
#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_model_stack.h"
#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "bench/x11_backend_pump.h"
#include "bench/x11_bench_windows.h"
#include "core/model/model.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/x11/x11_accessibility.h"

namespace {

constexpr int kOpeningClients = 20, kOpeningWindowsPerClient = 5;

// Milliseconds of processor time the calling thread has used.
double threadCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double medianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Twenty processes of five small titled windows each, each process a shade darker.
x11_bench::TitledWindowsClient openingClient() {
  x11_bench::TitledWindowsClient look("Opening");
  look.windows = kOpeningWindowsPerClient;
  look.originX = 40;
  look.originY = 20;
  look.step = 12;
  look.width = 240;
  look.height = 160;
  look.shaded = true;
  return look;
}

class OpeningScene {
 public:
  OpeningScene() {
    if (!clients_.start(openingClient(), kOpeningClients, failure)) return;
    stack_ = std::make_unique<bench_support::ModelStack>(bench_support::ModelStack::Setup::Attached);
    std::uint64_t index = 1;
    for (const auto& f : clientWindows()) {
      core::WindowEntry e;
      e.pid = f.pid;
      e.number = f.id;
      e.element = platform::x11::makeElement(platform::x11::ElementKind::Window, f.id, f.pid);
      e.index = index;
      e.date = 1000.0 + static_cast<double>(index++);
      model().mutableWindowListArray().push_back(e);
    }
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(model(), *stack_->preferences);
    // The first opening loads fonts, draws the cells' artwork and makes the panels and cells once.
    const auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuMs();
    press();
    if (ui::Panel* grid = overlay->panels().gridPanel()) benchmark::DoNotOptimize(grid->grab());
    firstCpuMs = threadCpuMs() - cpu;
    firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close();
    ready = true;
  }
  // The overlay before what it reads.
  ~OpeningScene() { overlay.reset(); }
  std::vector<platform::x11::WindowFacts> clientWindows() { return clients_.windows(); }
  template <class F>
  bool pumpUntil(F done) {
    return clients_.pumpUntil(done);
  }
  // The hot key held with Option and Command; the overlay stays open while it is held.
  void press() {
    platform::HotKeyEvent e;
    e.identifier = "Zentile.hotkey.hotKeyCycleWindows";
    e.combo = platform::KeyCombo{platform::kVK_Tab, platform::kHotKeyOptionKey | platform::kHotKeyCmdKey};
    stack_->store->set("FlagHotKeyCycleWindowsKeep", platform::PlistValue::boolean(true));
    overlay->hotKeyCycleWindows(e);
  }
  void close() {
    overlay->closeHotKeyCycleWindows();
    pumpUntil([] { return true; });
  }

  core::Model& model() { return *stack_->model; }

  bool ready = false;
  std::string failure;
  double firstMs = 0, firstCpuMs = 0;
  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;

 private:
  // Every wait in fine turns, so that the openings follow each other closely.
  x11_bench::ClientsBackend clients_{10000, std::chrono::milliseconds(1)};
  std::unique_ptr<bench_support::ModelStack> stack_;
};

OpeningScene& openingScene() {
  static OpeningScene scene;
  return scene;
}

void hotKeyToFirstPaint(benchmark::State& state, bool trimBetweenOpenings) {
  auto& scene = openingScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t items = 0;
  std::vector<double> wall, cpu;
  QImage backingStore;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    scene.press();
    ui::Panel* grid = scene.overlay->panels().gridPanel();
    if (!grid || !grid->isVisible()) {
      state.SkipWithError("the grid did not show");
      break;
    }
    // The first paint, as the window system asks for it once the panel maps, into a buffer kept
    // like the panel's own backing store (a fresh one per pass would fault its pages in anew after
    // a trim, which the shipped program's kept panel does not).
    if (backingStore.size() != grid->size() * grid->devicePixelRatio()) {
      backingStore = QImage(grid->size() * grid->devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
      backingStore.setDevicePixelRatio(grid->devicePixelRatio());
    }
    grid->render(&backingStore);
    benchmark::DoNotOptimize(backingStore.constBits());
    cpu.push_back(threadCpuMs() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    items = scene.overlay->items().size();
    state.PauseTiming();
    scene.close();
    if (trimBetweenOpenings) ::malloc_trim(0);
    state.ResumeTiming();
  }
  state.counters["items"] = static_cast<double>(items);
  state.counters["median_ms"] = medianOf(wall);
  state.counters["median_cpu_ms"] = medianOf(cpu);
  state.counters["first_ms"] = scene.firstMs;
  state.counters["first_cpu_ms"] = scene.firstCpuMs;
}

void BM_X11DesktopWindowsHotKeyToFirstPaint100(benchmark::State& state) { hotKeyToFirstPaint(state, false); }
BENCHMARK(BM_X11DesktopWindowsHotKeyToFirstPaint100)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

void BM_X11DesktopWindowsHotKeyToFirstPaint100Trimmed(benchmark::State& state) { hotKeyToFirstPaint(state, true); }
BENCHMARK(BM_X11DesktopWindowsHotKeyToFirstPaint100Trimmed)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(20));

void BM_X11DesktopWindowsHotKeyToEveryThumbnail100(benchmark::State& state) {
  auto& scene = openingScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t merged = 0;
  for (auto _ : state) {
    scene.press();
    scene.pumpUntil([&] { return scene.overlay->capturesPending() == 0; });
    merged = scene.overlay->capturesMerged();
    if (scene.overlay->capturesPending() > 0) {
      state.SkipWithError("thumbnails were still missing");
      break;
    }
    state.PauseTiming();
    scene.close();
    state.ResumeTiming();
  }
  state.counters["merged"] = static_cast<double>(merged);
}
BENCHMARK(BM_X11DesktopWindowsHotKeyToEveryThumbnail100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(10));

// One live-image tick of the open overlay: the main thread's share (the snapshot of the visible
// cells and the apply of their new images; target under 4 ms), the captures running on the
// background queue. Without a compositing manager the overlay keeps the opening's pictures and
// the tick captures nothing: one (xcompmgr) is started for this measurement when none runs.
pid_t startCompositingManager() {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
  ::execlp("xcompmgr", "xcompmgr", static_cast<char*>(nullptr));
  ::_exit(127);
}

void BM_X11DesktopWindowsLiveImageTick(benchmark::State& state) {
  auto& scene = openingScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  pid_t compositor = 0;
  if (!platform::windowServer().windowImagesKeptWhole()) {
    compositor = startCompositingManager();
    if (compositor < 0 || !scene.pumpUntil([] { return platform::windowServer().windowImagesKeptWhole(); })) {
      if (compositor > 0) ::kill(compositor, SIGTERM);
      return state.SkipWithError("no compositing manager (xcompmgr) could be started");
    }
  }
  scene.press();
  scene.pumpUntil([&] { return scene.overlay->capturesPending() == 0; });
  double mainThread = 0, snapshot = 0;
  std::int64_t ticks = 0;
  for (auto _ : state) {
    scene.model().cycleWindowsDate = 0;
    scene.overlay->timerHotKeyCycleWindowsImage();
    scene.pumpUntil([&] { return !scene.overlay->runningHotKeyCycleWindowsImageTimer(); });
    const double seconds = scene.overlay->liveImageTickSeconds() + scene.overlay->liveImageApplySeconds();
    state.SetIterationTime(seconds);
    mainThread += seconds;
    snapshot += scene.overlay->liveImageTickSeconds();
    ++ticks;
  }
  scene.close();
  if (compositor > 0) {
    ::kill(compositor, SIGTERM);
    ::waitpid(compositor, nullptr, 0);
  }
  if (ticks > 0) state.counters["main_ms"] = mainThread / static_cast<double>(ticks) * 1000;
  if (ticks > 0) state.counters["snapshot_ms"] = snapshot / static_cast<double>(ticks) * 1000;
}
BENCHMARK(BM_X11DesktopWindowsLiveImageTick)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(benchIterations(10));

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
