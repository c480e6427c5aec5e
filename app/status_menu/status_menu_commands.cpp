// status_menu_commands.cpp: the status menu as the delegate runs it: what its opening and closing
// set up, the validation inputs it reads, and its commands: those handed to a feature controller,
// the screenshot, and the per-application list toggle.
#include <QAction>
#include <QMenu>
#include <string>

#include "app/app_log.h"
#include "app/app_texts.h"
#include "app/orvan_app_delegate.h"
#include "core/drawing/text.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "platform/accessibility.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

std::string withoutExtensionOf(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

platform::PlistValue appListValue(const core::AppList& list) {
  return list ? platform::PlistValue::array(*list) : platform::PlistValue();
}

bool isVisiblePanel(const core::OwnWindow* panel) { return panel && panel->isVisible(); }

}  // namespace

void OrvanAppDelegate::addRemoveExclusionList(AppListKind kind, const std::optional<StatusMenuAppTarget>& target) {
  const char* key = appListSettingsKey(kind);
  auto& store = preferences_.store();
  // The list as stored; the rules treat anything but an array as an empty list.
  const auto list = toggledAppList(kind, store.object(key), target, platform::workspace().homeDirectory());
  if (!list) return;
  store.set(key, platform::PlistValue::array(*list));
  store.synchronize();
  // The settings application's list pane reloads from the store it has just been written to.
  const int pid = model_.orvanPreferencesPID.load();
  if (pid >= 1) platform::distributedCenter().post(appListReloadNotification(kind), std::to_string(pid), {}, true);
}

StatusMenuState OrvanAppDelegate::currentStatusMenuState() const {
  StatusMenuState s;
  s.launched = model_.orvanLaunched;
  s.runningOpenWindowList = model_.runningOpenWindowList;
  s.runningHotKeyCycleWindows = model_.runningHotKeyCycleWindows;
  s.runningWindowOperationAssist = model_.runningWindowOperationAssist;
  s.changingWindow = model_.changingWindow;
  s.notBuilt = env_.notBuiltStatusMenuItems;
  s.dockPresent = platform::dock().present();
  s.windowShadows = platform::windowServer().windowsHaveShadows();
  if (auto* tweak = controllers_.windowOperationTweakController)
    s.tweakPanelVisible = isVisiblePanel(tweak->windowOperationTweakPanel());
  if (auto* warp = controllers_.warpMouseCursorController)
    s.warpPanelVisible = isVisiblePanel(warp->warpMouseCursorPanel());
  if (auto* list = controllers_.windowListController) {
    if (s.runningOpenWindowList) {
      s.windowListSelectionMayBeFavorite = list->windowListValidateMenuItem(1);
      s.windowListSelectionHasImage = list->windowListValidateMenuItem(2);
    }
    s.favoriteRecordExists =
        list->withFavoriteWindowDict([&s](FavoriteWindowRecord& record) { s.favoriteHasElement = record.hasElement; });
  }
  return s;
}

FavoriteItemView OrvanAppDelegate::favoriteItemView(const QFont& font) {
  FavoriteItemView view;
  view.title = core::localizedString(texts::kNotSet);
  auto* list = controllers_.windowListController;
  if (!list) return view;
  auto& workspace = platform::workspace();
  list->withFavoriteWindowDict([&](FavoriteWindowRecord& record) {
    QImage icon = record.path.empty() ? QImage() : workspace.iconForFile(record.path);
    if (icon.isNull()) {
      icon = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
      icon.fill(Qt::transparent);
    }
    view.icon = QIcon(QPixmap::fromImage(icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    std::optional<std::string> title = record.title;
    if (record.number > 0) {
      // The window's current title, when the window server still knows the window.
      auto& server = platform::windowServer();
      std::optional<std::string> current;
      const auto infos = server.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, record.number);
      if (!infos.empty()) {
        current = infos.front().name;
      } else {
        platform::PlistValue value;
        if (server.copyWindowProperty(record.number, "kCGSWindowTitle", value) == platform::CGError::Success &&
            value.kind() == platform::PlistValue::Kind::String)
          current = value.toString();
      }
      if (current && !current->empty() && current != record.title) {
        record.title = current;
        title = current;
      }
    }
    const std::string appName =
        record.path.empty() ? std::string() : withoutExtensionOf(workspace.displayNameAtPath(record.path));
    const QString text = QString::fromStdString(favoriteWindowDisplayText(title, appName));
    view.title = MyMethod::limitLengthString(text, 350, font).toStdString();
    view.enabled = record.hasElement;
  });
  return view;
}

void OrvanAppDelegate::statusMenuWillOpen() {
  if (!model_.orvanLaunched) return;
  isStatusMenuOpen_ = true;
  if (auto* engine = controllers_.windowOperationController) {
    // The operations submenu looks up its target window again when it next opens.
    engine->setWindowOperationWindowFlag(false);
    const bool warpVisible = controllers_.warpMouseCursorController &&
                             isVisiblePanel(controllers_.warpMouseCursorController->warpMouseCursorPanel());
    engine->setWindowOperationMenuItemEnabled(!model_.runningOpenWindowList && !model_.runningWindowOperationAssist &&
                                              !warpVisible);
  }
  auto& workspace = platform::workspace();
  const auto front = workspace.frontmostApplication();
  const int pid = front ? front->pid : 0;
  const std::string path = front ? front->bundlePath : std::string();
  std::string name = path.empty() ? std::string() : withoutExtensionOf(workspace.displayNameAtPath(path));
  if (name.empty() && front) name = front->localizedName;
  if (auto* tools = controllers_.applicationController) {
    tools->applicationMenuWillOpen(name, pid);
    tools->validateStatusMenuItems();
  }
  std::optional<StatusMenuAppTarget> target;
  if (!name.empty() && !path.empty()) target = StatusMenuAppTarget{name, path, std::nullopt};
  for (auto item : {StatusMenuItem::DeactivateAppExclusion, StatusMenuItem::DockOnOff,
                    StatusMenuItem::AutoResizeRepositionExclusion})
    statusMenu_->setTarget(item, target);
  // Rebuilt the first time it opens.
  if (QMenu* recent = statusMenu_->recentlyMinimizedWindowMenu()) recent->clear();
}

void OrvanAppDelegate::statusMenuDidClose() {
  if (!model_.orvanLaunched) return;
  if (auto* engine = controllers_.windowOperationController) engine->setWindowOperationWindowFlag(false);
  QMenu* recent = statusMenu_->recentlyMinimizedWindowMenu();
  if (recent && !recent->isEmpty()) {
    // Emptied on a later turn, so a chosen window's action still finds its item.
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired() && statusMenu_) statusMenu_->recentlyMinimizedWindowMenu()->clear();
    });
  }
  isStatusMenuOpen_ = false;
  if (model_.runningOpenWindowList) {
    if (auto* list = controllers_.windowListController) list->windowListMenuDidClose(0);
  } else if (model_.runningHotKeyCycleWindows) {
    if (auto* desktop = controllers_.desktopWindowsController) desktop->hotKeyCycleWindowsMenuDidClose();
  }
}

void OrvanAppDelegate::fillRecentlyMinimizedWindowMenu(QMenu& menu) {
  const auto front = platform::workspace().frontmostApplication();
  updateRecentlyMinimizedWindowMenu(menu, front ? front->pid : 0,
                                    preferences_.FlagRecentlyMinimizedWindowMenuShowAll());
}

void OrvanAppDelegate::performStatusMenuCommand(StatusMenuItem sender,
                                                const std::optional<StatusMenuAppTarget>& target) {
  using I = StatusMenuItem;
  switch (sender) {
    case I::WindowList:
      if (auto* list = controllers_.windowListController) list->openWindowList(true);
      return;
    case I::DesktopWindows:
      if (auto* desktop = controllers_.desktopWindowsController) desktop->hotKeyCycleWindowsFromMenu();
      return;
    case I::WindowOperationAssist:
      if (auto* assist = controllers_.windowOperationAssistController) assist->windowOperationAssistFromMenu();
      return;
    case I::FavoriteWindowSuper:
    case I::FavoriteWindow:
    case I::FavoriteWindowReplace:
    case I::FavoriteWindowClear: return executeFavoriteWindow(sender);
    case I::Screenshot:
    case I::ScreenshotWithShadow: return screenshot(sender);
    case I::SendWindowToBack: return executeSendWindowToBack();
    case I::DeactivateAppExclusion: return addRemoveExclusionList(AppListKind::NotDeactivateApp, target);
    case I::DockOnOff: return addRemoveExclusionList(AppListKind::AutoHideDock, target);
    case I::AutoResizeRepositionExclusion: return addRemoveExclusionList(AppListKind::NotResizeReposition, target);
    case I::About: return openAboutPanel();
    case I::Preferences: return openPreferences();
    case I::Quit:
      if (env_.terminate) env_.terminate();
      return;
    default: return;
  }
}

void OrvanAppDelegate::executeFavoriteWindow(StatusMenuItem sender) {
  auto* list = controllers_.windowListController;
  if (!list) return;
  switch (sender) {
    case StatusMenuItem::FavoriteWindowSuper:
    case StatusMenuItem::FavoriteWindow: return list->showFavoriteWindow();
    case StatusMenuItem::FavoriteWindowReplace: return list->replaceFavoriteWindow();
    case StatusMenuItem::FavoriteWindowClear: return list->clearFavoriteWindow();
    default: return;
  }
}

void OrvanAppDelegate::screenshot(StatusMenuItem sender) {
  if (model_.runningOpenWindowList) {
    // The list's selected window; the with-shadow item has no such counterpart.
    if (sender == StatusMenuItem::Screenshot)
      if (auto* list = controllers_.windowListController) list->windowListScreenShot();
    return;
  }
  screenshotWindow(sender == StatusMenuItem::ScreenshotWithShadow);
}

void OrvanAppDelegate::executeSendWindowToBack() {
  // After the menu has closed and focus has returned to the window.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive] {
    if (alive.expired()) return;
    if (auto* mouse = controllers_.mouseOperationController) mouse->sendWindowToBackmost();
  });
}

std::unique_ptr<StatusMenu> OrvanAppDelegate::makeStatusMenu() {
  StatusMenu::Hooks hooks;
  hooks.state = [this] { return currentStatusMenuState(); };
  hooks.willOpen = [this] { statusMenuWillOpen(); };
  hooks.didClose = [this] { statusMenuDidClose(); };
  hooks.choose = [this](StatusMenuItem item, const std::optional<StatusMenuAppTarget>& target) {
    performStatusMenuCommand(item, target);
  };
  hooks.perAppItem = [this](StatusMenuItem item, const std::optional<StatusMenuAppTarget>& target) {
    const std::string home = platform::workspace().homeDirectory();
    auto title = [this](StatusMenuItem behaviour) {
      QAction* a = statusMenu_ ? statusMenu_->action(behaviour) : nullptr;
      return a ? a->text().toStdString() : std::string();
    };
    switch (item) {
      case StatusMenuItem::DeactivateAppExclusion:
        return validateExclusionItem(title(StatusMenuItem::DeactivateApp), target,
                                     appListValue(model_.NotDeactivateAppList()), home);
      case StatusMenuItem::AutoResizeRepositionExclusion:
        return validateExclusionItem(title(StatusMenuItem::AutoResizeReposition), target,
                                     appListValue(model_.NotResizeRepositionAppList()), home);
      default:
        return validateDockItem(title(StatusMenuItem::Dock), target, appListValue(model_.AutoHideDockAppList()),
                                preferences_.FlagDefaultAutomaticallyHideTheDock(), home);
    }
  };
  hooks.favoriteItem = [this](const QFont& font) { return favoriteItemView(font); };
  hooks.recentlyMinimizedWillOpen = [this](QMenu& menu) {
    if (menu.isEmpty()) fillRecentlyMinimizedWindowMenu(menu);
  };
  auto menu = std::make_unique<StatusMenu>(std::move(hooks));
  menu->addFeatureMenu(env_.windowOperationMenu);
  if (auto* tools = controllers_.applicationController) menu->addFeatureItems(tools->statusMenuItems());
  return menu;
}

}  // namespace app
