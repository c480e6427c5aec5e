// settings_import.cpp: see settings_import.h.
#include "app/settings_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/app_log.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"

namespace app {

namespace {

using platform::PlistValue;
using Defaults = settings::MyUserRegistrationDefaults;

// Any JSON value as a property-list value; nothing for a null anywhere inside it (the store keeps
// no nulls) or for a container with too many members.
std::optional<PlistValue> importedPlainValue(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Bool: return PlistValue::boolean(v.toBool());
    case QJsonValue::Double: {
      const double d = v.toDouble();
      if (!std::isfinite(d)) return std::nullopt;
      // Whole numbers within the exactly representable range stay integers, as the exporter wrote them.
      if (std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0)
        return PlistValue::integer(static_cast<std::int64_t>(d));
      return PlistValue::real(d);
    }
    case QJsonValue::String: return PlistValue::string(v.toString().toStdString());
    case QJsonValue::Array: {
      const QJsonArray a = v.toArray();
      if (static_cast<std::size_t>(a.size()) > kSettingsImportMaxMembers) return std::nullopt;
      platform::PlistArray out;
      out.reserve(static_cast<std::size_t>(a.size()));
      for (const QJsonValue& e : a) {
        auto converted = importedPlainValue(e);
        if (!converted) return std::nullopt;
        out.push_back(std::move(*converted));
      }
      return PlistValue::array(std::move(out));
    }
    case QJsonValue::Object: {
      const QJsonObject o = v.toObject();
      if (static_cast<std::size_t>(o.size()) > kSettingsImportMaxMembers) return std::nullopt;
      platform::PlistDictionary out;
      for (auto it = o.begin(); it != o.end(); ++it) {
        auto converted = importedPlainValue(it.value());
        if (!converted) return std::nullopt;
        out.emplace(it.key().toStdString(), std::move(*converted));
      }
      return PlistValue::dictionary(std::move(out));
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
  }
  return std::nullopt;
}

// The JSON value in the kind of the registered default `registered`; nothing when the kinds do not
// match. Booleans and numbers are one family, as the exporter's numbers are, but an integer setting
// takes only a whole number that fits its width.
std::optional<PlistValue> importedValueOfKind(const QJsonValue& v, const PlistValue& registered) {
  using K = PlistValue::Kind;
  switch (registered.kind()) {
    case K::Boolean:
    case K::Integer:
    case K::Real: {
      if (!v.isBool() && !v.isDouble()) return std::nullopt;
      const double d = v.isBool() ? (v.toBool() ? 1.0 : 0.0) : v.toDouble();
      if (!std::isfinite(d)) return std::nullopt;
      if (registered.kind() == K::Boolean) return PlistValue::boolean(d != 0);
      if (registered.kind() == K::Real) return PlistValue::real(d);
      if (std::trunc(d) != d) return std::nullopt;
      if (registered.isWideInteger()) {
        if (std::fabs(d) > 9007199254740992.0) return std::nullopt;
        return PlistValue::integer(static_cast<std::int64_t>(d));
      }
      if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return PlistValue::integer32(static_cast<std::int32_t>(d));
    }
    case K::String:
      if (!v.isString()) return std::nullopt;
      return importedPlainValue(v);
    case K::Array:
      if (!v.isArray()) return std::nullopt;
      return importedPlainValue(v);
    case K::Dictionary:
      if (!v.isObject()) return std::nullopt;
      return importedPlainValue(v);
    case K::None:
      // No registered default to compare with: only numbers, the kind of every remembered value.
      if (!v.isBool() && !v.isDouble()) return std::nullopt;
      return importedPlainValue(v);
    case K::Data:
    case K::Date: break;  // JSON carries neither
  }
  return std::nullopt;
}

// The registered default of a key the import knows; nothing for a key it does not know.
std::optional<PlistValue> registeredZentileDefault(const std::string& key) {
  if (key == kUpdateAutomaticChecksKey) return PlistValue::boolean(false);
  const auto& all = Defaults::registrationDictionary();
  const auto it = all.find(key);
  if (it == all.end()) return std::nullopt;
  return it->second;
}

// A number the settings application could not have written (a share of 300, a padding of -1e6) is
// refused with the kind checks; keys without a stated range take any finite number.
bool withinOfferedRange(const std::string& key, const PlistValue& value) {
  const auto property = settings::preferenceKeyNamed(key);
  return !property || settings::preferenceValueWithinRange(settings::preferenceSpec(*property), value);
}

bool isRecordKey(const std::string& key) {
  const auto& names = Defaults::preferencesRecordKeys();
  return std::find(names.begin(), names.end(), key) != names.end();
}

// The remembered value of "Record" + key has the kind of key's own default, where there is one.
PlistValue registeredRecordDefault(const std::string& recordKey) {
  const auto& all = Defaults::registrationDictionary();
  const auto it = all.find(recordKey.substr(6));
  return it == all.end() ? PlistValue() : it->second;
}

}  // namespace

const std::vector<std::string>& importedZentileKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const auto* table :
         {&Defaults::defaultsDict(), &Defaults::defaultHotKeyDictList(), &Defaults::defaultKeyAssignDictList()})
      for (const auto& [key, value] : *table) out.push_back(key);
    out.push_back(kUpdateAutomaticChecksKey);
    return out;
  }();
  return keys;
}

std::optional<SettingsImportFile> parseSettingsImportData(const QByteArray& data) {
  if (static_cast<std::size_t>(data.size()) > kSettingsImportMaxFileBytes) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
  const QJsonObject top = doc.object();
  SettingsImportFile file;

  const QJsonValue zentile = top.value(QStringLiteral("Zentile"));
  if (zentile.isObject()) {
    file.zentile.emplace();
    const QJsonObject member = zentile.toObject();
    for (auto it = member.begin(); it != member.end(); ++it) {
      std::string key = it.key().toStdString();
      if (key == kUpdateFrameworkAutomaticChecksKey) {
        if (member.contains(QLatin1String(kUpdateAutomaticChecksKey))) continue;  // the program's own key wins
        key = kUpdateAutomaticChecksKey;
      }
      const auto registered = registeredZentileDefault(key);
      if (!registered) continue;  // not a key of the tables
      auto value = importedValueOfKind(it.value(), *registered);
      if (value && !withinOfferedRange(key, *value)) value.reset();
      if (value) file.zentile->emplace(key, std::move(*value));
      else file.droppedKeys.push_back(key);
    }
  }

  const QJsonValue preferences = top.value(QStringLiteral("ZentilePreferences"));
  if (preferences.isObject()) {
    file.preferences.emplace();
    const QJsonObject member = preferences.toObject();
    for (auto it = member.begin(); it != member.end(); ++it) {
      const std::string key = it.key().toStdString();
      if (!isRecordKey(key)) continue;
      if (auto value = importedValueOfKind(it.value(), registeredRecordDefault(key)))
        file.preferences->emplace(key, std::move(*value));
      else file.droppedKeys.push_back(key);
    }
  }
  return file;
}

std::optional<SettingsImportFile> readSettingsImportFile(const std::string& path) {
  // Only a regular file: opening a FIFO waits for a writer, and a device may never end. Checked
  // before the open, and again on what was opened (without waiting), in case the path changed.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) ||
      static_cast<std::uint64_t>(opened.st_size) > kSettingsImportMaxFileBytes) {
    ::close(fd);
    return std::nullopt;
  }
  QFile f;
  if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return std::nullopt;
  }
  // Reads one byte past the limit, so a file that grew past it is told from one of exactly the limit.
  const QByteArray data = f.read(static_cast<qint64>(kSettingsImportMaxFileBytes) + 1);
  return parseSettingsImportData(data);
}

void applyImportedZentileSettings(platform::SettingsStore& zentileDomain, const platform::PlistDictionary& accepted) {
  for (const std::string& key : importedZentileKeys()) {
    const auto it = accepted.find(key);
    const auto status = it != accepted.end() ? zentileDomain.set(key, it->second) : zentileDomain.remove(key);
    if (status != platform::SettingsStatus::Ok)
      qCWarning(lcApp) << "the import could not write" << key.c_str() << platform::settingsStatusName(status);
  }
  zentileDomain.synchronize();
}

void applyImportedPreferencesSettings(platform::SettingsStore& preferencesDomain,
                                      const platform::PlistDictionary& accepted) {
  for (const std::string& key : Defaults::preferencesRecordKeys()) {
    const auto it = accepted.find(key);
    const auto status = it != accepted.end() ? preferencesDomain.set(key, it->second) : preferencesDomain.remove(key);
    if (status != platform::SettingsStatus::Ok)
      qCWarning(lcApp) << "the import could not write" << key.c_str() << platform::settingsStatusName(status);
  }
  preferencesDomain.synchronize();
}

}  // namespace app
