// status_menu_items.cpp: the delegate's on/off switches, each bound to its settings key, and the
// two status items they show or remove: the main item with the status menu, and the
// recently-minimised item whose menu lists the recently minimised windows.
#include <QMenu>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/window_server.h"

namespace app {

void OrvanAppDelegate::setSettingsSwitch(const std::string& key, bool value) {
  auto apply = [&](bool& field) {
    if (field == value) return false;
    field = value;
    return true;
  };
  if (key == "FlagMenuDoNotShowInMenuBar") {
    if (!apply(flagMenuDoNotShowInMenuBar_)) return;
    if (value && statusItem_) {
      statusItem_->setMenu(nullptr);
      statusItem_.reset();
      // The message of a missing tray goes with the icon it spoke of.
      statusItemPlaceWatch_.reset();
    } else if (!value && !statusItem_) {
      setupStatusItem();
    }
  } else if (key == "FlagDisableSystemKeyboardShortcut") {
    if (!apply(flagDisableSystemKeyboardShortcut_)) return;
    platform::windowServer().setSymbolicHotKeyEnabled(1, !value);
    platform::windowServer().setSymbolicHotKeyEnabled(2, !value);
  } else if (key == "FlagDock") {
    if (!apply(flagDock_)) return;
    enableDock();
  } else if (key == "FlagAutoResizeReposition") {
    if (!apply(flagAutoResizeReposition_)) return;
    enableAutoResizeReposition();
  } else if (key == "FlagDeactivateApp") {
    if (!apply(flagDeactivateApp_)) return;
    enableDeactivateApp();
  } else if (key == "FlagModifierFlagDoublePress") {
    if (!apply(flagModifierFlagDoublePress_)) return;
    enableModifierFlagDoublePress();
  } else if (key == "FlagRecentlyMinimizedWindowMenuShowInMenuBar") {
    if (!apply(flagRecentlyMinimizedWindowMenuShowInMenuBar_)) return;
    if (value && !recentlyMinimizedWindowStatusItem_) {
      updateRecentlyMinimizedWindowStatusItem();
    } else if (!value && recentlyMinimizedWindowStatusItem_) {
      recentlyMinimizedWindowStatusItem_->setMenu(nullptr);
      recentlyMinimizedWindowStatusItem_.reset();
    }
  }
}

void OrvanAppDelegate::updateRecentlyMinimizedWindowStatusItem() {
  recentlyMinimizedWindowStatusItem_ = platform::uiServices().createStatusItem();
  // Each item gets a new, empty menu; the old one goes once no item shows it.
  RecentlyMinimizedWindowStatusMenu::Hooks hooks;
  hooks.state = [this] { return currentStatusMenuState(); };
  hooks.fill = [this](QMenu& menu) { fillRecentlyMinimizedWindowMenu(menu); };
  std::weak_ptr<int> alive = alive_;
  hooks.later = [alive](std::function<void()> work) {
    platform::runtime().async([alive, work = std::move(work)] {
      if (!alive.expired()) work();
    });
  };
  recentlyMinimizedWindowStatusMenu_ = std::make_unique<RecentlyMinimizedWindowStatusMenu>(std::move(hooks));
  if (!recentlyMinimizedWindowStatusItem_) return;
  recentlyMinimizedWindowStatusItem_->setMenu(recentlyMinimizedWindowStatusMenu_->menu());
  recentlyMinimizedWindowStatusItem_->setImage(ui::statusItemTrayImage(ui::statusItemTemplateImage(
      MyMethod::systemVersion() >= MyMethod::kSystemVersion11 ? "RecentlyMinimizedWindowIcon11Template"
                                                              : "RecentlyMinimizedWindowIconTemplate")));
  recentlyMinimizedWindowStatusItem_->setVisible(true);
}

}  // namespace app
