#include "features/window_operation/preset_item_recorder_checks.h"

#include <gtest/gtest.h>

#include "core/localization.h"

namespace {

using platform::PlistValue;

platform::PlistDictionary presetEditorRow(const std::string& title, bool all, bool shortcut, std::int64_t keyCode,
                                          std::int64_t flags) {
  return platform::PlistDictionary(
      {{"item", PlistValue::string(title)},
       {"all", PlistValue::boolean(all)},
       {"shortcut", PlistValue::boolean(shortcut)},
       {"hotkey2String", PlistValue::string("K")},
       {"hotkey1String", PlistValue::string("^")},
       {"hotkey", PlistValue::dictionary(
                      {{"keyCode", PlistValue::integer(keyCode)}, {"modifierFlags", PlistValue::integer(flags)}})}});
}

TEST(PresetItemRecorderChecks, OnlyAnotherAllApplicationsPresetWithItsKeyOnConflicts) {
  const auto ctrl = static_cast<std::int64_t>(platform::kModifierControl);
  const std::vector<platform::PlistDictionary> rows = {
      presetEditorRow("Off", true, false, 40, ctrl),    // its hot key is off
      presetEditorRow("Mine", false, true, 40, ctrl),   // one application's preset
      presetEditorRow("Edited", true, true, 40, ctrl),  // the row under edit
      presetEditorRow("Taken", true, true, 40, ctrl),
  };
  EXPECT_EQ(WindowOperation::conflictingPresetEditorRow(rows, 2, 40, platform::kModifierControl), 3u);
  EXPECT_EQ(WindowOperation::conflictingPresetEditorRow({rows[0], rows[1], rows[2]}, 2, 40, platform::kModifierControl),
            std::nullopt);
  EXPECT_EQ(WindowOperation::conflictingPresetEditorRow(rows, 2, 40, platform::kModifierOption), std::nullopt);

  core::setLocalizationTable({{"presetInUseFormatString_shortcutRecorder_WindowOperationController", " used by %@."}});
  EXPECT_EQ(WindowOperation::presetEditorConflictMessage(rows[3]), "\u201C^K\u201D used by Taken.");
  core::resetLocalizationTable();
}

TEST(PresetItemRecorderChecks, BareKeysOnlyForFunctionKeysAndTheSwitchFollowsTheRecording) {
  const std::set<std::uint16_t> functionKeys = {platform::kVK_F5};
  EXPECT_TRUE(WindowOperation::presetComboPassesModifierRule(platform::kVK_F5, 0, functionKeys));
  EXPECT_FALSE(WindowOperation::presetComboPassesModifierRule(platform::kVK_ANSI_A, 0, functionKeys));
  EXPECT_TRUE(
      WindowOperation::presetComboPassesModifierRule(platform::kVK_ANSI_A, platform::kModifierCommand, functionKeys));

  // clang-format off
  struct Case { bool flag, cancelled, holds, available, after; };
  const Case cases[] = {
      {false, false, true,  true,  true},   // a new combination turns it on
      {false, true,  true,  true,  false},  // cancelled: as it was
      {true,  true,  false, true,  false},  // cancelled, but nothing held: off
      {true,  false, true,  false, false},  // another hot key holds it: off
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(WindowOperation::presetItemShortCutFlagAfterRecording(c.flag, c.cancelled, c.holds, c.available),
              c.after);
}

}  // namespace
