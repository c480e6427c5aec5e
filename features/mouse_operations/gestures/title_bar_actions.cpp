// The title-bar gestures' own actions: the right-button hold that sends the window back, the zoom
// and minimise buttons, the window operations' and presets' pop-up menus, and the size-only
// restore with its way back; and what follows every gesture for the background panel.
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/displays/coordinate_flips.h"
#include "core/displays/dock_clearance.h"
#include "core/frames/frame_primitives.h"
#include "core/frames/window_rect_type.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "features/window_operation/engine/custom_frame_target.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/window_engine.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace mouse_operations {

using platform::AXError;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

namespace {

constexpr double kMenuDelay = 0.01;
constexpr double kPopupClearDelay = 0.1;

double titleBarRound(double v) { return static_cast<double>(std::round(static_cast<float>(v))); }

bool titleBarMatches(const Rect& a, const Rect& b) { return MyMethod::rectsNearlyEqual(a, b, 1, 1); }

std::int32_t titleBarMovementParent(std::int32_t window) {
  platform::PlistValue parent;
  if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(window), "kCGSMovementParent",
                                                  parent) != platform::CGError::Success)
    return 0;
  return static_cast<std::int32_t>(parent.toInt(0));
}

// The frame a restore writes, the application's enhanced interface off around it.
bool titleBarRestoreFrame(std::int32_t pid, const platform::AXElement& window, const Rect& target, const Rect& now,
                          const Rect& screen, const Rect& visible) {
  const platform::AXElement app = platform::accessibility().createApplication(pid);
  const bool enhanced = MyMethod::disableEnhancedUserInterface(app);
  MyMethod::WindowFrameArgumentRecord args;
  args.newWindowRect = target;
  args.windowRect = now;
  args.windowScreenRect = screen;
  args.windowVisibleScreenRect = visible;
  const bool ok = MyMethod::restoreWindowRef(window, args);
  if (enhanced) MyMethod::enableEnhancedUserInterface(app);
  return ok;
}

}  // namespace

void MouseOperationController::titleBarGestureActed() {
  if (!background_ || !background_->isVisible()) return;
  if (core::OwnWindow* panel = assist_ ? assist_->windowOperationAssistPanel() : nullptr; panel && panel->isVisible())
    panel->close();
  startMouseOperationBackgroundTimer();
}

void MouseOperationController::titleBarGestureDidNothing() { closeMouseOperationBackgroundPanel(); }

void MouseOperationController::titleBarSendToBack(const TitleBarHit& hit, const WindowScreen& screen) {
  std::int32_t target = hit.windowNumber;
  if (const std::int32_t parent = titleBarMovementParent(target); parent != 0) target = parent;
  const auto spaces = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent,
                                                                    {static_cast<platform::WindowNumber>(target)});
  if (busy()) {
    titleBarGestureDidNothing();
    return;
  }
  setMouseOperationBackground(1, 1);
  showMouseOperationBackgroundView(hit.pointer);
  windowToBackResetParameters();
  model_.cycleWindowsChangingWindow = false;
  if (auto t = model_.cycleWindowsChangeWindowTimer()) t->invalidate();
  toBack_->setWindowToBackWindowDict(WindowToBackRecord{
      hit.pid, target, spaces.empty() ? model_.nowSpaceID.load() : static_cast<std::uint64_t>(spaces.front()),
      screen.targetFrame});
  std::weak_ptr<bool> alive = alive_;
  const Point pointer = hit.pointer;
  // What follows depends on the step's last word, also when it had to wait for an activation.
  windowToBack(true, pointer, windowToBackState().windowToBackGeneration(), 0, [this, alive, pointer](bool moved) {
    if (!alive.lock()) return;
    if (moved) {
      backgroundScroll_.beforeDelta = 0;
      platform::runtime().after(kPopupClearDelay, [pointer] {
        platform::runtime().askOther([pointer] { MyMethod::popupMenuClear(pointer); });
      });
      titleBarGestureActed();
    } else {
      windowToBackResetParameters();
      titleBarGestureDidNothing();
    }
  });
}

bool MouseOperationController::titleBarPressButton(const TitleBarHit& hit, const char* button, const char* action,
                                                   bool held) {
  auto& ax = platform::accessibility();
  platform::AXElement element;
  if (platform::axCopyElement(ax, hit.window, button, element) != AXError::Success || !element) return false;
  if (held && executeLeftMouseUp(hit.pointer, true)) {
    platform::runtime().sleep(0.01);
    executeLeftMouseDownInMOBackgroundPanel();
  }
  const AXError err = ax.performAction(element, action);
  if (err != AXError::Success)
    qCInfo(lcMouseOperations) << "window" << hit.windowNumber << "did not take" << action << "from its title bar";
  return err == AXError::Success;
}

void MouseOperationController::titleBarMenu(const TitleBarHit& hit, const WindowScreen& screen, std::int32_t action,
                                            bool held) {
  WindowOperation::MouseOperationMenuRequest request;
  request.pointer = hit.pointer;
  request.windowRect = hit.windowFrame;
  request.windowScreenRect = screen.targetFrame;
  request.windowVisibleScreenRect = screen.targetVisible;
  request.windowScreenID = screen.targetID;
  request.windowID = hit.windowNumber;
  request.pid = hit.pid;
  request.child = titleBarMovementParent(hit.windowNumber) != 0;
  request.resizable = model_.isResizable(hit.window, hit.windowNumber);
  request.element = hit.window;
  request.atWindowCorner = false;
  request.clickThrough = held && executeLeftMouseUp(hit.pointer, true);
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kMenuDelay, [this, alive, request, action] {
    if (!alive.lock() || !engine_) return;
    if (action == 11) engine_->windowOperationMouseOperation(request);
    else engine_->windowOperationPresetMouseOperation(request);
  });
}

// ---- the size-only restore

bool MouseOperationController::titleBarSizeOnlyRestore(const TitleBarHit& hit, const WindowScreen& screen, bool held,
                                                       bool keepPosition) {
  const std::string key = std::to_string(hit.windowNumber);
  platform::PlistDictionary entry;
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    const auto& list = model_.windowRectListDict();
    const auto it = list.find(key);
    if (it == list.end()) return false;
    entry = it->second.toDictionary();
  }
  const Rect W = hit.windowFrame;
  const Rect O = WindowOperation::recordRect(entry, "rect");
  if (platform::rectIsEmpty(O) || !model_.isResizable(hit.window, hit.windowNumber)) return false;
  if (std::fabs(W.size.width - O.size.width) < 1 && std::fabs(W.size.height - O.size.height) < 1) return false;
  // On the display the window is on now; the left edge or the pointer keeps its place.
  const Rect F = screen.currentFrame, V = screen.currentVisible;
  Rect R = O;
  R.origin.y = W.minY();
  R.origin.x =
      keepPosition ? W.minX() : titleBarRound(hit.pointer.x - (hit.pointer.x - W.minX()) * R.size.width / W.size.width);
  const bool dock = MyMethod::dockKeptClear();
  const double right = V.maxX() - (dock && std::fabs(F.maxX() - V.maxX()) > 10 ? 1 : 0);
  if (R.maxX() > right) R.origin.x = right - R.size.width;
  const double left = V.minX() + (dock && std::fabs(F.minX() - V.minX()) > 10 ? 1 : 0);
  if (R.minX() < left) R.origin.x = left;
  if (R.minY() < V.minY()) R.origin.y = V.minY();
  if (!platform::rectIntersectsRect(R, F)) R.origin = V.origin;

  if (held && executeLeftMouseUp(hit.pointer, true)) {
    platform::runtime().sleep(0.01);
    executeLeftMouseDownInMOBackgroundPanel();
  }
  if (!titleBarRestoreFrame(hit.pid, hit.window, R, W, F, V)) {
    qCInfo(lcMouseOperations) << "window" << hit.windowNumber << "kept its size at a size-only restore";
    return false;
  }
  const Rect N = MyMethod::getWindowRefRect(hit.window);
  if (platform::rectIsEmpty(N)) return true;
  core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
  auto& list = model_.windowRectListDict();
  const auto it = list.find(key);
  // Restored on the display it stands on rather than the one holding its space: that display
  // remembers the frame the window left.
  if (screen.currentID != screen.targetID) {
    WindowOperation::HistoryStep step;
    step.pid = hit.pid;
    step.before = W;
    step.beforeScreenID = screen.targetID;
    step.beforeScreenRect = screen.targetFrame;
    step.beforeVisibleScreenRect = screen.targetVisible;
    step.after = N;
    WindowOperation::recordDisplayMove(model_.moveDisplayWindowRectListDict(), key,
                                       it == list.end() ? nullptr : &it->second.toDictionary(), step);
  }
  if (it == list.end() || titleBarMatches(W, N)) return true;
  // The next full restore comes back here.
  platform::PlistDictionary now = it->second.toDictionary();
  now["snapRestore"] = PlistValue::boolean(true);
  now["snapRect"] = WindowOperation::rectValue(W);
  now["snapScreenID"] = PlistValue::integer(screen.targetID);
  it->second = PlistValue::dictionary(std::move(now));
  return true;
}

bool MouseOperationController::titleBarSizeOnlyCustomFrame(const TitleBarHit& hit, const WindowScreen& screen,
                                                           bool held, bool keepPosition) {
  if (!model_.isResizable(hit.window, hit.windowNumber)) return false;
  const auto list = model_.WindowOperationCustomizeAppList();
  if (!list) return false;
  const WindowOperation::CustomFrameEntry e =
      WindowOperation::customFrameEntryForApplication(*list, hit.bundlePath, platform::workspace().homeDirectory());
  if (e.modeType < 0) return false;
  WindowOperation::CustomFrameSettings settings;
  settings.marginOn = prefs_.FlagWindowOperationMargin();
  settings.margin = prefs_.WindowOperationMargin();
  settings.paddingOn = prefs_.FlagWindowOperationPadding();
  settings.padding = prefs_.WindowOperationPadding();
  settings.stageManagerFixCenter = prefs_.FlagWindowOperationStageManagerMarginFixCenter();
  const Rect W = hit.windowFrame;
  const Rect A = screen.targetFrame, V = screen.targetVisible;
  const WindowOperation::CustomFrameTarget target = WindowOperation::customFrameTarget(
      e, W, A, V, e.ignoreMargin ? 0.0 : prefs_.stageManagerMargin(A), settings, std::nullopt, true);
  if (!target.frame) return false;
  // The history records the frame the window took, also when it stood at the custom frame already.
  auto record = [this, &hit, &screen, &W, &e, &target](const Rect& N) {
    WindowOperation::HistoryStep step;
    step.pid = hit.pid;
    step.before = W;
    step.beforeScreenID = screen.targetID;
    step.after = N;
    step.afterScreenID = screen.targetID;
    step.marginRect = target.margin.rect;
    step.type = e.variableType ? MyMethod::windowRectType(N, target.margin.rect, e.ignoreMargin) + 1000
                               : (e.ignoreMargin ? 45 : 5);
    step.manual = true;
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    WindowOperation::recordHistoryStep(model_.windowRectListDict(), model_.moveDisplayWindowRectListDict(),
                                       std::to_string(hit.windowNumber), step);
  };
  Rect T = *target.frame;
  if (std::fabs(T.size.width - W.size.width) < 1 && std::fabs(T.size.height - W.size.height) < 1) {
    if (titleBarMatches(T, W)) record(W);
    return false;
  }
  auto placeX = [&hit, &W, &V, keepPosition](double width) {
    double x =
        keepPosition ? W.minX() : titleBarRound(hit.pointer.x - (hit.pointer.x - W.minX()) * width / W.size.width);
    if (x + width > V.maxX()) x = V.maxX() - width;
    return std::max(x, V.minX());
  };
  T.origin = Point{placeX(T.size.width), W.minY()};
  if (held && executeLeftMouseUp(hit.pointer, true)) {
    platform::runtime().sleep(0.01);
    executeLeftMouseDownInMOBackgroundPanel();
  }
  // The current space of the display whose frames were given, when each display has its own.
  std::optional<std::int64_t> space;
  if (MyMethod::isSeparateSpaces())
    space = MyMethod::currentSpaceOfDisplay(MyMethod::managedDisplaySpacesArray(), screen.targetID);
  if (!titleBarRestoreFrame(hit.pid, hit.window, T, W, A, V)) {
    qCInfo(lcMouseOperations) << "window" << hit.windowNumber << "kept its size at its custom frame's size";
    return false;
  }
  // An application that rounds the size: the pointer's share is kept for the size it took.
  Rect N = MyMethod::getWindowRefRect(hit.window);
  if (!platform::rectIsEmpty(N)) {
    const double x = placeX(N.size.width);
    if (std::fabs(x - T.minX()) >= 1 || std::fabs(N.minY() - W.minY()) >= 1) {
      MyMethod::setWindowRefPosition(hit.window, Point{x, W.minY()});
      N = MyMethod::getWindowRefRect(hit.window);
    }
  }
  if (space) MyMethod::moveWindowIntoSpace(hit.windowNumber, static_cast<std::uint64_t>(*space));
  if (!platform::rectIsEmpty(N)) record(N);
  return true;
}

bool MouseOperationController::titleBarReturnFromSizeOnlyRestore(const TitleBarHit& hit, const WindowScreen& screen,
                                                                 bool) {
  const std::string key = std::to_string(hit.windowNumber);
  platform::PlistDictionary entry;
  {
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    const auto& list = model_.windowRectListDict();
    const auto it = list.find(key);
    if (it == list.end()) return false;
    entry = it->second.toDictionary();
  }
  const auto snap = entry.find("snapRestore");
  if (snap == entry.end() || !snap->second.toBool() || entry.find("snapRect") == entry.end()) return false;
  const Rect R = WindowOperation::recordRect(entry, "snapRect");
  const Rect W = hit.windowFrame;
  // The display the frame was on, when it is still there.
  const std::int32_t S = static_cast<std::int32_t>(entry.count("snapScreenID") ? entry.at("snapScreenID").toInt(0) : 0);
  Rect F = screen.currentFrame, V = screen.currentVisible;
  for (const DisplayFrames& d : displays())
    if (d.id == S) F = d.frame, V = d.visibleFrame;
  // Worked on a copy: the history changes only once the frame is written.
  platform::PlistDictionary changed = entry;
  changed["beforeRect"] = WindowOperation::rectValue(W);
  changed["beforeVisibleScreenMarginRect"] = WindowOperation::rectValue(screen.targetVisible);
  changed["beforeScreenID"] = PlistValue::integer(screen.targetID);
  changed["beforeType"] = PlistValue::integer(0);
  changed["beforeManual"] = PlistValue::boolean(false);
  changed["snapRestore"] = PlistValue::boolean(false);
  changed.erase("snapRect");
  changed.erase("snapScreenID");
  if (titleBarMatches(R, W) || !model_.isResizable(hit.window, hit.windowNumber) ||
      !titleBarRestoreFrame(hit.pid, hit.window, R, W, F, V))
    return false;
  core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
  model_.windowRectListDict()[key] = PlistValue::dictionary(std::move(changed));
  return true;
}

}  // namespace mouse_operations
