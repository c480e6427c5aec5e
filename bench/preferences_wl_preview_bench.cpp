// The Window List appearance page's live preview, opened by the page's button beside the settings
// window (offscreen, the simulated desktop's modifier state; the settings window exposed and drawn
// as in the running program), with its two sample items: one refresh tick, with and without a new
// image of the settings window (target under 1 ms), and one layout pass with reload: the sort and
// sections, the list's geometry, the rows redrawn and the image asked for (target under 4 ms). The
// image's delivery on the main queue is part of each measured step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <memory>

#include "bench/widget_bench_main.h"
#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "preferences/app_delegate.h"
#include "preferences/navigation_request.h"
#include "preferences/settings_window.h"
#include "preferences/window_list/wl_appearance_pane.h"
#include "preferences/window_list/wl_preview_panel.h"

namespace {

using platform::PlistValue;

// The settings application with its window on the Window List's Appearance page and the preview
// shown beside it.
class PreviewBenchScene {
 public:
  PreviewBenchScene() {
    platform::installRuntime(&rt_);
    platform::installDistributedCenter(&center_);
    MyMethod::setSystemVersion(1300);
    core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/preferences/Localizable.json");
    desk_ = std::make_unique<platform::sim::SimDesktop>();
    desk_->addDisplay(platform::Rect{0, 0, 1680, 1050});
    platform::installBackend(desk_->backend());
    platform::SettingsStore::Options o;
    o.directory = dir_.path().toStdString();
    o.watch = false;
    o.shared = false;
    zentile_ = platform::SettingsStore::open("org.zentile.Zentile", o);
    own_ = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
    preferences::AppDelegateEnvironment env;
    env.zentileStore = zentile_;
    env.ownDomain = own_;
    env.ownExecutable =
        "/opt/Zentile.app/Contents/Preferences/Zentile Preferences.app/Contents/MacOS/Zentile Preferences";
    env.center = &center_;
    env.beep = [] {};
    delegate_ = std::make_unique<preferences::AppDelegate>(env);
    delegate_->applicationDidFinishLaunching();
    preferences::PWLAppearanceViewController::makePreviewHost = [](preferences::PWLAppearanceViewController& page) {
      return std::make_unique<preferences::WLPreview>(page, preferences::PViewController::pUDC());
    };
    window_ = std::make_unique<preferences::WindowController>();
    window_->show();
    rt_.drain();
    delegate_->requestNavigation({"PWindowListViewController", "PWLAppearanceViewController", false});
    rt_.drain();
    // Qt's own events once: the settings window is exposed and drawn into its backing store, as
    // in the running program. Only before the preview opens: the offscreen platform activates
    // every window it shows, the panel too, and the settings window resigning key closes it.
    QCoreApplication::processEvents();
    // The page's preview button opens the preview as in the shipped program.
    page_ = window_->findChild<preferences::PWLAppearanceViewController*>();
    if (page_ && page_->isVisible()) page_->windowListPreviewButton->click();
    rt_.drain();
    preview_ = page_ ? dynamic_cast<preferences::WLPreview*>(page_->previewHost()) : nullptr;
  }
  ~PreviewBenchScene() {
    window_.reset();
    delegate_.reset();
    preferences::PWLAppearanceViewController::makePreviewHost = nullptr;
    core::resetLocalizationTable();
    platform::installBackend({});
    desk_.reset();
    platform::installDistributedCenter(nullptr);
    platform::installRuntime(nullptr);
    MyMethod::resetSystemVersionAndMetrics();
  }

  // The preview, shown beside the settings window; null when the page could not show it.
  preferences::WLPreview* shownPreview() const { return preview_ && preview_->isVisible() ? preview_ : nullptr; }
  QWidget* settingsWindow() const { return window_.get(); }
  platform::VirtualRuntime& runtime() { return rt_; }
  platform::SettingsStore& zentile() { return *zentile_; }

 private:
  platform::VirtualRuntime rt_;
  platform::InProcessNotificationCenter center_;
  QTemporaryDir dir_;
  std::unique_ptr<platform::sim::SimDesktop> desk_;
  std::shared_ptr<platform::SettingsStore> zentile_, own_;
  std::unique_ptr<preferences::AppDelegate> delegate_;
  std::unique_ptr<preferences::WindowController> window_;
  preferences::PWLAppearanceViewController* page_ = nullptr;
  preferences::WLPreview* preview_ = nullptr;
};

// A tick: the Super watch and, when the refresh interval has passed (range(0) = 1: on every tick),
// a new image of the settings window.
void BM_PreviewRefreshTick(benchmark::State& state) {
  PreviewBenchScene scene;
  preferences::WLPreview* preview = scene.shownPreview();
  if (!preview) return state.SkipWithError("the page showed no preview");
  const bool image = state.range(0) != 0;
  scene.zentile().set("FlagRefreshWindowImage", PlistValue::boolean(image));
  scene.zentile().set("RefreshWindowImageInterval", PlistValue::real(0));
  scene.runtime().drain();  // the preview follows both settings
  auto& host = preview->host();
  const int before = preview->view()->imageUpdates();
  for (auto _ : state) {
    host.tick();
    scene.runtime().drain();
  }
  if (!host.isTicking()) state.SkipWithError("the tick ended");
  if (image && !scene.settingsWindow()->windowHandle()->isExposed())
    state.SkipWithError("the settings window was never exposed");
  state.counters["images"] = preview->view()->imageUpdates() - before;
  state.counters["items"] = static_cast<double>(preview->view()->items().size());
}
BENCHMARK(BM_PreviewRefreshTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A layout pass with reload, as the preview's first fill makes it: the samples sorted and grouped
// again, the geometry from the settings, the rows redrawn, the image asked for and delivered.
void BM_PreviewLayoutWithReload(benchmark::State& state) {
  PreviewBenchScene scene;
  preferences::WLPreview* preview = scene.shownPreview();
  if (!preview) return state.SkipWithError("the page showed no preview");
  for (auto _ : state) {
    preview->updateWindowListParameters(true, true, true);
    preview->host().panel()->repaint();
    scene.runtime().drain();
  }
  state.counters["items"] = static_cast<double>(preview->view()->items().size());
  state.counters["width"] = preview->host().panel()->width();
}
BENCHMARK(BM_PreviewLayoutWithReload)->Unit(benchmark::kMicrosecond);

// What an image costs when Qt has to draw the settings window again (a window not exposed): the
// fallback of the copy the tick takes from the window's backing store.
void BM_SettingsWindowDrawnIntoAnImage(benchmark::State& state) {
  PreviewBenchScene scene;
  QWidget* window = scene.settingsWindow();
  for (auto _ : state) benchmark::DoNotOptimize(window->grab().toImage());
  state.counters["width"] = window->width();
  state.counters["height"] = window->height();
}
BENCHMARK(BM_SettingsWindowDrawnIntoAnImage)->Unit(benchmark::kMicrosecond);

// The offscreen platform cannot raise windows and says so at every restacking of the two windows.
QtMessageHandler previewBenchNextHandler = nullptr;
void quietRaiseNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support raise()"))) return;
  if (previewBenchNextHandler) previewBenchNextHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  previewBenchNextHandler = qInstallMessageHandler(quietRaiseNotice);
  return runWidgetBenchmarks(argc, argv);
}
