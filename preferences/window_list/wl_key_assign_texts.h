// wl_key_assign_texts.h: the texts of the in-list key sheet (its rows' titles come from the shared
// key table), with the list the string-table test checks against the settings application's table.
#pragma once

#include <vector>

#include "core/localization.h"

namespace preferences::texts {

using core::TextKey;

inline constexpr TextKey kWLKeyAssignListName{"windowListString"};
inline constexpr TextKey kWLKeyAssignDescription{"descriptionString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignModifierKeys{"modifierKeysString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignEnterShift{"enterShiftString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignShortCutShift{"shortCutShiftString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignShortCutShiftBack{"shortCutShift0String_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignShortCutShiftJump{"shortCutShift1String_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignShortCutShiftIgnored{"shortCutShift2String_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignShortCutShiftNone{"shortCutShiftNoneString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignChangeOrderBetween{"changeOrderBetweenString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignChangeOrderAnd{"changeOrderAndString_PWLKeyAssignListViewController"};
// The list orders by their codes 0-5.
inline constexpr TextKey kWLKeyAssignOrders[] = {
    {"order0String_PWLKeyAssignListViewController"}, {"order1String_PWLKeyAssignListViewController"},
    {"order2String_PWLKeyAssignListViewController"}, {"order3String_PWLKeyAssignListViewController"},
    {"order4String_PWLKeyAssignListViewController"}, {"order5String_PWLKeyAssignListViewController"},
};
// The groups of rows.
inline constexpr TextKey kWLKeyAssignGroupList{"listGroupString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignGroupWindow{"windowGroupString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignGroupControls{"controlsGroupString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignGroupOrder{"orderGroupString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignGroupSpaces{"spacesGroupString_PWLKeyAssignListViewController"};
inline constexpr TextKey kWLKeyAssignGroupConditions{"conditionsGroupString_PWLKeyAssignListViewController"};

// Every key above and the 41 row titles (ChangeOrder12's is a format of the two orders).
std::vector<TextKey> wlKeyAssignTextKeys();

}  // namespace preferences::texts
