// The settings object's reading rule: a property reads the store once and then follows it through
// its binding, which takes effect only when the main queue runs; a key the store has no value for
// holds the property's own fallback for good; values of the wrong kind never reach a reader.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/settings_store/plist_json.h"
#include "settings/preference_spec.h"
#include "tests/settings/preferences_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using platform::PlistValue;
using settings::KeyAssignRecord;
using settings::PreferenceKey;
using K = settings::PreferenceKey;
using settings::preferenceValueText;

PlistValue keyAssign(int code, const char* equivalent, const char* string) {
  return KeyAssignRecord{code, equivalent, string}.toPlist();
}

struct FallbackCase {
  PreferenceKey key;
  PlistValue fallback;    // with no registered default
  PlistValue registered;  // with the registry's tables
};

// One or more per family and kind, and the keys whose fallback differs from the registered default.
const FallbackCase kFallbacks[] = {
    {K::FlagWindowListKeep, PlistValue::boolean(false), PlistValue::boolean(false)},
    {K::FlagWindowListAlt1SelectItem, PlistValue::boolean(true), PlistValue::boolean(false)},
    {K::FlagWindowListAlt2ListConditions, PlistValue::boolean(true), PlistValue::boolean(false)},
    {K::WindowListListWidth, PlistValue::real(360.0), PlistValue::real(370.0)},
    {K::DefaultWindowListAppSelectedPath, PlistValue::string(""), PlistValue::string("")},
    {K::WindowListActiveSpaceTargetPrefixCharacter, PlistValue::string("(null)"), PlistValue::string("(null)")},
    {K::WindowListChangeMinimizeKeyAssign, keyAssign(-1, "", ""), keyAssign(-1, "", "")},
    {K::FlagHotKeyCycleWindowsOnlyActiveAppWindow, PlistValue::boolean(true), PlistValue::boolean(false)},
    {K::FlagHotKeyCycleWindowsAlt1OnlyNormalWindow, PlistValue::boolean(false), PlistValue::boolean(true)},
    {K::HotKeyCycleWindowsAppIconSize, PlistValue::real(0.45), PlistValue::real(0.4)},
    {K::HotKeyCycleWindowsBackKeyAssign, keyAssign(50, "`", "`"), keyAssign(50, "`", "`")},
    {K::HotKeyCycleWindowsPreviewKeyAssign, keyAssign(49, " ", "Space"), keyAssign(49, " ", "Space")},
    {K::WindowOperationWindowSnapCtlLeft2Edge, PlistValue::integer32(18), PlistValue::integer32(18)},
    {K::WindowOperationWindowSnapCtlLeftEdgeType, PlistValue::integer32(1), PlistValue::integer32(1)},
    {K::WindowOperationWindowSnapTopEdgeSnapBarList, PlistValue::array(), PlistValue::array()},
    {K::WindowOperationWindowSnapMissionControlDelay, PlistValue::real(1.0), PlistValue::real(1.0)},
    {K::FlagWindowOperationWindowSnapModifierKeys, PlistValue::boolean(true), PlistValue::boolean(false)},
    {K::FlagWindowOperationWindowSnapAssistWithCenterThird, PlistValue::boolean(false), PlistValue::boolean(true)},
    {K::WindowOperationWindowSnapAssistAppIconSize, PlistValue::real(0.45), PlistValue::real(0.4)},
    {K::WindowOperationThirdLeftValue, PlistValue::real(33.33), PlistValue::real(33.33)},
    {K::WindowOperationHotKeyAssistWithPresetItemList, PlistValue::array(), PlistValue::array()},
    {K::FlagHotCornerWindowListPressMouseCursor, PlistValue::boolean(true), PlistValue::boolean(false)},
    {K::FlagHotCornerWindowListSelectNextPreviousWindow, PlistValue::boolean(true), PlistValue::boolean(false)},
    {K::HotCornerCycleWindowAppIconSize, PlistValue::real(0.45), PlistValue::real(0.4)},
    {K::FlagStageManagerSwitchStageShift, PlistValue::boolean(false), PlistValue::boolean(true)},
    {K::FlagStageManagerSwitchStageSwitchNumberShift, PlistValue::boolean(false), PlistValue::boolean(true)},
    {K::TagRightOptionDoublePressPopUpButton, PlistValue::integer32(-5), PlistValue::integer32(-5)},
    {K::TagLeftOptionDoublePressPopUpButton, PlistValue::integer32(0), PlistValue::integer32(0)},
    {K::FunctionDoublePressSelectFilePath, PlistValue::string(""), PlistValue::string("")},
    {K::ModifierFlagDoublePressInterval, PlistValue::real(0.5), PlistValue::real(0.5)},
    {K::TagMultiDisplayOrder, PlistValue::integer32(0), PlistValue::integer32(0)},
    {K::PreciseScrollThresholdValue, PlistValue::real(30.0), PlistValue::real(30.0)},
    {K::TagWarpMouseCursorType, PlistValue::integer32(5), PlistValue::integer32(5)},
    {K::WindowOperationStageManagerMarginWidth, PlistValue::real(200.0), PlistValue::real(200.0)},
};

void expectSame(const PlistValue& got, const PlistValue& want, PreferenceKey key) {
  EXPECT_EQ(got.kind(), want.kind()) << settings::preferenceSpec(key).name;
  EXPECT_EQ(got, want) << settings::preferenceSpec(key).name << ": " << got.debugString();
}

TEST_F(PreferencesTest, WithoutRegisteredDefaultsEachPropertyHoldsItsFallbackForGood) {
  for (const auto& c : kFallbacks) expectSame(read(c.key), c.fallback, c.key);
  // Nothing binds a fallback: later values in the store never reach these properties.
  for (const auto& c : kFallbacks) {
    EXPECT_FALSE(prefs().isBound(c.key)) << settings::preferenceSpec(c.key).name;
    store->set(settings::preferenceSpec(c.key).name,
               c.registered == c.fallback ? PlistValue::string("x") : c.registered);
  }
  rt.drain();
  for (const auto& c : kFallbacks) expectSame(read(c.key), c.fallback, c.key);
}

TEST_F(PreferencesTest, WithRegisteredDefaultsEachPropertyReadsTheStoreAndIsBound) {
  registered();
  for (const auto& c : kFallbacks) {
    expectSame(read(c.key), c.registered, c.key);
    EXPECT_TRUE(prefs().isBound(c.key)) << settings::preferenceSpec(c.key).name;
  }
}

TEST_F(PreferencesTest, FixedPropertiesNeverReadTheStore) {
  registered();
  for (const char* key :
       {"FlagWindowOperationAssistShowQuickSelector", "FlagHotCornerCycleWindowShowQuickSelector",
        "FlagTerminateAppEnableAllow", "FlagTerminateAppExcludeInstallerUpdater", "DelayTerminateApp"}) {
    store->set(key, PlistValue::integer32(7));
  }
  auto& p = prefs();
  p.setValue(K::FlagWindowOperationAssistShowQuickSelector, PlistValue::boolean(true));
  rt.drain();
  EXPECT_FALSE(p.FlagWindowOperationAssistShowQuickSelector());
  EXPECT_FALSE(p.FlagHotCornerCycleWindowShowQuickSelector());
  EXPECT_FALSE(p.FlagTerminateAppEnableAllow());
  EXPECT_TRUE(p.FlagTerminateAppExcludeInstallerUpdater());
  EXPECT_EQ(p.DelayTerminateApp(), 1.0);
  EXPECT_FALSE(p.isBound(K::DelayTerminateApp));
}

TEST_F(PreferencesTest, ChangesArriveWhenTheMainQueueRunsFromEveryWriter) {
  registered();
  store->set("WindowOperationMargin", PlistValue::real(20.0));  // before the first read: seen by it
  auto& p = prefs();
  EXPECT_FALSE(p.isBound(K::WindowOperationMargin));  // never read, never bound
  EXPECT_EQ(p.WindowOperationMargin(), 20.0);
  EXPECT_TRUE(p.isBound(K::WindowOperationMargin));

  // Written between the first read and the binding: the binding brings it.
  store->set("WindowOperationMargin", PlistValue::real(24.0));
  EXPECT_EQ(p.WindowOperationMargin(), 20.0);
  rt.drain();
  EXPECT_EQ(p.WindowOperationMargin(), 24.0);

  // Zentile itself writes: nothing changes until the main queue has run.
  store->set("WindowOperationMargin", PlistValue::real(30.0));
  EXPECT_EQ(p.WindowOperationMargin(), 24.0);
  rt.drain();
  EXPECT_EQ(p.WindowOperationMargin(), 30.0);

  // The settings application writes its own handle on the file, after Zentile's write reached it.
  ASSERT_TRUE(store->synchronize());
  auto other = openStore();
  other->set("WindowOperationMargin", PlistValue::real(8.0));
  ASSERT_TRUE(other->synchronize());
  store->reloadFromDisk();
  EXPECT_EQ(p.WindowOperationMargin(), 30.0);
  rt.drain();
  EXPECT_EQ(p.WindowOperationMargin(), 8.0);

  // Removing the user's value brings the registered default back.
  store->remove("WindowOperationMargin");
  rt.drain();
  EXPECT_EQ(p.WindowOperationMargin(), 12.0);
}

TEST_F(PreferencesTest, SettingAPropertyChangesOnlyThePropertyUntilTheStoreChanges) {
  registered();
  auto& p = prefs();
  EXPECT_EQ(p.WindowOperationTopBottomValue(), 50.0);
  rt.drain();
  p.setValue(K::WindowOperationTopBottomValue, PlistValue::real(70.0));
  EXPECT_EQ(p.WindowOperationTopBottomValue(), 70.0);
  EXPECT_EQ(store->doubleForKey("WindowOperationTopBottomValue"), 50.0);
  store->set("WindowOperationPadding", PlistValue::real(1));  // another key leaves it alone
  rt.drain();
  EXPECT_EQ(p.WindowOperationTopBottomValue(), 70.0);
  store->set("WindowOperationTopBottomValue", PlistValue::real(40.0));
  rt.drain();
  EXPECT_EQ(p.WindowOperationTopBottomValue(), 40.0);
}

TEST_F(PreferencesTest, EmptiedPropertyConsultsTheStoreAgainWithOneBinding) {
  auto& p = prefs();
  EXPECT_EQ(p.WindowOperationPadding(), 6.0);  // no registration: the fallback, unbound
  store->set("WindowOperationPadding", PlistValue::real(9.0));
  p.setValue(K::WindowOperationPadding, PlistValue());
  EXPECT_TRUE(p.heldValue(K::WindowOperationPadding).isNone());
  EXPECT_EQ(p.WindowOperationPadding(), 9.0);
  EXPECT_TRUE(p.isBound(K::WindowOperationPadding));
  rt.drain();
  // The key has no registered default, so removing the value empties the property through its
  // binding; the next read finds nothing and holds the fallback.
  store->remove("WindowOperationPadding");
  rt.drain();
  EXPECT_TRUE(p.heldValue(K::WindowOperationPadding).isNone());
  EXPECT_EQ(p.WindowOperationPadding(), 6.0);
  store->set("WindowOperationPadding", PlistValue::real(3.0));
  rt.drain();
  EXPECT_EQ(p.WindowOperationPadding(), 3.0);  // still the one binding, which follows the store
}

TEST_F(PreferencesTest, ValuesOfTheWrongKindReadAsTheRegisteredDefaultElseTheFallback) {
  // An edited or imported file: a string for a flag, a number for a list, a list for a record.
  store->set("FlagWindowListKeep", PlistValue::string("yes"));
  store->set("WindowOperationWindowSnapTopEdgeSnapBarList", PlistValue::integer32(3));
  store->set("HotKeyCycleWindowsBackKeyAssign", PlistValue::array({PlistValue::integer32(12)}));
  store->set("TagWindowListSelectItem", PlistValue::integer(std::int64_t{1} << 40));
  auto& p = prefs();
  // Unregistered: the property's fallback.
  EXPECT_EQ(p.TagWindowListSelectItem(), settings::preferenceSpec(K::TagWindowListSelectItem).number);
  EXPECT_FALSE(p.FlagWindowListKeep());
  EXPECT_TRUE(p.WindowOperationWindowSnapTopEdgeSnapBarList().empty());
  EXPECT_EQ(p.HotKeyCycleWindowsBackKeyAssign(), (KeyAssignRecord{50, "`", "`"}));

  // Registered and bound: a later bad value reads as the registered default.
  registered();
  store->set("DelayWindowList", PlistValue::real(0.5));
  EXPECT_EQ(p.DelayWindowList(), 0.5);
  store->set("DelayWindowList", PlistValue::dictionary({{"x", PlistValue::integer32(1)}}));
  rt.drain();
  EXPECT_EQ(p.DelayWindowList(), 0.2);
  EXPECT_EQ(p.heldValue(K::DelayWindowList).kind(), PlistValue::Kind::Real);
}

// Values edited by hand that are not read as they stand: each is named once in the log with the
// value read instead, at start (not only at a first use), again only when it changes to another
// such value; the file keeps what the user wrote.
TEST_F(PreferencesTest, AHandWrittenValueNotReadAsItStandsIsNamedOnceWithTheValueUsed) {
  struct Case {
    const char* key;
    PlistValue stored;
    const char* said;  // empty: read as it stands, nothing said
  } const cases[] = {
      {"DelayWindowList", PlistValue::real(-5), "-5.0, which is outside its range, 0 to 5; 0.0 is used instead"},
      {"DelayWindowList", PlistValue::real(1e308), "1e+308, which is outside its range, 0 to 5; 5.0 is used instead"},
      {"DelayWindowList", PlistValue::real(std::numeric_limits<double>::infinity()),
       "inf, which is not a finite number; 0.2 is used instead"},
      {"DelayWindowList", PlistValue::real(std::nan("")), "nan, which is not a finite number; 0.2 is used instead"},
      {"DelayWindowList", PlistValue::string("1"), "\"1\", which is not a number; 0.2 is used instead"},
      {"DelayWindowList", PlistValue::integer32(2), ""},
      {"HotKeyCycleWindowsVerticalPosition", PlistValue::real(2.5),
       "2.5, which is not a whole number; 2 is used instead"},
      {"HotKeyCycleWindowsVerticalPosition", PlistValue::integer32(9),
       "9, which is outside its range, 1 to 5; 5 is used instead"},
      {"FlagWindowListKeep", PlistValue::string("yes"), "\"yes\", which is not a yes or no; false is used instead"},
      {"FlagWindowListKeep", PlistValue::integer32(1), ""},
      {"WindowListListWidth", PlistValue::integer32(300), ""},
      {"WindowOperationWindowSnapTopEdgeSnapBarList", PlistValue::integer32(3),
       "3, which is not a list; [] is used instead"},
      {"DefaultWindowListAppSelectedPath", PlistValue::array(), "[], which is not text; \"\" is used instead"},
      // Keys the features read from the store itself, judged by their registered defaults.
      {"WindowListOrder", PlistValue::string("2"), "\"2\", which is not a number; 0 is used instead"},
      {"FlagOnlyMainWindow", PlistValue::real(std::nan("")),
       "nan, which is not a finite number; false is used instead"},
      {"FlagOnlyMainWindow", PlistValue::integer32(0), ""},
  };
  registered();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" ") + preferenceValueText(c.stored));
    zentile_test::LogCapture log("zentile.settings");
    store->set(c.key, c.stored);
    ASSERT_TRUE(store->synchronize());
    prefs_.reset();
    prefs().awakeFromNib();
    const std::string said = "the setting " + std::string(c.key) + " in the settings file is " + c.said;
    EXPECT_EQ(log.lines.size(), *c.said ? 1U : 0U) << log.text();
    if (*c.said) {
      EXPECT_EQ(log.count(said), 1) << log.text();
    }
    // Read (and bound) now: named no more.
    if (const auto key = settings::preferenceKeyNamed(c.key)) read(*key);
    rt.drain();
    EXPECT_EQ(log.lines.size(), *c.said ? 1U : 0U) << log.text();
    EXPECT_TRUE(platform::plist_json::identical(openStore()->storedObject(c.key), c.stored));
    store->remove(c.key);
  }
}

// Every number and switch of the settings object under each kind of bad value a hand-written file
// may hold: the settings object, the store's typed reader (which the model, the features' own
// reads and the bindings take) and the log's "is used instead" all read the same value: the
// default for what is no finite number or of the wrong kind, the nearer end of the key's range
// for a number outside it, and a number as it stands where the key has no range.
TEST_F(PreferencesTest, EveryReaderOfAHandWrittenBadValueReadsTheValueTheCheckDecided) {
  using settings::PreferenceKind;
  using settings::PreferenceSpec;
  registered();
  std::vector<PreferenceKey> keys;
  std::vector<PlistValue> defaults;
  for (std::size_t i = 0; i < settings::kPreferenceKeyCount; ++i) {
    const auto key = static_cast<PreferenceKey>(i);
    const PreferenceSpec& spec = settings::preferenceSpec(key);
    const bool number =
        spec.kind == PreferenceKind::Flag || spec.kind == PreferenceKind::Integer || spec.kind == PreferenceKind::Real;
    if (number && spec.access != settings::PreferenceAccess::Fixed) keys.push_back(key);
  }
  prefs().awakeFromNib();
  rt.drain();
  for (PreferenceKey key : keys) defaults.push_back(read(key));
  ASSERT_GT(keys.size(), 300u);

  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
  const struct {
    const char* what;
    PlistValue stored;
    bool number;  // a finite number: inside the key's range it is read as it stands
  } bad[] = {
      {"nan", PlistValue::real(kNaN), false},
      {"inf", PlistValue::real(kInf), false},
      {"-inf", PlistValue::real(-kInf), false},
      {"huge", PlistValue::real(1e308), true},
      {"INT_MIN", PlistValue::integer32(INT32_MIN), true},
      {"text", PlistValue::string("5"), false},
      {"a list", PlistValue::array({PlistValue::integer32(1)}), false},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    for (PreferenceKey key : keys) store->set(settings::preferenceSpec(key).name, b.stored);
    zentile_test::LogCapture log("zentile.settings");
    prefs_.reset();
    prefs().awakeFromNib();
    rt.drain();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const PreferenceSpec& spec = settings::preferenceSpec(keys[i]);
      SCOPED_TRACE(spec.name);
      PlistValue expected = defaults[i];
      const double d = b.stored.toDouble();
      if (b.number && spec.kind == PreferenceKind::Flag) {
        expected = PlistValue::boolean(true);
      } else if (b.number && spec.kind == PreferenceKind::Real) {
        expected = PlistValue::real(std::clamp(d, spec.minimum, spec.maximum));
      } else if (b.number && spec.kind == PreferenceKind::Integer && (d >= INT32_MIN && d <= INT32_MAX)) {
        expected = PlistValue::integer32(
            static_cast<std::int32_t>(std::clamp(d, std::ceil(spec.minimum), std::floor(spec.maximum))));
      }
      const PlistValue got = read(keys[i]);
      EXPECT_TRUE(platform::plist_json::identical(got, expected))
          << preferenceValueText(got) << " where " << preferenceValueText(expected) << " is due";
      const auto typed = settings::preferenceValueOfKind(spec.kind, store->value(spec.name));
      EXPECT_TRUE(typed && platform::plist_json::identical(*typed, got))
          << "the store reads " << preferenceValueText(store->value(spec.name));
      const std::string said = "the setting " + std::string(spec.name) + " in the settings file is ";
      if (settings::preferenceValueFault(spec, b.stored)) {
        EXPECT_EQ(log.count(said), 1) << log.text();
        for (const std::string& line : log.lines) {
          if (line.find(said) != std::string::npos) {
            EXPECT_NE(line.find("; " + preferenceValueText(got) + " is used instead"), std::string::npos) << line;
          }
        }
      } else {
        EXPECT_EQ(log.count(said), 0) << log.text();
      }
    }
  }
}

TEST_F(PreferencesTest, FirstReadOnABackgroundQueueBindsOnTheMainQueue) {
  registered();
  store->set("ScrollThresholdValue", PlistValue::real(0.3));
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  double seen = 0;
  platform::runtime().global(platform::QoS::UserInitiated, [&] { seen = prefs().ScrollThresholdValue(); });
  rt.runBackground();
  EXPECT_EQ(seen, 0.3);
  store->set("ScrollThresholdValue", PlistValue::real(0.4));
  rt.drain();
  EXPECT_EQ(prefs().ScrollThresholdValue(), 0.4);
}

// Many threads read properties for the first time at once while the main thread delivers changes:
// each property reads the store once, gets one binding, and no reader sees anything but a value
// that was stored.
TEST_F(PreferencesTest, ConcurrentFirstReadsAgreeAndNeverTear) {
  registered();
  store->set("WindowOperationWindowSnapCmdTopEdgeSnapBarList",
             PlistValue::array({PlistValue::integer32(101), PlistValue::integer32(102)}));
  auto& p = prefs();
  std::atomic<bool> go{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 8; ++t) {
    readers.emplace_back([&] {
      while (!go.load()) {}
      for (int i = 0; i < 2000; ++i) {
        double margin = p.WindowOperationMargin();
        if (margin != 12.0 && margin != 40.0) ++bad;
        const auto& bar = p.WindowOperationWindowSnapCmdTopEdgeSnapBarList();
        if (bar.size() != 2 && bar.size() != 3) ++bad;
        if (p.HotKeyCycleWindowsSelectLastKeyAssign().keyCode != 119) ++bad;
      }
    });
  }
  go.store(true);
  for (int i = 0; i < 50; ++i) {
    store->set("WindowOperationMargin", PlistValue::real(i % 2 ? 40.0 : 12.0));
    store->set("WindowOperationWindowSnapCmdTopEdgeSnapBarList",
               PlistValue::array(std::vector<PlistValue>(i % 2 ? 3 : 2, PlistValue::integer32(101))));
    rt.drain();
  }
  for (auto& r : readers) r.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_TRUE(p.isBound(K::WindowOperationMargin));
  store->set("WindowOperationMargin", PlistValue::real(40.0));
  rt.drain();
  EXPECT_EQ(p.WindowOperationMargin(), 40.0);
}

TEST_F(PreferencesTest, BeforeMacOS13TheVersionBoundPropertiesHoldTheirOldValuesUnbound) {
  registered();
  MyMethod::setSystemVersion(1200);
  store->set("FlagAutoResizeRepositionStageManagerIgnoreMargin", PlistValue::boolean(true));
  store->set("TagWindowOperationStageManagerMargin", PlistValue::integer32(2));
  auto& p = prefs();
  EXPECT_FALSE(p.FlagAutoResizeRepositionStageManagerIgnoreMargin());
  EXPECT_EQ(p.TagWindowOperationStageManagerMargin(), 10);
  EXPECT_FALSE(p.FlagWindowOperationStageManagerMargin());
  EXPECT_EQ(p.WindowOperationStageManagerMarginWidth(), 0.0);
  EXPECT_FALSE(p.isBound(K::TagWindowOperationStageManagerMargin));

  MyMethod::setSystemVersion(1300);
  settings::PreferencesController later(store);
  EXPECT_TRUE(later.FlagAutoResizeRepositionStageManagerIgnoreMargin());
  EXPECT_EQ(later.TagWindowOperationStageManagerMargin(), 2);
  store->set("FlagAutoResizeRepositionStageManagerIgnoreMargin", PlistValue::boolean(false));
  rt.drain();
  EXPECT_FALSE(later.FlagAutoResizeRepositionStageManagerIgnoreMargin());
}

}  // namespace
