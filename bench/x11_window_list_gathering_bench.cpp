// One opening's gathering, space placement and filtering of 100 real windows (20 client processes of
// 5 managed windows, a third of them on the second desktop) through the X11 backend, under
// scripts/test's private display or any X11 desktop with an EWMH window manager. Target: under 8 ms.
//   - BM_X11GatherPlaceAndFilterHundredWindows: openings in a row, nothing changed between them (the
//     backend answers from what it keeps).
//   - BM_X11GatherAfterEveryWindowChanged: every window retitled by its client before each opening,
//     so that every window is read from the server again.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "bench/x11_backend_pump.h"
#include "bench/x11_bench_windows.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/order/opening_placement.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/x11/x11_accessibility.h"
#include "platform/x11/x11_backend.h"

namespace {

constexpr int kGatherClients = 20, kGatherWindowsPerClient = 5;

// One client process with five titled, managed windows of its own pid; it lives until killed, and
// retitles its windows at each SIGUSR1.
volatile sig_atomic_t gRetitle = 0;
pid_t startGatherClient(int index) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
  ::signal(SIGUSR1, [](int) { gRetitle = 1; });
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) ::_exit(1);
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t netName = x11_bench::internAtom(c, "_NET_WM_NAME"), utf8 = x11_bench::internAtom(c, "UTF8_STRING"),
                   netPid = x11_bench::internAtom(c, "_NET_WM_PID");
  const std::uint32_t self = static_cast<std::uint32_t>(::getpid());
  const std::string cls = "gather" + std::to_string(index) + std::string(1, '\0') + "Gather" + std::to_string(index);
  std::vector<xcb_window_t> windows;
  auto title = [&](int w, int round) {
    const std::string t = "Gather " + std::to_string(index) + "." + std::to_string(w) + " #" + std::to_string(round);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, windows[std::size_t(w)], netName, utf8, 8,
                        static_cast<std::uint32_t>(t.size()), t.data());
  };
  for (int w = 0; w < kGatherWindowsPerClient; ++w) {
    const xcb_window_t win = xcb_generate_id(c);
    const std::uint32_t values[] = {s->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, s->root, static_cast<std::int16_t>(30 * index + 10 * w),
                      static_cast<std::int16_t>(20 * index + 10 * w), 320, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    windows.push_back(win);
    title(w, 0);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netPid, XCB_ATOM_CARDINAL, 32, 1, &self);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(cls.size() + 1), cls.c_str());
    xcb_map_window(c, win);
  }
  xcb_flush(c);
  for (int round = 1;; ++round) {
    ::pause();
    if (!gRetitle) continue;
    gRetitle = 0;
    for (int w = 0; w < kGatherWindowsPerClient; ++w) title(w, round);
    xcb_flush(c);
  }
}

class GatherScene {
 public:
  GatherScene() {
    for (int i = 0; i < kGatherClients; ++i) clients_.push_back(startGatherClient(i));
    backend_ = platform::x11::X11Backend::create();
    watcher_ = xcb_connect(nullptr, nullptr);
    if (!backend_ || xcb_connection_has_error(watcher_)) {
      failure = "no X server";
      return;
    }
    backend_->install();
    auto& x = backend_->context();
    const bool all = pumpUntil([&] { return clientWindows().size() == kGatherClients * kGatherWindowsPerClient; });
    if (!all) {
      failure = "the window manager did not list 100 windows";
      return;
    }
    // A third of them on the second desktop.
    const auto windows = clientWindows();
    for (const auto& f : windows) windows_.push_back(f.id);
    for (std::size_t i = 0; i < windows.size(); i += 3) x.windows.moveToDesktop(windows[i].id, 1);
    pumpUntil([&] {
      std::size_t elsewhere = 0;
      for (const auto& f : clientWindows()) elsewhere += f.desktop == 1;
      return elsewhere == (windows.size() + 2) / 3;
    });
    model = std::make_unique<core::Model>();
    std::uint64_t index = 1;
    for (const auto& f : windows) {
      core::WindowEntry e;
      e.pid = f.pid;
      e.number = f.id;
      e.element = platform::x11::makeElement(platform::x11::ElementKind::Window, f.id, f.pid);
      e.index = index;
      e.date = 1000.0 + static_cast<double>(index);
      ++index;
      model->mutableWindowListArray().push_back(e);
    }
    inputs.spaces = MyMethod::managedDisplaySpacesArray();
    for (const auto& s : inputs.spaces)
      if (s.currentSpace) inputs.nowSpaceID = static_cast<std::uint64_t>(s.id64);
    inputs.activePID = windows.front().pid;
    ready = true;
  }
  ~GatherScene() {
    model.reset();
    platform::installBackend({});
    backend_.reset();
    if (watcher_) xcb_disconnect(watcher_);
    x11_bench::stopProcesses(clients_);
  }
  // Also the windows moved to the second desktop, which the manager unmaps.
  std::vector<platform::x11::WindowFacts> clientWindows() {
    return x11_bench::windowsOfClients(
        *backend_, clients_, [](const platform::x11::WindowFacts& f) { return f.viewable || f.desktop == 1; });
  }
  template <class F>
  bool pumpUntil(F done) {
    return x11_bench::pumpBackendUntil(*backend_, done);
  }
  // Every client retitles its windows; returns once the server has every new title (read over a
  // connection of our own) and our connection has taken the notices in.
  bool retitleAll() {
    ++round_;
    for (pid_t pid : clients_) ::kill(pid, SIGUSR1);
    const std::string suffix = " #" + std::to_string(round_);
    auto done = [&] {
      std::vector<xcb_get_property_cookie_t> cookies;
      for (const auto& f : windows_)
        cookies.push_back(xcb_get_property(watcher_, 0, f, x11_bench::internAtom(watcher_, "_NET_WM_NAME"),
                                           x11_bench::internAtom(watcher_, "UTF8_STRING"), 0, 256));
      bool all = true;
      for (auto cookie : cookies) {
        auto* r = xcb_get_property_reply(watcher_, cookie, nullptr);
        const std::string title =
            r ? std::string(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r)) : "";
        std::free(r);
        all = all && title.size() > suffix.size() &&
              title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0;
      }
      return all;
    };
    bool all = false;
    for (int i = 0; i < 1000 && !(all = done()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    backend_->connection().sync();
    backend_->connection().pump();
    return all;
  }
  // One opening: gathering, then placement and filtering; the windows listed.
  std::size_t open(std::size_t& gathered) {
    window_list::GatheringContext context;
    context.readerWaitSeconds = 1;
    auto result = window_list::gatherWindows(*model, context);
    window_list::ListConditions conditions;
    conditions.spaceSelectedTag = -1;
    const auto placed = window_list::placeAndFilter(*model, result.records, conditions, inputs, nullptr);
    gathered = result.records.size();
    return placed.listed.size();
  }

  bool ready = false;
  std::string failure;
  std::unique_ptr<core::Model> model;
  window_list::PlacementInputs inputs;

 private:
  std::vector<pid_t> clients_;
  std::vector<xcb_window_t> windows_;
  std::unique_ptr<platform::x11::X11Backend> backend_;
  xcb_connection_t* watcher_ = nullptr;
  int round_ = 0;
};

GatherScene& gatherScene() {
  static GatherScene scene;
  return scene;
}

void reportGathering(benchmark::State& state, std::size_t gathered, std::size_t listed) {
  if (gathered != static_cast<std::size_t>(kGatherClients * kGatherWindowsPerClient))
    state.SkipWithError("the gathering did not list every window");
  state.counters["windows"] = static_cast<double>(gathered);
  state.counters["listed"] = static_cast<double>(listed);
}

void BM_X11GatherPlaceAndFilterHundredWindows(benchmark::State& state) {
  auto& scene = gatherScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t gathered = 0, listed = 0;
  for (auto _ : state) listed = scene.open(gathered);
  reportGathering(state, gathered, listed);
}
BENCHMARK(BM_X11GatherPlaceAndFilterHundredWindows)->Unit(benchmark::kMillisecond);

void BM_X11GatherAfterEveryWindowChanged(benchmark::State& state) {
  auto& scene = gatherScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t gathered = 0, listed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool retitled = scene.retitleAll();
    state.ResumeTiming();
    if (!retitled) return state.SkipWithError("the clients did not retitle their windows");
    listed = scene.open(gathered);
  }
  reportGathering(state, gathered, listed);
}
BENCHMARK(BM_X11GatherAfterEveryWindowChanged)->Iterations(benchIterations(20))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
