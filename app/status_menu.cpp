// status_menu.cpp: see status_menu.h.
#include "app/status_menu.h"

#include <QAction>
#include <QMenu>

#include "app/app_texts.h"
#include "core/localization.h"

namespace app {

StatusMenu::StatusMenu(Hooks hooks) : hooks_(std::move(hooks)), menu_(std::make_unique<QMenu>()) {
  using I = StatusMenuItem;
  auto add = [this](QMenu* into, StatusMenuItem item, const core::TextKey& title, StatusMenuKind kind) {
    QAction* a = into->addAction(QString::fromStdString(core::localizedString(title)));
    actions_[item] = a;
    kinds_[item] = kind;
    QObject::connect(a, &QAction::triggered, [this, item] {
      if (hooks_.choose) hooks_.choose(item);
    });
    return a;
  };
  const auto S = StatusMenuKind::StatusMenu;
  add(menu_.get(), I::WindowList, texts::kMenuWindowList, S);
  add(menu_.get(), I::DesktopWindows, texts::kMenuDesktopWindows, S);
  add(menu_.get(), I::WindowOperationAssist, texts::kMenuSplitAssist, S);
  favoriteMenu_ = menu_->addMenu(QString::fromStdString(core::localizedString(texts::kMenuFavoriteWindow)));
  actions_[I::FavoriteWindowSuper] = favoriteMenu_->menuAction();
  kinds_[I::FavoriteWindowSuper] = S;
  add(favoriteMenu_, I::FavoriteWindow, texts::kNotSet, StatusMenuKind::FavoriteSubmenu);
  add(favoriteMenu_, I::FavoriteWindowReplace, texts::kMenuFavoriteReplace, StatusMenuKind::FavoriteSubmenu);
  add(favoriteMenu_, I::FavoriteWindowClear, texts::kMenuFavoriteClear, StatusMenuKind::FavoriteSubmenu);
  menu_->addSeparator();
  add(menu_.get(), I::Screenshot, texts::kMenuScreenshot, S);
  add(menu_.get(), I::ScreenshotWithShadow, texts::kMenuScreenshotWithShadow, S);
  menu_->addSeparator();
  add(menu_.get(), I::Preferences, texts::kMenuPreferences, S);
  add(menu_.get(), I::Quit, texts::kMenuQuit, S);

  QObject::connect(menu_.get(), &QMenu::aboutToShow, [this] {
    if (hooks_.willOpen) hooks_.willOpen();
    validate();
  });
  QObject::connect(favoriteMenu_, &QMenu::aboutToShow, [this] { validate(); });
  QObject::connect(menu_.get(), &QMenu::aboutToHide, [this] {
    if (hooks_.didClose) hooks_.didClose();
  });
}

StatusMenu::~StatusMenu() = default;

QAction* StatusMenu::action(StatusMenuItem item) const {
  const auto it = actions_.find(item);
  return it == actions_.end() ? nullptr : it->second;
}

void StatusMenu::validate() {
  const StatusMenuState state = hooks_.state ? hooks_.state() : StatusMenuState{};
  for (const auto& [item, action] : actions_) action->setEnabled(statusMenuItemEnabled(item, kinds_.at(item), state));
}

}  // namespace app
