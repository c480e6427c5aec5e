// ordered_list.h: the order of a list the user rearranges (application lists, menu items, snap bars):
// where dragged rows land, the up and down buttons' steps (wrapping at the ends), and the permutation
// a move makes, so a model can apply it to its own entries and undo it. Row numbers come from
// outside (a drag, a stale selection) and are checked: a move naming a row outside the list does
// nothing. Pure; any thread.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace ui {

// A checked move of rows: `order[i]` is the old row of the entry that ends at row i.
struct RowMove {
  std::vector<int> rows;  // the moved rows, ascending, as they were
  int targetRow = 0;      // the first row of the moved block afterwards
  std::vector<int> order;
  bool changesOrder() const;
  // The rows the moved entries occupy afterwards.
  std::vector<int> movedRowsAfter() const;
};

// Rows dropped at `dropRow` (0 to `count`: before that row, `count` at the end) land as one block
// that starts at the drop row minus the moved rows above it: rows {1, 2} dropped at 5 start at 3.
// Nothing when no row is given, a row lies outside 0..count-1, or the drop row outside 0..count.
std::optional<RowMove> planRowDrop(std::vector<int> rows, int dropRow, int count);

// The up or down button with `rows` selected: each selected entry moves one row; a block already at
// the top (bottom) wraps to the other end as a whole: {0} up in 5 rows gives {4}, {4} down gives {0}.
// Nothing under the same conditions as planRowDrop.
std::optional<RowMove> planRowStep(std::vector<int> rows, bool up, int count);

// The inverse of a permutation: applying it after `order` restores the list.
std::vector<int> inverseOrder(const std::vector<int>& order);

// Reorders `list` by `order` (as RowMove::order); nothing when the sizes differ.
template <class T>
bool applyOrder(std::vector<T>& list, const std::vector<int>& order) {
  if (order.size() != list.size()) return false;
  std::vector<T> out;
  out.reserve(list.size());
  for (int from : order) out.push_back(std::move(list[static_cast<std::size_t>(from)]));
  list = std::move(out);
  return true;
}

}  // namespace ui
