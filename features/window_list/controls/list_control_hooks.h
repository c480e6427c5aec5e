// list_control_hooks.h: what the control row reaches of features that are not the window list's:
// the panels of the application tools (quit, relaunch and restart), of the menu-bar favourite editor
// and of the preset editor, Zentile's save panels, the video player's seek scripts and the
// menu-bar pop-up. Each feature
// implements its small interface and hands it to the list controller (non-owning pointers); while a
// pointer is null the row offers nothing for that feature's panels. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/controllers/menu_bar.h"
#include "core/model/own_window.h"

namespace window_list {

// A push button of one of Zentile's own panels, as the row shows it.
struct OwnPanelButtonState {
  std::string title;
  bool enabled = false;
};

// The panels of one feature, named as their owner names them: windows and sheets
// ("quitAllAppWindow", "favoriteItemSendKeyWindow"), buttons ("quitAllAppCancelButton"), alerts
// ("editFavoriteMenuBarItemCloseAlert").
class OwnPanelControlHooks {
 public:
  virtual ~OwnPanelControlHooks() = default;
  // The window or sheet of that name; null when it does not exist (yet).
  virtual const core::OwnWindow* controlPanelWindow(std::string_view name) const = 0;
  // The button of that name; nothing when it does not exist.
  virtual std::optional<OwnPanelButtonState> controlPanelButton(std::string_view name) const = 0;
  // Sends the owner's action `action` ("pushQuitAllAppCancelButton:") with the named button as sender.
  virtual void sendControlPanelAction(std::string_view action, std::string_view button) = 0;
  // An alert's window (null when the alert does not exist) and its buttons in the alert's own order
  // (the first is its rightmost, default button).
  virtual const core::OwnWindow* controlPanelAlertWindow(std::string_view /*alert*/) const { return nullptr; }
  virtual std::vector<OwnPanelButtonState> controlPanelAlertButtons(std::string_view /*alert*/) const { return {}; }
  // Clicks the alert's button `index` (0 the first).
  virtual void performControlPanelAlertClick(std::string_view /*alert*/, std::size_t /*index*/) {}
};

// Zentile's save (and open) panels shown as sheets.
class SavePanelControlHooks {
 public:
  virtual ~SavePanelControlHooks() = default;
  virtual bool isSavePanel(const core::OwnWindow& sheet) const = 0;
  // The panel's cancel.
  virtual void cancelSavePanel(const core::OwnWindow& sheet) = 0;
};

// The video player control feature.
class QuickTimePlayerControlHooks {
 public:
  virtual ~QuickTimePlayerControlHooks() = default;
  // Its master switch.
  virtual bool FlagQuickTimePlayer() const = 0;
  // The script for a document's window: mode 1 seek back, 2 play backwards faster, 3 seek ahead,
  // 4 play forwards faster; "" for another mode.
  virtual std::string quickTimePlayerWindowList(std::int32_t mode, std::int32_t windowID) const = 0;
};

// The menu-bar tools' pop-up of the selected window's application: at a place, or at the pointer.
class MenuBarPopupHooks {
 public:
  virtual ~MenuBarPopupHooks() = default;
  virtual void showMenuBarPopupRequest(const app::MenuBarPopupRequest& request) = 0;
  virtual void showMenuBarPopupAtPointer() = 0;
};

struct WindowListControlHooks {
  OwnPanelControlHooks* applicationTools = nullptr;  // quit all, relaunch all, restart
  OwnPanelControlHooks* menuBar = nullptr;           // the menu-bar favourite editor
  OwnPanelControlHooks* windowOperation = nullptr;   // the preset editor
  SavePanelControlHooks* savePanels = nullptr;
  QuickTimePlayerControlHooks* quickTimePlayer = nullptr;
  MenuBarPopupHooks* menuBarPopup = nullptr;
};

}  // namespace window_list
