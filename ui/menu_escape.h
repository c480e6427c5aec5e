// menu_escape.h: Escape closes an open menu also while modifier keys are held, as a person holding
// a switcher open (Alt for the window list, Alt and Super for the grid) presses it. Qt's menus take
// Escape only on its own. Installed once for the program at its start; main thread.
#pragma once

namespace ui {

// From now on, Escape pressed with modifier keys in any of the application's menus closes that
// menu (a submenu only itself, as Escape alone does). Installing it again changes nothing.
void closeMenusOnEscapeWithKeysHeld();

}  // namespace ui
