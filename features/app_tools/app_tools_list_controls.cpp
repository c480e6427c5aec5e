// app_tools_list_controls.cpp: see app_tools_list_controls.h.
#include "features/app_tools/app_tools_list_controls.h"

#include <QPushButton>

#include "features/app_tools/app_tools_log.h"
#include "features/app_tools/application_controller.h"

namespace app_tools {

const core::OwnWindow* ApplicationToolsListControls::controlPanelWindow(std::string_view name) const {
  if (name == "quitAllAppWindow") return tools_.quitAllAppWindow();
  if (name == "relaunchAllAppWindow") return tools_.relaunchAllAppWindow();
  if (name == "rebootAppWindow") return tools_.rebootAppPanel();
  if (name == "offListOfQuitAllAppWindow") return tools_.offListOfQuitAllAppWindow();
  if (name == "hiddenListOfRebootAppWindow") return tools_.hiddenListOfRebootAppWindow();
  return nullptr;
}

std::optional<window_list::OwnPanelButtonState> ApplicationToolsListControls::controlPanelButton(
    std::string_view name) const {
  struct Named {
    std::string_view name;
    AppToolPanel* panel;
    bool ok;
  };
  const Named buttons[] = {
      {"quitAllAppOKButton", tools_.quitAllAppWindow(), true},
      {"quitAllAppCancelButton", tools_.quitAllAppWindow(), false},
      {"relaunchAllAppOKButton", tools_.relaunchAllAppWindow(), true},
      {"relaunchAllAppCancelButton", tools_.relaunchAllAppWindow(), false},
      {"rebootAppRebootButton", tools_.rebootAppPanel(), true},
      {"rebootAppCancelButton", tools_.rebootAppPanel(), false},
  };
  for (const Named& b : buttons) {
    if (b.name != name) continue;
    if (!b.panel) return std::nullopt;
    const QPushButton* button = b.ok ? b.panel->okButton() : b.panel->cancelButton();
    return window_list::OwnPanelButtonState{button->text().toStdString(), button->isEnabled()};
  }
  return std::nullopt;
}

void ApplicationToolsListControls::sendControlPanelAction(std::string_view action, std::string_view /*button*/) {
  if (action == "pushQuitAllAppOKButton:") tools_.pushQuitAllAppOKButton();
  else if (action == "pushQuitAllAppCancelButton:") tools_.pushQuitAllAppCancelButton();
  else if (action == "pushRelaunchAllAppOKButton:") tools_.pushRelaunchAllAppOKButton();
  else if (action == "pushRelaunchAllAppCancelButton:") tools_.pushRelaunchAllAppCancelButton();
  else if (action == "pushRebootAppRebootButton:") tools_.pushRebootAppRebootButton();
  else if (action == "pushRebootAppCancelButton:") tools_.pushRebootAppCancelButton();
  else if (action == "closeOffListOfQuitAllApp:") tools_.closeOffListOfQuitAllApp();
  else if (action == "closeHiddenListOfRebootApp:") tools_.closeHiddenListOfRebootApp();
  else
    qCDebug(lcAppTools) << "the window list asked the application tools for an unknown action"
                        << QString::fromUtf8(action.data(), static_cast<int>(action.size()));
}

}  // namespace app_tools
