// list_arbitration.h: what the window list's openings (its hot keys, the previous-window switches)
// ask the shell's arbitration (app/services/arbitration.h): every panel but the list's own.
#pragma once

#include "app/services/arbitration.h"

namespace window_list {

inline const app::Asker kListOpeningAsker{.name = "windowList"};

}  // namespace window_list
