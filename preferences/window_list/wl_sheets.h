// wl_sheets.h: the sheets the Window List pages open over the settings window. The basic page opens
// the in-list key assignment sheet; the search-field page its command list.
#pragma once

class QWidget;

namespace preferences {

// The in-list key assignment sheet over `window`.
void beginWindowListKeyAssignSheet(QWidget* window);

}  // namespace preferences
