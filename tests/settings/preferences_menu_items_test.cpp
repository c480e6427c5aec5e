// The seventeen properties bound at start: empty until the main queue first runs, then the menu
// items of the window list and the desktop-windows overlay show the assigned keys with the chosen
// modifier mask, and every later change of one of these keys re-applies only its own effect.
#include <algorithm>
#include <cmath>

#include "platform/keys.h"
#include "platform/ui_services.h"
#include "tests/settings/preferences_fixture.h"

namespace {

using platform::PlistValue;
using settings::MenuItemKeyEquivalent;
using K = settings::PreferenceKey;

class FakeSound : public platform::Sound {
 public:
  void setVolume(float v) override {
    volume_ = v;
    ++volumeSets;
  }
  float volume() const override { return volume_; }
  bool play() override { return true; }
  void stop() override {}
  bool isPlaying() const override { return false; }
  int volumeSets = 0;

 private:
  float volume_ = 0;
};

class PreferencesMenuItemsTest : public PreferencesTest {
 protected:
  void SetUp() override {
    PreferencesTest::SetUp();
    registered();
    settings::PreferencesController::MenuItems m;
    m[K::WindowListScreenShotKeyAssign] = screenShot;
    m[K::WindowListMinimizeKeyAssign] = minimize;
    m[K::WindowListCloseKeyAssign] = close;
    m[K::WindowListExcludeWindowKeyAssign] = excludeWindow;
    m[K::WindowListHideKeyAssign] = hide;
    m[K::WindowListQuitKeyAssign] = quit;
    m[K::WindowListExcludeAppKeyAssign] = excludeApp;
    m[K::HotKeyCycleWindowsMinimizeKeyAssign] = dwMinimize;
    m[K::HotKeyCycleWindowsCloseKeyAssign] = dwClose;
    prefs().connectMenuItems(m);
  }
  std::vector<std::shared_ptr<MenuItemKeyEquivalent>> windowListItems() const {
    return {screenShot, minimize, close, excludeWindow, hide, quit, excludeApp};
  }

  std::shared_ptr<MenuItemKeyEquivalent> screenShot = std::make_shared<MenuItemKeyEquivalent>(),
                                         minimize = std::make_shared<MenuItemKeyEquivalent>(),
                                         close = std::make_shared<MenuItemKeyEquivalent>(),
                                         excludeWindow = std::make_shared<MenuItemKeyEquivalent>(),
                                         hide = std::make_shared<MenuItemKeyEquivalent>(),
                                         quit = std::make_shared<MenuItemKeyEquivalent>(),
                                         excludeApp = std::make_shared<MenuItemKeyEquivalent>(),
                                         dwMinimize = std::make_shared<MenuItemKeyEquivalent>(),
                                         dwClose = std::make_shared<MenuItemKeyEquivalent>();
};

TEST_F(PreferencesMenuItemsTest, StartUpBindsTheEagerPropertiesOnTheFirstMainQueueRun) {
  auto& p = prefs();
  // Read by key before start-up, an eager property gives its fallback and stays empty.
  EXPECT_TRUE(p.list(K::WindowOperationStageManagerMarginDisplayList).empty());
  EXPECT_EQ(p.keyAssign(K::WindowListQuitKeyAssign).keyCode, 12);
  EXPECT_TRUE(p.heldValue(K::WindowListQuitKeyAssign).isNone());
  p.awakeFromNib();
  EXPECT_FALSE(p.FlagWindowListKeyAssignModifierKeysControl());
  EXPECT_FALSE(p.WindowListScreenShotKeyAssign());
  EXPECT_FALSE(p.HotKeyCycleWindowsCloseKeyAssign());
  EXPECT_FALSE(p.WindowListScreenShotSoundVolume());
  EXPECT_EQ(screenShot->changeCount(), 0u);
  EXPECT_FALSE(p.isRecordingHotKey());

  rt.drain();
  // The registered defaults: Option alone for the window list, Option and Command for the overlay.
  const std::pair<std::shared_ptr<MenuItemKeyEquivalent>, const char*> expected[] = {
      {screenShot, "p"}, {minimize, "m"}, {close, "w"},    {excludeWindow, ""},
      {hide, "h"},       {quit, "q"},     {excludeApp, ""}};
  for (const auto& [item, key] : expected) {
    EXPECT_EQ(item->keyEquivalent(), key);
    EXPECT_EQ(item->keyEquivalentModifierMask(), platform::kModifierOption) << key;
    EXPECT_EQ(item->changeCount(), 2u) << key;  // one mask, one key equivalent: each setter ran once
  }
  EXPECT_EQ(dwMinimize->keyEquivalent(), "m");
  EXPECT_EQ(dwClose->keyEquivalent(), "w");
  EXPECT_EQ(dwMinimize->keyEquivalentModifierMask(), platform::kModifierOption | platform::kModifierCommand);
  EXPECT_EQ(dwClose->keyEquivalentModifierMask(), 1572864u);
  EXPECT_EQ(p.WindowListScreenShotSoundVolume(), 1.0);
  EXPECT_EQ(p.WindowListQuitKeyAssign()->keyCode, 12);
}

TEST_F(PreferencesMenuItemsTest, ModifierSwitchesSetTheWholeMask) {
  auto& p = prefs();
  p.awakeFromNib();
  rt.drain();
  struct Case {
    bool control, option, command;
    platform::ModifierFlags mask;
  };
  const Case cases[] = {{false, false, false, 0},
                        {true, false, true, 1310720},
                        {true, false, false, platform::kModifierControl},
                        {true, true, true, 1835008}};
  for (const auto& c : cases) {
    store->set("FlagWindowListKeyAssignModifierKeysControl", PlistValue::boolean(c.control));
    store->set("FlagWindowListKeyAssignModifierKeysAlternate", PlistValue::boolean(c.option));
    store->set("FlagWindowListKeyAssignModifierKeysCommand", PlistValue::boolean(c.command));
    store->set("FlagHotKeyCycleWindowsKeyAssignModifierKeysControl", PlistValue::boolean(c.control));
    store->set("FlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate", PlistValue::boolean(c.option));
    store->set("FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand", PlistValue::boolean(c.command));
    rt.drain();
    for (const auto& item : windowListItems()) EXPECT_EQ(item->keyEquivalentModifierMask(), c.mask);
    EXPECT_EQ(dwMinimize->keyEquivalentModifierMask(), c.mask);
    EXPECT_EQ(dwClose->keyEquivalentModifierMask(), c.mask);
  }
  // The key equivalents were never touched by the masks.
  EXPECT_EQ(screenShot->keyEquivalent(), "p");
}

TEST_F(PreferencesMenuItemsTest, EqualValuesChangeNoItemAndAnUnassignedKeyClearsOnlyTheKey) {
  auto& p = prefs();
  p.awakeFromNib();
  rt.drain();
  const auto before = dwMinimize->changeCount();
  p.setHotKeyCycleWindowsMinimizeKeyAssign(settings::KeyAssignRecord{46, "m", "M"}.toPlist());
  p.setFlagHotKeyCycleWindowsKeyAssignModifierKeysCommand(PlistValue::boolean(true));
  EXPECT_EQ(dwMinimize->changeCount(), before);

  store->set("HotKeyCycleWindowsMinimizeKeyAssign", settings::KeyAssignRecord::unassigned().toPlist());
  rt.drain();
  EXPECT_EQ(dwMinimize->keyEquivalent(), "");
  EXPECT_EQ(dwMinimize->keyEquivalentModifierMask(), platform::kModifierOption | platform::kModifierCommand);
  EXPECT_EQ(dwMinimize->changeCount(), before + 1);
  EXPECT_EQ(dwClose->keyEquivalent(), "w");

  // Only the Control switch changes: the whole mask is applied to both items again.
  store->set("FlagHotKeyCycleWindowsKeyAssignModifierKeysControl", PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(dwClose->keyEquivalentModifierMask(),
            platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand);
  EXPECT_EQ(dwMinimize->keyEquivalentModifierMask(),
            platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand);
}

TEST_F(PreferencesMenuItemsTest, NoMaskWhileASwitchIsEmptyAndGoneItemsAreSkipped) {
  auto& p = prefs();
  quit.reset();  // the menu went away: its item is not updated and nothing fails
  p.setFlagWindowListKeyAssignModifierKeysControl(PlistValue::boolean(true));
  p.setFlagWindowListKeyAssignModifierKeysAlternate(PlistValue::boolean(true));
  EXPECT_EQ(screenShot->changeCount(), 0u);
  p.setFlagWindowListKeyAssignModifierKeysCommand(PlistValue::boolean(false));
  EXPECT_EQ(screenShot->keyEquivalentModifierMask(), platform::kModifierControl | platform::kModifierOption);
  p.setWindowListQuitKeyAssign(settings::KeyAssignRecord{12, "q", "Q"}.toPlist());
  EXPECT_EQ(p.WindowListQuitKeyAssign()->equivalent, "q");
}

TEST_F(PreferencesMenuItemsTest, TheCaptureSoundFollowsTheVolume) {
  auto& p = prefs();
  p.awakeFromNib();
  auto sound = std::make_shared<FakeSound>();
  p.setScreenShotSound(sound);
  rt.drain();
  EXPECT_FLOAT_EQ(sound->volume(), 1.0f);
  store->set("WindowListScreenShotSoundVolume", PlistValue::real(0.25));
  rt.drain();
  EXPECT_FLOAT_EQ(sound->volume(), 0.25f);
  const int sets = sound->volumeSets;
  p.setWindowListScreenShotSoundVolume(PlistValue::real(0.25));
  EXPECT_EQ(sound->volumeSets, sets);
}

// A number the property's range takes and `held` is not (whole numbers where both ends are whole),
// so a write of it reads back as written rather than as the range's nearest end.
double numberInRangeBesides(const settings::PreferenceSpec& spec, double held) {
  const double lo = std::isfinite(spec.minimum) ? spec.minimum : std::min(held, 0.0) - 1;
  const double hi = std::isfinite(spec.maximum) ? spec.maximum : std::max(held, 0.0) + 1;
  const bool whole = spec.kind == settings::PreferenceKind::Integer;
  for (const double share : {0.5, 0.25, 0.75, 0.0, 1.0}) {
    const double candidate = whole ? std::round(lo + (hi - lo) * share) : lo + (hi - lo) * share;
    if (candidate != held && candidate >= lo && candidate <= hi) return candidate;
  }
  ADD_FAILURE() << "a range of one value";
  return held;
}

}  // namespace

// Whatever its line, an eager property follows a write of its key once start-up has bound it: a
// value of its kind within its range other than the one it holds is what it holds after the write.
TEST_F(PreferencesMenuItemsTest, EveryEagerPropertyFollowsAStoreWrite) {
  using settings::PreferenceAccess;
  using settings::PreferenceKind;
  auto& p = prefs();
  p.awakeFromNib();
  rt.drain();
  std::size_t eager = 0;
  for (std::size_t k = 0; k < settings::kPreferenceKeyCount; ++k) {
    const auto key = static_cast<K>(k);
    const settings::PreferenceSpec& spec = settings::preferenceSpec(key);
    if (spec.access != PreferenceAccess::Eager) continue;
    ++eager;
    SCOPED_TRACE(spec.name);
    const PlistValue held = p.heldValue(key);
    ASSERT_FALSE(held.isNone()) << "not bound at start";
    PlistValue written;
    switch (spec.kind) {
      case PreferenceKind::Flag: written = PlistValue::boolean(!held.toBool()); break;
      case PreferenceKind::Real: written = PlistValue::real(numberInRangeBesides(spec, held.toDouble())); break;
      case PreferenceKind::Integer:
        written = PlistValue::integer32(static_cast<std::int32_t>(numberInRangeBesides(spec, held.toDouble())));
        break;
      case PreferenceKind::List: written = PlistValue::array({PlistValue::string("1920:1080")}); break;
      case PreferenceKind::KeyAssign:
        written = settings::KeyAssignRecord{.keyCode = 7, .equivalent = "x", .string = "X"}.toPlist();
        break;
      default: FAIL() << "an eager kind the test does not write";
    }
    ASSERT_NE(written, held);
    store->set(spec.name, written);
    rt.drain();
    EXPECT_EQ(p.heldValue(key), written);
  }
  EXPECT_GT(eager, 0u);
}
