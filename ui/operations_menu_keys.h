// operations_menu_keys.h: the keys of an open operations menu, Zentile's and the settings
// application's add menus alike, and of Zentile's status menu. An alternate item stands in for the
// item before it while exactly its modifier keys are held, and a number key chooses the shown item
// that carries it (an alternate's number with the alternate's modifier keys). Qt menus know
// neither, so a filter on the menu does both. An item is an alternate when its property
// "zentileAlternate" is true, with its modifier flags in "zentileModifiers"; an item without
// alternates keeps the visibility its menu gives it. Main thread.
#pragma once

#include <QKeySequence>

#include "platform/keys.h"

class QMenu;

namespace ui {

// The Qt modifiers the keys of an item's modifier flags arrive with (ui/menu_item_keys.h).
Qt::KeyboardModifiers operationMenuQtModifiers(platform::ModifierFlags flags);
// Shows, in each run of an item and its alternates, the alternate whose keys are exactly
// `held`, else the item itself; a highlighted place stays highlighted with what it now shows.
void showOperationMenuAlternates(QMenu& menu, Qt::KeyboardModifiers held);
// Installs the filter once; the menu's alternates follow the held keys from its next opening on.
void installOperationMenuKeys(QMenu& menu);

}  // namespace ui
