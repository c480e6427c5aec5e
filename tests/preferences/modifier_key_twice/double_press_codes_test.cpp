// The numbers of the Modifier Key Twice page: how loading shows a stored code and which codes it
// clears, the page each code leads to, a key's file as stored, the system uses that warn before a
// first action, the marks of the window-operation submenu and the preset submenu's entries; and the
// width of the adjust-scrolling page's threshold sliders.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <set>

#include "core/system/system_version_codes.h"
#include "platform/keys.h"
#include "preferences/advanced/scroll_adjust_pane.h"
#include "preferences/modifier_key_twice/double_press_codes.h"
#include "preferences/modifier_scroll_texts.h"
#include "preferences/settings_sections.h"

namespace {

using platform::PlistValue;
using namespace preferences;

TEST(DoublePressCodes, TheNineKeysNameTheirSettings) {
  EXPECT_EQ(doublePressCodeKey(1), "TagLeftControlDoublePressPopUpButton");
  EXPECT_EQ(doublePressFileKey(8), "RightCommandDoublePressSelectFilePath");
  EXPECT_EQ(doublePressCodeKey(9), "TagFunctionDoublePressPopUpButton");
  EXPECT_EQ(doublePressCodeKey(0), "");
  EXPECT_EQ(doublePressCodeKey(10), "");
  EXPECT_EQ(doublePressKey(6)->keyCode, 60);
  EXPECT_EQ(doublePressKey(9)->keyCode, 63);
}

TEST(DoublePressCodes, LoadingShowsACodeOrClearsWhatCannotBeShown) {
  struct Case {
    int index;
    std::int64_t code;
    std::int32_t version;
    std::optional<std::string> preset;
    std::int64_t selected;
    DoublePressFamily family;
    bool reset;
  };
  const std::optional<std::string> none;
  const Case cases[] = {
      {2, -5, 1300, none, -5, DoublePressFamily::Fixed, false},  // a right key's default
      {1, -5, 1300, none, 0, DoublePressFamily::Fixed, false},   // -5 on a left key: none, kept
      {9, -5, 1300, none, 0, DoublePressFamily::Fixed, false},   // and on Function
      {1, 55, 1300, none, 0, DoublePressFamily::Fixed, true},    // no longer offered: cleared
      {4, 55, 1300, none, 0, DoublePressFamily::Fixed, true},
      {3, 1003, 1300, none, 1003, DoublePressFamily::StageManager, false},
      {3, 1003, 1200, none, 0, DoublePressFamily::Fixed, true},  // no Stage Manager before 13
      {5, 10000007, 1300, "Halves", 10000007, DoublePressFamily::Preset, false},
      {5, 10000007, 1300, none, 0, DoublePressFamily::Fixed, false},  // the preset is gone: none, kept
      {1, 65, 1300, none, 65, DoublePressFamily::FocusWindow, false},
      {1, 130, 1300, none, 130, DoublePressFamily::WindowOperation, false},
      {1, -1, 1300, none, -1, DoublePressFamily::Fixed, false},
      {1, 56, 1300, none, 56, DoublePressFamily::Fixed, false},
      {1, 57, 1300, none, 0, DoublePressFamily::Fixed, false},  // unknown: shown as none, kept
      {1, -2, 1300, none, 0, DoublePressFamily::Fixed, false},  // a panel that never closed
  };
  for (const Case& c : cases) {
    const DoublePressLoad load = loadDoublePressCode(c.index, c.code, c.version, c.preset);
    EXPECT_EQ(load.selectedTag, c.selected) << c.index << " " << c.code << " " << c.version;
    EXPECT_EQ(load.family, c.family) << c.code;
    EXPECT_EQ(load.resetKey, c.reset) << c.index << " " << c.code << " " << c.version;
  }
}

TEST(DoublePressCodes, ClearingALeftKeyRemovesItAndARightKeyWritesZero) {
  QTemporaryDir dir;
  platform::SettingsStore::Options o;
  o.directory = dir.path().toStdString();
  o.watch = false;
  o.shared = false;
  auto store = platform::SettingsStore::open("org.zentile.DoublePressCodesTest", o);
  store->registerDefaults({{"TagLeftShiftDoublePressPopUpButton", PlistValue::integer(0)},
                           {"TagRightShiftDoublePressPopUpButton", PlistValue::integer(-5)}});
  store->set("TagLeftShiftDoublePressPopUpButton", PlistValue::integer(55));
  store->set("TagRightShiftDoublePressPopUpButton", PlistValue::integer(55));
  resetDoublePressKey(*store, 5);
  resetDoublePressKey(*store, 6);
  EXPECT_TRUE(store->storedObject("TagLeftShiftDoublePressPopUpButton").isNone());
  EXPECT_EQ(store->storedObject("TagRightShiftDoublePressPopUpButton"), PlistValue::integer(0));
  EXPECT_EQ(store->integerForKey("TagRightShiftDoublePressPopUpButton"), 0) << "the -5 default stays away";
}

TEST(DoublePressCodes, EachCodeOpensItsPage) {
  const std::pair<std::int64_t, OpenSettingTarget> cases[] = {
      {1, {"PWindowListViewController", "PWLBasicViewController"}},
      {6, {"PAppMenuBarViewController", ""}},
      {56, {"PSwitchWindowViewController", "PSWDeminimizeWindowViewController"}},
      {64, {"PSwitchWindowViewController", "PSWFocusWindowViewController"}},
      {70, {"PSwitchWindowViewController", "PSWFocusWindowDisplayViewController"}},
      {102, {"PWindowOperationViewController", "PWOCustomizeViewController"}},
      {127, {"PWindowOperationViewController", "PWOTweakGridViewController"}},
      {128, {"PWindowOperationViewController", "PWOPresetViewController"}},
      {179, {"PWindowOperationViewController", "PWOMaximizeSlimViewController"}},
      {180, {"PWindowOperationViewController", "PWOBasicViewController"}},
      {1013, {"PStageManagerViewController", "PSMSideStageViewController"}},
      {1015, {"PStageManagerViewController", "PSMPreviousStageViewController"}},
      {10000001, {"PWindowOperationViewController", "PWOPresetViewController"}},
      {0, {}},
      {-1, {}},
      {-5, {}},
      {10000000, {}},
  };
  for (const auto& [code, target] : cases) EXPECT_EQ(openSettingTargetForCode(code), target) << code;

  // Every page named is one the sidebar has, so the button leads where it says.
  const auto sections = settingsSections(MyMethod::kSystemVersion13);
  auto inSidebar = [&sections](const OpenSettingTarget& t) {
    for (const auto& section : sections) {
      if (section.className != t.mainName) continue;
      if (t.subName.empty()) return section.subPages.empty();
      for (const auto& page : section.subPages)
        if (page.className == t.subName) return true;
    }
    return false;
  };
  std::vector<std::int64_t> codes = {10000001, 10000042};
  for (std::int64_t code = 1; code <= 1015; ++code) codes.push_back(code);
  for (const std::int64_t code : codes) {
    const OpenSettingTarget target = openSettingTargetForCode(code);
    if (target.mainName.empty() && target.subName.empty()) continue;
    EXPECT_TRUE(inSidebar(target)) << code << ": " << target.mainName << " " << target.subName;
  }
}

TEST(DoublePressCodes, AFileIsStoredWithItsFormAndTheHomeAsTilde) {
  const std::string home = "/home/ada";
  struct Case {
    DoublePressFileSetting file;
    std::string stored;
  };
  const Case cases[] = {
      {{DoublePressFileForm::AppleScript, "/home/ada/Scripts/tidy.scpt"}, "Execute AppleScript: ~/Scripts/tidy.scpt"},
      {{DoublePressFileForm::Workflow, "/home/ada/w.workflow"}, "Execute Workflow: ~/w.workflow"},
      {{DoublePressFileForm::WorkflowWithInput, "/home/ada/w.workflow"}, "Execute Workflow*: ~/w.workflow"},
      {{DoublePressFileForm::Open, "/usr/bin/xterm"}, "/usr/bin/xterm"},
      {{DoublePressFileForm::Open, "/home/adam/notes.txt"}, "/home/adam/notes.txt"},  // not inside the home
  };
  for (const Case& c : cases) {
    EXPECT_EQ(storedDoublePressFile(c.file, home), c.stored);
    EXPECT_EQ(parseStoredDoublePressFile(c.stored, home), std::optional(c.file)) << c.stored;
  }
  EXPECT_EQ(parseStoredDoublePressFile("", home), std::nullopt);
  // Only the exact extensions ask whether to execute.
  EXPECT_EQ(fileQuestionForPath("/a/b.scpt"), DoublePressFileQuestion::AppleScript);
  EXPECT_EQ(fileQuestionForPath("/a/b.workflow"), DoublePressFileQuestion::Workflow);
  EXPECT_EQ(fileQuestionForPath("/a/b.SCPT"), DoublePressFileQuestion::None);
  EXPECT_EQ(fileQuestionForPath("/a.scpt/b"), DoublePressFileQuestion::None);
  EXPECT_EQ(fileQuestionForPath("/a/b.applescript"), DoublePressFileQuestion::None);
}

TEST(DoublePressCodes, AFirstActionWarnsWhereTheSystemUsesTheKey) {
  auto hotKey = [](std::uint64_t modifiers) {
    SystemKeyUse use;
    use.hotKey164Enabled = true;
    use.hotKey164Modifiers = modifiers;
    return use;
  };
  SystemKeyUse mouseKeys;
  mouseKeys.mouseKeysWithOption = true;
  SystemKeyUse sticky;
  sticky.stickyKeysWithShift = true;
  SystemKeyUse fnEmoji;
  fnEmoji.functionKeyUsageType = 2;
  SystemKeyUse disabled = hotKey(platform::kModifierControl);
  disabled.hotKey164Enabled = false;
  struct Case {
    int index;
    std::int32_t version;
    SystemKeyUse use;
    std::optional<std::string_view> alert;
  };
  using namespace texts;
  const Case cases[] = {
      {1, 1300, hotKey(platform::kModifierControl), kControlAlert.key},
      {2, 1300, hotKey(platform::kModifierControl), kControlAlert.key},
      {1, 1015, hotKey(platform::kModifierControl), std::nullopt},  // before 11 Control is not tested
      {1, 1300, disabled, std::nullopt},
      {7, 1300, hotKey(1048576), kLeftCommandAlert.key},
      {8, 1300, hotKey(1048576), kRightCommandAlert.key},
      {7, 1300, hotKey(1048584), kLeftCommandAlert.key},  // the left-Command device bit
      {8, 1300, hotKey(1048584), std::nullopt},
      {8, 1300, hotKey(1048592), kRightCommandAlert.key},
      {7, 1300, hotKey(1048592), std::nullopt},
      {3, 1300, mouseKeys, kOptionAlert.key},
      {4, 1300, mouseKeys, kOptionAlert.key},
      {5, 1300, mouseKeys, std::nullopt},
      {6, 1300, sticky, kShiftAlert.key},
      {9, 1300, hotKey(platform::kModifierFunction), kFunctionAlert.key},
      {9, 1300, fnEmoji, kFunctionAlert2.key},
      {9, 1015, fnEmoji, std::nullopt},  // before 11 only the hot key
      {9, 1300, SystemKeyUse{}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto alert = firstChoiceAlert(c.index, c.version, c.use);
    EXPECT_EQ(alert ? std::optional(alert->key) : std::nullopt, c.alert) << c.index << " " << c.version;
  }
}

TEST(DoublePressCodes, AChosenAlternateMarksItsWholeGroup) {
  const auto entries = windowOperationMenuEntries();
  auto marksOf = [&](std::int64_t chosen) {
    std::map<std::int64_t, int> out;
    const auto marks = windowOperationMarks(entries, chosen);
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (marks[i]) out[entries[i].tag] = marks[i];
    return out;
  };
  EXPECT_EQ(marksOf(130), (std::map<std::int64_t, int>{{103, 2}, {130, 1}, {180, 2}}));
  EXPECT_EQ(marksOf(103), (std::map<std::int64_t, int>{{103, 1}, {130, 2}, {180, 2}}));
  EXPECT_EQ(marksOf(180), (std::map<std::int64_t, int>{{103, 2}, {130, 2}, {180, 1}}));
  // The last item before a separator: its group stops there.
  EXPECT_EQ(marksOf(139), (std::map<std::int64_t, int>{{112, 2}, {139, 1}}));
  EXPECT_EQ(marksOf(129), (std::map<std::int64_t, int>{{129, 1}}));
  EXPECT_TRUE(marksOf(100).empty());
  // Every operation of the catalogue is offered once.
  std::set<std::int64_t> tags;
  for (const auto& e : entries) {
    if (e.tag == 0) continue;
    EXPECT_TRUE(tags.insert(e.tag).second) << e.tag;
  }
  for (std::int64_t tag = 101; tag <= 206; ++tag) EXPECT_TRUE(tags.count(tag)) << tag;
}

platform::PlistValue presetEntry(std::optional<std::string> title, std::int64_t id = 0, std::int64_t mode = 0) {
  platform::PlistDictionary d{{"modeType", PlistValue::integer(mode)}};
  if (title) d["title"] = PlistValue::string(*title);
  if (id) d["presetAllID"] = PlistValue::integer(id);
  return PlistValue::dictionary(d);
}

TEST(DoublePressCodes, ThePresetSubmenuKeepsOnlySeparatorsBetweenTitles) {
  const auto sep = presetEntry(std::nullopt, 0, -1);
  struct Case {
    platform::PlistArray all;
    std::vector<PresetMenuEntry> entries;
  };
  const Case cases[] = {
      {{presetEntry("A"), sep, presetEntry("B", 3)}, {{"A", 0}, {"", -1}, {"B", 2}}},
      {{sep}, {}},
      {{sep, presetEntry("A")}, {{"A", 1}}},                                             // first: none
      {{presetEntry("A"), sep, sep, presetEntry("B")}, {{"A", 0}, {"", -1}, {"B", 3}}},  // one of two
      {{presetEntry("A"), sep}, {{"A", 0}}},                                             // last: none
  };
  for (const Case& c : cases) EXPECT_EQ(presetMenuEntries(c.all), c.entries);
}

TEST(DoublePressCodes, AnUnnumberedPresetGetsTheSmallestFreeIdentifier) {
  const platform::PlistArray all = {presetEntry("A"), presetEntry("B", 1), presetEntry("C", 3)};
  EXPECT_EQ(freePresetId(all), std::optional<std::uint64_t>(2));
  EXPECT_EQ(freePresetId({}), std::optional<std::uint64_t>(1));
  const platform::PlistDictionary dict{{"all", PlistValue::array(all)},
                                       {"org.example.app", PlistValue::array({presetEntry("D")})},
                                       {"org.example.empty", PlistValue::array({})}};
  const auto changed = presetDictWithId(dict, 0, 2);
  EXPECT_EQ(changed.at("all").at(0)["presetAllID"].toInt(), 2);
  EXPECT_EQ(changed.at("all").at(2)["presetAllID"].toInt(), 3);
  EXPECT_EQ(changed.at("org.example.app"), dict.at("org.example.app"));
  EXPECT_EQ(changed.count("org.example.empty"), 0U) << "an empty list is left out";
  EXPECT_EQ(presetTitleForId(PlistValue::dictionary(changed), 2), std::optional<std::string>("A"));
  EXPECT_EQ(presetTitleForId(PlistValue::dictionary(changed), 9), std::nullopt);
}

TEST(ScrollAdjustPage, TheThresholdSliderGrowsInWholeSteps) {
  const double k = 12;
  const std::tuple<int, int, double> cases[] = {{239, 30, 236 + k}, {240, 30, 236 + k},  {255, 31, 244 + k},
                                                {400, 50, 396 + k}, {1000, 50, 396 + k}, {0, 30, 236 + k}};
  for (const auto& [n, step, width] : cases) {
    const auto w = scrollThresholdSliderWidth(n, k);
    EXPECT_EQ(w.step, step) << n;
    EXPECT_DOUBLE_EQ(w.width, width) << n;
  }
}

}  // namespace
