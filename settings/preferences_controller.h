// preferences_controller.h: PreferencesController, the main application's settings object. Each
// setting is a property named exactly as its key (prefs.FlagWindowListKeep()), made from its line in
// its family's list (preference_accessors.h). A property is read from the settings store on first
// use and then bound to the key ("values." + key), so every later change, by the settings
// application, an import or Zentile itself, reaches it once the main queue has run; a key the store has no value for holds the
// property's fallback, unbound. Seventeen properties whose setters update menu items or the capture
// sound are bound at start by awakeFromNib() instead.
//
// Any thread may read a property. The first read happens once (later readers wait for it), values are
// published as immutable snapshots kept for the object's life, and a read after the first is a
// lock-free load. A value of the
// wrong kind in the store (an edited or imported file) reads as the registered default, else the
// fallback; so does a real number that is not finite, and a number outside the range the settings
// application offers for it (PreferenceSpec::within) reads as the nearest end of that range. Code
// that changes a setting writes the store, never the property.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/hot_keys.h"
#include "platform/keys.h"
#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_record.h"
#include "settings/hot_key_recording_link.h"
#include "settings/key_assign_record.h"
#include "settings/menu_item_key_equivalent.h"
#include "settings/modifier_double_press_reset.h"
#include "settings/preference_accessors.h"
#include "settings/preference_key.h"
#include "settings/preference_spec.h"
#include "settings/stage_manager_margin.h"
#include "settings/window_screenshots.h"

class QImage;

namespace platform {
class Sound;
}
namespace core {
class Model;
}

namespace settings {

class HotKeyConflictReports;

// The one message the settings object sends its delegate (the application delegate).
class PreferencesControllerDelegate {
 public:
  virtual ~PreferencesControllerDelegate() = default;
  // Releases the hot key; answers the record it had, nothing when there was none.
  virtual std::optional<HotKeyRecord> unregisterHotKeyForIdentifier(const std::string& identifier) = 0;
};

class PreferencesController : public PreferenceAccessors<PreferencesController>,
                              public WindowScreenshotHost,
                              public DoublePressResetHost {
 public:
  // `store`: the main application's settings domain with the registered defaults in place.
  explicit PreferencesController(std::shared_ptr<platform::SettingsStore> store);
  PreferencesController();  // the standard domain
  ~PreferencesController();
  PreferencesController(const PreferencesController&) = delete;
  PreferencesController& operator=(const PreferencesController&) = delete;

  // Start-up, once, on the main thread after the menus have handed over their items: clears the
  // recording flag and the capture sound, queues the bindings of the eager properties and loads the
  // Stage Manager margin list.
  void awakeFromNib();

  // ---- reading a property by key (the named getters call these)
  bool flag(PreferenceKey key) const { return scalar(key) != 0; }
  std::int32_t integer(PreferenceKey key) const override {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(scalar(key)));
  }
  double real(PreferenceKey key) const { return std::bit_cast<double>(scalar(key)); }
  std::string text(PreferenceKey key) const override { return object(key)->value.toString(); }
  PreferenceList list(PreferenceKey key) const { return object(key)->value.toArray(); }
  KeyAssignRecord keyAssign(PreferenceKey key) const { return object(key)->record; }
  // Eager properties: nothing until their binding has been made.
  std::optional<bool> eagerFlag(PreferenceKey key) const;
  std::optional<double> eagerReal(PreferenceKey key) const;
  std::optional<KeyAssignRecord> eagerKeyAssign(PreferenceKey key) const;
  PreferenceList eagerList(PreferenceKey key) const;  // the empty list until loaded

  // The value the property holds, None while empty; reads nothing from the store.
  platform::PlistValue heldValue(PreferenceKey key) const;
  // Whether the property has been bound to its key.
  bool isBound(PreferenceKey key) const;

  // ---- the setter of every property; only the binding calls it
  // Holds `value` as the property's value; None empties the property, so that its next read
  // consults the store again. A value of the wrong kind holds the registered default (else the
  // fallback). Eager properties run their side effect when the value changed; fixed ones ignore it.
  void setValue(PreferenceKey key, const platform::PlistValue& value);
  // Binds the property to "values." + its key; the binding is made on the main queue.
  void bindProperty(PreferenceKey key);

  // The eager setters (main thread), each a setValue of its key.
  // clang-format off
  void setFlagWindowListKeyAssignModifierKeysControl(const platform::PlistValue& v) { setValue(PreferenceKey::FlagWindowListKeyAssignModifierKeysControl, v); }
  void setFlagWindowListKeyAssignModifierKeysAlternate(const platform::PlistValue& v) { setValue(PreferenceKey::FlagWindowListKeyAssignModifierKeysAlternate, v); }
  void setFlagWindowListKeyAssignModifierKeysCommand(const platform::PlistValue& v) { setValue(PreferenceKey::FlagWindowListKeyAssignModifierKeysCommand, v); }
  void setWindowListScreenShotKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListScreenShotKeyAssign, v); }
  void setWindowListMinimizeKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListMinimizeKeyAssign, v); }
  void setWindowListCloseKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListCloseKeyAssign, v); }
  void setWindowListExcludeWindowKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListExcludeWindowKeyAssign, v); }
  void setWindowListHideKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListHideKeyAssign, v); }
  void setWindowListQuitKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListQuitKeyAssign, v); }
  void setWindowListExcludeAppKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListExcludeAppKeyAssign, v); }
  void setFlagHotKeyCycleWindowsKeyAssignModifierKeysControl(const platform::PlistValue& v) { setValue(PreferenceKey::FlagHotKeyCycleWindowsKeyAssignModifierKeysControl, v); }
  void setFlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate(const platform::PlistValue& v) { setValue(PreferenceKey::FlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate, v); }
  void setFlagHotKeyCycleWindowsKeyAssignModifierKeysCommand(const platform::PlistValue& v) { setValue(PreferenceKey::FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand, v); }
  void setHotKeyCycleWindowsMinimizeKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::HotKeyCycleWindowsMinimizeKeyAssign, v); }
  void setHotKeyCycleWindowsCloseKeyAssign(const platform::PlistValue& v) { setValue(PreferenceKey::HotKeyCycleWindowsCloseKeyAssign, v); }
  void setWindowOperationStageManagerMarginDisplayList(const platform::PlistValue& v) { setValue(PreferenceKey::WindowOperationStageManagerMarginDisplayList, v); }
  void setWindowListScreenShotSoundVolume(const platform::PlistValue& v) { setValue(PreferenceKey::WindowListScreenShotSoundVolume, v); }
  // clang-format on

  // ---- menu items that follow the key assignments (weak; connected before awakeFromNib)
  // The menu item that shows each key assignment's key equivalent, by the assignment's key (those
  // whose line names EagerEffect::MenuKeyEquivalent).
  using MenuItems = std::map<PreferenceKey, std::weak_ptr<MenuItemKeyEquivalent>>;
  void connectMenuItems(const MenuItems& items);  // main thread
  // Applies the modifier switches' mask to the menu items; nothing while a switch is still empty.
  void updateWindowListMenuItemModifierMask();
  void updateHotKeyCycleWindowsMenuItemModifierMask();

  // ---- Stage Manager margin per display
  // The band to keep free for the Stage Manager strip on the display of `displayFrame` (only its
  // size counts): positive along the left edge, negative along the right, 0.0 when none applies.
  double stageManagerMargin(const platform::Rect& displayFrame) const;
  // Display size ("1920:1080") to its margin; replaced whole whenever the list changes.
  std::shared_ptr<const StageManagerMarginTable> windowOperationStageManagerMarginDisplayListDict() const {
    return marginTable_.load(std::memory_order_acquire);
  }
  void updateWindowOperationStageManagerMarginDisplayListDict();
  // Where Stage Manager's state comes from (the shared state object, when it exists); by default
  // the platform's Dock area, and off when the backend has none.
  void setStageManagerStateSource(std::function<StageManagerSystemState()> source);

  // ---- properties that are not settings
  bool isRecordingHotKey() const { return recordingHotKey_.load(); }
  void setRecordingHotKey(bool recording) { recordingHotKey_.store(recording); }
  PreferencesControllerDelegate* delegate() const { return delegate_.load(); }
  void setDelegate(PreferencesControllerDelegate* delegate) { delegate_.store(delegate); }
  // The hot-key record of the preset being edited, for the recording feedback.
  platform::PlistValue windowOperationPresetItemHotKeyDict() const;
  void setWindowOperationPresetItemHotKeyDict(const platform::PlistValue& value);
  // The capture sound, once the screenshot code has loaded it; its volume follows
  // WindowListScreenShotSoundVolume.
  std::shared_ptr<platform::Sound> screenShotSound() const override;
  void setScreenShotSound(std::shared_ptr<platform::Sound> sound) override;
  std::optional<double> heldScreenShotSoundVolume() const override { return WindowListScreenShotSoundVolume(); }

  platform::SettingsStore& store() const override { return *store_; }

  // ---- the helpers it owns and forwards to (main thread)
  // The settings object exists before the shared state; this makes the helpers that read it (the
  // conflict reports and the double-press reset); `model` must outlive this object. A second call replaces them. Until then their forwards answer false or do
  // nothing.
  void attachModel(core::Model& model, PresetHotKeyTitleLookup presetTitle = {});
  // The recording feedback of Zentile's own recorders, which the program makes over this object and
  // its popovers (app/settings_link/hot_key_recording_feedback.h) and keeps while this object lives;
  // until then the forwards below answer false or do nothing.
  void setHotKeyRecording(HotKeyRecordingLink* feedback) { recordingFeedback_ = feedback; }

  // Hot-key texts and events.
  static std::string hotKeyStringForKeyCode(std::uint16_t keyCode, platform::ModifierFlags modifierFlags) {
    return settings::hotKeyStringForKeyCode(keyCode, modifierFlags);
  }
  static std::optional<std::string> shortCutHotKeyNameForIdentifier(std::string_view identifier) {
    return settings::shortCutHotKeyNameForIdentifier(identifier);
  }
  static std::optional<platform::Event> eventFromHotKey(const platform::HotKey* hotKey) {
    return settings::eventFromHotKey(hotKey);
  }

  // Conflict reports to the settings application.
  bool shortCutIsEqualQuickTimePlayerHotKey(const platform::KeyCombo& combo) const;
  bool preferencesShortCutRegisterHotKeyError(const std::string& identifier, const platform::KeyCombo& combo,
                                              std::optional<platform::HotKeyRefusal> refusal = std::nullopt);
  bool preferencesShortCutIsRecordingHotKey(const std::string& identifier, const platform::KeyCombo& combo);
  void preferencesShortCutDidUnregisterHotKey(const std::optional<platform::PlistDictionary>& record);

  // Window screenshots, saved and named in a notice by the writer the program attached (made over
  // this object, which it must outlive): the path written, nothing when it failed or none is attached.
  void setWindowScreenshots(WindowScreenshots* screenshots) { screenshots_ = screenshots; }
  std::optional<std::string> screenShotWithImage(const QImage& image, const std::string& appString);

  // A double press whose file has gone.
  void resetModifierFlagDoublePress(std::uint16_t keyCode);

  // The recording feedback of Zentile's own recorders.
  void showShortCutTooltip(const std::shared_ptr<HotKeyRecorderControl>& recorder);
  void shortCutReturnToDefaultHotKey();
  void closeShortCutTooltip(bool immediately);
  void showShortCutIsRecording(const std::shared_ptr<HotKeyRecorderControl>& recorder);
  void unregisterShortCutIsRecording();
  void closeShortCutIsRecording(IsRecordingCloser closer);
  bool shortCutIsRecordingHotKey(const std::string& identifier, const platform::KeyCombo& combo);

  HotKeyConflictReports* hotKeyConflictReports() const { return conflictReports_.get(); }
  HotKeyRecordingLink* hotKeyRecordingFeedback() const { return recordingFeedback_; }

 private:
  struct Held {
    platform::PlistValue value;
    KeyAssignRecord record;  // KeyAssign only
  };
  enum : std::uint8_t { kEmpty = 0, kHeld = 1 };
  struct Slot {
    std::atomic<std::uint8_t> state{kEmpty};
    std::atomic<std::uint64_t> bits{0};  // Flag 0/1, Integer as int64, Real as double bits
    // Never null once held; every snapshot published is kept in retained_, so a reader can use one
    // without counting references.
    std::atomic<const Held*> object{nullptr};
    std::shared_ptr<platform::SettingsStore::Subscription> binding;  // guarded by mu_
  };

  Slot& slot(PreferenceKey key) const { return slots_[static_cast<std::size_t>(key)]; }
  std::uint64_t scalar(PreferenceKey key) const {
    const Slot& s = slot(key);
    if (s.state.load(std::memory_order_acquire) == kHeld) [[likely]]
      return s.bits.load(std::memory_order_relaxed);
    firstRead(key);
    return s.bits.load(std::memory_order_relaxed);
  }
  const Held* object(PreferenceKey key) const {
    const Slot& s = slot(key);
    if (s.state.load(std::memory_order_acquire) != kHeld) firstRead(key);
    return s.object.load(std::memory_order_acquire);
  }
  // The lazy getter's slow path: reads the store once, binds or holds the fallback.
  void firstRead(PreferenceKey key) const;
  // Publishes a value of the property's kind; needs mu_. Returns whether the held value changed.
  bool holdLocked(PreferenceKey key, const platform::PlistValue& value) const;
  void bindLocked(PreferenceKey key) const;
  // The value to hold for what the store gave: of the property's kind, else the registered
  // default, else the fallback.
  platform::PlistValue fitting(PreferenceKey key, const platform::PlistValue& stored) const;
  // Names in the log, once for each value, a stored value that is not read as it stands (a file
  // edited by hand: out of range, not finite, of another kind), with the value read instead; needs mu_.
  void reportStoredLocked(PreferenceKey key) const;
  void eagerSideEffect(PreferenceKey key);
  void applyKeyEquivalent(PreferenceKey key);
  // Applies a switches' mask to the menu items of the key assignments of `family`.
  void applyModifierMask(PreferenceFamily family, platform::ModifierFlags mask);
  StageManagerSystemState stageManagerState() const;

  std::shared_ptr<platform::SettingsStore> store_;
  std::unique_ptr<Slot[]> slots_;
  // Serialises first reads, sets and bindings; a read after the first never takes it.
  mutable std::mutex mu_;
  // Every value ever held, kept until the object ends: settings change by user action, so this
  // grows by one small value per change and lets reads go without locks or reference counts.
  mutable std::vector<std::unique_ptr<const Held>> retained_;
  // The stored value last named by reportStoredLocked, by key (None: none); guarded by mu_.
  mutable std::vector<platform::PlistValue> reported_;
  MenuItems menuItems_;  // main thread
  std::atomic<std::shared_ptr<const StageManagerMarginTable>> marginTable_;
  std::function<StageManagerSystemState()> stageManagerSource_;  // guarded by mu_
  std::atomic<bool> recordingHotKey_{false};
  std::atomic<PreferencesControllerDelegate*> delegate_{nullptr};
  mutable std::mutex miscMu_;  // the preset hot key and the capture sound
  platform::PlistValue presetItemHotKeyDict_;
  std::shared_ptr<platform::Sound> screenShotSound_;
  // The helpers (main thread).
  WindowScreenshots* screenshots_ = nullptr;
  std::unique_ptr<HotKeyConflictReports> conflictReports_;
  std::unique_ptr<ModifierDoublePressReset> doublePressReset_;
  HotKeyRecordingLink* recordingFeedback_ = nullptr;
};

}  // namespace settings
