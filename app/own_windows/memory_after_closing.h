// memory_after_closing.h: what a closing frees handed back to the system soon after any of the
// program's windows (a panel, a menu, an alert) hides, so that opening panels in turn does not
// leave the process larger each time.
#pragma once

class QApplication;

namespace app {

// From now on, a second after the last of a run of windows hid, the allocator's free pages go
// back to the system, and ten seconds after it the kept shared-memory segments of the window and
// screen reads, the hidden panels' backing stores and their picture memory as well, unless a window
// showed meanwhile. Lives as long as `application`.
void returnFreedMemoryAfterClosings(QApplication& application);

}  // namespace app
