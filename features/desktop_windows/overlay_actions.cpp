// overlay_actions.cpp: the actions on the overlay's selected window that place it or bring it to
// the front. Not built yet: each refuses, so the keys and menu entries that reach them beep.
#include "features/desktop_windows/desktop_windows_controller.h"

namespace desktop_windows {

bool DesktopWindowsController::hotKeyCycleWindowsSendWindowToFront() { return false; }

bool DesktopWindowsController::resizeRepositionWindow(const WindowOperation::OperationSender&) { return false; }

bool DesktopWindowsController::resizeRepositionWindowForKey(const platform::Event&) { return false; }

bool DesktopWindowsController::moveWindowBetweenDisplays(const WindowOperation::OperationSender&) { return false; }

bool DesktopWindowsController::moveWindowBetweenDisplaysForKey(const platform::Event&) { return false; }

}  // namespace desktop_windows
