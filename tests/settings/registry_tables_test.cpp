// The registry's tables against the totals, kinds and naming rules they must keep, the values that
// depend on the running system, and the oddities a careless edit would "fix".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"
#include "settings/hot_key_record.h"
#include "settings/key_assign_record.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::SystemVersion;
using settings::HotKeyRecord;
using settings::KeyAssignRecord;
using settings::MyUserRegistrationDefaults;
using settings::RegistryFacts;
using Kind = PlistValue::Kind;

RegistryFacts factsOn(SystemVersion v) {
  RegistryFacts f;
  f.systemVersion = v;
  f.homeFolder = "/home/ana";
  return f;
}

// Equal values of equal kinds, all the way down (PlistValue's own equality lets YES equal 1).
bool sameKindAndValue(const PlistValue& a, const PlistValue& b) {
  if (a.kind() != b.kind() || a.isWideInteger() != b.isWideInteger()) return false;
  if (a.kind() == Kind::Array) {
    if (a.toArray().size() != b.toArray().size()) return false;
    for (std::size_t i = 0; i < a.toArray().size(); ++i)
      if (!sameKindAndValue(a.at(i), b.at(i))) return false;
    return true;
  }
  if (a.kind() == Kind::Dictionary) {
    if (a.toDictionary().size() != b.toDictionary().size()) return false;
    for (const auto& [k, v] : a.toDictionary())
      if (!sameKindAndValue(v, b[k])) return false;
    return true;
  }
  return a == b;
}

bool tableKeyEndsWith(const std::string& s, std::string_view suffix) { return s.ends_with(suffix); }

// The general table's size the design fixes, whatever the system: written once, here.
constexpr std::size_t kGeneralDefaults = 1105;

TEST(RegistryTables, TotalsAndNoKeyInTwoTables) {
  const RegistryFacts facts = factsOn({13, 0, 0});
  const PlistDictionary general = MyUserRegistrationDefaults::buildDefaultsDict(facts);
  const PlistDictionary hotKeys = MyUserRegistrationDefaults::buildDefaultHotKeyDictList(facts);
  const PlistDictionary keyAssigns = MyUserRegistrationDefaults::buildDefaultKeyAssignDictList();
  // The three tables' sizes the design fixes; every other total follows from them.
  EXPECT_EQ(general.size(), kGeneralDefaults);
  EXPECT_EQ(hotKeys.size(), 117u);
  EXPECT_EQ(keyAssigns.size(), 77u);
  const PlistDictionary merged = MyUserRegistrationDefaults::buildRegistrationDictionary(facts);
  // Only possible when no key stands in two tables.
  EXPECT_EQ(merged.size(), general.size() + hotKeys.size() + keyAssigns.size());
  for (const auto& [key, value] : hotKeys) EXPECT_TRUE(sameKindAndValue(merged.at(key), value)) << key;
  for (const auto& [key, value] : keyAssigns) EXPECT_TRUE(sameKindAndValue(merged.at(key), value)) << key;

  // Before macOS 13 the Stage Manager hot keys stay in the table, without a key.
  EXPECT_EQ(MyUserRegistrationDefaults::buildDefaultHotKeyDictList(factsOn({12, 6, 0})).size(), hotKeys.size());
  EXPECT_EQ(MyUserRegistrationDefaults::buildRegistrationDictionary(factsOn({10, 13, 6})).size(), merged.size());
}

TEST(RegistryTables, KindsOfTheGeneralTable) {
  for (const SystemVersion v : {SystemVersion{10, 14, 6}, SystemVersion{13, 0, 0}}) {
    const PlistDictionary general = MyUserRegistrationDefaults::buildDefaultsDict(factsOn(v));
    std::map<Kind, int> kinds;
    for (const auto& [key, value] : general) {
      ++kinds[value.kind()];
      EXPECT_FALSE(value.isWideInteger()) << key << " must be a 32-bit integer";
    }
    EXPECT_EQ(kinds[Kind::Boolean], 571);
    EXPECT_EQ(kinds[Kind::Integer], 310);
    EXPECT_EQ(kinds[Kind::Real], 55);
    EXPECT_EQ(kinds[Kind::String], 19);
    EXPECT_EQ(kinds[Kind::Array], 146);
    EXPECT_EQ(kinds[Kind::Dictionary], 4);
  }
}

// The kind a key's name promises, where its name promises one.
TEST(RegistryTables, KindFollowsTheKeyName) {
  const std::set<std::string> wordWindowList = {"DelayWindowList", "FlagWindowListKeyAssignCloseWindowList",
                                                "FlagMoveMouseCursorWorkWithWindowList"};
  int snapBarLists = 0, appLists = 0;
  std::set<std::string> shortCutSwitches;
  for (const auto& [key, value] : MyUserRegistrationDefaults::buildDefaultsDict(factsOn({13, 0, 0}))) {
    SCOPED_TRACE(key);
    if (key.starts_with("Flag") || key == "WorkflowInputOptionExecuteAfterAdding") {
      EXPECT_EQ(value.kind(), Kind::Boolean);
    } else if (key.starts_with("Tag") || key.starts_with("State")) {
      EXPECT_EQ(value.kind(), Kind::Integer);
    } else if (key.starts_with("Delay") || tableKeyEndsWith(key, "Delay")) {
      EXPECT_EQ(value.kind(), Kind::Real);
    } else if (tableKeyEndsWith(key, "List") && !wordWindowList.count(key)) {
      EXPECT_EQ(value.kind(), Kind::Array);
    } else if (tableKeyEndsWith(key, "Dict")) {
      EXPECT_EQ(value.kind(), Kind::Dictionary);
    } else if (key.starts_with("WindowOperationWindowSnap") &&
               (tableKeyEndsWith(key, "Edge") || tableKeyEndsWith(key, "Corner") ||
                tableKeyEndsWith(key, "EdgeType"))) {
      EXPECT_EQ(value.kind(), Kind::Integer);
    }
    EXPECT_FALSE(tableKeyEndsWith(key, "KeyAssign") || tableKeyEndsWith(key, "HotKey") || key == "ping");
    if (tableKeyEndsWith(key, "SnapBarList")) ++snapBarLists;
    if (tableKeyEndsWith(key, "AppList")) ++appLists;
    if (key.starts_with("Flag") && tableKeyEndsWith(key, "ShortCut")) shortCutSwitches.insert(key);
  }
  EXPECT_EQ(snapBarLists, 128);
  EXPECT_EQ(appLists, 11);
  // A switch named as a hot key's is the switch of a hot-key record, or a menu's switch of its digit
  // keys ("…NumberShortCut"); a hot key's switch left behind, or one misspelt, is neither.
  for (const auto& [key, record] : MyUserRegistrationDefaults::buildDefaultHotKeyDictList(factsOn({13, 0, 0}))) {
    const std::string name = key == "ping" ? "windowList" : key.substr(0, key.size() - std::string("HotKey").size());
    shortCutSwitches.erase(settings::hotKeySwitchKey(name));
  }
  for (const std::string& k : shortCutSwitches)
    EXPECT_TRUE(tableKeyEndsWith(k, "NumberShortCut")) << k << " switches no hot key";
}

// Each hot key's switch defaults to YES exactly when its default record has a key, on both sides
// of the macOS 13 boundary.
TEST(RegistryTables, SwitchDefaultsFollowTheDefaultRecords) {
  for (const SystemVersion v : {SystemVersion{12, 7, 9}, SystemVersion{13, 0, 0}, SystemVersion{14, 2, 1}}) {
    SCOPED_TRACE(std::to_string(v.major) + "." + std::to_string(v.minor));
    const RegistryFacts facts = factsOn(v);
    const PlistDictionary general = MyUserRegistrationDefaults::buildDefaultsDict(facts);
    const PlistDictionary hotKeys = MyUserRegistrationDefaults::buildDefaultHotKeyDictList(facts);
    std::set<std::string> switches;
    int withKey = 0;
    for (const auto& [key, record] : hotKeys) {
      const std::string name = key == "ping" ? "windowList" : key.substr(0, key.size() - std::string("HotKey").size());
      const std::string switchKey = settings::hotKeySwitchKey(name);
      ASSERT_TRUE(general.count(switchKey)) << switchKey;
      const PlistValue& sw = general.at(switchKey);
      ASSERT_EQ(sw.kind(), Kind::Boolean) << switchKey;
      const bool hasKey = HotKeyRecord::fromPlist(record).hasKey;
      EXPECT_EQ(sw.toBool(), hasKey) << switchKey;
      withKey += hasKey;
      switches.insert(switchKey);
    }
    EXPECT_EQ(switches.size(), hotKeys.size());
    EXPECT_EQ(withKey, v.major >= 13 ? 102 : 87);
  }
}

// Two rows with one default key on one system: the program registers the first and warns, and the
// person pressing the second's key gets the first's action. Each pair is named.
TEST(RegistryTables, NoTwoHotKeysShareADefaultKey) {
  for (const bool since13 : {false, true}) {
    SCOPED_TRACE(since13 ? "from macOS 13" : "before macOS 13");
    std::map<std::pair<std::int32_t, platform::ModifierFlags>, std::string_view> taken;
    for (const settings::HotKeyCatalogueRow& row : settings::hotKeyCatalogue()) {
      if (row.list == settings::HotKeyCatalogueRow::List::NameOnly) continue;
      const HotKeyRecord record = settings::defaultHotKeyRecord(row, since13);
      if (!record.hasKey) continue;
      const auto [at, fresh] = taken.try_emplace({record.keyCode, record.modifierFlags}, row.name);
      EXPECT_TRUE(fresh) << row.name << " has the default key of " << at->second;
    }
  }
}

// The focus feature takes each key's action and number from its row alone: a row of it that says
// neither would register a key that does nothing.
TEST(RegistryTables, FocusRowsSayTheirActionAndNumber) {
  std::set<int> numbers;
  for (const settings::HotKeyCatalogueRow* row : settings::hotKeyCatalogueRowsOf("focusWindow")) {
    EXPECT_NE(row->action, settings::HotKeyCatalogueRow::Action::Own) << row->name;
    EXPECT_GT(row->actionNumber, 0) << row->name;
    EXPECT_TRUE(numbers.insert(row->actionNumber).second) << row->name << " repeats its number";
  }
  EXPECT_FALSE(numbers.empty());
}

TEST(RegistryTables, IdentifierListsAcrossTheVersionBoundary) {
  const std::vector<std::string> before = MyUserRegistrationDefaults::buildHotKeyIdentifierArray(factsOn({12, 7, 9}));
  const std::vector<std::string> after = MyUserRegistrationDefaults::buildHotKeyIdentifierArray(factsOn({13, 0, 0}));
  const std::vector<std::string> ops = MyUserRegistrationDefaults::buildWindowOperationHotKeyIdentifierArray();
  // Before macOS 13 exactly the Stage Manager keys are left out.
  const auto stageManagerRows =
      std::count_if(settings::hotKeyCatalogue().begin(), settings::hotKeyCatalogue().end(),
                    [](const auto& row) { return row.list == settings::HotKeyCatalogueRow::List::StageManager; });
  ASSERT_EQ(before.size() + static_cast<std::size_t>(stageManagerRows), after.size());
  ASSERT_EQ(after.size(), MyUserRegistrationDefaults::buildDefaultHotKeyDictList(factsOn({13, 0, 0})).size());
  // Both lists follow the catalogue to its last registered row (a row appended there stays last).
  using CatalogueList = settings::HotKeyCatalogueRow::List;
  const auto& rows = settings::hotKeyCatalogue();
  const auto rowsOf = [&rows](CatalogueList list) {
    std::vector<std::string> named;
    for (const auto& row : rows)
      if (row.list == list) named.push_back(settings::hotKeyIdentifier(row.name));
    return named;
  };
  const std::vector<std::string> firstGroup = rowsOf(CatalogueList::Switching);
  EXPECT_EQ(ops, rowsOf(CatalogueList::WindowOperation));
  const auto lastOf = [&rows](bool since13) {
    return std::find_if(rows.rbegin(), rows.rend(), [since13](const auto& row) {
      return row.list != CatalogueList::NameOnly && (since13 || row.list != CatalogueList::StageManager);
    });
  };
  ASSERT_NE(lastOf(false), rows.rend());
  EXPECT_EQ(before.back(), settings::hotKeyIdentifier(lastOf(false)->name));
  EXPECT_EQ(after.back(), settings::hotKeyIdentifier(lastOf(true)->name));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
  EXPECT_EQ(after[0], "Zentile.hotkey.windowList");
  // The engine's list stands whole after the identifiers of the first group, the rest after it.
  ASSERT_GT(after.size(), firstGroup.size() + ops.size());
  EXPECT_TRUE(std::equal(firstGroup.begin(), firstGroup.end(), after.begin()));
  EXPECT_EQ(firstGroup.back(), "Zentile.hotkey.windowOperationContextMenu");
  EXPECT_TRUE(std::equal(ops.begin(), ops.end(), after.begin() + static_cast<std::ptrdiff_t>(firstGroup.size())));
  EXPECT_EQ(after[firstGroup.size() + ops.size()], rowsOf(CatalogueList::Others).front());

  // Every identifier names exactly one hot-key record and one switch, and all records are named.
  const PlistDictionary hotKeys = MyUserRegistrationDefaults::buildDefaultHotKeyDictList(factsOn({13, 0, 0}));
  const PlistDictionary general = MyUserRegistrationDefaults::buildDefaultsDict(factsOn({13, 0, 0}));
  std::set<std::string> recordKeys;
  for (const std::string& id : after) {
    const std::string_view name = settings::hotKeyNameOfIdentifier(id);
    ASSERT_FALSE(name.empty()) << id;
    EXPECT_TRUE(hotKeys.count(settings::hotKeySettingsKey(name))) << id;
    EXPECT_TRUE(general.count(settings::hotKeySwitchKey(name))) << id;
    EXPECT_TRUE(recordKeys.insert(settings::hotKeySettingsKey(name)).second) << "twice: " << id;
  }
  EXPECT_EQ(recordKeys.size(), hotKeys.size());
  EXPECT_TRUE(std::none_of(ops.begin(), ops.end(), [](const std::string& id) {
    return id == "Zentile.hotkey.windowOperationContextMenu" || id == "Zentile.hotkey.windowOperationAssist";
  }));
}

// One row per value the tables call out as unusual; the expected value carries its kind.
struct Oddity {
  const char* key;
  SystemVersion version;
  PlistValue expected;
};

class RegistryOddities : public ::testing::TestWithParam<Oddity> {};

TEST_P(RegistryOddities, HoldsItsValueAndKind) {
  const Oddity& row = GetParam();
  const PlistDictionary merged = MyUserRegistrationDefaults::buildRegistrationDictionary(factsOn(row.version));
  ASSERT_TRUE(merged.count(row.key));
  EXPECT_TRUE(sameKindAndValue(merged.at(row.key), row.expected))
      << "got " << merged.at(row.key).debugString() << ", want " << row.expected.debugString();
}

PlistValue b(bool v) { return PlistValue::boolean(v); }
PlistValue i(int v) { return PlistValue::integer32(v); }
PlistValue d(double v) { return PlistValue::real(v); }
PlistValue s(std::string v) { return PlistValue::string(std::move(v)); }
PlistValue hot(int code, std::uint64_t flags, std::string chars, std::string ignoring) {
  return HotKeyRecord::withKey(code, flags, std::move(chars), std::move(ignoring)).toPlist();
}
PlistValue assign(int code, std::string eq, std::string str) { return KeyAssignRecord{code, eq, str}.toPlist(); }
const PlistValue kNoHotKey = PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}});
constexpr SystemVersion k12{12, 6, 0}, k13{13, 0, 0};
constexpr std::uint64_t kShift = 131072, kControl = 262144, kOption = 524288, kCommand = 1048576;

INSTANTIATE_TEST_SUITE_P(
    Values, RegistryOddities,
    ::testing::Values(
        Oddity{"WindowListActiveSpaceTargetPrefixCharacter", k13, s("(null)")},
        Oddity{"WindowListOrderInSearchFieldPrefixCharacter", k13, s(";")}, Oddity{"DelayWindowList", k13, d(0.2)},
        Oddity{"FlagWindowListKeyAssignCloseWindowList", k13, b(false)},
        Oddity{"FlagMoveMouseCursorWorkWithWindowList", k13, b(true)},
        Oddity{"WorkflowInputOptionExecuteAfterAdding", k13, b(false)}, Oddity{"WindowListAppSelectedName", k13, s("")},
        Oddity{"WindowListListWidth", {10, 15, 7}, d(360.0)}, Oddity{"WindowListListWidth", {11, 0, 0}, d(370.0)},
        Oddity{"WindowListOrderItemList", k13,
               PlistValue::array({PlistValue::dictionary({{"itemTag", i(0)}, {"show", b(true)}}),
                                  PlistValue::dictionary({{"itemTag", i(1)}, {"show", b(true)}}),
                                  PlistValue::dictionary({{"itemTag", i(4)}, {"show", b(true)}}),
                                  PlistValue::dictionary({{"itemTag", i(2)}, {"show", b(true)}}),
                                  PlistValue::dictionary({{"itemTag", i(3)}, {"show", b(true)}}),
                                  PlistValue::dictionary({{"itemTag", i(5)}, {"show", b(true)}})})},
        Oddity{"HotKeyCycleWindowsThumbnailSizeScale", k13, d(-2.8)},
        Oddity{"HotKeyCycleWindowsShowBlurBackgroundRadius", k13, i(20)},
        Oddity{"HotKeyCycleWindowsShowDarkBackgroundAlpha", k13, d(0.2)},
        Oddity{"FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand", k13, b(true)},
        Oddity{"FlagWindowListKeyAssignModifierKeysCommand", k13, b(false)},
        Oddity{"FlagHotKeyCycleWindowsAlt2Exclusion", k13, b(false)},
        Oddity{"WindowOperationThirdLeftValue", k13, d(33.33)},
        Oddity{"WindowOperationMaximizeSlimWidth", k13, d(1.333)},
        Oddity{"FlagWindowOperationLeftProportionallyShortCut", k13, b(false)},
        Oddity{"FlagWindowOperationStageManagerMargin", k12, b(false)},
        Oddity{"TagWindowOperationStageManagerMargin", k12, i(10)},
        Oddity{"WindowOperationStageManagerMarginWidth", k12, d(0.0)},
        Oddity{"FlagWindowOperationStageManagerMarginNot", k13, b(true)},
        Oddity{"TagWindowOperationStageManagerMargin", k13, i(1)},
        Oddity{"WindowOperationStageManagerMarginWidth", k13, d(200.0)},
        Oddity{"FlagStageManagerStageNumber3ShortCut", k12, b(false)},
        Oddity{"FlagStageManagerStageNumber3ShortCut", k13, b(true)}, Oddity{"FlagStageManager", k13, b(false)},
        Oddity{"WindowOperationWindowSnapCmdBottomEdge", k13, i(5)},
        Oddity{"WindowOperationWindowSnapCmdBottom1Edge", k13, i(5)},
        Oddity{"WindowOperationWindowSnapCmdBottom2Edge", k13, i(208)},
        Oddity{"WindowOperationWindowSnapAltBottomEdge", k13, i(25)},
        Oddity{"WindowOperationWindowSnapAltBottom1Edge", k13, i(5)},
        Oddity{"WindowOperationWindowSnapCtlAltCmdTop1Edge", k13, i(25)},
        Oddity{"WindowOperationWindowSnapCtlAltCmdTopEdge", k13, i(122)},
        Oddity{"WindowOperationWindowSnapCtlAltCmdBottomEdge", k13, i(128)},
        Oddity{"WindowOperationWindowSnapAltCmdTopEdge", k13, i(2)},
        Oddity{"WindowOperationWindowSnapAltCmdTop1Edge", k13, i(10)},
        Oddity{"WindowOperationWindowSnapAltCmdBottomRightCorner", k13, i(9)},
        Oddity{"WindowOperationWindowSnapCtlCmdLeftEdgeType", k13, i(1)},
        Oddity{"WindowOperationWindowSnapAltCmdLeftEdgeType", k13, i(0)},
        Oddity{"WindowOperationWindowSnapTopEdge", k13, i(10)},
        Oddity{"WindowOperationWindowSnapCtlAltCmdBottomRightCornerSnapBarList", k13, PlistValue::array()},
        Oddity{"TagWindowOperationWindowSnapBarBottom12EdgeLayout", k13, i(0)},
        Oddity{"HotCornerRightTopCorner", k13, i(0)}, Oddity{"HotCornerSpaceChangeHoldingClickInterval", k13, d(0.35)},
        Oddity{"HotCornerCycleWindowsThumbnailSizeScale", k13, d(-3.0)},
        Oddity{"TagMouseOperationControlButtonGreenButtonRightMouseClick", k13, i(21)},
        Oddity{"TagMouseOperationControlButtonRedButtonRightMouseClick", k13, i(0)},
        Oddity{"TagRightControlDoublePressPopUpButton", k13, i(-5)},
        Oddity{"TagFunctionDoublePressPopUpButton", k13, i(0)},
        Oddity{"RightCommandDoublePressSelectFilePath", k13, s("")}, Oddity{"FlagPreciseScrollInvert", k13, b(true)},
        Oddity{"FlagScrollInvert", k13, b(false)},
        Oddity{"RebootAppSortDict", k13, PlistValue::dictionary({{"key", s("activate")}, {"ascending", b(false)}})},
        Oddity{"FavoriteWindowDict", k13, PlistValue::dictionary()},
        Oddity{"QuickTimePlayerBackwardSeekTime", k13, i(1)},
        Oddity{"WindowListScreenShotLocationPath", k13, s("~/Desktop")},
        Oddity{"ping", k13, hot(48, kOption, "\t", "\t")},
        Oddity{"warpMouseCursorHotKey", k13, hot(49, kControl | kOption | kCommand, std::string(1, '\0'), " ")},
        Oddity{"stageManagerAddStageNumber2HotKey", k13, hot(19, kShift | kOption | kCommand, "\u20AC", "\"")},
        Oddity{"stageManagerAddStageNumber2HotKey", k12, kNoHotKey},
        Oddity{"windowOperationContextMenuHotKey", k13, hot(19, kShift | kCommand, "2", "@")},
        Oddity{"popupMenuBarContextMenuHotKey", k13, hot(18, kShift | kCommand, "1", "!")},
        Oddity{"windowOperationMoveTopHotKey", k13, hot(31, kShift | kControl | kOption, "\x0F", "O")},
        Oddity{"recentlyMinimizedWindowMenuHotKey", k13, hot(46, kShift | kControl | kCommand, "\r", "m")},
        Oddity{"windowOperationTopLeftProportionallyHotKey", k13, kNoHotKey},
        Oddity{"HotKeyCycleWindowsReorderKeyAssign", k13, assign(15, "r", "R")},
        Oddity{"WindowListRestoreDefaultKeyAssign", k13, assign(15, "r", "R")},
        Oddity{"WindowListPreviewKeyAssign", k13, assign(49, " ", "Space")},
        Oddity{"HotKeyCycleWindowsLeftTopKeyAssign", k13, assign(89, "7", "Pad 7")},
        Oddity{"WindowListBackKeyAssign", k13, assign(50, "`", "`")},
        Oddity{"WindowListExcludeAppKeyAssign", k13, assign(-1, "", "")}),
    // Name each case by its key so ctest shows stable, readable names.
    [](const ::testing::TestParamInfo<Oddity>& info) {
      return std::string(info.param.key) + "_" + std::to_string(info.index);
    });

TEST(RegistryTables, KeyAssignmentsKeepOneKeyPerPanel) {
  const PlistDictionary table = MyUserRegistrationDefaults::buildDefaultKeyAssignDictList();
  std::map<std::string, std::set<int>> codesByPanel;
  int unassigned = 0;
  for (const auto& [key, value] : table) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(tableKeyEndsWith(key, "KeyAssign"));
    ASSERT_EQ(value.toDictionary().size(), 3u);  // full record even when unassigned
    const KeyAssignRecord record = KeyAssignRecord::fromPlist(value);
    EXPECT_TRUE(sameKindAndValue(record.toPlist(), value));
    if (!record.isAssigned()) {
      ++unassigned;
      continue;
    }
    const std::string panel = key.starts_with("WindowList") ? "list" : "overlay";
    EXPECT_TRUE(codesByPanel[panel].insert(record.keyCode).second) << "key code used twice in one panel";
  }
  EXPECT_EQ(unassigned, 10);
  EXPECT_EQ(codesByPanel["list"].size() + codesByPanel["overlay"].size(), 67u);
}

// Every window-list action but eight has its own switch in the general table; the overlay's have none.
TEST(RegistryTables, KeyAssignmentSwitches) {
  const std::set<std::string> withoutSwitch = {
      "ScreenShot", "FocusSearchField", "Minimize", "Close", "ExcludeWindow", "Hide", "Quit", "ExcludeApp"};
  const PlistDictionary general = MyUserRegistrationDefaults::buildDefaultsDict(factsOn({13, 0, 0}));
  int switches = 0;
  for (const auto& [key, value] : MyUserRegistrationDefaults::buildDefaultKeyAssignDictList()) {
    const bool list = key.starts_with("WindowList");
    const std::string prefix = list ? "WindowList" : "HotKeyCycleWindows";
    const std::string action = key.substr(prefix.size(), key.size() - prefix.size() - std::string("KeyAssign").size());
    const std::string switchKey = "Flag" + prefix + "KeyAssign" + action;
    const bool expected = list && !withoutSwitch.count(action);
    EXPECT_EQ(general.count(switchKey), expected ? 1u : 0u) << switchKey;
    if (expected) {
      EXPECT_EQ(general.at(switchKey).kind(), Kind::Boolean) << switchKey;
    }
    switches += expected;
  }
  EXPECT_EQ(switches, 33);
}

TEST(RegistryTables, OperationsMenuLayout) {
  const PlistDictionary table = MyUserRegistrationDefaults::buildDefaultsDict(factsOn({13, 0, 0}));
  const PlistArray& menu = table.at("WindowOperationMenuItemList").toArray();
  ASSERT_EQ(menu.size(), 112u);
  int separators = 0, alternates = 0;
  bool groupStart = true;
  for (const PlistValue& e : menu) {
    ASSERT_EQ(e.toDictionary().size(), 6u);
    EXPECT_EQ(e["tag"].kind(), Kind::Integer);
    const bool alt = e["alt"].toBool();
    if (e["tag"].toInt() == -1) {
      ++separators;
      EXPECT_FALSE(alt || e["control"].toBool() || e["option"].toBool() || e["shift"].toBool() ||
                   e["command"].toBool());
      groupStart = true;
      continue;
    }
    EXPECT_FALSE(alt && groupStart) << "an alternate opens a group at tag " << e["tag"].toInt();
    if (!alt) {
      EXPECT_FALSE(e["control"].toBool() || e["option"].toBool() || e["shift"].toBool() || e["command"].toBool());
    }
    alternates += alt;
    groupStart = false;
  }
  EXPECT_EQ(separators, 7);
  EXPECT_EQ(alternates, 70);
  EXPECT_EQ(menu.front()["tag"].toInt(), 101);
  const PlistValue& last = menu.back();
  EXPECT_EQ(last["tag"].toInt(), 141);
  EXPECT_TRUE(last["alt"].toBool() && last["option"].toBool() && last["command"].toBool());
  EXPECT_FALSE(last["control"].toBool() || last["shift"].toBool());
}

// The values that depend on the Finder, the file system and the program that builds the table.
TEST(RegistryTables, FinderBranches) {
  RegistryFacts withFinder = factsOn({13, 0, 0});
  withFinder.finderBundlePath = "/home/ana/Apps/Finder.app";
  RegistryFacts systemFinder = factsOn({13, 0, 0});
  systemFinder.finderBundlePath = "/System/Library/CoreServices/Finder.app";
  const RegistryFacts noFinder = factsOn({13, 0, 0});

  struct Case {
    const RegistryFacts* facts;
    std::string path;
  };
  for (const Case& c : {Case{&withFinder, "~/Apps/Finder.app"},
                        Case{&systemFinder, "/System/Library/CoreServices/Finder.app"}, Case{&noFinder, ""}}) {
    SCOPED_TRACE(c.path);
    const PlistDictionary t = MyUserRegistrationDefaults::buildDefaultsDict(*c.facts);
    for (const char* key :
         {"WindowListAlt1AppSelectedPath", "WindowListAlt2AppSelectedPath", "DefaultWindowListAppSelectedPath"})
      EXPECT_TRUE(sameKindAndValue(t.at(key), s(c.path))) << key;
    const PlistValue expectedDock =
        c.path.empty() ? PlistValue::array()
                       : PlistValue::array({PlistValue::dictionary({{"path", s(c.path)}, {"on", b(false)}})});
    EXPECT_TRUE(sameKindAndValue(t.at("AutoHideDockAppList"), expectedDock));
    EXPECT_EQ(t.size(), kGeneralDefaults);
  }
}

TEST(RegistryTables, ITunesTitleBarOnlyBefore1015) {
  struct Case {
    SystemVersion version;
    bool fileThere;
    bool expectEntry;
    bool expectAsked;
  };
  for (const Case& c : {Case{{10, 14, 6}, true, true, true}, Case{{10, 14, 6}, false, false, true},
                        Case{{10, 15, 0}, true, false, false}, Case{{13, 0, 0}, true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.version.major) + "." + std::to_string(c.version.minor) +
                 (c.fileThere ? " with file" : ""));
    RegistryFacts facts = factsOn(c.version);
    std::vector<std::string> asked;
    facts.fileExists = [&](const std::string& path) {
      asked.push_back(path);
      return c.fileThere;
    };
    const PlistValue list =
        MyUserRegistrationDefaults::buildDefaultsDict(facts).at("WindowsTitlebarManualHeightAppList");
    const PlistValue expected =
        c.expectEntry ? PlistValue::array(
                            {PlistValue::dictionary({{"path", s("/Applications/iTunes.app")}, {"height", s("45")}})})
                      : PlistValue::array();
    EXPECT_TRUE(sameKindAndValue(list, expected)) << list.debugString();
    EXPECT_EQ(asked, c.expectAsked ? std::vector<std::string>{"/Applications/iTunes.app"} : std::vector<std::string>{});
  }
}

TEST(RegistryTables, CustomFramesKnowTheSettingsApplication) {
  struct Case {
    std::string identifier;
    std::string bundlePath;
    std::string expectedPath;  // empty: only the "Default" entry
  };
  const Case cases[] = {
      {"org.zentile.Zentile", "/home/ana/Applications/Zentile.app",
       "~/Applications/Zentile.app/Contents/Preferences/Zentile Preferences.app"},
      {"net.zentile.Zentile", "/opt/Zentile.app", "/opt/Zentile.app/Contents/Preferences/Zentile Preferences.app"},
      {"org.zentile.ZentilePreferences", "/opt/Zentile.app/Contents/Preferences/Zentile Preferences.app",
       "/opt/Zentile.app/Contents/Preferences/Zentile Preferences.app"},
      {"net.zentile.ZentilePreferences", "/home/ana/P.app", "~/P.app"},
      {"org.example.Other", "/opt/Other.app", ""},
      {"org.zentile.ZentilePreferences", "", ""},  // a bundle without a path offers no entry of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier + " at " + c.bundlePath);
    RegistryFacts facts = factsOn({13, 0, 0});
    facts.bundleIdentifier = c.identifier;
    facts.bundlePath = c.bundlePath;
    const PlistDictionary table = MyUserRegistrationDefaults::buildDefaultsDict(facts);
    const PlistArray& list = table.at("WindowOperationCustomizeAppList").toArray();
    ASSERT_EQ(list.size(), c.expectedPath.empty() ? 1u : 2u);
    const PlistValue& first = list[0];
    EXPECT_EQ(first["path"].toString(), "Default");
    EXPECT_EQ(first.toDictionary().size(), 19u);
    EXPECT_TRUE(sameKindAndValue(first["variableType"], b(true)));
    EXPECT_TRUE(sameKindAndValue(first["ignoreMargin"], b(false)));
    EXPECT_TRUE(sameKindAndValue(first["widthValue"], d(66.67)));
    EXPECT_TRUE(sameKindAndValue(first["verticalGrid"], i(4)));
    if (c.expectedPath.empty()) continue;
    const PlistValue& own = list[1];
    EXPECT_EQ(own["path"].toString(), c.expectedPath);
    EXPECT_TRUE(sameKindAndValue(own["widthType"], i(1)));
    EXPECT_TRUE(sameKindAndValue(own["widthValue"], d(1200.0)));
    EXPECT_TRUE(sameKindAndValue(own["heightType"], i(1)));
    EXPECT_TRUE(sameKindAndValue(own["heightValue"], d(700.0)));
    EXPECT_TRUE(sameKindAndValue(own["xType"], first["xType"]));
  }
}

TEST(RegistryTables, SettingsApplicationDomain) {
  const PlistDictionary prefs = MyUserRegistrationDefaults::buildPreferencesDefaultsDict();
  EXPECT_EQ(prefs.size(), 20u);
  EXPECT_TRUE(sameKindAndValue(prefs.at("TagMouseOperationTitleBarMeasureHeightMagnifierScale"), i(4)));
  EXPECT_TRUE(sameKindAndValue(prefs.at("PreferencesIsRecordingHotKey"), b(false)));
  EXPECT_TRUE(sameKindAndValue(prefs.at("GoBackSubName"), s("")));
  EXPECT_TRUE(sameKindAndValue(prefs.at("AdvancedSelectedIndex"), i(0)));

  // One record key for each setting whose line is marked remembered, once each; the settings
  // window's test holds them to the pages' controls that offer remembered values.
  const std::vector<std::string> records = MyUserRegistrationDefaults::buildPreferencesRecordKeys();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(std::set<std::string>(records.begin(), records.end()).size(), records.size());
  const PlistDictionary general = MyUserRegistrationDefaults::buildDefaultsDict(factsOn({13, 0, 0}));
  for (const std::string& name : records) {
    ASSERT_TRUE(name.starts_with("Record"));
    const std::string setting = name.substr(6);
    // Remembered values are numbers or prefix characters; one names a setting with no default.
    if (setting == "DelayTerminateApp") {
      EXPECT_FALSE(general.count(setting));
      continue;
    }
    ASSERT_TRUE(general.count(setting)) << name;
    const Kind k = general.at(setting).kind();
    EXPECT_TRUE(k == Kind::Integer || k == Kind::Real ||
                (k == Kind::String && tableKeyEndsWith(setting, "PrefixCharacter")))
        << name;
  }
}

TEST(RegistryCache, BuiltOnceAndSharedAcrossThreadsAndCalls) {
  const PlistDictionary* seen[4] = {};
  std::vector<std::thread> threads;
  for (auto& slot : seen)
    threads.emplace_back([&slot] { slot = &MyUserRegistrationDefaults::registrationDictionary(); });
  for (auto& t : threads) t.join();
  for (const PlistDictionary* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(seen[0]->size(), MyUserRegistrationDefaults::defaultsDict().size() +
                                 MyUserRegistrationDefaults::defaultHotKeyDictList().size() +
                                 MyUserRegistrationDefaults::buildDefaultKeyAssignDictList().size());
  EXPECT_EQ(&MyUserRegistrationDefaults::defaultsDict(), &MyUserRegistrationDefaults::defaultsDict());
  EXPECT_EQ(&MyUserRegistrationDefaults::defaultHotKeyDictList(), &MyUserRegistrationDefaults::defaultHotKeyDictList());
  EXPECT_EQ(&MyUserRegistrationDefaults::hotKeyIdentifierArray(), &MyUserRegistrationDefaults::hotKeyIdentifierArray());
  EXPECT_EQ(MyUserRegistrationDefaults::defaultsDict().size(), kGeneralDefaults);
  EXPECT_EQ(MyUserRegistrationDefaults::preferencesRecordKeys(),
            MyUserRegistrationDefaults::buildPreferencesRecordKeys());
  // The cached tables are the pure builders applied to the sampled facts.
  const RegistryFacts& facts = MyUserRegistrationDefaults::facts();
  EXPECT_EQ(*seen[0], MyUserRegistrationDefaults::buildRegistrationDictionary(facts));
  EXPECT_EQ(MyUserRegistrationDefaults::hotKeyIdentifierArray(),
            MyUserRegistrationDefaults::buildHotKeyIdentifierArray(facts));
}

}  // namespace
