// hot_key_recording_feedback.h: the feedback while the user records a shortcut in one of Zentile's
// own recorder controls (the preset editor's): the shortcut tooltip beside the recorder (allowed
// modifiers, forbidden keys, keys usable without modifiers, a button back to the default or initial
// shortcut), the is-recording popover (the combination is used by another hot key, with a button
// that releases it) and the guard the hub asks when a registered hot key fires during such a
// recording. The program makes one over its settings object and attaches it there
// (settings/hot_key_recording_link.h), which forwards its methods of the same names; the recorder's
// delegate, the popovers' buttons and the hub call them on the main thread.
//
// The recorder control and the two popovers are widgets of the interface; they are reached through
// the recorder-control interface of the link and the popovers' interface below, which the shell
// implements over its Qt widgets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/hot_keys.h"
#include "platform/keys.h"
#include "platform/plist_value.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_record.h"
#include "settings/hot_key_recording_link.h"

namespace settings {
class PreferencesController;
}

namespace app {

// One run of the tooltip's modifier text: a glyph ("⌃", ", ⌥") in the label colour at 11 points,
// or a name (" Control") in the secondary label colour at 10 points.
struct ModifierTextRun {
  std::string text;
  bool glyph = true;
  bool operator==(const ModifierTextRun&) const = default;
};

// Popover edges, with the platform's numbers.
enum class PopoverEdge { MinY = 1, MaxX = 2, MaxY = 3 };

// The two popovers and their controls.
class HotKeyRecordingPopovers {
 public:
  virtual ~HotKeyRecordingPopovers() = default;
  // The shortcut tooltip.
  virtual void setTooltipTexts(const std::vector<ModifierTextRun>& modifiers, const std::string& forbiddenKeys,
                               const std::string& withoutModifiersKeys) = 0;
  virtual void setDefaultButton(const std::string& title, bool enabled) = 0;
  virtual bool isTooltipShown() const = 0;
  virtual void showTooltip(const platform::Rect& anchor, PopoverEdge edge, bool animates) = 0;
  virtual void closeTooltip(bool immediately) = 0;
  // The is-recording popover.
  virtual void setIsRecordingText(const std::string& text) = 0;
  virtual void setUnregisterButtonHidden(bool hidden) = 0;
  virtual void setUnregisterButtonEnabled(bool enabled) = 0;
  virtual bool isIsRecordingShown() const = 0;
  virtual void showIsRecording(const platform::Rect& anchor, PopoverEdge edge, bool animates) = 0;
  // A regular close request (animated or not) or a close at once.
  virtual void closeIsRecording(bool animates, bool immediately) = 0;
};

// The default button's target while the tooltip is up.
struct RestoreDefaultTarget {
  std::weak_ptr<settings::HotKeyRecorderControl> recorder;
  std::string keyString;
};

// What the feedback needs beyond the settings object.
struct HotKeyRecordingEnvironment {
  // Whether Zentile is the active application.
  std::function<bool()> applicationIsActive;
  // The first responder of Zentile's key window when it is a recorder control, else nothing.
  std::function<std::shared_ptr<settings::HotKeyRecorderControl>()> keyWindowRecorder;
  // The delegate's unregisterHotKeyForIdentifier(): the record of the hot key released, or nothing.
  std::function<std::optional<settings::HotKeyRecord>(const std::string& identifier)> unregisterHotKeyForIdentifier;
  settings::PresetHotKeyTitleLookup presetHotKeyTitle;
};

// The tooltip's modifier runs for the allowed flags (Control, Option, Shift, Command in that order);
// the "noneString" text alone without any of them.
std::vector<ModifierTextRun> allowedModifierRuns(platform::ModifierFlags allowed);

// The popovers' anchor: the recorder's frame raised by 2 when its superview is not flipped, 2 lower,
// then grown by 2 on every side; all zero without a recorder.
platform::Rect recorderAnchorRect(const settings::HotKeyRecorderControl* recorder);

class HotKeyRecordingFeedback : public settings::HotKeyRecordingLink {
 public:
  // An environment without an unregister function asks the settings object's delegate at the time
  // of the click, so a delegate set later is found.
  HotKeyRecordingFeedback(settings::PreferencesController& preferences, HotKeyRecordingPopovers& popovers,
                          HotKeyRecordingEnvironment environment);

  void showShortCutTooltip(const std::shared_ptr<settings::HotKeyRecorderControl>& recorder) override;
  void shortCutReturnToDefaultHotKey() override;
  void closeShortCutTooltip(bool immediately) override;
  void showShortCutIsRecording(const std::shared_ptr<settings::HotKeyRecorderControl>& recorder) override;
  void setShortCutIsRecordingOffer(const std::string& text, std::optional<settings::UnregisterTarget> target) override;
  void unregisterShortCutIsRecording() override;
  void closeShortCutIsRecording(settings::IsRecordingCloser closer) override;
  bool shortCutIsRecordingHotKey(const std::string& identifier, const platform::KeyCombo& combo) override;
  bool isAskingAboutFiredHotKey() const override { return askingAboutFiredHotKey_; }

  // The buttons' represented objects; the preset editor sets the unregister target of a clash.
  const std::optional<RestoreDefaultTarget>& restoreDefaultTarget() const { return restoreDefault_; }
  const std::optional<settings::UnregisterTarget>& unregisterTarget() const { return unregister_; }
  void setUnregisterTarget(std::optional<settings::UnregisterTarget> target) { unregister_ = std::move(target); }

 private:
  std::string defaultButtonShortcutText(const std::string& key) const;

  settings::PreferencesController& prefs_;
  HotKeyRecordingPopovers& popovers_;
  HotKeyRecordingEnvironment env_;
  std::optional<RestoreDefaultTarget> restoreDefault_;
  std::optional<settings::UnregisterTarget> unregister_;
  bool isRecordingMade_ = false;
  bool isRecordingAnimates_ = true;
  bool askingAboutFiredHotKey_ = false;
};

}  // namespace app
