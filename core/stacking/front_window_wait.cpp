#include "core/stacking/front_window_wait.h"

#include <algorithm>
#include <cmath>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace MyMethod {

namespace {

using platform::Rect;

bool waitEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

bool waitNearlyEqual(const Rect& a, const Rect& b) {
  return std::fabs(a.origin.x - b.origin.x) < 1 && std::fabs(a.origin.y - b.origin.y) < 1 &&
         std::fabs(a.size.width - b.size.width) < 1 && std::fabs(a.size.height - b.size.height) < 1;
}

bool waitIntersects(const Rect& a, const Rect& b) {
  return !waitEmpty(a) && !waitEmpty(b) && a.origin.x < b.origin.x + b.size.width &&
         b.origin.x < a.origin.x + a.size.width && a.origin.y < b.origin.y + b.size.height &&
         b.origin.y < a.origin.y + a.size.height;
}

bool waitSameRect(const Rect& a, const Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

}  // namespace

FrontWaitAnswer windowIsInFront(const FrontWaitQuery& q, const std::vector<FrontWaitWindow>& list) {
  FrontWaitAnswer out;
  if (q.fullscreen) {
    out.inFront = q.frontmostPid == q.pid;
    return out;
  }
  bool covered = false;
  for (const FrontWaitWindow& w : list) {
    const bool managerStrip = q.systemVersion >= MyMethod::kSystemVersion13 && w.owner == "WindowManager";
    if (w.layer == q.layer && !managerStrip && !covered) {
      if (w.number == q.number) {
        out.inFront = true;
        return out;
      }
      if (w.pid == q.pid && q.associatedWindows) {
        const std::vector<std::int32_t> group = q.associatedWindows(w.number);
        if (group.size() >= 2 && std::find(group.begin(), group.end(), q.number) != group.end()) {
          out.inFront = true;
          return out;
        }
      }
      if (waitEmpty(q.rect)) {
        covered = true;
      } else if (waitIntersects(w.bounds, q.rect)) {
        // Under Stage Manager a layer-0 window drawn elsewhere than its bounds (in the strip) covers nothing.
        covered = !(w.layer == 0 && q.stageManager) ||
                  (q.serverBounds && waitNearlyEqual(w.bounds, q.serverBounds(w.number)));
      } else {
        covered = false;
      }
    }
    if (w.number == q.number) {
      if (w.layer != q.layer) out.newLayer = w.layer;
      return out;
    }
  }
  return out;
}

PreviewWaitStep previewClosePoll(PreviewCloseWaitRecord& r, const PreviewWaitProbe& probe) {
  const std::int32_t c = r.count;
  if (r.execute) {
    if (!r.executeCount) return PreviewWaitStep::Finish;
    const Rect s = probe.screenRect ? probe.screenRect(r.number) : Rect();
    if (waitEmpty(s) || waitNearlyEqual(s, r.rect)) {
      r.executeDate = probe.now;
      r.executeCount.reset();
      return PreviewWaitStep::Finish;
    }
    if (c < *r.executeCount + 4) return PreviewWaitStep::Wait;
    if (waitSameRect(s, r.visibleRect)) {
      // Still over the last four polls: settled where it is.
      r.executeDate = probe.now;
      r.executeCount.reset();
      return PreviewWaitStep::Finish;
    }
    r.executeCount = c + 1;
    r.visibleRect = s;
    return PreviewWaitStep::Wait;
  }
  const FrontWaitAnswer answer = probe.inFront ? probe.inFront(r) : FrontWaitAnswer{};
  if (answer.newLayer) r.layer = *answer.newLayer;
  if (!answer.inFront) return PreviewWaitStep::Wait;
  r.execute = true;
  if (r.number < 1 || r.fullscreen) {
    r.executeDate = probe.now;
    return PreviewWaitStep::Finish;
  }
  const Rect s = probe.screenRect ? probe.screenRect(r.number) : Rect();
  if (waitEmpty(r.rect) || waitEmpty(s) || waitNearlyEqual(r.rect, s)) {
    r.executeDate = probe.now;
    return PreviewWaitStep::Finish;
  }
  r.executeCount = c + 1;
  r.visibleRect = s;
  return PreviewWaitStep::Wait;
}

PreviewWaitProbe serverFrontWaitProbe(bool stageManager) {
  PreviewWaitProbe probe;
  probe.now = platform::runtime().uptime();
  probe.screenRect = [](std::int32_t number) {
    Rect s;
    platform::windowServer().getScreenRectForWindow(static_cast<platform::WindowNumber>(number), s);
    return s;
  };
  probe.inFront = [stageManager](const PreviewCloseWaitRecord& rec) {
    platform::WindowServer& server = platform::windowServer();
    FrontWaitQuery q;
    q.number = rec.number;
    q.pid = rec.pid;
    q.layer = rec.layer;
    q.fullscreen = rec.fullscreen;
    q.rect = rec.rect;
    q.stageManager = stageManager;
    q.systemVersion = systemVersion();
    if (const auto front = platform::workspace().frontmostApplication()) q.frontmostPid = front->pid;
    q.associatedWindows = [&server](std::int32_t w) {
      std::vector<std::int32_t> out;
      for (platform::WindowNumber n : server.copyAssociatedWindows(static_cast<platform::WindowNumber>(w)))
        out.push_back(static_cast<std::int32_t>(n));
      return out;
    };
    q.serverBounds = [&server](std::int32_t w) {
      Rect b;
      server.getWindowBounds(static_cast<platform::WindowNumber>(w), b);
      return b;
    };
    std::vector<FrontWaitWindow> list;
    for (const platform::WindowInfo& w : server.windowListCopyWindowInfo(
             platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0))
      list.push_back({static_cast<std::int32_t>(w.number), w.ownerPid, w.layer, w.ownerName, w.bounds});
    return windowIsInFront(q, list);
  };
  return probe;
}

}  // namespace MyMethod
