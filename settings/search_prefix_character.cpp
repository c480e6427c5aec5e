#include "settings/search_prefix_character.h"

namespace settings {

namespace {

bool isPair(const QString& text, qsizetype at) {
  return at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate();
}

}  // namespace

QString firstWholeCharacter(const QString& text) {
  if (text.isEmpty()) return {};
  return text.left(isPair(text, 0) ? 2 : 1);
}

QString wholeCharacterBefore(const QString& text, qsizetype position) {
  if (text.isEmpty()) return {};
  if (position < 1 || position > text.size()) position = text.size();
  const qsizetype start = position >= 2 && isPair(text, position - 2) ? position - 2 : position - 1;
  return text.mid(start, position - start);
}

bool isRefusedPrefixCharacter(const QString& character) {
  if (character.isEmpty()) return true;
  char32_t code = character.at(0).unicode();
  if (isPair(character, 0)) code = QChar::surrogateToUcs4(character.at(0), character.at(1));
  else if (character.at(0).isSurrogate()) return true;  // half a character
  if (code == U' ') return true;
  switch (QChar::category(code)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other: return true;
    default: return false;
  }
}

QString searchPrefixCharacter(const std::string& setting) {
  if (setting.empty() || setting == kNoPrefixCharacter) return {};
  return firstWholeCharacter(QString::fromStdString(setting));
}

}  // namespace settings
