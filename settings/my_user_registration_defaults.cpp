#include "settings/my_user_registration_defaults.h"

#include "platform/settings_store/settings_store.h"
#include "settings/defaults_table_builder.h"
#include "settings/preference_spec.h"

namespace settings {

using platform::PlistDictionary;
using namespace registry_detail;

namespace {
bool since13(const RegistryFacts& facts) { return facts.systemIsAtLeast(13, 0, 0); }
}  // namespace

PlistDictionary MyUserRegistrationDefaults::buildDefaultsDict(const RegistryFacts& facts) {
  PlistDictionary table;
  DefaultsTableBuilder t(table);
  addWindowListDefaults(t, facts);
  addDesktopWindowsDefaults(t, facts);
  addWindowOperationDefaults(t, facts);
  addWindowSnapDefaults(t, facts);
  addHotCornerAndMouseDefaults(t, facts);
  addGeneralDefaults(t, facts);
  addHotKeySwitchDefaults(t, since13(facts));
  // Every other setting's default is its property's fallback, declared once with the property. The
  // tables above hold only the defaults that depend on the system or differ from the fallback; a
  // fixed property is never read from the store, so it has no default there; the key assignments
  // have a table of their own.
  for (std::size_t family = 0; family < kPreferenceFamilyCount; ++family)
    for (const PreferenceSpec& spec : preferenceSpecs(static_cast<PreferenceFamily>(family)))
      if (spec.access != PreferenceAccess::Fixed && spec.kind != PreferenceKind::KeyAssign)
        table.emplace(spec.name, spec.fallbackValue());
  return table;
}

PlistDictionary MyUserRegistrationDefaults::buildDefaultHotKeyDictList(const RegistryFacts& facts) {
  PlistDictionary table;
  addDefaultHotKeys(table, since13(facts));
  return table;
}

PlistDictionary MyUserRegistrationDefaults::buildDefaultKeyAssignDictList() {
  PlistDictionary table;
  addDefaultKeyAssignments(table);
  return table;
}

std::vector<std::string> MyUserRegistrationDefaults::buildHotKeyIdentifierArray(const RegistryFacts& facts) {
  return hotKeyIdentifiers(since13(facts));
}

std::vector<std::string> MyUserRegistrationDefaults::buildWindowOperationHotKeyIdentifierArray() {
  return windowOperationHotKeyIdentifiers();
}

PlistDictionary MyUserRegistrationDefaults::buildPreferencesDefaultsDict() {
  PlistDictionary table;
  DefaultsTableBuilder t(table);
  addPreferencesDefaults(t);
  return table;
}

std::vector<std::string> MyUserRegistrationDefaults::buildPreferencesRecordKeys() {
  return preferencesRecordKeyNames();
}

PlistDictionary MyUserRegistrationDefaults::buildRegistrationDictionary(const RegistryFacts& facts) {
  PlistDictionary merged = buildDefaultsDict(facts);
  merged.merge(buildDefaultHotKeyDictList(facts));
  merged.merge(buildDefaultKeyAssignDictList());
  return merged;
}

// Function-local statics: the first caller builds, concurrent first callers wait for it, and the
// object is never rebuilt.
const RegistryFacts& MyUserRegistrationDefaults::facts() {
  static const RegistryFacts facts = gatherRegistryFacts();
  return facts;
}

const PlistDictionary& MyUserRegistrationDefaults::defaultsDict() {
  static const PlistDictionary table = buildDefaultsDict(facts());
  return table;
}

const PlistDictionary& MyUserRegistrationDefaults::defaultHotKeyDictList() {
  static const PlistDictionary table = buildDefaultHotKeyDictList(facts());
  return table;
}

const PlistDictionary& MyUserRegistrationDefaults::defaultKeyAssignDictList() {
  static const PlistDictionary table = buildDefaultKeyAssignDictList();
  return table;
}

const std::vector<std::string>& MyUserRegistrationDefaults::hotKeyIdentifierArray() {
  static const std::vector<std::string> list = buildHotKeyIdentifierArray(facts());
  return list;
}

const std::vector<std::string>& MyUserRegistrationDefaults::windowOperationHotKeyIdentifierArray() {
  static const std::vector<std::string> list = buildWindowOperationHotKeyIdentifierArray();
  return list;
}

const PlistDictionary& MyUserRegistrationDefaults::preferencesDefaultsDict() {
  static const PlistDictionary table = buildPreferencesDefaultsDict();
  return table;
}

const std::vector<std::string>& MyUserRegistrationDefaults::preferencesRecordKeys() {
  static const std::vector<std::string> list = buildPreferencesRecordKeys();
  return list;
}

const PlistDictionary& MyUserRegistrationDefaults::registrationDictionary() {
  static const PlistDictionary merged = [] {
    PlistDictionary m = defaultsDict();
    m.insert(defaultHotKeyDictList().begin(), defaultHotKeyDictList().end());
    m.insert(defaultKeyAssignDictList().begin(), defaultKeyAssignDictList().end());
    return m;
  }();
  return merged;
}

void MyUserRegistrationDefaults::registerDefaults(platform::SettingsStore& zentileDomain) {
  zentileDomain.registerDefaults(registrationDictionary());
  zentileDomain.registerRanges(preferenceRanges());
}

void MyUserRegistrationDefaults::registerPreferencesDefaults(platform::SettingsStore& preferencesDomain) {
  preferencesDomain.registerDefaults(preferencesDefaultsDict());
}

}  // namespace settings
