// system_panels.h: the system's modal alert and notice, open and save panels and status item, drawn with Qt
// for backends that have none of their own (X11 lends them to its user-interface services). Main
// thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui_services.h"

namespace ui {

// A modal message box with the request's buttons (the first the default) and suppression box. A
// request that does not take the focus (a message nobody asked for) is shown by showUnaskedMessage
// instead, and this returns at once, answering as closed unanswered.
platform::AlertResponse runAlert(const platform::AlertRequest& request);
// A message nobody asked for: modeless (every other window keeps its input, nothing waits for its
// answer), shown without taking the focus from the user's window (it takes it like any window
// once shown, at a click), and waiting to show while one of the program's own windows has the
// focus. It closes unanswered at its closer's close or as the program ends; returns at once. No
// suppression box: its state would reach nobody.
void showUnaskedMessage(const platform::AlertRequest& request);
// The same message as a notice: shown without blocking or taking the focus, above the normal
// windows, until a click answers it or its closer closes it; returns at once.
void showNotice(const platform::AlertRequest& request);
std::optional<std::vector<std::string>> runOpenPanel(const platform::OpenPanelRequest& request);
std::optional<std::string> runSavePanel(const platform::SavePanelRequest& request);
// An item of the desktop's status area (system tray), made even while no tray runs: it docks when
// one starts.
std::shared_ptr<platform::StatusItem> makeStatusItem();

}  // namespace ui
