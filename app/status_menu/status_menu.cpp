// status_menu.cpp: see status_menu.h.
#include "app/status_menu/status_menu.h"

#include <QAction>
#include <QMenu>

#include <cstdint>
#include <memory>

#include "app/app_log.h"
#include "app/app_texts.h"
#include "core/localization.h"
#include "platform/runtime.h"
#include "ui/operations_menu_keys.h"
#include "ui/popup_close_guard.h"

namespace app {

namespace {

QString menuText(const std::string& s) { return QString::fromStdString(s); }

bool isPerAppItem(StatusMenuItem item) {
  return item == StatusMenuItem::DeactivateAppExclusion || item == StatusMenuItem::DockOnOff ||
         item == StatusMenuItem::AutoResizeRepositionExclusion;
}

// The tray opens a status menu by itself (a click at its icon), so the close guard of Zentile's
// pop-ups watches each showing of `menu` until it hides: a click at the icon just as Zentile loses
// the focus (a switch's preview handing over) would otherwise show the menu and close it at once.
// There is no key panel to take the focus back: the open menu holds the keyboard itself.
void guardClosesAsZentileGoesInactive(QMenu& menu, const QString& name) {
  struct Watch {
    std::unique_ptr<ui::PopUpCloseGuard> guard;
    std::uint64_t showings = 0;
  };
  auto watch = std::make_shared<Watch>();
  QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, watch, name] {
    ++watch->showings;
    watch->guard = std::make_unique<ui::PopUpCloseGuard>(menu, nullptr, lcApp, name);
  });
  QObject::connect(&menu, &QMenu::aboutToHide, &menu, [watch] {
    // Ended once the chosen item has been told, which Qt does right after the hiding.
    platform::runtime().async([watch, showing = watch->showings] {
      if (watch->showings == showing) watch->guard.reset();
    });
  });
}

}  // namespace

StatusMenu::StatusMenu(Hooks hooks) : hooks_(std::move(hooks)), menu_(std::make_unique<QMenu>()) {
  using I = StatusMenuItem;
  const auto S = StatusMenuKind::StatusMenu;
  const auto text = [](const core::TextKey& key) { return core::localizedString(key); };
  QMenu* top = menu_.get();
  addItem(top, I::WindowList, text(texts::kMenuWindowList), S);
  recentlyMinimizedMenu_ = top->addMenu(menuText(text(texts::kMenuRecentlyMinimizedWindow)));
  actions_[I::RecentlyMinimizedWindow] = recentlyMinimizedMenu_->menuAction();
  kinds_[I::RecentlyMinimizedWindow] = S;
  addItem(top, I::DesktopWindows, text(texts::kMenuDesktopWindows), S);
  addItem(top, I::WindowOperationAssist, text(texts::kMenuSplitAssist), S);
  featureAnchor_ = top->addSeparator();
  favoriteMenu_ = top->addMenu(menuText(text(texts::kMenuFavoriteWindow)));
  actions_[I::FavoriteWindowSuper] = favoriteMenu_->menuAction();
  kinds_[I::FavoriteWindowSuper] = S;
  addItem(favoriteMenu_, I::FavoriteWindow, text(texts::kNotSet), StatusMenuKind::FavoriteSubmenu);
  favoriteMenu_->addSeparator();
  addItem(favoriteMenu_, I::FavoriteWindowReplace, text(texts::kMenuFavoriteReplace), StatusMenuKind::FavoriteSubmenu);
  addItem(favoriteMenu_, I::FavoriteWindowClear, text(texts::kMenuFavoriteClear), StatusMenuKind::FavoriteSubmenu);
  addItem(top, I::SendWindowToBack, text(texts::kMenuSendWindowToBack), S);
  top->addSeparator();
  addItem(top, I::Screenshot, text(texts::kMenuScreenshot), S);
  addItem(top, I::ScreenshotWithShadow, text(texts::kMenuScreenshotWithShadow), S);
  top->addSeparator();
  // Each behaviour is a submenu holding its toggle for the frontmost application.
  const struct {
    I behaviour, perApp;
    const core::TextKey& title;
  } behaviours[] = {
      {I::DeactivateApp, I::DeactivateAppExclusion, texts::kMenuDeactivateApp},
      {I::Dock, I::DockOnOff, texts::kMenuDock},
      {I::AutoResizeReposition, I::AutoResizeRepositionExclusion, texts::kMenuAutoResizeReposition},
  };
  for (const auto& b : behaviours) {
    QMenu* sub = top->addMenu(menuText(text(b.title)));
    actions_[b.behaviour] = sub->menuAction();
    kinds_[b.behaviour] = S;
    addItem(sub, b.perApp, text(b.title), S);
    actions_[b.perApp]->setCheckable(true);
  }
  toolsAnchor_ = top->addSeparator();
  addItem(top, I::About, text(texts::kMenuAbout), S);
  addItem(top, I::Preferences, text(texts::kMenuPreferences), S);
  top->addSeparator();
  addItem(top, I::Quit, text(texts::kMenuQuit), S);

  QObject::connect(top, &QMenu::aboutToShow, [this] {
    if (hooks_.willOpen) hooks_.willOpen();
    validate();
  });
  QObject::connect(favoriteMenu_, &QMenu::aboutToShow, [this] { validate(); });
  QObject::connect(recentlyMinimizedMenu_, &QMenu::aboutToShow, [this] {
    if (hooks_.recentlyMinimizedWillOpen) hooks_.recentlyMinimizedWillOpen(*recentlyMinimizedMenu_);
  });
  QObject::connect(top, &QMenu::aboutToHide, [this] {
    if (hooks_.didClose) hooks_.didClose();
  });
  guardClosesAsZentileGoesInactive(*top, QStringLiteral("status menu"));
  // The tools' alternates (quit all now, restart now) stand in for their items while Alt is held.
  ui::installOperationMenuKeys(*top);
}

StatusMenu::~StatusMenu() = default;

void StatusMenu::addItem(QMenu* into, StatusMenuItem item, const std::string& title, StatusMenuKind kind) {
  QAction* a = into->addAction(menuText(title));
  actions_[item] = a;
  kinds_[item] = kind;
  QObject::connect(a, &QAction::triggered, [this, item] {
    if (!hooks_.choose) return;
    static const std::optional<StatusMenuAppTarget> none;
    hooks_.choose(item, isPerAppItem(item) ? target(item) : none);
  });
}

QAction* StatusMenu::action(StatusMenuItem item) const {
  const auto it = actions_.find(item);
  return it == actions_.end() ? nullptr : it->second;
}

const std::optional<StatusMenuAppTarget>& StatusMenu::target(StatusMenuItem item) const {
  static const std::optional<StatusMenuAppTarget> none;
  const auto it = targets_.find(item);
  return it == targets_.end() ? none : it->second;
}

void StatusMenu::setTarget(StatusMenuItem item, std::optional<StatusMenuAppTarget> target) {
  targets_[item] = std::move(target);
}

void StatusMenu::addFeatureMenu(QMenu* submenu) {
  if (submenu) menu_->insertMenu(featureAnchor_, submenu);
}

void StatusMenu::addFeatureItems(const std::vector<QAction*>& items) {
  if (items.empty()) return;
  menu_->insertSeparator(toolsAnchor_);
  for (QAction* a : items)
    if (a) menu_->insertAction(toolsAnchor_, a);
}

void StatusMenu::validate() {
  const StatusMenuState state = hooks_.state ? hooks_.state() : StatusMenuState{};
  for (const auto& [item, action] : actions_) {
    bool enabled = statusMenuItemEnabled(item, kinds_.at(item), state);
    if (state.launched && isPerAppItem(item) && hooks_.perAppItem) {
      PerAppItemValidation v = hooks_.perAppItem(item, target(item));
      action->setText(menuText(v.title));
      action->setChecked(v.on);
      enabled = v.enabled;
      targets_[item] = std::move(v.target);
    } else if (state.launched && item == StatusMenuItem::FavoriteWindow && hooks_.favoriteItem) {
      FavoriteItemView view = hooks_.favoriteItem(favoriteMenu_->font());
      action->setText(menuText(view.title));
      action->setIcon(view.icon);
      enabled = view.enabled && !state.notBuilt.count(item);
    }
    action->setEnabled(enabled);
  }
  // The Dock's per-application behaviour names a place the platform may not have (X11 has no Dock).
  if (QAction* dock = action(StatusMenuItem::Dock)) dock->setVisible(state.dockPresent);
  // A picture "with shadow" differs from the plain one only where windows have shadows.
  if (QAction* shadow = action(StatusMenuItem::ScreenshotWithShadow)) shadow->setVisible(state.windowShadows);
}

RecentlyMinimizedWindowStatusMenu::RecentlyMinimizedWindowStatusMenu(Hooks hooks)
    : hooks_(std::move(hooks)), menu_(std::make_unique<QMenu>()) {
  menu_->setMinimumWidth(100);
  QObject::connect(menu_.get(), &QMenu::aboutToShow, [this] { willOpen(); });
  QObject::connect(menu_.get(), &QMenu::aboutToHide, [this] { didClose(); });
  guardClosesAsZentileGoesInactive(*menu_, QStringLiteral("recently minimised status menu"));
}

RecentlyMinimizedWindowStatusMenu::~RecentlyMinimizedWindowStatusMenu() = default;

void RecentlyMinimizedWindowStatusMenu::willOpen() {
  if (!launched()) return;
  ++counter_;
  menu_->clear();
  if (hooks_.fill) hooks_.fill(*menu_);
  const StatusMenuState state = hooks_.state ? hooks_.state() : StatusMenuState{};
  for (QAction* a : menu_->actions())
    a->setEnabled(statusMenuItemEnabled(StatusMenuItem::Other, StatusMenuKind::SecondStatusItemMenu, state));
}

bool RecentlyMinimizedWindowStatusMenu::launched() const { return !hooks_.state || hooks_.state().launched; }

void RecentlyMinimizedWindowStatusMenu::didClose() {
  if (!launched()) return;
  const std::uint64_t closedAt = ++counter_;
  if (menu_->isEmpty() || !hooks_.later) return;
  // Emptied on a later turn, so a chosen item's action still finds it; a reopening in between
  // keeps the fresh contents.
  std::weak_ptr<int> alive = alive_;
  hooks_.later([this, alive, closedAt] {
    if (!alive.expired() && counter_ == closedAt) menu_->clear();
  });
}

}  // namespace app
