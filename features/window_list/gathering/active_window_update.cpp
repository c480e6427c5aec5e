#include "features/window_list/gathering/active_window_update.h"

#include <algorithm>
#include <cmath>

#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/model/picked_window.h"
#include "core/stage_manager/stage_manager.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace window_list {

namespace {

constexpr double kFocusTimeout = 0.05;

std::int32_t movementParentOf(std::int32_t number) {
  if (number < 1) return 0;
  platform::PlistValue v;
  if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSMovementParent",
                                                  v) != platform::CGError::Success)
    return 0;
  return static_cast<std::int32_t>(v.toInt());
}

ActiveWindowFacts serverFacts(const core::Model& model) {
  ActiveWindowFacts f;
  f.stageManager = model.WindowManagerGloballyEnabled();
  f.onScreenListBounds = [](std::int32_t n) -> std::optional<platform::Rect> {
    const auto w = static_cast<platform::WindowNumber>(n);
    for (const auto& info :
         platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, w))
      if (info.number == w) return info.isOnscreen ? std::optional<platform::Rect>(info.bounds) : std::nullopt;
    return std::nullopt;
  };
  f.serverBounds = [](std::int32_t n) {
    platform::Rect r;
    platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(n), r);
    return r;
  };
  f.movementParent = movementParentOf;
  f.stageStrip = [] { return MyMethod::windowManagerSideStageWindowIDSet(); };
  return f;
}

core::OwnWindowEntry* ownEntry(core::Model& model, std::int32_t number) {
  for (auto& e : model.orvanWindowListArray())
    if (static_cast<std::int32_t>(e.number) == number) return &e;
  return nullptr;
}

// Stamps the window as just used; false when no list holds it.
bool stamp(core::Model& model, bool own, std::int32_t number, double now) {
  if (own) {
    core::OwnWindowEntry* e = ownEntry(model, number);
    if (e) e->keyDate = now;
    return e != nullptr;
  }
  core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
  for (auto& e : model.mutableWindowListArray()) {
    if (static_cast<std::int32_t>(e.number) == number) {
      e.date = now;
      return true;
    }
  }
  return false;
}

// Zentile's own parent: its entry, else the entry of the parent's own parent or the window it is a
// sheet of.
void stampOwnParent(core::Model& model, std::int32_t parent, double now) {
  if (stamp(model, true, parent, now)) return;
  for (const auto& e : model.orvanWindowListArray()) {
    if (!e.orvanWindow || static_cast<std::int32_t>(e.orvanWindow->windowNumber()) != parent) continue;
    const core::OwnWindow* up = e.orvanWindow->parentWindow();
    if (!up) up = e.orvanWindow->sheetParent();
    if (up) stamp(model, true, static_cast<std::int32_t>(up->windowNumber()), now);
    return;
  }
}

// Stamps the window as just used, after its movement parent (0: none) so that the window heads
// the order; false when no list holds the window.
bool stampAsJustUsed(core::Model& model, bool own, std::int32_t number, std::int32_t parent) {
  const double now = platform::runtime().wallClock();
  if (parent != 0) {
    if (own) stampOwnParent(model, parent, now);
    else stamp(model, false, parent, now);
  }
  // Strictly newer than the parent even when the clock has not moved between the two stamps.
  return stamp(model, own, number, std::nextafter(now, now + 1));
}

std::int32_t recentNumber(core::Model& model, std::int32_t pid) {
  if (pid == model.orvanPID.load()) {
    auto& own = model.orvanWindowListArray();
    std::stable_sort(own.begin(), own.end(), [](const core::OwnWindowEntry& a, const core::OwnWindowEntry& b) {
      return a.keyDate > b.keyDate;
    });
    return own.empty() ? 0 : static_cast<std::int32_t>(own.front().number);
  }
  core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
  auto& list = model.mutableWindowListArray();
  std::stable_sort(list.begin(), list.end(), [](const core::WindowEntry& a, const core::WindowEntry& b) {
    return a.date.value_or(-1e300) > b.date.value_or(-1e300);
  });
  if (list.empty() || list.front().pid != pid) return 0;
  return static_cast<std::int32_t>(list.front().number);
}

// The most recently used window of the shared list that has been used at all (a window that takes
// no focus never is): its application's pid and its number, or none.
std::optional<std::pair<std::int32_t, std::int32_t>> mostRecentlyUsed(core::Model& model) {
  core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
  const core::WindowEntry* recent = nullptr;
  for (const auto& e : model.mutableWindowListArray())
    if (e.date && e.number >= 1 && (!recent || *e.date > *recent->date)) recent = &e;
  if (!recent) return std::nullopt;
  return std::make_pair(static_cast<std::int32_t>(recent->pid), static_cast<std::int32_t>(recent->number));
}

}  // namespace

std::optional<ActiveWindowRecord> updateActiveWindow(core::Model& model, bool recentOrder,
                                                     const std::function<void()>& refreshApplication) {
  auto& workspace = platform::workspace();
  const ActiveWindowFacts facts = serverFacts(model);
  if (recentOrder) {
    const auto active = model.activeApp.get();
    if (active && workspace.runningApplication(active->pid)) {
      const std::int32_t number = recentNumber(model, active->pid);
      if (number >= 1) return onScreenRecord(number, movementParentOf(number), facts);
    }
  }

  // Focus mode.
  auto front = workspace.frontmostApplication();
  std::int32_t pid = front ? front->pid : 0;
  const bool own = pid != 0 && pid == model.orvanPID.load();
  std::int32_t number = 0;
  if (own) {
    for (const auto& e : model.orvanWindowListArray())
      if (e.orvanWindow && e.orvanWindow->isKeyWindow()) number = static_cast<std::int32_t>(e.number);
    model.updateFrontmostFocusedWindowDict(pid, static_cast<std::uint32_t>(number), false);
  } else if (pid > 0) {
    auto& ax = platform::accessibility();
    const platform::AXElement app = ax.createApplication(pid);
    ax.setMessagingTimeout(app, kFocusTimeout);
    platform::AXValue focused;
    if (ax.copyAttributeValue(app, "AXFocusedWindow", focused) == platform::AXError::Success && focused.element()) {
      const platform::AXElement window = *focused.element();
      ax.setMessagingTimeout(window, kFocusTimeout);
      platform::AXValue role;
      if (pid == model.finderPID.load() &&
          ax.copyAttributeValue(window, "AXRole", role) == platform::AXError::Success &&
          role.string() == "AXScrollArea") {
        // The Finder's desktop has the focus.
        model.updateFrontmostFocusedWindowDict(pid, 0, true);
      } else {
        std::uint32_t n = 0;
        if (ax.getWindow(window, n) == platform::AXError::Success && n != 0) {
          if (core::windowTakesFocus(window)) {
            number = static_cast<std::int32_t>(n);
            model.updateFrontmostFocusedWindowDict(pid, n, false);
          } else if (const auto recent = mostRecentlyUsed(model)) {
            // A window that takes no focus (a clock) that a manager made active as it mapped (IceWM)
            // is not the person's window: the one used last is, and the clock stays unused.
            if (const auto owner = workspace.runningApplication(recent->first)) {
              front = owner;
              pid = recent->first;
              number = recent->second;
            }
          }
        }
      }
    }
  }
  model.activeApp.set(front);
  const bool fromFocus = number != 0;
  if (!fromFocus && pid > 0) {
    core::SemaphoreLock lock(model.semaphore_frontmostFocusedWindowDict());
    const auto& last = model.frontmostFocusedWindowDict();
    if (!last.desktop.value_or(false) && last.pid.value_or(0) == pid)
      number = static_cast<std::int32_t>(last.number.value_or(0));
  }
  if (number == 0) return std::nullopt;

  const std::int32_t parent = movementParentOf(number);
  if (!stampAsJustUsed(model, own, number, fromFocus ? parent : 0) && !own && fromFocus) {
    auto& ws = platform::windowServer();
    int level = 0;
    double alpha = 0;
    const auto n = static_cast<platform::WindowNumber>(number);
    if (ws.getWindowLevel(n, level) == platform::CGError::Success &&
        ws.getWindowAlpha(n, alpha) == platform::CGError::Success && static_cast<unsigned>(level) <= 9 && alpha > 0 &&
        refreshApplication)
      refreshApplication();
  }
  return onScreenRecord(number, parent, facts);
}

std::optional<ActiveWindowRecord> renewActiveWindow(core::Model& model, std::int32_t pid, std::int32_t number) {
  const auto app = pid > 0 ? platform::workspace().runningApplication(pid) : std::nullopt;
  if (!app || number < 1) return std::nullopt;
  const bool own = pid == model.orvanPID.load();
  const std::int32_t parent = movementParentOf(number);
  if (!stampAsJustUsed(model, own, number, parent)) return std::nullopt;
  model.activeApp.set(app);
  return onScreenRecord(number, parent, serverFacts(model));
}

}  // namespace window_list
