// The preset item window's shortcut recorder with the engine as its delegate: the hint while it
// records, combinations another preset of all applications uses refused with the in-use popover
// (which offers to take them away), bare keys only for function keys, and the preset's hot-key
// switch after each recording.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include "app/settings_link/hot_key_recording_feedback.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/system/system_version.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "tests/support/sim_scenarios.h"
#include "ui/shortcut_recorder.h"

namespace {

using platform::PlistValue;

class RecorderCheckPopovers : public app::HotKeyRecordingPopovers {
 public:
  void setTooltipTexts(const std::vector<app::ModifierTextRun>&, const std::string&, const std::string&) override {}
  void setDefaultButton(const std::string&, bool) override {}
  bool isTooltipShown() const override { return tooltip; }
  void showTooltip(const platform::Rect&, app::PopoverEdge, bool) override { tooltip = true; }
  void closeTooltip(bool) override { tooltip = false; }
  void setIsRecordingText(const std::string& t) override { text = t; }
  void setUnregisterButtonHidden(bool hidden) override { unregisterHidden = hidden; }
  void setUnregisterButtonEnabled(bool) override {}
  bool isIsRecordingShown() const override { return inUse; }
  void showIsRecording(const platform::Rect&, app::PopoverEdge, bool) override { inUse = true; }
  void closeIsRecording(bool, bool) override { inUse = false; }
  bool tooltip = false, inUse = false, unregisterHidden = true;
  std::string text;
};

class RecorderCheckItemWindow : public core::OwnWindow {
 public:
  std::uint32_t windowNumber() const override { return 0; }
  bool isVisible() const override { return true; }
  bool isKeyWindow() const override { return key; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return 8; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return {}; }
  void close() override {}
  bool key = true;
};

class RecorderCheckRows : public WindowOperation::PresetEditorRowSource {
 public:
  std::vector<platform::PlistDictionary>& arrangedObjects() override { return rows; }
  std::optional<std::size_t> selectionIndex() const override { return selection; }
  std::vector<platform::PlistDictionary> rows;
  std::optional<std::size_t> selection;
};

class RecorderCheckPresets : public WindowOperation::WindowOperationPresetHooks {
 public:
  void windowOperationPresetContextMenu(QMenu&, std::int32_t) override {}
  bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t keyCode, std::uint64_t) override {
    return keyCode != takenKeyCode;
  }
  std::int32_t takenKeyCode = -1;
};

platform::PlistDictionary recorderCheckRow(const std::string& title, bool all, bool shortcut, std::int32_t keyCode,
                                           platform::ModifierFlags flags) {
  return {
      {"item", PlistValue::string(title)},
      {"all", PlistValue::boolean(all)},
      {"shortcut", PlistValue::boolean(shortcut)},
      {"hotkey1String", PlistValue::string("⌃")},
      {"hotkey2String", PlistValue::string("K")},
      {"hotkey", PlistValue::dictionary({{"keyCode", PlistValue::integer(keyCode)},
                                         {"modifierFlags", PlistValue::integer(static_cast<std::int64_t>(flags))}})}};
}

class PresetItemRecorderScenario : public window_operation_tests::EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    feedback = std::make_unique<app::HotKeyRecordingFeedback>(*prefs, popovers, app::HotKeyRecordingEnvironment{});
    prefs->setHotKeyRecording(feedback.get());
    recorder = new ui::ShortcutRecorder(&itemWindowView);
    editField = new QWidget(&itemWindowView);
    engine->setWindowOperationPresetItemHotKey(recorder);
    engine->windowOperationPresetItemWindow = &itemWindow;
    engine->outlets.windowOperationPresetItemEditTextField = editField;
    engine->editWindowOperationPresetItemArrayController = &rows;
    engine->presets = &presets;
    QObject::connect(&engine->propertySignals(),
                     &WindowOperation::WindowOperationPropertySignals::windowOperationPresetItemShortCutFlagChanged,
                     [this](bool flag) { flagChanges.push_back(flag); });
    core::setLocalizationTable(
        {{"presetInUseFormatString_shortcutRecorder_WindowOperationController", " is used by the preset “%@”."},
         {"presetInUseString_shortcutRecorder_WindowOperationController", " is used by an untitled preset."}});
  }
  void TearDown() override {
    core::resetLocalizationTable();
    EngineScenarioTest::TearDown();
  }
  // Records one combination; true when the recorder took it.
  bool record(std::int32_t keyCode, platform::ModifierFlags flags) {
    recorder->beginRecording();
    return recorder->recordKey(keyCode, flags);
  }
  // The delegate's own answer, before the recorder's rules.
  bool delegateAccepts(std::int32_t keyCode, platform::ModifierFlags flags) {
    recorder->beginRecording();
    const bool accepted = recorder->delegate()->shortcutRecorderCanRecord(*recorder, keyCode, flags).value_or(true);
    recorder->endRecording();
    return accepted;
  }

  RecorderCheckPopovers popovers;
  std::unique_ptr<app::HotKeyRecordingFeedback> feedback;
  QWidget itemWindowView;
  ui::ShortcutRecorder* recorder = nullptr;
  QWidget* editField = nullptr;
  RecorderCheckItemWindow itemWindow;
  RecorderCheckRows rows;
  RecorderCheckPresets presets;
  std::vector<bool> flagChanges;
};

TEST_F(PresetItemRecorderScenario, BareKeysOnlyForFunctionKeysWithTheHintShownWhileRecording) {
  recorder->beginRecording();
  EXPECT_TRUE(popovers.tooltip);
  EXPECT_TRUE(prefs->isRecordingHotKey());
  EXPECT_TRUE(recorder->recordKey(platform::kVK_F5, 0));
  EXPECT_FALSE(popovers.tooltip);
  EXPECT_FALSE(prefs->isRecordingHotKey());

  EXPECT_TRUE(delegateAccepts(platform::kVK_F5, 0));
  EXPECT_FALSE(delegateAccepts(platform::kVK_ANSI_A, 0));
  EXPECT_TRUE(delegateAccepts(platform::kVK_ANSI_A, platform::kModifierShift));
  // Another recorder is not the delegate's to judge.
  ui::ShortcutRecorder other;
  EXPECT_TRUE(recorder->delegate()->shortcutRecorderCanRecord(other, platform::kVK_ANSI_A, 0).value_or(false));
}

TEST_F(PresetItemRecorderScenario, ACombinationAnotherAllApplicationsPresetUsesIsRefusedAndOffered) {
  const platform::ModifierFlags ctrl = platform::kModifierControl;
  // clang-format off
  struct Case { const char* what; platform::PlistDictionary row; bool editing; bool hiddenEditField; bool refused; };
  const Case cases[] = {
      {"all, on",                recorderCheckRow("Left", true, true, platform::kVK_ANSI_K, ctrl),  false, false, true},
      {"all, off",               recorderCheckRow("Left", true, false, platform::kVK_ANSI_K, ctrl), false, false, false},
      {"one application's",      recorderCheckRow("Left", false, true, platform::kVK_ANSI_K, ctrl), false, false, false},
      {"the row under edit",     recorderCheckRow("Left", true, true, platform::kVK_ANSI_K, ctrl),  true,  false, false},
      {"adding: no row is edited", recorderCheckRow("Left", true, true, platform::kVK_ANSI_K, ctrl), true, true,  true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rows.rows = {recorderCheckRow("Other", true, true, platform::kVK_ANSI_J, ctrl), c.row};
    rows.selection = c.editing ? std::optional<std::size_t>(1) : std::nullopt;
    editField->setHidden(c.hiddenEditField);
    popovers = RecorderCheckPopovers{};
    EXPECT_EQ(record(platform::kVK_ANSI_K, ctrl), !c.refused);
    EXPECT_EQ(popovers.inUse, c.refused);
    recorder->endRecording();
  }

  // The popover names the row and its keys; its button turns that row's hot key off and gives the
  // combination to the recorder.
  rows.rows = {recorderCheckRow("Left", true, true, platform::kVK_ANSI_K, ctrl)};
  rows.selection.reset();
  recorder->setValue({});
  EXPECT_FALSE(record(platform::kVK_ANSI_K, ctrl));
  EXPECT_EQ(popovers.text, "“⌃K” is used by the preset “Left”.");
  EXPECT_FALSE(popovers.unregisterHidden);
  prefs->unregisterShortCutIsRecording();
  EXPECT_FALSE(rows.rows[0]["shortcut"].toBool());
  EXPECT_EQ(recorder->value().keyCode, platform::kVK_ANSI_K);
  EXPECT_FALSE(recorder->isRecording());

  // Not while the item window is not key.
  rows.rows = {recorderCheckRow("", true, true, platform::kVK_ANSI_K, ctrl)};
  itemWindow.key = false;
  EXPECT_TRUE(record(platform::kVK_ANSI_K, ctrl));
  itemWindow.key = true;
  EXPECT_FALSE(record(platform::kVK_ANSI_K, ctrl));
  EXPECT_EQ(popovers.text, "“⌃K” is used by an untitled preset.");
  recorder->endRecording();
}

TEST_F(PresetItemRecorderScenario, TheHotKeySwitchFollowsWhatTheRecordingEndedWith) {
  const platform::ModifierFlags cmd = platform::kModifierCommand;
  // A new combination turns it on.
  EXPECT_TRUE(record(platform::kVK_ANSI_L, cmd));
  EXPECT_TRUE(engine->windowOperationPresetItemShortCutFlag());
  // Escape leaves it as it was.
  recorder->beginRecording();
  recorder->recordKey(platform::kVK_Escape, 0);
  EXPECT_TRUE(engine->windowOperationPresetItemShortCutFlag());
  // Cleared: off.
  recorder->beginRecording();
  recorder->recordKey(platform::kVK_Delete, 0);
  EXPECT_FALSE(engine->windowOperationPresetItemShortCutFlag());
  // Escape with nothing recorded keeps it off; a cancelled recording never turns it on.
  recorder->beginRecording();
  recorder->endRecording();
  EXPECT_FALSE(engine->windowOperationPresetItemShortCutFlag());
  recorder->setValue(ui::ShortcutValue{platform::kVK_ANSI_L, cmd, "l", "l"});
  recorder->beginRecording();
  recorder->endRecording();
  EXPECT_FALSE(engine->windowOperationPresetItemShortCutFlag());
  // A combination another registered hot key holds: off.
  engine->setWindowOperationPresetItemShortCutFlag(true);
  presets.takenKeyCode = platform::kVK_ANSI_M;
  EXPECT_TRUE(record(platform::kVK_ANSI_M, cmd));
  EXPECT_FALSE(engine->windowOperationPresetItemShortCutFlag());
  EXPECT_EQ(flagChanges, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
