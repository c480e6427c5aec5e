#include "features/window_operation/fit/fit_driver.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_operation/engine/margin_rect.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/geometry/target_rect.h"
#include "platform/platform.h"
#include "platform/window_server.h"

namespace WindowOperation {

using platform::Rect;
using platform::WindowNumber;

namespace {

WindowNumber fitMovementParent(platform::WindowServer& server, WindowNumber n) {
  platform::PlistValue v;
  if (server.copyWindowProperty(n, "kCGSMovementParent", v) != platform::CGError::Success) return 0;
  return static_cast<WindowNumber>(std::max<std::int64_t>(0, v.toInt()));
}

Rect fitServerBounds(platform::WindowServer& server, WindowNumber n) {
  Rect r;
  if (server.getWindowBounds(n, r) != platform::CGError::Success) return Rect();
  return r;
}

// The display a window's current space belongs to, -1 when none.
std::int32_t fitSpaceScreenID(platform::WindowServer& server, WindowNumber n, const std::vector<ScreenRecord>& list) {
  const auto spaces = server.copySpacesForWindows(platform::kCGSSpaceCurrent, {n});
  if (spaces.empty()) return -1;
  for (const ScreenRecord& s : list) {
    if (s.spaceID == spaces.front()) return s.screenID;
  }
  return -1;
}

}  // namespace

Rect resizeRepositionWindowFitRect(core::Model& model, const FitDriverInput& in, FitTooltipState& tooltip) {
  if (!isFitOperationNumber(in.number)) return Rect();
  const int base = static_cast<int>(in.number % 100);
  const bool quarter = base == 1 || base == 3 || base == 7 || base == 9;
  const int mask = quarter ? 3 : (base == 4 || base == 6) ? 1 : 2;

  FitFrames frames;
  frames.settings = in.settings;
  frames.dockTrimmedVisibleFrame = fitDockTrimmedVisibleFrame(in.windowScreenRect, in.windowVisibleScreenRect);
  frames.marginRect =
      marginRect(in.windowScreenRect, in.windowVisibleScreenRect, in.marginOn, in.margin, in.stageManagerMargin, false)
          .rect;
  const std::optional<Rect> normal =
      resizeRepositionWindowRect(static_cast<std::uint64_t>(base), frames.marginRect, frames.settings);
  if (!normal) return Rect();
  frames.normalRect = *normal;
  frames.neighbourMarginRect = [&model](std::int64_t number) -> std::optional<Rect> {
    core::SemaphoreLock lock(model.semaphore_windowRectListDict());
    const auto it = model.windowRectListDict().find(std::to_string(number));
    if (it == model.windowRectListDict().end()) return std::nullopt;
    return recordRect(it->second.toDictionary(), "afterVisibleScreenMarginRect");
  };

  platform::WindowServer& server = platform::windowServer();
  const auto target = static_cast<WindowNumber>(in.windowNumber);
  // The list first, then every listed window's sheets and child windows among them in one question:
  // only listed windows can cover, and while many windows appear a question for each would wait on
  // the server for each.
  const auto list = server.windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  std::vector<WindowNumber> listed;
  listed.reserve(list.size() + 1);
  listed.push_back(target);
  for (const platform::WindowInfo& info : list) {
    if (info.number != target) listed.push_back(info.number);
  }
  const std::vector<std::vector<WindowNumber>> families = server.copyAssociatedWindowsAmong(listed);
  std::unordered_map<WindowNumber, const std::vector<WindowNumber>*> familyOf;
  for (std::size_t i = 0; i < listed.size(); ++i) familyOf.emplace(listed[i], &families[i]);

  std::vector<std::int64_t> excluded = {in.windowNumber};
  if (fitMovementParent(server, target) == 0 && families.front().size() >= 2) {
    for (const WindowNumber a : families.front()) {
      if (a != 0) excluded.push_back(static_cast<std::int64_t>(a));
    }
  }

  const bool hasWindowManager = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
  const bool stageManager = model.WindowManagerGloballyEnabled();
  const double titleBar = in.options.titleBarHeight;
  const std::int32_t ownPid = model.orvanPID.load();

  std::vector<FitCandidateRecord> candidates;
  std::vector<FitOccluderEntry> occluders;
  std::vector<FitWindowEntry> windows;
  for (const platform::WindowInfo& info : list) {
    const auto number = static_cast<std::int64_t>(info.number);
    if (info.ownerPid <= 0 || info.layer < 0 || info.layer > 9 || number <= 0) continue;
    if (std::find(excluded.begin(), excluded.end(), number) != excluded.end()) continue;
    if (hasWindowManager && info.ownerName == "WindowManager") continue;
    if (static_cast<float>(info.alpha) <= 0) continue;
    if (info.ownerPid == ownPid && !(in.isOwnTitledWindow && in.isOwnTitledWindow(static_cast<std::int32_t>(number)))) {
      continue;
    }
    const Rect r = fitServerBounds(server, info.number);
    if (platform::rectIsEmpty(r)) continue;
    if (stageManager && info.layer == 0 && !MyMethod::rectsNearlyEqual(info.bounds, r, 1.0, 1.0)) continue;
    if (r.size.width < titleBar || r.size.height < titleBar) continue;
    if (in.isSeparateSpaces) {
      if (fitSpaceScreenID(server, info.number, in.screenListArray) != in.windowScreenID) continue;
    } else if (!platform::rectIntersectsRect(r, in.windowScreenRect)) {
      continue;
    }

    const WindowNumber parent = fitMovementParent(server, info.number);
    bool inParent = false;
    if (parent != 0) {
      const Rect parentBounds = fitServerBounds(server, parent);
      inParent = !platform::rectIsEmpty(parentBounds) && platform::rectContainsRect(parentBounds, r);
    }
    const Rect visible = platform::rectIntersection(r, frames.marginRect);
    const bool hidden = platform::rectIsEmpty(visible) || inParent;
    // Its own sheets and child windows in front of it do not cover it.
    std::vector<std::int64_t> idSet = {number};
    for (const WindowNumber a : *familyOf.at(info.number)) {
      if (a != 0 && static_cast<std::int64_t>(a) != number) idSet.push_back(static_cast<std::int64_t>(a));
    }
    if (!hidden && !fitWindowIsCovered(visible, info.ownerPid, idSet, occluders)) {
      if (auto c = subResizeRepositionWindowFitRect1(base, mask, r, frames, number, info.layer)) {
        candidates.push_back(*c);
      }
    }
    occluders.push_back(FitOccluderEntry{r, info.ownerPid, number});
    if (quarter) windows.push_back(FitWindowEntry{info.ownerPid, number, info.layer, r, inParent, std::move(idSet)});
  }
  if (candidates.empty()) return Rect();

  const FitSearchResult found =
      subResizeRepositionWindowFitRect2(mask, base, candidates, quarter ? &windows : nullptr, frames, in.options);
  tooltip.rect = found.tooltipRect;
  tooltip.rect2 = found.tooltip2Rect;
  tooltip.windowNumber = found.tooltipWindowNumber;
  tooltip.window2Number = found.tooltip2WindowNumber;
  tooltip.layer = found.tooltipLayer;
  tooltip.layer2 = found.tooltip2Layer;
  const FitTooltipEdges edges = fitTooltipEdges(base, found.mask, found.tooltipRect);
  tooltip.edge = edges.edge;
  tooltip.edge2 = edges.edge2;
  // One of a quarter's two dimensions is fit enough.
  const int left = (quarter && (found.mask == 1 || found.mask == 2)) ? 0 : found.mask;
  return left == 0 ? found.rect : Rect();
}

}  // namespace WindowOperation
