// model_running_flags.h: ModelRunningFlags, the part of Model that says which feature is busy.
// Each flag is set and cleared by the one feature named beside it; the others only read it, and a
// feature about to open a panel, move a window or post events tests them first and steps back (or
// beeps) while another is busy. The application shell's hot-key hub reads them all to arbitrate.
//
// Threads: atomic; the owning feature writes on the main thread, any thread may read.
#pragma once

#include <atomic>

namespace core {

class ModelRunningFlags {
 public:
  // Set by the application shell or the window list while switching to a chosen window; the
  // commands that move, focus or send back a window refuse to start while it is set.
  std::atomic<bool> changingWindow{false};
  // Set by the hot corners' thumbnail strip or the send-to-back command while an application comes
  // forward; cleared by Model's bring-forward timer (startCycleWindowsChangeWindow).
  std::atomic<bool> cycleWindowsChangingWindow{false};
  // Set by Model's pointer move (executeMouseMove) while it glides; read by the features that follow
  // the pointer.
  std::atomic<bool> runningMouseMove{false};
  // Set by the application shell while it handles a space change; read by the window tracking.
  std::atomic<bool> runningDidSpaceChange{false};
  // Set by the window list while it (or one of its previous-window switchers) is open; read by the
  // pointer move (which then warps instead of posting events) and by every feature that opens a panel.
  std::atomic<bool> runningOpenWindowList{false};
  // Set by whichever feature opens a context menu; cleared by Model's context-menu guard
  // (popupContextMenuDidClose); read by every feature that opens a panel or a menu.
  std::atomic<bool> runningShowPopupContextMenu{false};
  // Set by the desktop-windows overlay while it is open; read like runningOpenWindowList.
  std::atomic<bool> runningHotKeyCycleWindows{false};
  // Set by the window operations' split assist while it is open; read by the hot-key hub and every
  // feature that opens a panel.
  std::atomic<bool> runningWindowOperationAssist{false};
  // Set by the Stage Manager stage switcher while it is open; read by the hot-key hub.
  std::atomic<bool> runningStageManagerSwitchStage{false};
};

}  // namespace core
