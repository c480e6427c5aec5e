// menu_bar_popup_build.cpp: the copy of the target's menu bar. A background job reads the
// top-level menus and the favourites; on the main thread the menu is made from the reads: each
// top-level menu with a placeholder carrying its item elements, read when the sub-menu opens (by
// another background job, whose items are added to the open menu), then the favourites section.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "core/bundle_resources.h"
#include "core/keys/key_notation.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/menu_bar/editor/favorite_editor.h"
#include "features/menu_bar/favorites/favorite_lookup.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_log.h"
#include "features/menu_bar/menu_bar_texts.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/scripts.h"
#include "settings/preferences_controller.h"
#include "ui/menu_item_keys.h"
#include "ui/popup_close_guard.h"
#include "ui/screen_rects.h"

namespace menu_bar {

using platform::AXElement;

namespace {

constexpr const char* kPlaceholder = "MenuBarSubMenuItem";
constexpr const char* kPickPlaceholder = "MenuBarSubMenuItem2";
// The dynamic properties a placeholder and a pick item carry.
constexpr const char* kElementsProperty = "menuBarElements";
constexpr const char* kKeyboardOpenedProperty = "menuBarOpenedByKeyboard";
constexpr const char* kPickProperty = "menuBarPick";

QString buildQs(const std::string& s) { return QString::fromStdString(s); }
QString text(const core::TextKey& key) { return buildQs(core::localizedString(key)); }

}  // namespace

}  // namespace menu_bar

Q_DECLARE_METATYPE(std::vector<platform::AXElement>)
Q_DECLARE_METATYPE(menu_bar::MenuBarItemPick)

namespace menu_bar {

std::string MenuBarController::displayName(const platform::RunningApplication& app) const {
  if (!app.bundlePath.empty()) {
    std::string name = platform::workspace().displayNameAtPath(app.bundlePath);
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    if (!name.empty()) return name;
  }
  return app.localizedName;
}

void MenuBarController::menuBarContextMenu(const platform::RunningApplication& target, BuildType type,
                                           std::function<void()> done) {
  // Sub-menus of the last build go with it.
  for (QMenu* sub : popupMenu_->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) sub->deleteLater();
  popupMenu_->clear();
  numberKeys_.clear();
  menuBarApp_ = target;
  const std::uint64_t build = ++buildCount_;
  const int pid = target.pid, ownPid = model_.orvanPID.load();
  const bool favorites = preferences_.FlagPopupMenuBarContextMenuFavoriteItem() && type != BuildType::Pick;
  const bool numbered = preferences_.FlagPopupMenuBarContextMenuFavoriteItemNumberShortCut();
  std::vector<FavoriteMenuBarItem> list;
  if (favorites)
    if (const auto found = favoriteMenuBarItemDict_.find(target.bundleIdentifier);
        !target.bundleIdentifier.empty() && found != favoriteMenuBarItemDict_.end())
      list = found->second;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().askOther(
      [this, alive, build, pid, ownPid, type, favorites, numbered, list = std::move(list), done = std::move(done)] {
        auto result = std::make_shared<BuildResult>();
        platform::Accessibility& ax = platform::accessibility();
        if (type != BuildType::FavoritesOnly || favorites) result->bar = readMenuBar(ax, pid, ownPid);
        if (favorites) {
          // A later menu with an equal title replaces an earlier one.
          std::map<std::string, std::vector<AXElement>> titles;
          for (const MenuBarMenuRecord& m : result->bar.menus) titles[m.title] = m.itemArray;
          result->favorites = readFavorites(ax, list, titles, numbered);
          result->favoritesRead = true;
        }
        platform::runtime().async([this, alive, build, type, result, done] {
          if (alive.expired() || build != buildCount_) return;
          buildMenu(*result, type);
          done();
        });
      });
}

void MenuBarController::buildMenu(const BuildResult& result, BuildType type) {
  QMenu& menu = *popupMenu_;
  const bool shortened = type == BuildType::Popup && preferences_.FlagPopupMenuBarContextMenuShotenMenuBar();
  const bool showApple = preferences_.FlagPopupMenuBarContextMenuShowApple() && !popupMenuBarInWindowList_;
  QMenu* container = shortened ? new QMenu(text(texts::kMenuBar), &menu) : nullptr;
  if (type != BuildType::FavoritesOnly) {
    for (const MenuBarMenuRecord& record : result.bar.menus) {
      const bool apple = record.index == 0 && record.title == kAppleMenuTitle;
      if (type == BuildType::Popup && apple && !showApple) continue;
      QMenu* into = container ? container : &menu;
      auto* sub = new QMenu(buildQs(record.title), into);
      QAction* item = into->addMenu(sub);
      if (type == BuildType::Popup) {
        item->setData(0);
        connectSubMenuPopUp(*item);
      }
      if (type == BuildType::Pick)
        item->setProperty(kPickProperty, QVariant::fromValue(MenuBarItemPick{"", -1, true, true}));
      addPlaceholder(*sub, record.itemArray, type == BuildType::Pick);
    }
    const auto addNoMenuBar = [&] {
      if (menuBarApp_) menu.addAction(buildQs(displayName(*menuBarApp_)))->setEnabled(false);
      const bool noAnswer = result.bar.menuBarError == platform::AXError::CannotComplete;
      menu.addAction(text(noAnswer ? texts::kNoResponding : texts::kNoMenuBar));
    };
    if (container) {
      if (!container->actions().isEmpty()) {
        QAction* holder = menu.addMenu(container);
        holder->setData(-1);
      } else {
        delete container;
        addNoMenuBar();
      }
    } else if (menu.actions().isEmpty()) {
      addNoMenuBar();
    }
  }
  if (!preferences_.FlagPopupMenuBarContextMenuFavoriteItem()) return;
  if (type == BuildType::Pick) {
    menu.addSeparator();
    const auto add = [&](const core::TextKey& key, const char* image, std::function<void()> action) {
      QAction* a = menu.addAction(text(key));
      if (image)
        if (const QImage icon = core::imageNamed(image, 2); !icon.isNull()) a->setIcon(QIcon(QPixmap::fromImage(icon)));
      QObject::connect(a, &QAction::triggered, a, std::move(action));
    };
    std::weak_ptr<int> alive = alive_;
    add(texts::kSendKey, "SendKeyTemplate", [this] {
      if (editor_) editor_->addFavoriteItemSendKey(std::nullopt);
    });
    if (platform::scripts().appleScriptAvailable())
      add(texts::kExecuteAppleScript, "AppleScriptTemplate", [this] {
        if (editor_) editor_->addFavoriteItemAppleScript(std::nullopt);
      });
    add(texts::kExecuteWorkflow, "AutomatorWorkflowTemplate", [this] {
      if (editor_) editor_->addFavoriteItemAutomatorWorkflow(std::nullopt);
    });
    menu.addSeparator();
    add(texts::kSeparator, nullptr, [this] {
      if (editor_) editor_->addFavoriteItemSeparator();
    });
    return;
  }
  addFavoritesSection(result, type);
}

void MenuBarController::addPlaceholder(QMenu& subMenu, const std::vector<AXElement>& elements, bool pick) {
  subMenu.installEventFilter(numberKeyFilter_.get());
  QAction* placeholder = subMenu.addAction(QString::fromLatin1(pick ? kPickPlaceholder : kPlaceholder));
  placeholder->setProperty(kElementsProperty, QVariant::fromValue(elements));
  QPointer<QMenu> guard(&subMenu);
  QObject::connect(&subMenu, &QMenu::aboutToShow, &subMenu, [this, guard] {
    if (guard) menuWillOpen(guard);
  });
}

void MenuBarController::menuWillOpen(QMenu* menu) {
  if (!menu || !model_.orvanLaunched.load()) return;
  const QList<QAction*> actions = menu->actions();
  if (actions.size() != 1) return;
  QAction* placeholder = actions.front();
  const bool pick = placeholder->text() == QLatin1String(kPickPlaceholder);
  if (!pick && placeholder->text() != QLatin1String(kPlaceholder)) return;
  const QVariant elements = placeholder->property(kElementsProperty);
  if (!elements.canConvert<std::vector<AXElement>>()) return;
  const std::vector<AXElement> items = elements.value<std::vector<AXElement>>();
  menu->setProperty(kKeyboardOpenedProperty, popupInputByKey_);
  // Shown, dimmed, until the read comes back: Qt does not open an empty sub-menu.
  placeholder->setText(QStringLiteral("\u2026"));
  placeholder->setEnabled(false);
  placeholder->setProperty(kElementsProperty, QVariant());
  std::weak_ptr<int> alive = alive_;
  QPointer<QMenu> guard(menu);
  const std::uint64_t build = buildCount_;
  // Said before the read and where its answer is not shown: a sub-menu left waiting tells which.
  qCDebug(lcMenuBar).noquote() << "a sub-menu opens, its" << items.size() << "entries read";
  platform::runtime().askOther([this, alive, guard, build, items, pick] {
    auto read = std::make_shared<std::vector<MenuItemRead>>(readMenuItems(platform::accessibility(), items));
    platform::runtime().async([this, alive, guard, build, read, pick] {
      if (alive.expired()) return;
      if (!guard || build != buildCount_) {
        qCDebug(lcMenuBar) << "a sub-menu's entries read after" << (guard ? "the pop-up was built again" : "it went");
        return;
      }
      // Opened from the keyboard: the keyboard goes to the first item, as Qt puts it on the first
      // entry of a sub-menu it opens so (the waiting entry, which cannot take it), and Return then
      // runs that item rather than only choosing it.
      const bool keyboardHere = guard->property(kKeyboardOpenedProperty).toBool();
      for (QAction* a : guard->actions()) {
        guard->removeAction(a);
        a->deleteLater();
      }
      fillSubMenu(guard, *read, pick);
      if (keyboardHere) {
        for (QAction* a : guard->actions()) {
          if (a->isSeparator() || !a->isEnabled()) continue;
          guard->setActiveAction(a);
          break;
        }
      }
      QStringList titles;
      for (const MenuItemRead& r : *read) titles << buildQs(r.separator ? std::string("-") : r.title);
      qCDebug(lcMenuBar).noquote() << "a sub-menu shows the entries:" << titles.join(QStringLiteral(" | "))
                                   << (keyboardHere ? "(keyboard on the first)" : "");
    });
  });
}

void MenuBarController::setKeyText(QAction& action, const std::string& keyEquivalent, long modifiers, bool numbered) {
  if (numbered || keyEquivalent.empty() || modifiers < 0) return;
  if (modifiers == 24 && MyMethod::systemVersion() >= MyMethod::kSystemVersion12) return;
  const auto flags = MyMethod::modifierFlagsForMenuModifiers(static_cast<std::uint64_t>(modifiers));
  ui::showMenuItemKeys(action, flags, buildQs(MyMethod::keyGlyphForKeyEquivalent(keyEquivalent)));
}

void MenuBarController::applyMark(QAction& action, const std::optional<std::string>& mark) {
  if (!mark || mark->empty()) return;
  if (*mark == "\xE2\x9C\x93") {  // ✓
    action.setCheckable(true);
    action.setChecked(true);
    return;
  }
  if (*mark == " ") return;
  // Any other mark (a mixed state's "-", the minimised window's "◆", a letter) is drawn as the
  // item's image, as the application's own menu shows it beside the title.
  QPixmap pixmap(15, 15);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, buildQs(*mark == "-" ? std::string("\xE2\x80\x93") : *mark));
  painter.end();
  action.setIcon(QIcon(pixmap));
}

QAction* MenuBarController::makeItemAction(QMenu& parent, const MenuItemRead& read, bool pick) {
  if (read.separator) return parent.addSeparator();
  QAction* action = nullptr;
  if (read.hasChildren) {
    auto* sub = new QMenu(buildQs(read.title), &parent);
    action = parent.addMenu(sub);
    if (!pick && !read.enabled) action->setEnabled(false);
    if (!pick) action->setData(read.enabled ? 1 : 0);
    if (!pick && read.enabled) connectSubMenuPopUp(*action);
    addPlaceholder(*sub, read.children, pick);
  } else {
    action = parent.addAction(buildQs(read.title));
    setKeyText(*action, read.keyEquivalent, read.modifiers, false);
    if (pick) {
      // The pick menu's entries are always choosable.
    } else if (read.enabled) {
      const AXElement element = read.element;
      QObject::connect(action, &QAction::triggered, action, [this, element] { executeMenuBarItem(element); });
    } else {
      action->setEnabled(false);
    }
  }
  if (pick) {
    action->setProperty(kPickProperty,
                        QVariant::fromValue(MenuBarItemPick{read.hasChildren ? std::string() : read.keyEquivalent,
                                                            read.modifiers, read.hasChildren, false}));
  }
  applyMark(*action, read.markChar);
  return action;
}

void MenuBarController::fillSubMenu(QMenu* menu, const std::vector<MenuItemRead>& items, bool pick) {
  const bool indentAlternates = preferences_.FlagPopupMenuBarContextMenuShowAlternate() ||
                                (popupMenuBarInWindowList_ && model_.wlSenderName.load() == 2);
  for (const MenuItemRead& read : items) {
    // Qt menus have no alternates shown while a modifier is held: an alternate is either indented
    // under its primary or left out.
    if (read.alternate && !indentAlternates) continue;
    QAction* action = makeItemAction(*menu, read, pick);
    if (read.alternate) action->setText(QStringLiteral("    ") + action->text());  // under its primary
  }
  if (!pick) return;
  // A menu or sub-menu is itself a pick: Qt opens it rather than choosing it, so its first entry
  // stands for it.
  if (const QVariant own = menu->menuAction()->property(kPickProperty); own.isValid()) {
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().front();
    auto* self = new QAction(menu->title(), menu);
    self->setProperty(kPickProperty, own);
    self->setProperty("menuBarPickSelf", true);
    menu->insertAction(first, self);
    menu->insertSeparator(first);
  }
  for (QAction* a : menu->actions()) {
    if (!a->property(kPickProperty).isValid() || a->menu()) continue;
    QPointer<QAction> guard(a);
    QObject::connect(a, &QAction::triggered, a, [this, guard] {
      if (guard) executeMenuBarItem2(guard);
    });
  }
}

void MenuBarController::executeMenuBarItem2(QAction* action) {
  const QVariant pickValue = action->property(kPickProperty);
  if (!pickValue.canConvert<MenuBarItemPick>() || !editor_) return;
  const MenuBarItemPick pick = pickValue.value<MenuBarItemPick>();
  // The path: the titles of the enclosing menus up to the pop-up's root, then the item's.
  std::vector<std::string> path;
  if (!action->property("menuBarPickSelf").toBool()) path.push_back(ui::menuItemTitle(*action).toStdString());
  for (QObject* o = action->parent(); o; o = o->parent()) {
    auto* m = qobject_cast<QMenu*>(o);
    if (!m || m == popupMenu_.get()) break;
    path.insert(path.begin(), m->title().toStdString());
  }
  if (path.empty()) return;
  FavoriteMenuBarItem f;
  f.item = path.back();
  f.menuArray = path;
  f.cmdChar = pick.cmdChar;
  f.cmdModifiers = pick.cmdModifiers;
  f.subMenu = pick.subMenu;
  f.keyCode = -1;
  f.type = static_cast<std::int64_t>(FavoriteType::MenuItem);
  editor_->insertNewRow(f);
}

void MenuBarController::connectSubMenuPopUp(QAction& action) {
  // Qt opens a sub-menu on a click; it is triggered only when chosen by its number key, after the
  // pop-up has closed, and so pops up by itself once that menu's tracking is over.
  QPointer<QAction> guard(&action);
  std::weak_ptr<int> alive = alive_;
  QObject::connect(&action, &QAction::triggered, &action, [this, guard, alive] {
    platform::runtime().async([this, guard, alive] {
      if (!alive.expired() && guard) executeMenuBarSubMenu(guard);
    });
  });
}

void MenuBarController::executeMenuBarSubMenu(QAction* sender) {
  model_.runningShowPopupContextMenu = true;
  QMenu* sub = sender ? sender->menu() : nullptr;
  if (!sub || sub->actions().isEmpty()) {
    model_.runningShowPopupContextMenu = false;
    return;
  }
  // Filled here, once: the fill on opening no longer runs for it.
  QObject::disconnect(sub, &QMenu::aboutToShow, nullptr, nullptr);
  QAction* first = sub->actions().front();
  const QVariant elements = first->property(kElementsProperty);
  if (first->text() != QLatin1String(kPlaceholder) || !elements.canConvert<std::vector<AXElement>>()) {
    popUpMenuBarSubMenu(sender);
    return;
  }
  // The items are another application's, which may not answer: read off the main thread, the
  // sub-menu popping up once they are in.
  first->setProperty(kElementsProperty, QVariant());
  const std::vector<AXElement> items = elements.value<std::vector<AXElement>>();
  std::weak_ptr<int> alive = alive_;
  QPointer<QAction> guard(sender);
  platform::runtime().askOther([this, alive, guard, items] {
    auto read = std::make_shared<std::vector<MenuItemRead>>(readMenuItems(platform::accessibility(), items));
    platform::runtime().async([this, alive, guard, read] {
      if (alive.expired()) return;
      QMenu* sub = guard ? guard->menu() : nullptr;
      if (!sub) {
        model_.runningShowPopupContextMenu = false;
        return;
      }
      for (QAction* a : sub->actions()) {
        sub->removeAction(a);
        a->deleteLater();
      }
      fillSubMenu(sub, *read, false);
      popUpMenuBarSubMenu(guard);
    });
  });
}

void MenuBarController::popUpMenuBarSubMenu(QAction* sender) {
  QMenu* sub = sender->menu();
  const platform::Point pointer = platform::events().mouseLocation();
  if (sub->actions().isEmpty()) {
    model_.runningShowPopupContextMenu = false;
    return;
  }

  const QString separator = buildQs(menuPathSeparator_);
  const QString title = ui::menuItemTitle(*sender);
  const QString header = title.isEmpty() ? separator.mid(1, separator.size() - 2) : title + separator.chopped(1);
  QString tooltip;
  const int tag = sender->data().toInt();
  if (tag == 1) {
    QString path;
    // The entry's own sub-menu is the parent of its action; the menu holding the entry is that
    // sub-menu's parent.
    QObject* holder = sender->parent() == sub ? sub->parent() : sender->parent();
    for (auto* menu = qobject_cast<QMenu*>(holder); menu && menu != popupMenu_.get();
         menu = qobject_cast<QMenu*>(menu->parent())) {
      QAction* entry = menu->menuAction();
      if (entry->data().toInt() < 0) break;
      path.prepend(menu->title() + separator);
      if (entry->data().toInt() == 2) {
        const QString text = entry->property(kMenuPathTextProperty).toString();
        if (!text.isEmpty()) {
          path.prepend(text + QLatin1Char(' '));
          break;
        }
      }
    }
    if (!path.isEmpty()) tooltip = path.chopped(1);
  } else if (tag == 2) {
    tooltip = sender->property(kMenuPathTextProperty).toString();
  }
  QAction* top = sub->actions().front();
  QAction* headerEntry = new QAction(header, sub);
  headerEntry->setEnabled(false);
  if (!tooltip.isEmpty()) headerEntry->setToolTip(tooltip);
  sub->insertAction(top, headerEntry);
  sub->insertSeparator(top);

  // The screen under the pointer (edges included, else within a point of one).
  std::optional<platform::ScreenInfo> screen;
  const auto all = platform::screens().screens();
  for (int grow = 0; grow <= 1 && !screen; ++grow)
    for (const platform::ScreenInfo& s : all) {
      const platform::Rect f = s.frame;
      if (pointer.x >= f.minX() - grow && pointer.x <= f.maxX() + grow && pointer.y >= f.minY() - grow &&
          pointer.y <= f.maxY() + grow) {
        screen = s;
        break;
      }
    }
  const QSize size = sub->sizeHint();
  const double w = size.width(), h = size.height();
  platform::Point location{pointer.x - 11, pointer.y + 10};
  if (screen) {
    const platform::Rect& v = screen->visibleFrame;
    const double right = MyMethod::popUpMenuLocationMarginRight(), left = MyMethod::popUpMenuLocationMarginLeft();
    const double topMargin = MyMethod::popUpMenuLocationMarginTop();
    const double bottom = MyMethod::popUpMenuLocationMarginBottom();
    if (location.x + w > v.maxX() - right) location.x = v.maxX() - right - w;
    if (location.x < v.minX() + left) location.x = v.minX() + left;
    if (location.y - h < v.minY() + bottom) location.y = v.minY() + bottom + h;
    if (location.y > screen->frame.maxY() - topMargin) location.y = screen->frame.maxY() - topMargin;
  }
  core::KeyPanel* panel = model_.orvanKeyPanel();
  if (panel) {
    panel->setFrameOrigin(location);
    if (!panel->isVisible()) panel->makeKeyAndOrderFront();
  }
  platform::runtime().runFor(0.01);
  QPointer<QMenu> guard(sub);
  model_.popupContextMenuWillOpen([guard] {
    if (guard) ui::PopUpCloseGuard::closeAtRequest(*guard, QStringLiteral("a press seen elsewhere"));
  });
  {
    const ui::PopUpCloseGuard closeGuard(*sub, panel, lcMenuBar, QStringLiteral("menu-bar sub-menu pop-up"));
    popUpMenu(*sub, ui::qtPointFromScreen(location));
  }
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive] {
    if (alive.expired()) return;
    model_.runningShowPopupContextMenu = false;
    if (core::KeyPanel* p = model_.orvanKeyPanel(); p && p->isVisible()) p->close();
  });
}

}  // namespace menu_bar
