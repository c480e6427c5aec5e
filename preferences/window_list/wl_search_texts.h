// wl_search_texts.h: the texts of the search-field page and of its command list sheet (the commands'
// descriptions come from the shared command table), with the list the string-table test checks
// against the settings application's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

inline constexpr TextKey kWLSearchDescription{"descriptionString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchIn{"searchInString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchSpaceNumber{"spaceNumberString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchSpaceNumberActive{"spaceNumberActiveString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchSpaceNumberFullscreen{"spaceNumberFullscreenString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchAppName{"applicationNameString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchAppNameActive{"applicationNameActiveString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchWindowTitle{"windowTitleString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchLatin{"transformToLatinString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchForwardMatch{"forwardMatchString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchFirstResponder{"firstResponderString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchSpecialPrefix{"specialPrefixString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchCommandPrefix{"commandPrefixString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchAllPrefix{"allWindowTargetString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchActivePrefix{"activeSpaceTargetString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchAllSuffix{"allWindowTargetSuffixString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchActiveSuffix{"activeSpaceTargetSuffixString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchCommandList{"commandListString_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchRefused{"alertMeassageFormatString_PWLSearchFieldViewController", 1};
inline constexpr TextKey kWLSearchInformative1{"alertInformative1_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchInformative2{"alertInformative2_PWLSearchFieldViewController"};
inline constexpr TextKey kWLSearchOrderAlert{"orderAlertString_PWLSearchFieldViewController", 1};
inline constexpr TextKey kWLSearchAllAlert{"allAlertString_PWLSearchFieldViewController", 1};
inline constexpr TextKey kWLSearchActiveAlert{"activeAlertString_PWLSearchFieldViewController", 1};
inline constexpr TextKey kWLSearchMoveHere{"deleteAboveString_PKeyAssignListViewController"};
inline constexpr TextKey kWLSearchSetCharacter{"setCharacterFormatString", 1};

inline constexpr TextKey kWLCommandListTitle{"titleString_PWLCommandListViewController"};
inline constexpr TextKey kWLCommandListDescription{"descriptionString_PWLCommandListViewController"};
inline constexpr TextKey kWLCommandColumn{"commandColumnString_PWLCommandListViewController"};
inline constexpr TextKey kWLCommandClippedColumn{"clippedColumnString_PWLCommandListViewController"};
inline constexpr TextKey kWLCommandDescriptionColumn{"descriptionColumnString_PWLCommandListViewController"};

// Every key above and the sixteen commands' descriptions.
std::vector<TextKey> wlSearchTextKeys();

}  // namespace preferences::texts
