// The split assist's gathering of 30 candidate windows with their thumbnails (6 client processes of
// 5 managed windows) through the X11 backend, under scripts/test's private display or any X11
// desktop with an EWMH window manager: from the start of the gathering, made before the placed
// window moves, to the prepared candidate list the panels show. Target: within 50 ms of the
// placement's final frame, which this bounds from above (the move itself is not waited for).
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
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
#include "features/split_assist/split_assist_controller.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/x11/x11_accessibility.h"
#include "platform/x11/x11_backend.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace {

constexpr int kAssistClients = 6, kAssistWindowsPerClient = 5;

class AssistGatherScene {
 public:
  AssistGatherScene() {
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
      failure = "the window manager did not list 30 windows";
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
    assist_ = std::make_unique<split_assist::WindowOperationAssistController>(*model_, *prefs_);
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
  ~AssistGatherScene() {
    assist_.reset();
    model_.reset();
    prefs_.reset();
    store_.reset();
    platform::installBackend({});
    backend_.reset();
    x11_bench::stopProcesses(clients_);
  }
  std::vector<platform::x11::WindowFacts> clientWindows() {
    return x11_bench::viewableWindowsOfClients(*backend_, clients_);
  }
  template <class F>
  bool pumpUntil(F done) {
    return x11_bench::pumpBackendUntil(*backend_, done);
  }
  // One assist: the gathering, then the list prepared for the panels; the candidates with images.
  std::size_t gatherAndPrepare(std::size_t& withImages) {
    assist_->preShowWindowOperationAssist(0, screenRect_, visibleRect_, screenID_, false);
    assist_->prepareWindowOperationAssist();
    withImages = 0;
    for (const auto& c : assist_->arrangedCandidates()) withImages += c.noImage ? 0 : 1;
    return assist_->arrangedCandidates().size();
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
  std::unique_ptr<split_assist::WindowOperationAssistController> assist_;
  platform::Rect screenRect_, visibleRect_;
  std::int32_t screenID_ = 0;
};

AssistGatherScene& assistGatherScene() {
  static AssistGatherScene scene;
  return scene;
}

void BM_X11SplitAssistGatherThirtyCandidatesWithThumbnails(benchmark::State& state) {
  auto& scene = assistGatherScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  std::size_t candidates = 0, withImages = 0;
  for (auto _ : state) candidates = scene.gatherAndPrepare(withImages);
  if (candidates != static_cast<std::size_t>(kAssistClients * kAssistWindowsPerClient))
    state.SkipWithError(("the gathering offered " + std::to_string(candidates) + " candidates, not 30").c_str());
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["thumbnails"] = static_cast<double>(withImages);
}
BENCHMARK(BM_X11SplitAssistGatherThirtyCandidatesWithThumbnails)
    ->Iterations(benchIterations(30))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
