// own_panel_controls.cpp: the own panels' table of control buttons.
#include "features/window_list/controls/own_panel_controls.h"

#include <string_view>

#include "core/localization.h"
#include "features/window_list/controls/list_control_texts.h"

namespace window_list {
namespace {

// Buttons 2 and 3 named by the owner (either may be absent: "").
OwnPanelControlButtons namedButtons(const OwnPanelControlHooks& owner, std::string_view b2, std::string_view b3) {
  OwnPanelControlButtons out;
  if (!b2.empty()) out[1] = owner.controlPanelButton(b2);
  if (!b3.empty()) out[2] = owner.controlPanelButton(b3);
  return out;
}

OwnPanelControlButtons onlyButton3(const core::TextKey& title) {
  OwnPanelControlButtons out;
  out[2] = OwnPanelButtonState{core::localizedString(title), true};
  return out;
}

// Button 3 takes the alert's first button, 2 its second, 1 its third.
OwnPanelControlButtons alertButtons(const OwnPanelControlHooks& owner, std::string_view alert) {
  OwnPanelControlButtons out;
  const std::vector<OwnPanelButtonState> buttons = owner.controlPanelAlertButtons(alert);
  for (std::size_t i = 0; i < buttons.size() && i < 3; ++i) out[2 - i] = buttons[i];
  return out;
}

bool isWindow(const OwnPanelControlHooks* owner, const core::OwnWindow* w, std::string_view name) {
  return owner && w && owner->controlPanelWindow(name) == w;
}

bool isAlertWindow(const OwnPanelControlHooks& owner, const core::OwnWindow* w, std::string_view alert) {
  return w && owner.controlPanelAlertWindow(alert) == w;
}

}  // namespace

OwnPanelControlButtons ownPanelControlButtons(const WindowListControlHooks& hooks, const core::OwnWindow* w) {
  if (!w || (!w->isVisible() && !w->isMiniaturized())) return {};
  const core::OwnWindow* sheet = w->attachedSheet();
  const core::OwnWindow* inner = sheet ? (sheet->attachedSheet() ? sheet->attachedSheet() : sheet) : nullptr;
  if (inner && hooks.savePanels && hooks.savePanels->isSavePanel(*inner)) return onlyButton3(texts::kControlCancel);

  if (const OwnPanelControlHooks* tools = hooks.applicationTools) {
    if (isWindow(tools, w, "quitAllAppWindow")) {
      return sheet ? onlyButton3(texts::kControlClose)
                   : namedButtons(*tools, "quitAllAppCancelButton", "quitAllAppOKButton");
    }
    if (isWindow(tools, w, "relaunchAllAppWindow"))
      return namedButtons(*tools, "relaunchAllAppCancelButton", "relaunchAllAppOKButton");
    if (isWindow(tools, w, "rebootAppWindow")) {
      return sheet ? onlyButton3(texts::kControlClose)
                   : namedButtons(*tools, "rebootAppCancelButton", "rebootAppRebootButton");
    }
  }
  if (const OwnPanelControlHooks* menuBar = hooks.menuBar; isWindow(menuBar, w, "editFavoriteMenuBarItemPanel")) {
    if (!sheet) return namedButtons(*menuBar, "", "editFavoriteMenuBarItemOKButton");
    static constexpr std::string_view kSheets[][3] = {
        {"favoriteItemMenuBarItemWindow", "favoriteItemMenuBarItemCancelButton", "favoriteItemMenuBarItemOKButton"},
        {"favoriteItemSendKeyWindow", "favoriteItemSendKeyCancelButton", "favoriteItemSendKeyOKButton"},
        {"favoriteItemAppleScriptWindow", "favoriteItemAppleScriptCancelButton", "favoriteItemAppleScriptOKButton"},
        {"favoriteItemAutomatorWorkflowWindow", "favoriteItemAutomatorWorkflowCancelButton",
         "favoriteItemAutomatorWorkflowOKButton"},
    };
    for (const auto& row : kSheets)
      if (isWindow(menuBar, sheet, row[0])) return namedButtons(*menuBar, row[1], row[2]);
    if (isAlertWindow(*menuBar, sheet, "editFavoriteMenuBarItemCloseAlert"))
      return alertButtons(*menuBar, "editFavoriteMenuBarItemCloseAlert");
    return {};
  }
  if (const OwnPanelControlHooks* presets = hooks.windowOperation;
      isWindow(presets, w, "editWindowOperationPresetItemPanel")) {
    if (!sheet) return namedButtons(*presets, "", "editWindowOperationPresetItemItemOKButton");
    if (isWindow(presets, sheet, "windowOperationPresetItemWindow"))
      return namedButtons(*presets, "windowOperationPresetItemCancelButton", "windowOperationPresetItemOKButton");
    if (isAlertWindow(*presets, sheet, "editWindowOperationPresetItemCloseAlert"))
      return alertButtons(*presets, "editWindowOperationPresetItemCloseAlert");
  }
  return {};
}

}  // namespace window_list
