// Zentile's entry point: the menu-bar application. It works on the windows of an X11 desktop: the
// X11 backend is chosen here, once, when a display is set. What the interface file of the platform
// would create is made here, in its order: Model with its environment, the settings object with its
// helpers, one controller per feature, and the application delegate that connects them; then the
// start-up runs from the event loop. A second start hands over to the running copy and ends.
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/app_log.h"
#include "app/app_texts.h"
#include "app/controllers/feature_controllers.h"
#include "app/hot_keys/shortcut_recording_adapters.h"
#include "app/orvan_app_delegate.h"
#include "app/own_windows/memory_after_closing.h"
#include "app/panels/qt_about_panel.h"
#include "app/panels/qt_accessibility_alert_window.h"
#include "app/panels/qt_key_panel.h"
#include "app/panels/update_alert.h"
#include "app/settings_link/hot_key_recording_feedback.h"
#include "app/settings_link/window_screenshot_writer.h"
#include "composition/feature_set.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_list/panel/list_panel.h"
#include "features/window_list/previous/previous_window_panels.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/bundle_identity.h"
#include "platform/freed_memory.h"
#include "platform/instance/application_instance.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/notifications/peer_check.h"
#include "platform/notifications/peer_link.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/termination_signals.h"
#include "platform/ui_services.h"
#include "platform/x11/x11_backend.h"
#include "platform/x11/x11_display_claim.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "ui/gesture_hint_view.h"
#include "ui/kept_style.h"
#include "ui/menu_escape.h"
#include "ui/program_command_line.h"
#include "ui/program_icons.h"
#include "ui/shortcut_recording_popovers.h"
#include "ui/system_panels.h"

namespace {

// The release feed: read once after start-up when the user has switched the check on, and whenever
// the settings application asks; a newer release is told through `tell`.
class ReleaseFeedChecks {
 public:
  explicit ReleaseFeedChecks(std::shared_ptr<platform::SettingsStore> store)
      : store_(std::move(store)), check_(platform::bundle::kVersion, [this](const app::ReleaseInfo& release) {
          if (tell) tell(release);
        }) {}

  void checkAsked() {
    const std::string feed = store_->storedObject(app::kUpdateFeedURLKey).toString();
    if (feed.empty()) {
      qCWarning(lcApp) << "no update feed is set (" << app::kUpdateFeedURLKey << "): there is nothing to check";
      platform::uiServices().runModalAlert(app::noUpdateFeedAlertRequest());
      return;
    }
    check(feed);
  }
  void checkAfterStartUp() {
    if (const std::string feed = app::updateFeedToCheck(*store_); !feed.empty()) check(feed);
  }

  std::function<void(const app::ReleaseInfo&)> tell;

 private:
  void check(const std::string& feed) {
    // The end of every check, whatever its outcome, is the last check the settings application shows.
    check_.check(QUrl(QString::fromStdString(feed)), [store = store_] {
      store->set(app::kUpdateLastCheckTimeKey,
                 platform::PlistValue::date({static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0}));
    });
  }

  std::shared_ptr<platform::SettingsStore> store_;
  app::UpdateCheck check_;
};

// What the application is called and shows, and how it keeps and gives back memory.
void settleApplication(QApplication& application) {
  // Qt trims its pixmap cache while the program is idle: the panels' controls keep their own.
  ui::keepApplicationStyleDrawings();
  QApplication::setApplicationName(platform::bundle::kZentileName);
  QApplication::setWindowIcon(ui::zentileIcon());
  QApplication::setQuitOnLastWindowClosed(false);
  app::returnFreedMemoryAfterClosings(application);
  // A switcher held open by its keys keeps them down while one of its menus is open.
  ui::closeMenusOnEscapeWithKeysHeld();
}

// The shared state's environment: the settings store with its defaults, and the panels it makes.
core::ModelEnvironment modelEnvironmentOf(std::shared_ptr<platform::SettingsStore> store) {
  core::ModelEnvironment environment;
  environment.store = std::move(store);
  environment.registerDefaults = [](platform::SettingsStore& s) {
    settings::MyUserRegistrationDefaults::registerDefaults(s);
  };
  environment.makeKeyPanel = [](const platform::Rect& r) { return std::make_unique<app::QtKeyPanel>(r); };
  // The round hint the snap's circular gesture shows beside the pointer.
  environment.makeGestureTooltipPanel = ui::makeCMGTooltipPanel;
  return environment;
}

// Closing the list's panels, from the list or from outside, runs the list's tear-down.
void closeListPanelsThrough(window_list::ListPanels& panels, window_list::WindowListController& list) {
  panels.onClose = [&list, &panels] {
    list.windowWillClose(panels.listPanel(), app::CloseReason::SelfWindowWillClose);
  };
  panels.previousWindowPanels().onClose = [&list, &panels] {
    list.windowWillClose(panels.previousWindowPanel(), app::CloseReason::SelfWindowWillClose);
  };
}

// Zentile's own windows that exist at the moment, as the delegate asks for them.
std::function<std::vector<core::OwnWindow*>()> ownWindowsOf(const app::FeatureSet& features, app::QtAboutPanel& about,
                                                            core::Model& model) {
  return [&features, &about, &model] {
    std::vector<core::OwnWindow*> own = features.ownWindows();
    for (core::OwnWindow* w : {about.window(), static_cast<core::OwnWindow*>(model.orvanKeyPanel())})
      if (w) own.push_back(w);
    return own;
  };
}

// The settings application's executable beside this one's, or empty.
std::string preferencesProgramBeside() {
  const auto own = platform::executableOfProcess(::getpid());
  return own ? platform::peerExecutableFor(*own).value_or("") : std::string();
}

// After the event loop, before main's parts go: false when background work did not end in time (the
// program then ends at once, without taking its parts down).
bool endJobsAfterTheLoop(platform::SettingsStore& store) {
  // A menu the signal found open is still shown (its exec returned without closing it): it closes
  // now, while everything its handlers and filters reach is there, not as its owner is destroyed.
  for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->hide();
  // The backend goes with what main made: first every job that uses it ends (the pointer glide
  // stops where it is; the list's and the grid's gathering, a snap's moves, the settings' writes
  // finish), so that none of them is cut off by the backend's going.
  constexpr double kJobsEndSeconds = 4.0;  // past a question's time-out to a program that does not answer
  if (platform::runtime().endJobs(kJobsEndSeconds)) return true;
  qCWarning(lcApp) << "background work did not end within" << kJobsEndSeconds
                   << "s; Zentile ends without taking its parts down";
  if (!store.synchronize()) qCWarning(lcApp) << "the settings could not be written at the end";
  return false;
}

// Claims the display, then the session bus under a name of this display's own (one bus may serve
// several displays); false when a copy running on this display was told of this start instead.
bool claimThisDisplay(const char* display, const std::function<void()>& reopen,
                      std::unique_ptr<platform::DisplayClaim>& displayClaim,
                      std::unique_ptr<platform::ApplicationInstance>& instance) {
  platform::x11::X11DisplayClaims displayClaims(display);
  platform::DisplayClaimOutcome displayOutcome = platform::DisplayClaimOutcome::Unavailable;
  displayClaim = displayClaims.claim(platform::bundle::kZentileIdentifier, reopen, &displayOutcome);
  platform::ApplicationInstance::Claim claim = platform::ApplicationInstance::Claim::NoBus;
  if (displayOutcome != platform::DisplayClaimOutcome::HandedOver)
    instance = platform::ApplicationInstance::claim(platform::zentileBusName(), reopen, &claim);
  if (displayOutcome != platform::DisplayClaimOutcome::HandedOver &&
      claim != platform::ApplicationInstance::Claim::HandedOver)
    return true;
  qCInfo(lcApp) << platform::bundle::kZentileName
                << "is running already on this display; it was asked to open its settings";
  return false;
}

// What is answered before the toolkit starts: the command line's options, and a display that is
// not set or that no X server answers on (the toolkit would abort there). The status to end with,
// or nothing when the program goes on.
std::optional<int> answerBeforeTheToolkit(int argc, char** argv) {
  const ui::ProgramCommandLine program{platform::bundle::kZentileCommand, platform::bundle::kZentileName,
                                       platform::bundle::kVersion, app::texts::kCommandLineDescription};
  if (const auto status = ui::answerCommandLine(argc, argv, program)) return status;
  // The windows it works on are X's, whatever the toolkit draws on.
  return ui::answerForTheDisplay(program, lcApp(), platform::x11::X11Backend::displayProblem, true);
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread: what the panels' openings free goes back to the system.
  platform::boundAllocator();
  if (const auto status = answerBeforeTheToolkit(argc, argv)) return *status;
  const char* display = std::getenv("DISPLAY");
  // The accessibility client (other applications' in-window elements) serves GLib's default main
  // context from a thread of its own: Qt's loop keeps to its own dispatcher. Programs started from
  // here do not inherit the choice.
  qputenv("QT_NO_GLIB", "1");
  QApplication application(argc, argv);
  qunsetenv("QT_NO_GLIB");
  settleApplication(application);

  // One copy per display and user: a later start on this display tells this one and ends, before
  // it registers anything (a second copy would find every key held by this one).
  std::unique_ptr<platform::x11::X11Backend> backend;
  std::unique_ptr<platform::DisplayClaim> displayClaim;
  std::unique_ptr<platform::ApplicationInstance> instance;
  auto reopen = [&backend] {
    if (backend) backend->workspace().noteReopen();
  };
  if (!claimThisDisplay(display, reopen, displayClaim, instance)) return 0;

  backend = platform::x11::X11Backend::create(display);
  if (!backend) {
    qCWarning(lcApp) << platform::bundle::kZentileName << "cannot connect to the X display" << display;
    return 1;
  }
  backend->install();
  // The thumbnails and previews are of each window itself, also where another covers it.
  platform::windowServer().keepWindowImagesWhole();
  // The settings application tells this program's messages from others' by this name's owner.
  platform::distributedCenter().claimName(platform::zentileBusName());
  // And this program tells the settings application's messages by the key each copy of it proves
  // on this link (given when this program starts it, or on this socket when started by hand).
  platform::PeerLinkServer preferencesLink(preferencesProgramBeside());
  preferencesLink.keepListening([] { return platform::peerLinkPlace(::getpid()); });
  backend->uiServices().setPresenter(
      platform::x11::UiPresenter{ui::runAlert, ui::runOpenPanel, ui::runSavePanel, ui::makeStatusItem, ui::showNotice});
  MyMethod::startUpSystemVersionAndMetrics();

  // Quit cleanly on SIGTERM, SIGINT and SIGHUP, so termination releases the hot keys.
  platform::TerminationSignals terminationSignals;

  // The shared state first, then the settings object with its helpers.
  auto store = platform::SettingsStore::standard();
  core::Model model(modelEnvironmentOf(store));

  settings::PreferencesController preferences(store);
  app::WindowScreenshotWriter screenshots(preferences);
  preferences.setWindowScreenshots(&screenshots);
  preferences.attachModel(model);
  ui::ShortcutTooltipPopover tooltip;
  ui::ShortcutIsRecordingPopover isRecording;
  app::ShortcutRecordingPopoversAdapter popovers(tooltip, isRecording);
  popovers.connectButtons(preferences);
  app::OrvanAppDelegate* recordingDelegate = nullptr;  // set once the delegate exists
  app::HotKeyRecordingFeedback recordingFeedback(
      preferences, popovers, app::focusedRecorderEnvironment([&recordingDelegate](const std::string& id) {
        return recordingDelegate ? recordingDelegate->unregisterHotKeyForIdentifier(id) : std::nullopt;
      }));
  preferences.setHotKeyRecording(&recordingFeedback);
  preferences.awakeFromNib();

  // Every feature's controller, made and wired as one set (composition/feature_set.cpp). The
  // window list's panels show before its controller is made: it takes its hot keys only when they do.
  window_list::ListPanels windowListPanels(model, preferences, MyMethod::systemVersion());
  windowListPanels.setCanShow(true);
  app::FeatureSet features(model, preferences, &windowListPanels);
  app::FeatureControllers controllers = features.set();
  closeListPanelsThrough(windowListPanels, features.windowList);

  // The engine's submenu of the status menu, filled by the engine as it opens.
  QMenu windowOperationMenu(
      QString::fromStdString(core::localizedString(WindowOperation::texts::kOperationsMenuTitle)));
  features.windowOperation.outlets.windowOperationMenu = &windowOperationMenu;
  features.windowOperation.outlets.windowOperationMenuItem = windowOperationMenu.menuAction();

  app::QtAccessibilityAlertWindow accessibilityAlert;
  app::AppDelegateEnvironment environment;
  environment.accessibilityAlertWindow = &accessibilityAlert;
  environment.terminate = [] { QApplication::quit(); };
  environment.preferencesLink = &preferencesLink;
  app::QtAboutPanel aboutPanel;
  environment.aboutPanel = &aboutPanel;
  environment.windowOperationMenu = &windowOperationMenu;
  environment.ownWindows = ownWindowsOf(features, aboutPanel, model);
  features.setOwnWindows(environment.ownWindows);
  ReleaseFeedChecks releaseChecks(store);
  environment.checkForUpdates = [&releaseChecks] { releaseChecks.checkAsked(); };
  app::OrvanAppDelegate delegate(model, preferences, controllers, environment);
  recordingDelegate = &delegate;
  releaseChecks.tell = [&delegate](const app::ReleaseInfo& release) {
    delegate.presentUpdateAlert(release, platform::bundle::kVersion);
  };
  // Double presses reach the built features; the others are noted in the log by the delegate.
  delegate.doublePressFeatureAction = [&features](const app::DoublePressAction& action) {
    return features.performDoublePressAction(action);
  };
  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });

  platform::runtime().async([&delegate, &model, &releaseChecks] {
    delegate.applicationDidFinishLaunching();
    if (!model.orvanLaunched) return;
    // After the start's queued work (the report of keys not taken): that is told before "started".
    platform::runtime().async([&releaseChecks] {
      qCInfo(lcApp).noquote() << platform::bundle::kZentileName << platform::bundle::kVersion << "started";
      releaseChecks.checkAfterStartUp();
    });
  });
  const int status = application.exec();
  const bool partsDown = endJobsAfterTheLoop(*store);
  instance.reset();
  displayClaim.reset();
  if (!partsDown) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
