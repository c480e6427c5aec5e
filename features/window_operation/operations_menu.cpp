// operations_menu.cpp: the operations menus: filled from the user's layout when they open empty,
// the window they act on captured once per opening, the pop-up at the pointer, and what a chosen
// item does. Qt's menus grab the keyboard and the pointer themselves while open, so the pop-up
// needs no key panel of ours to receive its keys.
#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <algorithm>

#include "app/orvan_app_delegate.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/operations/operation_catalogue.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/operations_menu_keys.h"
#include "features/window_operation/operations_menu_layout.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace WindowOperation {

namespace {

constexpr const char* kWindowOperationBridgeNotification =
    "ZentilePreferences.performSelectorInWindowOperationController";
constexpr int kOperationsMenuMinimumWidth = 100;

QKeySequence operationMenuShortcut(const OperationMenuRow& row) {
  if (row.keyEquivalent.empty()) return {};
  int keys = row.keyEquivalent[0];
  if (row.modifiers & platform::kModifierControl) keys |= Qt::MetaModifier;
  if (row.modifiers & platform::kModifierOption) keys |= Qt::AltModifier;
  if (row.modifiers & platform::kModifierShift) keys |= Qt::ShiftModifier;
  if (row.modifiers & platform::kModifierCommand) keys |= Qt::ControlModifier;
  return QKeySequence(keys);
}

}  // namespace

WindowOperationController::SetUpParts::SetUpParts() = default;
WindowOperationController::SetUpParts::~SetUpParts() = default;
WindowOperationController::~WindowOperationController() = default;

void WindowOperationController::awakeFromOrvanMenusAndBridge() {
  if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
  windowOperationContextMenu();
  connectWindowOperationMenuDelegates();
  // The settings application's requests.
  setUp_->bridgeObservation = platform::distributedCenter().observe(
      std::string(kWindowOperationBridgeNotification), std::nullopt,
      [this](const platform::DistributedNotification& n) { preferencesPefromSelector(n); });
}

QMenu* WindowOperationController::windowOperationContextMenu() {
  if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
  if (!setUp_->contextMenu) {
    setUp_->contextMenu = std::make_unique<QMenu>();
    setUp_->contextMenu->setMinimumWidth(kOperationsMenuMinimumWidth);
    QObject::connect(setUp_->contextMenu.get(), &QMenu::aboutToHide,
                     [this] { menuDidClose(setUp_->contextMenu.get()); });
  }
  return setUp_->contextMenu.get();
}

QAction* WindowOperationController::windowOperationContextAppNameMenuItem() {
  if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
  if (!setUp_->appNameMenuItem) {
    // Not owned by the menu, so that emptying the menu keeps it for the next filling.
    setUp_->appNameMenuItem = std::make_unique<QAction>();
    setUp_->appNameMenuItem->setEnabled(false);
    const QImage icon = MyMethod::windowOperationIcon(kWindowOperationIconTag);
    if (!icon.isNull()) setUp_->appNameMenuItem->setIcon(QIcon(QPixmap::fromImage(icon)));
  }
  return setUp_->appNameMenuItem.get();
}

void WindowOperationController::updateWindowOperationMenu(QMenu* menu) {
  if (!menu) return;
  if (!setUp_) {
    awakeFromOrvanMenusAndBridge();
    readCachedSettings();
  }
  for (const OperationMenuRow& row :
       operationMenuRows(cached_.windowOperationMenuItemList, cached_.flagWindowOperationContextMenuNumberShortCut)) {
    if (row.kind == OperationMenuRow::Kind::Separator) {
      menu->addSeparator();
      continue;
    }
    if (row.kind == OperationMenuRow::Kind::NoItem) {
      QAction* none = menu->addAction(QString::fromStdString(core::localizedString(texts::kNoItem)));
      none->setEnabled(false);
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(MyMethod::windowOperationTitle(row.tag)));
    action->setData(QVariant::fromValue<qlonglong>(row.tag));
    const QImage icon = MyMethod::windowOperationIcon(row.tag);
    if (!icon.isNull()) action->setIcon(QIcon(QPixmap::fromImage(icon)));
    action->setShortcut(operationMenuShortcut(row));
    action->setProperty("zentileAlternate", row.alternate);
    action->setProperty("zentileModifiers", static_cast<qulonglong>(row.modifiers));
    // Hidden until its keys are held (operations_menu_keys.cpp).
    action->setVisible(!row.alternate);
    if (row.tag == 128) {
      auto* presets = new QMenu(QString::fromStdString(core::localizedString(texts::kPresetMenuTitle)), menu);
      presets->setMinimumWidth(kOperationsMenuMinimumWidth);
      action->setMenu(presets);
      connectPresetSubmenuDelegate(presets);
    }
    const std::int64_t tag = row.tag;
    QObject::connect(action, &QAction::triggered, [this, tag] { windowOperationMenuItemChosen(tag); });
  }
  installOperationMenuKeys(*menu);
}

void WindowOperationController::updateWindowOperationMenuItemKeyEquivalent(QMenu* menu) {
  if (!menu) return;
  std::vector<OperationMenuRow> rows;
  std::vector<QAction*> actions;
  for (QAction* action : menu->actions()) {
    const qlonglong tag = action->data().toLongLong();
    if (action->isSeparator() || tag <= 0) continue;
    OperationMenuRow row;
    row.tag = tag;
    row.alternate = action->property("zentileAlternate").toBool();
    row.modifiers = static_cast<platform::ModifierFlags>(action->property("zentileModifiers").toULongLong());
    rows.push_back(row);
    actions.push_back(action);
  }
  assignOperationMenuKeyEquivalents(rows, cached_.flagWindowOperationContextMenuNumberShortCut);
  for (std::size_t i = 0; i < rows.size(); ++i) actions[i]->setShortcut(operationMenuShortcut(rows[i]));
}

namespace {

bool ownPanelVisible(core::OwnWindow* panel) { return panel && panel->isVisible(); }

}  // namespace

void WindowOperationController::windowOperationMenuItemChosen(std::int64_t tag) {
  const OperationSender sender = MenuItemSender{tag};
  switch (operationMenuActionForTag(tag)) {
    case OperationMenuAction::ResizeReposition: preResizeRepositionWindow(sender); break;
    case OperationMenuAction::ResizeReposition2:
      if (preResizeRepositionWindow2Action) preResizeRepositionWindow2Action(sender);
      break;
    case OperationMenuAction::MoveBetweenDisplays:
      if (preMoveWindowBetweenDisplaysAction) preMoveWindowBetweenDisplaysAction(sender);
      break;
    case OperationMenuAction::Tweak:
      if (delegate_) {
        if (auto* tweak = delegate_->controllers().windowOperationTweakController)
          tweak->showWindowOperationTweakView(tag == 127);
      }
      break;
    case OperationMenuAction::PresetContextMenu:
      if (showWindowOperationPresetContextMenuAction) showWindowOperationPresetContextMenuAction(sender);
      break;
  }
}

void WindowOperationController::showWindowOperationContextMenu(const OperationSender& sender) {
  if (const auto* hotKey = std::get_if<HotKeySender>(&sender); hotKey && !hotKey->heldDown) return;
  popUpWindowOperationContextMenu(sender, std::nullopt, std::nullopt);
}

void WindowOperationController::popUpWindowOperationContextMenu(const OperationSender& sender,
                                                                std::optional<platform::Point> at,
                                                                std::optional<platform::Rect> within) {
  if (windowOperationControllerPre && !windowOperationControllerPre(sender)) return;
  if (model_.runningShowPopupContextMenu.load()) return;
  // An open split assist: refused while it runs, else closed first.
  if (delegate_) {
    if (auto* assist = delegate_->controllers().windowOperationAssistController) {
      core::OwnWindow* panel = assist->windowOperationAssistPanel();
      if (ownPanelVisible(panel)) {
        if (model_.runningWindowOperationAssist.load()) return platform::uiServices().beep();
        panel->close();
        platform::runtime().runFor(0.01);
      }
    }
  }
  model_.runningShowPopupContextMenu = true;
  // Not while a space switch is under way, nor over a full-screen space.
  if (!model_.isValidNowSpace(nullptr, -1) || model_.nowSpaceType.load() == 2) {
    model_.runningShowPopupContextMenu = false;
    platform::uiServices().beep();
    return;
  }

  const std::optional<platform::RunningApplication> front = platform::workspace().frontmostApplication();
  QMenu* menu = windowOperationContextMenu();
  menuWillOpen(nullptr);
  if (menu->isEmpty()) {
    updateWindowOperationMenu(menu);
    QAction* header = windowOperationContextAppNameMenuItem();
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    menu->insertAction(first, header);
    menu->insertSeparator(first);
  }
  validateWindowOperationMenu(menu);
  // The header names the application the menu acts on.
  std::optional<platform::RunningApplication> target = front;
  if (windowOperationWindowDict_) target = platform::workspace().runningApplication(windowOperationWindowDict_->pid);
  const std::string title = target ? target->localizedName : core::localizedString(texts::kOperationsMenuTitle);
  menu->actions().first()->setText(QString::fromStdString(title));

  // At the pointer or the place asked for, kept on the screen that holds it.
  const platform::Point p = at.value_or(platform::events().pointerLocation());
  const QSize size = menu->sizeHint();
  QPoint place(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
  if (within) {
    // Centred on the place, its top a little above it, held within the window's width.
    const int left = static_cast<int>(within->minX()), right = static_cast<int>(within->maxX());
    place.setX(std::clamp(place.x() - size.width() / 2, left, std::max(left, right - size.width())));
    place.setY(place.y() - 10);
  }
  if (QScreen* screen = QGuiApplication::screenAt(place)) {
    const QRect area = screen->availableGeometry();
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
  }
  model_.popupContextMenuWillOpen([menu] { menu->close(); });
  menu->exec(place);
  model_.popupContextMenuDidClose();
}

}  // namespace WindowOperation
