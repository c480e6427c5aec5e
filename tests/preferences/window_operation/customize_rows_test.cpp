// The custom frames' rows: "Default" first (made from the tweak grid when missing, repeated ones
// dropped), numbered, the home folder written as "~" when saved; the texts of a frame in value and
// grid mode; a new application starting from the "Default" frame.
#include <gtest/gtest.h>

#include "preferences/window_operation/customize_rows.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using namespace preferences;

QString customizeTestName(const std::string& path) { return QString::fromStdString(path.substr(path.rfind('/') + 1)); }

PlistValue customizeTestEntry(const std::string& path, double width) {
  PlistDictionary e = customizeDefaultEntry(6, 4);
  e["path"] = PlistValue::string(path);
  e["widthValue"] = PlistValue::real(width);
  return PlistValue::dictionary(e);
}

TEST(CustomizeRows, DefaultComesFirstOnceAndTheHomeFolderIsWrittenShort) {
  const PlistArray stored = {customizeTestEntry("~/Apps/Editor", 40), customizeTestEntry("/usr/bin/xterm", 50),
                             customizeTestEntry("Default", 60), customizeTestEntry("Default", 70)};
  std::vector<CustomizeAppRow> rows =
      customizeRowsOfList(PlistValue::array(stored), "/home/u", customizeTestName, 6, 4);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].isDefault());
  EXPECT_EQ(rows[0].entry["widthValue"].toDouble(), 60) << "the first Default entry counts";
  EXPECT_EQ(rows[1].path(), "/home/u/Apps/Editor");
  EXPECT_EQ(rows[1].name, "Editor");
  EXPECT_EQ((std::vector<QString>{rows[0].index, rows[1].index, rows[2].index}), (std::vector<QString>{"0", "1", "2"}));
  const PlistArray saved = customizeListOfRows(rows, "/home/u");
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0]["path"].toString(), "Default");
  EXPECT_EQ(saved[1]["path"].toString(), "~/Apps/Editor");
  EXPECT_EQ(saved[2]["path"].toString(), "/usr/bin/xterm");
}

TEST(CustomizeRows, AnEmptyListGetsADefaultOnTheTweakGridKeptWithinItsRange) {
  const std::vector<CustomizeAppRow> rows =
      customizeRowsOfList(PlistValue::array({}), "/home/u", customizeTestName, 12, 0);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].isDefault());
  EXPECT_EQ(rows[0].entry.at("horizontalGrid").toInt(), 10);
  EXPECT_EQ(rows[0].entry.at("verticalGrid").toInt(), 1);
  EXPECT_EQ(rows[0].entry.at("xType").toInt(), 5) << "centred";
  EXPECT_EQ(rows[0].entry.at("widthType").toInt(), 3) << "set, in percent";
}

TEST(CustomizeRows, TheTableShowsValuesWithTheirUnitsOrTheGridCells) {
  PlistDictionary values = customizeDefaultEntry(6, 4);
  values["widthType"] = PlistValue::integer(0);  // unset
  CustomizeFrameTexts t = customizeFrameTexts(values);
  EXPECT_EQ(t.xUnit, "px");
  EXPECT_EQ(t.xIcon, "PositionXCenterTemplate");
  EXPECT_EQ(t.heightUnit, "%");
  EXPECT_EQ(t.widthString, "-");
  EXPECT_TRUE(t.widthCentred);
  EXPECT_TRUE(t.widthUnit.isEmpty());

  PlistDictionary grid = customizeDefaultEntry(6, 4);
  grid["modeType"] = PlistValue::integer(1);
  grid["xGrid"] = PlistValue::integer(9);  // beyond its 6 columns: shown at the last
  t = customizeFrameTexts(grid);
  EXPECT_EQ(t.xString, "6 /");
  EXPECT_EQ(t.xUnit, "6");
  EXPECT_EQ(t.yUnit, "4");
  EXPECT_TRUE(t.xIcon.empty());
}

TEST(CustomizeRows, ANewApplicationStartsFromTheDefaultFrameWithinItsGrid) {
  PlistDictionary def = customizeDefaultEntry(6, 4);
  def["modeType"] = PlistValue::integer(7);  // unknown: value mode
  def["xGrid"] = PlistValue::integer(8);
  def["transformType"] = PlistValue::integer(2);
  const PlistDictionary e = customizeAppEntryFrom(def);
  EXPECT_EQ(e.at("modeType").toInt(), 0);
  EXPECT_EQ(e.at("xGrid").toInt(), 6);
  EXPECT_EQ(e.at("transformType").toInt(), 2);
  EXPECT_EQ(e.count("path"), 0u) << "the caller names the application";
}

// A picked window's display: the one it overlaps most; off every display the one whose origin is
// nearest the window's (not simply the first).
TEST(CustomizeRows, APickedWindowTakesTheDisplayItOverlapsMostElseTheNearest) {
  const std::vector<QRect> screens = {QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080), QRect(-1280, 0, 1280, 800)};
  struct Case {
    QRect window;
    std::optional<std::size_t> screen;
  };
  const Case cases[] = {
      {QRect(100, 100, 600, 400), 0},
      {QRect(1300, 100, 600, 400), 1},   // mostly on the right one
      {QRect(3500, 200, 300, 300), 1},   // beyond the right edge
      {QRect(-1500, 900, 100, 100), 2},  // below the left one
  };
  for (const Case& c : cases)
    EXPECT_EQ(customizePickedScreen(screens, c.window), c.screen) << c.window.x() << "," << c.window.y();
  EXPECT_EQ(customizePickedScreen({}, QRect(0, 0, 10, 10)), std::nullopt);
  EXPECT_TRUE(customizeAnchorImage("Unknown").isNull());
}

}  // namespace
