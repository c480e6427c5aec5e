#include "features/window_list/order/list_search.h"

#include "settings/preferences_controller.h"
#include "settings/search_prefix_character.h"
#include "ui/text_transforms.h"

namespace window_list {

QString specialCharacter(const std::string& setting) { return settings::searchPrefixCharacter(setting); }

SearchSettings readSearchSettings(const settings::PreferencesController& p) {
  SearchSettings s;
  s.spaceNumber = p.FlagWindowListSearchSpaceNumber();
  s.spaceNumberIncludeActiveSpace = p.FlagWindowListSearchSpaceNumberIncludeActiveSpace();
  s.spaceNumberIncludeFullscreen = p.FlagWindowListSearchSpaceNumberIncludeFullscreen();
  s.applicationName = p.FlagWindowListSearchApplicationName();
  s.applicationNameIncludeActiveApplication = p.FlagWindowListSearchApplicationNameIncludeActiveApplication();
  s.windowTitle = p.FlagWindowListSearchWindowTitle();
  s.transformToLatin = p.FlagWindowListSearchTransformToLatin();
  s.forwardMatch = p.FlagWindowListSearchForwardMatch();
  s.specialCharacters = p.FlagWindowListSearchSpecialPrefixCharacter();
  s.commandCharacter = specialCharacter(p.WindowListOrderInSearchFieldPrefixCharacter());
  s.allWindowsCharacter = specialCharacter(p.WindowListAllWindowTargetPrefixCharacter());
  s.allWindowsSuffix = p.FlagWindowListAllWindowTargetSuffix();
  s.activeSpaceCharacter = specialCharacter(p.WindowListActiveSpaceTargetPrefixCharacter());
  s.activeSpaceSuffix = p.FlagWindowListActiveSpaceTargetSuffix();
  return s;
}

namespace {

qsizetype lastCharacterLength(const QString& text) {
  const qsizetype n = text.size();
  if (n >= 2 && text.at(n - 1).isLowSurrogate() && text.at(n - 2).isHighSurrogate()) return 2;
  return n > 0 ? 1 : 0;
}

qsizetype firstCharacterLength(const QString& text) {
  if (text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate()) return 2;
  return text.isEmpty() ? 0 : 1;
}

}  // namespace

bool beginsWithCharacter(const QString& text, const QString& character) {
  return !character.isEmpty() && text.size() >= character.size() && text.left(firstCharacterLength(text)) == character;
}

bool endsWithCharacter(const QString& text, const QString& character) {
  return !character.isEmpty() && text.size() >= character.size() && text.right(lastCharacterLength(text)) == character;
}

QString withoutFirstCharacter(const QString& text) { return text.mid(firstCharacterLength(text)); }
QString withoutLastCharacter(const QString& text) { return text.left(text.size() - lastCharacterLength(text)); }

bool isTypedCommand(const QString& fieldText, const SearchSettings& s) {
  return !fieldText.isEmpty() && s.specialCharacters && beginsWithCharacter(fieldText, s.commandCharacter);
}

SearchState deriveSearchState(const QString& fieldText, bool fieldEnabled, const SearchSettings& s) {
  if (!fieldEnabled) return {};
  if (isTypedCommand(fieldText, s)) return {QString(), SearchMode::TypedCommand};
  SearchState state{fieldText, SearchMode::Plain};
  if (state.text.isEmpty() || !s.specialCharacters) return state;
  if (beginsWithCharacter(state.text, s.allWindowsCharacter)) {
    state.text = withoutFirstCharacter(state.text);
    state.mode = SearchMode::AllWindows;
  } else if (beginsWithCharacter(state.text, s.activeSpaceCharacter)) {
    state.text = withoutFirstCharacter(state.text);
    state.mode = SearchMode::ActiveSpace;
  } else {
    bool all = false, active = false;
    if (s.allWindowsSuffix && endsWithCharacter(state.text, s.allWindowsCharacter)) {
      state.text = withoutLastCharacter(state.text);
      all = true;
    }
    if (s.activeSpaceSuffix && endsWithCharacter(state.text, s.activeSpaceCharacter)) {
      state.text = withoutLastCharacter(state.text);
      active = true;
    }
    state.mode = all ? SearchMode::AllWindows : active ? SearchMode::ActiveSpace : SearchMode::Plain;
  }
  return state;
}

std::optional<QString> textWithoutTargetCharacter(const QString& fieldText, bool spaceControl,
                                                  const SearchSettings& s) {
  if (fieldText.isEmpty() || !s.specialCharacters) return std::nullopt;
  QString text = fieldText;
  auto drop = [&text](const QString& character, bool suffix) {
    if (character.isEmpty()) return;
    if (beginsWithCharacter(text, character)) text = withoutFirstCharacter(text);
    else if (suffix && endsWithCharacter(text, character)) text = withoutLastCharacter(text);
  };
  drop(s.allWindowsCharacter, s.allWindowsSuffix);
  if (spaceControl && !text.isEmpty()) drop(s.activeSpaceCharacter, s.activeSpaceSuffix);
  if (text == fieldText) return std::nullopt;
  return text;
}

QString foldForSearch(const QString& text) {
  QString folded = text;
  for (QChar& c : folded) {
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E) c = QChar(char16_t(u - 0xFF01 + 0x21));
    else if (u == 0x3000) c = QChar(u' ');
  }
  return folded.toCaseFolded();
}

namespace {

QString withHyphenatedVowels(QString text) {
  // Folded text is lower case, so the capitals are replaced too.
  static const std::pair<QChar, const char*> vowels[] = {
      {QChar(u'ā'), "a-"}, {QChar(u'ī'), "i-"}, {QChar(u'ū'), "u-"}, {QChar(u'ē'), "e-"}, {QChar(u'ō'), "o-"}};
  for (const auto& v : vowels) text.replace(v.first, QLatin1String(v.second));
  return text;
}

QString bundleFileName(const std::string& path) {
  QString name = QString::fromUtf8(path);
  while (name.endsWith(u'/')) name.chop(1);
  name = name.mid(name.lastIndexOf(u'/') + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot > 0) name.truncate(dot);
  return name;
}

RecordSearchTexts makeRecordSearchTexts(const WindowListWindowRecord& r, bool latin) {
  RecordSearchTexts t;
  const QString owner = QString::fromUtf8(r.owner);
  const QString title = QString::fromUtf8(r.title);
  t.owner = foldForSearch(latin ? ui::stringToLatin(owner) : owner);
  t.title = foldForSearch(latin ? ui::stringToLatin(title) : title);
  if (latin) {
    t.ownerVowels = withHyphenatedVowels(t.owner);
    t.titleVowels = withHyphenatedVowels(t.title);
  }
  t.bundleName = foldForSearch(bundleFileName(r.path));
  return t;
}

}  // namespace

void SearchTextCache::reset(std::size_t recordCount) {
  plain_.assign(recordCount, std::nullopt);
  latin_.assign(recordCount, std::nullopt);
}

const RecordSearchTexts& SearchTextCache::textsFor(std::size_t index, const WindowListWindowRecord& record,
                                                   bool transformToLatin) {
  auto& cache = transformToLatin ? latin_ : plain_;
  if (index >= cache.size()) cache.resize(index + 1);
  if (!cache[index]) cache[index] = makeRecordSearchTexts(record, transformToLatin);
  return *cache[index];
}

std::optional<std::uint64_t> matchRecord(const WindowListWindowRecord& r, const RecordSearchTexts& t, const QString& s,
                                         const SearchSettings& settings, const SearchFacts& facts) {
  if (s.isEmpty()) return 0;
  const std::uint64_t whole = settings.forwardMatch ? 0 : 1;
  auto find = [&](const QString& in) -> std::optional<std::uint64_t> {
    if (settings.forwardMatch) {
      if (in.startsWith(s)) return 0;
      return std::nullopt;
    }
    const qsizetype at = in.indexOf(s);
    if (at < 0) return std::nullopt;
    return static_cast<std::uint64_t>(at) + 1;
  };
  if (settings.spaceNumber) {
    if (r.onCurrentSpace && settings.spaceNumberIncludeActiveSpace && s == u"0") return whole;
    if (r.spaceIndex >= 1 && s == QString::number(r.spaceIndex)) return whole;
    if (r.spaceIndex <= 0 && r.spacePID >= 1 && settings.spaceNumberIncludeFullscreen &&
        QStringLiteral("fullscreen").startsWith(s))
      return whole;
  }
  if (settings.applicationName) {
    if (r.pid == facts.activePid && facts.activePid != 0 && settings.applicationNameIncludeActiveApplication &&
        s == u" ")
      return whole;
    if (auto at = find(t.owner)) return at;
    if (settings.transformToLatin)
      if (auto at = find(t.ownerVowels)) return at;
    if (auto at = find(t.bundleName)) return at;
  }
  if (settings.windowTitle) {
    if (auto at = find(t.title)) return at;
    if (settings.transformToLatin)
      if (auto at = find(t.titleVowels)) return at;
  }
  return std::nullopt;
}

}  // namespace window_list
