// The split assist's show over 10 candidate windows (one client process of 11 managed windows, one
// of them the placed window)
// through the X11 backend, under scripts/test's private display or any X11 desktop with an EWMH
// window manager: a window placed in the left half, its gathering finished, then from the show's
// call to the list panel's first paint handed to the X server (the list, icon, toolbar and preview
// panels laid out, shown and the keyboard taken). Target: under one frame at 60 Hz (16.7 ms) beyond
// the gathering. Each iteration closes the assist again (not timed).
// The pick: from Return's placement call on a shown assist (a candidate not yet in the right half
// selected) to the X server holding that window in the right half, seen from a connection of the
// benchmark's own. Target: the fixed waits the placement makes before that (the engine's settle
// waits) plus under 2 ms; "waits_ms" is their sum, "over_ms" what the pick took beyond them, and
// "returned_ms" when the placement call returned (the raises after the move included). Each
// iteration picks another window. Beside it, the window manager's own time for the same change
// asked in one message from a bare connection: the floor under any tool's pick.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_model_stack.h"
#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "bench/x11_backend_pump.h"
#include "bench/x11_bench_windows.h"
#include "bench/x11_client_geometry.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/platform.h"

namespace {

// The real runtime, with every sleep (on any thread) recorded by when it ended and how long it was.
class SleepRecordingRuntime : public platform::Runtime {
 public:
  explicit SleepRecordingRuntime(platform::Runtime& real) : real_(real) {}
  using Clock = std::chrono::steady_clock;
  // The seconds slept in sleeps that ended in [from, to].
  double sleptBetween(Clock::time_point from, Clock::time_point to) {
    std::lock_guard<std::mutex> lock(m_);
    double sum = 0;
    for (const auto& [end, seconds] : sleeps_)
      if (end >= from && end <= to) sum += seconds;
    return sum;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_);
    sleeps_.clear();
  }

  double uptime() const override { return real_.uptime(); }
  double wallClock() const override { return real_.wallClock(); }
  void sleep(double seconds) override {
    const auto start = Clock::now();
    real_.sleep(seconds);
    std::lock_guard<std::mutex> lock(m_);
    sleeps_.emplace_back(Clock::now(), std::chrono::duration<double>(Clock::now() - start).count());
  }
  bool isMainThread() const override { return real_.isMainThread(); }
  void async(platform::Task task) override { real_.async(std::move(task)); }
  void asyncFirst(platform::Task task) override { real_.asyncFirst(std::move(task)); }
  void after(double delay, platform::Task task) override { real_.after(delay, std::move(task)); }
  void global(platform::QoS qos, platform::Task task) override { real_.global(qos, std::move(task)); }
  void syncMain(platform::Task task) override { real_.syncMain(std::move(task)); }
  bool endJobs(double waitSeconds) override { return real_.endJobs(waitSeconds); }
  bool ending() const override { return real_.ending(); }
  std::shared_ptr<platform::Group> makeGroup() override { return real_.makeGroup(); }
  std::shared_ptr<platform::Semaphore> makeSemaphore(long value) override { return real_.makeSemaphore(value); }
  std::shared_ptr<platform::Timer> scheduleTimer(const platform::TimerOptions& options,
                                                 std::function<void(platform::Timer&)> callback) override {
    return real_.scheduleTimer(options, std::move(callback));
  }
  std::shared_ptr<platform::FolderWatch> watchFolder(const std::string& folder, platform::Task onChange) override {
    return real_.watchFolder(folder, std::move(onChange));
  }
  void runFor(double seconds, platform::RunLoopMode mode) override { real_.runFor(seconds, mode); }
  platform::RunLoopMode currentMode() const override { return real_.currentMode(); }

 private:
  platform::Runtime& real_;
  std::mutex m_;
  std::vector<std::pair<Clock::time_point, double>> sleeps_;
};

// Polls a window's place on the X server from a connection of its own, so that the frame is timed
// when the server has it, not when the placement call comes back. Top-left screen coordinates.
class FrameWatch {
 public:
  FrameWatch(xcb_window_t window, std::function<bool(const platform::Rect&)> arrived)
      : thread_([this, window, arrived = std::move(arrived)] {
          xcb_connection_t* c = xcb_connect(nullptr, nullptr);
          if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return;
          }
          const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
          while (!stop_.load()) {
            bool valid = false;
            const ClientGeometry g = readClientGeometry(c, root, window, &valid);
            if (valid && arrived(platform::Rect(g.x, g.y, g.width, g.height))) {
              at_ = std::chrono::steady_clock::now();
              seen_.store(true);
              break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
          }
          xcb_disconnect(c);
        }) {}
  ~FrameWatch() {
    stop_.store(true);
    thread_.join();
  }
  // Waits up to `seconds` for the frame; its arrival time.
  std::optional<std::chrono::steady_clock::time_point> arrival(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!seen_.load() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!seen_.load()) return std::nullopt;
    return at_;
  }

 private:
  std::atomic<bool> stop_{false}, seen_{false};
  std::chrono::steady_clock::time_point at_;
  std::thread thread_;
};

constexpr int kAssistClients = 1, kAssistWindowsPerClient = 11;

class AssistShowScene {
 public:
  AssistShowScene() {
    if (!clients_.start(
            x11_bench::TitledWindowsClient("Assist").shadedCascade(kAssistWindowsPerClient, 60, 40, 640, 400),
            kAssistClients, failure, &sleeps_))
      return;
    stack_ = std::make_unique<bench_support::ModelStack>(bench_support::ModelStack::Setup::Standalone);
    x11_bench::cacheWindowElements(*stack_->model, clientWindows());
    // The engine gives the free area's standard frames and choices.
    engine_ = std::make_unique<WindowOperation::WindowOperationController>(*stack_->model, *stack_->preferences);
    assist_ = std::make_unique<split_assist::WindowOperationAssistController>(*stack_->model, *stack_->preferences);
    assist_->setEngine(engine_.get());
    assist_->awakeFromOrvan();
    if (!x11_bench::firstScreenFlipped(screen_, failure)) return;
    ready = true;
  }
  std::vector<platform::x11::WindowFacts> clientWindows() { return clients_.windows(); }
  template <class F>
  bool pumpUntil(F done) {
    return clients_.pumpUntil(done);
  }
  // A window placed in the left half (its free area the right half) and the assist's gathering for
  // it finished; the placed window.
  platform::x11::WindowFacts placeAndGather() {
    const platform::Rect& visible = screen_.visibleFrame;  // top-left coordinates
    const platform::Rect left(visible.origin.x, visible.origin.y, visible.size.width / 2, visible.size.height);
    const platform::x11::WindowFacts placed = clientWindows().front();
    assist_->windowOperationAssistResizeRepositionWindow1(4, left, left, left, visible, platform::Point{}, 0);
    assist_->preShowWindowOperationAssist(static_cast<std::int32_t>(placed.id), screen_.frame, screen_.visibleFrame,
                                          screen_.id, false);
    pumpUntil([&] { return !assist_->gatheringUnderWay(); });
    return placed;
  }
  // Whether a frame fills the right half of the visible frame: an intermediate step (moved, not yet
  // resized) does not.
  auto rightHalf() const {
    const platform::Rect visible = screen_.visibleFrame;
    const double middle = visible.origin.x + visible.size.width / 2;
    return [visible, middle](const platform::Rect& r) {
      return std::abs(r.origin.x - middle) < 30 && std::abs(r.size.width - visible.size.width / 2) < 30 &&
             std::abs(r.size.height - visible.size.height) < 60;
    };
  }

  // One opening: the placement's free area and the gathering (not timed), then the show until the
  // list has painted; the milliseconds of the show and the number of candidates it lists.
  double showOnce(std::size_t& candidates) {
    const platform::x11::WindowFacts placed = placeAndGather();
    const std::uint64_t painted = assist_->panels() ? assist_->panels()->listView().paintCount() : 0;
    const auto start = std::chrono::steady_clock::now();
    if (!assist_->showWindowOperationAssist(true, static_cast<std::int32_t>(placed.pid),
                                            static_cast<std::int32_t>(placed.id), 0))
      return -1;
    for (int i = 0; i < 100000 && assist_->panels()->listView().paintCount() == painted; ++i)
      QCoreApplication::processEvents();
    clients_.backend().connection().pump();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    candidates = assist_->arrangedCandidates().size();
    assist_->closeWindowOperationAssist();
    pumpUntil([] { return true; });
    return ms;
  }

  // One pick: the assist shown (not timed) with a candidate not yet in the right half selected,
  // then from the placement's call until the window manager reports its frame there.
  struct Pick {
    int error = 0;  // -1 not opened, -2 no candidate left outside the right half, -3 never arrived
    double frameMs = 0, waitsMs = 0, returnedMs = 0;
  };
  Pick pickOnce() {
    Pick pick;
    const platform::x11::WindowFacts placed = placeAndGather();
    if (!assist_->showWindowOperationAssist(true, static_cast<std::int32_t>(placed.pid),
                                            static_cast<std::int32_t>(placed.id), 0)) {
      pick.error = -1;
      return pick;
    }
    const auto inRightHalf = rightHalf();
    std::int64_t index = -1;
    const auto& candidates = assist_->arrangedCandidates();
    for (std::size_t i = 0; i < candidates.size() && index < 0; ++i)
      if (!inRightHalf(candidates[i].rect)) index = static_cast<std::int64_t>(i);
    if (index < 0) {
      pick.error = -2;
      return pick;
    }
    assist_->selectWindowOperationAssistCandidate(index);
    const auto number = static_cast<xcb_window_t>(candidates[static_cast<std::size_t>(index)].number);
    std::optional<std::chrono::steady_clock::time_point> arrived;
    {
      FrameWatch watch(number, inRightHalf);
      sleeps_.clear();
      const auto start = std::chrono::steady_clock::now();
      assist_->executeWindowOperationAssist();
      const auto returned = std::chrono::steady_clock::now();
      arrived = watch.arrival(2.0);
      if (arrived) {
        using ms = std::chrono::duration<double, std::milli>;
        pick.frameMs = ms(*arrived - start).count();
        pick.waitsMs = sleeps_.sleptBetween(start, *arrived) * 1000;
        pick.returnedMs = ms(returned - start).count();
      }
    }
    assist_->closeWindowOperationAssist();
    pumpUntil([] { return true; });
    if (!arrived) pick.error = -3;
    return pick;
  }

  // The window manager's own time for the same change, the floor under any tool's pick: from a
  // connection of the benchmark's own, one request moving a window to the right half and resizing
  // it, until the server holds it there (then put back, not timed). -1 when it never arrives.
  double managerOnce(std::size_t turn) {
    const platform::Rect& visible = screen_.visibleFrame;
    const double middle = visible.origin.x + visible.size.width / 2;
    const auto inRightHalf = rightHalf();
    std::vector<platform::x11::WindowFacts> windows = clientWindows();
    std::erase_if(windows, [&](const platform::x11::WindowFacts& f) { return inRightHalf(f.clientRect); });
    if (windows.empty()) return -1;
    const platform::x11::WindowFacts& f = windows[turn % windows.size()];
    const auto& e = f.extents;
    const platform::Rect there(middle, visible.origin.y, visible.size.width / 2 - (e.left + e.right),
                               visible.size.height - (e.top + e.bottom));
    const platform::Rect back(f.frame.origin.x, f.frame.origin.y, f.clientRect.size.width, f.clientRect.size.height);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return -1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 22, "_NET_MOVERESIZE_WINDOW"), nullptr);
    const xcb_atom_t moveResize = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    free(atom);
    auto send = [&](const platform::Rect& r) {
      xcb_client_message_event_t m{};
      m.response_type = XCB_CLIENT_MESSAGE;
      m.format = 32;
      m.window = f.id;
      m.type = moveResize;
      // North-west gravity (x, y the outer frame's top left), all four values, from a pager.
      m.data.data32[0] = 1u | (0xfu << 8) | (2u << 12);
      m.data.data32[1] = static_cast<std::uint32_t>(r.origin.x);
      m.data.data32[2] = static_cast<std::uint32_t>(r.origin.y);
      m.data.data32[3] = static_cast<std::uint32_t>(r.size.width);
      m.data.data32[4] = static_cast<std::uint32_t>(r.size.height);
      xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&m));
      xcb_flush(c);
    };
    double ms = -1;
    {
      FrameWatch watch(f.id, inRightHalf);
      const auto start = std::chrono::steady_clock::now();
      send(there);
      if (const auto arrived = watch.arrival(2.0))
        ms = std::chrono::duration<double, std::milli>(*arrived - start).count();
    }
    {
      FrameWatch watch(f.id, [&](const platform::Rect& r) { return !inRightHalf(r); });
      send(back);
      watch.arrival(2.0);
    }
    xcb_disconnect(c);
    pumpUntil([] { return true; });
    return ms;
  }

  bool ready = false;
  std::string failure;

 private:
  SleepRecordingRuntime sleeps_{platform::runtime()};
  // Torn down from the assist back to the backend and its clients.
  x11_bench::ClientsBackend clients_;
  std::unique_ptr<bench_support::ModelStack> stack_;
  std::unique_ptr<WindowOperation::WindowOperationController> engine_;
  std::unique_ptr<split_assist::WindowOperationAssistController> assist_;
  x11_bench::FlippedScreen screen_;
};

std::unique_ptr<AssistShowScene>& assistShowSceneHolder() {
  static std::unique_ptr<AssistShowScene> scene;
  return scene;
}

AssistShowScene& assistShowScene() {
  auto& scene = assistShowSceneHolder();
  if (!scene) scene = std::make_unique<AssistShowScene>();
  return *scene;
}

void BM_X11SplitAssistShowTenCandidates(benchmark::State& state) {
  auto& scene = assistShowScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t candidates = 0;
  double worst = 0;
  for (auto _ : state) {
    const double ms = scene.showOnce(candidates);
    if (ms < 0) return state.SkipWithError("the assist did not open");
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
  }
  // The placed window is no candidate of its own assist.
  if (candidates != static_cast<std::size_t>(kAssistClients * kAssistWindowsPerClient - 1))
    state.SkipWithError(("the assist listed " + std::to_string(candidates) + " candidates, not 10").c_str());
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_X11SplitAssistShowTenCandidates)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(20));

void BM_X11WindowManagerMoveResizeFloor(benchmark::State& state) {
  auto& scene = assistShowScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t turn = 0;
  double worst = 0;
  for (auto _ : state) {
    const double ms = scene.managerOnce(turn++);
    if (ms < 0) return state.SkipWithError("the window did not arrive");
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
  }
  state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_X11WindowManagerMoveResizeFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(8));

void BM_X11SplitAssistPickToFinalFrame(benchmark::State& state) {
  auto& scene = assistShowScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  double worst = 0, waits = 0, over = 0, worstOver = 0, returned = 0;
  for (auto _ : state) {
    const AssistShowScene::Pick pick = scene.pickOnce();
    if (pick.error == -1) return state.SkipWithError("the assist did not open");
    if (pick.error == -2) return state.SkipWithError("every candidate already stands in the right half");
    if (pick.error < 0) return state.SkipWithError("the picked window did not arrive");
    state.SetIterationTime(pick.frameMs / 1000);
    worst = std::max(worst, pick.frameMs);
    waits += pick.waitsMs;
    over += pick.frameMs - pick.waitsMs;
    worstOver = std::max(worstOver, pick.frameMs - pick.waitsMs);
    returned += pick.returnedMs;
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["worst_ms"] = worst;
  state.counters["waits_ms"] = waits / n;
  state.counters["over_ms"] = over / n;
  state.counters["worst_over_ms"] = worstOver;
  state.counters["returned_ms"] = returned / n;
}
// One window per iteration, each not yet in the right half.
BENCHMARK(BM_X11SplitAssistPickToFinalFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(8));

}  // namespace

int main(int argc, char** argv) {
  return runWidgetBenchmarks(argc, argv, [] { assistShowSceneHolder().reset(); });
}
