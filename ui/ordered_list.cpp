#include "ui/ordered_list.h"

#include <numeric>

namespace ui {

namespace {

// Sorted, without repeats, every row inside the list; nothing otherwise.
std::optional<std::vector<int>> checkedRows(std::vector<int> rows, int count) {
  if (rows.empty() || count <= 0) return std::nullopt;
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.front() < 0 || rows.back() >= count) return std::nullopt;
  return rows;
}

// The order that puts the entries of `rows` as one block at `target` and keeps the others' order.
std::vector<int> blockAt(const std::vector<int>& rows, int target, int count) {
  std::vector<int> rest;
  for (int r = 0; r < count; ++r)
    if (!std::binary_search(rows.begin(), rows.end(), r)) rest.push_back(r);
  std::vector<int> order(rest.begin(), rest.begin() + target);
  order.insert(order.end(), rows.begin(), rows.end());
  order.insert(order.end(), rest.begin() + target, rest.end());
  return order;
}

}  // namespace

bool RowMove::changesOrder() const {
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i] != static_cast<int>(i)) return true;
  return false;
}

std::vector<int> RowMove::movedRowsAfter() const {
  std::vector<int> after;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (std::binary_search(rows.begin(), rows.end(), order[i])) after.push_back(static_cast<int>(i));
  return after;
}

std::optional<RowMove> planRowDrop(std::vector<int> rows, int dropRow, int count) {
  auto checked = checkedRows(std::move(rows), count);
  if (!checked || dropRow < 0 || dropRow > count) return std::nullopt;
  RowMove move;
  move.rows = std::move(*checked);
  const auto above = std::count_if(move.rows.begin(), move.rows.end(), [dropRow](int r) { return r < dropRow; });
  move.targetRow = dropRow - static_cast<int>(above);
  move.order = blockAt(move.rows, move.targetRow, count);
  return move;
}

std::optional<RowMove> planRowStep(std::vector<int> rows, bool up, int count) {
  auto checked = checkedRows(std::move(rows), count);
  if (!checked) return std::nullopt;
  RowMove move;
  move.rows = std::move(*checked);
  const int size = static_cast<int>(move.rows.size());
  if (up && move.rows.front() == 0) {
    move.targetRow = count - size;
    move.order = blockAt(move.rows, move.targetRow, count);
    return move;
  }
  if (!up && move.rows.back() == count - 1) {
    move.targetRow = 0;
    move.order = blockAt(move.rows, 0, count);
    return move;
  }
  // Each selected entry swaps with its unselected neighbour; neighbours within the selection move
  // together: {1, 2, 4} up in 6 rows ends at {0, 1, 3}.
  move.order.resize(static_cast<std::size_t>(count));
  std::iota(move.order.begin(), move.order.end(), 0);
  auto selected = [&move](int r) { return std::binary_search(move.rows.begin(), move.rows.end(), r); };
  if (up) {
    for (int r = 1; r < count; ++r)
      if (selected(move.order[r]) && !selected(move.order[r - 1])) std::swap(move.order[r], move.order[r - 1]);
  } else {
    for (int r = count - 2; r >= 0; --r)
      if (selected(move.order[r]) && !selected(move.order[r + 1])) std::swap(move.order[r], move.order[r + 1]);
  }
  move.targetRow = move.movedRowsAfter().front();
  return move;
}

std::vector<int> inverseOrder(const std::vector<int>& order) {
  std::vector<int> inverse(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) inverse[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
  return inverse;
}

}  // namespace ui
