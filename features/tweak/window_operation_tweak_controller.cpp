// The set-up, the hot keys, the opening and what the engine asks of the open overlay.
#include "features/tweak/window_operation_tweak_controller.h"

#include <algorithm>

#include "app/services/arbitration.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/tweak/geometry/tweak_grid.h"
#include "features/tweak/tweak_log.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/window_engine.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/gesture_tooltip_panel.h"

namespace tweak {

using platform::Rect;
using WindowOperation::OperationWindowRecord;
using WindowOperation::ScreenRecord;

namespace {
constexpr const char* kGridIdentifier = "Zentile.hotkey.windowOperationGrid";
constexpr std::int64_t kGridMenuTag = 127;
}  // namespace

// What one opening gathered before it writes the target state.
struct WindowOperationTweakController::Opening {
  platform::AXElement element;
  std::int32_t pid = 0;
  std::uint32_t windowID = 0;
  bool child = false, resizable = false, separate = false, desktopWindows = false, grid = false;
  Rect window, screen, visible;  // accessibility coordinates
  std::int32_t screenID = -1;
  std::vector<ScreenRecord> screens;
};

WindowOperationTweakController::WindowOperationTweakController(core::Model& model,
                                                               settings::PreferencesController& preferences)
    : model_(model), prefs_(preferences), hotKeys_(preferences), panel_(std::make_unique<WOTweakPanel>()) {
  gridCountPanel_ = std::make_unique<WOTweakGridCountPanel>([this] { return gridCounts(); },
                                                            [this](bool rows, int value) {
                                                              writeGridCount(rows, value);
                                                              changeWindowOperationTweakGridCount();
                                                            });
  // The catalogue's rows of "tweak": the tweak overlay's hot key and the grid's.
  hotKeys_.addOwnRows("tweak", [this](std::string_view, app::OwnedHotKey& hotKey) {
    hotKey.action = [this](const platform::HotKeyEvent& e) {
      showWindowOperationTweakView(TweakHotKeySender{e.identifier, e.pressed});
    };
    hotKey.understandsRegister2 = true;
  });
  panel_->setCloseHandler([this] { windowWillClose(); });
  wireFocus();
  wireView(panel_->view());
  makeControlPanel();
  gestureTooltip_ = std::make_unique<ui::MGTooltipPanel>(panel_->level() + 2);
}

void WindowOperationTweakController::wireView(WOTweakPanelView& view) {
  view.gridButtonOn = [this] { return gridButton_; };
  WOTweakPanelView* v = &view;
  view.dragSelected = [this, v](const Rect& dragRect) { return executeDragRectInWOTweakPanelView(*v, dragRect); };
  view.rightMouseDownReported = [this, v](platform::Point p) { rightMouseDownInWOTweakPanelView(*v, p); };
  view.rightMouseUpReported = [this, v](platform::Point p) { rightMouseUpInWOTweakPanelView(*v, p); };
  view.gesturePerformed = [this, v](const QString& g) { performMouseGestureInWOTweakPanelView(*v, g); };
  view.gesturePerformed2 = [this, v](const QString& g) { performMouseGesture2InWOTweakPanelView(*v, g); };
  view.gestureAppended = [this, v](const QString& g, ui::MouseGestureState state) {
    appendedMouseGestureInWOTweakPanelView(*v, g, state);
  };
  view.rightMouseHeld = [this, v](platform::Point p) { rightMouseDownHoldInWOTweakPanelView(*v, p); };
  view.leftClicked = [this](platform::Point) { mouseUpInWOTweakPanelView(); };
  view.controlClicked = [this, v](platform::Point p) { controlMouseDownInWOTweakPanelView(*v, p); };
}

WindowOperationTweakController::~WindowOperationTweakController() {
  removeMonitors();
  if (keyboardGrabbed_) platform::events().ungrabKeyboard();
}

void WindowOperationTweakController::awakeFromOrvan() {
  WOTweakPanelView& view = panel_->view();
  view.backgroundFlag = false;
  view.noMoveFlag = false;
  hotKeys_.registerAllInitial();
}

std::optional<platform::PlistDictionary> WindowOperationTweakController::updateHotKeyRegister(
    const std::string& command, const std::string& identifier) {
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

// ---------------------------------------------------------------- opening

bool WindowOperationTweakController::takeTarget(const TweakSender& sender, Opening& o) {
  auto fromRecord = [&o](const OperationWindowRecord& r, bool withFrame) {
    o.element = r.element;
    o.pid = r.pid;
    o.windowID = static_cast<std::uint32_t>(r.windowID);
    o.child = r.child;
    o.resizable = r.isResizable;
    o.separate = r.isSeparateSpaces;
    o.screen = r.windowScreenRect;
    o.visible = r.windowVisibleScreenRect;
    o.screenID = r.windowScreenID;
    o.screens = r.screenListArray;
    o.window = withFrame ? r.windowRect : MyMethod::getWindowRefRect(r.element);
  };
  if (const auto* request = std::get_if<TweakWindowRequest>(&sender)) {
    o.grid = request->gridMode;
    if (!request->element.isNull()) {
      o.element = request->element;
      o.pid = request->pid;
      o.windowID = static_cast<std::uint32_t>(request->windowID);
      o.child = request->child;
      o.resizable = request->isResizable;
      o.window = request->windowRect;
      o.screen = request->windowScreenRect;
      o.visible = request->windowVisibleScreenRect;
      o.screenID = request->windowScreenID;
      return true;
    }
  } else if (model_.runningHotKeyCycleWindows.load()) {
    const std::optional<OperationWindowRecord> record =
        desktopWindows_ ? desktopWindows_->takeSelectionForTweak() : std::nullopt;
    if (!record) {
      platform::uiServices().beep();
      return false;
    }
    fromRecord(*record, true);
    o.desktopWindows = true;
    return true;
  } else if (std::holds_alternative<TweakMenuItemSender>(sender) && engine_) {
    if (const auto& record = engine_->windowOperationTweakControllerInShowTweakView()) {
      fromRecord(*record, false);
      return true;
    }
  }
  // The focused window of the frontmost application, by the engine's rule for an operation's window.
  std::int32_t frontPid = 0;
  if (const auto front = platform::workspace().frontmostApplication()) frontPid = front->pid;
  if (engine_ && frontPid > 0) {
    if (const auto record =
            WindowOperation::windowOperationFrontmostFocusedWindowDict(frontPid, engine_->operationWindowContext()))
      fromRecord(*record, true);
  }
  return true;
}

void WindowOperationTweakController::showWindowOperationTweakView(const TweakSender& sender) {
  const auto* hotKey = std::get_if<TweakHotKeySender>(&sender);
  if (hotKey && !hotKey->pressed) return;
  if (engine_) {
    WindowOperation::OperationSender asked = WindowOperation::NumberSender{0};
    if (hotKey) asked = WindowOperation::HotKeySender{hotKey->identifier, true};
    else if (const auto* menu = std::get_if<TweakMenuItemSender>(&sender))
      asked = WindowOperation::MenuItemSender{menu->tag};
    if (engine_->windowOperationTweakControllerPre(asked)) return;
  }
  // The hot key, the menu item and the double press toggle the overlay.
  if (panel_->isVisible()) {
    panel_->close();
    return;
  }

  Opening o;
  o.separate = MyMethod::isSeparateSpaces();
  if (hotKey) o.grid = hotKey->identifier == kGridIdentifier;
  else if (const auto* menu = std::get_if<TweakMenuItemSender>(&sender)) o.grid = menu->tag == kGridMenuTag;
  else if (const auto* number = std::get_if<TweakNumberSender>(&sender)) o.grid = number->grid;
  if (!takeTarget(sender, o)) return;
  if (o.element.isNull() || platform::rectIsEmpty(o.window) || platform::rectIsEmpty(o.screen) || o.windowID == 0) {
    qCDebug(lcTweak) << "no window to tweak";
    platform::uiServices().beep();
    return;
  }
  if (engine_) engine_->windowOperationControllerPreShow();
  if (o.screens.empty())
    o.screens = WindowOperation::screenListArray(
        platform::screens().screens(), o.separate, model_,
        engine_ ? engine_->operationWindowContext().currentDisplayOrder() : std::nullopt);
  installMonitors();

  // The control panel's state: the grid button follows the mode.
  gridButton_ = o.grid;
  target_.isResizable = o.resizable;
  resetControlPanel(true);

  TweakTargetState& t = target_;
  const auto app = platform::workspace().runningApplication(o.pid);
  t.isResizable = o.resizable;
  t.childWindow = o.child;
  t.isSeparateSpaces = o.separate;
  t.desktopWindowsFlag = o.desktopWindows;
  t.pid = o.pid;
  t.activationPolicy = app ? static_cast<std::int64_t>(app->activationPolicy) : 0;
  t.windowID = o.windowID;
  t.appEnhancedUserInterfaceEnabledState = -1;
  t.resizeRepositionType = 0;
  t.screenID = t.beforeScreenID = o.screenID;
  t.manualFlag = false;
  t.windowRect = t.beforeWindowRect = o.window;
  t.screenRect = t.beforeScreenRect = o.screen;
  t.visibleScreenRect = t.beforeVisibleScreenRect = o.visible;
  t.visibleScreenMarginRect = Rect();
  t.windowElement = o.element;
  t.resizeIncrement = platform::Size{};
  platform::windowServer().getWindowResizeIncrement(o.windowID, t.resizeIncrement);
  watchTargetWindow(o.pid, o.element);
  t.screenListArray = o.screens;
  // The opening's state is the first undo step's goal; the last opening's steps are gone.
  t.updateUndoDict(false);
  undoManager_.removeAll();

  WOTweakPanelView& view = panel_->view();
  view.dockOrientation = dockSide(o.screen, o.visible, true);
  view.windowRect = viewRect(o.window, o.screen);
  view.visibleScreenRect = viewRect(o.visible, o.screen);
  view.isResizable = o.resizable;
  view.alignmentAssistFlag = prefs_.FlagWindowOperationTweakAlignmentEdgeAssist();
  view.distanceDisplayFlag = prefs_.FlagWindowOperationTweakDistanceDisplay();
  const double m = workingMargin();
  const double sm = prefs_.stageManagerMargin(o.screen);
  if (view.alignmentAssistFlag) {
    view.margin = m;
    view.padding2 = prefs_.FlagWindowOperationPadding() ? 2 * prefs_.WindowOperationPadding() : -1.0;
  } else {
    view.margin = view.padding2 = -1.0;
  }
  view.stageManagerMargin = sm;
  view.gridScreenRect =
      gridArea(view.visibleScreenRect, view.dockOrientation, m, sm, prefs_.FlagWindowOperationTweakGridIgnore());
  view.gridMode = o.grid;
  gridCountPanel_->view().setGridMode(o.grid);
  subShowWindowOperationTweakView2(view);
  gatherAlignmentTargets();
  view.enableMouseGesture = prefs_.FlagWindowOperationTweakMouseGesture();
  t.initialModifierFlags = platform::events().currentModifierFlags() & platform::kModifierDeviceIndependentMask;
  view.setModifierFlags(0);
  view.resetParameters();
  view.updateAppearance();
  view.trackingFlag = true;
  windowOperationTweakNotUndoFlag = false;
  beforeWindowOperationTweakTimestamp = -1.0;
  panel_->panel().setDidBecomeKeyFlag(false);
  keyTakeBack_.forget();

  panel_->setPanelFrame(MyMethod::convertRectFlipped(o.screen));
  gridScreenPictures_.clear();
  shapeForMode();
  view.display();
  // The keys are the overlay's from now on, also before the window manager would focus its panel.
  keyboardGrabbed_ = platform::events().grabKeyboard();
  if (!keyboardGrabbed_)
    qCWarning(lcTweak)
        << "another program holds the keyboard: the tweak overlay hears keys only while it has the focus";
  if (o.desktopWindows) {
    panel_->show(false);
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired() && panel_->isVisible()) panel_->makeKeyWindow();
    });
  } else {
    panel_->show(true);
  }
  makeBackgroundPanels();
  shapeForMode();
  if (o.grid) displayWindowOperationTweakGridCount(true);
  qCDebug(lcTweak).nospace() << "opened on window " << o.windowID << (o.grid ? " in grid mode" : "");
}

double WindowOperationTweakController::workingMargin() const {
  return tweakMargin(prefs_.FlagWindowOperationMargin(), prefs_.WindowOperationMargin());
}

void WindowOperationTweakController::makeBackgroundPanels() {
  closeOtherDisplaysPanels();
  const std::vector<ScreenRecord>& list = target_.screenListArray;
  if (list.size() < 2) return;
  const double m = workingMargin();
  const double ownSm = panel_->view().stageManagerMargin;
  for (const ScreenRecord& s : list) {
    if (s.screenID == target_.screenID) continue;
    auto bg = std::make_unique<ui::MyPanel3>(s.screenRect,
                                             ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
    bg->setLevel(panel_->level() - 1);
    bg->setHasShadow(false);
    bg->setHidesOnDeactivate(false);
    bg->setBackgroundColor(Qt::transparent);
    auto* view = new WOTweakPanelView(bg.get());
    view->setGeometry(QRect(QPoint(0, 0), bg->size()));
    view->backgroundFlag = true;
    wireView(*view);
    const bool accessory = target_.activationPolicy == 1;
    const bool admits = WindowOperation::spaceAdmitsWindow(s.spaceType, accessory);
    view->noMoveFlag = !admits;
    if (admits) {
      Rect g = s.visibleScreenRect;
      g.origin.x -= s.screenRect.origin.x;
      g.origin.y -= s.screenRect.origin.y;
      const double sm = ownSm != 0 ? prefs_.stageManagerMargin(s.screenRect) : 0;
      view->gridScreenRect = gridArea(g, dockSide(s.screenRect, s.visibleScreenRect, false), m, sm,
                                      prefs_.FlagWindowOperationTweakGridIgnore());
      view->gridMode = panel_->view().gridMode;
      subShowWindowOperationTweakView2(*view);
    }
    view->enableMouseGesture = panel_->view().enableMouseGesture;
    view->trackingFlag = admits;
    view->display();
    // A background view draws nothing outside grid mode, and where nothing composites the screen
    // a shown empty panel would hide the display: it stays out until the grid is drawn on it.
    backgroundViews_.push_back(view);
    backgroundPanels_.push_back(std::move(bg));
  }
}

void WindowOperationTweakController::closeOtherDisplaysPanels() {
  for (auto& bg : backgroundPanels_) {
    if (bg->isVisible()) bg->orderOut();
    // A drag on its grid may be what closes the overlay: its view is still in its own handler, so
    // the panel goes once that has returned.
    retiredBackgroundPanels_.push_back(std::move(bg));
  }
  backgroundPanels_.clear();
  if (!retiredBackgroundPanels_.empty()) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired()) retiredBackgroundPanels_.clear();
    });
  }
  backgroundViews_.clear();
}

std::vector<WOTweakPanelView*> WindowOperationTweakController::backgroundViews() const { return backgroundViews_; }

// ---------------------------------------------------------------- what the engine asks

WindowOperation::TweakPanelTarget WindowOperationTweakController::windowOperationTweakPanelTarget() const {
  WindowOperation::TweakPanelTarget t;
  t.windowElement = target_.windowElement;
  t.pid = target_.pid;
  t.windowID = static_cast<std::int32_t>(target_.windowID);
  t.isSeparateSpaces = target_.isSeparateSpaces;
  t.screenListArray = target_.screenListArray;
  t.screenRect = target_.screenRect;
  t.visibleScreenRect = target_.visibleScreenRect;
  t.screenID = target_.screenID;
  t.childWindow = target_.childWindow;
  t.beforeWindowRect = target_.beforeWindowRect;
  t.beforeScreenID = target_.beforeScreenID;
  t.windowRect = target_.windowRect;
  t.isResizable = target_.isResizable;
  return t;
}

bool WindowOperationTweakController::isWindowOperationTweakPanelView(const QWidget* view) const {
  return view && view == &panel_->view();
}

std::optional<OperationWindowRecord> WindowOperationTweakController::displayMoveWindow() const {
  if (target_.windowElement.isNull()) return std::nullopt;
  OperationWindowRecord r;
  r.element = target_.windowElement;
  r.pid = target_.pid;
  r.windowID = static_cast<std::int32_t>(target_.windowID);
  r.child = target_.childWindow;
  r.windowRect = target_.windowRect;
  r.windowScreenRect = target_.screenRect;
  r.windowVisibleScreenRect = target_.visibleScreenRect;
  r.windowScreenID = target_.screenID;
  r.isResizable = target_.isResizable;
  r.isSeparateSpaces = target_.isSeparateSpaces;
  r.screenListArray = target_.screenListArray;
  return r;
}

void WindowOperationTweakController::displayMoveDidMoveWindow(const WindowOperation::DisplayMoveOverlayUpdate& u) {
  target_.updateUndoDict(false);
  target_.resizeRepositionType = u.type;
  target_.visibleScreenMarginRect = u.marginRect;
  target_.manualFlag = u.manual;
  const bool moved = u.screenID != target_.screenID;
  if (moved) {
    target_.screenRect = u.screenRect;
    target_.visibleScreenRect = u.visibleScreenRect;
    target_.screenID = u.screenID;
  }
  changeWindowOperationTweakView(u.windowRect, moved, true);
}

void WindowOperationTweakController::windowOperationTweakDidChangeScreen(
    const std::vector<platform::ScreenInfo>& screens) {
  if (!panel_->isVisible() || target_.windowElement.isNull()) return;
  // The displays as they are now; the background panels follow them.
  std::vector<ScreenRecord> list = WindowOperation::screenListArray(
      screens, target_.isSeparateSpaces, model_,
      engine_ ? engine_->operationWindowContext().currentDisplayOrder() : std::nullopt);
  auto own =
      std::find_if(list.begin(), list.end(), [&](const ScreenRecord& r) { return r.screenID == target_.screenID; });
  if (own == list.end()) {
    // The overlay's display went away: it follows the window to the display that now holds it,
    // and where none does it commits and closes rather than stand over nothing.
    const Rect r = MyMethod::getWindowRefRect(target_.windowElement);
    const Rect w = platform::rectIsEmpty(r) ? target_.windowRect : r;
    const platform::Point centre{w.midX(), w.midY()};
    own = std::find_if(list.begin(), list.end(), [&](const ScreenRecord& s) {
      const Rect f = MyMethod::convertRectFlipped(s.screenRect);
      return centre.x >= f.minX() && centre.x <= f.maxX() && centre.y >= f.minY() && centre.y <= f.maxY();
    });
    if (own == list.end()) {
      qCInfo(lcTweak) << "the overlay's display went away with no display under its window: closing it";
      panel_->close();
      return;
    }
    target_.screenID = own->screenID;
    target_.windowRect = w;
  }
  target_.screenListArray = list;
  target_.screenRect = MyMethod::convertRectFlipped(own->screenRect);
  target_.visibleScreenRect = MyMethod::convertRectFlipped(own->visibleScreenRect);
  makeBackgroundPanels();
  refitView(true);
  shapeForMode();
  // The window server may still be moving windows into the new layout: its frame is read again.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.5, [this, alive] {
    if (alive.expired() || !panel_->isVisible() || target_.windowElement.isNull()) return;
    const Rect r = MyMethod::getWindowRefRect(target_.windowElement);
    if (platform::rectIsEmpty(r)) return;
    target_.windowRect = r;
    refitView(false);
  });
}

void WindowOperationTweakController::windowOperationTweakPanelHandOverModifierFlags() {
  if (!panel_->isVisible()) return;
  panel_->view().setModifierFlags(target_.localModifierFlags(platform::events().currentModifierFlags()));
}

void WindowOperationTweakController::closeFitTooltip() {
  if (engine_) engine_->closeWindowOperationFitTooltip();
}

void WindowOperationTweakController::watchTargetWindow(int pid, const platform::AXElement& window) {
  windowObserver_.reset();
  auto& ax = platform::accessibility();
  const platform::AXElement app = ax.createApplication(pid);
  std::weak_ptr<int> alive = alive_;
  std::shared_ptr<platform::AXObserver> observer;
  const auto gone = [this, alive, window, app](const platform::AXElement& e, const std::string& name) {
    if (alive.expired() || name != "AXUIElementDestroyed" || !(e == window || e == app)) return;
    if (!panel_->isVisible() || !(target_.windowElement == window)) return;
    // Nothing is left to tweak: the overlay would stand over an empty place until Escape.
    qCInfo(lcTweak) << "the tweaked window went away: closing the overlay";
    panel_->close();
  };
  if (ax.createObserver(pid, gone, observer) != platform::AXError::Success || !observer) return;
  observer->addNotification(window, "AXUIElementDestroyed");
  observer->addNotification(app, "AXUIElementDestroyed");
  windowObserver_ = std::move(observer);
}

bool WindowOperationTweakController::keyTakingPanelIsUp() const { return panel_ && panel_->isVisible(); }
bool WindowOperationTweakController::keyTakingPanelIsKey() const {
  return keyTakingPanelIsUp() && panel_->isKeyWindow();
}
bool WindowOperationTweakController::keyTakingPanelKeyDown(const platform::Event& event) {
  return keyDownInWOTweakPanel(event);
}
bool WindowOperationTweakController::keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey,
                                                               const app::Asker& asker) {
  if (!keyTakingPanelIsUp()) return false;
  // Opened from the desktop-windows overlay, which asks: that overlay takes the hot key back itself.
  if (asker.name == "desktopWindows" && target_.desktopWindowsFlag && desktopWindows_ &&
      desktopWindows_->panelVisibleForTweak()) {
    desktopWindows_->keepHotKeyBackForTweak(hotKey.identifier);
    return false;
  }
  return true;
}

}  // namespace tweak
