// settings_export.cpp: see settings_export.h.
#include "preferences/advanced/settings_export.h"

#include <QSaveFile>
#include <cmath>

#include "platform/notifications/distributed_notification_center.h"
#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"

namespace preferences {

namespace {

using platform::PlistValue;
using Defaults = settings::MyUserRegistrationDefaults;

// The value the store gives for `key`: the stored one, else the registered default.
PlistValue currentSettingValue(const platform::SettingsStore& store, const std::string& key,
                               const PlistValue& registered) {
  PlistValue v = store.object(key);
  return v.isNone() ? registered : v;
}

// Whether the value has a plain JSON form: only booleans, numbers that are finite, strings, arrays
// and objects of these.
bool hasJsonForm(const PlistValue& v) {
  using K = PlistValue::Kind;
  switch (v.kind()) {
    case K::Boolean:
    case K::Integer:
    case K::String: return true;
    case K::Real: return std::isfinite(v.toDouble());
    case K::Array:
      for (const PlistValue& e : v.toArray())
        if (!hasJsonForm(e)) return false;
      return true;
    case K::Dictionary:
      for (const auto& [key, e] : v.toDictionary())
        if (!hasJsonForm(e)) return false;
      return true;
    case K::None:
    case K::Data:
    case K::Date: break;
  }
  return false;
}

}  // namespace

platform::PlistDictionary settingsExportObject(const platform::SettingsStore& zentile,
                                               const platform::SettingsStore& own) {
  platform::PlistDictionary main;
  // The general table: whatever differs from its default (numbers compare by value, so a flag
  // stored as 1 equals a default of YES).
  for (const auto& [key, registered] : Defaults::defaultsDict()) {
    const PlistValue current = currentSettingValue(zentile, key, registered);
    if (!(current == registered)) main[key] = current;
  }
  // Hot keys and key assignments: records only; a cleared one is its no-hot-key record.
  for (const auto* table : {&Defaults::defaultHotKeyDictList(), &Defaults::defaultKeyAssignDictList()}) {
    for (const auto& [key, registered] : *table) {
      const PlistValue current = currentSettingValue(zentile, key, registered);
      if (current.kind() == PlistValue::Kind::Dictionary && registered.kind() == PlistValue::Kind::Dictionary &&
          !(current == registered))
        main[key] = current;
    }
  }
  // The update check's switch has no default to compare with: any stored value goes.
  if (const PlistValue stored = zentile.storedObject(kUpdateAutomaticChecksKey); !stored.isNone())
    main[kUpdateAutomaticChecksKey] = stored;

  platform::PlistDictionary remembered;
  for (const std::string& name : Defaults::preferencesRecordKeys())
    if (const PlistValue stored = own.storedObject(name); !stored.isNone()) remembered[name] = stored;

  return {{"Zentile", PlistValue::dictionary(std::move(main))},
          {"ZentilePreferences", PlistValue::dictionary(std::move(remembered))}};
}

std::optional<std::string> settingsExportText(const platform::PlistDictionary& object, std::string* failedKey) {
  for (const auto& [member, values] : object) {
    if (values.kind() != PlistValue::Kind::Dictionary) continue;
    for (const auto& [key, value] : values.toDictionary()) {
      if (hasJsonForm(value)) continue;
      if (failedKey) *failedKey = key;
      return std::nullopt;
    }
  }
  // Dictionaries are ordered maps, so every object's keys come out sorted.
  std::string text = platform::plist_json::write(PlistValue::dictionary(object), true);
  if (text.empty()) return std::nullopt;
  if (text.back() != '\n') text += '\n';
  return text;
}

bool writeSettingsExportFile(const std::string& path, const std::string& text, std::string* error) {
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString().toStdString();
    return false;
  }
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    if (error) *error = file.errorString().toStdString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    if (error) *error = file.errorString().toStdString();
    return false;
  }
  return true;
}

void postImportSettingsRequest(platform::DistributedNotificationCenter& center, int ownPid, const std::string& path) {
  center.post("ZentilePreferences.importSettings", std::to_string(ownPid), {{"path", PlistValue::string(path)}}, true);
}

}  // namespace preferences
