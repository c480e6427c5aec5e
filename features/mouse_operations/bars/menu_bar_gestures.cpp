// Gestures on the menu bar: a double click or a scroll there opens the window list, the
// desktop-windows overlay or Mission Control, or (the scroll) switches desktops one at a time.
// X11 has no global menu bar: a top panel (a dock along a display's top edge that reserves a strip
// there) answers the hit test as the menu bar, and without one these gestures do not arise.
#include <algorithm>
#include <cmath>

#include "app/window_tracking/full_screen_space.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "platform/dock.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "settings/preferences_controller.h"

namespace mouse_operations {

using platform::Point;
using platform::Rect;

namespace {

constexpr double kMenuBarEdgeInset = 45;
constexpr double kMenuBarReleaseDelay = 0.01;
constexpr double kMenuBarSwitchInterval = 0.1;
constexpr double kMenuBarSwitchSettle = 0.1;
constexpr double kMenuBarPanelInset = 1.5;

}  // namespace

bool MouseOperationController::menuBarGestureRefused() const {
  if (model_.runningHotKeyCycleWindows.load() || model_.runningOpenWindowList.load() || model_.changingWindow.load())
    return true;
  return tweak::tweakOverlayShows(tweak_) || controls::pointerWarpShows(warp_);
}

void MouseOperationController::openWindowListFromMenuBar() {
  if (windowList_) windowList_->openWindowList(false);
}

void MouseOperationController::mouseOperationMenuBarGesture(std::int32_t code, double timestamp, double delta,
                                                            bool precise, Point pointer, Rect menuBarFrame) {
  if (menuBarGestureRefused()) return;
  // The menu bar's display, and its strip less 45 points at either end.
  std::optional<platform::ScreenInfo> display;
  for (const platform::ScreenInfo& s : platform::screens().screens()) {
    const Rect f = MyMethod::convertRectFlipped(s.frame);
    if (std::fabs(f.minX() - menuBarFrame.minX()) < 1.0 && std::fabs(f.minY() - menuBarFrame.minY()) < 1.0 &&
        std::fabs(f.size.width - menuBarFrame.size.width) < 1.0) {
      const Rect strip(f.minX() + kMenuBarEdgeInset, f.minY(), f.size.width - 2 * kMenuBarEdgeInset,
                       std::max(MyMethod::menuBarHeight(), menuBarFrame.size.height));
      if (pointer.x >= strip.minX() && pointer.x <= strip.maxX() && pointer.y >= strip.minY() &&
          pointer.y <= strip.maxY()) {
        display = s;
        break;
      }
    }
  }
  if (!display) return;
  const auto screenID = static_cast<std::int32_t>(display->displayId);
  if (screenID < 0) return;
  std::weak_ptr<bool> alive = alive_;
  auto later = [alive](std::function<void()> f) {
    platform::runtime().after(kMenuBarReleaseDelay, [alive, f] {
      if (alive.lock()) f();
    });
  };
  const bool held = code == kGestureScrollUpHeld || code == kGestureScrollDownHeld;
  auto releaseLeft = [] {
    // The held button is let go before the action, so the action's window gets no drag.
    if (!(platform::events().pressedMouseButtons() & 1u)) return false;
    platform::events().post(
        platform::Event::mouse(platform::EventType::LeftMouseUp, platform::events().pointerLocation(), 0),
        platform::EventTapLocation::HID);
    return true;
  };
  auto cycleWindows = [this](double d, double t) {
    if (cycleWindows_) cycleWindows_->hotKeyCycleWindowsMouseOperation(d, t, false);
  };
  if (code == kGestureDoubleClick || code == kGestureDoubleClickRightHeld) {
    switch (prefs_.TagMouseGestureOnWindowsTitlebarMenuBarDoubleClickShow()) {
      case 0:
        if (releaseLeft()) later([this] { openWindowListFromMenuBar(); });
        else openWindowListFromMenuBar();
        return;
      case 1:
        releaseLeft();
        cycleWindows(0.0, timestamp);
        return;
      case 2:
        // Mission Control is absent on X11; the simulated desktop's Dock hears it.
        releaseLeft();
        platform::dock().sendNotification("com.apple.expose.awake");
        return;
      default: return;
    }
  }
  if (code < kGestureScrollUp || code > kGestureScrollRightHeld) return;
  switch (prefs_.TagMouseGestureOnWindowsTitlebarMenuBarScrollWheelShow()) {
    case 0:
      if (precise) platform::events().post(platform::Event::scroll(0, 0, true), platform::EventTapLocation::HID);
      if (held && releaseLeft()) later([this] { openWindowListFromMenuBar(); });
      else openWindowListFromMenuBar();
      return;
    case 1:
      if (precise) platform::events().post(platform::Event::scroll(0, 0, true), platform::EventTapLocation::HID);
      if (held) releaseLeft();
      cycleWindows(delta, timestamp);
      return;
    case 2: break;
    default: return;
  }
  // A desktop switch.
  std::optional<std::int64_t> now;
  bool enough = false;
  const std::vector<MyMethod::ManagedSpaceRecord> spaces = menuBarSpaces(screenID, now, enough);
  if (!enough) return;
  if (!now) {
    scroll_.mouseOperationScrollWheelTimeInterval = kMenuBarSwitchInterval;
    return;
  }
  if (spaces.size() < 2) return;
  // The panel takes the scroll that follows; it sits just inside the menu bar's top edge.
  const Point panelPoint{pointer.x, std::max(menuBarFrame.minY() + kMenuBarPanelInset, pointer.y)};
  setMouseOperationBackground(3, 2);
  if (precise) platform::events().post(platform::Event::scroll(0, 0, true), platform::EventTapLocation::HID);
  showMouseOperationBackgroundView(panelPoint);
  switchSpacePhase_ = switchSpaceMomentumPhase_ = 0;
  startMouseOperationBackgroundTimer();
  menuBarSwitch_ = MenuBarSwitchState{};
  menuBarSwitch_.screenID = screenID;
  menuBarSwitch_.holdFlag = held;
  if (delta != 0) mouseOperationMenuBarSwitchSpace(delta, *now, spaces);
  if (menuBarSwitch_.running) menuBarSwitch_.beforeScrollTimestamp = timestamp;
  scroll_.mouseOperationScrollWheelTimeInterval = kMenuBarSwitchInterval;
}

std::vector<MyMethod::ManagedSpaceRecord> MouseOperationController::menuBarSpaces(std::int32_t screenID,
                                                                                  std::optional<std::int64_t>& now,
                                                                                  bool& enough) const {
  now.reset();
  const std::vector<MyMethod::ManagedSpaceRecord> all = MyMethod::managedDisplaySpacesArray();
  enough = all.size() >= 2;
  if (!enough) return {};
  const bool separate = MyMethod::isSeparateSpaces();
  std::vector<std::int64_t> current;
  // While a switch still animates the window server's answer is short and the current one unknown.
  const bool settled = MyMethod::spacesSettled(platform::screens().screens().size(), separate, &current);
  if (settled) {
    if (separate) {
      now = MyMethod::currentSpaceOfDisplay(all, screenID);
    } else if (!current.empty()) {
      now = current.front();
    }
  }
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  for (const auto& r : all)
    if (!separate || r.displayID == screenID) spaces.push_back(r);
  return spaces;
}

bool MouseOperationController::menuBarContinuationStep(double timestamp, double delta) {
  std::optional<std::int64_t> now;
  bool enough = false;
  const std::vector<MyMethod::ManagedSpaceRecord> spaces = menuBarSpaces(menuBarSwitch_.screenID, now, enough);
  if (!enough || spaces.size() < 2) return true;
  if (now) {
    mouseOperationMenuBarSwitchSpace(delta, *now, spaces);
  } else if (!menuBarSwitch_.holdFlag) {
    // The last switch still animates: step on from the index it went to.
    menuBarSwitch_.running = true;
    const std::int64_t i = menuBarSwitch_.spaceIndex;
    const auto last = static_cast<std::int64_t>(spaces.size()) - 1;
    if (i >= 0 && i <= last) {
      const bool left = delta >= 0;
      const std::int64_t next = left ? i - 1 : i + 1;
      const bool blocked = left ? (next < 0 || menuBarSwitch_.beforeSpaceIndex == 0)
                                : (next > last || menuBarSwitch_.beforeSpaceIndex == last);
      if (!blocked && MyMethod::hotKeyMoveSpace(0, left, !left)) {
        menuBarSwitch_.spaceIndex = next;
        scroll_.run.runningScrollWheel = true;
        std::weak_ptr<bool> alive = alive_;
        platform::runtime().after(kMenuBarSwitchSettle, [this, alive] {
          if (alive.lock()) menuBarSwitch_.running = false;
        });
      } else {
        menuBarSwitch_.running = false;
      }
    }
  }
  if (menuBarSwitch_.running) menuBarSwitch_.beforeScrollTimestamp = timestamp;
  return false;
}

void MouseOperationController::mouseOperationMenuBarSwitchSpace(
    double delta, std::int64_t nowSpace, const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  menuBarSwitch_.running = true;
  const bool left = delta >= 0;
  const std::size_t n = spaces.size();
  bool moved = false;
  auto firstDesktop = [&](bool fromStart) -> std::optional<std::int64_t> {
    if (fromStart) {
      for (std::size_t i = 0; i + 1 < n; ++i)
        if (spaces[i].type == MyMethod::kSpaceTypeDesktop) return spaces[i].id64;
    } else {
      for (std::size_t i = n - 1; i >= 1; --i)
        if (spaces[i].type == MyMethod::kSpaceTypeDesktop) return spaces[i].id64;
    }
    return std::nullopt;
  };
  bool atEdge = left ? spaces.front().id64 == nowSpace : spaces.back().id64 == nowSpace;
  if (!atEdge && menuBarSwitch_.holdFlag) atEdge = firstDesktop(left) == nowSpace;
  if (!atEdge) {
    if (!MyMethod::hotKeyMoveSpace(0, left, !left)) {
      menuBarSwitch_.running = false;
      return;
    }
    moved = true;
    for (std::size_t i = 0; i < n; ++i) {
      if (spaces[i].id64 == nowSpace) {
        menuBarSwitch_.beforeSpaceIndex = static_cast<std::int64_t>(i);
        menuBarSwitch_.spaceIndex = static_cast<std::int64_t>(i) + (left ? -1 : 1);
      }
    }
  } else {
    if (!scroll_.run.runningScrollWheel && prefs_.FlagMouseOperationMenuBarScrollWheelSwitchSpaceCycle()) {
      if (left) {
        for (std::size_t i = n - 1; i >= 1; --i)
          if (subMouseOperationMenuBarSwitchSpace(moved, spaces[i])) break;
      } else if (n != 1) {
        for (std::size_t i = 0; i + 1 < n; ++i)
          if (subMouseOperationMenuBarSwitchSpace(moved, spaces[i])) break;
      }
    }
    menuBarSwitch_.spaceIndex = menuBarSwitch_.beforeSpaceIndex = -1;
  }
  qCDebug(lcMouseOperations) << "menu-bar desktop switch" << (left ? "left" : "right") << (moved ? "moved" : "stayed");
  if (moved) {
    scroll_.run.runningScrollWheel = true;
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().after(kMenuBarSwitchSettle, [this, alive] {
      if (alive.lock()) menuBarSwitch_.running = false;
    });
  } else {
    menuBarSwitch_.running = false;
  }
}

bool MouseOperationController::subMouseOperationMenuBarSwitchSpace(bool& moved,
                                                                   const MyMethod::ManagedSpaceRecord& space) {
  if (space.type == MyMethod::kSpaceTypeDesktop) {
    moved = MyMethod::hotKeyMoveSpace(space.spaceIndex, false, false);
    return true;
  }
  if (menuBarSwitch_.holdFlag) return false;
  if (space.type == MyMethod::kSpaceTypeSystem && space.uuid == "dashboard") {
    platform::dock().sendNotification("com.apple.dashboard.awake");
    moved = true;
    return true;
  }
  // A full-screen space is reached through its window (X11 keeps no such spaces).
  const auto bringForward = [this](const app::MinimizedWindowCandidate& window) {
    if (windowList_) windowList_->windowChange(window);
  };
  if (!app::switchToFullScreenSpace(model_, bringForward, space)) return false;
  moved = true;
  return true;
}

void MouseOperationController::mouseOperationMenuBarRightMouseDownHold(Point pointer) {
  if (busy()) return;
  setMouseOperationBackground(3, 1);
  showMouseOperationBackgroundView(pointer);
  windowToBackResetParameters();
  model_.cycleWindowsChangingWindow = false;
  if (auto t = model_.cycleWindowsChangeWindowTimer()) t->invalidate();
  std::weak_ptr<bool> alive = alive_;
  windowToBack(true, pointer, windowToBackState().windowToBackGeneration(), 0, [this, alive](bool moved) {
    if (!alive.lock()) return;
    if (moved) {
      backgroundScroll_.beforeDelta = 0;
      titleBarGestureActed();
    } else {
      windowToBackResetParameters();
      closeMouseOperationBackgroundPanel();
    }
  });
}

}  // namespace mouse_operations
