// The order of a rearranged list: where dropped rows land, the up and down steps with their wrap,
// and the refusal of rows that are not in the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ordered_list.h"

namespace {

using ui::planRowDrop;
using ui::planRowStep;

// The list "ABCDEF" after a move, as letters.
std::string arranged(const ui::RowMove& move, std::string list = "ABCDEF") {
  std::vector<char> letters(list.begin(), list.end());
  EXPECT_TRUE(ui::applyOrder(letters, move.order));
  return std::string(letters.begin(), letters.end());
}

TEST(OrderedList, DroppedRowsLandAsOneBlockBeforeTheDropRow) {
  struct Case {
    std::vector<int> rows;
    int dropRow;
    std::string after;
    std::vector<int> rowsAfter;
    bool changes;
  };
  const Case cases[] = {
      {{1, 2}, 5, "ADEBCF", {3, 4}, true},     // rows above the drop row count off: they start at 3
      {{4}, 0, "EABCDF", {0}, true},           // to the top
      {{0}, 6, "BCDEFA", {5}, true},           // to the end
      {{2}, 2, "ABCDEF", {2}, false},          // onto itself
      {{2}, 3, "ABCDEF", {2}, false},          // just below itself: the same place
      {{5, 0}, 3, "BCAFDE", {2, 3}, true},     // rows given out of order keep the list's order
      {{1, 1, 3}, 0, "BDACEF", {0, 1}, true},  // a repeated row counts once
  };
  for (const Case& c : cases) {
    const auto move = planRowDrop(c.rows, c.dropRow, 6);
    ASSERT_TRUE(move.has_value()) << c.after;
    EXPECT_EQ(arranged(*move), c.after);
    EXPECT_EQ(move->movedRowsAfter(), c.rowsAfter) << c.after;
    EXPECT_EQ(move->changesOrder(), c.changes) << c.after;
  }
}

TEST(OrderedList, RowsOrDropRowsOutsideTheListMoveNothing) {
  // A stale drag names rows the list no longer has; a foreign one anything at all.
  EXPECT_FALSE(planRowDrop({6}, 0, 6));
  EXPECT_FALSE(planRowDrop({-1}, 0, 6));
  EXPECT_FALSE(planRowDrop({0, 9}, 2, 6));
  EXPECT_FALSE(planRowDrop({1}, 7, 6));
  EXPECT_FALSE(planRowDrop({1}, -1, 6));
  EXPECT_FALSE(planRowDrop({}, 0, 6));
  EXPECT_FALSE(planRowDrop({0}, 0, 0));
  EXPECT_FALSE(planRowStep({6}, true, 6));
  EXPECT_FALSE(planRowStep({}, false, 6));
}

TEST(OrderedList, UpAndDownStepsMoveEachSelectedRowAndWrapAtTheEnds) {
  struct Case {
    std::vector<int> rows;
    bool up;
    std::string after;
    std::vector<int> rowsAfter;
  };
  const Case cases[] = {
      {{3}, true, "ABDCEF", {2}},
      {{3}, false, "ABCEDF", {4}},
      {{0}, true, "BCDEFA", {5}},   // the top row wraps to the bottom
      {{5}, false, "FABCDE", {0}},  // the bottom row wraps to the top
      {{1, 2, 4}, true, "BCAEDF", {0, 1, 3}},
      {{0, 1}, true, "CDEFAB", {4, 5}},  // a block at the top wraps as a whole
      {{4, 5}, false, "EFABCD", {0, 1}},
  };
  for (const Case& c : cases) {
    const auto move = planRowStep(c.rows, c.up, 6);
    ASSERT_TRUE(move.has_value()) << c.after;
    EXPECT_EQ(arranged(*move), c.after);
    EXPECT_EQ(move->movedRowsAfter(), c.rowsAfter) << c.after;
  }
  // Every row selected: a step changes nothing.
  const auto all = planRowStep({0, 1, 2}, true, 3);
  ASSERT_TRUE(all.has_value());
  EXPECT_FALSE(all->changesOrder());
}

TEST(OrderedList, TheInverseOrderRestoresTheList) {
  const auto move = planRowDrop({0, 3}, 6, 6);
  ASSERT_TRUE(move.has_value());
  std::vector<char> letters = {'A', 'B', 'C', 'D', 'E', 'F'};
  ui::applyOrder(letters, move->order);
  ui::applyOrder(letters, ui::inverseOrder(move->order));
  EXPECT_EQ(std::string(letters.begin(), letters.end()), "ABCDEF");
  // An order of another length is not applied.
  EXPECT_FALSE(ui::applyOrder(letters, {0, 1}));
}

}  // namespace
