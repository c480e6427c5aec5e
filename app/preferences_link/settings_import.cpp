// settings_import.cpp: see settings_import.h.
#include "app/preferences_link/settings_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/app_log.h"
#include "platform/platform.h"
#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/modifier_double_press_reset.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"

namespace app {

namespace {

using platform::PlistValue;
using Defaults = settings::MyUserRegistrationDefaults;

// A value of the file as the export wrote it, nested values included: booleans, strings, finite
// doubles (2.0 stays a double) and integers. JSON does not tell a 32-bit integer from a 64-bit one,
// so an integer takes the width of the value at the same place in `shape` (the registered default,
// when it has one there), else 32 bits when it fits. Nothing for a null or a non-finite number
// anywhere inside it, or for a container with too many members.
std::optional<PlistValue> importedKeptValue(const PlistValue& v, const PlistValue* shape) {
  using K = PlistValue::Kind;
  switch (v.kind()) {
    case K::Boolean:
    case K::String: return v;
    case K::Real:
      if (!std::isfinite(v.toDouble())) return std::nullopt;
      return v;
    case K::Integer: {
      const std::int64_t i = v.toInt();
      const bool fits32 =
          i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max();
      const bool wide = !fits32 || (shape && shape->kind() == K::Integer && shape->isWideInteger());
      return wide ? PlistValue::integer(i) : PlistValue::integer32(static_cast<std::int32_t>(i));
    }
    case K::Array: {
      const platform::PlistArray& a = v.toArray();
      if (a.size() > kSettingsImportMaxMembers) return std::nullopt;
      const platform::PlistArray* shapes =
          shape && shape->kind() == K::Array && !shape->toArray().empty() ? &shape->toArray() : nullptr;
      platform::PlistArray out;
      out.reserve(a.size());
      for (std::size_t i = 0; i < a.size(); ++i) {
        const PlistValue* elementShape = shapes ? &(*shapes)[std::min(i, shapes->size() - 1)] : nullptr;
        auto converted = importedKeptValue(a[i], elementShape);
        if (!converted) return std::nullopt;
        out.push_back(std::move(*converted));
      }
      return PlistValue::array(std::move(out));
    }
    case K::Dictionary: {
      const platform::PlistDictionary& d = v.toDictionary();
      if (d.size() > kSettingsImportMaxMembers) return std::nullopt;
      const platform::PlistDictionary* shapes =
          shape && shape->kind() == K::Dictionary ? &shape->toDictionary() : nullptr;
      platform::PlistDictionary out;
      for (const auto& [key, member] : d) {
        const PlistValue* memberShape = nullptr;
        if (shapes) {
          if (const auto it = shapes->find(key); it != shapes->end()) memberShape = &it->second;
        }
        auto converted = importedKeptValue(member, memberShape);
        if (!converted) return std::nullopt;
        out.emplace(key, std::move(*converted));
      }
      return PlistValue::dictionary(std::move(out));
    }
    case K::None:
    case K::Data:
    case K::Date: break;  // a null; plain JSON gives no data or dates
  }
  return std::nullopt;
}

// The file's value in the kind of the registered default `registered`; nothing when the kinds do
// not match. Booleans and numbers are one family, as the exporter's numbers are, but an integer
// setting takes only a whole number that fits its width.
std::optional<PlistValue> importedValueOfKind(const PlistValue& v, const PlistValue& registered) {
  using K = PlistValue::Kind;
  const bool number = v.kind() == K::Boolean || v.kind() == K::Integer || v.kind() == K::Real;
  switch (registered.kind()) {
    case K::Boolean:
    case K::Integer:
    case K::Real: {
      if (!number) return std::nullopt;
      const double d = v.toDouble();
      if (!std::isfinite(d)) return std::nullopt;
      if (registered.kind() == K::Boolean) return PlistValue::boolean(d != 0);
      if (registered.kind() == K::Real) return PlistValue::real(d);
      if (v.kind() == K::Real) {
        if (std::trunc(d) != d || std::fabs(d) > 9007199254740992.0) return std::nullopt;
      }
      const std::int64_t i = v.kind() == K::Real ? static_cast<std::int64_t>(d) : v.toInt();
      if (registered.isWideInteger()) return PlistValue::integer(i);
      if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
      return PlistValue::integer32(static_cast<std::int32_t>(i));
    }
    case K::String:
      if (v.kind() != K::String) return std::nullopt;
      return v;
    case K::Array:
    case K::Dictionary:
      if (v.kind() != registered.kind()) return std::nullopt;
      return importedKeptValue(v, &registered);
    case K::None:
      // No registered default to compare with: only numbers, the kind of every remembered value.
      if (!number) return std::nullopt;
      return importedKeptValue(v, nullptr);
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

bool isHotKeyRecordKey(const std::string& key) { return Defaults::defaultHotKeyDictList().count(key) > 0; }

constexpr const char* kPresetDictionaryKey = "WindowOperationPresetDict";

// The presets with every hot key the recorder would refuse switched off and left out.
PlistValue withoutUnusablePresetHotKeys(const PlistValue& presets) {
  if (presets.kind() != PlistValue::Kind::Dictionary) return presets;
  platform::PlistDictionary lists = presets.toDictionary();
  for (auto& [name, list] : lists) {
    if (list.kind() != PlistValue::Kind::Array) continue;
    platform::PlistArray items = list.toArray();
    for (PlistValue& item : items) {
      if (item.kind() != PlistValue::Kind::Dictionary) continue;
      const auto hotkey = item.toDictionary().find("hotkey");
      if (hotkey == item.toDictionary().end() || !settings::HotKeyRecord::isUnusable(hotkey->second)) continue;
      platform::PlistDictionary edited = item.toDictionary();
      edited.erase("hotkey");
      edited["shortcut"] = PlistValue::boolean(false);
      item = PlistValue::dictionary(std::move(edited));
    }
    list = PlistValue::array(std::move(items));
  }
  return PlistValue::dictionary(std::move(lists));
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

namespace {

constexpr const char* kFavoritesKey = "FavoriteMenuBarItemDict";

bool isDoublePressFileKey(const std::string& key) {
  static const std::string suffix = "DoublePressSelectFilePath";
  return key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The action setting of the double press whose file setting is `fileKey`:
// "LeftShiftDoublePressSelectFilePath" -> "TagLeftShiftDoublePressPopUpButton".
std::string actionKeyOfDoublePressFile(const std::string& fileKey) {
  static const std::string suffix = "SelectFilePath";
  return "Tag" + fileKey.substr(0, fileKey.size() - suffix.size()) + "PopUpButton";
}

// A favourite that runs a file: an AppleScript (2) or a workflow (3).
bool runsAFile(const PlistValue& item) {
  if (item.kind() != PlistValue::Kind::Dictionary) return false;
  const PlistValue type = item["type"];
  return type.isNumber() && (type.toInt() == 2 || type.toInt() == 3) && !item["path"].toString().empty();
}

std::vector<ImportedProgram> programsOf(const platform::PlistDictionary& accepted, std::string home) {
  std::vector<ImportedProgram> programs;
  // The home folder only when a program needs it.
  bool anyProgram = false;
  for (const auto& [key, value] : accepted)
    anyProgram = anyProgram || (isDoublePressFileKey(key) && !value.toString().empty()) || key == kFavoritesKey;
  if (anyProgram && home.empty()) home = platform::workspace().homeDirectory();
  for (const auto& [key, value] : accepted) {
    if (isDoublePressFileKey(key) && !value.toString().empty())
      programs.push_back({key, settings::doublePressFilePath(value.toString(), home)});
    if (key == kFavoritesKey && value.kind() == PlistValue::Kind::Dictionary)
      for (const auto& [application, items] : value.toDictionary()) {
        if (items.kind() != PlistValue::Kind::Array) continue;
        for (const PlistValue& item : items.toArray())
          if (runsAFile(item)) programs.push_back({key, platform::expandTilde(item["path"].toString(), home)});
      }
  }
  return programs;
}

}  // namespace

platform::PlistDictionary withoutPrograms(const platform::PlistDictionary& accepted,
                                          const platform::PlistDictionary& current) {
  platform::PlistDictionary kept;
  // A double press whose file is left out keeps its action and file as they were: the imported
  // action alone would run a file that is not there.
  std::vector<std::string> keptAsBefore;
  for (const auto& [key, value] : accepted) {
    if (isDoublePressFileKey(key) && !value.toString().empty()) {
      keptAsBefore.push_back(key);
      keptAsBefore.push_back(actionKeyOfDoublePressFile(key));
    }
  }
  for (const auto& [key, value] : accepted) {
    if (std::find(keptAsBefore.begin(), keptAsBefore.end(), key) != keptAsBefore.end()) continue;
    if (key == kFavoritesKey && value.kind() == PlistValue::Kind::Dictionary) {
      platform::PlistDictionary applications = value.toDictionary();
      for (auto& [application, items] : applications) {
        if (items.kind() != PlistValue::Kind::Array) continue;
        platform::PlistArray edited = items.toArray();
        for (PlistValue& item : edited) {
          if (!runsAFile(item)) continue;
          platform::PlistDictionary off = item.toDictionary();
          off["path"] = PlistValue::string("");
          item = PlistValue::dictionary(std::move(off));
        }
        items = PlistValue::array(std::move(edited));
      }
      kept.emplace(key, PlistValue::dictionary(std::move(applications)));
      continue;
    }
    kept.emplace(key, value);
  }
  for (const std::string& key : keptAsBefore)
    if (const auto it = current.find(key); it != current.end()) kept.insert_or_assign(key, it->second);
  return kept;
}

std::optional<SettingsImportFile> parseSettingsImportData(const QByteArray& data, const std::string& home) {
  if (static_cast<std::size_t>(data.size()) > kSettingsImportMaxFileBytes) return std::nullopt;
  // Parsed as written, so a double with a fraction mark stays a double whatever its value.
  const auto doc =
      platform::plist_json::parse(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
  if (!doc || doc->kind() != PlistValue::Kind::Dictionary) return std::nullopt;
  const platform::PlistDictionary& top = doc->toDictionary();
  SettingsImportFile file;
  bool anyMember = false, anyKnownKey = false, anyEmptyMember = false;

  if (const auto zentile = top.find("Zentile");
      zentile != top.end() && zentile->second.kind() == PlistValue::Kind::Dictionary) {
    file.zentile.emplace();
    const platform::PlistDictionary& member = zentile->second.toDictionary();
    anyMember = true;
    anyEmptyMember = anyEmptyMember || member.empty();
    for (const auto& [name, given] : member) {
      std::string key = name;
      if (key == kUpdateFrameworkAutomaticChecksKey) {
        if (member.count(kUpdateAutomaticChecksKey)) continue;  // the program's own key wins
        key = kUpdateAutomaticChecksKey;
      }
      const auto registered = registeredZentileDefault(key);
      if (!registered) continue;  // not a key of the tables
      auto value = importedValueOfKind(given, *registered);
      if (value && !withinOfferedRange(key, *value)) value.reset();
      // A hot key the recorder would refuse (a bare letter) is not taken: it would take that key
      // from every application.
      if (value && isHotKeyRecordKey(key) && settings::HotKeyRecord::isUnusable(*value)) value.reset();
      if (value && key == kPresetDictionaryKey) value = withoutUnusablePresetHotKeys(*value);
      if (value) file.zentile->emplace(key, std::move(*value));
      else file.droppedKeys.push_back(key);
    }
    file.programs = programsOf(*file.zentile, home);
    anyKnownKey = !file.zentile->empty() || !file.droppedKeys.empty();
  }

  if (const auto preferences = top.find("ZentilePreferences");
      preferences != top.end() && preferences->second.kind() == PlistValue::Kind::Dictionary) {
    file.preferences.emplace();
    anyMember = true;
    anyEmptyMember = anyEmptyMember || preferences->second.toDictionary().empty();
    for (const auto& [key, given] : preferences->second.toDictionary()) {
      if (!isRecordKey(key)) continue;
      anyKnownKey = true;
      if (auto value = importedValueOfKind(given, registeredRecordDefault(key)))
        file.preferences->emplace(key, std::move(*value));
      else file.droppedKeys.push_back(key);
    }
  }
  file.namesNoSettings = !anyMember || (!anyKnownKey && !anyEmptyMember);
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

bool applyImportedZentileSettings(platform::SettingsStore& zentileDomain, const platform::PlistDictionary& accepted) {
  for (const std::string& key : importedZentileKeys()) {
    const auto it = accepted.find(key);
    const auto status = it != accepted.end() ? zentileDomain.set(key, it->second) : zentileDomain.remove(key);
    if (status != platform::SettingsStatus::Ok)
      qCWarning(lcApp) << "the import could not write" << key.c_str() << platform::settingsStatusName(status);
  }
  zentileDomain.synchronize();
  return !zentileDomain.hasUnwrittenChanges();
}

bool applyImportedPreferencesSettings(platform::SettingsStore& preferencesDomain,
                                      const platform::PlistDictionary& accepted) {
  for (const std::string& key : Defaults::preferencesRecordKeys()) {
    const auto it = accepted.find(key);
    const auto status = it != accepted.end() ? preferencesDomain.set(key, it->second) : preferencesDomain.remove(key);
    if (status != platform::SettingsStatus::Ok)
      qCWarning(lcApp) << "the import could not write" << key.c_str() << platform::settingsStatusName(status);
  }
  preferencesDomain.synchronize();
  return !preferencesDomain.hasUnwrittenChanges();
}

}  // namespace app
