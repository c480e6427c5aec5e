#include "preferences/window_list/wl_search_texts.h"

#include "settings/window_list_commands.h"

namespace preferences::texts {

std::vector<TextKey> wlSearchTextKeys() {
  std::vector<TextKey> keys = {
      kWLSearchDescription,
      kWLSearchIn,
      kWLSearchSpaceNumber,
      kWLSearchSpaceNumberActive,
      kWLSearchSpaceNumberFullscreen,
      kWLSearchAppName,
      kWLSearchAppNameActive,
      kWLSearchWindowTitle,
      kWLSearchLatin,
      kWLSearchForwardMatch,
      kWLSearchFirstResponder,
      kWLSearchSpecialPrefix,
      kWLSearchCommandPrefix,
      kWLSearchAllPrefix,
      kWLSearchActivePrefix,
      kWLSearchAllSuffix,
      kWLSearchActiveSuffix,
      kWLSearchCommandList,
      kWLSearchRefused,
      kWLSearchInformative1,
      kWLSearchInformative2,
      kWLSearchOrderAlert,
      kWLSearchAllAlert,
      kWLSearchActiveAlert,
      kWLSearchMoveHere,
      kWLSearchSetCharacter,
      kWLCommandListTitle,
      kWLCommandListDescription,
      kWLCommandColumn,
      kWLCommandClippedColumn,
      kWLCommandDescriptionColumn,
  };
  for (const auto& row : settings::windowListCommandRows()) keys.push_back({row.descriptionKey, 0});
  return keys;
}

}  // namespace preferences::texts
