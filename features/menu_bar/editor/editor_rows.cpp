#include "features/menu_bar/editor/editor_rows.h"

#include <algorithm>

#include "core/keys/key_notation.h"
#include "core/localized_format.h"
#include "features/menu_bar/menu_bar_texts.h"

namespace menu_bar {

EditFavoriteMenuBarItemRow editRowFor(const FavoriteMenuBarItem& f, const std::string& separator, std::uint64_t id) {
  EditFavoriteMenuBarItemRow row;
  row.favorite = f;
  row.id = id;
  switch (static_cast<FavoriteType>(f.type)) {
    case FavoriteType::MenuItem:
      row.tooltip = menuPathText(f.menuArray, separator);
      if (!f.cmdChar.empty()) {
        if (f.cmdModifiers >= 0)
          row.shortCut1 = MyMethod::modifierGlyphsForMenuModifiers(static_cast<std::uint64_t>(f.cmdModifiers));
        row.shortCut2 = MyMethod::keyGlyphForKeyEquivalent(f.cmdChar);
      }
      row.icon = f.subMenu ? "MenuItemMenuTemplate" : "MenuItemTemplate";
      break;
    case FavoriteType::SendKey:
      row.shortCut1 = modifierGlyphsForFlags(static_cast<std::uint64_t>(f.cmdModifiers));
      row.shortCut2 = f.cmdChar;
      row.tooltip = core::localizedFormat(texts::kSendKeyTooltip, {row.shortCut1 + f.cmdChar});
      row.icon = "SendKeyTemplate";
      break;
    case FavoriteType::AppleScript:
      row.tooltip = core::localizedFormat(texts::kAppleScriptTooltip, {f.path});
      row.icon = "AppleScriptTemplate";
      break;
    case FavoriteType::Workflow:
      row.tooltip = core::localizedFormat(f.subMenu ? texts::kWorkflowInputTooltip : texts::kWorkflowTooltip, {f.path});
      row.icon = "AutomatorWorkflowTemplate";
      break;
    default: break;
  }
  return row;
}

void reorderEditFavoriteMenuBarItemList(std::vector<EditFavoriteMenuBarItemRow>& rows) {
  long counter = 1;
  for (EditFavoriteMenuBarItemRow& row : rows) {
    if (row.favorite.type >= 0 && row.favorite.type <= 3) row.index = std::to_string(counter++);
    else if (row.favorite.type == -1) row.index = "-";
  }
}

std::vector<std::size_t> moveEditRows(std::vector<EditFavoriteMenuBarItemRow>& rows, const std::set<std::size_t>& moved,
                                      std::size_t dropRow) {
  std::vector<EditFavoriteMenuBarItemRow> taken;
  std::size_t target = dropRow;
  for (std::size_t i : moved) {
    if (i >= rows.size()) continue;
    taken.push_back(rows[i]);
    if (i < dropRow && target > 0) --target;
  }
  for (auto it = moved.rbegin(); it != moved.rend(); ++it)
    if (*it < rows.size()) rows.erase(rows.begin() + static_cast<long>(*it));
  target = std::min(target, rows.size());
  rows.insert(rows.begin() + static_cast<long>(target), taken.begin(), taken.end());
  std::vector<std::size_t> placed;
  for (std::size_t i = 0; i < taken.size(); ++i) placed.push_back(target + i);
  return placed;
}

}  // namespace menu_bar
