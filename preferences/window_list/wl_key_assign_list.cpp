#include "preferences/preferences_log.h"
#include "preferences/window_list/wl_sheets.h"

namespace preferences {

void beginWindowListKeyAssignSheet(QWidget*) { qCWarning(lcPreferences) << "the in-list key sheet is not built yet"; }

}  // namespace preferences
