#include "features/mouse_operations/mouse_operation_controller.h"
#include "core/system/system_version_codes.h"
#include "features/mouse_operations/control_buttons/control_buttons.h"

#include <QString>
#include <algorithm>
#include <cmath>

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/mouse_operations/hit_test/title_bar_geometry.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "features/mouse_operations/move/move_tooltip_panel.h"
#include "features/mouse_operations/targets/maximize_or_restore.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/window_engine.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace mouse_operations {

using platform::AXError;
using platform::Event;
using platform::Point;
using platform::Rect;

namespace {

constexpr const char* kMasterSwitchKey = "FlagMouseGestureOnWindowsTitlebar";
constexpr double kBusyMark = 5.0;
constexpr std::size_t kToolbarSearchLimit = 49;
constexpr double kFadeOutDuration = 0.2;
constexpr double kFadeOutStep = 0.02;

// The hit roles under which a press can be on a title bar.
bool titleBarRole(const std::string& role) {
  static const char* const roles[] = {"AXToolbar",    "AXWindow", "AXApplication", "AXGroup", "AXSplitGroup",
                                      "AXStaticText", "AXImage",  "AXUnknown",     "(null)"};
  return std::any_of(std::begin(roles), std::end(roles), [&role](const char* r) { return role == r; });
}

std::optional<Rect> elementFrame(platform::Accessibility& ax, const platform::AXElement& window,
                                 const char* attribute) {
  platform::AXElement e;
  if (platform::axCopyElement(ax, window, attribute, e) != AXError::Success || !e) return std::nullopt;
  const Rect r = MyMethod::getWindowRefRect(e);
  if (platform::rectIsEmpty(r)) return std::nullopt;
  return r;
}

// Full screen, or gone: no title-bar gesture.
bool fullScreenOrGone(platform::Accessibility& ax, const platform::AXElement& window) {
  bool full = false;
  const AXError err = platform::axCopyBool(ax, window, "AXFullScreen", full);
  if (err == AXError::InvalidUIElement || err == AXError::CannotComplete) return true;
  return err == AXError::Success && full;
}

}  // namespace

MouseOperationController::MouseOperationController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), prefs_(preferences), hotKeys_(preferences) {
  WindowToBack::Hooks hooks;
  hooks.pre = [this](const platform::HotKeyEvent* hotKey) {
    return !shell_ || shell_->arbitration.beforeActing(hotKey, kSendWindowToBackAsker);
  };
  hooks.busy = [this] { return busy(); };
  hooks.ownWindows = [this] { return ownWindows_ ? ownWindows_() : std::vector<core::OwnWindow*>{}; };
  hooks.closeBackgroundPanel = [this] { closeMouseOperationBackgroundPanel(); };
  // Before a window comes forward under a held left button: the button goes up, and down again
  // inside the background panel, which swallows that press.
  hooks.releaseLeftButton = [this](Point at) {
    if (!executeLeftMouseUp(at, true)) return false;
    platform::runtime().sleep(0.01);
    executeLeftMouseDownInMOBackgroundPanel();
    return true;
  };
  toBack_ = std::make_unique<WindowToBack>(model_, std::move(hooks));
  // The catalogue's rows of "mouseOperations": sending to the back, whose release stops the key
  // repeat (and the name-only "sendWindowToBackmost", claimed but never registered).
  hotKeys_.addOwnRows("mouseOperations", [this](std::string_view, app::OwnedHotKey& hotKey) {
    hotKey.action = [this](const platform::HotKeyEvent& e) { sendWindowToBack(&e); };
    hotKey.wantsRelease = true;
  });
}

MouseOperationController::~MouseOperationController() {
  *alive_ = false;
  if (flagSubscription_) flagSubscription_->cancel();
  if (doubleClickTimer_) doubleClickTimer_->invalidate();
  if (fadeTimer_) fadeTimer_->invalidate();
  if (backgroundTimer_) backgroundTimer_->invalidate();
}

MOMoveWindowTooltipPanelView* MouseOperationController::mouseOperationMoveWindowTooltipPanelView() const {
  return tooltip_ ? &tooltip_->view() : nullptr;
}

void MouseOperationController::awakeFromOrvan() {
  hotKeys_.registerAllInitial();
  beforeLeftMouseDownWindowNumber_ = beforeRightMouseDownWindowNumber_ = -1;
  beforeLeftMouseDownTimestamp_ = beforeRightMouseDownTimestamp_ = 0;
  leftDowns_.clear();
  rightDowns_.clear();
  moveWindow_.reset();
  scroll_.run.runningScrollWheel = false;
  backgroundScroll_ = MyMethod::ScrollStepState{};
  scroll_.mouseOperationScrollWheelTimeInterval = 2.0;
  if (!tooltip_) tooltip_ = std::make_unique<MoveTooltipPanel>();
  platform::SettingsStore& store = prefs_.store();
  if (!store.object(kMasterSwitchKey).isNone()) {
    flagTitlebar_ = store.boolForKey(kMasterSwitchKey);
    std::weak_ptr<bool> alive = alive_;
    flagSubscription_ =
        store.observe(kMasterSwitchKey, [this, alive](const std::string&, const platform::PlistValue& v) {
          if (alive.lock()) setFlagMouseGestureOnWindowsTitlebar(v.toBool());
        });
  } else {
    flagTitlebar_ = true;
  }
}

void MouseOperationController::setFlagMouseGestureOnWindowsTitlebar(bool on) {
  if (on == flagTitlebar_) return;
  flagTitlebar_ = on;
  leftDowns_.clear();
  rightDowns_.clear();
  cancelMove();
  closeMouseOperationBackgroundPanel();
  windowToBackResetParameters();
}

app::HotKeyClaims MouseOperationController::hotKeyClaims() { return hotKeys_.claims(); }

std::optional<platform::PlistDictionary> MouseOperationController::updateHotKeyRegister(const std::string& command,
                                                                                        const std::string& identifier) {
  std::optional<platform::PlistDictionary> answer = hotKeys_.updateHotKeyRegister(command, identifier);
  // A hot key that changed ends the sequence it may have started.
  if (hotKeys_.serves(identifier) && (command == "endRecording" || command == "enableShortCut" ||
                                      command == "register" || command == "unregister" || command == "unregister2"))
    windowToBackResetParameters();
  return answer;
}

bool MouseOperationController::busy() const {
  if (model_.runningOpenWindowList.load() || model_.changingWindow.load() || model_.runningHotKeyCycleWindows.load() ||
      model_.runningWindowOperationAssist.load())
    return true;
  return tweak::tweakOverlayShows(tweak_) || controls::pointerWarpShows(warp_);
}

GestureSwitches MouseOperationController::switches() const {
  GestureSwitches s;
  s.titleBarScrollUp = prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelUp();
  s.titleBarScrollDown = prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelDown();
  s.titleBarScrollUpHeld = prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelUpHold();
  s.titleBarScrollDownHeld = prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelDownHold();
  s.titleBarRightPressHeld = prefs_.FlagMouseGestureOnWindowsTitlebarRightMouseDownHold();
  s.titleBarDoubleClick = prefs_.FlagMouseGestureOnWindowsTitlebarDoubleClick();
  s.tabBarScroll = prefs_.FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel();
  s.menuBarScroll = prefs_.FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel();
  s.menuBarDoubleClick = prefs_.FlagMouseGestureOnWindowsTitlebarMenuBarDoubleClick();
  s.menuBarRightPressHeld = prefs_.FlagMouseGestureOnWindowsTitlebarRightMouseDownHoldOnMenuBar();
  s.controlButtonScrollUp = prefs_.FlagMouseOperationControlButtonScrollWheelUp();
  s.controlButtonScrollDown = prefs_.FlagMouseOperationControlButtonScrollWheelDown();
  s.controlButtonRightClick = prefs_.FlagMouseOperationControlButtonRightMouseClick();
  s.controlButtonIncludeBlank = prefs_.FlagMouseOperationControlButtonScrollWheelIncludeBlank();
  s.controlButtonIncludeMargin = prefs_.FlagMouseOperationControlButtonScrollWheelIncludeMargin();
  return s;
}

void MouseOperationController::mouseOperationDidChangeSystemColors() {
  if (tooltip_) tooltip_->view().update();
}

void MouseOperationController::cancelMove() {
  moveWindow_.reset();
  if (doubleClickTimer_) doubleClickTimer_->invalidate();
  doubleClickTimer_.reset();
  closeTooltip();
}

void MouseOperationController::closeTooltip() {
  if (fadeTimer_) fadeTimer_->invalidate();
  fadeTimer_.reset();
  if (tooltip_ && tooltip_->isVisible()) tooltip_->close();
}

// ---- entry points

void MouseOperationController::mouseOperationLeftMouseDown(std::int32_t windowNumber, double timestamp, Point,
                                                           std::int32_t, std::uint32_t pressedButtons,
                                                           double doubleClickInterval, Point pointer,
                                                           core::OwnWindow* ownWindow) {
  if (!flagTitlebar_) return;
  if (!prefs_.FlagMouseGestureOnWindowsTitlebarDoubleClick() &&
      !prefs_.FlagMouseGestureOnWindowsTitlebarMenuBarDoubleClick())
    return;
  // Zentile's own windows carry no title bar the gestures act on.
  const bool qualifies = pressedButtons <= 3 && !ownWindow;
  qCDebug(lcMouseOperations) << "left press on window" << windowNumber << "at" << timestamp << "buttons"
                             << pressedButtons << (ownWindow ? "(one of ours)" : "");
  if (moveWindow_) cancelMove();  // any left press ends an armed move
  if (!qualifies) return;
  leftMouseDownMousePoint_ = pointer;
  if (!isSecondClick(timestamp, model_.mouseOperationLeftMouseDoubleClickTimestamp.load(), doubleClickInterval, pointer,
                     beforeLeftMouseDownMousePoint_)) {
    model_.mouseOperationLeftMouseDoubleClickTimestamp = timestamp;
    beforeLeftMouseDownMousePoint_ = pointer;
    return;
  }
  if (timestamp > beforeLeftMouseDownTimestamp_ || windowNumber != beforeLeftMouseDownWindowNumber_) {
    beforeLeftMouseDownTimestamp_ = timestamp + kBusyMark;
    preMouseOperationGesture(doubleClickGesture(pressedButtons), windowNumber, timestamp, pointer, pressedButtons);
    beforeLeftMouseDownWindowNumber_ = windowNumber;
  }
  model_.mouseOperationLeftMouseDoubleClickTimestamp = -1.0;
}

void MouseOperationController::mouseOperationLeftMouseUp(std::int32_t windowNumber, double timestamp) {
  if (!flagTitlebar_) return;
  if (prefs_.FlagMouseGestureOnWindowsTitlebarDoubleClick()) {
    bool completed = false;
    for (MouseOperationClickRecord& r : leftDowns_) {
      if (r.timestamp <= timestamp && r.number == windowNumber && !r.point) {
        r.point = platform::events().pointerLocation();
        completed = true;
        break;
      }
    }
    if (!completed && moveWindow_) {
      const TitleBarMoveRecord record = *moveWindow_;
      moveWindow_.reset();
      if (doubleClickTimer_) doubleClickTimer_->invalidate();
      doubleClickTimer_.reset();
      mouseOperationTitleBarMoveWindow(record, platform::events().pointerLocation());
    }
  }
  // The release ends a right-button hold on the menu bar.
  if (backgroundType_ == 3 && background_) background_->view().menuBarHoldFlag = false;
}

void MouseOperationController::mouseOperationLeftMouseDragged() {
  if (flagTitlebar_ && moveWindow_ && tooltip_ && tooltip_->isVisible()) mouseOperationTitleBarLeftMouseDragged();
}

void MouseOperationController::mouseOperationRightMouseDown(std::int32_t windowNumber, double timestamp, Point,
                                                            std::uint32_t pressedButtons, Point pointer,
                                                            core::OwnWindow* ownWindow) {
  if (!flagTitlebar_) return;
  const bool holdOnTitleBar = prefs_.FlagMouseGestureOnWindowsTitlebarRightMouseDownHold();
  const bool holdOnMenuBar = prefs_.FlagMouseGestureOnWindowsTitlebarRightMouseDownHoldOnMenuBar();
  const bool controlButtons = prefs_.FlagMouseOperationControlButtonRightMouseClick();
  if (!holdOnTitleBar && !holdOnMenuBar && !controlButtons) return;
  qCDebug(lcMouseOperations) << "right press on window" << windowNumber << "at" << timestamp << "buttons"
                             << pressedButtons << (ownWindow ? "(one of ours)" : "")
                             << (moveWindow_ ? "(armed move)" : "");
  if (moveWindow_) {
    // A right press ends an armed move and does nothing else.
    cancelMove();
    return;
  }
  if (pressedButtons > 3 || ownWindow) return;
  if (!(timestamp > beforeRightMouseDownTimestamp_ || windowNumber != beforeRightMouseDownWindowNumber_)) return;
  beforeRightMouseDownTimestamp_ = timestamp + kBusyMark;
  const double now = platform::runtime().uptime();
  if ((pressedButtons & ~2u) == 1) {
    if (holdOnTitleBar || holdOnMenuBar)
      preMouseOperationGesture(kGestureRightPressLeftHeld, windowNumber, timestamp, pointer, pressedButtons);
    else beforeRightMouseDownTimestamp_ = now;
  } else if (!controlButtons) {
    beforeRightMouseDownTimestamp_ = now;
  } else {
    Rect bounds;
    const bool inBox = windowNumber > 0 &&
                       platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(windowNumber),
                                                                bounds) == platform::CGError::Success &&
                       !platform::rectIsEmpty(bounds) && inControlButtonBox(bounds, pointer);
    // The control buttons the application draws are found off the main thread, which keeps its own
    // record of the press: the busy mark is not needed past here.
    if (inBox) controlButtonRightPress(windowNumber, timestamp, pointer, pressedButtons);
    beforeRightMouseDownTimestamp_ = now;
  }
  beforeRightMouseDownWindowNumber_ = windowNumber;
}

void MouseOperationController::mouseOperationRightMouseUp(std::int32_t windowNumber, double timestamp) {
  if (!flagTitlebar_ || !prefs_.FlagMouseOperationControlButtonRightMouseClick()) return;
  controlButtonRightRelease(windowNumber, timestamp);
}

// ---- starting a gesture and the hit test

void MouseOperationController::preMouseOperationGesture(std::int32_t code, std::int32_t windowNumber, double timestamp,
                                                        Point pointer, std::uint32_t pressedButtons) {
  const std::uint32_t mask = gestureMask(switches(), code);
  std::optional<double> leftKey, rightKey;
  if (code == kGestureDoubleClick && (mask & kBitTitleBarDoubleClick)) {
    MouseOperationClickRecord r;
    r.timestamp = timestamp;
    r.number = windowNumber;
    if (pressedButtons == 0) r.point = pointer;
    leftDowns_.push_back(r);
    leftKey = timestamp;
  } else if (code == kGestureRightPressControlButtons && (mask & kBitControlButtonRightClick)) {
    MouseOperationClickRecord r;
    r.timestamp = timestamp;
    r.number = windowNumber;
    if (pressedButtons == 0) r.point = pointer;
    rightDowns_.push_back(r);
    rightKey = timestamp;
  }
  std::weak_ptr<bool> alive = alive_;
  // The element under the pointer may be another application's, which may not answer: asked off
  // the main thread. The release that follows the press is handled first when it has already
  // come: the handler then moves the window at once rather than arming the move.
  platform::runtime().askOther([this, alive, code, windowNumber, timestamp, pointer, mask, leftKey, rightKey] {
    if (!alive.lock()) return;
    GestureHitElement found = gestureHitTest(pointer);
    platform::runtime().async(
        [this, alive, code, windowNumber, timestamp, pointer, mask, leftKey, rightKey, found = std::move(found)] {
          if (!alive.lock()) return;
          mouseOperationGesture(code, windowNumber, timestamp, pointer, mask, found);
          const double now = platform::runtime().uptime();
          if (code >= 6 && code <= 7) beforeLeftMouseDownTimestamp_ = now;
          else if (code >= 8) beforeRightMouseDownTimestamp_ = now;
          if (leftKey) {
            const auto it =
                std::find_if(leftDowns_.begin(), leftDowns_.end(),
                             [&leftKey](const MouseOperationClickRecord& r) { return r.timestamp == *leftKey; });
            if (it != leftDowns_.end()) leftDowns_.erase(it);
          }
          if (rightKey) {
            const auto it =
                std::find_if(rightDowns_.begin(), rightDowns_.end(),
                             [&rightKey](const MouseOperationClickRecord& r) { return r.timestamp == *rightKey; });
            if (it != rightDowns_.end()) rightDowns_.erase(it);
          }
        });
  });
}

MouseOperationController::GestureHitElement MouseOperationController::gestureHitTest(Point pointer) {
  auto& ax = platform::accessibility();
  GestureHitElement out;
  const Point at{static_cast<double>(static_cast<float>(pointer.x)),
                 static_cast<double>(static_cast<float>(pointer.y))};
  const AXError err = ax.copyElementAtPosition(ax.createSystemWide(), at, out.element);
  if (err == AXError::Success) {
    if (platform::axCopyString(ax, out.element, "AXRole", out.role) != AXError::Success) out.role.clear();
    if (out.role == "AXMenuBar") out.menuBarFrame = MyMethod::getWindowRefRect(out.element);
  } else if (err == AXError::NoValue || err == AXError::IllegalArgument) {
    out.role = "(null)";
  }
  return out;
}

void MouseOperationController::mouseOperationGesture(std::int32_t code, std::int32_t windowNumber, double timestamp,
                                                     Point pointer, std::uint32_t mask,
                                                     const GestureHitElement& found) {
  auto& ax = platform::accessibility();
  const platform::AXElement& hit = found.element;
  const std::string& role = found.role;
  qCDebug(lcMouseOperations) << "gesture" << code << "on window" << windowNumber << "at" << pointer.x << pointer.y
                             << "over" << qPrintable(QString::fromStdString(role));
  // A double click on the menu bar (on X11 a top panel).
  if (role == "AXMenuBar" && (code == kGestureDoubleClick || code == kGestureDoubleClickRightHeld) &&
      (mask & kBitMenuBarDoubleClick) && hit) {
    const Rect& frame = found.menuBarFrame;
    if (!platform::rectIsEmpty(frame)) mouseOperationMenuBarGesture(code, timestamp, 0, false, pointer, frame);
    return;
  }
  // The right button pressed on the menu bar while the left one is held sends a window back.
  if (role == "AXMenuBar" && code == kGestureRightPressLeftHeld && (mask & kBitMenuBarRightPressHeld)) {
    mouseOperationMenuBarRightMouseDownHold(pointer);
    return;
  }
  if (windowNumber <= 0) return;
  std::optional<platform::WindowInfo> info;
  const auto list =
      platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, windowNumber);
  if (!list.empty()) info = list.front();
  if (info && info->ownerName == "Window Server") return;
  if (info && MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && info->ownerName == "WindowManager") return;
  if (!titleBarRole(role)) return;
  const std::uint32_t bit = titleBarGestureBit(code);
  if (!bit || !(mask & bit)) return;
  const Rect bounds = info ? info->bounds : Rect();
  if (platform::rectIsEmpty(bounds) || !inTitleBarBand(bounds, pointer)) return;

  int pid = info ? info->ownerPid : 0;
  if (pid <= 0 && hit) ax.getPid(hit, pid);
  if (pid <= 0) return;
  const auto app = platform::workspace().runningApplication(pid);
  if (!app) return;
  double manualHeight = 0;
  if (!app->bundlePath.empty()) {
    core::SemaphoreLock lock(model_.semaphore_windowsTitlebarManualHeightDict());
    const auto& heights = model_.windowsTitlebarManualHeightDict();
    if (const auto it = heights.find(app->bundlePath); it != heights.end()) {
      if (it->second <= 0) return;  // the user switched the title bar of this application off
      manualHeight = it->second;
    }
  }
  if (info && info->alpha <= 0) return;
  if (info && (info->layer < 0 || info->layer > 9) && pid != model_.orvanPreferencesPID.load()) return;

  const platform::AXElement window = model_.windowElementWithWindowID(windowNumber, pid);
  if (!window || fullScreenOrGone(ax, window)) return;
  const Rect frame = MyMethod::getWindowRefRect(window);
  if (platform::rectIsEmpty(frame)) return;
  std::optional<Rect> toolbar;
  std::vector<platform::AXElement> children;
  if (platform::axCopyElements(ax, window, "AXChildren", children) == AXError::Success &&
      children.size() <= kToolbarSearchLimit) {
    for (const platform::AXElement& c : children) {
      std::string childRole;
      if (platform::axCopyString(ax, c, "AXRole", childRole) == AXError::Success && childRole == "AXToolbar") {
        const Rect r = MyMethod::getWindowRefRect(c);
        if (!platform::rectIsEmpty(r)) toolbar = r;
        break;
      }
    }
  }
  const Rect buttons =
      buttonsSpan(frame, elementFrame(ax, window, "AXCloseButton"), elementFrame(ax, window, "AXZoomButton"));
  const Rect bar = titleBarRect(frame, manualHeight, toolbar, buttons, MyMethod::windowTitleBarHeight());
  if (platform::rectIsEmpty(bar) || !platform::rectContainsPoint(bar, pointer)) return;
  if (!platform::rectIsEmpty(buttons) && platform::rectContainsPoint(buttons, pointer)) return;
  // The moment of the dispatch on the uptime clock, for the benchmark that times it from the press.
  qCDebug(lcMouseOperations) << "title-bar gesture" << code << "on window" << windowNumber << "dispatched at"
                             << qPrintable(QString::number(platform::runtime().uptime(), 'f', 6));
  mouseOperationTitleBarGesture(
      TitleBarHit{code, windowNumber, timestamp, pointer, mask, window, pid, app->bundlePath, frame});
}

std::optional<std::int32_t> MouseOperationController::spaceDisplay(std::uint32_t windowNumber) {
  const auto space = MyMethod::windowSpaceRecord(static_cast<std::int32_t>(windowNumber));
  return space ? std::optional<std::int32_t>(space->displayID) : std::nullopt;
}

std::vector<DisplayFrames> MouseOperationController::displays() const {
  std::vector<DisplayFrames> out;
  for (const platform::ScreenInfo& s : platform::screens().screens())
    out.push_back(DisplayFrames{static_cast<std::int32_t>(s.displayId), MyMethod::convertRectFlipped(s.frame),
                                MyMethod::convertRectFlipped(s.visibleFrame)});
  return out;
}

// ---- the title-bar handler

void MouseOperationController::mouseOperationTitleBarGesture(const TitleBarHit& hit) {
  const std::optional<WindowScreen> screen = windowScreen(displays(), hit.windowFrame, hit.pointer,
                                                          spaceDisplay(static_cast<std::uint32_t>(hit.windowNumber)));
  if (!screen || platform::rectIsEmpty(screen->targetVisible)) return;
  if (hit.gesture == kGestureRightPressLeftHeld) {
    titleBarSendToBack(hit, *screen);
    return;
  }
  if (hit.gesture >= kGestureScrollUp && hit.gesture <= kGestureScrollDownHeld) {
    const bool held = hit.gesture == kGestureScrollUpHeld || hit.gesture == kGestureScrollDownHeld;
    std::int32_t action = 0;
    switch (hit.gesture) {
      case kGestureScrollUp: action = prefs_.TagMouseOperationTitleBarScrollWheelUp(); break;
      case kGestureScrollUpHeld: action = prefs_.TagMouseOperationTitleBarScrollWheelUpHold(); break;
      case kGestureScrollDown: action = prefs_.TagMouseOperationTitleBarScrollWheelDown(); break;
      default: action = prefs_.TagMouseOperationTitleBarScrollWheelDownHold(); break;
    }
    const bool framing = action >= 1 && action <= 9;
    if ((framing || action == 11 || action == 12) && model_.runningWindowOperationAssist.load()) {
      platform::uiServices().beep();
      return;
    }
    // A trackpad's scroll is ended for the application below before the window changes.
    if (hit.precise) platform::events().post(Event::scroll(0, 0, true));
    if (framing || action == 21) {
      setMouseOperationBackground(1, 0);
      scroll_.run.runningScrollWheel = true;
      showMouseOperationBackgroundView(hit.pointer);
    }
    // A held title bar lets go before the window is framed, the button held on in the panel.
    auto releaseHeld = [this, held, &hit] {
      if (held && executeLeftMouseUp(hit.pointer, true)) {
        platform::runtime().sleep(0.01);
        executeLeftMouseDownInMOBackgroundPanel();
      }
    };
    bool acted = false;
    switch (action) {
      case 1: releaseHeld(), acted = titleBarOperation(hit, MyMethod::kOperationMaximize); break;
      case 2:
        releaseHeld();
        acted = titleBarReturnFromSizeOnlyRestore(hit, *screen, false) ||
                titleBarOperation(hit, MyMethod::kOperationRestore);
        break;
      case 3: acted = titleBarSizeOnlyRestore(hit, *screen, held); break;
      case 4: releaseHeld(), acted = titleBarOperation(hit, MyMethod::kOperationCustomize); break;
      case 5: acted = titleBarSizeOnlyCustomFrame(hit, *screen, held); break;
      case 6: acted = titleBarPressButton(hit, "AXZoomButton", "AXZoomWindow", held); break;
      case 7: releaseHeld(), acted = titleBarOperation(hit, MyMethod::kOperationMaximizeVertical); break;
      case 8: releaseHeld(), acted = titleBarOperation(hit, MyMethod::kOperationMaximizeHorizontal); break;
      case 9: releaseHeld(), acted = titleBarOperation(hit, MyMethod::kOperationMaximizeSlim); break;
      case 11:
      case 12: titleBarMenu(hit, *screen, action, held), acted = true; break;
      case 21: acted = titleBarPressButton(hit, "AXMinimizeButton", "AXPress", held); break;
      default: break;
    }
    if (acted && held && (hit.mask & kBitTitleBarRightPressHeld) && framing && background_ &&
        background_->isVisible() && !busy()) {
      // The right button may now send the window back from the panel.
      std::int32_t target = hit.windowNumber;
      platform::PlistValue parent;
      if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(target), "kCGSMovementParent",
                                                      parent) == platform::CGError::Success &&
          parent.toInt(0) != 0)
        target = static_cast<std::int32_t>(parent.toInt(0));
      const auto spaces = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent,
                                                                        {static_cast<platform::WindowNumber>(target)});
      backgroundSubType_ = 1;
      windowToBackResetParameters();
      toBack_->setWindowToBackWindowDict(WindowToBackRecord{
          hit.pid, target, spaces.empty() ? model_.nowSpaceID.load() : static_cast<std::uint64_t>(spaces.front()),
          screen->targetFrame});
    }
    if (acted) titleBarGestureActed();
    else titleBarGestureDidNothing();
    return;
  }
  // The double click arms the move (or moves at once); a background panel left from before goes.
  titleBarGestureDidNothing();
  if (hit.gesture != kGestureDoubleClick || moveWindow_) return;

  const bool inset = prefs_.FlagWindowOperationMargin() && !prefs_.FlagWindowOperationMarginExcludingOnlyMovement();
  const WindowOperation::MarginRect m = WindowOperation::marginRect(
      screen->targetFrame, screen->targetVisible, inset, prefs_.WindowOperationMargin(),
      prefs_.stageManagerMargin(screen->targetFrame), prefs_.FlagWindowOperationStageManagerMarginFixCenter());
  if (engine_) {
    engine_->closeWindowOperationFitTooltip();
    // The window snap let go of the drag the second press began: the move alone acts on the release.
    engine_->resetWindowSnapDrag();
  }
  TitleBarMoveRecord record;
  record.pid = hit.pid;
  record.windowNumber = hit.windowNumber;
  record.frames = MoveFrames{hit.windowFrame, screen->targetVisible, m.rect, m.delta, m.stageManagerDelta};
  record.windowElement = hit.window;
  record.screenID = screen->targetID;
  record.existScreenID = screen->currentID;

  std::optional<Point> released;
  const auto it = std::find_if(leftDowns_.begin(), leftDowns_.end(),
                               [&hit](const MouseOperationClickRecord& r) { return r.timestamp == hit.timestamp; });
  if (it != leftDowns_.end()) {
    released = it->point;
    leftDowns_.erase(it);
  }
  if (doubleClickTimer_) doubleClickTimer_->invalidate();
  doubleClickTimer_.reset();
  closeTooltip();
  if (released) {
    mouseOperationTitleBarMoveWindow(record, *released);
    return;
  }
  moveWindow_ = record;
  if (prefs_.FlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip() && tooltip_) {
    tooltip_->view().setPosition(0);
    std::weak_ptr<bool> alive = alive_;
    doubleClickTimer_ = platform::runtime().scheduleTimer(
        {prefs_.DelayMouseGestureOnWindowsTitlebarDoubleClickTooltip(), false, 0, platform::RunLoopMode::Common},
        [this, alive](platform::Timer&) {
          if (alive.lock()) timerMouseOperationTitleBarDoubleClick();
        });
  }
}

void MouseOperationController::titleBarMaximizeOrRestore(const TitleBarHit& hit, std::int32_t operation) {
  const std::optional<WindowScreen> screen = windowScreen(displays(), hit.windowFrame, hit.pointer,
                                                          spaceDisplay(static_cast<std::uint32_t>(hit.windowNumber)));
  if (!screen) return;
  std::optional<platform::PlistDictionary> record;
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    const auto& list = model_.windowRectListDict();
    if (const auto it = list.find(std::to_string(hit.windowNumber)); it != list.end())
      record = it->second.toDictionary();
  }
  const bool inset = prefs_.FlagWindowOperationMargin() && !prefs_.FlagWindowOperationMarginExcludingMaximize();
  const WindowOperation::MarginRect m = WindowOperation::marginRect(
      screen->targetFrame, screen->targetVisible, inset, prefs_.WindowOperationMargin(),
      prefs_.stageManagerMargin(screen->targetFrame), prefs_.FlagWindowOperationStageManagerMarginFixCenter());
  std::int32_t number = operation;
  bool restore = false;
  if (model_.isResizable(hit.window, hit.windowNumber)) {
    restore = restoresInsteadOfMaximizing(record, hit.windowFrame, m.rect, operation);
  } else if (!(restore = restoresByHistory(record, hit.windowFrame, operation))) {
    // A window that keeps its size only moves: it restores when it already stands where the
    // operation would put it.
    if (number == MyMethod::kOperationMaximizeSlim) number += prefs_.TagWindowOperationMaximizeSlimXPosition();
    const WindowOperation::MovePositionInput in{static_cast<std::uint64_t>(number),
                                                hit.windowFrame,
                                                hit.windowFrame,
                                                screen->targetVisible,
                                                m.rect,
                                                false,
                                                m.delta,
                                                m.stageManagerDelta};
    const std::optional<Point> at = WindowOperation::resizeRepositionWindowPosition(
        in, WindowOperation::operationGeometrySettings(prefs_), WindowOperation::SplitAssistState{});
    restore = at && std::fabs(at->x - hit.windowFrame.minX()) < 1 && std::fabs(at->y - hit.windowFrame.minY()) < 1;
  }
  titleBarOperation(hit, restore ? MyMethod::kOperationRestore : number);
}

bool MouseOperationController::titleBarOperation(const TitleBarHit& hit, std::int32_t operation) {
  if (!engine_) return false;
  const std::optional<WindowScreen> screen = windowScreen(displays(), hit.windowFrame, hit.pointer,
                                                          spaceDisplay(static_cast<std::uint32_t>(hit.windowNumber)));
  if (!screen) return false;
  engine_->closeWindowOperationFitTooltip();
  WindowOperation::NamedWindowTarget target;
  target.element = hit.window;
  target.pid = hit.pid;
  target.windowID = hit.windowNumber;
  target.screenRect = screen->targetFrame;
  target.visibleScreenRect = screen->targetVisible;
  target.screenID = screen->targetID;
  const WindowOperation::NamedWindowPlacement placed =
      engine_->placeNamedWindow(target, static_cast<std::uint64_t>(operation));
  qCDebug(lcMouseOperations) << "title-bar operation" << operation << "on window" << hit.windowNumber
                             << (placed.refused  ? "refused"
                                 : placed.placed ? "placed"
                                                 : "not placed");
  // A window already at the frame is left as it is: the history records it, but nothing was done.
  return !placed.refused && placed.placed && !MyMethod::rectsNearlyEqual(placed.before, placed.after, 1, 1);
}

// ---- the double-click-drag move

void MouseOperationController::timerMouseOperationTitleBarDoubleClick() {
  doubleClickTimer_.reset();
  if (!moveWindow_ || !tooltip_) return;
  if (fadeTimer_) fadeTimer_->invalidate();
  fadeTimer_.reset();
  mouseOperationTitleBarLeftMouseDragged();
  tooltip_->showAt(leftMouseDownMousePoint_);
}

void MouseOperationController::mouseOperationTitleBarLeftMouseDragged() {
  if (!moveWindow_ || !tooltip_) return;
  const DragDirection d = dragDirection(leftMouseDownMousePoint_, platform::events().pointerLocation());
  tooltip_->view().setPosition(tooltipPosition(moveWindow_->frames, d));
}

void MouseOperationController::mouseOperationTitleBarMoveWindow(const TitleBarMoveRecord& record, Point mousePoint) {
  const MoveFrames& f = record.frames;
  Rect current = MyMethod::getWindowRefRect(record.windowElement);
  if (platform::rectIsEmpty(current)) current = f.window;
  const MoveTarget target = moveTarget(f, current, dragDirection(leftMouseDownMousePoint_, mousePoint));
  bool moved = true;
  if (std::fabs(target.origin.x - current.minX()) >= 1.0 || std::fabs(target.origin.y - current.minY()) >= 1.0) {
    const platform::AXElement app = platform::accessibility().createApplication(record.pid);
    const bool enhanced = MyMethod::disableEnhancedUserInterface(app);
    moved = MyMethod::setWindowRefPosition(record.windowElement, target.origin);
    if (enhanced) MyMethod::enableEnhancedUserInterface(app);
    if (!moved)
      qCWarning(lcMouseOperations) << "window" << record.windowNumber << "could not be moved by its title bar";
  }
  if (moved) {
    const Rect after = MyMethod::getWindowRefRect(record.windowElement);
    if (!platform::rectIsEmpty(after)) {
      WindowOperation::HistoryStep step;
      step.pid = record.pid;
      step.before = f.window;
      step.beforeScreenID = record.existScreenID;
      step.after = after;
      step.afterScreenID = record.screenID;
      step.marginRect = f.margin;
      step.type = target.number;
      step.manual = false;
      core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
      WindowOperation::recordHistoryStep(model_.windowRectListDict(), model_.moveDisplayWindowRectListDict(),
                                         std::to_string(record.windowNumber), step);
    }
  }
  if (!tooltip_ || !tooltip_->isVisible()) return;
  if (!moved || tooltip_->panel().alphaValue() < 0.1) closeTooltip();
  else fadeOutTooltip();
}

void MouseOperationController::fadeOutTooltip() {
  if (fadeTimer_) fadeTimer_->invalidate();
  std::weak_ptr<bool> alive = alive_;
  const double step = kFadeOutStep / kFadeOutDuration;
  fadeTimer_ = platform::runtime().scheduleTimer({kFadeOutStep, true, 0, platform::RunLoopMode::Common},
                                                 [this, alive, step](platform::Timer& timer) {
                                                   if (!alive.lock() || !tooltip_) return;
                                                   const double alpha = tooltip_->panel().alphaValue() - step;
                                                   if (alpha <= 0.0) {
                                                     timer.invalidate();
                                                     tooltip_->close();
                                                     return;
                                                   }
                                                   tooltip_->panel().setAlphaValue(alpha);
                                                 });
}

}  // namespace mouse_operations
