#include "app/settings_link/hot_key_recording_feedback.h"

#include "core/localization.h"
#include "core/localized_format.h"
#include "platform/key_display_notation.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "settings/settings_texts.h"

namespace app {

namespace {

using settings::HotKeyRecord;
using settings::HotKeyRecorderControl;
using settings::IsRecordingCloser;
using settings::kPresetItemClashIdentifier;
using settings::kPresetItemHotKeyRecorderKey;
using settings::UnregisterTarget;

using platform::PlistDictionary;
using platform::PlistValue;

std::string noneString() { return core::localizedString(settings::texts::kNone); }

// The key code and flags of a stored hot-key dictionary; nothing without a numeric "keyCode".
std::optional<std::pair<std::uint16_t, platform::ModifierFlags>> comboOf(const PlistValue& hotKey) {
  if (hotKey.kind() != PlistValue::Kind::Dictionary || !hotKey["keyCode"].isNumber()) return std::nullopt;
  return std::make_pair(static_cast<std::uint16_t>(hotKey["keyCode"].toInt()),
                        static_cast<platform::ModifierFlags>(hotKey["modifierFlags"].toInt()));
}

}  // namespace

std::vector<ModifierTextRun> allowedModifierRuns(platform::ModifierFlags allowed) {
  struct Modifier {
    platform::ModifierFlags flag;
    const char* glyph;
    const char* name;
  };
  static constexpr Modifier kOrder[] = {{platform::kModifierControl, "⌃", " Control"},
                                        {platform::kModifierOption, "⌥", " Option"},
                                        {platform::kModifierShift, "⇧", " Shift"},
                                        {platform::kModifierCommand, "⌘", " Command"}};
  std::vector<ModifierTextRun> runs;
  for (const Modifier& m : kOrder) {
    if (!(allowed & m.flag)) continue;
    // "⌃ Control"; where the platform names the keys, its name alone ("Ctrl").
    const bool glyphs = platform::keyNotationStyle() == platform::KeyNotationStyle::Glyphs;
    const std::string mark = glyphs ? std::string(m.glyph) : platform::modifierKeyName(m.glyph);
    runs.push_back({runs.empty() ? mark : ", " + mark, true});
    if (glyphs) runs.push_back({m.name, false});
  }
  if (runs.empty()) runs.push_back({noneString(), true});
  return runs;
}

platform::Rect recorderAnchorRect(const HotKeyRecorderControl* recorder) {
  if (!recorder) return {};
  platform::Rect r = recorder->frame();
  if (!recorder->superviewIsFlipped()) r.origin.y += 2;
  r.size.height -= 2;
  r.origin.x -= 2;
  r.origin.y -= 2;
  r.size.width += 4;
  r.size.height += 4;
  return r;
}

HotKeyRecordingFeedback::HotKeyRecordingFeedback(settings::PreferencesController& preferences,
                                                 HotKeyRecordingPopovers& popovers,
                                                 HotKeyRecordingEnvironment environment)
    : prefs_(preferences), popovers_(popovers), env_(std::move(environment)) {
  if (!env_.unregisterHotKeyForIdentifier) {
    // Asked at the time of the click, so a delegate set later is found.
    env_.unregisterHotKeyForIdentifier = [&prefs =
                                              prefs_](const std::string& identifier) -> std::optional<HotKeyRecord> {
      settings::PreferencesControllerDelegate* d = prefs.delegate();
      return d ? d->unregisterHotKeyForIdentifier(identifier) : std::nullopt;
    };
  }
}

std::string HotKeyRecordingFeedback::defaultButtonShortcutText(const std::string& key) const {
  if (key == kPresetItemHotKeyRecorderKey) {
    const auto initial = comboOf(prefs_.windowOperationPresetItemHotKeyDict());
    return core::formatLocalized(
        "%@: %@", {core::localizedString(settings::texts::kRestoreInitial),
                   initial ? settings::hotKeyStringForKeyCode(initial->first, initial->second) : noneString()});
  }
  const PlistDictionary& defaults = settings::MyUserRegistrationDefaults::defaultHotKeyDictList();
  const auto it = defaults.find(key);
  const std::string restore = core::localizedString(settings::texts::kRestoreDefault);
  if (it == defaults.end()) return restore;
  const HotKeyRecord record = HotKeyRecord::fromPlist(it->second);
  const std::string shortcut =
      record.hasKey ? settings::hotKeyStringForKeyCode(static_cast<std::uint16_t>(record.keyCode), record.modifierFlags)
                    : noneString();
  return shortcut.empty() ? restore : core::formatLocalized("%@: %@", {restore, shortcut});
}

void HotKeyRecordingFeedback::showShortCutTooltip(const std::shared_ptr<HotKeyRecorderControl>& recorder) {
  prefs_.setRecordingHotKey(true);
  std::string key, forbidden = noneString(), without = noneString();
  platform::ModifierFlags allowed = 0;
  if (recorder) {
    key = recorder->settingsKey();
    if (const std::string f = recorder->forbiddenKeysText(); !f.empty()) forbidden = f;
    if (const std::string w = recorder->withoutModifiersKeysText(); !w.empty()) without = w;
    allowed = recorder->allowedModifierFlags();
  }
  popovers_.setTooltipTexts(allowedModifierRuns(allowed), forbidden, without);

  if (!recorder || key.empty()) {
    restoreDefault_.reset();
    popovers_.setDefaultButton(core::localizedString(settings::texts::kRestoreDefault), false);
  } else {
    restoreDefault_ = RestoreDefaultTarget{recorder, key};
    popovers_.setDefaultButton(defaultButtonShortcutText(key), true);
  }
  // The tooltip is made without animation on first use and keeps it off.
  popovers_.showTooltip(recorderAnchorRect(recorder.get()), PopoverEdge::MaxX, false);
}

void HotKeyRecordingFeedback::shortCutReturnToDefaultHotKey() {
  if (!restoreDefault_ || restoreDefault_->keyString.empty()) return;
  const std::shared_ptr<HotKeyRecorderControl> recorder = restoreDefault_->recorder.lock();
  if (!recorder) return;
  const std::string key = restoreDefault_->keyString;
  if (key == kPresetItemHotKeyRecorderKey) {
    const PlistValue initial = prefs_.windowOperationPresetItemHotKeyDict();
    if (comboOf(initial)) recorder->endRecordingWithValue(initial.toDictionary());
    else recorder->clearAndEndRecording();
    return;
  }
  platform::SettingsStore& store = prefs_.store();
  store.remove(key);
  store.synchronize();
  const PlistValue stored = store.object(key);
  if (stored.kind() != PlistValue::Kind::Dictionary) return;
  if (!HotKeyRecord::fromPlist(stored).hasKey) recorder->clearAndEndRecording();
  else recorder->endRecordingWithValue(stored.toDictionary());
}

void HotKeyRecordingFeedback::closeShortCutTooltip(bool immediately) {
  closeShortCutIsRecording(immediately ? IsRecordingCloser::Nobody : IsRecordingCloser::Other);
  if (popovers_.isTooltipShown()) {
    restoreDefault_.reset();
    popovers_.closeTooltip(immediately);
  }
  prefs_.setRecordingHotKey(false);
}

void HotKeyRecordingFeedback::showShortCutIsRecording(const std::shared_ptr<HotKeyRecorderControl>& recorder) {
  // Made with the popover's own animation; shown again, it animates.
  if (isRecordingMade_) isRecordingAnimates_ = true;
  isRecordingMade_ = true;
  const bool flipped = recorder && recorder->superviewIsFlipped();
  popovers_.showIsRecording(recorderAnchorRect(recorder.get()), flipped ? PopoverEdge::MinY : PopoverEdge::MaxY,
                            isRecordingAnimates_);
  platform::uiServices().beep();
}

void HotKeyRecordingFeedback::closeShortCutIsRecording(IsRecordingCloser closer) {
  if (!popovers_.isIsRecordingShown()) return;
  unregister_.reset();
  switch (closer) {
    case IsRecordingCloser::OKButton: popovers_.closeIsRecording(isRecordingAnimates_, false); break;
    case IsRecordingCloser::Other:
      isRecordingAnimates_ = false;
      popovers_.closeIsRecording(false, false);
      break;
    case IsRecordingCloser::Nobody:
      isRecordingAnimates_ = false;
      popovers_.closeIsRecording(false, true);
      break;
  }
}

void HotKeyRecordingFeedback::setShortCutIsRecordingOffer(const std::string& text,
                                                          std::optional<UnregisterTarget> target) {
  popovers_.setIsRecordingText(text);
  unregister_ = std::move(target);
  if (unregister_) popovers_.setUnregisterButtonEnabled(true);
  popovers_.setUnregisterButtonHidden(!unregister_);
}

void HotKeyRecordingFeedback::unregisterShortCutIsRecording() {
  const auto refuse = [this](bool beep) {
    popovers_.setUnregisterButtonEnabled(false);
    if (beep) platform::uiServices().beep();
  };
  if (!unregister_) return refuse(false);
  const UnregisterTarget target = *unregister_;
  const bool presetClash = target.identifier == kPresetItemClashIdentifier;
  if (target.identifier.empty() || (presetClash && !target.presetItemDict)) return refuse(true);
  const std::shared_ptr<HotKeyRecorderControl> focus = target.focusRecorder.lock();

  if (presetClash) {
    PlistDictionary& item = *target.presetItemDict;
    item["shortcut"] = PlistValue::boolean(false);
    item.erase("hotkey1String");
    item.erase("hotkey2String");
    const auto hotKey = item.find("hotkey");
    // The end of recording closes both popovers through the recorder's delegate.
    if (hotKey != item.end() && hotKey->second.kind() == PlistValue::Kind::Dictionary && focus)
      focus->endRecordingWithValue(PlistDictionary(hotKey->second.toDictionary()));
    return;
  }
  const std::optional<HotKeyRecord> released =
      env_.unregisterHotKeyForIdentifier ? env_.unregisterHotKeyForIdentifier(target.identifier) : std::nullopt;
  if (!released) return refuse(true);
  if (focus) focus->endRecordingWithValue(released->toPlist().toDictionary());
  closeShortCutIsRecording(IsRecordingCloser::OKButton);
}

bool HotKeyRecordingFeedback::shortCutIsRecordingHotKey(const std::string& identifier,
                                                        const platform::KeyCombo& combo) {
  const bool active = env_.applicationIsActive && env_.applicationIsActive();
  const std::shared_ptr<HotKeyRecorderControl> recorder =
      active && env_.keyWindowRecorder ? env_.keyWindowRecorder() : nullptr;
  if (!recorder || !recorder->isRecording()) {
    // A flag left from a recording that ended without the tooltip's close is cleared here.
    prefs_.setRecordingHotKey(false);
    return false;
  }
  const std::optional<std::string> owner = settings::hotKeyOwnerName(identifier, env_.presetHotKeyTitle);
  const std::string reported = owner ? identifier : std::string();
  const auto keyCode = static_cast<std::uint16_t>(combo.keyCode);
  const platform::ModifierFlags flags = platform::flagsFromHotKeyModifiers(combo.modifiers);
  popovers_.setIsRecordingText(settings::hotKeyAlreadyUsedSentence(keyCode, flags, owner));

  askingAboutFiredHotKey_ = true;
  const std::optional<bool> canRecord = recorder->delegateCanRecord(combo.keyCode, flags);
  askingAboutFiredHotKey_ = false;
  if (!reported.empty() && canRecord.value_or(true) && recorder->areModifierFlagsValid(flags)) {
    unregister_ = UnregisterTarget{reported, recorder, nullptr};
    // A button disabled by an earlier failed release is usable again for this offer.
    popovers_.setUnregisterButtonEnabled(true);
    popovers_.setUnregisterButtonHidden(false);
  } else {
    unregister_.reset();
    popovers_.setUnregisterButtonHidden(true);
  }
  showShortCutIsRecording(recorder);
  return true;
}

}  // namespace app
