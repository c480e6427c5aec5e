// The split assist's show over 10 candidate windows (one client process of 11 managed windows, one
// of them the placed window)
// through the X11 backend, under scripts/test's private display or any X11 desktop with an EWMH
// window manager: a window placed in the left half, its gathering finished, then from the show's
// call to the list panel's first paint handed to the X server (the list, icon, toolbar and preview
// panels laid out, shown and the keyboard taken). Target: under one frame at 60 Hz (16.7 ms) beyond
// the gathering. Each iteration closes the assist again (not timed).
// The pick: from Return's placement call on a shown assist (a candidate not yet in the right half
// selected) to the window manager reporting that window's frame in the right half. Target: the
// engine's own waits plus under 2 ms. Each iteration picks another window.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/widget_bench_main.h"
#include "bench/x11_backend_pump.h"
#include "bench/x11_bench_windows.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/x11/x11_accessibility.h"
#include "platform/x11/x11_backend.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace {

constexpr int kAssistClients = 1, kAssistWindowsPerClient = 11;

class AssistShowScene {
 public:
  AssistShowScene() {
    x11_bench::TitledWindowsClient look("Assist");
    look.windows = kAssistWindowsPerClient;
    look.originX = 60;
    look.originY = 40;
    look.width = 640;
    look.height = 400;
    look.shaded = true;
    clients_ = x11_bench::startTitledWindowsClients(look, kAssistClients);
    backend_ = platform::x11::X11Backend::create();
    if (!backend_) {
      failure = "no X server";
      return;
    }
    backend_->install();
    if (!pumpUntil([&] { return clientWindows().size() == kAssistClients * kAssistWindowsPerClient; })) {
      failure = "the window manager did not list 11 windows";
      return;
    }
    platform::SettingsStore::Options o;
    o.directory = dir_.path().toStdString();
    o.watch = false;
    o.shared = false;
    store_ = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store_);
    prefs_ = std::make_unique<settings::PreferencesController>(store_);
    core::ModelEnvironment environment;
    environment.store = store_;
    model_ = std::make_unique<core::Model>(environment);
    x11_bench::cacheWindowElements(*model_, clientWindows());
    // The engine gives the free area's standard frames and choices.
    engine_ = std::make_unique<WindowOperation::WindowOperationController>(*model_, *prefs_);
    assist_ = std::make_unique<split_assist::WindowOperationAssistController>(*model_, *prefs_);
    assist_->setEngine(engine_.get());
    assist_->awakeFromOrvan();
    const auto screens = platform::screens().screens();
    if (screens.empty()) {
      failure = "no display";
      return;
    }
    screenRect_ = MyMethod::convertRectFlipped(screens.front().frame);
    visibleRect_ = MyMethod::convertRectFlipped(screens.front().visibleFrame);
    screenID_ = static_cast<std::int32_t>(screens.front().displayId);
    ready = true;
  }
  ~AssistShowScene() {
    assist_.reset();
    engine_.reset();
    model_.reset();
    prefs_.reset();
    store_.reset();
    platform::installBackend({});
    backend_.reset();
    x11_bench::stopProcesses(clients_);
  }
  std::vector<platform::x11::WindowFacts> clientWindows() {
    std::vector<platform::x11::WindowFacts> out;
    for (const auto& f : backend_->context().windows.snapshot())
      if (f.viewable && std::find(clients_.begin(), clients_.end(), f.pid) != clients_.end()) out.push_back(f);
    return out;
  }
  template <class F>
  bool pumpUntil(F done) {
    for (int i = 0; i < 1000; ++i) {
      QCoreApplication::processEvents();
      backend_->connection().pump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // One opening: the placement's free area and the gathering (not timed), then the show until the
  // list has painted; the milliseconds of the show and the number of candidates it lists.
  double showOnce(std::size_t& candidates) {
    const platform::Rect& visible = visibleRect_;  // top-left coordinates
    const platform::Rect left(visible.origin.x, visible.origin.y, visible.size.width / 2, visible.size.height);
    const auto windows = clientWindows();
    const platform::x11::WindowFacts& placed = windows.front();
    assist_->windowOperationAssistResizeRepositionWindow1(4, left, left, left, visible, platform::Point{}, 0);
    assist_->preShowWindowOperationAssist(static_cast<std::int32_t>(placed.id), screenRect_, visibleRect_, screenID_,
                                          false);
    pumpUntil([&] { return !assist_->gatheringUnderWay(); });
    const std::uint64_t painted = assist_->panels() ? assist_->panels()->listView().paintCount() : 0;
    const auto start = std::chrono::steady_clock::now();
    if (!assist_->showWindowOperationAssist(true, static_cast<std::int32_t>(placed.pid),
                                            static_cast<std::int32_t>(placed.id), 0))
      return -1;
    for (int i = 0; i < 100000 && assist_->panels()->listView().paintCount() == painted; ++i)
      QCoreApplication::processEvents();
    backend_->connection().pump();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    candidates = assist_->arrangedCandidates().size();
    assist_->closeWindowOperationAssist();
    pumpUntil([] { return true; });
    return ms;
  }

  // One pick: the assist shown (not timed) with a candidate not yet in the right half selected,
  // then from the placement's call until the window manager reports its frame there.
  double pickOnce() {
    const platform::Rect& visible = visibleRect_;
    const platform::Rect left(visible.origin.x, visible.origin.y, visible.size.width / 2, visible.size.height);
    const auto windows = clientWindows();
    const platform::x11::WindowFacts& placed = windows.front();
    assist_->windowOperationAssistResizeRepositionWindow1(4, left, left, left, visible, platform::Point{}, 0);
    assist_->preShowWindowOperationAssist(static_cast<std::int32_t>(placed.id), screenRect_, visibleRect_, screenID_,
                                          false);
    pumpUntil([&] { return !assist_->gatheringUnderWay(); });
    if (!assist_->showWindowOperationAssist(true, static_cast<std::int32_t>(placed.pid),
                                            static_cast<std::int32_t>(placed.id), 0))
      return -1;
    const double middle = visible.origin.x + visible.size.width / 2;
    auto inRightHalf = [&](const platform::Rect& r) {
      return std::abs(r.origin.x - middle) < 30 && std::abs(r.size.width - visible.size.width / 2) < 30;
    };
    std::int64_t index = -1;
    const auto& candidates = assist_->arrangedCandidates();
    for (std::size_t i = 0; i < candidates.size() && index < 0; ++i)
      if (!inRightHalf(candidates[i].rect)) index = static_cast<std::int64_t>(i);
    if (index < 0) return -2;
    assist_->selectWindowOperationAssistCandidate(index);
    const auto number = static_cast<xcb_window_t>(candidates[static_cast<std::size_t>(index)].number);
    auto standsRight = [&] {
      for (const auto& f : backend_->context().windows.snapshot())
        if (f.id == number) return inRightHalf(f.frame);
      return false;
    };
    const auto start = std::chrono::steady_clock::now();
    assist_->executeWindowOperationAssist();
    bool arrived = false;
    for (int i = 0; i < 200000 && !(arrived = standsRight()); ++i) {
      QCoreApplication::processEvents();
      backend_->connection().pump();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    assist_->closeWindowOperationAssist();
    pumpUntil([] { return true; });
    return arrived ? ms : -3;
  }

  bool ready = false;
  std::string failure;

 private:
  std::vector<pid_t> clients_;
  std::unique_ptr<platform::x11::X11Backend> backend_;
  QTemporaryDir dir_;
  std::shared_ptr<platform::SettingsStore> store_;
  std::unique_ptr<settings::PreferencesController> prefs_;
  std::unique_ptr<core::Model> model_;
  std::unique_ptr<WindowOperation::WindowOperationController> engine_;
  std::unique_ptr<split_assist::WindowOperationAssistController> assist_;
  platform::Rect screenRect_, visibleRect_;
  std::int32_t screenID_ = 0;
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

void BM_X11SplitAssistPickToFinalFrame(benchmark::State& state) {
  auto& scene = assistShowScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  double worst = 0;
  for (auto _ : state) {
    const double ms = scene.pickOnce();
    if (ms == -1) return state.SkipWithError("the assist did not open");
    if (ms == -2) return state.SkipWithError("every candidate already stands in the right half");
    if (ms < 0) return state.SkipWithError("the picked window did not arrive");
    state.SetIterationTime(ms / 1000);
    worst = std::max(worst, ms);
  }
  state.counters["worst_ms"] = worst;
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
