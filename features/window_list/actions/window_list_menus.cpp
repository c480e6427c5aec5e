// window_list_menus.cpp: the open list's item menu and move-to-space menu as Qt menus, made from
// the lines list_menus.h validates as each opens. While one is open the list's clicks and keys
// wait; when a top-level one closes, the list switches if the hot key's modifiers were released
// meanwhile.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "core/model/model.h"
#include "features/window_list/actions/list_menus.h"
#include "features/window_list/window_list_controller.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/menu_item_keys.h"

namespace window_list {

namespace {

QString plainMenuText(const std::string& text) {
  // A "&" of an application's name is no mnemonic, a tab no start of the keys' column.
  return QString::fromStdString(text)
      .replace(QLatin1Char('&'), QStringLiteral("&&"))
      .replace(QLatin1Char('\t'), QLatin1Char(' '));
}

}  // namespace

namespace {
// Fills `menu` with the move-to-space entries for the controller's selected window.
void fillMoveSpacesMenu(QMenu& menu, const std::vector<MoveSpaceLine>& lines,
                        const std::function<void(std::optional<std::uint64_t>)>& move) {
  menu.clear();
  for (const MoveSpaceLine& line : lines) {
    if (line.separator) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(plainMenuText(line.title));
    action->setEnabled(line.enabled && !line.header);
    action->setCheckable(line.activeMark);
    action->setChecked(line.activeMark);
    if (!line.key.empty()) {
      const QChar digit = QLatin1Char(line.key.front());
      ui::setMenuItemKeys(*action, line.keyModifiers, static_cast<Qt::Key>(digit.unicode()), QString(digit));
    }
    if (line.header) continue;
    const std::optional<std::uint64_t> space =
        line.currentEntry ? std::nullopt : std::optional<std::uint64_t>(line.spaceID);
    QObject::connect(action, &QAction::triggered, &menu, [move, space] { move(space); });
  }
}
}  // namespace

void WindowListController::showWindowListItemMenu() {
  if (!model_.runningOpenWindowList.load() || model_.runningShowPopupContextMenu.load()) return;
  WindowListWindowRecord* record = selectedListRecord();
  ItemMenuFacts facts;
  facts.record = record;
  facts.preferencesIdentifier = model_.orvanPreferencesIdentifier.get();
  if (record) {
    facts.minimizeButtonEnabled =
        record->minimizeButton && !record->fullscreen &&
        (record->spaces == kPlaceOnScreen || record->spaces == kPlaceOffScreen || record->spaces == kPlaceMinimized);
    facts.closeButtonEnabled = record->closeButton;
    facts.moveSpacesButtonEnabled = windowMovable(*record);
    const auto app = platform::workspace().runningApplication(record->pid);
    facts.accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
  }
  facts.controllerEnabled = prefs_.FlagWindowListEnableController();
  if (record && !record->path.empty()) facts.controlsExcluded = controlsTakenOut(record->path);

  QMenu menu;
  QMenu* moveSpaces = nullptr;
  for (const ItemMenuLine& line : itemMenuLines(facts)) {
    QAction* action = menu.addAction(plainMenuText(itemMenuTitle(line)));
    action->setEnabled(line.enabled);
    switch (line.entry) {
      case ItemMenuEntry::Favorite:
        // The favourite window's item waits for its view.
        action->setEnabled(false);
        break;
      case ItemMenuEntry::EnableDisableController:
        QObject::connect(action, &QAction::triggered, [this] { windowListEnableDisableController(); });
        break;
      case ItemMenuEntry::ControlPutExclude: {
        const std::int32_t tag = line.tag;
        QObject::connect(action, &QAction::triggered, [this, tag] { windowListAddRemoveController(tag); });
        break;
      }
      case ItemMenuEntry::ScreenShot:
        QObject::connect(action, &QAction::triggered, [this] { windowListScreenShot(); });
        break;
      case ItemMenuEntry::MoveSpaces:
        if (line.enabled) {
          moveSpaces = new QMenu(&menu);
          action->setMenu(moveSpaces);
          QObject::connect(moveSpaces, &QMenu::aboutToShow, moveSpaces, [this, moveSpaces] {
            // Filled when it opens, without keys.
            const WindowListWindowRecord* selected = selectedListRecord();
            MoveSpaceFacts f;
            f.spaces = MyMethod::managedDisplaySpacesArray();
            f.nowSpaceID = model_.nowSpaceID.load();
            if (selected && windowMovable(*selected)) {
              f.movable = true;
              for (platform::SpaceId id : platform::windowServer().copySpacesForWindows(
                       platform::kCGSSpaceAll, {static_cast<platform::WindowNumber>(selected->number)}))
                if (id) f.windowSpaces.push_back(id);
              const auto app = platform::workspace().runningApplication(selected->pid);
              f.movableToCurrent =
                  movableToCurrentSpace(*selected, model_.nowSpaceType.load(),
                                        app && app->activationPolicy == platform::ActivationPolicy::Accessory);
            }
            fillMoveSpacesMenu(*moveSpaces, moveSpaceLines(f),
                               [this](std::optional<std::uint64_t> space) { windowListMoveToSpace(space, true); });
          });
        }
        break;
      case ItemMenuEntry::ExcludeWindow:
        QObject::connect(action, &QAction::triggered,
                         [this] { deleteWindowListItem(DeleteSender::ExcludeWindowTitle); });
        break;
      case ItemMenuEntry::ExcludeApplication:
        QObject::connect(action, &QAction::triggered,
                         [this] { deleteWindowListItem(DeleteSender::ExcludeApplication); });
        break;
      case ItemMenuEntry::DeleteItem:
        QObject::connect(action, &QAction::triggered, [this] { deleteWindowListItem(DeleteSender::DeleteItem); });
        break;
      case ItemMenuEntry::Minimize:
        QObject::connect(action, &QAction::triggered, [this] { windowListMinimizeWindow(); });
        break;
      case ItemMenuEntry::Close:
        QObject::connect(action, &QAction::triggered, [this] { windowListCloseWindow(); });
        break;
      case ItemMenuEntry::Hide:
        QObject::connect(action, &QAction::triggered, [this] { windowListHideApplication(); });
        break;
      case ItemMenuEntry::Quit:
        QObject::connect(action, &QAction::triggered, [this] { windowListQuitApplication(); });
        break;
      case ItemMenuEntry::ExclusionSettings:
        menu.addSeparator();
        menu.removeAction(action);
        menu.addAction(action);
        QObject::connect(action, &QAction::triggered, [this] { showExcludeWindowList(); });
        break;
    }
  }
  model_.runningShowPopupContextMenu = true;
  std::weak_ptr<int> alive = alive_;
  menu.exec(QCursor::pos());
  if (alive.expired()) return;
  // Clicks and keys wait a moment more, so the click that closed the menu closes nothing else.
  platform::runtime().after(0.05, [this, alive] {
    if (!alive.expired()) model_.runningShowPopupContextMenu = false;
  });
  updateWindowListHotKeyModifierFlags();
}

void WindowListController::showWindowListMoveSpacesMenu(bool withKeys) {
  const core::OwnWindow* panel = panels_->listPanel();
  if (!model_.runningOpenWindowList.load() || model_.runningShowPopupContextMenu.load() || !panel ||
      !panel->isVisible())
    return;
  const WindowListWindowRecord* selected = selectedListRecord();
  MoveSpaceFacts f;
  f.spaces = MyMethod::managedDisplaySpacesArray();
  f.nowSpaceID = model_.nowSpaceID.load();
  f.withKeys = withKeys;
  f.withHeader = true;
  if (withKeys && model_.wlSenderName.load() == kSenderHotKey) f.hotKeyModifiers = keyAssignModifiers();
  if (selected && windowMovable(*selected)) {
    f.movable = true;
    for (platform::SpaceId id : platform::windowServer().copySpacesForWindows(
             platform::kCGSSpaceAll, {static_cast<platform::WindowNumber>(selected->number)}))
      if (id) f.windowSpaces.push_back(id);
    const auto app = platform::workspace().runningApplication(selected->pid);
    f.movableToCurrent = movableToCurrentSpace(*selected, model_.nowSpaceType.load(),
                                               app && app->activationPolicy == platform::ActivationPolicy::Accessory);
  }
  QMenu menu;
  fillMoveSpacesMenu(menu, moveSpaceLines(f),
                     [this](std::optional<std::uint64_t> space) { windowListMoveToSpace(space, true); });
  model_.runningShowPopupContextMenu = true;
  std::weak_ptr<int> alive = alive_;
  menu.exec(QCursor::pos() + QPoint(-11, 10));
  if (alive.expired()) return;
  platform::runtime().after(0.05, [this, alive] {
    if (!alive.expired()) model_.runningShowPopupContextMenu = false;
  });
  updateWindowListHotKeyModifierFlags();
}

void WindowListController::showWindowListConditionMenu(QPoint at) {
  if (!model_.runningOpenWindowList.load() || model_.runningShowPopupContextMenu.load()) return;
  ListConditions shown;
  panels_->changeConditions([&shown](ListConditions& c) {
    shown = c;
    return ListTrigger::Nothing;
  });
  QMenu menu;
  for (const ConditionMenuLine& line :
       conditionMenuLines(shown, prefs_.FlagWindowListShowMinimizedWindow(), prefs_.FlagWindowListShowHiddenWindow())) {
    if (line.separatorBefore) menu.addSeparator();
    QAction* action = menu.addAction(plainMenuText(core::localizedString(line.title)));
    action->setCheckable(line.checkable);
    action->setChecked(line.checked);
    const ConditionMenuEntry entry = line.entry;
    QObject::connect(action, &QAction::triggered, &menu, [this, entry] {
      using E = ConditionMenuEntry;
      const auto flip = [this](bool ListConditions::*flag, ListTrigger trigger) {
        panels_->changeConditions([flag, trigger](ListConditions& c) {
          c.*flag = !(c.*flag);
          return trigger;
        });
      };
      const auto segment = [this](ConditionMenuItem item) {
        panels_->changeConditions([item](ListConditions& c) {
          FilterControls controls;
          controls.conditions = c;
          const ListTrigger trigger = applyConditionMenuItem(item, controls);
          c = controls.conditions;
          return trigger;
        });
      };
      switch (entry) {
        case E::OnlyMinimized: return segment(ConditionMenuItem::OnlyMinimized);
        case E::OnlyNonMinimized: return segment(ConditionMenuItem::OnlyNotMinimized);
        case E::OnlyHidden: return segment(ConditionMenuItem::OnlyHidden);
        case E::OnlyNonHidden: return segment(ConditionMenuItem::OnlyNotHidden);
        case E::OnlyMain: return flip(&ListConditions::onlyMainWindow, ListTrigger::OnlyMainItem);
        case E::OnlyNormal: return flip(&ListConditions::onlyNormalWindow, ListTrigger::OnlyNormalItem);
        case E::ExcludeChild: return flip(&ListConditions::excludeChildWindow, ListTrigger::ExcludeChildItem);
        case E::ExcludeUtility: return flip(&ListConditions::excludeUtilityPanel, ListTrigger::ExcludeUtilityItem);
        case E::RestoreDefault: return restoreWindowListConditionDefault(true);
        case E::SaveDefault: return saveWindowListConditionDefault();
      }
    });
  }
  model_.runningShowPopupContextMenu = true;
  std::weak_ptr<int> alive = alive_;
  menu.exec(at);
  if (alive.expired()) return;
  platform::runtime().after(0.05, [this, alive] {
    if (!alive.expired()) model_.runningShowPopupContextMenu = false;
  });
  updateWindowListHotKeyModifierFlags();
}

bool WindowListController::windowListValidateMenuItem(int code) {
  if (code != 1 && code != 2) return true;
  const WindowListWindowRecord* record = model_.runningOpenWindowList.load() ? selectedListRecord() : nullptr;
  if (!record) return false;
  // The list keeps no image of its own: a window with a number can be captured afresh.
  if (code == 2) return record->number > 0 && record->spaces != kPlaceShowDesktop;
  return record->spaces != -1 && record->spaces != kPlaceOwnPanel && record->spaces != kPlaceShowDesktop &&
         record->element && !record->child && record->identifier != model_.orvanPreferencesIdentifier.get();
}

int WindowListController::windowListSelectedAppPID() const {
  if (!model_.runningOpenWindowList.load()) return 0;
  auto* self = const_cast<WindowListController*>(this);
  const WindowListWindowRecord* record = self->selectedListRecord();
  return record ? record->pid : 0;
}

void WindowListController::windowListMenuDidClose(int pid) {
  updateWindowListHotKeyModifierFlags();
  if (pid <= 0) return;
  // A command from the application's menu bar may have changed its windows.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive] {
    if (!alive.expired() && model_.runningOpenWindowList.load()) panels_->refreshItems(false);
  });
}

}  // namespace window_list
