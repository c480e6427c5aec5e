// The scroll entry: every scroll tick the shell's monitors see becomes at most one scroll gesture,
// located by a hit test under the pointer on a background queue and handed to the control-button,
// title-bar, menu-bar or tab-bar handler.
#include <QString>
#include <cmath>

#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "features/mouse_operations/control_buttons/control_buttons.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace mouse_operations {

using platform::AXError;
using platform::Point;
using platform::Rect;

namespace {

constexpr double kScrollRepeatWindow = 2.0;
constexpr double kScrollBusyMark = 5.0;
constexpr double kScrollSamePlace = 4.0;

// The hit roles a title bar can answer with (the title-bar stage's own list).
bool titleBarHitRole(const std::string& role) {
  for (const char* r : {"AXToolbar", "AXWindow", "AXApplication", "AXGroup", "AXSplitGroup", "AXStaticText", "AXImage",
                        "AXUnknown", "(null)"})
    if (role == r) return true;
  return false;
}

}  // namespace

ScrollSettings MouseOperationController::scrollSettings(bool precise) const {
  ScrollSettings s;
  if (precise) {
    s.horizontalMode = prefs_.TagHorizontalPreciseScroll();
    s.threshold = prefs_.PreciseScrollThresholdValue();
    s.conversion = prefs_.FlagPreciseScrollConversion() ? prefs_.PreciseScrollConversionValue() : 0;
    s.invert = prefs_.FlagPreciseScrollInvert();
    s.invertHorizontal = prefs_.FlagHorizontalPreciseScrollInvert();
  } else {
    s.horizontalMode = prefs_.TagHorizontalScroll();
    s.threshold = prefs_.ScrollThresholdValue();
    s.conversion = prefs_.FlagScrollConversion() ? prefs_.ScrollConversionValue() : 0;
    s.invert = prefs_.FlagScrollInvert();
    s.invertHorizontal = prefs_.FlagHorizontalScrollInvert();
  }
  return s;
}

void MouseOperationController::mouseOperationScrollWheel(const platform::Event& event, bool /*global*/) {
  // Of a momentum run only its first tick counts.
  if (event.momentumPhase != platform::kEventPhaseNone && event.momentumPhase != platform::kEventPhaseBegan) return;
  if (!flagTitlebar_) return;
  // Zentile's own windows: their tab views are not scrolled here, and nothing else is a gesture.
  if (event.ownWindow) return;
  const bool precise = event.hasPreciseScrollingDeltas;
  const ScrollSettings settings = scrollSettings(precise);
  ScrollTick tick;
  tick.timestamp = event.timestamp;
  tick.deltaY = event.scrollingDeltaY;
  tick.deltaX = event.scrollingDeltaX;
  tick.momentumBegan = event.momentumPhase == platform::kEventPhaseBegan;
  ScrollRun& run = scroll_.run;
  const ScrollStep step = accumulateScroll(run, tick, settings, model_.mouseDownUpTimestamp.load());
  if (step.stop) return;
  const double t = event.timestamp;
  const double v = step.v, e = step.e;
  if (step.latched && run.beforeScrollDelta * v <= 0) run.runningScrollWheel = false;
  if (moveWindow_) {
    cancelMove();
    run.reset(v);
    return;
  }
  const Point L = event.locationInWindow;
  if (!step.swipe && run.beforeScrollDelta * v > 0 &&
      t - scroll_.beforeMouseOperationScrollWheelTimestamp <= scroll_.mouseOperationScrollWheelTimeInterval &&
      std::fabs(L.x - scroll_.beforeMouseOperationScrollWheelLocationInWindow.x) <= kScrollSamePlace &&
      std::fabs(L.y - scroll_.beforeMouseOperationScrollWheelLocationInWindow.y) <= kScrollSamePlace &&
      model_.mouseDownUpTimestamp.load() <= scroll_.beforeMouseOperationScrollWheelTimestamp) {
    run.reset(v);
    return;
  }
  // The background panel under the pointer takes the step that belongs to its running action.
  if (background_ && background_->isVisible()) {
    if (background_->containsPointer(platform::events().pointerLocation())) {
      if (backgroundType_ == 3 && backgroundSubType_ == 2 && menuBarSwitch_.running) {
        run.reset(v);
        return;
      }
      if (!subScrollWheelInMOBackgroundView(t, e, settings.conversion)) {
        run.reset(v);
        return;
      }
    }
    closeMouseOperationBackgroundPanel();
  }
  const std::uint32_t pressed = platform::events().pressedMouseButtons() & 0x3u;
  if (platform::events().pressedMouseButtons() > 3) {
    run.reset(v);
    return;
  }
  scroll_.mouseOperationScrollWheelTimeInterval = kScrollRepeatWindow;
  scroll_.beforeMouseOperationScrollWheelTimestamp = t + kScrollBusyMark;
  const Point pointer = platform::events().pointerLocation();

  std::int32_t code = 0;
  Rect bounds;
  const bool anyScroll = prefs_.FlagMouseGestureOnWindowsTitlebarTabBarScrollWheel() ||
                         prefs_.FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel();
  const bool menuBar = prefs_.FlagMouseGestureOnWindowsTitlebarMenuBarScrollWheel();
  auto controlButtonPath = [&](bool on) {
    if (!on || event.windowNumber == 0) return false;
    Rect b;
    if (platform::windowServer().getWindowBounds(event.windowNumber, b) != platform::CGError::Success ||
        platform::rectIsEmpty(b) || !inControlButtonBox(b, pointer))
      return false;
    bounds = b;
    return true;
  };
  if (e > 0) {
    if (pressed == 0) {
      if (prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelUp() || anyScroll) code = kGestureScrollUp;
      else if (controlButtonPath(prefs_.FlagMouseOperationControlButtonScrollWheelUp())) code = kGestureScrollUp;
    } else if (pressed == 1) {
      if (prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelUpHold() || menuBar) code = kGestureScrollUpHeld;
    } else if (pressed == 2 && menuBar) {
      code = kGestureScrollRightHeld;
    }
  } else if (e < 0) {
    if (pressed == 0) {
      if (prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelDown() || anyScroll) code = kGestureScrollDown;
      else if (controlButtonPath(prefs_.FlagMouseOperationControlButtonScrollWheelDown())) code = kGestureScrollDown;
    } else if (pressed == 1) {
      if (prefs_.FlagMouseGestureOnWindowsTitlebarScrollWheelDownHold() || menuBar) code = kGestureScrollDownHeld;
    } else if (pressed == 2 && menuBar) {
      code = kGestureScrollRightHeld;
    }
  }
  if (code) {
    ScrollGesture g;
    g.code = code;
    g.windowNumber = static_cast<std::int32_t>(event.windowNumber);
    g.timestamp = t;
    g.delta = e;
    g.conversion = settings.conversion;
    g.precise = precise;
    g.swipe = step.swipe;
    g.pointer = pointer;
    g.bounds = bounds;
    g.pressedButtons = pressed;
    preMouseOperationScrollGesture(g);
  } else {
    scroll_.beforeMouseOperationScrollWheelTimestamp = platform::runtime().uptime();
  }
  scroll_.beforeMouseOperationScrollWheelLocationInWindow = L;
  run.reset(v);
}

void MouseOperationController::preMouseOperationScrollGesture(ScrollGesture g) {
  g.mask = gestureMask(switches(), g.code);
  std::weak_ptr<bool> alive = alive_;
  // The hit test asks other applications and may wait on them: off the main thread.
  platform::runtime().askOther([this, alive, g] {
    if (!alive.lock()) return;
    mouseOperationScrollGesture(g);
    platform::runtime().async([this, alive] {
      if (alive.lock()) scroll_.beforeMouseOperationScrollWheelTimestamp = platform::runtime().uptime();
    });
  });
}

void MouseOperationController::mouseOperationScrollGesture(const ScrollGesture& g) {
  auto& ax = platform::accessibility();
  platform::AXElement hit;
  std::string role;
  const Point at{static_cast<double>(static_cast<float>(g.pointer.x)),
                 static_cast<double>(static_cast<float>(g.pointer.y))};
  const AXError err = ax.copyElementAtPosition(ax.createSystemWide(), at, hit);
  if (err == AXError::Success) {
    if (platform::axCopyString(ax, hit, "AXRole", role) != AXError::Success) role.clear();
  } else if (err == AXError::NoValue || err == AXError::IllegalArgument) {
    role = "(null)";
    hit = {};
  } else {
    hit = {};
  }
  std::optional<platform::WindowInfo> info;
  if (g.windowNumber > 0) {
    const auto list =
        platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, g.windowNumber);
    if (!list.empty()) info = list.front();
  }
  const bool serverOwned = info && info->ownerName == "Window Server";
  int pid = info ? info->ownerPid : 0;
  if (pid <= 0 && hit) ax.getPid(hit, pid);
  Rect bounds = g.bounds;
  if (platform::rectIsEmpty(bounds) && info) bounds = info->bounds;

  // Stage A: a control button the application draws itself.
  const bool buttonGesture = (g.code == kGestureScrollUp && (g.mask & kBitControlButtonScrollUp)) ||
                             (g.code == kGestureScrollDown && (g.mask & kBitControlButtonScrollDown));
  if (buttonGesture && g.windowNumber > 0 && !serverOwned && pid > 0 && hit && role == "AXButton" &&
      !platform::rectIsEmpty(bounds) && inControlButtonBox(bounds, g.pointer) && !ax.ownedByWindowManager(hit)) {
    const int index = controlButtonIndex(ax, hit);
    if (index >= 0) {
      const platform::AXElement window = model_.windowElementWithWindowID(g.windowNumber, pid);
      bool full = false;
      if (window && platform::axCopyBool(ax, window, "AXFullScreen", full) == AXError::Success && !full) {
        platform::runtime().syncMain([&] {
          mouseOperationControlButtonScrollWheel(g.code, g.windowNumber, g.precise, g.pointer, index, window, pid,
                                                 bounds);
        });
        return;
      }
    }
  }
  // Stage B: a title bar (its own stage reads the window again).
  if (g.windowNumber > 0 && !serverOwned && titleBarHitRole(role) && g.code >= kGestureScrollUp &&
      g.code <= kGestureScrollDownHeld) {
    // The element found here stands: asking again on the main thread could wait on the application.
    platform::runtime().syncMain([&] {
      mouseOperationGesture(g.code, g.windowNumber, g.timestamp, g.pointer, g.mask,
                            GestureHitElement{hit, role, Rect()});
    });
    return;
  }
  // Stage C: the menu bar (a top panel on X11) and tab bars.
  if (role == "AXMenuBar" && (g.mask & kBitMenuBarScroll)) {
    Rect frame = bounds;
    if (platform::rectIsEmpty(frame) && hit) frame = MyMethod::getWindowRefRect(hit);
    if (!platform::rectIsEmpty(frame)) {
      platform::runtime().syncMain(
          [&] { mouseOperationMenuBarGesture(g.code, g.timestamp, g.delta, g.precise, g.pointer, frame); });
    }
    return;
  }
  if (!serverOwned && (g.mask & kBitTabBarScroll) && g.delta != 0 &&
      (g.code == kGestureScrollUp || g.code == kGestureScrollDown) && hit &&
      (role == "AXButton" || role == "AXRadioButton" || role == "AXTabGroup") && pid > 0) {
    // Other applications' tabs are stepped from here, off the main thread.
    mouseOperationTabBarScrollWheel(hit, role, pid, g.delta, g.conversion, g.pointer, g.precise);
  }
}

}  // namespace mouse_operations
