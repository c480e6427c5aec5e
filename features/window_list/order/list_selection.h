// list_selection.h: the item the window list selects when it opens: a window carried over from the
// previous-window panel or a hot corner, else by the opening hot key's selection mode (the second
// item, the active window, the window after it, or the previous window by the previous-window
// switcher's conditions), with the section and final fallbacks. Pure rules over the arranged items
// and the gathered records.
#pragma once

#include <cstdint>
#include <vector>

#include "features/window_list/gathering/active_window.h"
#include "features/window_list/gathering/sender_code.h"
#include "features/window_list/order/list_conditions.h"
#include "features/window_list/order/list_item.h"
#include "features/window_list/order/list_order.h"

namespace window_list {

struct InitialSelectionFacts {
  bool fromPreviousWindowPanel = false;
  std::int32_t senderCode = 0;
  std::int64_t previousWindowSelectedWindowID = 0;
  std::int32_t altType = 0;
  // The selection modes: TagWindowListSelectItem and the two alternatives with their switches.
  std::int32_t selectItem = 3;
  bool alt1SelectItemOn = false;
  std::int32_t alt1SelectItem = 3;
  bool alt2SelectItemOn = false;
  std::int32_t alt2SelectItem = 3;
  std::optional<ActiveWindowRecord> activeWindow;
  std::int32_t order = 0;
  OrderSettings orderSettings;
  PreviousWindowFlags previousWindow;  // mode 4's conditions
  std::int32_t activePid = 0;
};

struct InitialSelection {
  // The index to select (items.size() or more: none) ...
  std::size_t index = 0;
  // ... or, when set, the record whose item the conditions left out: add an item for it and select
  // that.
  WindowListWindowRecord* addRecord = nullptr;
};

InitialSelection initialSelection(const std::vector<WindowListItem>& items,
                                  std::vector<WindowListWindowRecord>& records, const InitialSelectionFacts& facts);

}  // namespace window_list
