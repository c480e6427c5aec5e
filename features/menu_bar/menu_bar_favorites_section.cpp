// menu_bar_favorites_section.cpp: the favourites section of the pop-up: a heading, the target's
// favourite items as read in the background (menu items found again in its menu bar, key presses,
// scripts and workflows whose files exist), number keys, and the entry that opens the editor;
// flat or as one sub-menu, above or below the copied menu bar.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include "core/bundle_resources.h"
#include "core/keys/key_notation.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_texts.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "settings/preferences_controller.h"
#include "ui/menu_item_keys.h"

namespace menu_bar {

namespace {

QString sectionQs(const std::string& s) { return QString::fromStdString(s); }
QString sectionText(const core::TextKey& key) { return sectionQs(core::localizedString(key)); }

void setImage(QAction& action, const char* name) {
  if (const QImage image = core::imageNamed(name, 2); !image.isNull()) action.setIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace

void MenuBarController::addFavoritesSection(const BuildResult& result, BuildType type) {
  QMenu& menu = *popupMenu_;
  const bool asSubMenu = type == BuildType::Popup && preferences_.FlagPopupMenuBarContextMenuFavoriteItemSubmenu();
  const bool above = type == BuildType::Popup && preferences_.FlagPopupMenuBarContextMenuFavoriteItemAboveMenuBar();
  const bool numbered = preferences_.FlagPopupMenuBarContextMenuFavoriteItemNumberShortCut();
  const auto insertAt = [&menu](int index, QAction* action) {
    const QList<QAction*> all = menu.actions();
    menu.insertAction(index < all.size() ? all[index] : nullptr, action);
  };
  if (type == BuildType::Popup) {
    auto* separator = new QAction(&menu);
    separator->setSeparator(true);
    if (above) insertAt(0, separator);
    else menu.addAction(separator);
  }
  QMenu* section = nullptr;
  auto* heading = new QAction(sectionText(texts::kFavorite), &menu);
  if (asSubMenu) {
    section = new QMenu(sectionText(texts::kFavorite), &menu);
    heading->setMenu(section);
    section->installEventFilter(numberKeyFilter_.get());
  } else {
    heading->setEnabled(false);
  }
  if (above) insertAt(0, heading);
  else menu.addAction(heading);

  // The entries, in list order; an entry counts for the number keys unless it is a separator.
  std::vector<const FavoriteRead*> produced;
  for (const FavoriteRead& r : result.favorites)
    if (r.produce) produced.push_back(&r);
  std::vector<std::int64_t> types;
  for (const FavoriteRead* r : produced) types.push_back(r->favorite.type);
  const std::vector<bool> placedSeparators = favoriteSeparatorsPlaced(types);
  int placed = 0;
  std::size_t separatorsSeen = 0;
  for (std::size_t i = 0; i < produced.size(); ++i) {
    const FavoriteRead& r = *produced[i];
    const FavoriteMenuBarItem& f = r.favorite;
    QAction* action = nullptr;
    QMenu* owner = section ? section : &menu;
    const auto type0 = static_cast<FavoriteType>(f.type);
    if (type0 == FavoriteType::Separator) {
      ++separatorsSeen;
      if (!placedSeparators[i]) continue;
      action = new QAction(owner);
      action->setSeparator(true);
    } else {
      const std::size_t rank = i - separatorsSeen;
      const std::string tooltip = menuPathText(f.menuArray, menuPathSeparator_);
      action = new QAction(owner);
      switch (type0) {
        case FavoriteType::MenuItem:
          if (r.element) {
            action->setText(sectionQs(r.title));
            if (!tooltip.empty()) action->setToolTip(sectionQs(tooltip));
            if (r.hasChildren) {
              auto* sub = new QMenu(sectionQs(r.title), owner);
              action->setMenu(sub);
              action->setEnabled(r.enabled);
              if (r.enabled) {
                addPlaceholder(*sub, r.children, false);
                action->setData(2);
                if (f.menuArray.size() >= 2) action->setProperty(kMenuPathTextProperty, sectionQs(tooltip));
                connectSubMenuPopUp(*action);
              }
            } else {
              setKeyText(*action, r.keyEquivalent, r.modifiers, numbered);
              if (r.enabled) {
                const platform::AXElement element = *r.element;
                QObject::connect(action, &QAction::triggered, action,
                                 [this, element] { executeFavoriteMenuBarItem(element); });
              } else {
                action->setEnabled(false);
              }
            }
            applyMark(*action, r.markChar);
          } else {
            action->setText(sectionQs(f.item));
            setKeyText(*action, f.cmdChar, static_cast<long>(f.cmdModifiers), numbered);
            setImage(*action, "MenuItemNoneTemplate");
            if (!tooltip.empty()) action->setToolTip(sectionQs(tooltip));
            if (f.subMenu) action->setMenu(new QMenu(sectionQs(f.item), owner));
            action->setEnabled(false);
          }
          break;
        case FavoriteType::SendKey: {
          action->setText(sectionQs(f.item));
          const std::uint64_t flags = static_cast<std::uint64_t>(f.cmdModifiers);
          if (!numbered) {
            const QString key = sectionQs(MyMethod::keyGlyphForKeyEquivalent(MyMethod::keyGlyphForKeyCode(f.keyCode)));
            if (!key.isEmpty()) ui::showMenuItemKeys(*action, flags, key);
          }
          action->setToolTip(
              sectionQs(core::localizedFormat(texts::kSendKeyTooltip, {modifierGlyphsForFlags(flags) + f.cmdChar})));
          const std::int64_t keyCode = f.keyCode;
          QObject::connect(action, &QAction::triggered, action,
                           [this, keyCode, flags] { executeFavoriteItemSendKey(keyCode, flags); });
          break;
        }
        case FavoriteType::AppleScript:
        case FavoriteType::Workflow: {
          const bool script = type0 == FavoriteType::AppleScript;
          action->setText(sectionQs(f.item));
          setImage(*action, script ? "AppleScriptTemplate" : "AutomatorWorkflowTemplate");
          if (!r.fileExists) {
            action->setEnabled(false);
            break;
          }
          const std::string path = f.path;
          const bool input = f.subMenu;
          if (script)
            QObject::connect(action, &QAction::triggered, action,
                             [this, path] { executeFavoriteItemAppleScript(path); });
          else
            QObject::connect(action, &QAction::triggered, action,
                             [this, path, input] { executeFavoriteItemAutomatorWorkflow(path, input); });
          break;
        }
        default: break;
      }
      if (numbered) {
        if (const auto number = favoriteNumberKey(rank)) {
          const platform::ModifierFlags flags = number->command ? platform::kModifierCommand : 0;
          const auto key = static_cast<Qt::Key>(Qt::Key_0 + (number->key[0] - '0'));
          ui::showMenuItemKeys(*action, flags, sectionQs(number->key));
          numberKeys_.emplace_back(QKeyCombination(ui::qtModifiersForFlags(flags), key), QPointer<QAction>(action));
        }
      }
    }
    ++placed;
    if (section) section->addAction(action);
    else if (above) insertAt(placed, action);
    else menu.addAction(action);
  }
  if (section && placed == 0) {
    section->addAction(sectionText(texts::kNoItem))->setEnabled(false);
    placed = 1;
  }

  // The editor's entry, not while the window list opened by its hot key shows the pop-up.
  if (popupMenuBarInWindowList_ && model_.wlSenderName.load() == 2) return;
  auto* edit = new QAction(sectionText(texts::kEdit), &menu);
  QObject::connect(edit, &QAction::triggered, edit, [this] {
    // After the menu has closed: the editor takes the keyboard.
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired()) editFavoriteMenuBarItem();
    });
  });
  QAction* separator = nullptr;
  if (placed > 0) {
    separator = new QAction(&menu);
    separator->setSeparator(true);
  }
  if (preferences_.FlagPopupMenuBarContextMenuFavoriteItemHideEdit()) {
    // Qt menus cannot show an entry only while Option is held: the hidden entry stays out.
    edit->setVisible(false);
    if (separator) separator->setVisible(false);
  }
  if (section) {
    if (separator) section->addAction(separator);
    section->addAction(edit);
  } else if (above) {
    insertAt(placed + 1, edit);
    if (separator) insertAt(placed + 1, separator);
  } else {
    if (separator) menu.addAction(separator);
    menu.addAction(edit);
  }
}

}  // namespace menu_bar
