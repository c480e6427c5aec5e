#include "settings/hot_key_conflict_reports.h"

#include <vector>

#include "core/localization.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/settings_log.h"
#include "settings/settings_texts.h"

namespace settings {

namespace {

using platform::PlistValue;

constexpr const char* kQuickTimePlayerBackward = "Zentile.hotkey.quickTimePlayerBackward";
constexpr const char* kQuickTimePlayerForward = "Zentile.hotkey.quickTimePlayerForward";

bool sameCombo(const std::shared_ptr<platform::HotKey>& hotKey, const platform::KeyCombo& combo) {
  return hotKey && hotKey->combo == combo;
}

}  // namespace

HotKeyReportSources HotKeyReportSources::fromModel(core::Model& model, PresetHotKeyTitleLookup presetTitle) {
  HotKeyReportSources s;
  s.orvanPreferencesPID = [&model] { return model.orvanPreferencesPID.load(); };
  s.quickTimePlayerBackwardHotKey = [&model] { return model.quickTimePlayerBackwardHotKey.get(); };
  s.quickTimePlayerForwardHotKey = [&model] { return model.quickTimePlayerForwardHotKey.get(); };
  if (presetTitle) {
    s.presetHotKeyTitle = std::move(presetTitle);
  } else {
    // Model lists a preset's key by its combination: the title is that of the preset of all
    // applications with its key on at that combination (no two registered keys share one).
    s.presetHotKeyTitle = [&model](const std::string& identifier) -> std::optional<std::string> {
      const auto& list = model.windowOperationPresetHotKeyList();
      const auto listed = list.find(identifier);
      if (listed == list.end()) return std::nullopt;
      const auto all = model.windowOperationPresetDict().find("all");
      if (all == model.windowOperationPresetDict().end() || all->second.kind() != PlistValue::Kind::Array)
        return std::string();
      for (const PlistValue& item : all->second.toArray()) {
        if (item.kind() != PlistValue::Kind::Dictionary || !item["shortcut"].toBool()) continue;
        const HotKeyRecord record = HotKeyRecord::fromPlist(item["hotkey"]);
        if (record.hasKey && platform::KeyCombo{record.keyCode, platform::hotKeyModifiersFromFlags(
                                                                    record.modifierFlags)} == listed->second)
          return item["title"].toString();
      }
      return std::string();
    };
  }
  s.preferencesDomain = [&model] { return model.orvanPreferencesUserDefaultsController.get(); };
  return s;
}

HotKeyConflictReports::HotKeyConflictReports(HotKeyReportSources sources) : sources_(std::move(sources)) {}

bool HotKeyConflictReports::shortCutIsEqualQuickTimePlayerHotKey(const platform::KeyCombo& combo) const {
  if (sources_.quickTimePlayerBackwardHotKey && sameCombo(sources_.quickTimePlayerBackwardHotKey(), combo)) return true;
  return sources_.quickTimePlayerForwardHotKey && sameCombo(sources_.quickTimePlayerForwardHotKey(), combo);
}

bool HotKeyConflictReports::preferencesIsFrontmost() const {
  const std::int32_t pid = sources_.orvanPreferencesPID ? sources_.orvanPreferencesPID() : 0;
  // With no settings application known, no frontmost process may count as it.
  if (pid < 1) return false;
  const auto front = platform::workspace().frontmostApplication();
  return front && front->pid == pid;
}

void HotKeyConflictReports::post(const char* name, const platform::PlistDictionary& userInfo) const {
  const std::int32_t pid = sources_.orvanPreferencesPID ? sources_.orvanPreferencesPID() : 0;
  platform::distributedCenter().post(name, std::to_string(pid), userInfo, true);
}

bool HotKeyConflictReports::preferencesShortCutRegisterHotKeyError(const std::string& identifier,
                                                                   const platform::KeyCombo& combo,
                                                                   std::optional<platform::HotKeyRefusal> refusal) {
  if (identifier.empty()) return false;
  qCWarning(lcSettings) << "hot key" << QString::fromStdString(identifier) << "could not be registered";
  if (!preferencesIsFrontmost()) return false;

  // The holder: the first other registered hot key with this combination, else a QuickTime Player
  // hot key with it, else nobody. A key this keyboard lacks has none, whatever else shares its code.
  const bool noSuchKey = refusal == platform::HotKeyRefusal::NoSuchKey;
  std::string holder;
  std::optional<std::string> ownerName;
  platform::HotKeys& library = platform::hotKeys();
  for (const std::string& other : noSuchKey ? std::vector<std::string>() : library.allHotKeys()) {
    if (other.empty() || other == identifier) continue;
    const auto otherCombo = library.hotKeyWithIdentifier(other);
    if (otherCombo && *otherCombo == combo) {
      holder = other;
      ownerName = hotKeyOwnerName(other, sources_.presetHotKeyTitle);
      break;
    }
  }
  if (holder.empty() && !noSuchKey) {
    for (const auto& source : {sources_.quickTimePlayerBackwardHotKey, sources_.quickTimePlayerForwardHotKey}) {
      if (!source) continue;
      const std::shared_ptr<platform::HotKey> hotKey = source();
      if (sameCombo(hotKey, combo) && !hotKey->identifier.empty()) {
        holder = hotKey->identifier;
        ownerName = shortCutHotKeyNameForIdentifier(holder);
        break;
      }
    }
  }

  const std::string ownerText = hotKeyOwnerText(ownerName);
  const std::string keyText = hotKeyStringForKeyCombo(combo);
  const bool quickTimePlayer = identifier == kQuickTimePlayerBackward || identifier == kQuickTimePlayerForward;
  std::string message;
  if (keyText.empty()) {
    message = core::localizedString(quickTimePlayer ? texts::kAlertShortcutMessage : texts::kAlertMessage);
  } else {
    message = core::localizedFormat(quickTimePlayer ? texts::kAlertShortcutMessageFormat : texts::kAlertMessageFormat,
                                    {keyText});
  }
  // Said as the held-key mark says it: no such key; one of Zentile's own holds it (named when it
  // was found); else another program holds it.
  std::string informative;
  if (noSuchKey) informative = core::localizedString(texts::kAlertNoSuchKeyInformative);
  else if (!holder.empty() || refusal == platform::HotKeyRefusal::TakenHere)
    informative = core::localizedFormat(texts::kAlertInformativeFormat, {ownerText});
  else informative = core::localizedString(texts::kAlertHeldElsewhereInformative);

  post(kPreferencesShortCutRegisterHotKeyError, {{"identifier", PlistValue::string(holder)},
                                                 {"message", PlistValue::string(message)},
                                                 {"informative", PlistValue::string(informative)}});
  return true;
}

bool HotKeyConflictReports::preferencesShortCutIsRecordingHotKey(const std::string& identifier,
                                                                 const platform::KeyCombo& combo) {
  if (!preferencesIsFrontmost()) {
    if (sources_.preferencesDomain) {
      if (const auto domain = sources_.preferencesDomain())
        domain->set(kPreferencesIsRecordingHotKey, PlistValue::boolean(false));
    }
    return false;
  }
  const std::optional<std::string> ownerName = hotKeyOwnerName(identifier, sources_.presetHotKeyTitle);
  const auto keyCode = static_cast<std::uint16_t>(combo.keyCode);
  const platform::ModifierFlags flags = platform::flagsFromHotKeyModifiers(combo.modifiers);
  post(kPreferencesShortCutIsRecordingHotKey,
       {{"identifier", PlistValue::string(ownerName && !ownerName->empty() ? identifier : std::string())},
        {"string", PlistValue::string(hotKeyAlreadyUsedSentence(keyCode, flags, ownerName))},
        {"keyCode", PlistValue::integer(combo.keyCode)},
        {"modifierFlags", PlistValue::integer(static_cast<std::int64_t>(flags))}});
  return true;
}

void HotKeyConflictReports::preferencesShortCutDidUnregisterHotKey(
    const std::optional<platform::PlistDictionary>& record) {
  if (!record || !preferencesIsFrontmost()) return;
  post(kPreferencesShortCutDidUnregisterHotKey, *record);
}

}  // namespace settings
