// preset_item_recorder_delegate.cpp: the engine as the delegate of the preset item window's
// shortcut recorder. Beginning a recording shows the settings object's hint beside it; a
// combination another preset of all applications uses is refused with the in-use popover, which
// offers to take the combination from that preset; a bare key only for a function key; the end
// of a recording keeps the preset's hot-key switch in step.
#include <memory>

#include <QPointer>
#include <QWidget>

#include "app/shortcut_recording_adapters.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/window_operation/preset_item_recorder_checks.h"
#include "features/window_operation/window_operation_controller.h"
#include "settings/hot_key_recording_feedback.h"
#include "settings/preferences_controller.h"
#include "ui/shortcut_recorder.h"

namespace WindowOperation {

class WindowOperationController::PresetItemRecorderDelegate final : public ui::ShortcutRecorderDelegate {
 public:
  PresetItemRecorderDelegate(WindowOperationController& engine, core::Model& model,
                             settings::PreferencesController& preferences)
      : engine_(engine), model_(model), prefs_(preferences) {}
  // A recorder that outlives the engine must not call a delegate that is gone.
  ~PresetItemRecorderDelegate() override {
    if (served_) served_->setDelegate(nullptr);
  }
  void serve(ui::ShortcutRecorder* recorder) {
    if (served_ && served_ != recorder) served_->setDelegate(nullptr);
    served_ = recorder;
    if (recorder) recorder->setDelegate(this);
  }

  bool shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& recorder) override {
    prefs_.showShortCutTooltip(control(recorder));
    return true;
  }

  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override {
    if (&recorder != engine_.windowOperationPresetItemHotKey()) return true;
    const core::OwnWindow* itemWindow = engine_.windowOperationPresetItemWindow;
    const bool firstResponder = recorder.window() && recorder.window()->focusWidget() == &recorder;
    PresetEditorRowSource* list = engine_.editWindowOperationPresetItemArrayController;
    if (itemWindow && itemWindow->isKeyWindow() && firstResponder && list) {
      std::vector<platform::PlistDictionary>& rows = list->arrangedObjects();
      // A hidden edit field: the window adds a new preset, so no row is under edit.
      std::optional<std::size_t> underEdit;
      const QWidget* editField = engine_.outlets.windowOperationPresetItemEditTextField.data();
      if (!(editField && editField->isHidden())) {
        const std::optional<std::size_t> selected = list->selectionIndex();
        if (selected && *selected < rows.size()) underEdit = selected;
      }
      if (const auto conflict = conflictingPresetEditorRow(rows, underEdit, keyCode, flags)) {
        if (settings::HotKeyRecordingFeedback* feedback = prefs_.hotKeyRecordingFeedback()) {
          feedback->setShortCutIsRecordingOffer(
              presetEditorConflictMessage(rows[*conflict]),
              settings::UnregisterTarget{settings::kPresetItemClashIdentifier, control(recorder), &rows[*conflict]});
        }
        prefs_.showShortCutIsRecording(control(recorder));
        return false;
      }
    }
    return presetComboPassesModifierRule(keyCode, flags, model_.functionKeyCodeSet());
  }

  void shortcutRecorderDidEndRecording(ui::ShortcutRecorder& recorder) override {
    if (&recorder == engine_.windowOperationPresetItemHotKey()) {
      const bool flag = engine_.windowOperationPresetItemShortCutFlag();
      const ui::ShortcutValue& value = recorder.value();
      const bool holds = !value.isEmpty();
      const bool cancelled = recorder.lastRecordingCancelled();
      // Only a combination that would stay switched on is checked against the registered hot keys.
      bool available = true;
      if ((flag || !cancelled) && holds && engine_.presets)
        available = engine_.presets->windowOperationPresetItemHotKeyShouldRecord(value.keyCode, value.modifierFlags);
      const bool after = presetItemShortCutFlagAfterRecording(flag, cancelled, holds, available);
      if (after != flag) engine_.setWindowOperationPresetItemShortCutFlag(after);
    }
    prefs_.closeShortCutTooltip(false);
  }

 private:
  // The recorder as the settings object's feedback knows it, made once per recorder.
  std::shared_ptr<settings::HotKeyRecorderControl> control(ui::ShortcutRecorder& recorder) {
    if (!control_ || control_->recorder() != &recorder)
      control_ = std::make_shared<app::ShortcutRecorderControl>(&recorder, this);
    return control_;
  }

  WindowOperationController& engine_;
  core::Model& model_;
  settings::PreferencesController& prefs_;
  std::shared_ptr<app::ShortcutRecorderControl> control_;
  QPointer<ui::ShortcutRecorder> served_;
};

ui::ShortcutRecorder* WindowOperationController::windowOperationPresetItemHotKey() const {
  return qobject_cast<ui::ShortcutRecorder*>(outlets.windowOperationPresetItemHotKey.data());
}

void WindowOperationController::setWindowOperationPresetItemHotKey(ui::ShortcutRecorder* recorder) {
  windowOperationPresetItemHotKeyChecks(recorder);
  presetItemRecorderDelegate_->serve(recorder);
}

ui::ShortcutRecorderDelegate* WindowOperationController::windowOperationPresetItemHotKeyChecks(
    ui::ShortcutRecorder* recorder) {
  if (!presetItemRecorderDelegate_)
    presetItemRecorderDelegate_ = std::make_shared<PresetItemRecorderDelegate>(*this, model_, preferences_);
  outlets.windowOperationPresetItemHotKey = recorder;
  return presetItemRecorderDelegate_.get();
}

}  // namespace WindowOperation
