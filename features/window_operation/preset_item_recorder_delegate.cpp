// preset_item_recorder_delegate.cpp: the engine as the delegate of the preset item window's
// shortcut recorder. Beginning a recording shows the settings object's hint beside it; a
// combination a registered hot key (or a video player seek key) or another preset of all
// applications uses is refused with the in-use popover, which names the holder and offers to free
// the combination; a bare key only for a function key; the end of a recording and the hot-key box
// keep the preset's hot-key switch in step.
#include <memory>

#include <QPointer>
#include <QWidget>

#include "app/hot_keys/shortcut_recording_adapters.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/window_operation/preset_item_recorder_checks.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_recording_link.h"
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
    if (!presetComboPassesModifierRule(keyCode, flags, model_.functionKeyCodeSet())) return false;
    // A registered hot key that fired while recording: the settings object names it and offers to
    // free it when nothing else holds the combination.
    const settings::HotKeyRecordingLink* feedback = prefs_.hotKeyRecordingFeedback();
    if (feedback && feedback->isAskingAboutFiredHotKey()) return !conflictingRow(keyCode, flags);
    const bool firstResponder = recorder.window() && recorder.window()->focusWidget() == &recorder;
    if (itemWindowIsKey() && firstResponder) {
      if (auto offer = heldOffer(recorder, keyCode, flags)) {
        showOffer(recorder, std::move(*offer));
        return false;
      }
    }
    // No objection: the window's own rules decide.
    return std::nullopt;
  }

  void enableShortCut() {
    ui::ShortcutRecorder* recorder = engine_.windowOperationPresetItemHotKey();
    if (!recorder || recorder->isRecording() || !engine_.windowOperationPresetItemShortCutFlag()) return;
    const ui::ShortcutValue value = recorder->value();
    if (value.isEmpty()) {
      if (itemWindowIsKey()) record(*recorder);
      return;
    }
    std::optional<Offer> offer = heldOffer(*recorder, value.keyCode, value.modifierFlags);
    // Kept: the application presets that hold the key lose it, as after a recording.
    if (!offer && (!engine_.presets ||
                   engine_.presets->windowOperationPresetItemHotKeyShouldRecord(value.keyCode, value.modifierFlags)))
      return;
    engine_.setWindowOperationPresetItemShortCutFlag(false);
    if (!offer || !itemWindowIsKey()) return;
    // The popover stands beside a recording: freeing the key there ends it with the key, which
    // ticks the box again; Escape leaves the key unticked.
    record(*recorder);
    if (recorder->isRecording()) showOffer(*recorder, std::move(*offer));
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
  // What the in-use popover says and the holder its button frees (none: no button).
  struct Offer {
    std::string text;
    std::optional<settings::UnregisterTarget> target;
  };

  bool itemWindowIsKey() const {
    const core::OwnWindow* itemWindow = engine_.windowOperationPresetItemWindow;
    return itemWindow && itemWindow->isKeyWindow();
  }

  static void record(ui::ShortcutRecorder& recorder) {
    recorder.setFocus(Qt::OtherFocusReason);
    recorder.beginRecording();
  }

  // Who holds the combination, when anyone does: the first registered hot key with it, else a
  // video player seek key with it, else another preset of all applications in the editor's rows.
  std::optional<Offer> heldOffer(ui::ShortcutRecorder& recorder, std::int32_t keyCode, platform::ModifierFlags flags) {
    if (const auto holder = registeredHolder(keyCode, flags)) {
      Offer offer{settings::hotKeyAlreadyUsedSentence(static_cast<std::uint16_t>(keyCode), flags,
                                                      settings::hotKeyOwnerName(*holder, {})),
                  std::nullopt};
      if (!holder->empty()) offer.target = settings::UnregisterTarget{*holder, control(recorder), nullptr};
      return offer;
    }
    platform::PlistDictionary* row = conflictingRow(keyCode, flags);
    if (!row) return std::nullopt;
    return Offer{presetEditorConflictMessage(*row),
                 settings::UnregisterTarget{settings::kPresetItemClashIdentifier, control(recorder), row}};
  }

  // Another preset of all applications in the editor's rows with the combination.
  platform::PlistDictionary* conflictingRow(std::int32_t keyCode, platform::ModifierFlags flags) const {
    PresetEditorRowSource* list = engine_.editWindowOperationPresetItemArrayController;
    if (!list) return nullptr;
    std::vector<platform::PlistDictionary>& rows = list->arrangedObjects();
    // A hidden edit field: the window adds a new preset, so no row is under edit.
    std::optional<std::size_t> underEdit;
    const QWidget* editField = engine_.outlets.windowOperationPresetItemEditTextField.data();
    if (!(editField && editField->isHidden())) {
      const std::optional<std::size_t> selected = list->selectionIndex();
      if (selected && *selected < rows.size()) underEdit = selected;
    }
    const auto conflict = conflictingPresetEditorRow(rows, underEdit, keyCode, flags);
    return conflict ? &rows[*conflict] : nullptr;
  }

  std::optional<std::string> registeredHolder(std::int32_t keyCode, platform::ModifierFlags flags) const {
    const platform::KeyCombo combo{keyCode, platform::hotKeyModifiersFromFlags(flags)};
    platform::HotKeys& library = platform::hotKeys();
    for (const std::string& identifier : library.allHotKeys())
      if (library.hotKeyWithIdentifier(identifier) == combo) return identifier;
    for (const std::shared_ptr<platform::HotKey>& seek :
         {model_.quickTimePlayerBackwardHotKey.get(), model_.quickTimePlayerForwardHotKey.get()})
      if (seek && seek->combo == combo) return seek->identifier;
    return std::nullopt;
  }

  void showOffer(ui::ShortcutRecorder& recorder, Offer offer) {
    if (settings::HotKeyRecordingLink* feedback = prefs_.hotKeyRecordingFeedback())
      feedback->setShortCutIsRecordingOffer(offer.text, std::move(offer.target));
    prefs_.showShortCutIsRecording(control(recorder));
  }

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

void WindowOperationController::enableWindowOperationPresetItemShortCut() {
  if (presetItemRecorderDelegate_) presetItemRecorderDelegate_->enableShortCut();
}

}  // namespace WindowOperation
