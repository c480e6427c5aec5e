#include "settings/hot_key_names.h"

#include <cctype>

namespace settings {

std::string hotKeyIdentifier(std::string_view name) {
  std::string id(kHotKeyIdentifierPrefix);
  id += name;
  return id;
}

std::string_view hotKeyNameOfIdentifier(std::string_view identifier) {
  if (identifier.size() <= kHotKeyIdentifierPrefix.size() ||
      identifier.substr(0, kHotKeyIdentifierPrefix.size()) != kHotKeyIdentifierPrefix)
    return {};
  return identifier.substr(kHotKeyIdentifierPrefix.size());
}

std::string hotKeySettingsKey(std::string_view name) {
  if (name == "windowList") return "ping";
  std::string key(name);
  key += "HotKey";
  return key;
}

std::string hotKeySwitchKey(std::string_view name) {
  std::string key = "Flag";
  key += name;
  if (key.size() > 4) key[4] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[4])));
  key += "ShortCut";
  return key;
}

}  // namespace settings
