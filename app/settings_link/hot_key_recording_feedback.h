// hot_key_recording_feedback.h: the feedback while the user records a shortcut in one of Zentile's
// own recorder controls (the preset editor's): the shortcut tooltip beside the recorder (allowed
// modifiers, forbidden keys, keys usable without modifiers, a button back to the default or initial
// shortcut), the is-recording popover (the combination is used by another hot key, with a button
// that releases it) and the guard the hub asks when a registered hot key fires during such a
// recording. PreferencesController owns one, is its HotKeyRecordingHost and forwards its methods of
// the same names; the
// recorder's delegate, the popovers' buttons and the hub call them on the main thread.
//
// The recorder control and the two popovers are widgets of the interface; they are reached through
// the two small interfaces below, which the application implements over its Qt widgets.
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

namespace platform {
class SettingsStore;
}

namespace settings {

// What the feedback reads and sets on the settings object that owns it.
class HotKeyRecordingHost {
 public:
  virtual ~HotKeyRecordingHost() = default;
  virtual platform::SettingsStore& store() const = 0;
  // The hot-key record of the preset being edited.
  virtual platform::PlistValue windowOperationPresetItemHotKeyDict() const = 0;
  virtual void setRecordingHotKey(bool recording) = 0;
};

// The settings key of the preset editor's recorder.
inline constexpr const char* kPresetItemHotKeyRecorderKey = "windowOperationPresetItemHotKey";
// The identifier an unregister target carries for a clash with another preset item.
inline constexpr const char* kPresetItemClashIdentifier = "PresetItem";

// What a keyboard-shortcut recorder control offers the feedback.
class HotKeyRecorderControl {
 public:
  virtual ~HotKeyRecorderControl() = default;
  virtual std::string settingsKey() const = 0;
  virtual std::string forbiddenKeysText() const = 0;
  virtual std::string withoutModifiersKeysText() const = 0;
  virtual platform::ModifierFlags allowedModifierFlags() const = 0;
  virtual bool isRecording() const = 0;
  virtual bool areModifierFlagsValid(platform::ModifierFlags flags) const = 0;
  // The recorder delegate's can-record test for {"keyCode", "modifierFlags"}; nothing when the
  // delegate has no such test.
  virtual std::optional<bool> delegateCanRecord(std::int64_t keyCode, platform::ModifierFlags flags) = 0;
  // Ends recording with a hot-key dictionary ({"keyCode", "modifierFlags", ...}) as the new value.
  virtual void endRecordingWithValue(const platform::PlistDictionary& hotKey) = 0;
  virtual void clearAndEndRecording() = 0;
  // Its frame in its superview, and whether that superview counts y downwards.
  virtual platform::Rect frame() const = 0;
  virtual bool superviewIsFlipped() const = 0;
};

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
  std::weak_ptr<HotKeyRecorderControl> recorder;
  std::string keyString;
};

// The unregister button's target while the is-recording popover offers release: a hot key's
// identifier, or "PresetItem" with the clashing preset item (the preset editor's, kept alive by it
// while the popover is up).
struct UnregisterTarget {
  std::string identifier;
  std::weak_ptr<HotKeyRecorderControl> focusRecorder;
  platform::PlistDictionary* presetItemDict = nullptr;
};

// Who closes the is-recording popover.
enum class IsRecordingCloser { OKButton, Other, Nobody };

// What the feedback needs beyond the settings object.
struct HotKeyRecordingEnvironment {
  // Whether Zentile is the active application.
  std::function<bool()> applicationIsActive;
  // The first responder of Zentile's key window when it is a recorder control, else nothing.
  std::function<std::shared_ptr<HotKeyRecorderControl>()> keyWindowRecorder;
  // The delegate's unregisterHotKeyForIdentifier(): the record of the hot key released, or nothing.
  std::function<std::optional<HotKeyRecord>(const std::string& identifier)> unregisterHotKeyForIdentifier;
  PresetHotKeyTitleLookup presetHotKeyTitle;
};

// The tooltip's modifier runs for the allowed flags (Control, Option, Shift, Command in that order);
// the "noneString" text alone without any of them.
std::vector<ModifierTextRun> allowedModifierRuns(platform::ModifierFlags allowed);

// The popovers' anchor: the recorder's frame raised by 2 when its superview is not flipped, 2 lower,
// then grown by 2 on every side; all zero without a recorder.
platform::Rect recorderAnchorRect(const HotKeyRecorderControl* recorder);

class HotKeyRecordingFeedback {
 public:
  HotKeyRecordingFeedback(HotKeyRecordingHost& preferences, HotKeyRecordingPopovers& popovers,
                          HotKeyRecordingEnvironment environment);

  // Recording is about to begin in `recorder` (may be empty).
  void showShortCutTooltip(const std::shared_ptr<HotKeyRecorderControl>& recorder);
  // The tooltip's default button.
  void shortCutReturnToDefaultHotKey();
  // Recording has ended.
  void closeShortCutTooltip(bool immediately);
  // Shows the is-recording popover; the caller has set its text and unregister button first.
  void showShortCutIsRecording(const std::shared_ptr<HotKeyRecorderControl>& recorder);
  // Sets the is-recording popover's text and its unregister button: offering `target`, or hidden.
  void setShortCutIsRecordingOffer(const std::string& text, std::optional<UnregisterTarget> target);
  // The is-recording popover's unregister button.
  void unregisterShortCutIsRecording();
  void closeShortCutIsRecording(IsRecordingCloser closer);
  // The hub's guard while isRecordingHotKey is set: true when the fired hot key was reported in
  // the is-recording popover and must not act.
  bool shortCutIsRecordingHotKey(const std::string& identifier, const platform::KeyCombo& combo);
  // True while that guard asks the recorder's delegate whether the fired combination may be
  // recorded: the guard names the holder itself, and the question is whether the combination may
  // be recorded once the holder is freed.
  bool isAskingAboutFiredHotKey() const { return askingAboutFiredHotKey_; }

  // The buttons' represented objects; the preset editor sets the unregister target of a clash.
  const std::optional<RestoreDefaultTarget>& restoreDefaultTarget() const { return restoreDefault_; }
  const std::optional<UnregisterTarget>& unregisterTarget() const { return unregister_; }
  void setUnregisterTarget(std::optional<UnregisterTarget> target) { unregister_ = std::move(target); }

 private:
  std::string defaultButtonShortcutText(const std::string& key) const;

  HotKeyRecordingHost& prefs_;
  HotKeyRecordingPopovers& popovers_;
  HotKeyRecordingEnvironment env_;
  std::optional<RestoreDefaultTarget> restoreDefault_;
  std::optional<UnregisterTarget> unregister_;
  bool isRecordingMade_ = false;
  bool isRecordingAnimates_ = true;
  bool askingAboutFiredHotKey_ = false;
};

}  // namespace settings
