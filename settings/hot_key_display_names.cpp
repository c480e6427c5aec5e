#include "settings/hot_key_display_names.h"

#include <QString>

#include "core/localization.h"
#include "core/localized_format.h"
#include "platform/key_display_notation.h"
#include "platform/runtime.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"
#include "settings/key_combo_text.h"
#include "settings/settings_texts.h"

namespace settings {

namespace {

// Every hot key of the catalogue has a display name, sendWindowToBackmost too although no hot key
// of that name is registered.
const std::vector<std::string_view>& rows() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const HotKeyCatalogueRow& row : hotKeyCatalogue()) out.push_back(row.name);
    return out;
  }();
  return names;
}

bool hasRow(std::string_view identifier) {
  if (identifier.substr(0, kHotKeyIdentifierPrefix.size()) != kHotKeyIdentifierPrefix) return false;
  const std::string_view name = identifier.substr(kHotKeyIdentifierPrefix.size());
  for (std::string_view row : rows())
    if (row == name) return true;
  return false;
}

}  // namespace

std::string hotKeyStringForKeyCode(std::uint16_t keyCode, platform::ModifierFlags modifierFlags) {
  std::string key = keyCodeText(keyCode);
  if (!isSpecialKeyCode(keyCode)) key = QString::fromStdString(key).toUpper().toStdString();
  return platform::keyNotationForDisplay(modifierFlagsText(modifierFlags) + key);
}

std::string hotKeyStringForKeyCombo(const platform::KeyCombo& combo) {
  return hotKeyStringForKeyCode(static_cast<std::uint16_t>(combo.keyCode),
                                platform::flagsFromHotKeyModifiers(combo.modifiers));
}

const std::vector<std::string_view>& hotKeyDisplayNameRows() { return rows(); }

std::optional<std::string> shortCutHotKeyNameForIdentifier(std::string_view identifier) {
  if (!hasRow(identifier)) return std::nullopt;
  return core::localizedString(std::string(identifier) + std::string(kHotKeyNameLocalizationSuffix));
}

std::optional<std::string> hotKeyOwnerName(const std::string& identifier, const PresetHotKeyTitleLookup& presetTitle) {
  if (auto name = shortCutHotKeyNameForIdentifier(identifier)) return name;
  const std::optional<std::string> title = presetTitle ? presetTitle(identifier) : std::nullopt;
  if (!title) return std::nullopt;
  if (!title->empty()) return core::localizedFormat(texts::kPresetItemFormat, {*title});
  return core::localizedString(texts::kPresetItem);
}

std::string hotKeyOwnerText(const std::optional<std::string>& ownerName) {
  if (ownerName && !ownerName->empty()) return *ownerName;
  return core::localizedString(texts::kOtherHotKey);
}

std::string hotKeyAlreadyUsedSentence(std::uint16_t keyCode, platform::ModifierFlags modifierFlags,
                                      const std::optional<std::string>& ownerName) {
  const std::string keyString = hotKeyStringForKeyCode(keyCode, modifierFlags);
  std::string sentence = keyString.empty() ? core::localizedString(texts::kTypedKey) : "\u201C" + keyString + "\u201D";
  sentence += core::localizedFormat(texts::kUsedFormat, {hotKeyOwnerText(ownerName)});
  return sentence;
}

std::optional<platform::Event> eventFromHotKey(const platform::HotKey* hotKey) {
  if (!hotKey) return std::nullopt;
  const auto keyCode = static_cast<std::uint16_t>(hotKey->combo.keyCode);
  const platform::ModifierFlags flags = platform::flagsFromHotKeyModifiers(hotKey->combo.modifiers);
  platform::Event e = platform::Event::keyboard(keyCode, true, flags);
  e.location = platform::Point{0, 0};
  e.windowNumber = 0;
  e.timestamp = platform::runtime().uptime();
  e.characters = keyCodeCharacters(keyCode, flags);
  e.charactersIgnoringModifiers = keyCodeCharacters(keyCode, 0);
  e.isARepeat = false;
  return e;
}

std::vector<core::TextKey> hotKeyDisplayNameTextKeys() {
  // The keys are built from the rows, so they need storage that outlives the list.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (std::string_view row : hotKeyDisplayNameRows())
      out.push_back(hotKeyIdentifier(row) + std::string(kHotKeyNameLocalizationSuffix));
    return out;
  }();
  std::vector<core::TextKey> out;
  for (const std::string& key : keys) out.push_back({key});
  return out;
}

}  // namespace settings
