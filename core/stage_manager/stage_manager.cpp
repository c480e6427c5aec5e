#include "core/stage_manager/stage_manager.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/workspace.h"

namespace MyMethod {

using platform::AXElement;
using platform::AXError;
using platform::Rect;

namespace {

constexpr const char* kWindowManagerBundle = "com.apple.WindowManager";

std::optional<AXElement> windowManagerElement() {
  const auto apps = platform::workspace().runningApplications(kWindowManagerBundle);
  if (apps.empty() || apps.front().pid <= 0) return std::nullopt;
  return platform::accessibility().createApplication(apps.front().pid);
}

// "AXWindowsIDs" of an entry; empty when unreadable.
std::vector<std::int32_t> windowIDs(const AXElement& button) {
  platform::AXValue v;
  std::vector<std::int32_t> out;
  if (platform::accessibility().copyAttributeValue(button, "AXWindowsIDs", v) != AXError::Success) return out;
  if (auto numbers = v.numbers())
    for (double n : *numbers) out.push_back(static_cast<std::int32_t>(n));
  return out;
}

// Walks every entry of every list of every strip; the visitor returns false to end the walk.
void forEachEntry(const std::function<bool(const AXElement& button)>& visit) {
  const auto wm = windowManagerElement();
  if (!wm) return;
  for (const AXElement& strip : windowManagerChildrenWithRole(*wm, "AXGroup"))
    for (const AXElement& list : windowManagerChildrenWithRole(strip, "AXList"))
      for (const AXElement& button : windowManagerChildrenWithRole(list, "AXButton"))
        if (!visit(button)) return;
}

SideStageRecord recordFor(const AXElement& button) {
  SideStageRecord r;
  r.element = button;
  r.rect = convertRectFlipped(getWindowRefRect(button));
  const auto ids = windowIDs(button);
  for (std::int32_t id : ids)
    if (id > 0) r.windowIDSet.insert(id);
  r.frontmostWindowID = !ids.empty() && ids.front() > 0 ? ids.front() : 0;
  return r;
}

}  // namespace

std::vector<AXElement> windowManagerChildrenWithRole(const AXElement& parent, const char* role, bool* readable) {
  platform::Accessibility& ax = platform::accessibility();
  std::vector<AXElement> children, out;
  const bool ok = platform::axCopyElements(ax, parent, "AXChildren", children) == AXError::Success;
  if (readable) *readable = ok;
  for (const AXElement& c : children) {
    std::string r;
    if (platform::axCopyString(ax, c, "AXRole", r) == AXError::Success && r == role) out.push_back(c);
  }
  return out;
}

std::vector<SideStageRecord> windowManagerStageArray(const Rect& display) {
  std::vector<SideStageRecord> out;
  const auto wm = windowManagerElement();
  if (!wm) return out;
  const bool filter = !platform::rectIsEmpty(display);
  for (const AXElement& strip : windowManagerChildrenWithRole(*wm, "AXGroup")) {
    if (filter) {
      const Rect f = getWindowRefRect(strip);
      if (platform::rectIsEmpty(f)) continue;
      const platform::Point centre{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
      if (!platform::rectContainsPoint(display, centre)) continue;
    }
    const auto lists = windowManagerChildrenWithRole(strip, "AXList");
    if (lists.empty()) continue;
    for (const AXElement& button : windowManagerChildrenWithRole(lists.front(), "AXButton"))
      out.push_back(recordFor(button));
    break;
  }
  return out;
}

std::set<std::int32_t> windowManagerSideStageWindowIDSet() {
  std::set<std::int32_t> out;
  forEachEntry([&](const AXElement& button) {
    for (std::int32_t id : windowIDs(button))
      if (id > 0) out.insert(id);
    return true;
  });
  return out;
}

bool windowManagerWindowIsSideStage(std::int32_t windowID) {
  bool found = false;
  forEachEntry([&](const AXElement& button) {
    const auto ids = windowIDs(button);
    found = std::find(ids.begin(), ids.end(), windowID) != ids.end();
    return !found;
  });
  return found;
}

int windowManagerAddWindowToStage(std::int32_t windowID, const AXElement& element) {
  platform::Accessibility& ax = platform::accessibility();
  int result = 0;
  forEachEntry([&](const AXElement& button) {
    const auto ids = windowIDs(button);
    const auto at = std::find(ids.begin(), ids.end(), windowID);
    if (at == ids.end()) return true;
    if (at == ids.begin()) {
      if (ax.performAction(button, "AXAddToStage") == AXError::Success) result = 1;
      return false;
    }
    if (!element) return true;

    int pid = 0;
    const auto front = platform::workspace().frontmostApplication();
    if (ax.getPid(element, pid) == AXError::Success && pid > 0 && front && front->pid == pid) {
      // The frontmost application would raise its focused window over ours again; raise both,
      // and let the caller add the entry once the strip shows the window in front.
      AXElement focused;
      if (platform::axCopyElement(ax, ax.createApplication(pid), "AXFocusedWindow", focused) == AXError::Success &&
          ax.performAction(element, "AXRaise") == AXError::Success &&
          ax.performAction(focused, "AXRaise") == AXError::Success)
        result = -1;
      return true;
    }

    if (ax.performAction(element, "AXRaise") == AXError::InvalidUIElement) return true;
    // The strip follows a raise only after a moment.
    for (int check = 1; check <= 10; ++check) {
      const auto now = windowIDs(button);
      if (!now.empty() && now.front() == windowID) {
        if (ax.performAction(button, "AXAddToStage") == AXError::Success) result = 1;
        return false;
      }
      if (check < 10) platform::runtime().sleep(0.02);
    }
    return true;
  });
  return result;
}

}  // namespace MyMethod
