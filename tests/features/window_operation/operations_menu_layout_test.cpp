#include "features/window_operation/operations_menu_layout.h"

#include <gtest/gtest.h>

namespace {

using platform::PlistValue;
using WindowOperation::OperationMenuRow;
using Kind = OperationMenuRow::Kind;

PlistValue menuEntry(std::int64_t tag, bool alt = false, bool option = false, bool command = false) {
  return PlistValue::dictionary({{"tag", PlistValue::integer(tag)},
                                 {"alt", PlistValue::boolean(alt)},
                                 {"option", PlistValue::boolean(option)},
                                 {"command", PlistValue::boolean(command)}});
}

std::string describeMenuRows(const std::vector<OperationMenuRow>& rows) {
  std::string out;
  for (const auto& r : rows) {
    if (!out.empty()) out += " ";
    if (r.kind == Kind::Separator) out += "-";
    else if (r.kind == Kind::NoItem) out += "none";
    else
      out += std::to_string(r.tag) + (r.alternate ? "a" : "") + (r.keyEquivalent.empty() ? "" : "#" + r.keyEquivalent);
  }
  return out;
}

TEST(OperationsMenuLayout, SeparatorsOnlyBetweenItemsUnknownTagsSkippedAndAnEmptyListSaysSo) {
  // clang-format off
  struct Case { const char* name; platform::PlistArray list; const char* rows; };
  const Case cases[] = {
      {"empty", {}, "none"},
      {"separators only", {menuEntry(-1), menuEntry(-1)}, "none"},
      {"leading, doubled and trailing separators", {menuEntry(-1), menuEntry(103), menuEntry(-1), menuEntry(-1), menuEntry(104), menuEntry(-1)}, "103 - 104"},
      {"unknown tags", {menuEntry(207), menuEntry(0), menuEntry(99), menuEntry(101)}, "101"},
      {"presets", {menuEntry(128)}, "128"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(describeMenuRows(WindowOperation::operationMenuRows(c.list, false)), c.rows);
  }
}

TEST(OperationsMenuLayout, AlternatesCarryTheirKeysAndShareTheDigitOfTheItemTheyReplace) {
  platform::PlistArray list;
  for (std::int64_t tag = 101; tag <= 112; ++tag) {
    list.push_back(menuEntry(tag));
    if (tag == 103) list.push_back(menuEntry(130, true, true));
  }
  auto rows = WindowOperation::operationMenuRows(list, true);
  EXPECT_EQ(describeMenuRows(rows), "101#1 102#2 103#3 130a#3 104#4 105#5 106#6 107#7 108#8 109#9 110#0 111 112");
  EXPECT_EQ(rows[3].modifiers, platform::kModifierOption);
  EXPECT_EQ(rows[0].modifiers, 0u);
  // An alternate without keys has none, like a primary item.
  EXPECT_EQ(WindowOperation::operationMenuRows({menuEntry(101), menuEntry(130, true)}, false)[1].modifiers, 0u);
  // Switching the number keys off clears them without rebuilding.
  WindowOperation::assignOperationMenuKeyEquivalents(rows, false);
  EXPECT_EQ(describeMenuRows(rows), "101 102 103 130a 104 105 106 107 108 109 110 111 112");
}

TEST(OperationsMenuLayout, EachTagChoosesItsAction) {
  using A = WindowOperation::OperationMenuAction;
  EXPECT_EQ(WindowOperation::operationMenuActionForTag(103), A::ResizeReposition);
  EXPECT_EQ(WindowOperation::operationMenuActionForTag(138), A::ResizeReposition2);
  EXPECT_EQ(WindowOperation::operationMenuActionForTag(141), A::MoveBetweenDisplays);
  EXPECT_EQ(WindowOperation::operationMenuActionForTag(127), A::Tweak);
  EXPECT_EQ(WindowOperation::operationMenuActionForTag(128), A::PresetContextMenu);
}

}  // namespace

namespace {

TEST(OperationsMenuValidation, ItemsFollowTheCapturedWindowAndWhatElseIsOpen) {
  WindowOperation::OperationMenuValidationFacts facts;
  facts.hasRecord = true;
  facts.screenCount = 1;
  // clang-format off
  struct Case { const char* name; std::int64_t tag; void (*change)(WindowOperation::OperationMenuValidationFacts&); bool enabled; };
  const Case cases[] = {
      {"left half",                       103, [](auto&) {}, true},
      {"no window captured",              103, [](auto& f) { f.hasRecord = false; }, false},
      {"the window list is open",         103, [](auto& f) { f.otherPanelBusy = true; }, false},
      {"two-window split",                111, [](auto&) {}, true},
      {"two-window split, strip running", 111, [](auto& f) { f.cycleStripRuns = true; }, false},
      {"zoom without a zoom button",      113, [](auto&) {}, false},
      {"zoom with one",                   113, [](auto& f) { f.zoomButtonEnabled = true; }, true},
      {"restore without history",         114, [](auto&) {}, false},
      {"restore with history",            114, [](auto& f) { f.hasRestoreHistory = true; }, true},
      {"next display, one display",       115, [](auto&) {}, false},
      {"next display, two displays",      115, [](auto& f) { f.screenCount = 2; }, true},
      {"next display, child window",      140, [](auto& f) { f.screenCount = 2; f.child = true; }, false},
      {"tweak while the tweak shows",     121, [](auto& f) { f.tweakVisible = true; }, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowOperation::OperationMenuValidationFacts f = facts;
    c.change(f);
    EXPECT_EQ(WindowOperation::operationMenuItemEnabled(c.tag, f), c.enabled);
  }
}

}  // namespace
