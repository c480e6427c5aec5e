// window_operation_hot_keys.cpp: the engine's registrar commands beyond its table: the presets' own
// hot keys (released, suspended and brought back here; registered by the presets), and the
// settings application's enable-all, disable-all and restore-defaults buttons.
#include <algorithm>
#include <string_view>

#include "core/model/model.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_hot_key_table.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_names.h"
#include "settings/hot_key_record.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

namespace {

constexpr std::string_view kPresetItemHotKeyPrefix = "Zentile.hotkey.windowOperationPresetItem";

bool isPresetItemHotKey(const std::string& identifier) {
  return identifier.size() > kPresetItemHotKeyPrefix.size() &&
         std::string_view(identifier).substr(0, kPresetItemHotKeyPrefix.size()) == kPresetItemHotKeyPrefix;
}

bool isTweakOverlayHotKey(const std::string& identifier) {
  return identifier == "Zentile.hotkey.windowOperationTweak" || identifier == "Zentile.hotkey.windowOperationGrid";
}

// Whether a stored preset holds this combination with its hot key on.
bool presetHoldsCombo(const platform::PlistValue& item, const platform::KeyCombo& combo) {
  if (item.kind() != platform::PlistValue::Kind::Dictionary) return false;
  const auto& d = item.toDictionary();
  const auto shortcut = d.find("shortcut");
  const auto hotkey = d.find("hotkey");
  if (shortcut == d.end() || !shortcut->second.toBool() || hotkey == d.end()) return false;
  const settings::HotKeyRecord record = settings::HotKeyRecord::fromPlist(hotkey->second);
  return record.hasKey &&
         platform::KeyCombo{record.keyCode, platform::hotKeyModifiersFromFlags(record.modifierFlags)} == combo;
}

// Turns one preset's hot key off in the stored presets as they stand now, and in the model's copy:
// the settings application may have edited other presets since the model was filled, and those
// edits must not be overwritten. Answers the preset's record, when a stored preset held the key.
std::optional<platform::PlistDictionary> switchOffStoredPresetHotKey(platform::SettingsStore& store, core::Model& model,
                                                                     const platform::KeyCombo& combo) {
  std::optional<platform::PlistDictionary> released;
  platform::PlistValue stored = store.object("WindowOperationPresetDict");
  if (stored.kind() == platform::PlistValue::Kind::Dictionary) {
    platform::PlistDictionary presets = stored.toDictionary();
    auto all = presets.find("all");
    if (all != presets.end() && all->second.kind() == platform::PlistValue::Kind::Array) {
      platform::PlistArray items = all->second.toArray();
      for (auto& item : items) {
        if (!presetHoldsCombo(item, combo)) continue;
        platform::PlistDictionary d = item.toDictionary();
        released = d["hotkey"].kind() == platform::PlistValue::Kind::Dictionary
                       ? std::optional(d["hotkey"].toDictionary())
                       : std::nullopt;
        d["shortcut"] = platform::PlistValue::boolean(false);
        item = platform::PlistValue::dictionary(std::move(d));
        all->second = platform::PlistValue::array(std::move(items));
        store.set("WindowOperationPresetDict", platform::PlistValue::dictionary(std::move(presets)));
        break;
      }
    }
  }
  auto modelAll = model.windowOperationPresetDict().find("all");
  if (modelAll != model.windowOperationPresetDict().end() &&
      modelAll->second.kind() == platform::PlistValue::Kind::Array) {
    platform::PlistArray items = modelAll->second.toArray();
    for (auto& item : items) {
      if (!presetHoldsCombo(item, combo)) continue;
      platform::PlistDictionary d = item.toDictionary();
      d["shortcut"] = platform::PlistValue::boolean(false);
      item = platform::PlistValue::dictionary(std::move(d));
      modelAll->second = platform::PlistValue::array(std::move(items));
      break;
    }
  }
  return released;
}

}  // namespace

app::HotKeyClaims WindowOperationController::hotKeyClaims() {
  app::HotKeyClaims claims = windowOperationHotKeyRegistrar().claims();
  // The engine's family: what the split assist and the tweak overlay do not claim exactly.
  claims.families.push_back(settings::hotKeyIdentifier("windowOperation"));
  return claims;
}

std::optional<platform::PlistDictionary> WindowOperationController::updateHotKeyRegister(
    const std::string& command, const std::string& identifier) {
  if (!isPresetItemHotKey(identifier)) {
    // The table's and the operations menu's hot keys; the tweak overlay's two have no row here.
    return windowOperationHotKeyRegistrar().updateHotKeyRegister(command, identifier);
  }
  auto& list = model_.windowOperationPresetHotKeyList();
  const auto entry = list.find(identifier);
  if (command == "unregister" || command == "unregister2") {
    platform::hotKeys().unregisterHotKey(identifier);
    if (entry == list.end()) return std::nullopt;
    const platform::KeyCombo combo = entry->second;
    list.erase(entry);
    auto record = switchOffStoredPresetHotKey(preferences_.store(), model_, combo);
    if (command == "unregister2") return record;
    preferences_.preferencesShortCutDidUnregisterHotKey(record);
  } else if (command == "temporarilyDisable") {
    platform::hotKeys().unregisterHotKey(identifier);
  } else if (command == "reEnableTemporarily") {
    if (entry == list.end()) return std::nullopt;
    // Only while the preset, as the model holds it, is titled and still has its hot key on.
    bool on = false;
    if (const platform::PlistArray* all = PresetStore::allItems(model_.windowOperationPresetDict())) {
      for (const auto& item : *all)
        on = on || (presetHoldsCombo(item, entry->second) && PresetStore::hasTitle(item.toDictionary()));
    }
    if (!on) return std::nullopt;
    platform::HotKey hotKey;
    hotKey.identifier = identifier;
    hotKey.combo = entry->second;
    hotKey.action = [this](const platform::HotKeyEvent& event) {
      if (preExecuteWindowOperationPresetAction) preExecuteWindowOperationPresetAction(event);
    };
    platform::hotKeys().registerHotKey(hotKey);
  }
  return std::nullopt;
}

void WindowOperationController::enableWindowOperationAllHotKey() {
  const auto registered = platform::hotKeys().allHotKeys();
  auto isRegistered = [&](const std::string& id) {
    return std::find(registered.begin(), registered.end(), id) != registered.end();
  };
  for (const auto& identifier : settings::MyUserRegistrationDefaults::windowOperationHotKeyIdentifierArray()) {
    if (isRegistered(identifier)) continue;
    if (isTweakOverlayHotKey(identifier)) {
      if (tweakOverlay) tweakOverlay->registerTweakHotKeyAgain(identifier);
      continue;
    }
    const WindowOperationHotKeyRow* row = windowOperationHotKeyRow(identifier);
    if (!row || row->defaultsKey.empty() || row->enableKey.empty()) continue;
    // Only a switched-on key with a combination; a conflict switches it off, as at start.
    if (!preferences_.store().boolForKey(row->enableKey) ||
        !settings::HotKeyRecord::fromPlist(settings::storedHotKeyRecordValue(preferences_.store(), row->defaultsKey))
             .hasKey)
      continue;
    windowOperationHotKeyRegistrar().updateHotKeyRegister("initial", identifier);
  }
}

void WindowOperationController::disableWindowOperationAllHotKey() {
  for (const auto& identifier : settings::MyUserRegistrationDefaults::windowOperationHotKeyIdentifierArray())
    platform::hotKeys().unregisterHotKey(identifier);
}

void WindowOperationController::restoreDefaultsWindowOperationAllHotKey() {
  disableWindowOperationAllHotKey();
  enableWindowOperationAllHotKey();
}

}  // namespace WindowOperation
