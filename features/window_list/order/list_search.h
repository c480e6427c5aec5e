// list_search.h: the window list's search: the special characters of the search text (a typed
// command, the all-windows and the active-space targets), and the matching of one gathered window
// against the text by space number, application and title, optionally through a Latin
// transliteration. Special characters are whole characters (a character outside the basic plane
// is compared and removed as one). Transliterations are made once per record and opening
// (SearchTextCache), not at every keystroke. Pure rules; main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "features/window_list/gathering/window_list_record.h"

namespace settings {
class PreferencesController;
}

namespace window_list {

struct SearchSettings {
  bool spaceNumber = true;
  bool spaceNumberIncludeActiveSpace = true;
  bool spaceNumberIncludeFullscreen = true;
  bool applicationName = true;
  bool applicationNameIncludeActiveApplication = true;
  bool windowTitle = true;
  bool transformToLatin = true;
  bool forwardMatch = false;
  bool specialCharacters = true;
  QString commandCharacter = QStringLiteral(";");  // empty: switched off
  QString allWindowsCharacter = QStringLiteral("/");
  bool allWindowsSuffix = true;
  QString activeSpaceCharacter;
  bool activeSpaceSuffix = false;
};

SearchSettings readSearchSettings(const settings::PreferencesController& prefs);

// A special-character setting: its first whole character, or empty when the setting is empty or
// "(null)".
QString specialCharacter(const std::string& setting);

// Whole-character tests and removals (a surrogate pair is one character).
bool beginsWithCharacter(const QString& text, const QString& character);
bool endsWithCharacter(const QString& text, const QString& character);
QString withoutFirstCharacter(const QString& text);
QString withoutLastCharacter(const QString& text);

enum class SearchMode { Plain, TypedCommand, AllWindows, ActiveSpace };

struct SearchState {
  QString text;  // S: the field's text without its special characters
  SearchMode mode = SearchMode::Plain;
};

// The text starts with the typed-command character (the text is then a command, not a search).
bool isTypedCommand(const QString& fieldText, const SearchSettings& settings);

SearchState deriveSearchState(const QString& fieldText, bool fieldEnabled, const SearchSettings& settings);

// A change of the conditions ends a search across all windows (and a change of the space condition
// one of the active space): the field's text without its target character, or nothing when it
// keeps its text.
std::optional<QString> textWithoutTargetCharacter(const QString& fieldText, bool spaceControl,
                                                  const SearchSettings& settings);

// The texts of one record the search looks in, folded for case and width (and transliterated when
// asked), each with its long-vowel form.
struct RecordSearchTexts {
  QString owner, ownerVowels;
  QString bundleName;
  QString title, titleVowels;
};

// Case and width folding of a search text or of a looked-in text.
QString foldForSearch(const QString& text);

// The record's search texts, made at its first search of an opening and kept for its later ones.
class SearchTextCache {
 public:
  void reset(std::size_t recordCount);
  const RecordSearchTexts& textsFor(std::size_t index, const WindowListWindowRecord& record, bool transformToLatin);

 private:
  std::vector<std::optional<RecordSearchTexts>> plain_, latin_;
};

struct SearchFacts {
  std::int32_t activePid = 0;
};

// Where the folded search text `folded` (S, folded) matches the record: 0 for a forward match, else
// 1 + the match position; nothing when it does not match. An empty text matches everything at 0.
std::optional<std::uint64_t> matchRecord(const WindowListWindowRecord& record, const RecordSearchTexts& texts,
                                         const QString& folded, const SearchSettings& settings,
                                         const SearchFacts& facts);

}  // namespace window_list
