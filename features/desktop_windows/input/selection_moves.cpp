#include "features/desktop_windows/input/selection_moves.h"

#include <algorithm>

namespace desktop_windows {

namespace {

using Items = std::vector<SelectionMoveItem>;

std::optional<std::size_t> changed(std::size_t target, std::size_t current) {
  if (target == current) return std::nullopt;
  return target;
}

std::optional<std::size_t> indexOfPath(const Items& items, DWIndexPath path) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].indexPath == path) return i;
  return std::nullopt;
}

std::optional<std::size_t> previousDisplay(const Items& items, std::size_t c, bool held) {
  const std::size_t n = items.size();
  auto wrap = [&]() -> std::size_t {
    const std::uint32_t last = items[n - 1].windowScreenIndex;
    for (std::size_t i = 0; i < n; ++i)
      if (items[i].windowScreenIndex == last) return i;
    return 0;
  };
  if (c == 0) return held ? std::nullopt : changed(wrap(), c);
  std::uint32_t target = 0;
  std::size_t lowest = c;
  for (std::size_t i = c; i-- > 0;) {
    const std::uint32_t v = items[i].windowScreenIndex;
    if (v == 0) continue;
    if (target == 0) target = v;
    else if (v != target) break;
    lowest = i;
  }
  if (target != 0) return changed(lowest, c);
  if (held) return std::nullopt;
  return changed(items[0].windowScreenIndex == items[c].windowScreenIndex ? 0 : wrap(), c);
}

std::optional<std::size_t> nextDisplay(const Items& items, std::size_t c, bool held) {
  const std::uint32_t s = items[c].windowScreenIndex;
  for (std::size_t i = c + 1; i < items.size(); ++i)
    if (items[i].windowScreenIndex != 0 && items[i].windowScreenIndex != s) return i;
  return held ? std::nullopt : changed(0, c);
}

// Item `column` of a section, or its last item when it is shorter.
std::int64_t columnOrLast(std::int64_t count, std::int64_t column) { return std::min(column, count - 1); }
// In the last row of a section: the item in `column`, or the last item when that row is shorter.
std::int64_t lastRowItem(std::int64_t count, std::int64_t columns, std::int64_t column) {
  const std::int64_t last = count - 1;
  const std::int64_t r = last % columns;
  return r < column ? last : last - r + column;
}

std::optional<std::size_t> row(bool down, const Items& items, std::size_t c, bool held, const SelectionMoveGrid& g) {
  const std::size_t n = items.size();
  if (g.singleRow) {
    if (down) return c == n - 1 ? (held ? std::nullopt : changed(0, c)) : changed(n - 1, c);
    return c == 0 ? (held ? std::nullopt : changed(n - 1, c)) : changed(0, c);
  }
  if (!items[c].indexPath) return std::nullopt;
  const std::int64_t k = std::max<std::int64_t>(1, g.columns);
  const DWIndexPath at = *items[c].indexPath;
  const std::int64_t sections = static_cast<std::int64_t>(g.sectionCounts.size());
  auto count = [&](std::int64_t s) { return s >= 0 && s < sections ? g.sectionCounts[s] : 0; };
  const std::int64_t column = at.item % k, rowAt = at.item / k;
  std::optional<DWIndexPath> target;
  if (down) {
    const std::int64_t nHere = count(at.section);
    if (nHere > 0 && rowAt < (nHere - 1) / k) {
      target = DWIndexPath{at.section, std::min((rowAt + 1) * k + column, nHere - 1)};
    } else {
      for (std::int64_t s = at.section + 1; s < sections && !target; ++s)
        if (count(s) > 0) target = DWIndexPath{s, columnOrLast(count(s), column)};
      if (!target && held) return std::nullopt;
      for (std::int64_t s = 0; s <= at.section && !target; ++s)
        if (count(s) > 0) target = DWIndexPath{s, columnOrLast(count(s), column)};
    }
  } else {
    if (rowAt > 0) {
      target = DWIndexPath{at.section, (rowAt - 1) * k + column};
    } else {
      for (std::int64_t s = at.section - 1; s >= 0 && !target; --s)
        if (count(s) > 0) target = DWIndexPath{s, lastRowItem(count(s), k, column)};
      if (!target && held) return std::nullopt;
      for (std::int64_t s = sections - 1; s >= 0 && !target; --s)
        if (count(s) > 0) target = DWIndexPath{s, lastRowItem(count(s), k, column)};
    }
  }
  if (!target) return std::nullopt;
  const std::optional<std::size_t> i = indexOfPath(items, *target);
  return i ? changed(*i, c) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> selectionAfterMove(SelectionMove move, const std::vector<SelectionMoveItem>& items,
                                              std::size_t current, bool held, const SelectionMoveGrid& grid) {
  const std::size_t n = items.size();
  if (n == 0) return std::nullopt;
  if (current >= n) return 0;
  const std::size_t c = current;
  switch (move) {
    case SelectionMove::StepBack:
      if (c == 0) return held ? std::nullopt : changed(n - 1, c);
      return c - 1;
    case SelectionMove::StepForward:
      if (c == n - 1) return held ? std::nullopt : changed(0, c);
      return c + 1;
    case SelectionMove::PreviousDisplay: return previousDisplay(items, c, held);
    case SelectionMove::NextDisplay: return nextDisplay(items, c, held);
    case SelectionMove::RowUp: return row(false, items, c, held, grid);
    case SelectionMove::RowDown: return row(true, items, c, held, grid);
  }
  return std::nullopt;
}

}  // namespace desktop_windows
