// The delegate's pointer commands: moving the pointer to the focused window or a display, and
// hiding it until the mouse moves. Both are hot keys of the delegate and actions of the modifier
// double press. Main thread.
#include <cmath>
#include <memory>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "app/pointer/pointer_move_target.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/model/window_list_sender_code.h"
#include "core/spaces/spaces.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

using platform::Point;
using platform::Rect;

constexpr double kPointerAXTimeout = 0.5;

// The centre of the focused window of the frontmost application, as far as it lies on its display.
std::optional<Point> focusedWindowTarget(core::Model& model) {
  const auto front = platform::workspace().frontmostApplication();
  if (!front) return std::nullopt;
  const int pid = front->pid;
  auto& ax = platform::accessibility();
  const platform::AXElement app = ax.createApplication(pid);
  ax.setMessagingTimeout(app, kPointerAXTimeout);
  platform::AXElement focused;
  const bool haveFocused = platform::axCopyElement(ax, app, "AXFocusedWindow", focused) == platform::AXError::Success;
  if (haveFocused) ax.setMessagingTimeout(focused, kPointerAXTimeout);
  std::string role;
  if (haveFocused && pid == model.finderPID.load() &&
      platform::axCopyString(ax, focused, "AXRole", role) == platform::AXError::Success && role == "AXScrollArea") {
    model.updateFrontmostFocusedWindowDict(pid, 0, true);
    const auto main = platform::screens().mainScreen();
    if (!main) return std::nullopt;
    return roundedCentre(MyMethod::convertRectFlipped(main->frame));
  }
  std::uint32_t w = 0;
  if (!haveFocused || ax.getWindow(focused, w) != platform::AXError::Success) w = 0;
  if (w != 0) model.updateFrontmostFocusedWindowDict(pid, w, false);
  if (w == 0) {
    model.semaphore_frontmostFocusedWindowDict().wait();
    const core::FrontmostFocusedWindowRecord record = model.frontmostFocusedWindowDict();
    model.semaphore_frontmostFocusedWindowDict().signal();
    if (record.pid && *record.pid == pid && record.number) w = *record.number;
  }
  if (w == 0) return std::nullopt;
  auto& server = platform::windowServer();
  const auto listed = server.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, w);
  if (listed.empty() || !listed.front().isOnscreen) return std::nullopt;
  platform::PlistValue movementParent;
  const bool hasParent =
      server.copyWindowProperty(w, "kCGSMovementParent", movementParent) == platform::CGError::Success &&
      movementParent.toInt() != 0;
  Rect r = platform::rectNull();
  Rect bounds;
  if (server.getWindowBounds(w, bounds) == platform::CGError::Success && !platform::rectIsEmpty(bounds)) r = bounds;
  const auto associated = server.copyAssociatedWindows(w);
  if (!hasParent && associated.size() >= 2) {
    for (platform::WindowNumber a : associated) {
      double alpha = 0;
      Rect b;
      if (a == 0 || a == w || server.getWindowAlpha(a, alpha) != platform::CGError::Success || !(alpha > 0.0)) continue;
      if (server.getWindowBounds(a, b) != platform::CGError::Success || platform::rectIsEmpty(b)) continue;
      r = platform::rectIsNull(r) ? b : platform::rectUnion(r, b);
    }
  }
  if (platform::rectIsEmpty(r)) return std::nullopt;
  const Rect s = MyMethod::windowScreenIntersectionRect(r, static_cast<std::int32_t>(w));
  if (platform::rectIsEmpty(s)) return std::nullopt;
  return roundedCentre(s);
}

}  // namespace

bool OrvanAppDelegate::passOwnHotKeyGuard(const platform::HotKeyEvent& hotKey) {
  if (!hotKey.pressed) return false;
  if (auto& history = model_.modifierFlagDoublePressArray(); history && hotKey.combo.modifiers != 0) history->clear();
  if (preferences_.isRecordingHotKey() && preferences_.shortCutIsRecordingHotKey(hotKey.identifier, hotKey.combo))
    return false;
  if (preferencesIsRecordingHotKey_ &&
      preferences_.preferencesShortCutIsRecordingHotKey(hotKey.identifier, hotKey.combo))
    return false;
  return true;
}

void OrvanAppDelegate::moveMouseCursor(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !passOwnHotKeyGuard(*hotKey)) return;
  if (auto* warp = controllers_.warpMouseCursorController) {
    if (core::OwnWindow* panel = warp->warpMouseCursorPanel(); panel && panel->isVisible()) panel->close();
  }
  auto& events = platform::events();
  const Point p = model_.runningMouseMove ? model_.mouseMoveMousePoint() : events.pointerLocation();
  if (model_.runningHotKeyCycleWindows) {
    if (auto* dw = controllers_.desktopWindowsController) {
      if (preferences_.FlagMoveMouseCursorWorkWithDesktopWindows()) {
        // The overlay activates its selection and closes; the pointer goes to what it activated.
        const platform::Rect r = dw->hotKeyCycleWindowsMoveMouseCursor();
        if (!platform::rectIsEmpty(r))
          model_.executeMouseMove(
              {std::round(r.origin.x + r.size.width / 2), std::round(r.origin.y + r.size.height / 2)});
        return;
      }
      const core::OwnWindow* panel = dw->hotKeyCycleWindowsPanel();
      if (panel && panel->isVisible()) {
        if (const std::optional<Point> centre = dw->hotKeyCycleWindowsCenterPoint();
            centre && pointerMoveIsNeeded(p, *centre))
          model_.executeMouseMove(*centre);
      }
      return;
    }
  }
  const std::int64_t mode = preferences_.TagMoveMouseCursorMoveTo();
  std::optional<Point> target;
  if (mode == 0) {
    if (model_.runningOpenWindowList) {
      if (auto* list = controllers_.windowListController) target = windowListPointerTarget(*list, p);
      if (!target) return;
    } else if (model_.runningStageManagerSwitchStage) {
      // The switcher moves the pointer itself when it commits.
      if (auto* stage = controllers_.stageManagerController) {
        if (preferences_.FlagMoveMouseCursorWorkWithStageManager()) {
          stage->executeSwitchStage(false, false, -1, true);
        } else if (const core::OwnWindow* panel = stage->switchStagePanel(); panel && panel->isVisible()) {
          stage->updateSwitchStagePanelOrigin();
        }
      }
      return;
    } else {
      target = focusedWindowTarget(model_);
    }
  } else {
    PointerMoveScreens screens;
    for (const platform::ScreenInfo& s : platform::screens().screens()) {
      screens.frames.push_back(MyMethod::convertRectFlipped(s.frame));
      screens.screenFrames.push_back(s.frame);
    }
    if (const auto main = platform::screens().mainScreen())
      screens.mainFrame = MyMethod::convertRectFlipped(main->frame);
    std::optional<std::vector<MyMethod::SortDescriptor>> order;
    if (auto* warp = controllers_.warpMouseCursorController) order = warp->multiDisplayOrderSortDescArray();
    target = pointerMoveDisplayTarget(mode, preferences_.TagMoveMouseCursorPrimaryDisplay(), p, screens, order);
  }
  if (target && pointerMoveIsNeeded(p, *target)) model_.executeMouseMove(*target);
}

std::optional<Point> OrvanAppDelegate::windowListPointerTarget(WindowListController& list, Point p) {
  using core::WindowListSenderCode;
  if (!preferences_.FlagMoveMouseCursorWorkWithWindowList()) {
    // The pointer goes into the open list (or onto the previous-window panel) and the list stays.
    const WindowListSenderCode sender = core::windowListSenderCode(model_.wlSenderName.load());
    const core::OwnWindow* panel = list.windowListPanel();
    if (panel && panel->isVisible() &&
        (sender == WindowListSenderCode::Controller || sender == WindowListSenderCode::MenuItem ||
         sender == WindowListSenderCode::HotKeyReleaseSwitches || sender == WindowListSenderCode::KeepMode ||
         sender == WindowListSenderCode::DoublePress || sender == WindowListSenderCode::HotCorner2))
      return list.windowListBestMousePoint();
    const core::OwnWindow* previous = list.windowListPreviousWindowPanel();
    if (previous && previous->isVisible() &&
        (sender == WindowListSenderCode::PreviousWindowPanel ||
         sender == WindowListSenderCode::PreviousWindowPanelHotKey ||
         sender == WindowListSenderCode::PreviousWindowPanelKeep ||
         sender == WindowListSenderCode::PreviousWindowPanelDoublePress)) {
      const Rect f = previous->frame();
      return MyMethod::convertPointFlipped(
          Point{std::floor(f.origin.x + f.size.width * 0.5), std::ceil(f.origin.y + f.size.height * 0.5)});
    }
    return std::nullopt;
  }
  // The list switches to its selection; the pointer follows the window.
  const std::uint64_t spaceChanges = model_.spaceChangeCount.load();
  const WindowListSwitch switched = list.switchToSelectedWindow();
  if (platform::rectIsEmpty(switched.rect)) return std::nullopt;
  const std::int32_t spaces = model_.changingWindowSpaces.load();
  if (model_.changingWindow && (spaces == 3 || spaces == 4)) {
    followWindowOnAnotherSpace(switched, spaceChanges, p);
    return std::nullopt;
  }
  closeHotCornerBackgroundPanel();
  const Rect part = MyMethod::windowScreenIntersectionRect(switched.rect, switched.number);
  if (platform::rectIsEmpty(part)) return std::nullopt;
  return roundedCentre(part);
}

void OrvanAppDelegate::closeHotCornerBackgroundPanel() {
  if (auto* corners = controllers_.hotCornerController) {
    if (core::OwnWindow* panel = corners->hotCornerBackgroundPanel(); panel && panel->isVisible()) panel->close();
  }
}

void OrvanAppDelegate::followWindowOnAnotherSpace(const WindowListSwitch& switched, std::uint64_t spaceChanges,
                                                  Point pointer) {
  // The window comes forward once its space shows: the pointer follows then, at the latest after 50
  // ticks, unless the user moved it meanwhile or opened the list again.
  auto ticks = std::make_shared<int>(0);
  std::erase_if(pointerMoveTimers_, [](const std::shared_ptr<platform::Timer>& t) { return !t || !t->isValid(); });
  pointerMoveTimers_.push_back(platform::runtime().scheduleTimer(
      {0.1, true, 0, platform::RunLoopMode::Default},
      [this, alive = std::weak_ptr<int>(alive_), switched, spaceChanges, pointer, ticks](platform::Timer& timer) {
        if (alive.expired()) return timer.invalidate();
        const Point now = platform::events().pointerLocation();
        if (model_.runningOpenWindowList || std::abs(now.x - pointer.x) > 5 || std::abs(now.y - pointer.y) > 5) {
          closeHotCornerBackgroundPanel();
          return timer.invalidate();
        }
        const bool done = model_.changingWindowSpaces.load() == 3 ? model_.spaceChangeCount.load() != spaceChanges
                                                                  : !model_.changingWindow.load();
        if (!done && *ticks < 49) {
          ++*ticks;
          return;
        }
        if (!platform::rectIsEmpty(switched.rect)) {
          const Rect part = MyMethod::windowScreenIntersectionRect(switched.rect, switched.number);
          if (!platform::rectIsEmpty(part)) model_.executeMouseMove(roundedCentre(part));
        }
        closeHotCornerBackgroundPanel();
        timer.invalidate();
      }));
}

void OrvanAppDelegate::hideMouseCursor(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !passOwnHotKeyGuard(*hotKey)) return;
  // The system hides the pointer on behalf of the frontmost application; without one it stays.
  const auto front = platform::workspace().frontmostApplication();
  if (!front || front->pid <= 0) return;
  if (platform::windowServer().obscureCursor() != platform::CGError::Success)
    qCDebug(lcApp) << "the pointer could not be hidden";
}

}  // namespace app
