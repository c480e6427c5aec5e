#include "core/keys/key_notation.h"

#include <QList>
#include <QString>

#include "core/core_texts.h"
#include "core/keys/key_tables.h"
#include "core/localization.h"

namespace MyMethod {

namespace {

constexpr char32_t kFunctionKey1 = 0xF704;  // F1; F20 is U+F717
constexpr char32_t kFunctionKey20 = 0xF717;
constexpr char32_t kModeSwitchCharacter = 0xF747;
constexpr char32_t kDeleteCharacter = 0x7F;

}  // namespace

std::int32_t keyCodeForKeyName(std::string_view keyName) {
  // Letters are listed in lower case only and no other name is a single upper-case letter.
  char lowered = 0;
  if (keyName.size() == 1 && keyName[0] >= 'A' && keyName[0] <= 'Z') {
    lowered = static_cast<char>(keyName[0] - 'A' + 'a');
    keyName = std::string_view(&lowered, 1);
  }
  for (std::size_t i = 0; i < key_tables::kKeyNameCount; ++i) {
    if (keyName == key_tables::kKeyNames[i].name) return key_tables::kKeyNames[i].keyCode;
  }
  return -1;
}

std::int32_t keyCodeForKeyName(const char* keyName) {
  return keyName ? keyCodeForKeyName(std::string_view(keyName)) : -1;
}

std::string keyGlyphForKeyCode(std::int32_t keyCode) {
  if (keyCode < 0 || static_cast<std::size_t>(keyCode) >= key_tables::kKeyGlyphCount) return {};
  return key_tables::kKeyGlyphs[keyCode];
}

std::string keyGlyphForKeyEquivalent(std::string_view keyEquivalent) {
  if (keyEquivalent == " ") return core::localizedString(core::texts::kSpace);
  const QString text = QString::fromUtf8(keyEquivalent.data(), static_cast<qsizetype>(keyEquivalent.size()));
  const QList<uint> codePoints = text.toUcs4();
  if (codePoints.size() == 1) {
    const char32_t c = codePoints.front();
    if (c >= kFunctionKey1 && c <= kFunctionKey20) return "F" + std::to_string(c - kFunctionKey1 + 1);
    if (c == kModeSwitchCharacter) return "fn";
    if (c == kDeleteCharacter) return "⌦";
  }
  if (!codePoints.isEmpty() && QChar::isLower(codePoints.front())) return text.toUpper().toStdString();
  return std::string(keyEquivalent);
}

std::uint64_t modifierFlagsForMenuModifiers(std::uint64_t menuModifiers) {
  if (menuModifiers >= key_tables::kMenuModifierCount) return 0;
  return key_tables::kMenuModifiers[menuModifiers].flags;
}

std::string modifierGlyphsForMenuModifiers(std::uint64_t menuModifiers) {
  if (menuModifiers >= key_tables::kMenuModifierCount) return {};
  return key_tables::kMenuModifiers[menuModifiers].glyphs;
}

}  // namespace MyMethod
