// shortcut_recording_adapters.h: joins the interface's keyboard-shortcut recorder and its two
// recording popovers to the recording feedback (settings_link/hot_key_recording_feedback.h), which knows them only through
// settings::HotKeyRecorderControl and HotKeyRecordingPopovers. Neither layer knows the
// other, so the joining lives here. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "app/settings_link/hot_key_recording_feedback.h"
#include "ui/shortcut_recorder.h"
#include "ui/shortcut_recording_popovers.h"

namespace settings {
class PreferencesController;
}

namespace app {

// A ShortcutRecorder as the feedback sees it. Once the widget is gone it answers empty values and
// ignores requests.
class ShortcutRecorderControl : public settings::HotKeyRecorderControl {
 public:
  // `canRecordDelegate`: whose can-record test delegateCanRecord() asks (null: no such test).
  explicit ShortcutRecorderControl(ui::ShortcutRecorder* recorder,
                                   ui::ShortcutRecorderDelegate* canRecordDelegate = nullptr);

  ui::ShortcutRecorder* recorder() const { return recorder_.data(); }

  std::string settingsKey() const override;
  std::string forbiddenKeysText() const override;
  std::string withoutModifiersKeysText() const override;
  platform::ModifierFlags allowedModifierFlags() const override;
  bool isRecording() const override;
  bool areModifierFlagsValid(platform::ModifierFlags flags) const override;
  std::optional<bool> delegateCanRecord(std::int64_t keyCode, platform::ModifierFlags flags) override;
  void endRecordingWithValue(const platform::PlistDictionary& hotKey) override;
  void clearAndEndRecording() override;
  // The widget's geometry in its parent; Qt counts y downwards, so the parent is flipped.
  platform::Rect frame() const override;
  bool superviewIsFlipped() const override { return true; }

 private:
  QPointer<ui::ShortcutRecorder> recorder_;
  ui::ShortcutRecorderDelegate* canRecord_;
};

// The recorder delegate of Zentile's own recorders: beginning a recording shows the shortcut
// tooltip, its end closes it (and with it the is-recording popover). Another delegate may be
// chained in front: it may still refuse to begin and keeps its can-record test.
class ShortcutRecordingFeedbackDelegate : public ui::ShortcutRecorderDelegate {
 public:
  ShortcutRecordingFeedbackDelegate(settings::PreferencesController& preferences,
                                    std::shared_ptr<ShortcutRecorderControl> control,
                                    ui::ShortcutRecorderDelegate* inner = nullptr);

  bool shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder& recorder) override;
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  void shortcutRecorderDidEndRecording(ui::ShortcutRecorder& recorder) override;

  const std::shared_ptr<ShortcutRecorderControl>& control() const { return control_; }

 private:
  settings::PreferencesController& prefs_;
  std::shared_ptr<ShortcutRecorderControl> control_;
  ui::ShortcutRecorderDelegate* inner_;
};

// The two popovers as the feedback drives them. The anchors it gives are in the recorder's parent
// (the anchor view); they are mapped to global coordinates before showing.
class ShortcutRecordingPopoversAdapter : public HotKeyRecordingPopovers {
 public:
  ShortcutRecordingPopoversAdapter(ui::ShortcutTooltipPopover& tooltip, ui::ShortcutIsRecordingPopover& isRecording);

  // The view anchors are given in; none: they are global already.
  void setAnchorView(QWidget* view) { anchorView_ = view; }
  // Points the popovers' buttons at the settings object: default, release and OK.
  void connectButtons(settings::PreferencesController& preferences);

  void setTooltipTexts(const std::vector<ModifierTextRun>& modifiers, const std::string& forbiddenKeys,
                       const std::string& withoutModifiersKeys) override;
  void setDefaultButton(const std::string& title, bool enabled) override;
  bool isTooltipShown() const override;
  void showTooltip(const platform::Rect& anchor, PopoverEdge edge, bool animates) override;
  void closeTooltip(bool immediately) override;
  void setIsRecordingText(const std::string& text) override;
  void setUnregisterButtonHidden(bool hidden) override;
  void setUnregisterButtonEnabled(bool enabled) override;
  bool isIsRecordingShown() const override;
  void showIsRecording(const platform::Rect& anchor, PopoverEdge edge, bool animates) override;
  void closeIsRecording(bool animates, bool immediately) override;

  // An anchor in global coordinates.
  QRect globalAnchor(const platform::Rect& anchor) const;

 private:
  QPointer<ui::ShortcutTooltipPopover> tooltip_;
  QPointer<ui::ShortcutIsRecordingPopover> isRecording_;
  QPointer<QWidget> anchorView_;
};

// What the feedback asks of the application: Zentile is active when one of its windows is; the
// recorder with the keyboard focus is the one recording; `unregister` frees a hot key its
// offer names.
HotKeyRecordingEnvironment focusedRecorderEnvironment(
    std::function<std::optional<settings::HotKeyRecord>(const std::string& identifier)> unregister);

}  // namespace app
