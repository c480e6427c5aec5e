// The snap-bar entries without widgets: the snap-bar button's row (none item, merging, the ellipsis
// that folds what does not fit), the list editor's numbers, the diagram's preview number, loading a
// stored list, and the layout setting of each target.
#include <gtest/gtest.h>

#include "preferences/window_manager/snap_bar_entries.h"

namespace {

using platform::PlistArray;
using platform::PlistValue;
using preferences::SnapBarButtonItem;
using preferences::SnapBarEntryLook;
using preferences::SnapBarItemRow;
using Kind = SnapBarButtonItem::Kind;

// Operations 101-206 titled "T<tag>" with an icon, preset 3 titled "Mine"; anything else nothing.
std::optional<SnapBarEntryLook> entriesTestLook(std::int64_t v) {
  QImage icon(19, 15, QImage::Format_ARGB32);
  if (v == -1) return SnapBarEntryLook{"-", QImage()};
  if (v >= 101 && v <= 206) return SnapBarEntryLook{QString("T%1").arg(v), icon};
  if (v == 10000003) return SnapBarEntryLook{"Mine", icon};
  return std::nullopt;
}

PlistArray entriesTestList(std::initializer_list<std::int64_t> values) {
  PlistArray list;
  for (std::int64_t v : values) list.push_back(PlistValue::integer(v));
  return list;
}

TEST(SnapBarButtonItems, RowsOfIconsLinesNoneAndEllipsis) {
  struct Case {
    std::vector<std::int64_t> list;
    bool merge;
    double width;
    std::vector<Kind> kinds;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {{}, false, 200, {Kind::None}, {15}},
      {{-1, -1}, false, 200, {Kind::None}, {15}},
      {{103, 103, 104}, false, 200, {Kind::Icon, Kind::Icon, Kind::Icon}, {15, 38, 61}},
      {{103, 103, 104}, true, 200, {Kind::Icon, Kind::Icon}, {15, 38}},
      {{103, -1, -1, 104}, true, 200, {Kind::Icon, Kind::Separator, Kind::Icon}, {15, 39, 45}},
      {{103, -1, -1, 104}, false, 200, {Kind::Icon, Kind::Separator, Kind::Separator, Kind::Icon}, {15, 39, 46, 52}},
      // A deleted preset and a value naming nothing are skipped; the existing preset shows.
      {{10000009, 0, 300, 10000003}, false, 200, {Kind::Icon}, {15}},
      // 84 + 19 > 85: the third icon folds with the fourth into the ellipsis at 61.
      {{101, 102, 103, 104}, false, 100, {Kind::Icon, Kind::Icon, Kind::Ellipsis}, {15, 38, 61}},
  };
  for (const Case& c : cases) {
    PlistArray list;
    for (std::int64_t v : c.list) list.push_back(PlistValue::integer(v));
    const auto items = preferences::snapBarButtonItems(list, entriesTestLook, c.merge, c.width, 3);
    ASSERT_TRUE(items.has_value());
    std::vector<Kind> kinds;
    std::vector<double> xs;
    for (const SnapBarButtonItem& i : *items) {
      kinds.push_back(i.kind);
      xs.push_back(i.x);
    }
    EXPECT_EQ(kinds, c.kinds) << c.list.size() << " merge " << c.merge;
    EXPECT_EQ(xs, c.xs) << c.list.size() << " merge " << c.merge;
  }
  const auto folded =
      preferences::snapBarButtonItems(entriesTestList({101, 102, 103, 104}), entriesTestLook, false, 100, 3);
  EXPECT_EQ(folded->back().tooltip, "T103, T104");
  const auto preset = preferences::snapBarButtonItems(entriesTestList({10000003}), entriesTestLook, false, 100, 3);
  EXPECT_EQ(preset->front().tooltip, "Mine");
  EXPECT_EQ(preset->front().tag, 10000003);
  // Without a width the button keeps what it shows.
  EXPECT_FALSE(preferences::snapBarButtonItems(entriesTestList({101}), entriesTestLook, false, 0, 3).has_value());
}

TEST(SnapBarButtonItems, TheRowIsCentredAndRoundedDownExceptAtTwoPixelsAPoint) {
  EXPECT_EQ(preferences::snapBarButtonRowY(22, 0, 1.0), 2.0);  // floor(3.5) - 1
  EXPECT_EQ(preferences::snapBarButtonRowY(22, 0, 2.0), 2.5);
}

std::vector<SnapBarItemRow> entriesTestRows(std::initializer_list<std::int64_t> tags) {
  std::uint64_t id = 0;
  return preferences::snapBarRowsOfList(PlistValue::array(entriesTestList(tags)), entriesTestLook,
                                        [&id] { return ++id; })
      .rows;
}

TEST(SnapBarItemRows, NumbersCountOperationsAndPresetsWithMergedRepeatsOnce) {
  struct Case {
    bool merge;
    std::vector<QString> index;
    std::vector<bool> grey;
  };
  const Case cases[] = {
      {true, {"-", "1", "", "-", "-", "2"}, {false, false, true, false, true, false}},
      {false, {"-", "1", "2", "-", "-", "3"}, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    std::vector<SnapBarItemRow> rows = entriesTestRows({-1, 101, 101, -1, -1, 10000003});
    preferences::numberSnapBarRows(rows, c.merge);
    std::vector<QString> index;
    std::vector<bool> grey;
    for (const SnapBarItemRow& r : rows) {
      index.push_back(r.index);
      grey.push_back(r.indexDisabled);
    }
    EXPECT_EQ(index, c.index) << c.merge;
    EXPECT_EQ(grey, c.grey) << c.merge;
  }
}

TEST(SnapBarItemRows, LoadingLeavesOutWhatNamesNothingAndTheFirstChoiceIsPreviewed) {
  std::uint64_t id = 0;
  const auto load = preferences::snapBarRowsOfList(PlistValue::array(entriesTestList({0, 103, 300, -2, -1})),
                                                   entriesTestLook, [&id] { return ++id; });
  EXPECT_TRUE(load.dropped);
  ASSERT_EQ(load.rows.size(), 2u);
  EXPECT_EQ(load.rows[0].id, 1u);
  EXPECT_EQ(load.rows[1].id, 2u);
  EXPECT_EQ(preferences::snapBarListOfRows(load.rows), entriesTestList({103, -1}));
  EXPECT_FALSE(preferences::snapBarRowsOfList(PlistValue::array(entriesTestList({103})), entriesTestLook, [&id] {
                 return ++id;
               }).dropped);

  EXPECT_EQ(preferences::snapBarFirstResizeRepositionNumber(entriesTestRows({-1, 10000003, 104})), 10000003u);
  EXPECT_EQ(preferences::snapBarFirstResizeRepositionNumber(entriesTestRows({-1, -1})), 0u);
  EXPECT_EQ(preferences::snapBarFirstResizeRepositionNumber(entriesTestRows({104})), 6u);
}

TEST(SnapBarLayoutSetting, EachTargetAndCutEditsItsOwnKey) {
  struct Case {
    int target, split;
    const char* key;
    const char* fraction;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {1, 0, "TagWindowOperationWindowSnapBarLeftEdgeLayout", "", {0, 3, 4}},
      {1, 2, "TagWindowOperationWindowSnapBarLeft10EdgeLayout", "2/3", {0, 3, 4}},
      {4, 1, "TagWindowOperationWindowSnapBarBottomEdgeLayout", "", {0, 1, 2}},
      {6, 2, "TagWindowOperationWindowSnapBarBottomLeftCornerLayout", "", {0, 1, 2, 3, 4}},
      {10, 1, "TagWindowOperationWindowSnapBarTop2EdgeLayout", "2/2", {0, 1, 2}},
      {10, 2, "TagWindowOperationWindowSnapBarTop12EdgeLayout", "3/3", {0, 1, 2}},
      {15, 2, "TagWindowOperationWindowSnapBarRight11EdgeLayout", "1/3", {0, 3, 4}},
  };
  for (const Case& c : cases) {
    const auto s = preferences::snapBarLayoutSetting(c.target, c.split);
    ASSERT_TRUE(s.has_value()) << c.target;
    EXPECT_EQ(s->key, c.key);
    EXPECT_EQ(s->fraction, c.fraction) << c.target;
    EXPECT_EQ(s->columns, c.columns) << c.target;
  }
  EXPECT_FALSE(preferences::snapBarLayoutSetting(9, 0).has_value()) << "a segment of an uncut side";
  EXPECT_FALSE(preferences::snapBarLayoutSetting(17, 0).has_value());
}

}  // namespace
