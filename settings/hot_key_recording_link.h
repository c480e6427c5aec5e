// hot_key_recording_link.h: the settings object's side of the feedback while the user records a
// shortcut in one of Zentile's own recorder controls (the preset editor's). The feedback itself, its
// tooltip and is-recording popover, is the shell's (app/settings_link/hot_key_recording_feedback.h):
// the program makes it over the settings object and its popovers and attaches it here, so the
// recorder's delegate, the popovers' buttons and the hub's guard, which hold the settings object,
// reach it through PreferencesController's forwards of the same names; main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/hot_keys.h"
#include "platform/keys.h"
#include "platform/plist_value.h"

namespace settings {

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

// The feedback, as the settings object forwards to it and the preset recorder asks it.
class HotKeyRecordingLink {
 public:
  virtual ~HotKeyRecordingLink() = default;
  // Recording is about to begin in `recorder` (may be empty).
  virtual void showShortCutTooltip(const std::shared_ptr<HotKeyRecorderControl>& recorder) = 0;
  // The tooltip's default button.
  virtual void shortCutReturnToDefaultHotKey() = 0;
  // Recording has ended.
  virtual void closeShortCutTooltip(bool immediately) = 0;
  // Shows the is-recording popover; the caller has set its text and unregister button first.
  virtual void showShortCutIsRecording(const std::shared_ptr<HotKeyRecorderControl>& recorder) = 0;
  // Sets the is-recording popover's text and its unregister button: offering `target`, or hidden.
  virtual void setShortCutIsRecordingOffer(const std::string& text, std::optional<UnregisterTarget> target) = 0;
  // The is-recording popover's unregister button.
  virtual void unregisterShortCutIsRecording() = 0;
  virtual void closeShortCutIsRecording(IsRecordingCloser closer) = 0;
  // The hub's guard while isRecordingHotKey is set: true when the fired hot key was reported in
  // the is-recording popover and must not act.
  virtual bool shortCutIsRecordingHotKey(const std::string& identifier, const platform::KeyCombo& combo) = 0;
  // True while that guard asks the recorder's delegate whether the fired combination may be
  // recorded: the guard names the holder itself, and the question is whether the combination may
  // be recorded once the holder is freed.
  virtual bool isAskingAboutFiredHotKey() const = 0;
};

}  // namespace settings
