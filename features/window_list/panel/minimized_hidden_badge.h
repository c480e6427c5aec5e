// minimized_hidden_badge.h: the badge of the selected window in the detail area (none, hidden,
// minimised or both) and how far the application name reaches beside it. Pure rules.
#pragma once

#include <cstdint>
#include <optional>

namespace window_list {

enum BadgeType : std::int32_t { kBadgeNone = 0, kBadgeHidden = 1, kBadgeMinimized = 2, kBadgeBoth = 3 };

// A full-screen window's application is never shown as hidden.
std::int32_t minimizedHiddenBadgeType(bool show, bool minimized, bool hidden, bool fullscreen);

// The application name field's new width when the badge goes from `before` to `type`: for both
// marks it ends 5 points before the badge, for one mark 6 points past the badge's left edge (the
// single mark is narrower), without a badge at the title's right edge. Nothing when the width stays
// (the same type, or one single mark for the other).
std::optional<double> appNameWidthForBadge(std::int32_t before, std::int32_t type, double badgeX, double fieldX,
                                           double titleRightEdge);

}  // namespace window_list
