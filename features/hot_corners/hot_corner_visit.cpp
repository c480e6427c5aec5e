// hot_corner_visit.cpp: the corner visit: the watch that starts when the pointer enters a corner
// square and ends when it leaves the corner, the firing rules at an enabled corner, a push into the
// fired corner, and the fired corner's area and what closing it resets.
#include "features/hot_corners/hot_corner_controller.h"

#include <cmath>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/model/window_list_sender_code.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/window_list/list_access.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace hot_corners {

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;

// The input the fired corner's area takes.
constexpr platform::EventMask kCornerAreaInput =
    platform::eventMaskBit(EventType::LeftMouseDown) | platform::eventMaskBit(EventType::LeftMouseUp) |
    platform::eventMaskBit(EventType::RightMouseDown) | platform::eventMaskBit(EventType::RightMouseUp) |
    platform::eventMaskBit(EventType::ScrollWheel);
constexpr double kLoopPause = 0.01;
constexpr double kPushStartAfterFiring = 0.5;
constexpr double kPushPause = 0.15;
constexpr double kPushRestart = 1.0;
constexpr double kPushLength = 10.0;

}  // namespace

// ---------------------------------------------------------------- the corner visit

void HotCornerController::mouseEnteredInHCTriggerPanelView(std::size_t index) {
  if (index >= triggerRects_.size()) return;
  qCDebug(lcHotCorners) << "pointer entered corner square" << index << "at" << platform::events().mouseLocation().x
                        << platform::events().mouseLocation().y;
  // A fast pass that has left the square again by now starts nothing.
  if (!cornerContains(triggerRects_[index], platform::events().mouseLocation())) return;
  if (globalMonitor_ && localMonitor_) return;
  const platform::EventMask mask = platform::eventMaskBit(EventType::MouseMoved) |
                                   platform::eventMaskBit(EventType::LeftMouseDragged) |
                                   platform::eventMaskBit(EventType::RightMouseDragged) |
                                   platform::eventMaskBit(EventType::OtherMouseDragged) | kCornerAreaInput;
  auto& events = platform::events();
  std::weak_ptr<bool> alive = alive_;
  // The corner's own presses, releases and wheel come in this stream too: nothing of ours lies in
  // the corner to receive them, so what lies there gets them as well.
  if (!globalMonitor_)
    globalMonitor_ = events.addGlobalMonitor(mask, [this, alive](const Event& e) {
      const auto live = alive.lock();
      if (!live || !*live) return;
      if (platform::eventMaskBit(e.type) & kCornerAreaInput) cornerAreaInput(e);
      else hotCornerMouseGesture(&e);
    });
  // One of our own windows reaching into the area (the strip's edge) leaves the area its input.
  if (!localMonitor_)
    localMonitor_ = events.addLocalMonitor(mask, [this, alive](const Event& e) -> std::optional<Event> {
      const auto live = alive.lock();
      if (!live || !*live) return e;
      if (!(platform::eventMaskBit(e.type) & kCornerAreaInput)) {
        hotCornerMouseGesture(&e);
        return e;
      }
      if (cornerAreaInput(e)) return std::nullopt;
      return e;
    });
  hotCornerMouseGesture(nullptr);
}

bool HotCornerController::busy() const {
  if (model_.runningOpenWindowList.load() && model_.wlSenderName.load() != 4) return true;
  if (model_.runningHotKeyCycleWindows.load() || model_.runningWindowOperationAssist.load()) return true;
  return tweak::tweakOverlayShows(tweak_);
}

void HotCornerController::hotCornerMouseGesture(const Event* event) {
  const Point p = platform::events().mouseLocation();
  if (busy()) {
    if (triggerRects_.empty()) return;
    for (const Rect& r : triggerRects_)
      if (cornerContains(r, p)) return;
    endVisit();
    return;
  }
  if (visit_.running && visit_.action == kActionKeptCycleWindows && cornerStrip_.stripVisible()) {
    if (cornerStrip_.fadingOut()) return;
    cornerStrip_.pointerMovedOffCorner(event, p);
    return;
  }
  if (const auto hit = cornerAt(p, platform::screens().screenFrames())) {
    const std::int64_t setting = cornerSetting(hit->corner);
    // A corner without an action does nothing, and leaving it is not looked at either.
    if (setting <= 0) return;
    cornerStep(event, *hit, setting);
    return;
  }
  // Into the strip from its corner: it stays open off the corner.
  if (visit_.running && cornerStrip_.stripVisible() && cornerStrip_.widgets()->panel().alphaValue() == 1.0 &&
      cornerContains(cornerStrip_.widgets()->panel().frame(), p) && backgroundVisible() &&
      !cornerContains(background_->frame(), p)) {
    const Rect b = background_->frame();
    bool keep = false;
    if (visit_.action == kActionCycleWindows && prefs_.FlagHotCornerCycleWindowKeep()) keep = true;
    else if (visit_.action == kActionSwitchSpace && prefs_.FlagHotCornerSpaceChangeCycleWindowKeep()) keep = true;
    else if (cornerStrip_.widgets()->view().layoutType() == 0) {
      const bool across = (visit_.corner == kCornerLeftTop || visit_.corner == kCornerLeftBottom)
                              ? p.x >= b.origin.x + b.size.width
                              : p.x <= b.origin.x;
      keep = visit_.corner >= kCornerLeftTop && visit_.corner <= kCornerRightTop && across && p.y >= b.origin.y &&
             p.y <= b.origin.y + b.size.height;
    } else {
      const bool across = (visit_.corner == kCornerLeftTop || visit_.corner == kCornerRightTop)
                              ? p.y <= b.origin.y
                              : p.y >= b.origin.y + b.size.height;
      keep = visit_.corner >= kCornerLeftTop && visit_.corner <= kCornerRightTop && across && p.x >= b.origin.x &&
             p.x <= b.origin.x + b.size.width;
    }
    if (keep) visit_.action = kActionKeptCycleWindows;
  }
  if (visit_.action == kActionKeptCycleWindows) {
    if (visit_.leftDown) {
      cornerStrip_.magnifyCycleWindowsSelection(false);
      visit_.leftDown = false;
    }
    visit_.rightDown = isSpaceChangeHolding_ = false;
    cornerStrip_.updateCycleWindowsActiveStatus(false, false);
    cornerStrip_.subHotCornerMouseGesture2();
    if (cornerStrip_.pointInStrip(p)) {
      if (const auto index = cornerStrip_.cycleWindowsItemAt(p)) {
        if (cornerStrip_.cycleWindowsSelection() != index) {
          cornerStrip_.setCycleWindowsSelection(index);
          cornerStrip_.selectCycleWindowsCollectionView(index);
          qCDebug(lcHotCorners) << "strip selects item" << *index;
        }
        cornerStrip_.scrollCycleWindowsCollectionView(index, false, 0, true);
        cornerStrip_.setOffCornerHover(index);
      }
    } else if (cornerStrip_.cycleWindowsSelection()) {
      cornerStrip_.setCycleWindowsSelection(std::nullopt);
      cornerStrip_.selectCycleWindowsCollectionView();
    }
    if (cornerStrip_.widgets()) {
      cornerStrip_.widgets()->view().setMouseOnCorner(false);
      cornerStrip_.widgets()->view().setOffCorner(true);
      cornerStrip_.widgets()->view().setShouldClose(cornerStrip_.widgets()->view().isSpaceChange());
    }
    qCDebug(lcHotCorners) << "strip stays open off its corner";
    return;
  }
  // Off every enabled corner: within the fired corner's region nothing happens.
  if (backgroundVisible()) {
    const Rect b = background_->frame();
    Rect region = b;
    if ((b.size.width != 4 || b.size.height != 4) && !cornerStrip_.stripVisible()) {
      const double right = b.origin.x + b.size.width, top = b.origin.y + b.size.height;
      switch (visit_.corner) {
        case kCornerLeftTop: region = Rect{b.origin.x, top - 4, 4, 4}; break;
        case kCornerLeftBottom: region = Rect{b.origin.x, b.origin.y, 4, 4}; break;
        case kCornerRightBottom: region = Rect{right - 4, b.origin.y, 4, 4}; break;
        default: region = Rect{right - 4, top - 4, 4, 4}; break;
      }
    }
    if (cornerContains(region, p)) return;
  }
  // A right press still waiting for settled spaces ends the visit itself once it has opened the strip,
  // which may keep the pointer that is in it by then.
  if (visit_.action == kActionSwitchSpace && spaceChangeRightMouseDownTimer_) {
    spaceChangeHold_.mouseGesture = true;
    return;
  }
  endVisit();
}

void HotCornerController::removeMonitors() {
  auto& events = platform::events();
  if (globalMonitor_) events.removeMonitor(globalMonitor_);
  if (localMonitor_) events.removeMonitor(localMonitor_);
  globalMonitor_ = localMonitor_ = 0;
}

bool HotCornerController::cornerAreaInput(const Event& event) {
  if (!backgroundVisible()) {
    areaButtons_ = 0;
    return false;
  }
  const std::uint32_t bit = 1u << (event.type == EventType::LeftMouseDown || event.type == EventType::LeftMouseUp
                                       ? platform::kMouseButtonLeft
                                       : platform::kMouseButtonRight);
  const bool inside = cornerContains(background_->frame(), event.screenLocation);
  const bool down = event.type == EventType::LeftMouseDown || event.type == EventType::RightMouseDown;
  const bool up = event.type == EventType::LeftMouseUp || event.type == EventType::RightMouseUp;
  // A release belongs to the area whose press it ends, wherever the pointer is by then.
  if (!inside && !(up && (areaButtons_ & bit))) return false;
  if (down) areaButtons_ |= bit;
  if (up) areaButtons_ &= ~bit;
  Event e = event;
  e.windowNumber = background_->windowNumber();
  e.ownWindow = false;
  const Rect f = background_->frame();
  e.locationInWindow = Point{e.screenLocation.x - f.origin.x, e.screenLocation.y - f.origin.y};
  switch (event.type) {
    case EventType::LeftMouseDown: mouseDownInMyView(e); break;
    case EventType::LeftMouseUp: mouseUpInMyView(e); break;
    case EventType::RightMouseDown: rightMouseDownInMyView(e); break;
    case EventType::RightMouseUp: rightMouseUpInMyView(e); break;
    case EventType::ScrollWheel: scrollWheelInMyView(e); break;
    default: return false;
  }
  return true;
}

void HotCornerController::hotCornerDidChangeScreen() {
  const bool strip = cornerStrip_.stripVisible();
  if (!strip && !backgroundVisible()) return;
  qCInfo(lcHotCorners) << "the displays changed: the corner's panels close";
  if (strip) cornerStrip_.closeCycleWindowsPanel();
  endVisit();
}

void HotCornerController::endVisit() {
  qCInfo(lcHotCorners) << "the corner visit ends";
  if (backgroundVisible()) {
    // The list this corner opened and drives goes with it; a list opened otherwise is not the corner's.
    if (visit_.action == kActionWindowList && model_.runningOpenWindowList.load() &&
        model_.wlSenderName.load() == core::toStored(core::WindowListSenderCode::HotCorner)) {
      window_list::CornerListAccess* list = windowList();
      if (const core::OwnWindow* panel = list ? list->windowListPanel() : nullptr; panel && panel->isVisible())
        list->closeWindowListFromHotCorner();
      model_.runningOpenWindowList = false;
    }
    closeBackgroundPanel();
  } else {
    cornerStrip_.stopRunning();
    visit_.running = false;
    visit_.push.counting = false;
    visit_.push.delta = 0;
  }
  removeMonitors();
}

// ---------------------------------------------------------------- firing

void HotCornerController::cornerStep(const Event* event, const CornerHit& hit, std::int64_t setting) {
  if (backgroundVisible() && hit.corner == visit_.corner && settingHasAction(setting, visit_.action)) {
    if (event) pushStep(*event);
    return;
  }
  auto& events = platform::events();
  if (!modifiersLetFire(setting, cornerDisableFlags(hit.corner), events.currentModifierFlags())) return;
  const std::int32_t action = decodeCornerSetting(setting).action;

  // The frontmost application may keep the corners from firing, always or while in full screen.
  bool fullScreenRule = false;
  std::optional<platform::RunningApplication> front;
  const core::AppList excluded = model_.NotHotCornerAppList();
  if (excluded && !excluded->empty()) {
    auto& workspace = platform::workspace();
    front = workspace.frontmostApplication();
    const std::string path = front ? front->bundlePath : std::string();
    const std::string home = workspace.homeDirectory();
    for (const platform::PlistValue& entry : *excluded) {
      if (path.empty() || platform::expandTilde(entry["path"].toString(), home) != path) continue;
      if (!entry["fullscreen"].toBool()) return;
      fullScreenRule = true;
      break;
    }
  }
  if (event && !movesTowardCorner(hit.corner, event->deltaX, event->deltaY)) return;
  if (fullScreenRule && front && fullScreenBlocks(*front, hit.screen)) return;

  // Only a drag and drop may fire a corner while the left button is held; other buttons block.
  const std::uint32_t buttons = events.pressedMouseButtons();
  if (buttons & 1u) {
    if (platform::uiServices().dragPasteboardChangeCount() ==
        static_cast<long>(model_.leftMouseDownPboardChangeCount.load()))
      return;
  } else if (buttons != 0) {
    return;
  }
  if (cornerStrip_.stripVisible()) {
    cornerStrip_.closeCycleWindowsPanel();
    platform::runtime().runFor(kLoopPause);
  } else {
    cornerStrip_.forgetFadeOut();
  }
  if (action != kActionSwitchSpace && action != kActionWindowList && action != kActionCycleWindows) return;

  if (visit_.action != action && backgroundVisible()) {
    closeBackgroundPanel();
    platform::runtime().runFor(kLoopPause);
  }
  visit_.action = action;
  if (backgroundVisible() || model_.runningOpenWindowList.load()) return;
  if (action == kActionWindowList) hotCornerSubType_ = 0;
  visit_.firedAt = event ? event->timestamp : platform::runtime().uptime();
  const auto screens = platform::screens().screens();
  if (hit.screen < screens.size()) {
    visit_.screen = screens[hit.screen].frame;
    visit_.displayID = screens[hit.screen].displayId;
    visit_.scaleFactor = screens[hit.screen].backingScaleFactor == 2.0 ? 2.0 : 1.0;
  }

  if (action == kActionCycleWindows) {
    showHotCornerView(hit.point, hit.corner, true);
    qCInfo(lcHotCorners) << "corner" << hit.corner << "fired: cycle-windows strip";
    cornerStrip_.preShowCycleWindows(front ? front->pid : 0);
    cornerStrip_.showCycleWindows(true, buttons);
    visit_.push.counting = false;
    visit_.push.delta = 0;
    visit_.push.lastAt = event ? event->timestamp : platform::runtime().uptime();
    return;
  }
  if (action == kActionWindowList) {
    showHotCornerView(hit.point, hit.corner, false);
    if (tooltipVisible()) {
      tooltip_->tooltip().close();
    } else {
      if (handOverTimer_) handOverTimer_->invalidate();
      handOverTimer_.reset();
      if (tooltip_) tooltip_->closeCompanions();
    }
    qCInfo(lcHotCorners) << "corner" << hit.corner << "fired: previous window";
    showPreviousWindow(false, buttons);
    return;
  }
  const std::int64_t holding = prefs_.TagHotCornerSpaceChangeHolding();
  showHotCornerView(hit.point, hit.corner, holding == 2);
  isSpaceChangeHolding_ = false;
  stopSpaceChangeHold();
  spaceStep_.spaceChangeSpaceIndex = spaceStep_.beforeSpaceChangeSpaceIndex = -1;
  beforeSpaceChangeTimestamp_ = visit_.spaceChangeRightDownAt = -1.0;
  spaceChangeEventPhase_ = spaceChangeEventMomentumPhase_ = 0;
  const bool rightHeld = (buttons & kHCRightButton) != 0;
  qCInfo(lcHotCorners) << "corner" << hit.corner << "fired: switch space";
  showSpaceIndex(rightHeld && holding == 2 ? 0.0 : 1.0, buttons);
}

bool HotCornerController::fullScreenBlocks(const platform::RunningApplication& front, std::size_t screen) {
  const auto screens = platform::screens().screens();
  if (screen >= screens.size()) return false;
  if (!model_.isValidNowSpace(nullptr, static_cast<std::int32_t>(screens[screen].displayId))) return false;
  const std::int32_t type = model_.nowSpaceType.load();
  if (type == 1 || type == 4) return true;
  if (type != 0) return false;
  const bool finder = front.bundleIdentifier == "com.apple.finder";
  const bool keynote = front.bundleIdentifier == "com.apple.iWork.Keynote";
  if (!finder && !keynote) return false;
  const int layer = finder ? 19 : 9;
  const Rect& f = screens[screen].frame;
  const auto list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  for (const platform::WindowInfo& w : list) {
    if (w.ownerPid == front.pid && w.layer == layer) {
      const Rect b = MyMethod::convertRectFlipped(w.bounds);
      if (std::fabs(b.origin.x - f.origin.x) < 1 && std::fabs(b.origin.y - f.origin.y) < 1 &&
          std::fabs(b.size.width - f.size.width) < 1 && std::fabs(b.size.height - f.size.height) < 1)
        return true;
    }
    if (w.layer < 9) break;
  }
  return false;
}

void HotCornerController::pushStep(const Event& event) {
  if (!visit_.running) return;
  window_list::CornerListAccess* list = visit_.action == kActionWindowList ? windowList() : nullptr;
  if (visit_.action == kActionSwitchSpace || visit_.action == kActionCycleWindows) {
    // A push re-sorts the open strip.
    if (cornerStrip_.building() || !prefs_.FlagHotCornerCycleWindowsPressMouseCursor() ||
        !cornerStrip_.stripVisible() || cornerStrip_.items().empty())
      return;
  } else if (!list) {
    return;
  } else if (hotCornerSubType_ == 1) {
    // The list opened from the corner: a push toggles its order.
    const core::OwnWindow* panel = list->windowListPanel();
    if (!prefs_.FlagHotCornerWindowListPressMouseCursor() || !panel || !panel->isVisible()) return;
  } else {
    if (!prefs_.FlagHotCornerWindowListSelectNextPreviousWindow() || !tooltipVisible() || entries_.empty()) return;
    const std::int64_t how = prefs_.TagHotCornerWindowListSelectNextPreviousWindow();
    if (how != 1 && !(how == 2 && (platform::events().pressedMouseButtons() & kHCRightButton) != 0)) return;
  }
  if (!movesTowardCorner(visit_.corner, event.deltaX, event.deltaY, true)) return;
  const double t = event.timestamp;
  if (!visit_.push.counting) {
    if (t - visit_.firedAt < kPushStartAfterFiring || t - visit_.push.lastAt <= kPushPause) {
      visit_.push.lastAt = t;
      return;
    }
    visit_.push.counting = true;
  }
  const double d = std::sqrt(event.deltaX * event.deltaX + event.deltaY * event.deltaY);
  visit_.push.delta = t - visit_.push.lastAt > kPushRestart ? d : visit_.push.delta + d;
  visit_.push.lastAt = t;
  if (visit_.push.delta < kPushLength) return;
  if (!list) cornerStrip_.reorderCycleWindows();
  else if (hotCornerSubType_ == 1)
    list->toggleWindowListOrder(static_cast<std::int32_t>(prefs_.TagHotCornerWindowListPressMouseCursorOrder1()),
                                static_cast<std::int32_t>(prefs_.TagHotCornerWindowListPressMouseCursorOrder2()));
  else selectNextPreviousWindow(false);
  visit_.push.counting = false;
  visit_.push.delta = 0;
  visit_.push.lastAt = t;
}

// ---------------------------------------------------------------- the corner's panels

void HotCornerController::showHotCornerView(Point corner, std::int32_t code, bool strip) {
  eventTapRightMouseDown_ = visit_.rightDown = false;
  resetCornerScroll();
  visit_.running = true;
  if (code < kCornerLeftTop || code > kCornerRightTop || !background_) return;
  visit_.corner = code;
  background_->show(backgroundPanelFrame(corner, code, strip, prefs_.TagHotCornerCycleWindowLayout()));
  areaButtons_ = 0;
  platform::runtime().runFor(kLoopPause);
}

void HotCornerController::closeBackgroundPanel() {
  if (background_) background_->close();
}

void HotCornerController::closeCornerArea() {
  if (backgroundVisible()) closeBackgroundPanel();
  else backgroundPanelWillClose();
}

void HotCornerController::stripSwitchesDone() {
  if (shell_) shell_->hotCorner.hotCornerControllerMethod();
}

void HotCornerController::windowWillClose(core::OwnWindow* panel, app::CloseReason) {
  if (!model_.orvanLaunched.load()) return;
  if (panel && panel == background_.get()) backgroundPanelWillClose();
  else if (panel && cornerStrip_.widgets() && panel == &cornerStrip_.widgets()->own())
    cornerStrip_.cycleWindowsPanelWillClose();
}

void HotCornerController::backgroundPanelWillClose() {
  visit_.action = kActionNone;
  hotCornerSubType_ = 0;
  windowListWindowRect_ = Rect();
  windowListWindowID_ = 0;
  eventTapRightMouseDown_ = isSpaceChangeHolding_ = false;
  visit_.push.delta = 0;
  visit_.corner = kCornerNone;
  visit_.running = visit_.rightDown = visit_.push.counting = false;
  stopSpaceChangeHold();
  resetCornerScroll();
  beforeSpaceChangeTimestamp_ = visit_.spaceChangeRightDownAt = -1.0;
  visit_.leftDown = false;
  cornerStrip_.visitEnded();
  model_.cycleWindowsChangingWindow = false;
  if (auto timer = model_.cycleWindowsChangeWindowTimer()) timer->invalidate();
  visit_.screen = Rect();
  visit_.displayID.reset();
  spaceChangeEventPhase_ = spaceChangeEventMomentumPhase_ = 0;
  resetSpaceIndex();
  if (handOverTimer_) handOverTimer_->invalidate();
  handOverTimer_.reset();
  closePreviousWindowPanels();
}

void HotCornerController::resetCornerScroll() {
  const double before = cornerScroll_.beforeTimestamp;
  cornerScroll_ = MyMethod::ScrollStepState{};
  cornerScroll_.beforeTimestamp = before;
  // The direction of the last switch goes too: each visit's first wheel step switches.
  beforeScrollDeltaHotCorner_ = 0;
}

}  // namespace hot_corners
