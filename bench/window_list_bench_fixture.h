// window_list_bench_fixture.h: what the window-list benchmarks that run the list in process set up
// alike: the simulated desktop's applications of five windows, the settings stores, model and
// preferences behind the app delegate, the whole list on the simulated desktop, and the open list
// panel with its rows over 100 records, painted into an image as the screen would be.
#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/controllers/feature_controllers.h"
#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/panel/list_data_source.h"
#include "features/window_list/window_list_controller.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_geometry.h"
#include "ui/list_panel_view.h"

namespace wl_bench {

// `applications` applications "App<i>" of five windows "Window <w>" (the last of each minimised)
// on `desk`; their numbers, application by application.
inline std::vector<platform::WindowNumber> addApplicationsOfFiveWindows(platform::sim::SimDesktop& desk,
                                                                        int applications = 20) {
  std::vector<platform::WindowNumber> windows;
  for (int i = 0; i < applications; ++i) {
    platform::sim::AppSpec spec;
    spec.name = "App" + std::to_string(i);
    for (int w = 0; w < 5; ++w)
      spec.windows.push_back({"Window " + std::to_string(w), platform::Rect{10.0 * i + w, 40.0 + w, 600, 400}, w == 4});
    const int pid = desk.addApp(spec);
    for (auto n : desk.windowsOf(pid)) windows.push_back(n);
  }
  return windows;
}

// The settings stores in a private folder (Zentile's, Zentile Preferences' and the window
// manager's), unwatched, the model over them with the registered defaults and the preferences
// attached to it; `launch` starts the app delegate over them. The platform backend and runtime are
// the benchmark's to install first.
struct ListBenchModel {
  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store, preferencesDomain, windowManager;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<settings::PreferencesController> preferences;

  ListBenchModel() {
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    preferencesDomain = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
    windowManager = platform::SettingsStore::open("com.apple.WindowManager", o);
    core::ModelEnvironment env;
    env.store = store;
    env.windowManagerDomain = windowManager;
    env.registerDefaults = [](platform::SettingsStore& s) {
      settings::MyUserRegistrationDefaults::registerDefaults(s);
    };
    model = std::make_unique<core::Model>(env);
    preferences = std::make_unique<settings::PreferencesController>(store);
    preferences->attachModel(*model);
  }
  ~ListBenchModel() {
    // The preferences before the model they are attached to.
    preferences.reset();
    model.reset();
  }
  ListBenchModel(const ListBenchModel&) = delete;
  ListBenchModel& operator=(const ListBenchModel&) = delete;

  // The app delegate over the model with `controllers`, having finished launching.
  std::unique_ptr<app::OrvanAppDelegate> launch(const app::FeatureControllers& controllers) {
    app::AppDelegateEnvironment environment;
    environment.preferencesDomain = preferencesDomain;
    auto delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, controllers, environment);
    delegate->applicationDidFinishLaunching();
    return delegate;
  }
};

// The window list as the shipped program runs it on the simulated desktop with the 100 windows: the
// virtual runtime, the settings stores in a private folder with the registered defaults, the model,
// the preferences, the controller over `Panels` and the app delegate that has finished launching.
// `Panels` is made from the model and the preferences where it takes them.
template <class Panels>
struct ListBenchApp {
  platform::VirtualRuntime runtime;
  platform::InProcessNotificationCenter center;
  std::unique_ptr<platform::sim::SimDesktop> desk;
  std::unique_ptr<ListBenchModel> stores;
  std::unique_ptr<Panels> panels;
  std::unique_ptr<window_list::WindowListController> list;
  app::NullFeatureControllers standIns;
  std::unique_ptr<app::OrvanAppDelegate> delegate;

  ListBenchApp() {
    platform::installRuntime(&runtime);
    platform::installDistributedCenter(&center);
    MyMethod::setSystemVersion(1300);
    desk = std::make_unique<platform::sim::SimDesktop>();
    desk->addDisplay(platform::Rect{0, 0, 1920, 1080});
    addApplicationsOfFiveWindows(*desk);
    platform::installBackend(desk->backend());
    stores = std::make_unique<ListBenchModel>();
    core::Model& model = *stores->model;
    settings::PreferencesController& preferences = *stores->preferences;
    if constexpr (std::is_constructible_v<Panels, core::Model&, settings::PreferencesController&>)
      panels = std::make_unique<Panels>(model, preferences);
    else panels = std::make_unique<Panels>();
    list = std::make_unique<window_list::WindowListController>(model, preferences, panels.get());
    app::FeatureControllers controllers = standIns.set();
    controllers.windowListController = list.get();
    delegate = stores->launch(controllers);
    runtime.advance(2);
    runtime.drain();
  }
  ~ListBenchApp() {
    // Each part before what it reads; the panels and the stores last.
    delegate.reset();
    list.reset();
    stores->preferences.reset();
    stores->model.reset();
    platform::installBackend({});
    desk.reset();
    platform::installDistributedCenter(nullptr);
    platform::installRuntime(nullptr);
    panels.reset();
    stores.reset();
  }
  ListBenchApp(const ListBenchApp&) = delete;
  ListBenchApp& operator=(const ListBenchApp&) = delete;

  // What one pass leaves behind and is not the list's cost: the simulator's log of every call and
  // the runtime's record of every wait.
  void clearRecords() {
    desk->log().clear();
    runtime.clearWaits();
  }
};

// Gathered record `i`: window `i + 1` ("Document <i>") of application `i % 20` ("Application <i %
// 20>"), older as `i` grows, on desktop 1 + i % 4, the first the current one.
inline window_list::WindowListWindowRecord benchRecord(int i) {
  window_list::WindowListWindowRecord r;
  r.owner = "Application " + std::to_string(i % 20);
  r.title = "Document " + std::to_string(i);
  r.pid = 100 + i % 20;
  r.number = i + 1;
  r.date = 1e6 - i * 13;
  r.appDate = 1e6 - (i % 20) * 7;
  r.spaces = window_list::kPlaceOnScreen;
  r.spaceIndex = 1 + i % 4;
  r.spaceIndexNumber = r.spaceIndex;
  r.onCurrentSpace = r.spaceIndex == 1;
  r.addIndex = static_cast<std::uint64_t>(i + 1);
  return r;
}

// The first 100 `benchRecord`s.
inline std::vector<window_list::WindowListWindowRecord> hundredRecords() {
  std::vector<window_list::WindowListWindowRecord> records;
  for (int i = 0; i < 100; ++i) records.push_back(benchRecord(i));
  return records;
}

// The rebuild's hooks: the collection reloads from the data source.
struct ListBenchHooks : window_list::ListViewHooks {
  ui::WLCollectionView* view = nullptr;
  window_list::ListDataSource* source = nullptr;
  void reloadCollection(std::size_t n) override { source->reload(*view, n); }
  void selectionDidChange() override {}
};

// The list panel of an opening on a 1440 x 900 screen with its rows over `hundredRecords`, in the
// application-name order, one plain icon a row; `tracking` lets the rows follow the pointer.
struct ListBenchPanel {
  std::vector<window_list::WindowListWindowRecord> records = hundredRecords();
  window_list::PanelGeometry g;
  window_list::ListModel model;
  ui::WLPanelView view{1300};
  ui::WLCollectionView collection{1300, &view};
  window_list::CollectionIconSource icons{collection, [](const window_list::WindowListWindowRecord&) {
                                            QImage i(64, 64, QImage::Format_ARGB32_Premultiplied);
                                            i.fill(Qt::darkCyan);
                                            return i;
                                          }};
  window_list::ListDataSource source{model};
  window_list::ListEnvironment env;
  window_list::FilterControls controls;
  window_list::SearchField field;
  ListBenchHooks hooks;
  QImage target;

  explicit ListBenchPanel(bool tracking = false) {
    window_list::PanelGeometryInputs in;
    in.screen = platform::Rect{0, 0, 1440, 900};
    in.visible = platform::Rect{0, 70, 1440, 806};
    g = window_list::panelGeometry(in);
    view.setAppearanceType(1);
    view.resize(qRound(g.panelWidth), qRound(g.panelHeight));
    collection.setGeometry(0, qRound(g.panelHeight - g.listHeight), qRound(g.listWidth), qRound(g.listHeight));
    collection.setDataSource(&source);
    if (tracking) collection.setTrackingFlag(true);
    env.icons = &icons;
    env.item = {7, 0, 100};
    controls.conditions.order = window_list::kOrderApplicationName;
    hooks.view = &collection;
    hooks.source = &source;
    target = QImage(qRound(g.panelWidth), qRound(g.panelHeight), QImage::Format_ARGB32_Premultiplied);
    open();
  }
  // An opening: the items built again from the gathered records.
  void open() {
    model.open(&records);
    window_list::rebuildList(model, window_list::ListTrigger::Controller, controls, field, env, hooks);
  }
  // The whole panel drawn into `target`, with the painter's layout `direction`.
  void paint(Qt::LayoutDirection direction = Qt::LayoutDirectionAuto) {
    QPainter painter(&target);
    painter.setLayoutDirection(direction);
    view.render(&painter);
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
};

}  // namespace wl_bench
