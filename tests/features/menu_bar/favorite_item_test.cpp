// The favourites' pure rules: the stored record and one application's list written back, title
// patterns, number keys and separators, the editor's numbering and moves, the key tables.
#include <gmock/gmock.h>

#include "features/menu_bar/editor/editor_rows.h"
#include "features/menu_bar/editor/key_assign_keys.h"
#include "features/menu_bar/favorites/favorite_item.h"

namespace {

using namespace menu_bar;
using platform::PlistValue;
using ::testing::ElementsAre;

TEST(FavoriteStore, LoadsCompleteEntriesExpandsPathsAndWritesOneApplicationBack) {
  const FavoriteMenuBarItem script{"Run", {}, "", 0, false, -1, "/home/u/s.scpt", 2};
  platform::PlistDictionary stored = script.toPlist();
  stored["path"] = PlistValue::string("~/s.scpt");
  platform::PlistDictionary broken = stored;
  broken.erase("keyCode");
  const PlistValue dict = PlistValue::dictionary(
      {{"a.app", PlistValue::array({PlistValue::dictionary(stored), PlistValue::dictionary(broken)})},
       {"empty.app", PlistValue::array()},
       {"other.app", PlistValue::array({PlistValue::dictionary(stored)})}});
  FavoriteMenuBarItemDict loaded = loadFavoriteMenuBarItemDict(dict, "/home/u");
  ASSERT_EQ(loaded.count("empty.app"), 0u);
  ASSERT_EQ(loaded["a.app"].size(), 1u) << "an entry missing a key is dropped";
  EXPECT_EQ(loaded["a.app"][0], script);

  std::vector<FavoriteMenuBarItem> list{script, script};
  platform::PlistDictionary written = updatedFavoriteMenuBarItemDict(dict, "a.app", &list, "/home/u");
  ASSERT_EQ(written["a.app"].toArray().size(), 2u);
  EXPECT_EQ(written["a.app"].at(0)["path"].toString(), "~/s.scpt");
  EXPECT_EQ(written["other.app"], dict["other.app"]) << "other applications untouched";
  std::vector<FavoriteMenuBarItem> none;
  written = updatedFavoriteMenuBarItemDict(dict, "a.app", &none, "/home/u");
  EXPECT_EQ(written.count("a.app"), 0u) << "an empty list removes the application";
  EXPECT_EQ(updatedFavoriteMenuBarItemDict(dict, "other.app", nullptr, "/home/u").count("other.app"), 0u);
  EXPECT_FALSE(FavoriteMenuBarItem::fromPlist(PlistValue::string("junk")));
}

TEST(FavoriteTitles, PatternsMatchTheirPartsAndNeverAnEmptyRemainder) {
  struct Case {
    const char* pattern;
    const char* title;
    bool matches;
  };
  const Case cases[] = {
      {"Save***", "Save As…", true},
      {"***Tab", "Close Tab", true},
      {"Go to***Tab", "Go to Next Tab", true},
      {"Go to***Tab", "Go to Tab", true},
      {"Go to***Tab", "Go Tab", false},
      {"***", "anything", false},
      {"***", "***", false},
      {"a***b***c", "a***b***c", true},
      {"a***b***c", "abc", false},
      {"Save", "Save", true},
      {"Save", "Save As…", false},
      {"***As…", "Save", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(favoriteTitleMatches(c.pattern, c.title), c.matches) << c.pattern << " / " << c.title;
}

TEST(FavoriteNumbers, DigitsThenCommandDigitsThenNone) {
  const std::pair<std::size_t, std::pair<const char*, bool>> cases[] = {
      {0, {"1", false}}, {8, {"9", false}}, {9, {"0", false}}, {10, {"1", true}}, {19, {"0", true}}};
  for (const auto& [rank, key] : cases) {
    const auto n = favoriteNumberKey(rank);
    ASSERT_TRUE(n) << rank;
    EXPECT_EQ(n->key, key.first) << rank;
    EXPECT_EQ(n->command, key.second) << rank;
  }
  EXPECT_FALSE(favoriteNumberKey(20));
  // Separators: one of two in a row, none at the end, one at the start.
  EXPECT_THAT(favoriteSeparatorsPlaced({-1, 0, -1, -1, 1, -1}), ElementsAre(true, true, false, true, true, false));
}

TEST(FavoritePaths, MenuPathTextAndHome) {
  const std::string sep = menuPathSeparator(1300);
  EXPECT_EQ(menuPathText({"File", "Open Recent", "Notes"}, sep), "File \xE2\x9D\xAF Open Recent \xE2\x9D\xAF");
  EXPECT_EQ(menuPathText({"File"}, sep), "");
  EXPECT_EQ(menuPathSeparator(15), " \xE2\x96\xB6\xEF\xB8\x8E ");
  EXPECT_EQ(expandTilde("~/a", "/home/u"), "/home/u/a");
  EXPECT_EQ(expandTilde("~other/a", "/home/u"), "~other/a");
  EXPECT_EQ(abbreviateWithTilde("/home/u/a", "/home/u"), "~/a");
  EXPECT_EQ(abbreviateWithTilde("/home/user/a", "/home/u"), "/home/user/a");
}

TEST(EditorRows, NumberingDisplayValuesAndMoves) {
  std::vector<EditFavoriteMenuBarItemRow> rows;
  const std::string sep = menuPathSeparator(1300);
  rows.push_back(editRowFor({"Plan", {"File", "Recent", "Plan"}, "p", 2, false, -1, "", 0}, sep, 1));
  rows.push_back(editRowFor({"", {}, "", 0, false, -1, "", -1}, sep, 2));
  rows.push_back(editRowFor({"Key", {}, "A", 0x40000 | 0x100000, false, 0, "", 1}, sep, 3));
  rows.push_back(editRowFor({"Flow", {}, "", 0, true, -1, "/w", 3}, sep, 4));
  rows.push_back(editRowFor({"Odd", {}, "", 0, false, -1, "", 7}, sep, 5));
  rows[4].index = "kept";
  reorderEditFavoriteMenuBarItemList(rows);
  std::vector<std::string> indexes;
  for (const auto& r : rows) indexes.push_back(r.index);
  EXPECT_THAT(indexes, ElementsAre("1", "-", "2", "3", "kept"));
  EXPECT_EQ(rows[0].tooltip, "File \xE2\x9D\xAF Recent \xE2\x9D\xAF");
  EXPECT_EQ(rows[0].shortCut1, "\xE2\x8C\xA5\xE2\x8C\x98");  // code 2: Option with Command
  EXPECT_EQ(rows[0].shortCut2, "P");
  EXPECT_EQ(rows[2].shortCut1, "\xE2\x8C\x83\xE2\x8C\x98");
  EXPECT_EQ(rows[0].icon, "MenuItemTemplate");
  EXPECT_EQ(rows[3].icon, "AutomatorWorkflowTemplate");

  // Rows 1 and 2 of five dropped at row 4 land at 2 and 3, in their order.
  const std::vector<std::size_t> placed = moveEditRows(rows, {1, 2}, 4);
  EXPECT_THAT(placed, ElementsAre(2, 3));
  std::vector<std::uint64_t> ids;
  for (const auto& r : rows) ids.push_back(r.id);
  EXPECT_THAT(ids, ElementsAre(1, 4, 2, 3, 5));
}

TEST(KeyAssignKeys, RecorderTableAndKeyMenu) {
  struct Case {
    std::int32_t code;
    const char* display;
    const char* equivalent;
  };
  const Case cases[] = {{53, "\xE2\x8E\x8B", "\xE2\x8E\x8B"}, {87, "Pad 5", "5"},          {65, "Pad .", "."},
                        {122, "F1", "\xEF\x9C\x84"},          {90, "F20", "\xEF\x9C\x97"}, {114, "?", "\xEF\x9D\x86"},
                        {76, "\xE2\x8C\x85", "\xE2\x8C\x85"}};
  for (const Case& c : cases) {
    const auto k = keyAssignTableKey(c.code);
    ASSERT_TRUE(k) << c.code;
    EXPECT_EQ(k->display, c.display) << c.code;
    EXPECT_EQ(k->equivalent, c.equivalent) << c.code;
  }
  EXPECT_FALSE(keyAssignTableKey(0));
  EXPECT_TRUE(isKeypadCharacterKey(87));
  EXPECT_EQ(keypadKeyCodeForCharacter('5'), 87);
  EXPECT_EQ(sendKeyMenuKey(0).display, "A");
  EXPECT_EQ(sendKeyMenuKey(0).equivalent, "a");
  EXPECT_EQ(sendKeyMenuKey(27).display, "-");
  EXPECT_EQ(sendKeyMenuKey(10).display, "\xC2\xA7");
  EXPECT_EQ(sendKeyMenuKey(55).display, "");
  EXPECT_EQ(sendKeyMenuKey(130).equivalent, "");
}

}  // namespace
