// minimized_hidden_badge.cpp: the detail area's badge rules.
#include "features/window_list/panel/minimized_hidden_badge.h"

namespace window_list {

std::int32_t minimizedHiddenBadgeType(bool show, bool minimized, bool hidden, bool fullscreen) {
  if (!show) return kBadgeNone;
  const bool shownHidden = hidden && !fullscreen;
  if (minimized && shownHidden) return kBadgeBoth;
  if (minimized) return kBadgeMinimized;
  if (shownHidden) return kBadgeHidden;
  return kBadgeNone;
}

std::optional<double> appNameWidthForBadge(std::int32_t before, std::int32_t type, double badgeX, double fieldX,
                                           double titleRightEdge) {
  if (type == before) return std::nullopt;
  const bool single = type == kBadgeHidden || type == kBadgeMinimized;
  const bool wasSingle = before == kBadgeHidden || before == kBadgeMinimized;
  if (single && wasSingle) return std::nullopt;
  if (type == kBadgeBoth) return badgeX - 5.0 - fieldX;
  if (single) return badgeX + 6.0 - fieldX;
  return titleRightEdge - fieldX;
}

}  // namespace window_list
