// Zentile's entry point: the menu-bar application. It works on the windows of an X11 desktop: the
// X11 backend is chosen here, once, when a display is set. What the interface file of the platform
// would create is made here, in its order: Model with its environment, the settings object with its
// helpers, one controller per feature, and the application delegate that connects them; then the
// start-up runs from the event loop. A second start hands over to the running copy and ends.
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/app_log.h"
#include "app/controllers/feature_controllers.h"
#include "app/memory_after_closing.h"
#include "app/modifier_double_press_history.h"
#include "app/orvan_app_delegate.h"
#include "app/qt_about_panel.h"
#include "app/qt_accessibility_alert_window.h"
#include "app/qt_key_panel.h"
#include "app/shortcut_recording_adapters.h"
#include "app/update_alert.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/app_tools/app_tools_list_controls.h"
#include "features/app_tools/application_controller.h"
#include "features/app_tools/workflow/workflow_input_controller.h"
#include "features/controls/focus/focus_window_controller.h"
#include "features/controls/quicktime/quick_time_player_controller.h"
#include "features/controls/stage/stage_manager_controller.h"
#include "features/controls/warp_mouse_cursor_controller.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/hot_corners/hot_corner_controller.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_list_controls.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_list/controls/control_app_lookup.h"
#include "features/window_list/controls/video_player_hooks.h"
#include "features/window_list/panel/list_panel.h"
#include "features/window_list/previous/previous_window_panels.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/bundle_identity.h"
#include "platform/freed_memory.h"
#include "platform/instance/application_instance.h"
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
#include "ui/shortcut_recording_popovers.h"
#include "ui/system_panels.h"

int main(int argc, char** argv) {
  // Before any thread: what the panels' openings free goes back to the system.
  platform::boundAllocator();
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "%s: no X display is available (DISPLAY is not set); scripts/run starts a private one\n",
                 platform::bundle::kZentileName);
    return 1;
  }
  // The accessibility client (other applications' in-window elements) serves GLib's default main
  // context from a thread of its own: Qt's loop keeps to its own dispatcher. Programs started from
  // here do not inherit the choice.
  qputenv("QT_NO_GLIB", "1");
  QApplication application(argc, argv);
  qunsetenv("QT_NO_GLIB");
  // Qt trims its pixmap cache while the program is idle: the panels' controls keep their own.
  ui::keepApplicationStyleDrawings();
  QApplication::setApplicationName(platform::bundle::kZentileName);
  QApplication::setQuitOnLastWindowClosed(false);
  app::returnFreedMemoryAfterClosings(application);

  // One copy per display and user, and one per session: a later start tells this one and ends,
  // before it registers anything (a second copy would find every key held by this one).
  std::unique_ptr<platform::x11::X11Backend> backend;
  auto reopen = [&backend] {
    if (backend) backend->workspace().noteReopen();
  };
  platform::x11::X11DisplayClaims displayClaims(display);
  platform::DisplayClaimOutcome displayOutcome = platform::DisplayClaimOutcome::Unavailable;
  auto displayClaim = displayClaims.claim(platform::bundle::kZentileIdentifier, reopen, &displayOutcome);
  if (displayOutcome == platform::DisplayClaimOutcome::HandedOver) {
    qCInfo(lcApp) << platform::bundle::kZentileName
                  << "is running already on this display; it was asked to open its settings";
    return 0;
  }
  platform::ApplicationInstance::Claim claim = platform::ApplicationInstance::Claim::NoBus;
  auto instance = platform::ApplicationInstance::claim(platform::bundle::kZentileIdentifier, reopen, &claim);
  if (claim == platform::ApplicationInstance::Claim::HandedOver) {
    qCInfo(lcApp) << platform::bundle::kZentileName << "is running already; it was asked to open its settings";
    return 0;
  }

  backend = platform::x11::X11Backend::create(display);
  if (!backend) {
    qCWarning(lcApp) << platform::bundle::kZentileName << "cannot connect to the X display" << display;
    return 1;
  }
  backend->install();
  // The thumbnails and previews are of each window itself, also where another covers it.
  platform::windowServer().keepWindowImagesWhole();
  // The settings application tells this program's messages from others' by this name's owner.
  platform::distributedCenter().claimName(platform::bundle::kZentileIdentifier);
  // And this program tells the settings application's messages by the key each copy of it proves
  // on this link (given when this program starts it, or on this socket when started by hand).
  std::string preferencesProgram;
  if (const auto own = platform::executableOfProcess(::getpid()))
    preferencesProgram = platform::peerExecutableFor(*own).value_or("");
  platform::PeerLinkServer preferencesLink(preferencesProgram);
  if (const std::string socket = platform::peerLinkSocketPath(::getpid()); !socket.empty())
    preferencesLink.listen(socket);
  backend->uiServices().setPresenter(
      platform::x11::UiPresenter{ui::runAlert, ui::runOpenPanel, ui::runSavePanel, ui::makeStatusItem});
  MyMethod::startUpSystemVersionAndMetrics();

  // Quit cleanly on SIGTERM and SIGINT, so termination releases the hot keys.
  platform::TerminationSignals terminationSignals;

  // The shared state first, then the settings object with its helpers.
  auto store = platform::SettingsStore::standard();
  core::ModelEnvironment modelEnvironment;
  modelEnvironment.store = store;
  modelEnvironment.registerDefaults = [](platform::SettingsStore& s) {
    settings::MyUserRegistrationDefaults::registerDefaults(s);
  };
  modelEnvironment.makeKeyPanel = [](const platform::Rect& r) { return std::make_unique<app::QtKeyPanel>(r); };
  // The round hint the snap's circular gesture shows beside the pointer.
  modelEnvironment.makeGestureTooltipPanel = ui::makeCMGTooltipPanel;
  core::Model model(modelEnvironment);

  settings::PreferencesController preferences(store);
  preferences.attachModel(model);
  ui::ShortcutTooltipPopover tooltip;
  ui::ShortcutIsRecordingPopover isRecording;
  app::ShortcutRecordingPopoversAdapter popovers(tooltip, isRecording);
  popovers.connectButtons(preferences);
  app::OrvanAppDelegate* recordingDelegate = nullptr;  // set once the delegate exists
  preferences.attachRecordingFeedback(
      popovers, app::focusedRecorderEnvironment([&recordingDelegate](const std::string& id) {
        return recordingDelegate ? recordingDelegate->unregisterHotKeyForIdentifier(id) : std::nullopt;
      }));
  preferences.awakeFromNib();

  // One controller per feature; those not built yet do nothing.
  app::NullFeatureControllers standIns;
  features::WarpMouseCursorController warpMouseCursor(model, preferences);
  app::FeatureControllers controllers = standIns.set();
  controllers.warpMouseCursorController = &warpMouseCursor;
  // The hot corners: the entry areas on the enabled corners, the corner panel and space switching.
  hot_corners::HotCornerController hotCorners(model, preferences);
  controllers.hotCornerController = &hotCorners;
  controls::FocusWindowController focusWindow(model, preferences);
  controllers.focusWindowController = &focusWindow;
  // The video player control acts on the media player of the application in front.
  controls::QuickTimePlayerController videoPlayer(model, preferences);
  controllers.quickTimePlayerController = &videoPlayer;
  // Stage Manager's stages by panel, number and recency; silent where the platform has none (X11).
  controls::StageManagerController stageManager(model, preferences);
  stageManager.setPointerWarp(&warpMouseCursor);
  controllers.stageManagerController = &stageManager;
  WindowOperation::WindowOperationController windowOperation(model, preferences);
  windowOperation.pointerWarp = &warpMouseCursor;
  controllers.windowOperationController = &windowOperation;
  // The split assist: the engine offers it the rest of the screen after a placing and wakes it.
  split_assist::WindowOperationAssistController windowOperationAssist(model, preferences);
  windowOperationAssist.setEngine(&windowOperation);
  windowOperationAssist.setPointerWarp(&warpMouseCursor);
  windowOperation.splitAssist = &windowOperationAssist;
  controllers.windowOperationAssistController = &windowOperationAssist;
  // The application tools: hide and show, quit and relaunch all, restart applications.
  app_tools::ApplicationController applicationTools(model, preferences);
  controllers.applicationController = &applicationTools;
  // The window list's control row presses the tools panels' buttons (outlives the list).
  app_tools::ApplicationToolsListControls applicationToolsControls(applicationTools);
  // The menu-bar tools: the pop-up copy of an application's menu bar with its favourites.
  menu_bar::MenuBarController menuBar(model, preferences);
  controllers.menuBarController = &menuBar;
  menu_bar::MenuBarListControls menuBarControls(menuBar);  // outlives the list
  // The panel that collects a workflow's input before it runs.
  app_tools::WorkflowInputController workflowInput(model, preferences);
  controllers.workflowInputController = &workflowInput;
  // The window list: its hot keys, saved state, gathering, its panels, the switch and the closing.
  // The panels show before the controller is made: it takes its hot keys only when they do.
  window_list::VideoPlayerControlHooks videoPlayerHooks(preferences);  // outlives the list
  window_list::ListPanels windowListPanels(model, preferences, MyMethod::systemVersion());
  windowListPanels.setCanShow(true);
  window_list::WindowListController windowList(model, preferences, &windowListPanels);
  windowList.setApplicationControlsLookup(
      window_list::makeApplicationControlsLookup(window_list::modelControlScriptRunner(model)));
  controllers.windowListController = &windowList;
  // What the list stands back for or asks of the features beside it.
  windowList.setPointerWarp(&warpMouseCursor);
  windowList.setOpeningCorner(&hotCorners);
  windowList.setFavoriteEditorWindow(&menuBar);
  windowList.setApplicationHiding(&applicationTools);
  hotCorners.setWindowList(&windowList);
  menuBar.setWindowList(&windowList);
  // The control row's video player buttons take the seek times set for the video player control.
  {
    window_list::WindowListControlHooks hooks = windowList.controlHooks();
    hooks.quickTimePlayer = &videoPlayerHooks;
    hooks.applicationTools = &applicationToolsControls;
    hooks.menuBar = &menuBarControls;
    hooks.menuBarPopup = &menuBarControls;
    windowList.setControlHooks(hooks);
  }
  // The desktop-windows overlay: its hot keys, the opening on every display, picking and closing.
  desktop_windows::DesktopWindowsController desktopWindows(model, preferences);
  controllers.desktopWindowsController = &desktopWindows;
  windowOperation.operationsMenuHooks = &desktopWindows;
  // While the overlay is open the engine's operations and display moves act on its selection,
  // which the overlay places with the engine's own computation.
  desktopWindows.setWindowOperationEngine(&windowOperation);
  desktopWindows.setPointerWarp(&warpMouseCursor);
  windowOperation.desktopWindowsResizeRepositionWindow = [&desktopWindows](const WindowOperation::OperationSender& s) {
    return desktopWindows.resizeRepositionWindow(s);
  };
  windowOperation.desktopWindowsMoveWindowBetweenDisplays =
      [&desktopWindows](const WindowOperation::OperationSender& s) {
        return desktopWindows.moveWindowBetweenDisplays(s);
      };
  // The mouse operations: gestures on other applications' title bars, fed by the shell's mouse
  // monitors; maximise and restore go through the engine and its restore history. It also sends the
  // focused window back by its hot key, a double press or the status menu.
  mouse_operations::MouseOperationController mouseOperation(model, preferences);
  mouseOperation.setWindowOperationEngine(&windowOperation);
  // The panels the gestures stand back for, and the features the control buttons and the menu bar
  // open.
  mouseOperation.setPointerWarp(&warpMouseCursor);
  mouseOperation.setSplitAssist(&windowOperationAssist);
  mouseOperation.setMenuBarPopup(&menuBar);
  mouseOperation.setCycleWindowsGesture(&desktopWindows);
  mouseOperation.setWindowList(&windowList);
  controllers.mouseOperationController = &mouseOperation;
  // The tweak overlay: the engine wakes it and acts on its window while it is open; it takes the
  // desktop-windows overlay's selection when opened from there and hands it back when it closes.
  tweak::WindowOperationTweakController windowOperationTweak(model, preferences);
  windowOperationTweak.setEngine(&windowOperation);
  windowOperationTweak.setPointerWarp(&warpMouseCursor);
  controllers.windowOperationTweakController = &windowOperationTweak;
  windowOperation.tweakOverlay = &windowOperationTweak;
  windowOperation.displayMoveTweakOverlay = &windowOperationTweak;
  // The engine wakes the split assist, then the tweak overlay, inside its own wake-up.
  windowOperation.wokenAfterEngine = {&windowOperationAssist, &windowOperationTweak};
  // The list, the mouse operations and the corners stand back while the overlay's panel shows.
  windowList.setTweakOverlay(&windowOperationTweak);
  mouseOperation.setTweakOverlay(&windowOperationTweak);
  hotCorners.setTweakOverlay(&windowOperationTweak);
  windowOperationTweak.desktopWindows.takeSelection = [&desktopWindows] {
    return desktopWindows.hotKeyCycleWindowsShowWindowOperationTweak();
  };
  windowOperationTweak.desktopWindows.giveBack = [&desktopWindows](std::uint32_t id, const platform::Rect& rect,
                                                                   std::int32_t screenID) {
    desktopWindows.hotKeyCycleWindowsCloseWindowOperationTweak(id, rect, screenID);
  };
  windowOperationTweak.desktopWindows.panelVisible = [&desktopWindows] {
    const core::OwnWindow* panel = desktopWindows.hotKeyCycleWindowsPanel();
    return panel && panel->isVisible();
  };
  windowOperationTweak.desktopWindows.hasPanel = [&desktopWindows](std::uint32_t number) {
    const core::OwnWindow* panel = desktopWindows.hotKeyCycleWindowsPanel();
    return (panel && number != 0 && panel->windowNumber() == number) ||
           desktopWindows.hotKeyCycleWindowsHasPanel(number);
  };
  // Closing the panel, from the list or from outside, runs the list's tear-down.
  windowListPanels.onClose = [&windowList, &windowListPanels] {
    windowList.windowWillClose(windowListPanels.listPanel(), app::CloseReason::SelfWindowWillClose);
  };
  windowListPanels.previousWindowPanels().onClose = [&windowList, &windowListPanels] {
    windowList.windowWillClose(windowListPanels.previousWindowPanel(), app::CloseReason::SelfWindowWillClose);
  };

  // The engine's submenu of the status menu, filled by the engine as it opens.
  QMenu windowOperationMenu(
      QString::fromStdString(core::localizedString(WindowOperation::texts::kOperationsMenuTitle)));
  windowOperation.outlets.windowOperationMenu = &windowOperationMenu;
  windowOperation.outlets.windowOperationMenuItem = windowOperationMenu.menuAction();

  app::QtAccessibilityAlertWindow accessibilityAlert;
  app::AppDelegateEnvironment environment;
  environment.accessibilityAlertWindow = &accessibilityAlert;
  environment.terminate = [] { QApplication::quit(); };
  environment.preferencesLink = &preferencesLink;
  app::QtAboutPanel aboutPanel;
  environment.aboutPanel = &aboutPanel;
  environment.windowOperationMenu = &windowOperationMenu;
  // Zentile's own windows that exist at the moment, as the delegate asks for them.
  environment.ownWindows = [&aboutPanel, &model, &windowOperation, &desktopWindows, &hotCorners, &windowOperationTweak,
                            &applicationTools, &workflowInput, &windowOperationAssist, &menuBar] {
    std::vector<core::OwnWindow*> own = hotCorners.ownWindows();
    for (core::OwnWindow* w :
         {aboutPanel.window(), windowOperation.editWindowOperationPresetItemPanel(),
          static_cast<core::OwnWindow*>(model.orvanKeyPanel()), desktopWindows.hotKeyCycleWindowsPanel(),
          windowOperationTweak.windowOperationTweakPanel(), windowOperationAssist.windowOperationAssistPanel()})
      if (w) own.push_back(w);
    for (core::OwnWindow* w : applicationTools.ownWindows()) own.push_back(w);
    if (core::OwnWindow* w = workflowInput.workflowInputPanel()) own.push_back(w);
    if (core::OwnWindow* w = menuBar.editFavoriteMenuBarItemPanel()) own.push_back(w);
    return own;
  };
  focusWindow.setOwnWindows(environment.ownWindows);
  mouseOperation.setOwnWindows(environment.ownWindows);
  // The release feed: read once after start-up when the user has switched the check on, and
  // whenever the settings application asks.
  std::function<void(const app::ReleaseInfo&)> tellRelease;
  app::UpdateCheck updateCheck(platform::bundle::kVersion,
                               [&tellRelease](const app::ReleaseInfo& release) { tellRelease(release); });
  // The end of every check, whatever its outcome, is the last check the settings application shows.
  const auto noteCheckEnded = [store] {
    store->set(app::kUpdateLastCheckTimeKey,
               platform::PlistValue::date({static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0}));
  };
  environment.checkForUpdates = [&updateCheck, store, noteCheckEnded] {
    const std::string feed = store->storedObject(app::kUpdateFeedURLKey).toString();
    if (feed.empty()) {
      qCWarning(lcApp) << "no update feed is set (" << app::kUpdateFeedURLKey << "): there is nothing to check";
      platform::uiServices().runModalAlert(app::noUpdateFeedAlertRequest());
      return;
    }
    updateCheck.check(QUrl(QString::fromStdString(feed)), noteCheckEnded);
  };
  app::OrvanAppDelegate delegate(model, preferences, controllers, environment);
  recordingDelegate = &delegate;
  tellRelease = [&delegate](const app::ReleaseInfo& release) {
    delegate.presentUpdateAlert(release, platform::bundle::kVersion);
  };
  // Double presses reach the built features; the others are noted in the log by the delegate.
  delegate.doublePressFeatureAction = [&windowOperation, &windowOperationTweak, &mouseOperation,
                                       &menuBar](const app::DoublePressAction& action) {
    if (action.receiver == app::DoublePressAction::Receiver::MenuBar) {
      menuBar.showPopupMenuBarContextMenuNumber(action.argument);
      return true;
    }
    // The tweak overlay's two actions: the number says grid mode or not.
    if (action.receiver == app::DoublePressAction::Receiver::WindowOperationTweak) {
      windowOperationTweak.showWindowOperationTweakView(action.argument != 0);
      return true;
    }
    if (action.receiver == app::DoublePressAction::Receiver::MouseOperation) {
      if (action.entry == "sendWindowToBack") mouseOperation.sendWindowToBack(nullptr);
      else if (action.entry == "sendWindowToBackmost") mouseOperation.sendWindowToBackmost(nullptr);
      else return false;
      return true;
    }
    return windowOperation.performDoublePressAction(action);
  };
  QObject::connect(&application, &QCoreApplication::aboutToQuit, [&delegate] { delegate.applicationWillTerminate(); });

  platform::runtime().async([&delegate, &model] {
    delegate.applicationDidFinishLaunching();
    if (model.orvanLaunched)
      qCInfo(lcApp).noquote() << platform::bundle::kZentileName << platform::bundle::kVersion << "started";
  });
  platform::runtime().async([&updateCheck, &model, store, noteCheckEnded] {
    const std::string feed = app::updateFeedToCheck(*store);
    if (model.orvanLaunched && !feed.empty()) updateCheck.check(QUrl(QString::fromStdString(feed)), noteCheckEnded);
  });
  const int status = application.exec();
  // The backend goes with what main made: first every job that uses it ends (the pointer glide
  // stops where it is; the list's and the grid's gathering, a snap's moves, the settings' writes
  // finish), so that none of them is cut off by the backend's going.
  constexpr double kJobsEndSeconds = 4.0;  // past a question's time-out to a program that does not answer
  if (!platform::runtime().endJobs(kJobsEndSeconds)) {
    qCWarning(lcApp) << "background work did not end within" << kJobsEndSeconds
                     << "s; Zentile ends without taking its parts down";
    if (!store->synchronize()) qCWarning(lcApp) << "the settings could not be written at the end";
    instance.reset();
    displayClaim.reset();
    std::fflush(nullptr);
    std::_Exit(status);
  }
  instance.reset();
  displayClaim.reset();
  return status;
}
