// The preset editor's rows: made from stored presets, grouped and numbered, moved by a drop, saved
// back, and the drag payload's checks.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>

#include "features/window_operation/presets/preset_editor_rows.h"
#include "platform/keys.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using namespace WindowOperation;

PlistDictionary titled(const std::string& title, PlistDictionary extra = {}) {
  extra["title"] = PlistValue::string(title);
  return extra;
}

PlistDictionary rowOf(const PlistDictionary& element, bool all, std::int64_t id = 1) {
  auto row = presetEditorRowFromElement(element, all, id, 6, 4);
  EXPECT_TRUE(row);
  return row ? *row : PlistDictionary{};
}

std::string text(const PlistDictionary& row, const char* key) {
  const auto it = row.find(key);
  return it == row.end() ? "<none>" : it->second.toString();
}

std::vector<std::string> indexes(const PresetEditorRows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows)
    out.push_back(isPresetEditorDivider(r)
                      ? "|"
                      : (text(r, "item") == "<none>" ? "sep" : text(r, "item")) + ":" + text(r, "index"));
  return out;
}

TEST(PresetEditorRows, StoredElementsBecomeRowsWithTheirShownValues) {
  // Grid counts: 0 takes the tweak grid, past 10 is 10; cells are limited by their counts.
  const PlistDictionary grid = rowOf(titled("Grid", {{"modeType", PlistValue::integer(1)},
                                                     {"horizontalGrid", PlistValue::integer(6)},
                                                     {"xGrid", PlistValue::integer(12)},
                                                     {"verticalGrid", PlistValue::integer(15)},
                                                     {"heightGrid", PlistValue::integer(0)}}),
                                     true);
  EXPECT_EQ(text(grid, "xString"), "6 /");
  EXPECT_EQ(text(grid, "xUnit"), "6");
  EXPECT_EQ(text(grid, "heightString"), "1 /");
  EXPECT_EQ(text(grid, "heightUnit"), "10");
  EXPECT_EQ(rowOf(titled("Zero"), false).at("horizontalGrid").toInt(), 6) << "the tweak grid's width";

  const PlistDictionary value = rowOf(titled("Value", {{"xType", PlistValue::integer(1 | 2 | 8)},
                                                       {"xValue", PlistValue::real(12.5)},
                                                       {"widthType", PlistValue::integer(0)},
                                                       {"displayNumber", PlistValue::integer(2)},
                                                       {"transformType", PlistValue::integer(1)},
                                                       {"shortcut", PlistValue::boolean(true)},
                                                       {"presetAllID", PlistValue::integer(4)},
                                                       {"hotkey", PlistValue::dictionary({
                                                                      {"keyCode", PlistValue::integer(11)},
                                                                      {"modifierFlags", PlistValue::integer(262144)},
                                                                  })}}),
                                      true);
  EXPECT_EQ(text(value, "xUnit"), "%");
  EXPECT_EQ(text(value, "xIcon"), "PositionXRightTemplate");
  EXPECT_EQ(text(value, "widthString"), "-");
  EXPECT_EQ(value.count("widthUnit"), 0u) << "an unset field has no unit";
  EXPECT_EQ(value.at("widthAlignment").toInt(), 1) << "centred";
  EXPECT_EQ(text(value, "displayString"), "2");
  EXPECT_EQ(text(value, "hotkey1String"), "⌃");
  EXPECT_EQ(text(value, "hotkey2String"), "B");
  EXPECT_EQ(text(value, "remark"), "M");
  EXPECT_EQ(value.at("presetAllID").toInt(), 4);
  // The application's rows show no hot key: only the all-applications presets have one.
  PlistDictionary own = value;
  own["all"] = PlistValue::boolean(false);
  decoratePresetEditorRow(own);
  EXPECT_EQ(own.count("hotkey2String"), 0u);
  // A function key is named as its key cap says, not by the character the key table holds for it.
  PlistDictionary function = value;
  function["hotkey"] = PlistValue::dictionary(
      {{"keyCode", PlistValue::integer(platform::kVK_F5)}, {"modifierFlags", PlistValue::integer(262144 | 131072)}});
  decoratePresetEditorRow(function);
  EXPECT_EQ(text(function, "hotkey1String"), "⌃⇧");
  EXPECT_EQ(text(function, "hotkey2String"), "F5");

  EXPECT_FALSE(presetEditorRowFromElement({{"modeType", PlistValue::integer(0)}}, true, 1, 6, 4))
      << "an untitled element that is no separator";
  const PlistDictionary sep =
      rowOf({{"modeType", PlistValue::integer(-1)}, {"hide", PlistValue::boolean(true)}}, false);
  EXPECT_EQ(sep.at("modeType").toInt(), -1);
  EXPECT_TRUE(sep.at("hide").toBool());
  EXPECT_FALSE(presetEditorRowHasTitle(sep));
}

TEST(PresetEditorRows, GroupsAreSortedNumberedAndDivided) {
  PresetEditorRows rows{rowOf(titled("A1"), true),
                        rowOf(titled("O1"), false),
                        rowOf(titled("A2", {{"hide", PlistValue::boolean(true)}}), true),
                        rowOf({{"modeType", PlistValue::integer(-1)}}, true),
                        rowOf(titled("A3"), true),
                        rowOf(titled("O2"), false)};
  reorderPresetEditorRows(rows, false);
  EXPECT_EQ(indexes(rows), (std::vector<std::string>{"O1:1", "O2:2", "|", "A1:1", "A2:", "sep:-", "A3:2"}));
  EXPECT_EQ(text(rows[4], "indexColor"), kPresetRowColorDisabled);
  reorderPresetEditorRows(rows, true);
  EXPECT_EQ(indexes(rows), (std::vector<std::string>{"A1:1", "A2:", "sep:-", "A3:2", "|", "O1:1", "O2:2"}));

  // One group alone has no divider; a drop into the other group returns the rows to their own.
  PresetEditorRows one{rowOf(titled("A1"), true), rowOf(titled("A2"), true)};
  reorderPresetEditorRows(one, false);
  EXPECT_EQ(indexes(one), (std::vector<std::string>{"A1:1", "A2:2"}));
  ASSERT_TRUE(movePresetEditorRows(rows, {5}, 0));
  reorderPresetEditorRows(rows, true);
  EXPECT_EQ(indexes(rows), (std::vector<std::string>{"A1:1", "A2:", "sep:-", "A3:2", "|", "O1:1", "O2:2"}));
}

TEST(PresetEditorRows, DroppedRowsLandBelowTheRowsTheyLeft) {
  PresetEditorRows rows;
  for (const char* t : {"a", "b", "c", "d", "e", "f"}) rows.push_back(rowOf(titled(t), true));
  const auto order = [&] {
    std::string s;
    for (const auto& r : rows) s += text(r, "item");
    return s;
  };
  ASSERT_TRUE(movePresetEditorRows(rows, {0, 1}, 4));
  EXPECT_EQ(order(), "cdabef");
  ASSERT_TRUE(movePresetEditorRows(rows, {5}, 0));
  EXPECT_EQ(order(), "fcdabe");
  ASSERT_TRUE(movePresetEditorRows(rows, {0}, 6));
  EXPECT_EQ(order(), "cdabef");
  EXPECT_FALSE(movePresetEditorRows(rows, {6}, 0));
  EXPECT_FALSE(movePresetEditorRows(rows, {1, 1}, 0));
  EXPECT_FALSE(movePresetEditorRows(rows, {1}, 7));
  EXPECT_EQ(order(), "cdabef");
}

TEST(PresetEditorRows, SavingKeepsTheStoredFormOnly) {
  PresetEditorRows rows{rowOf(titled("Own", {{"presetAllID", PlistValue::integer(3)}}), true),
                        rowOf({{"modeType", PlistValue::integer(-1)}, {"hide", PlistValue::boolean(true)}}, true),
                        rowOf(titled("Mine", {{"xValue", PlistValue::real(0.1)}}), false)};
  // A preset moved into the application's list gives up its identifier.
  rows[0]["all"] = PlistValue::boolean(false);
  rows.push_back(rowOf(titled("Kept", {{"presetAllID", PlistValue::integer(5)}}), true));
  reorderPresetEditorRows(rows, false);
  const SavedPresetLists lists = savedPresetLists(rows);
  ASSERT_EQ(lists.application.size(), 2u);
  ASSERT_EQ(lists.all.size(), 2u);
  EXPECT_EQ(lists.application[0]["title"].toString(), "Own");
  EXPECT_TRUE(lists.application[0]["presetAllID"].isNone());
  EXPECT_FLOAT_EQ(static_cast<float>(lists.application[1]["xValue"].toDouble()), 0.1f);
  EXPECT_EQ(lists.all[0].toDictionary(),
            (PlistDictionary{{"modeType", PlistValue::integer(-1)}, {"hide", PlistValue::boolean(true)}}));
  EXPECT_EQ(lists.all[1]["presetAllID"].toInt(), 5);
  EXPECT_TRUE(lists.all[1]["index"].isNone()) << "what the table shows is not stored";
}

TEST(PresetEditorRows, OnlyTheTablesOwnPayloadNamingItsRowsIsRead) {
  const QByteArray good = encodePresetRowsDrag({2, 0}, "table-1");
  EXPECT_EQ(decodePresetRowsDrag(good, "table-1", 3), (std::vector<std::size_t>{0, 2}));
  QByteArray repeated;
  {
    QDataStream out(&repeated, QIODevice::WriteOnly);
    out << quint32(0x5a505231) << QString("table-1") << quint32(2) << quint32(1) << quint32(1);
  }
  struct Case {
    const char* what;
    QByteArray payload;
    std::size_t rowCount;
  };
  const Case refused[] = {
      {"another table", encodePresetRowsDrag({0}, "table-2"), 3},
      {"a row past the end", good, 2},
      {"no rows", encodePresetRowsDrag({}, "table-1"), 3},
      {"a row twice", repeated, 3},
      {"cut short", good.left(good.size() - 2), 3},
      {"trailing bytes", good + QByteArray("x"), 3},
      {"not a payload", QByteArray("<plist>rowIndexes</plist>"), 3},
      {"empty", QByteArray(), 3},
  };
  for (const Case& c : refused) EXPECT_FALSE(decodePresetRowsDrag(c.payload, "table-1", c.rowCount)) << c.what;
}

TEST(PresetEditorRows, ANewPresetTakesTheWindowsPlaceInItsLayoutArea) {
  const platform::Rect screen(0, 0, 1200, 900), visible(0, 30, 1200, 870);
  // A 10-point margin: the area starts at (10, 40); 3 by 2 cells of 393.33 by 425.
  auto f = newPresetFields(platform::Rect(210, 140, 600, 425), visible, screen, 10, true, 3, 2);
  EXPECT_EQ(f["xValue"].toDouble(), 200);
  EXPECT_EQ(f["yValue"].toDouble(), 100);
  EXPECT_EQ(f["widthValue"].toDouble(), 600);
  EXPECT_EQ(f["xGrid"].toInt(), 2);  // 200 / 393.3 rounds to 1, + 1
  EXPECT_EQ(f["yGrid"].toInt(), 1);
  EXPECT_EQ(f["widthGrid"].toInt(), 2);  // 1.53 rounds to 2
  EXPECT_EQ(f["heightGrid"].toInt(), 1);
  EXPECT_EQ(f["widthType"].toInt(), 1);
  // No margin, a strip at the left of the display: one point off it; a fixed-size window's size
  // stays unset; a window above the area counts from its edge.
  f = newPresetFields(platform::Rect(40, 0, 300, 200), platform::Rect(30, 0, 1170, 900), screen, -1, false, 20, 0);
  EXPECT_EQ(f["xValue"].toDouble(), 9);
  EXPECT_EQ(f["yValue"].toDouble(), 0);
  EXPECT_EQ(f["widthType"].toInt(), 0);
  EXPECT_EQ(f["heightType"].toInt(), 0);
  EXPECT_EQ(f["horizontalGrid"].toInt(), 10);
  EXPECT_EQ(f["verticalGrid"].toInt(), 1);
}

}  // namespace
