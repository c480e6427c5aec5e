// Scrolling over another application's tab bar selects the previous or next tab through the
// accessibility interface (its tab group's tabs, or their radio-button children, and the press);
// the background panel then left under the pointer steps further tabs of the same group.
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/mouse_operations/bars/tab_target.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "platform/events.h"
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
constexpr double kTabPanelSamePlace = 1.0;

std::string tabRoleOf(platform::Accessibility& ax, const AXElement& e) {
  std::string r;
  if (platform::axCopyString(ax, e, "AXRole", r) != AXError::Success) r.clear();
  return r;
}

bool tabGroupLike(platform::Accessibility& ax, const AXElement& e, bool safari) {
  const std::string r = tabRoleOf(ax, e);
  if (r == "AXTabGroup") return true;
  if (safari && MyMethod::systemVersion() >= MyMethod::kSystemVersion11 && r == "AXOpaqueProviderGroup") return true;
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

// A tab group's tabs, the selected one and the strip they are hit in.
struct TabBarTabs {
  std::vector<AXElement> tabs;
  std::optional<int> current;
  Rect strip;
};

// The tabs from the group's tab list; nothing when it cannot be read (`readable` tells which).
std::optional<TabBarTabs> tabBarListedTabs(platform::Accessibility& ax, const AXElement& group, const Rect& frame,
                                           bool& readable) {
  TabBarTabs out;
  readable = platform::axCopyElements(ax, group, "AXTabs", out.tabs) == AXError::Success;
  if (!readable || out.tabs.size() < 2) return std::nullopt;
  AXElement selected;
  if (platform::axCopyElement(ax, group, "AXValue", selected) == AXError::Success && selected) {
    const auto it = std::find(out.tabs.begin(), out.tabs.end(), selected);
    if (it != out.tabs.end()) out.current = static_cast<int>(it - out.tabs.begin());
  } else {
    for (std::size_t i = 0; i < out.tabs.size() && !out.current; ++i)
      if (tabIsCurrent(ax, out.tabs[i])) out.current = static_cast<int>(i);
  }
  const Rect first = MyMethod::getWindowRefRect(out.tabs.front());
  const Rect last = MyMethod::getWindowRefRect(out.tabs.back());
  if (platform::rectIsEmpty(first) || platform::rectIsEmpty(last)) return std::nullopt;
  // A vertical list is hit along the whole column of its tabs.
  if (first.minX() == last.minX() && first.minY() != last.minY())
    out.strip = Rect(first.minX(), frame.minY(), first.size.width, frame.size.height);
  else out.strip = Rect(frame.minX(), first.minY(), frame.size.width, first.size.height);
  return out;
}

// The tabs as the group's radio-button children whose value is a boolean (the selected one true).
std::optional<TabBarTabs> tabBarRadioTabs(platform::Accessibility& ax, const AXElement& group, const Rect& frame) {
  std::vector<AXElement> kids;
  if (platform::axCopyElements(ax, group, "AXChildren", kids) != AXError::Success) return std::nullopt;
  TabBarTabs out;
  for (const AXElement& k : kids) {
    if (tabRoleOf(ax, k) != "AXRadioButton") continue;
    platform::AXValue v;
    if (ax.copyAttributeValue(k, "AXValue", v) != AXError::Success || v.type() != platform::AXValue::Type::Boolean)
      continue;
    if (!out.current && *v.boolean()) out.current = static_cast<int>(out.tabs.size());
    out.tabs.push_back(k);
  }
  if (out.tabs.size() < 2) return std::nullopt;
  const Rect first = MyMethod::getWindowRefRect(out.tabs.front());
  if (platform::rectIsEmpty(first)) return std::nullopt;
  out.strip = Rect(frame.minX(), first.minY(), frame.size.width, first.size.height);
  return out;
}

}  // namespace

void MouseOperationController::mouseOperationTabBarScrollWheel(const AXElement& element, const std::string& role,
                                                               std::int32_t pid, double delta, double conversion,
                                                               Point pointer, bool precise) {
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

  bool readable = false;
  std::optional<TabBarTabs> list = tabBarListedTabs(ax, group, frame, readable);
  const bool radio = !readable && (safari || chrome);
  if (radio) list = tabBarRadioTabs(ax, group, frame);
  if (!list || !list->current) {
    qCDebug(lcMouseOperations) << "tab-bar scroll of pid" << pid << "finds no tabs it may step";
    return;
  }
  const std::vector<AXElement>& tabs = list->tabs;
  const std::optional<int> current = list->current;
  const Rect strip = list->strip;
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
    // The panel under the pointer takes the scroll that follows, tab by tab.
    if (subMouseOperationTabBarScrollWheel(pointer, precise) && background_) {
      background_->view().tabBarObject = group;
      background_->view().tabBarChildrenFlag = radio;
      background_->view().tabBarRect = Rect();
      qCDebug(lcMouseOperations) << "tab-bar scroll: the panel under the pointer takes the next steps";
    }
    scroll_.mouseOperationScrollWheelTimeInterval =
        scroll_.run.runningScrollWheel ? kTabAfterEndInterval : kTabNoMergeInterval;
  });
}

bool MouseOperationController::subMouseOperationTabBarScrollWheel(Point pointer, bool precise) {
  const Point now = platform::events().pointerLocation();
  // The pointer moved on since the scroll: the tab changed, but no panel waits there.
  if (std::fabs(now.x - pointer.x) > kTabPanelSamePlace || std::fabs(now.y - pointer.y) > kTabPanelSamePlace)
    return false;
  setMouseOperationBackground(2, 0);
  // A trackpad's scroll is ended for the application below before the panel takes it.
  if (precise) platform::events().post(platform::Event::scroll(0, 0, true), platform::EventTapLocation::HID);
  showMouseOperationBackgroundView(now);
  startMouseOperationBackgroundTimer();
  return true;
}

bool MouseOperationController::tabBarContinuationStep(double delta, double conversion) {
  if (!background_) return true;
  const MOBackgroundView& view = background_->view();
  if (!view.tabBarObject) return true;
  // One step at a time: the next one reads the tab the last one selected.
  if (tabStepRunning_) return false;
  tabStepRunning_ = true;
  const AXElement group = view.tabBarObject;
  const bool radio = view.tabBarChildrenFlag;
  const Rect panel = MyMethod::convertRectFlipped(background_->frame());
  const bool atEnd = scroll_.run.runningScrollWheel;
  std::weak_ptr<bool> alive = alive_;
  // The tabs are another application's, which may not answer: read and pressed off the main thread.
  platform::runtime().askOther([this, alive, group, radio, panel, atEnd, delta, conversion] {
    if (!alive.lock()) return;
    auto& ax = platform::accessibility();
    const Rect frame = MyMethod::getWindowRefRect(group);
    std::optional<TabBarTabs> list;
    if (platform::rectIntersectsRect(frame, panel)) {
      if (radio) {
        list = tabBarRadioTabs(ax, group, frame);
      } else {
        bool readable = false;
        list = tabBarListedTabs(ax, group, frame, readable);
      }
    }
    std::optional<int> target;
    bool pressed = false;
    if (list && list->current) {
      const int n = static_cast<int>(list->tabs.size());
      target = tabTarget(n, *list->current, delta, conversion, atEnd, true);
      pressed =
          target && ax.performAction(list->tabs[static_cast<std::size_t>(*target)], "AXPress") == AXError::Success;
      qCDebug(lcMouseOperations) << "tab-bar scroll on the panel from tab" << *list->current << "to"
                                 << (target ? *target : -1) << (pressed ? "selected" : "not selected");
    }
    const int n = list ? static_cast<int>(list->tabs.size()) : 0;
    platform::runtime().async([this, alive, lost = !list, pressed, n, target, delta] {
      if (!alive.lock()) return;
      tabStepRunning_ = false;
      // The tab bar is gone from under the panel: the panel goes, as with a step nothing takes.
      if (lost) closeMouseOperationBackgroundPanel();
      else if (pressed) scroll_.run.runningScrollWheel = tabStepReachedEnd(n, *target, delta);
    });
  });
  return false;
}

}  // namespace mouse_operations
