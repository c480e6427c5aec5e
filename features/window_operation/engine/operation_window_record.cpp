#include "features/window_operation/engine/operation_window_record.h"

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/model/window_lookups.h"
#include "core/spaces/spaces.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"

namespace WindowOperation {

namespace {

using platform::AXElement;
using platform::AXError;
using platform::Rect;

std::int32_t windowNumberOf(platform::Accessibility& ax, const AXElement& element) {
  std::uint32_t number = 0;
  if (ax.getWindow(element, number) != AXError::Success) return 0;
  return static_cast<std::int32_t>(number);
}

// The parent a sheet or drawer moves with; 0 for a window of its own.
std::int32_t movementParentOf(std::int32_t number) {
  platform::PlistValue value;
  if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSMovementParent",
                                                  value) != platform::CGError::Success) {
    return 0;
  }
  return static_cast<std::int32_t>(value.toInt());
}

// Shown, not transparent, a window, and readable as not in full screen.
bool qualifies(platform::Accessibility& ax, const AXElement& element, std::int32_t number) {
  const auto listed = platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                                                        static_cast<platform::WindowNumber>(number));
  bool shown = false;
  for (const platform::WindowInfo& info : listed) {
    if (static_cast<std::int32_t>(info.number) == number) shown = info.isOnscreen && info.alpha > 0;
  }
  if (!shown) return false;
  std::string role;
  if (platform::axCopyString(ax, element, "AXRole", role) != AXError::Success || role != "AXWindow") return false;
  bool fullScreen = true;
  return platform::axCopyBool(ax, element, "AXFullScreen", fullScreen) == AXError::Success && !fullScreen;
}

struct Target {
  AXElement element;
  std::int32_t number = 0;
  bool child = false;
  bool resizable = false;
};

std::optional<Target> findTarget(platform::Accessibility& ax, std::int32_t pid, core::Model& model) {
  const AXElement application = ax.createApplication(pid);
  AXElement focused;
  if (platform::axCopyElement(ax, application, "AXFocusedWindow", focused) != AXError::Success) return std::nullopt;
  const std::int32_t number = windowNumberOf(ax, focused);
  if (number == 0) return std::nullopt;
  const std::int32_t parent = movementParentOf(number);
  if (qualifies(ax, focused, number)) {
    const bool resizable = model.isResizable(focused, number);
    if (parent == 0) return Target{focused, number, false, resizable};
    // A sheet or drawer that can be resized is its own target; a fixed one stands for its parent.
    if (resizable) return Target{focused, number, true, resizable};
  } else if (parent == 0) {
    return std::nullopt;
  }
  std::vector<AXElement> windows;
  if (platform::axCopyElements(ax, application, "AXWindows", windows) != AXError::Success) return std::nullopt;
  for (const AXElement& window : windows) {
    if (windowNumberOf(ax, window) != parent) continue;
    if (!qualifies(ax, window, parent)) return std::nullopt;
    return Target{window, parent, false, model.isResizable(window, parent)};
  }
  return std::nullopt;
}

}  // namespace

std::optional<OperationWindowRecord> windowOperationFrontmostFocusedWindowDict(std::int32_t pid,
                                                                               const OperationWindowContext& context) {
  if (!context.model || pid <= 0) return std::nullopt;
  core::Model& model = *context.model;
  platform::Accessibility& ax = platform::accessibility();
  const std::optional<Target> target = findTarget(ax, pid, model);
  if (!target) return std::nullopt;

  OperationWindowRecord record;
  record.element = target->element;
  record.pid = pid;
  record.windowID = target->number;
  record.child = target->child;
  record.isResizable = target->resizable;
  record.windowRect = MyMethod::getWindowRefRect(target->element);
  // Operations never act on Zentile's own panels.
  if (pid == model.orvanPID.load() && record.windowID > 0 && context.isOwnUntitledWindow &&
      context.isOwnUntitledWindow(record.windowID)) {
    return std::nullopt;
  }
  if (platform::rectIsEmpty(record.windowRect) || record.windowID <= 0) return std::nullopt;

  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  record.isSeparateSpaces = MyMethod::isSeparateSpaces();
  platform::WindowServer& server = platform::windowServer();
  std::vector<MyMethod::ManagedSpaceRecord> managed;
  if (record.isSeparateSpaces) managed = MyMethod::managedDisplaySpacesArray();
  if (!managed.empty()) {
    // The display that shows the window's space holds it, wherever its frame lies.
    const auto spaces =
        server.copySpacesForWindows(platform::kCGSSpaceAll, {static_cast<platform::WindowNumber>(record.windowID)});
    for (const MyMethod::ManagedSpaceRecord& space : managed) {
      if (spaces.empty() || space.id64 != static_cast<std::int64_t>(spaces.front())) continue;
      for (const platform::ScreenInfo& screen : screens) {
        if (static_cast<std::int32_t>(screen.displayId) != space.displayID) continue;
        record.windowScreenRect = MyMethod::convertRectFlipped(screen.frame);
        record.windowVisibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
        record.windowScreenID = static_cast<std::int32_t>(screen.displayId);
        break;
      }
      break;
    }
  }
  if (platform::rectIsEmpty(record.windowVisibleScreenRect)) {
    // By geometry: the largest overlap, else the nearest top-left corner.
    std::vector<Rect> frames;
    for (const platform::ScreenInfo& screen : screens) frames.push_back(MyMethod::convertRectFlipped(screen.frame));
    const int index = core::displayIndexForWindowFrame(record.windowRect, frames);
    if (index >= 0) {
      const platform::ScreenInfo& screen = screens[static_cast<std::size_t>(index)];
      record.windowScreenRect = frames[static_cast<std::size_t>(index)];
      record.windowVisibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
      record.windowScreenID = static_cast<std::int32_t>(screen.displayId);
    }
  }
  if (platform::rectIsEmpty(record.windowScreenRect)) return std::nullopt;

  record.screenListArray = screenListArray(screens, record.isSeparateSpaces, model, context.currentDisplayOrder());
  return record;
}

}  // namespace WindowOperation
