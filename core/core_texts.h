// core_texts.h: the localisation keys the core looks up, as constants its code uses, and the lists
// the string-table test checks against the shipped tables. A core function that looks a new text
// up adds its key here and to the matching list.
#pragma once

#include <vector>

#include "core/localization.h"

namespace core::texts {

// The Space bar's name where a key is shown (key equivalents, key assignments).
inline constexpr TextKey kSpace{"spaceString"};
// The button that acknowledges an alert or a popover, in either program.
inline constexpr TextKey kOK{"OK"};

// The tooltips of the add, remove, move-up and move-down buttons of list editors, in Model's order.
inline constexpr TextKey kModelTooltips[6] = {
    {"addAppTooltipString_Model"},     {"removeAppTooltipString_Model"}, {"addItemTooltipString_Model"},
    {"removeItemTooltipString_Model"}, {"itemUpTooltipString_Model"},    {"itemDownTooltipString_Model"},
};

// The texts of the utilities both programs use: key names, the OK button and every window-operation title of
// the operation catalogue (by number and by menu tag).
std::vector<TextKey> sharedUtilityTextKeys();
// The texts of Model, which only Zentile has.
std::vector<TextKey> modelTextKeys();

}  // namespace core::texts
