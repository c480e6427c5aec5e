// The Window List appearance page's live preview with its sample items beside the settings window
// (offscreen, on the simulated desktop's modifier state): one refresh tick of the preview, with and
// without a new image of the settings window (target under 1 ms), and one layout pass with reload:
// the geometry, the sort and sections and the rows again, and the image asked for (target under
// 4 ms). The image's delivery on the main queue is part of each measured step.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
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
#include "preferences/window_list/wl_appearance_layout.h"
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
    window_ = std::make_unique<preferences::WindowController>();
    window_->show();
    rt_.drain();
    delegate_->requestNavigation({"PWindowListViewController", "PWLAppearanceViewController", false});
    rt_.drain();
    preview_ = std::make_unique<preferences::WLPreview>(window_.get(), *zentile_);
    preview_->show(layout(), window_list::kOrderRecentUse, 60);
    rt_.drain();
  }
  ~PreviewBenchScene() {
    preview_.reset();
    window_.reset();
    delegate_.reset();
    core::resetLocalizationTable();
    platform::installBackend({});
    desk_.reset();
    platform::installDistributedCenter(nullptr);
    platform::installRuntime(nullptr);
    MyMethod::resetSystemVersionAndMetrics();
  }

  // One pass of the list's geometry over the settings window's screen and the stored settings.
  preferences::WLPreviewLayout layout() const {
    preferences::WLAppearanceLayoutInputs in;
    in.screen = platform::Rect{0, 0, 1680, 1050};
    in.visible = platform::Rect{0, 0, 1680, 1026};
    in.sizeScale = zentile_->doubleForKey("WindowListSizeScale");
    in.listWidth = zentile_->doubleForKey("WindowListListWidth");
    in.ratioMinimum = static_cast<float>(zentile_->doubleForKey("WindowListSizeAspectRatioMinimum"));
    in.ratioMaximum = static_cast<float>(zentile_->doubleForKey("WindowListSizeAspectRatioMaximum"));
    in.excludeMenuBar = zentile_->boolForKey("FlagWindowListSizeAspectRatioExcludeMenuBar");
    in.excludeDock = zentile_->boolForKey("FlagWindowListSizeAspectRatioExcludeDock");
    in.itemCount = preview_ ? preview_->view()->items().size() : 2;
    const preferences::WLAppearanceLayout l = preferences::wlAppearanceLayout(in);
    const platform::Rect& f = l.panel.panelFrame;
    preferences::WLPreviewLayout out;
    out.panel = QRect(int(f.origin.x), int(1050 - f.origin.y - f.size.height), int(f.size.width), int(f.size.height));
    out.list = QRect(0, 80, int(l.panel.listWidth), int(l.panel.listHeight));
    out.image = QRect(int(l.panel.listWidth) + 1, 0, int(l.panel.imageWidth) + 24, int(l.panel.imageHeight) + 24);
    return out;
  }

  platform::VirtualRuntime& runtime() { return rt_; }
  platform::SettingsStore& zentile() { return *zentile_; }
  preferences::WLPreview& preview() { return *preview_; }

 private:
  platform::VirtualRuntime rt_;
  platform::InProcessNotificationCenter center_;
  QTemporaryDir dir_;
  std::unique_ptr<platform::sim::SimDesktop> desk_;
  std::shared_ptr<platform::SettingsStore> zentile_, own_;
  std::unique_ptr<preferences::AppDelegate> delegate_;
  std::unique_ptr<preferences::WindowController> window_;
  std::unique_ptr<preferences::WLPreview> preview_;
};

// A tick: the Super watch and, when the refresh interval has passed (range(0) = 1: on every tick),
// a new image of the settings window.
void BM_PreviewRefreshTick(benchmark::State& state) {
  PreviewBenchScene scene;
  const bool image = state.range(0) != 0;
  scene.zentile().set("FlagRefreshWindowImage", PlistValue::boolean(image));
  scene.zentile().set("RefreshWindowImageInterval", PlistValue::real(0));
  auto& host = scene.preview().host();
  const int before = scene.preview().view()->imageUpdates();
  for (auto _ : state) {
    host.tick();
    scene.runtime().drain();
  }
  if (!host.isTicking()) state.SkipWithError("the tick ended");
  state.counters["images"] = scene.preview().view()->imageUpdates() - before;
  state.counters["items"] = static_cast<double>(scene.preview().view()->items().size());
}
BENCHMARK(BM_PreviewRefreshTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A layout pass with reload: the geometry from the settings, the samples sorted and grouped
// again and the rows drawn, with the image asked for.
void BM_PreviewLayoutWithReload(benchmark::State& state) {
  PreviewBenchScene scene;
  auto& preview = scene.preview();
  double width = 370;
  for (auto _ : state) {
    // A new width each pass, as the slider's release gives one.
    width = width == 370 ? 400 : 370;
    scene.zentile().set("WindowListListWidth", PlistValue::real(width));
    preview.view()->rebuild();
    preview.setPreviewLayout(scene.layout());
    preview.view()->repaint();
    scene.runtime().drain();
  }
  state.counters["items"] = static_cast<double>(preview.view()->items().size());
}
BENCHMARK(BM_PreviewLayoutWithReload)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runWidgetBenchmarks(argc, argv); }
