// The twelve mouse monitors and the listen-only event tap. The monitors feed the window snap, the
// mouse operations and the QuickTime Player double click; the tap serves the hot corners' and the
// mouse operations' background panels while they are up. Neither changes an event. Main thread.
#include <cmath>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

using platform::Event;
using platform::eventMaskBit;
using platform::EventType;

constexpr const char* kWindowManagerOwner = "WindowManager";
constexpr double kQuickTimeMinimumGap = 0.05;
constexpr double kQuickTimeSlop = 4.0;

}  // namespace

core::OwnWindow* OrvanAppDelegate::ownWindowOf(const Event& event) const {
  if (!event.ownWindow || !env_.ownWindows) return nullptr;
  for (core::OwnWindow* window : env_.ownWindows())
    if (window && window->windowNumber() == event.windowNumber) return window;
  return nullptr;
}

void OrvanAppDelegate::installMouseMonitors() {
  auto& events = platform::events();
  auto global = [&](EventType type, void (OrvanAppDelegate::*handler)(const Event&)) {
    monitors_.push_back(
        events.addGlobalMonitor(eventMaskBit(type), [this, handler](const Event& e) { (this->*handler)(e); }));
  };
  auto local = [&](EventType type, void (OrvanAppDelegate::*handler)(const Event&)) {
    monitors_.push_back(
        events.addLocalMonitor(eventMaskBit(type), [this, handler](const Event& e) -> std::optional<Event> {
          (this->*handler)(e);
          return e;
        }));
  };
  global(EventType::LeftMouseDown, &OrvanAppDelegate::globalLeftMouseDown);
  global(EventType::LeftMouseUp, &OrvanAppDelegate::globalLeftMouseUp);
  global(EventType::LeftMouseDragged, &OrvanAppDelegate::globalLeftMouseDragged);
  local(EventType::LeftMouseDown, &OrvanAppDelegate::localLeftMouseDown);
  local(EventType::LeftMouseUp, &OrvanAppDelegate::localLeftMouseUp);
  local(EventType::LeftMouseDragged, &OrvanAppDelegate::localLeftMouseDragged);
  monitors_.push_back(events.addGlobalMonitor(eventMaskBit(EventType::RightMouseDown),
                                              [this](const Event& e) { rightMouseDown(e, true); }));
  monitors_.push_back(events.addGlobalMonitor(eventMaskBit(EventType::RightMouseUp),
                                              [this](const Event& e) { rightMouseUp(e, true); }));
  monitors_.push_back(
      events.addLocalMonitor(eventMaskBit(EventType::RightMouseDown), [this](const Event& e) -> std::optional<Event> {
        rightMouseDown(e, false);
        return e;
      }));
  monitors_.push_back(
      events.addLocalMonitor(eventMaskBit(EventType::RightMouseUp), [this](const Event& e) -> std::optional<Event> {
        rightMouseUp(e, false);
        return e;
      }));
  global(EventType::ScrollWheel, &OrvanAppDelegate::globalScrollWheel);
  local(EventType::ScrollWheel, &OrvanAppDelegate::localScrollWheel);
}

void OrvanAppDelegate::globalLeftMouseDown(const Event& event) {
  const std::int64_t windowNumber = event.windowNumber;
  std::int32_t pid = 0;
  bool windowManager = false;
  if (windowNumber >= 1) {
    auto list = platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                                                  event.windowNumber);
    if (!list.empty()) {
      pid = list.front().ownerPid;
      if (MyMethod::systemVersion() >= MyMethod::kSystemVersion13)
        windowManager = list.front().ownerName == kWindowManagerOwner;
    }
  }
  auto& events = platform::events();
  const std::uint32_t pressedButtons = events.pressedMouseButtons();
  const double doubleClickInterval = events.doubleClickInterval();
  const platform::Point pointer = events.pointerLocation();
  core::OwnWindow* own = ownWindowOf(event);
  if (auto* c = controllers_.windowOperationController)
    c->windowOperationWindowSnapLeftMouseDown(windowNumber, pid, event.locationInWindow, pointer, own, windowManager);
  if (auto* c = controllers_.mouseOperationController)
    c->mouseOperationLeftMouseDown(static_cast<std::int32_t>(windowNumber), event.timestamp, event.locationInWindow,
                                   pid, pressedButtons, doubleClickInterval, pointer, own);

  auto* player = controllers_.quickTimePlayerController;
  if (player && player->FlagQuickTimePlayer() && preferences_.FlagQuickTimePlayerPlayPauseMouseGesture() &&
      windowNumber >= 1 && pid >= 1) {
    auto application = platform::workspace().runningApplication(pid);
    bool doubleClick = false;
    if (application && player->isPlayerApplication(*application)) {
      const double gap = event.timestamp - model_.quickTimePlayerLeftMouseDoubleClickTimestamp.load();
      doubleClick = pressedButtons <= 1 && gap > kQuickTimeMinimumGap && gap <= doubleClickInterval &&
                    std::fabs(pointer.x - beforeQuickTimePlayerMousePoint_.x) <= kQuickTimeSlop &&
                    std::fabs(pointer.y - beforeQuickTimePlayerMousePoint_.y) <= kQuickTimeSlop;
    }
    if (doubleClick) {
      if (preferences_.TagQuickTimePlayerDoubleClick() == 1) player->quickTimePlayerFullscreen(pointer);
      else player->quickTimePlayerPlayPause(pointer, static_cast<std::int32_t>(windowNumber));
      model_.quickTimePlayerLeftMouseDoubleClickTimestamp = -1.0;
    } else {
      model_.quickTimePlayerLeftMouseDoubleClickTimestamp = event.timestamp;
      beforeQuickTimePlayerMousePoint_ = pointer;
    }
  }
  model_.leftMouseDownPboardChangeCount = platform::uiServices().dragPasteboardChangeCount();
  model_.mouseDownUpTimestamp = event.timestamp;
}

void OrvanAppDelegate::globalLeftMouseUp(const Event& event) {
  // The global monitor may deliver the same release twice.
  if (event.timestamp == leftMouseUpTimestamp_) return;
  if (auto* c = controllers_.windowOperationController)
    c->windowOperationWindowSnapLeftMouseUp(event.windowNumber, event);
  if (auto* c = controllers_.mouseOperationController)
    c->mouseOperationLeftMouseUp(static_cast<std::int32_t>(event.windowNumber), event.timestamp);
  model_.mouseDownUpTimestamp = event.timestamp;
  leftMouseUpTimestamp_ = event.timestamp;
}

void OrvanAppDelegate::globalLeftMouseDragged(const Event& event) {
  if (auto* c = controllers_.windowOperationController)
    c->windowOperationWindowSnapLeftMouseDragged(event.windowNumber, event);
  if (auto* c = controllers_.mouseOperationController) c->mouseOperationLeftMouseDragged();
}

void OrvanAppDelegate::localLeftMouseDown(const Event& event) {
  if (event.windowNumber == 0) return;
  auto& events = platform::events();
  const std::uint32_t pressedButtons = events.pressedMouseButtons();
  const double doubleClickInterval = events.doubleClickInterval();
  const platform::Point pointer = events.pointerLocation();
  const std::int32_t ownPid = model_.orvanPID.load();
  core::OwnWindow* own = ownWindowOf(event);
  if (auto* c = controllers_.windowOperationController)
    c->windowOperationWindowSnapLeftMouseDown(event.windowNumber, ownPid, event.locationInWindow, pointer, own, false);
  if (auto* c = controllers_.mouseOperationController)
    c->mouseOperationLeftMouseDown(static_cast<std::int32_t>(event.windowNumber), event.timestamp,
                                   event.locationInWindow, ownPid, pressedButtons, doubleClickInterval, pointer, own);
  model_.leftMouseDownPboardChangeCount = platform::uiServices().dragPasteboardChangeCount();
  model_.mouseDownUpTimestamp = event.timestamp;
}

void OrvanAppDelegate::localLeftMouseUp(const Event& event) {
  if (event.windowNumber == 0) return;
  if (auto* c = controllers_.windowOperationController)
    c->windowOperationWindowSnapLeftMouseUp(event.windowNumber, event);
  if (auto* c = controllers_.mouseOperationController)
    c->mouseOperationLeftMouseUp(static_cast<std::int32_t>(event.windowNumber), event.timestamp);
  model_.mouseDownUpTimestamp = event.timestamp;
}

void OrvanAppDelegate::localLeftMouseDragged(const Event& event) {
  if (event.windowNumber == 0) return;
  globalLeftMouseDragged(event);
}

void OrvanAppDelegate::rightMouseDown(const Event& event, bool global) {
  if (!global && event.windowNumber == 0) return;
  auto& events = platform::events();
  if (auto* c = controllers_.mouseOperationController)
    c->mouseOperationRightMouseDown(static_cast<std::int32_t>(event.windowNumber), event.timestamp,
                                    event.locationInWindow, events.pressedMouseButtons(), events.pointerLocation(),
                                    ownWindowOf(event));
  model_.mouseDownUpTimestamp = event.timestamp;
}

void OrvanAppDelegate::rightMouseUp(const Event& event, bool global) {
  if (!global && event.windowNumber == 0) return;
  if (auto* c = controllers_.mouseOperationController)
    c->mouseOperationRightMouseUp(static_cast<std::int32_t>(event.windowNumber), event.timestamp);
  model_.mouseDownUpTimestamp = event.timestamp;
}

bool OrvanAppDelegate::scrollOverBackgroundPanel(const Event& event) {
  auto* corners = controllers_.hotCornerController;
  auto* mouse = controllers_.mouseOperationController;
  if (corners && corners->hotCornerType() == 1) {
    // The corner reads its wheel from its own watch; here it is only kept from the other handlers.
    const core::OwnWindow* panel = corners->hotCornerBackgroundPanel();
    return panel && panel->isVisible();
  }
  if (mouse && mouse->mouseOperationBackgroundSubType() == 2) {
    core::OwnWindow* panel = mouse->mouseOperationBackgroundPanel();
    if (panel && panel->isVisible()) {
      mouse->scrollWheelInMOBackgroundView(event);
      return true;
    }
  }
  return false;
}

bool OrvanAppDelegate::scrollInHotCornerArea(const Event& event) const {
  const auto* corners = controllers_.hotCornerController;
  const core::OwnWindow* area = corners ? corners->hotCornerBackgroundPanel() : nullptr;
  if (!area || !area->isVisible() || area->windowNumber() != 0) return false;
  const platform::Rect f = area->frame();
  const platform::Point p = event.screenLocation;
  return p.x >= f.origin.x && p.x <= f.origin.x + f.size.width && p.y >= f.origin.y &&
         p.y <= f.origin.y + f.size.height;
}

void OrvanAppDelegate::globalScrollWheel(const Event& event) {
  // A fired corner's area holds no window: a wheel step in it is the corner's, whatever lies there,
  // and no mouse operation of the window under it switches desktops on top of the corner.
  if (scrollInHotCornerArea(event)) return;
  if (event.windowNumber == 0 && scrollOverBackgroundPanel(event)) return;
  if (auto* c = controllers_.mouseOperationController) c->mouseOperationScrollWheel(event, true);
}

void OrvanAppDelegate::localScrollWheel(const Event& event) {
  if (scrollInHotCornerArea(event)) return;
  if (event.windowNumber < 1) {
    scrollOverBackgroundPanel(event);
    return;
  }
  if (auto* c = controllers_.mouseOperationController) c->mouseOperationScrollWheel(event, false);
}

// ---- the event tap

void OrvanAppDelegate::createEventTap() {
  const platform::EventMask mask = eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::RightMouseDown) |
                                   eventMaskBit(EventType::RightMouseUp) | eventMaskBit(EventType::ScrollWheel);
  eventTapToken_ = platform::events().createListenOnlyTap(mask, [](const Event& event) {
    OrvanAppDelegate* shared = sharedAppDelegate();
    if (!shared) return;
    switch (event.type) {
      case EventType::LeftMouseDown: shared->eventTapLeftMouseDown(event); break;
      case EventType::RightMouseDown: shared->eventTapRightMouseDown(event); break;
      case EventType::RightMouseUp: shared->eventTapRightMouseUp(event); break;
      case EventType::ScrollWheel: shared->eventTapScrollWheel(event); break;
      case EventType::TapDisabledByTimeout:
      case EventType::TapDisabledByUserInput:
        // The system gave up on the tap; left off, the background panels would stop following
        // presses and scrolls until Zentile restarts.
        qCDebug(lcApp) << "event tap disabled by the system; enabling it again";
        platform::events().enableTap(shared->eventTapToken(), true);
        break;
      default: break;
    }
  });
  if (!eventTapToken_) qCWarning(lcApp) << "the listen-only event tap could not be created";
}

std::optional<OrvanAppDelegate::PanelProbe> OrvanAppDelegate::probeBackgroundPanel(core::OwnWindow* panel,
                                                                                   const Event& event) const {
  // A window-less area (the hot corners') has no bounds on the server to probe.
  if (!panel || !panel->isVisible() || panel->windowNumber() == 0) return std::nullopt;
  auto& server = platform::windowServer();
  PanelProbe probe;
  server.getWindowBounds(panel->windowNumber(), probe.serverBounds);
  const platform::Rect& b = probe.serverBounds;
  const platform::Point p = event.location;
  if (p.x < b.origin.x || p.x > b.origin.x + b.size.width || p.y < b.origin.y || p.y > b.origin.y + b.size.height)
    return std::nullopt;
  auto list = server.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, panel->windowNumber());
  if (list.empty()) return std::nullopt;
  probe.listedBounds = list.front().bounds;
  const platform::Rect& l = probe.listedBounds;
  probe.sliding = l.origin.x != b.origin.x && l.origin.y == b.origin.y && l.size.width == b.size.width &&
                  l.size.height == b.size.height;
  return probe;
}

void OrvanAppDelegate::eventTapLeftMouseDown(const Event& event) {
  auto* corners = controllers_.hotCornerController;
  if (!corners) return;
  const std::int32_t type = corners->hotCornerType();
  if (!(type == 1 || (type == 2 && corners->hotCornerSubType() == 2))) return;
  auto probe = probeBackgroundPanel(corners->hotCornerBackgroundPanel(), event);
  if (probe && probe->sliding) corners->mouseDownInMyView(event);
}

void OrvanAppDelegate::eventTapRightMouseDown(const Event& event) {
  auto* corners = controllers_.hotCornerController;
  if (!corners) return;
  const std::int32_t type = corners->hotCornerType();
  if (type != 1 && type != 3) return;
  auto probe = probeBackgroundPanel(corners->hotCornerBackgroundPanel(), event);
  if (probe && probe->sliding) corners->hotCornerEventTapRightMouseDown(event);
}

void OrvanAppDelegate::eventTapRightMouseUp(const Event& event) {
  auto* corners = controllers_.hotCornerController;
  if (corners && corners->hotCornerEventTapRightMouseDownFlag()) corners->hotCornerEventTapRightMouseUp(event);
}

void OrvanAppDelegate::eventTapScrollWheel(const Event& event) {
  auto* corners = controllers_.hotCornerController;
  auto* mouse = controllers_.mouseOperationController;
  core::OwnWindow* panel = nullptr;
  std::uint32_t phase = 0, momentumPhase = 0;
  bool toCorners = false;
  if (corners && corners->hotCornerType() == 1) {
    panel = corners->hotCornerBackgroundPanel();
    phase = corners->hotCornerSpaceChangeEventPhase();
    momentumPhase = corners->hotCornerSpaceChangeEventMomentumPhase();
    toCorners = true;
  } else if (mouse && mouse->mouseOperationBackgroundSubType() == 2) {
    panel = mouse->mouseOperationBackgroundPanel();
    phase = mouse->mouseOperationSwitchSpaceEventPhase();
    momentumPhase = mouse->mouseOperationSwitchSpaceEventMomentumPhase();
  } else {
    return;
  }
  if (!panel || !panel->isVisible()) return;
  // A trackpad scroll waits until the last space-switch gesture has ended.
  if (event.hasPreciseScrollingDeltas && phase != platform::kEventPhaseEnded &&
      momentumPhase != platform::kEventPhaseEnded)
    return;
  auto probe = probeBackgroundPanel(panel, event);
  if (!probe) return;
  const bool atRestChanged = event.hasPreciseScrollingDeltas && event.phase == platform::kEventPhaseChanged &&
                             event.momentumPhase == platform::kEventPhaseNone &&
                             probe->listedBounds == probe->serverBounds;
  if (!probe->sliding && !atRestChanged) return;
  if (toCorners) corners->scrollWheelInMyView(event);
  else mouse->scrollWheelInMOBackgroundView(event);
}

}  // namespace app
