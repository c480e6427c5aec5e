#include "preferences/window_list/wl_key_assign_texts.h"

#include "settings/window_list_key_assignments.h"

namespace preferences::texts {

std::vector<TextKey> wlKeyAssignTextKeys() {
  std::vector<TextKey> keys = {
      kWLKeyAssignListName,           kWLKeyAssignDescription,          kWLKeyAssignModifierKeys,
      kWLKeyAssignEnterShift,         kWLKeyAssignShortCutShift,        kWLKeyAssignShortCutShiftBack,
      kWLKeyAssignShortCutShiftJump,  kWLKeyAssignShortCutShiftIgnored, kWLKeyAssignShortCutShiftNone,
      kWLKeyAssignChangeOrderBetween, kWLKeyAssignChangeOrderAnd,       kWLKeyAssignGroupList,
      kWLKeyAssignGroupWindow,        kWLKeyAssignGroupControls,        kWLKeyAssignGroupOrder,
      kWLKeyAssignGroupSpaces,        kWLKeyAssignGroupConditions,
  };
  for (const TextKey& order : kWLKeyAssignOrders) keys.push_back(order);
  for (const auto& row : settings::windowListKeyAssignRows())
    keys.push_back({row.titleKey, row.action == settings::WindowListKeyAction::ChangeOrder12 ? 2 : 0});
  return keys;
}

}  // namespace preferences::texts
