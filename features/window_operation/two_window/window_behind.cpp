#include "features/window_operation/two_window/window_behind.h"

#include <string>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/window_lookups.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/window_server.h"

namespace WindowOperation {

using platform::AXElement;
using platform::AXError;
using platform::Rect;

namespace {

Rect behindServerBounds(platform::WindowServer& server, platform::WindowNumber number) {
  Rect bounds;
  if (server.getWindowBounds(number, bounds) != platform::CGError::Success) return Rect();
  return bounds;
}

// A cached element that still answers, else a fresh look-up through the application.
AXElement behindElement(core::Model& model, std::int32_t number, std::int32_t pid) {
  platform::Accessibility& ax = platform::accessibility();
  const std::string key = std::to_string(number);
  AXElement cached;
  {
    core::SemaphoreLock lock(model.semaphore_windowElementDict());
    const auto it = model.windowElementDict().find(key);
    if (it != model.windowElementDict().end()) cached = it->second.element;
  }
  if (cached) {
    // A stale entry must cost little: a short time-out for the test, the usual one after.
    ax.setMessagingTimeout(cached, 0.01);
    std::string role;
    if (platform::axCopyString(ax, cached, "AXRole", role) == AXError::InvalidUIElement) {
      core::SemaphoreLock lock(model.semaphore_windowElementDict());
      model.windowElementDict().erase(key);
      cached = AXElement();
    } else {
      ax.setMessagingTimeout(cached, 3.0);
    }
  }
  if (cached) return cached;
  return model.windowElementWithWindowID(number, pid);
}

bool behindIsResizable(core::Model& model, const AXElement& element, std::int32_t number) {
  const std::string key = std::to_string(number);
  {
    core::SemaphoreLock lock(model.semaphore_windowIsResizableDict());
    const auto it = model.windowIsResizableDict().find(key);
    if (it != model.windowIsResizableDict().end()) return it->second;
  }
  bool settable = false;
  if (platform::accessibility().isAttributeSettable(element, "AXSize", settable) != AXError::Success) return false;
  core::SemaphoreLock lock(model.semaphore_windowIsResizableDict());
  model.windowIsResizableDict()[key] = settable;
  return settable;
}

}  // namespace

std::int32_t windowBehindScreenID(std::int32_t number, const Rect& frame, bool isSeparateSpaces,
                                  const std::vector<ScreenRecord>& screens) {
  if (screens.empty()) return 0;
  if (isSeparateSpaces) {
    const auto spaces = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent,
                                                                      {static_cast<platform::WindowNumber>(number)});
    if (!spaces.empty()) {
      for (const ScreenRecord& s : screens) {
        if (s.spaceID == spaces.front()) return s.screenID;
      }
    }
  }
  std::vector<Rect> frames;
  frames.reserve(screens.size());
  for (const ScreenRecord& s : screens) frames.push_back(MyMethod::convertRectFlipped(s.screenRect));
  const int index = core::displayIndexForWindowFrame(frame, frames);
  return index < 0 ? 0 : screens[static_cast<std::size_t>(index)].screenID;
}

std::optional<TwoWindowEntry> windowBehindFocusedWindow(core::Model& model, std::int32_t focusedNumber,
                                                        std::int32_t screenID, bool isSeparateSpaces,
                                                        const std::vector<ScreenRecord>& screens,
                                                        const std::function<bool(std::int32_t)>& isOwnTitledWindow) {
  platform::WindowServer& server = platform::windowServer();
  const auto list = server.windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  const bool stageManager = model.WindowManagerGloballyEnabled();
  const bool hasWindowManager = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
  bool behind = false;
  for (const platform::WindowInfo& info : list) {
    const auto number = static_cast<std::int32_t>(info.number);
    if (info.layer < 0 || info.layer > 9 || number <= 0 || static_cast<float>(info.alpha) <= 0) continue;
    if (hasWindowManager && info.ownerName == "WindowManager") continue;
    if (!behind) {
      behind = number == focusedNumber;
      continue;
    }
    if (info.ownerPid == model.orvanPID.load() && !(isOwnTitledWindow && isOwnTitledWindow(number))) continue;
    Rect frame = behindServerBounds(server, info.number);
    if (stageManager && info.layer == 0 && !MyMethod::rectsNearlyEqual(info.bounds, frame, 1.0, 1.0)) frame = Rect();
    if (platform::rectIsEmpty(frame)) continue;
    if (windowBehindScreenID(number, frame, isSeparateSpaces, screens) != screenID) continue;
    const AXElement element = behindElement(model, number, info.ownerPid);
    if (!element) continue;
    if (platform::rectIsEmpty(behindServerBounds(server, info.number))) continue;
    platform::PlistValue parent;
    const bool child =
        server.copyWindowProperty(info.number, "kCGSMovementParent", parent) == platform::CGError::Success &&
        parent.toInt() != 0;
    const bool resizable = behindIsResizable(model, element, number);
    if (child && !resizable) continue;
    return TwoWindowEntry{element, info.ownerPid, number, child, resizable, frame};
  }
  return std::nullopt;
}

}  // namespace WindowOperation
