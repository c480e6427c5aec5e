// The settings application's names of the snap assignment family: keys by target and modifier type
// with their out-of-range rules, the glyphs and tooltips of the types, the 20 keys templates and
// undo walk, the 28 snap-bar layout keys, and the registered defaults held against the design's table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/localization.h"
#include "platform/key_display_notation.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/window_snap_assignment.h"

namespace {

using namespace settings;

TEST(WindowSnapAssignmentKeysTest, KeysByTargetAndTypeWithTheirOutOfRangeRules) {
  struct Case {
    int target, type;
    bool isType, isList;
    const char* key;
  };
  const Case cases[] = {
      {1, 0, false, false, "WindowOperationWindowSnapLeftEdge"},
      {16, 7, false, true, "WindowOperationWindowSnapCtlAltCmdRight2EdgeSnapBarList"},
      {16, 7, false, false, "WindowOperationWindowSnapCtlAltCmdRight2Edge"},
      {9, 4, false, false, "WindowOperationWindowSnapCtlAltTop1Edge"},
      {4, 3, true, false, "WindowOperationWindowSnapCmdBottomEdgeType"},
      {5, 6, false, true, "WindowOperationWindowSnapAltCmdTopLeftCornerSnapBarList"},
      {3, 0, true, true, "WindowOperationWindowSnapTopEdgeType"},  // "Type" wins
      {1, 8, false, false, "WindowOperationWindowSnapLeftEdge"},   // type 8 is type 0
      {1, -1, true, false, "WindowOperationWindowSnapLeftEdgeType"},
      {0, 1, false, false, "WindowOperationWindowSnapCtl"},  // no target part
      {17, 2, false, true, "WindowOperationWindowSnapAltSnapBarList"},
      {9, 0, true, false, "WindowOperationWindowSnapTop1EdgeType"},  // built, never registered
  };
  const auto& defaults = MyUserRegistrationDefaults::defaultsDict();
  for (const auto& c : cases) {
    EXPECT_EQ(keyStringForSnapEdge(c.target, c.type, c.isType, c.isList), c.key) << c.target << " " << c.type;
  }
  EXPECT_EQ(defaults.count("WindowOperationWindowSnapTop1EdgeType"), 0u);
  // Every key the sheet binds is registered: 16 operation and list keys and 4 segment counts a type.
  int registered = 0;
  for (int type = 0; type < 8; ++type) {
    for (int target = 1; target <= 16; ++target) {
      registered += static_cast<int>(defaults.count(keyStringForSnapEdge(target, type, false, false)));
      registered += static_cast<int>(defaults.count(keyStringForSnapEdge(target, type, false, true)));
      if (target <= 4) registered += static_cast<int>(defaults.count(keyStringForSnapEdge(target, type, true, false)));
    }
  }
  EXPECT_EQ(registered, 288);
}

TEST(WindowSnapAssignmentKeysTest, GlyphsAndTooltipsOfTheTypes) {
  const std::string none = core::localizedString(core::TextKey{"noneString"});
  const char* glyphs[8] = {none.c_str(), "⌃", "⌥", "⌘", "⌃⌥", "⌃⌘", "⌥⌘", "⌃⌥⌘"};
  const char* tooltips[8] = {nullptr,          "Control",         "Option",         "Command",
                             "Control-Option", "Control-Command", "Option-Command", "Control-Option-Command"};
  for (int type = 0; type < 8; ++type) {
    EXPECT_EQ(modifierFlagsStringForModifierType(type), glyphs[type]);
    EXPECT_EQ(modifierFlagsTooltipForModifierType(type).value_or("-"), tooltips[type] ? tooltips[type] : "-");
  }
  // Outside 1-7: the text of "noneString" and no tooltip.
  EXPECT_EQ(modifierFlagsStringForModifierType(9), none);
  EXPECT_FALSE(modifierFlagsTooltipForModifierType(-1).has_value());
  // Where the platform names keys as Linux does, the tooltips use those names too.
  platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
  const char* linuxNames[8] = {nullptr,    "Ctrl",       "Alt",       "Super",
                               "Ctrl+Alt", "Ctrl+Super", "Alt+Super", "Ctrl+Alt+Super"};
  for (int type = 1; type < 8; ++type) {
    EXPECT_EQ(modifierFlagsStringForModifierType(type), linuxNames[type]);
    EXPECT_EQ(modifierFlagsTooltipForModifierType(type).value_or("-"), linuxNames[type]);
  }
  platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs);
}

TEST(WindowSnapAssignmentKeysTest, TheTwentyKeysAndTheSnapBarListsInTheirOrder) {
  const std::vector<std::string> ctl = windowSnapDefaultsKeyArray(1);
  const std::vector<std::string> expected = {
      "TopEdgeType", "TopEdge",       "Top1Edge",       "Top2Edge",         "LeftEdgeType",
      "LeftEdge",    "Left1Edge",     "Left2Edge",      "RightEdgeType",    "RightEdge",
      "Right1Edge",  "Right2Edge",    "BottomEdgeType", "BottomEdge",       "Bottom1Edge",
      "Bottom2Edge", "TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner"};
  ASSERT_EQ(ctl.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ctl[i], "WindowOperationWindowSnapCtl" + expected[i]);
  EXPECT_EQ(windowSnapDefaultsKeyArray(12), windowSnapDefaultsKeyArray(0));
  const std::vector<std::string> lists = windowSnapBarListKeyArray(7);
  ASSERT_EQ(lists.size(), 16u);
  EXPECT_EQ(lists.front(), "WindowOperationWindowSnapCtlAltCmdTopEdgeSnapBarList");
  EXPECT_EQ(lists[3], "WindowOperationWindowSnapCtlAltCmdLeftEdgeSnapBarList");
  EXPECT_EQ(lists.back(), "WindowOperationWindowSnapCtlAltCmdBottomRightCornerSnapBarList");
}

TEST(WindowSnapAssignmentKeysTest, TheLayoutKeysByTargetAndCut) {
  const auto& defaults = MyUserRegistrationDefaults::defaultsDict();
  const std::vector<std::string> layout = windowSnapBarLayoutKeys();
  EXPECT_EQ(std::set<std::string>(layout.begin(), layout.end()).size(), 28u);
  for (const std::string& key : layout) {
    ASSERT_EQ(defaults.count(key), 1u) << key;
    EXPECT_EQ(defaults.at(key).toInt(-1), 0) << key;
  }
  struct Case {
    int target, sideType;
    const char* key;
  };
  const Case cases[] = {
      {1, 0, "TagWindowOperationWindowSnapBarLeftEdgeLayout"},
      {1, 2, "TagWindowOperationWindowSnapBarLeft10EdgeLayout"},
      {1, 7, "TagWindowOperationWindowSnapBarLeftEdgeLayout"},  // an unknown cut is one target
      {10, 1, "TagWindowOperationWindowSnapBarTop2EdgeLayout"},
      {10, 2, "TagWindowOperationWindowSnapBarTop12EdgeLayout"},
      {13, 2, "TagWindowOperationWindowSnapBarLeft11EdgeLayout"},
      {16, 1, "TagWindowOperationWindowSnapBarRight2EdgeLayout"},
      {12, 0, ""},  // a segment of an uncut side
      {6, 2, "TagWindowOperationWindowSnapBarBottomLeftCornerLayout"},
      {0, 0, ""},
      {17, 1, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(windowSnapBarLayoutKey(c.target, c.sideType), c.key) << c.target;
}

// The design's table of registered operation values: rows by target, columns by modifier type.
TEST(WindowSnapAssignmentKeysTest, RegisteredDefaultsAreTheDesignsTable) {
  struct Row {
    int target;
    int values[8];
  };
  // clang-format off
  const Row rows[] = {
      {1, {4, 15, 104, 204, 115, 215, 4, 124}},       {2, {6, 17, 106, 206, 117, 217, 6, 126}},
      {3, {10, 16, 25, 210, 116, 216, 2, 122}},       {4, {5, 16, 25, 5, 116, 216, 8, 128}},
      {5, {1, 61, 101, 201, 161, 261, 1, 21}},        {6, {7, 64, 107, 207, 164, 264, 7, 27}},
      {7, {3, 63, 103, 203, 163, 263, 3, 23}},        {8, {9, 66, 109, 209, 166, 266, 9, 29}},
      {9, {10, 67, 25, 210, 167, 267, 10, 25}},       {10, {2, 68, 102, 202, 168, 268, 2, 122}},
      {11, {5, 69, 5, 5, 169, 269, 5, 25}},           {12, {8, 70, 108, 208, 170, 270, 8, 128}},
      {13, {4, 15, 104, 204, 115, 215, 4, 124}},      {14, {4, 18, 104, 204, 118, 218, 4, 124}},
      {15, {6, 17, 106, 206, 117, 217, 6, 126}},      {16, {6, 19, 106, 206, 119, 219, 6, 126}},
  };
  // clang-format on
  const auto& defaults = MyUserRegistrationDefaults::defaultsDict();
  for (const Row& row : rows) {
    for (int type = 0; type < 8; ++type) {
      const std::string key = keyStringForSnapEdge(row.target, type, false, false);
      ASSERT_EQ(defaults.count(key), 1u) << key;
      EXPECT_EQ(defaults.at(key).toInt(), row.values[type]) << key;
      const std::string list = keyStringForSnapEdge(row.target, type, false, true);
      EXPECT_TRUE(defaults.at(list).toArray().empty()) << list;
    }
  }
  // Two targets on the left and right sides for Ctl, CtlAlt and CtlCmd; one everywhere else.
  for (int type = 0; type < 8; ++type) {
    for (int side = 1; side <= 4; ++side) {
      const bool halved = side <= 2 && (type == 1 || type == 4 || type == 5);
      EXPECT_EQ(defaults.at(keyStringForSnapEdge(side, type, true, false)).toInt(-1), halved ? 1 : 0)
          << side << " " << type;
    }
  }
  EXPECT_FALSE(defaults.at("FlagWindowOperationWindowSnapModifierKeys").toBool(true));
  EXPECT_FALSE(defaults.at("FlagWindowOperationWindowSnapBarMergeSame").toBool(true));
}

}  // namespace
