// The focused-window record and the re-dating of the window that lost the focus.
#include <algorithm>

#include "core/model/model.h"
#include "platform/platform.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"
#include "platform/window_server.h"

namespace core {

void Model::updateFrontmostFocusedWindowDict(std::int32_t pid, std::uint32_t windowID, bool desktop) {
  int oldPid = 0;
  std::uint32_t oldNumber = 0;
  bool oldDesktop = false;
  {
    SemaphoreLock lock(*semaphore_frontmostFocusedWindowDict_);
    FrontmostFocusedWindowRecord& r = frontmostFocusedWindowDict_;
    oldPid = r.pid.value_or(0);
    oldNumber = r.number.value_or(0);
    oldDesktop = r.desktop.value_or(false);
    if (desktop) {
      r = FrontmostFocusedWindowRecord{pid, std::nullopt, true};
    } else if (windowID != 0) {
      r = FrontmostFocusedWindowRecord{pid, windowID, std::nullopt};
    } else {
      r = FrontmostFocusedWindowRecord{};
    }
  }
  if (oldPid < 1 || oldNumber == 0 || oldDesktop) return;
  if (oldPid == pid && oldNumber == windowID) return;
  if (oldPid == orvanPID.load()) return;

  // The window that just lost the focus stays right behind the one that gains it (which its own
  // handler stamps with the current time). Taken only after the record's semaphore is released.
  SemaphoreLock lock(*semaphore_mutableWindowListArray_);
  std::stable_sort(mutableWindowListArray_.begin(), mutableWindowListArray_.end(),
                   [](const WindowEntry& a, const WindowEntry& b) {
                     if (a.date.has_value() != b.date.has_value()) return a.date.has_value();
                     return a.date && *a.date > *b.date;
                   });
  if (mutableWindowListArray_.empty()) return;
  WindowEntry& first = mutableWindowListArray_.front();
  if (first.pid != oldPid || first.number != oldNumber || !first.date) return;
  const double floor = platform::runtime().wallClock() - 0.1;
  if (*first.date < floor) first.date = floor;
}

void Model::markWindowUsed(std::int32_t pid, std::int32_t number, bool child) {
  if (number <= 0) return;
  updateFrontmostFocusedWindowDict(pid, static_cast<std::uint32_t>(number), false);
  std::int64_t parent = 0;
  if (child) {
    platform::PlistValue value;
    if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSMovementParent",
                                                    value) == platform::CGError::Success &&
        value.isNumber())
      parent = value.toInt();
  }
  const double now = platform::runtime().wallClock();
  SemaphoreLock lock(*semaphore_mutableWindowListArray_);
  for (WindowEntry& entry : mutableWindowListArray_)
    if ((parent > 0 && static_cast<std::int64_t>(entry.number) == parent) ||
        static_cast<std::int32_t>(entry.number) == number)
      entry.date = now;
}

}  // namespace core
