// memory_after_closing.h: what a closing frees handed back to the system soon after any of the
// program's windows (a panel, a menu, an alert) hides, so that opening panels in turn does not
// leave the process larger each time.
#pragma once

class QApplication;

namespace app {

// From now on, a quarter of a second after the last of a run of windows hid, the allocator's free
// pages go back to the system. Lives as long as `application`.
void returnFreedMemoryAfterClosings(QApplication& application);

}  // namespace app
