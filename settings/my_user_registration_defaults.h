// my_user_registration_defaults.h: the registry of default settings. Each table is built once per
// process at its first use (thread-safe) and the same immutable object is handed out after. Both
// programs register registrationDictionary() in Zentile's settings domain and
// preferencesDefaultsDict() in the settings application's own domain; components that must tell a
// default from a user's value look keys up here.
#pragma once

#include <string>
#include <vector>

#include "platform/plist_value.h"
#include "settings/registry_facts.h"

namespace platform {
class SettingsStore;
}

namespace settings {

class MyUserRegistrationDefaults {
 public:
  MyUserRegistrationDefaults() = delete;

  // The general table: settings key to default value, 1,105 entries.
  static const platform::PlistDictionary& defaultsDict();
  // Settings key to the default HotKeyRecord (stored form) of every global hot key, 117 entries.
  static const platform::PlistDictionary& defaultHotKeyDictList();
  // Settings key to the default KeyAssignRecord (stored form) of every in-panel key, 77 entries.
  static const platform::PlistDictionary& defaultKeyAssignDictList();
  // Every global hot-key identifier in registration order: 117 from macOS 13 on, 102 before.
  static const std::vector<std::string>& hotKeyIdentifierArray();
  // The 72 window-operation hot-key identifiers in order.
  static const std::vector<std::string>& windowOperationHotKeyIdentifierArray();
  // The settings application's own domain: 20 keys with their defaults.
  static const platform::PlistDictionary& preferencesDefaultsDict();
  // The 72 names "Record" + a settings key under which the settings application remembers values.
  static const std::vector<std::string>& preferencesRecordKeys();
  // The three tables of Zentile's domain merged for one registration: 1,299 keys.
  static const platform::PlistDictionary& registrationDictionary();

  // Registers registrationDictionary() in Zentile's settings domain (either program does this on
  // the domain it opened as Zentile's), and preferencesDefaultsDict() in the settings
  // application's own domain. The registered layer is never written to disk.
  static void registerDefaults(platform::SettingsStore& zentileDomain);
  static void registerPreferencesDefaults(platform::SettingsStore& preferencesDomain);

  // The facts the cached tables are built from, sampled at the first call of any of the above.
  static const RegistryFacts& facts();

  // The same tables built afresh from given facts, for tests and tools; the cached ones above are
  // these applied to facts().
  static platform::PlistDictionary buildDefaultsDict(const RegistryFacts& facts);
  static platform::PlistDictionary buildDefaultHotKeyDictList(const RegistryFacts& facts);
  static platform::PlistDictionary buildDefaultKeyAssignDictList();
  static std::vector<std::string> buildHotKeyIdentifierArray(const RegistryFacts& facts);
  static std::vector<std::string> buildWindowOperationHotKeyIdentifierArray();
  static platform::PlistDictionary buildPreferencesDefaultsDict();
  static std::vector<std::string> buildPreferencesRecordKeys();
  static platform::PlistDictionary buildRegistrationDictionary(const RegistryFacts& facts);
};

}  // namespace settings
