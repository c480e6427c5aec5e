// The texts of global hot keys: display strings of combinations, the display-name table, owner
// names, the already-used sentence and the key-down event handed to a panel.
#include <gtest/gtest.h>

#include <set>

#include "core/localization.h"
#include "platform/hot_keys.h"
#include "settings/hot_key_display_names.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

using namespace platform;
using settings::hotKeyStringForKeyCode;

class HotKeyTextsTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    core::setLocalizationTable({
        {"Zentile.hotkey.windowList_shortCutHotKeyNameForIdentifier_PreferencesController", "Window List"},
        {"Zentile.hotkey.stageManagerStageNumber3_shortCutHotKeyNameForIdentifier_PreferencesController", "Stage 3"},
        {"presetItemFormatString_shortCutRegisterHotKeyError_PreferencesController", "Preset “%@”"},
        {"presetItemString_shortCutRegisterHotKeyError_PreferencesController", "A preset"},
        {"otherHotKeyString_shortCutRegisterHotKeyError_PreferencesController", "another shortcut"},
        {"typedKeyString_shortCutIsRecordingHotKey_PreferencesController", "The typed key"},
        {"usedFormatString_shortCutIsRecordingHotKey_PreferencesController", " is used by %@."},
    });
  }
  void TearDown() override {
    core::resetLocalizationTable();
    VirtualRuntimeTest::TearDown();
  }
};

TEST_F(HotKeyTextsTest, DisplayStringPutsModifierGlyphsBeforeTheKeyAndUpperCasesOnlyOrdinaryKeys) {
  struct Case {
    std::uint16_t keyCode;
    ModifierFlags flags;
    const char* expected;
  } cases[] = {
      {kVK_ANSI_A, kModifierControl | kModifierShift, "⌃⇧A"},
      {kVK_ANSI_A, kModifierCommand | kModifierShift | kModifierOption | kModifierControl, "⌃⌥⇧⌘A"},
      {kVK_F5, kModifierCommand, "⌘F5"},
      {kVK_F17, 0, "F17"},
      {kVK_LeftArrow, kModifierOption, "⌥←"},
      {kVK_Return, kModifierControl, "⌃↩"},
      {kVK_ANSI_Slash, kModifierCommand, "⌘/"},
      {kVK_ANSI_1, 0, "1"},
      // Caps Lock and Function bits are no part of a shortcut's text.
      {kVK_ANSI_K, kModifierCommand | kModifierCapsLock | kModifierFunction, "⌘K"},
      // A code without a key gives the modifiers alone.
      {0x6C, kModifierCommand, "⌘"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hotKeyStringForKeyCode(c.keyCode, c.flags), c.expected) << c.keyCode << " " << c.flags;
  // The hot-key library's own modifier bits read the same.
  EXPECT_EQ(settings::hotKeyStringForKeyCombo(KeyCombo{kVK_ANSI_A, kHotKeyControlKey | kHotKeyShiftKey}), "⌃⇧A");
}

TEST_F(HotKeyTextsTest, TheTableHasARowForEveryRegisteredIdentifierAndNoOther) {
  const auto& rows = settings::hotKeyDisplayNameRows();
  const std::set<std::string_view> unique(rows.begin(), rows.end());
  EXPECT_EQ(unique.size(), rows.size());

  // Every identifier the registry lists on macOS 13 (Stage Manager included) has a row; the one
  // row beyond them is sendWindowToBackmost.
  settings::RegistryFacts facts;
  facts.systemVersion = SystemVersion{13, 0, 0};
  std::set<std::string_view> registered;
  const auto identifiers = settings::MyUserRegistrationDefaults::buildHotKeyIdentifierArray(facts);
  for (const std::string& id : identifiers) {
    ASSERT_EQ(id.rfind("Zentile.hotkey.", 0), 0u);
    const std::string_view name = std::string_view(id).substr(15);
    registered.insert(name);
    EXPECT_TRUE(unique.count(name)) << id;
  }
  for (std::string_view row : rows)
    if (!registered.count(row)) {
      EXPECT_EQ(row, "sendWindowToBackmost");
    }
  EXPECT_EQ(rows.size(), identifiers.size() + 1);
}

TEST_F(HotKeyTextsTest, DisplayNamesComeFromTheStringTableByIdentifierPlusSuffix) {
  EXPECT_EQ(settings::shortCutHotKeyNameForIdentifier("Zentile.hotkey.windowList"), "Window List");
  // Stage Manager rows exist whatever the system version.
  EXPECT_EQ(settings::shortCutHotKeyNameForIdentifier("Zentile.hotkey.stageManagerStageNumber3"), "Stage 3");
  // A row without a text in the table is an empty name (an owner text then stands in for it).
  EXPECT_EQ(settings::shortCutHotKeyNameForIdentifier("Zentile.hotkey.warpMouseCursor"), "");
  for (const char* none : {"Zentile.hotkey.windowOperationPresetItem1", "Zentile.hotkey.", "windowList",
                           "Zentile.hotkey.windowListX", "", "zentile.hotkey.windowList"})
    EXPECT_EQ(settings::shortCutHotKeyNameForIdentifier(none), std::nullopt) << none;
}

TEST_F(HotKeyTextsTest, OwnerNameFallsBackToThePresetAndThenToTheOtherHotKeyText) {
  const settings::PresetHotKeyTitleLookup presets = [](const std::string& id) -> std::optional<std::string> {
    if (id == "Zentile.hotkey.windowOperationPresetItem1") return std::string("Half left");
    if (id == "Zentile.hotkey.windowOperationPresetItem2") return std::string();
    return std::nullopt;
  };
  EXPECT_EQ(settings::hotKeyOwnerName("Zentile.hotkey.windowList", presets), "Window List");
  EXPECT_EQ(settings::hotKeyOwnerName("Zentile.hotkey.windowOperationPresetItem1", presets), "Preset “Half left”");
  EXPECT_EQ(settings::hotKeyOwnerName("Zentile.hotkey.windowOperationPresetItem2", presets), "A preset");
  EXPECT_EQ(settings::hotKeyOwnerName("com.other.hotkey", presets), std::nullopt);
  EXPECT_EQ(settings::hotKeyOwnerName("Zentile.hotkey.windowOperationPresetItem1", {}), std::nullopt);

  EXPECT_EQ(settings::hotKeyOwnerText(std::nullopt), "another shortcut");
  EXPECT_EQ(settings::hotKeyOwnerText(std::string()), "another shortcut");
  EXPECT_EQ(settings::hotKeyOwnerText(std::string("Window List")), "Window List");
}

TEST_F(HotKeyTextsTest, AlreadyUsedSentenceQuotesTheCombinationOrNamesTheTypedKey) {
  EXPECT_EQ(
      settings::hotKeyAlreadyUsedSentence(kVK_ANSI_W, kModifierCommand | kModifierOption, std::string("Window List")),
      "“⌥⌘W” is used by Window List.");
  EXPECT_EQ(settings::hotKeyAlreadyUsedSentence(0x6C, 0, std::nullopt), "The typed key is used by another shortcut.");
}

TEST_F(HotKeyTextsTest, KeyDownEventCarriesTheLowSixteenBitsAndTheFlagsUnchanged) {
  EXPECT_EQ(settings::eventFromHotKey(nullptr), std::nullopt);

  rt.advance(12.5);
  HotKey hotKey;
  hotKey.identifier = "Zentile.hotkey.windowList";
  hotKey.combo = KeyCombo{0x10000 + kVK_ANSI_1, kHotKeyShiftKey | kHotKeyCmdKey};
  const auto e = settings::eventFromHotKey(&hotKey);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->type, EventType::KeyDown);
  EXPECT_EQ(e->keyCode, kVK_ANSI_1);
  EXPECT_EQ(e->modifierFlags, kModifierShift | kModifierCommand);
  EXPECT_EQ(e->characters, "!");
  EXPECT_EQ(e->charactersIgnoringModifiers, "1");
  EXPECT_DOUBLE_EQ(e->timestamp, rt.uptime());
  EXPECT_EQ(e->location, (Point{0, 0}));
  EXPECT_EQ(e->windowNumber, 0u);
  EXPECT_FALSE(e->isARepeat);

  hotKey.combo = KeyCombo{kVK_F1, 0};
  EXPECT_EQ(settings::eventFromHotKey(&hotKey)->characters, "\uF704");
}

}  // namespace
