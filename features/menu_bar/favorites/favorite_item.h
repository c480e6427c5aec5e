// favorite_item.h: FavoriteMenuBarItem, one favourite item of an application's pop-up (a menu
// item of its menu bar, a key press, a script or workflow file, a separator), in its stored form
// under "FavoriteMenuBarItemDict", and the store's loading and writing back of one application's
// list. Pure, any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"

namespace menu_bar {

enum class FavoriteType : int { Separator = -1, MenuItem = 0, SendKey = 1, AppleScript = 2, Workflow = 3 };

struct FavoriteMenuBarItem {
  std::string item;                    // the title shown
  std::vector<std::string> menuArray;  // menu item: titles from the menu bar down to the item
  std::string cmdChar;
  std::int64_t cmdModifiers = 0;  // menu item: the menu modifier code (-1 none); send key: modifier flags
  bool subMenu = false;           // menu item: opens a sub-menu; workflow: ask for input
  std::int64_t keyCode = -1;
  std::string path;  // in memory with the home folder expanded
  std::int64_t type = 0;

  bool operator==(const FavoriteMenuBarItem&) const = default;
  // The eight stored keys; "path" as given.
  platform::PlistDictionary toPlist() const;
  // Nothing when one of the eight keys is missing or of the wrong kind.
  static std::optional<FavoriteMenuBarItem> fromPlist(const platform::PlistValue& value);
};

using FavoriteMenuBarItemDict = std::map<std::string, std::vector<FavoriteMenuBarItem>>;

// "~/x" with `home` expanded; other paths unchanged.
std::string expandTilde(const std::string& path, const std::string& home);
// `home`/x written "~/x"; other paths unchanged.
std::string abbreviateWithTilde(const std::string& path, const std::string& home);

// The in-memory favourites of a stored "FavoriteMenuBarItemDict": identifiers whose array is empty
// are left out, entries missing a key are dropped, paths are expanded.
FavoriteMenuBarItemDict loadFavoriteMenuBarItemDict(const platform::PlistValue& stored, const std::string& home);

// The stored dictionary with one application's list replaced: its entries with the home folder
// abbreviated, the identifier removed when the list is empty or absent.
platform::PlistDictionary updatedFavoriteMenuBarItemDict(const platform::PlistValue& stored,
                                                         const std::string& bundleIdentifier,
                                                         const std::vector<FavoriteMenuBarItem>* list,
                                                         const std::string& home);

// The menu path text: every title but the last, each followed by `separator`, without the final
// character ("File ❯ Open Recent ❯" for File, Open Recent, Notes); "" below two titles.
std::string menuPathText(const std::vector<std::string>& menuArray, const std::string& separator);

// The process-wide separator of menu paths (" ❯ " from macOS 11, " ▶︎ " before).
std::string menuPathSeparator(int systemVersion);

// Whether a favourite's last title `pattern` matches an item titled `title`: "***" at the start,
// at the end or once inside stands for any text; an empty remainder matches nothing; without
// "***" the titles must be equal.
bool favoriteTitleMatches(const std::string& pattern, const std::string& title);

// The number key of the n-th (from 0) non-separator favourite: 1-9 and 0 without modifiers for
// 0-9, with Command for 10-19; nothing from 20 on. `command` tells which.
struct FavoriteNumberKey {
  std::string key;
  bool command = false;
};
std::optional<FavoriteNumberKey> favoriteNumberKey(std::size_t rank);

// Which entries of a favourite list are placed: a separator only when it is not the last entry
// and the next is not a separator.
std::vector<bool> favoriteSeparatorsPlaced(const std::vector<std::int64_t>& types);

// The glyphs of modifier flags in the order Control, Option, Shift, Command ("⌃⌥⇧⌘").
std::string modifierGlyphsForFlags(std::uint64_t flags);

}  // namespace menu_bar
