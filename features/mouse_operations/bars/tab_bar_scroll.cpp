// Scrolling over another application's tab bar selects the previous or next tab through the
// accessibility interface (its tab group's tabs, or their radio-button children, and the press).
#include <algorithm>

#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/mouse_operations/bars/tab_target.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/workspace.h"

namespace mouse_operations {

using platform::AXElement;
using platform::AXError;
using platform::Point;
using platform::Rect;

namespace {

constexpr double kTabAfterEndInterval = 0.1;
constexpr double kTabNoMergeInterval = -0.1;

std::string tabRoleOf(platform::Accessibility& ax, const AXElement& e) {
  std::string r;
  if (platform::axCopyString(ax, e, "AXRole", r) != AXError::Success) r.clear();
  return r;
}

bool tabGroupLike(platform::Accessibility& ax, const AXElement& e, bool safari) {
  const std::string r = tabRoleOf(ax, e);
  if (r == "AXTabGroup") return true;
  if (safari && MyMethod::systemVersion() >= 1100 && r == "AXOpaqueProviderGroup") return true;
  if (r != "AXGroup") return false;
  long count = 0;
  return ax.getAttributeValueCount(e, "AXTabs", count) == AXError::Success && count >= 2;
}

// Whether the tab's own value says it is the selected one.
bool tabIsCurrent(platform::Accessibility& ax, const AXElement& tab) {
  platform::AXValue v;
  if (ax.copyAttributeValue(tab, "AXValue", v) != AXError::Success) return false;
  if (auto b = v.type() == platform::AXValue::Type::Boolean ? v.boolean() : std::nullopt) return *b;
  if (auto n = v.type() == platform::AXValue::Type::Number ? v.number() : std::nullopt) return *n == 1;
  return false;
}

bool tabInclusive(const Rect& r, Point p) {
  return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

}  // namespace

void MouseOperationController::mouseOperationTabBarScrollWheel(const AXElement& element, const std::string& role,
                                                               std::int32_t pid, double delta, double conversion,
                                                               Point pointer) {
  auto& ax = platform::accessibility();
  const auto app = platform::workspace().runningApplication(pid);
  if (!app) return;
  if (!app->bundlePath.empty()) {
    core::SemaphoreLock lock(model_.semaphore_notTabScrollAppPathArray());
    const auto& excluded = model_.notTabScrollAppPathArray();
    if (std::find(excluded.begin(), excluded.end(), app->bundlePath) != excluded.end()) return;
  }
  const bool safari = app->bundleIdentifier == "com.apple.Safari";
  const bool chrome = app->bundleIdentifier == "com.google.Chrome";

  AXElement group;
  if (role == "AXTabGroup") {
    group = element;
  } else {
    AXElement parent;
    if (platform::axCopyElement(ax, element, "AXParent", parent) != AXError::Success || !parent) return;
    if (tabGroupLike(ax, parent, safari)) {
      group = parent;
    } else {
      AXElement grand;
      if (platform::axCopyElement(ax, parent, "AXParent", grand) == AXError::Success && grand &&
          tabGroupLike(ax, grand, safari))
        group = grand;
    }
  }
  if (!group) return;
  if (safari) {
    AXElement p, gp;
    const bool hasP = platform::axCopyElement(ax, group, "AXParent", p) == AXError::Success && p;
    const bool hasGp = hasP && platform::axCopyElement(ax, p, "AXParent", gp) == AXError::Success && gp;
    const bool windowed = !hasP || tabRoleOf(ax, p) == "AXWindow" || !hasGp || tabRoleOf(ax, gp) == "AXWindow" ||
                          tabRoleOf(ax, gp) == "AXToolbar";
    if (!windowed) return;
  }
  Rect frame = MyMethod::getWindowRefRect(group);
  if (chrome) {
    AXElement window, close;
    if (platform::axCopyElement(ax, group, "AXWindow", window) != AXError::Success || !window ||
        platform::axCopyElement(ax, window, "AXCloseButton", close) != AXError::Success || !close ||
        frame.minY() > MyMethod::getWindowRefRect(close).maxY())
      frame = Rect();
  }
  if (!tabInclusive(frame, pointer) || platform::rectIsEmpty(frame)) return;

  std::vector<AXElement> tabs;
  std::optional<int> current;
  Rect strip;
  if (platform::axCopyElements(ax, group, "AXTabs", tabs) == AXError::Success) {
    if (tabs.size() < 2) return;
    AXElement selected;
    if (platform::axCopyElement(ax, group, "AXValue", selected) == AXError::Success && selected) {
      const auto it = std::find(tabs.begin(), tabs.end(), selected);
      if (it != tabs.end()) current = static_cast<int>(it - tabs.begin());
    } else {
      for (std::size_t i = 0; i < tabs.size() && !current; ++i)
        if (tabIsCurrent(ax, tabs[i])) current = static_cast<int>(i);
    }
    if (!current) return;
    const Rect first = MyMethod::getWindowRefRect(tabs.front());
    const Rect last = MyMethod::getWindowRefRect(tabs.back());
    if (platform::rectIsEmpty(first) || platform::rectIsEmpty(last)) return;
    // A vertical list is hit along the whole column of its tabs.
    if (first.minX() == last.minX() && first.minY() != last.minY())
      strip = Rect(first.minX(), frame.minY(), first.size.width, frame.size.height);
    else strip = Rect(frame.minX(), first.minY(), frame.size.width, first.size.height);
  } else if (safari || chrome) {
    std::vector<AXElement> kids;
    if (platform::axCopyElements(ax, group, "AXChildren", kids) != AXError::Success) return;
    for (const AXElement& k : kids) {
      if (tabRoleOf(ax, k) != "AXRadioButton") continue;
      platform::AXValue v;
      if (ax.copyAttributeValue(k, "AXValue", v) != AXError::Success || v.type() != platform::AXValue::Type::Boolean)
        continue;
      if (!current && *v.boolean()) current = static_cast<int>(tabs.size());
      tabs.push_back(k);
    }
    if (tabs.size() < 2 || !current) return;
    const Rect first = MyMethod::getWindowRefRect(tabs.front());
    if (platform::rectIsEmpty(first)) return;
    strip = Rect(frame.minX(), first.minY(), frame.size.width, first.size.height);
  } else {
    return;
  }
  if (platform::rectIsEmpty(strip) || !tabInclusive(strip, pointer)) return;

  bool atEnd = false;
  platform::runtime().syncMain([&] { atEnd = scroll_.run.runningScrollWheel; });
  const int n = static_cast<int>(tabs.size());
  const std::optional<int> target = tabTarget(n, *current, delta, conversion, atEnd, false);
  const bool pressed =
      target && ax.performAction(tabs[static_cast<std::size_t>(*target)], "AXPress") == AXError::Success;
  qCDebug(lcMouseOperations) << "tab-bar scroll of pid" << pid << "from tab" << *current << "to"
                             << (target ? *target : -1) << (pressed ? "selected" : "not selected");
  platform::runtime().syncMain([&] {
    if (!pressed) {
      scroll_.mouseOperationScrollWheelTimeInterval = kTabAfterEndInterval;
      return;
    }
    scroll_.run.runningScrollWheel = tabStepReachedEnd(n, *target, delta);
    scroll_.mouseOperationScrollWheelTimeInterval =
        scroll_.run.runningScrollWheel ? kTabAfterEndInterval : kTabNoMergeInterval;
  });
}

}  // namespace mouse_operations
