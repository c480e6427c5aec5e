#include "core/model/window_lookups.h"

#include <string>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"

namespace core {

using platform::AXElement;
using platform::AXError;
using platform::Rect;

int displayIndexForWindowFrame(const Rect& window, const std::vector<Rect>& displays) {
  int chosen = -1;
  double best = 0;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const Rect overlap = platform::rectIntersection(displays[i], window);
    const double area = platform::rectIsNull(overlap) ? 0 : overlap.width() * overlap.height();
    if (area > best) {
      best = area;
      chosen = static_cast<int>(i);
    }
  }
  if (chosen >= 0) return chosen;
  float nearest = 0;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const float dx = static_cast<float>(window.origin.x - displays[i].origin.x);
    const float dy = static_cast<float>(window.origin.y - displays[i].origin.y);
    const float d = dx * dx + dy * dy;
    if (i == 0 || d < nearest) {
      nearest = d;
      chosen = static_cast<int>(i);
    }
  }
  return chosen;
}

AXElement Model::windowElementWithWindowID(std::int32_t windowID, std::int32_t pid) {
  if (windowID < 1 || pid < 1) return {};
  platform::Accessibility& ax = platform::accessibility();
  const AXElement app = ax.createApplication(pid);
  // A hung application must not block the feature that asks.
  ax.setMessagingTimeout(app, 0.1);
  const auto wanted = static_cast<std::uint32_t>(windowID);
  auto numberOf = [&ax](const AXElement& e, std::uint32_t& n) { return ax.getWindow(e, n) == AXError::Success; };
  AXElement found;
  std::vector<AXElement> windows;
  if (platform::axCopyElements(ax, app, "AXWindows", windows) == AXError::Success) {
    for (const AXElement& w : windows) {
      std::uint32_t n = 0;
      if (numberOf(w, n) && n == wanted) {
        found = w;
        break;
      }
    }
  }
  if (!found) {
    AXElement focused;
    std::uint32_t n = 0;
    if (platform::axCopyElement(ax, app, "AXFocusedWindow", focused) == AXError::Success && numberOf(focused, n) &&
        n == wanted)
      found = focused;
  }
  if (found) {
    SemaphoreLock lock(*semaphore_windowElementDict_);
    windowElementDict_[std::to_string(windowID)] = WindowElementEntry{found, pid};
  }
  return found;
}

AXElement Model::cachedWindowElement(std::int32_t windowID, std::int32_t pid) {
  AXElement element;
  {
    SemaphoreLock lock(*semaphore_windowElementDict_);
    if (auto it = windowElementDict_.find(std::to_string(windowID)); it != windowElementDict_.end())
      element = it->second.element;
  }
  if (element) {
    platform::Accessibility& ax = platform::accessibility();
    ax.setMessagingTimeout(element, 0.01);
    platform::AXValue role;
    if (ax.copyAttributeValue(element, "AXRole", role) != AXError::InvalidUIElement) {
      ax.setMessagingTimeout(element, 3.0);
      return element;
    }
    SemaphoreLock lock(*semaphore_windowElementDict_);
    windowElementDict_.erase(std::to_string(windowID));
  }
  return windowElementWithWindowID(windowID, pid);
}

bool Model::isResizable(const AXElement& element, std::int32_t windowID) {
  bool settable = false;
  if (platform::accessibility().isAttributeSettable(element, "AXSize", settable) != AXError::Success) return false;
  if (windowID >= 1) {
    SemaphoreLock lock(*semaphore_windowIsResizableDict_);
    windowIsResizableDict_[std::to_string(windowID)] = settable;
  }
  return settable;
}

Rect Model::frontmostFocusedWindowRect(std::int32_t pid, Rect& screenRect, Rect& visibleScreenRect) {
  if (pid < 1) return Rect();
  platform::Accessibility& ax = platform::accessibility();
  platform::Screens& screens = platform::screens();
  AXElement focused;
  if (platform::axCopyElement(ax, ax.createApplication(pid), "AXFocusedWindow", focused) != AXError::Success)
    return Rect();

  std::string role;
  if (pid == finderPID.load() && platform::axCopyString(ax, focused, "AXRole", role) == AXError::Success &&
      role == "AXScrollArea") {
    // The Finder's desktop has the focus: the main screen stands for the window.
    updateFrontmostFocusedWindowDict(pid, 0, true);
    const auto main = screens.mainScreen();
    const Rect frame = main ? main->frame : Rect();
    if (platform::rectIsEmpty(frame)) return frame;
    screenRect = frame;
    visibleScreenRect = main->visibleFrame;
    return frame;
  }

  std::uint32_t windowID = 0;
  if (ax.getWindow(focused, windowID) != AXError::Success) windowID = 0;
  if (windowID != 0) updateFrontmostFocusedWindowDict(pid, windowID, false);

  const Rect frame = MyMethod::convertRectFlipped(MyMethod::getWindowRefRect(focused));
  if (platform::rectIsEmpty(frame)) return frame;

  const std::vector<platform::ScreenInfo> all = screens.screens();
  if (windowID != 0 && MyMethod::isSeparateSpaces()) {
    // With separate spaces the display that owns the window's space wins over the overlap.
    const auto spaces = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceAll, {windowID});
    if (!spaces.empty()) {
      for (const MyMethod::ManagedSpaceRecord& r : MyMethod::managedDisplaySpacesArray()) {
        if (r.id64 != static_cast<std::int64_t>(spaces.front())) continue;
        for (const platform::ScreenInfo& s : all) {
          if (static_cast<std::int32_t>(s.displayId) == r.displayID) {
            screenRect = s.frame;
            visibleScreenRect = s.visibleFrame;
            break;
          }
        }
        break;
      }
    }
  }
  if (platform::rectIsEmpty(visibleScreenRect)) {
    std::vector<Rect> frames;
    for (const platform::ScreenInfo& s : all) frames.push_back(s.frame);
    const int i = displayIndexForWindowFrame(frame, frames);
    if (i >= 0) {
      screenRect = all[static_cast<std::size_t>(i)].frame;
      visibleScreenRect = all[static_cast<std::size_t>(i)].visibleFrame;
    }
  }
  return frame;
}

}  // namespace core
