// editor_rows.h: the favourites editor's rows: a favourite with what the list shows of it (its
// number, menu path or file, key glyphs, icon), the numbering, and where moved rows land. Pure.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "features/menu_bar/favorites/favorite_item.h"

namespace menu_bar {

struct EditFavoriteMenuBarItemRow {
  FavoriteMenuBarItem favorite;
  std::string tooltip, shortCut1, shortCut2;
  std::string index;  // "1", "2", ... and "-" for separators
  std::string icon;   // the image's name, "" for none
  std::uint64_t id = 0;
  bool operator==(const EditFavoriteMenuBarItemRow&) const = default;
};

// A favourite's row with its display values (`separator`: the menu path separator).
EditFavoriteMenuBarItemRow editRowFor(const FavoriteMenuBarItem& favorite, const std::string& separator,
                                      std::uint64_t id);

// Numbers the rows: types 0-3 count from 1, separators show "-", other types keep theirs.
void reorderEditFavoriteMenuBarItemList(std::vector<EditFavoriteMenuBarItemRow>& rows);

// Moves the rows at `moved` (ascending) to the drop row `dropRow`, keeping their order; answers
// the indexes they take.
std::vector<std::size_t> moveEditRows(std::vector<EditFavoriteMenuBarItemRow>& rows, const std::set<std::size_t>& moved,
                                      std::size_t dropRow);

}  // namespace menu_bar
