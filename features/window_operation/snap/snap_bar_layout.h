// snap_bar_layout.h: the snap bar's layout: a row or a column of operation items (and separators)
// along the side, half, third or corner a window is dragged to, placed across the screen's edge and
// along it around the pointer, kept clear of the corners; and which item the pointer selects.
// Pure; any thread. Screen coordinates (y up) for the panel and the pointer; item frames in the
// bar's own coordinates (origin top left, y down).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/geometry.h"

namespace WindowOperation {

struct SnapBarEntry {
  std::int64_t tag = 0;  // an operation's menu tag; -1 for a separator
  platform::Rect frame;
  bool separator() const { return tag < 0; }
};

struct SnapBarLayout {
  bool horizontal = true;
  std::vector<SnapBarEntry> entries;
  platform::Rect panelRect;  // empty: the target has no bar
  platform::Rect screenRect;
};

// The bar for target `code` on the screen `screen` from the list of tags (-1 separators); tags
// `hasItem` refuses are left out, and so are separators at either end or next to each other.
SnapBarLayout snapBarLayout(int code, const std::vector<std::int64_t>& list, const platform::Rect& screen,
                            double cornerLength, platform::Point pointer,
                            const std::function<bool(std::int64_t)>& hasItem);

// The entry the pointer selects: the item whose extent along the bar holds the pointer, else the
// nearest item; -1 when the bar has none.
int snapBarSelectedIndex(const SnapBarLayout& layout, platform::Point pointer);

}  // namespace WindowOperation
