// selection_moves.h: where the overlay's selection goes on a step, a row or a display move, as a
// pure function of the items' places: a step wraps round the ends, a row keeps its column (into
// the neighbouring display section when the row is the section's last), a display move jumps to
// the first item of the previous or next display group. A held key (an auto-repeat) never wraps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "features/desktop_windows/desktop_windows_records.h"

namespace desktop_windows {

enum class SelectionMove { StepBack, StepForward, PreviousDisplay, NextDisplay, RowUp, RowDown };

// What a move reads of one item.
struct SelectionMoveItem {
  std::uint32_t windowScreenIndex = 0;  // 1-based display place; 0 when none matched
  std::optional<DWIndexPath> indexPath;
};

// The grid as the moves see it.
struct SelectionMoveGrid {
  // One row of thumbnails (the single-row layout, or one section that fits in a row); the row
  // moves then go to the ends, since every thumbnail is in view.
  bool singleRow = false;
  std::int64_t columns = 1;                 // thumbnails in a row of the grid layout
  std::vector<std::int64_t> sectionCounts;  // items of each section
};

// The selection after `move` from `current` (no selection when it is not below the item count):
// the new index, or nothing when it stays where it is.
std::optional<std::size_t> selectionAfterMove(SelectionMove move, const std::vector<SelectionMoveItem>& items,
                                              std::size_t current, bool held, const SelectionMoveGrid& grid);

}  // namespace desktop_windows
