// menu_bar_list_controls.cpp: see menu_bar_list_controls.h.
#include "features/menu_bar/menu_bar_list_controls.h"

#include <QPushButton>

#include "features/menu_bar/editor/favorite_editor.h"
#include "features/menu_bar/editor/item_sheet.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_log.h"

namespace menu_bar {

namespace {

struct SheetNames {
  SheetKind kind;
  std::string_view window, cancel, ok, action;
};
constexpr SheetNames kSheets[] = {
    {SheetKind::MenuItem, "favoriteItemMenuBarItemWindow", "favoriteItemMenuBarItemCancelButton",
     "favoriteItemMenuBarItemOKButton", "closeFavoriteItemMenuBarItemWindow:"},
    {SheetKind::SendKey, "favoriteItemSendKeyWindow", "favoriteItemSendKeyCancelButton", "favoriteItemSendKeyOKButton",
     "closeFavoriteItemSendKeyWindow:"},
    {SheetKind::AppleScript, "favoriteItemAppleScriptWindow", "favoriteItemAppleScriptCancelButton",
     "favoriteItemAppleScriptOKButton", "closeFavoriteItemAppleScriptWindow:"},
    {SheetKind::Workflow, "favoriteItemAutomatorWorkflowWindow", "favoriteItemAutomatorWorkflowCancelButton",
     "favoriteItemAutomatorWorkflowOKButton", "closeFavoriteItemAutomatorWorkflowWindow:"},
};

window_list::OwnPanelButtonState stateOf(const QPushButton* button) {
  return {button->text().toStdString(), button->isEnabled()};
}

}  // namespace

void MenuBarListControls::showMenuBarPopupRequest(const app::MenuBarPopupRequest& request) {
  controller_.showPopupMenuBarContextMenu(request);
}

void MenuBarListControls::showMenuBarPopupAtPointer() { controller_.showPopupMenuBarContextMenu(PopupPlain{}); }

const core::OwnWindow* MenuBarListControls::controlPanelWindow(std::string_view name) const {
  FavoriteEditor* editor = controller_.editor();
  if (!editor) return nullptr;
  if (name == "editFavoriteMenuBarItemPanel") return editor->panel();
  for (const SheetNames& s : kSheets)
    if (s.window == name) return editor->sheet(s.kind);
  return nullptr;
}

std::optional<window_list::OwnPanelButtonState> MenuBarListControls::controlPanelButton(std::string_view name) const {
  FavoriteEditor* editor = controller_.editor();
  if (!editor) return std::nullopt;
  if (name == "editFavoriteMenuBarItemOKButton") return stateOf(editor->okButton());
  for (const SheetNames& s : kSheets) {
    if (s.ok == name) return stateOf(editor->sheet(s.kind)->okButton());
    if (s.cancel == name) return stateOf(editor->sheet(s.kind)->cancelButton());
  }
  return std::nullopt;
}

void MenuBarListControls::sendControlPanelAction(std::string_view action, std::string_view button) {
  FavoriteEditor* editor = controller_.editor();
  if (!editor) return;
  if (action == "pushOKEditFavoriteMenuBarItem:") {
    editor->pushOKEditFavoriteMenuBarItem();
    return;
  }
  for (const SheetNames& s : kSheets) {
    if (s.action != action) continue;
    ItemSheet* sheet = editor->sheet(s.kind);
    // Only the sheet that shows answers; its OK acts as the button, any other sender cancels.
    if (!sheet->isVisible()) return;
    if (button == s.ok) sheet->pushOK();
    else sheet->cancel();
    return;
  }
  qCDebug(lcMenuBar) << "the window list asked the menu-bar tools for an unknown action"
                     << QString::fromUtf8(action.data(), static_cast<int>(action.size()));
}

}  // namespace menu_bar
