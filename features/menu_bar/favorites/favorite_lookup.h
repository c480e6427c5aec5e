// favorite_lookup.h: finding a menu-item favourite's element again in the target's menu bar, by
// its path of titles and its last title (a pattern) or key equivalent, and reading what its entry
// in the pop-up shows. Called by the pop-up's background build; waits on accessibility reads.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "features/menu_bar/favorites/favorite_item.h"
#include "platform/accessibility.h"

namespace menu_bar {

// The items of the sub-menu of the first element titled `title`; nothing when none is, or when
// the first so titled has no sub-menu.
std::optional<std::vector<platform::AXElement>> newMenuBarItemArray(platform::Accessibility& ax,
                                                                    const std::string& title,
                                                                    const std::vector<platform::AXElement>& items);

// The first element matching by key equivalent (a non-empty `cmdChar`, with `cmdModifiers`) or by
// title pattern, whose having a sub-menu equals `hasSubMenu`.
std::optional<platform::AXElement> menuBarItemElement(platform::Accessibility& ax, const std::string& title,
                                                      const std::vector<platform::AXElement>& items,
                                                      const std::string& cmdChar, long cmdModifiers, bool hasSubMenu);

// What one favourite's entry shows, read in the background.
struct FavoriteRead {
  std::size_t index = 0;
  FavoriteMenuBarItem favorite;
  bool produce = true;  // false: the favourite gives no entry at all
  // Menu items: the element found (none: shown by its stored title without action).
  std::optional<platform::AXElement> element;
  std::string title;
  bool enabled = false;
  std::string keyEquivalent;
  long modifiers = -1;
  std::optional<std::string> markChar;
  bool hasChildren = false;
  std::vector<platform::AXElement> children;
  // Scripts and workflows: whether the file exists.
  bool fileExists = false;
};

// Reads the favourites of one application against its top-level menus (title to item elements),
// one job per favourite; `numbered` leaves key equivalents unread. Results in list order.
std::vector<FavoriteRead> readFavorites(platform::Accessibility& ax, const std::vector<FavoriteMenuBarItem>& list,
                                        const std::map<std::string, std::vector<platform::AXElement>>& menus,
                                        bool numbered);

}  // namespace menu_bar
