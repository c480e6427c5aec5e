// operations_menu.cpp: the operations menus: filled from the user's layout when they open empty,
// the window they act on captured once per opening, the pop-up at the pointer or the window (its
// place from operations_menu_pop_up), and what a chosen item does.
#include <QAction>
#include <QMenu>

#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/services/preferences_link.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/operations/operation_catalogue.h"
#include "core/spaces/space_types.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/operations_menu_layout.h"
#include "features/window_operation/operations_menu_pop_up.h"
#include "features/window_operation/window_operation_log.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/menu_item_keys.h"
#include "ui/operations_menu_keys.h"
#include "ui/popup_close_guard.h"
#include "ui/screen_rects.h"

namespace WindowOperation {

namespace {

constexpr const char* kWindowOperationBridgeNotification =
    "ZentilePreferences.performSelectorInWindowOperationController";
constexpr int kOperationsMenuMinimumWidth = 100;

// Shows and answers to the row's number key with its modifiers, or takes them away.
void setOperationMenuKeys(QAction& action, const OperationMenuRow& row) {
  if (row.keyEquivalent.empty()) return ui::clearMenuItemKeys(action);
  const QChar digit = QLatin1Char(row.keyEquivalent[0]);
  ui::setMenuItemKeys(action, row.modifiers, static_cast<Qt::Key>(digit.unicode()), QString(digit));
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
  // Their sender is checked before the payload is decoded.
  setUp_->bridgeObservation = platform::distributedCenter().observe(
      std::string(kWindowOperationBridgeNotification), std::nullopt,
      [this](const platform::DistributedNotification& n) { preferencesPefromSelector(n); },
      [this](const platform::DistributedNotification& n) {
        return shell_ && shell_->preferences.isMessageFromPreferences(n, kWindowOperationBridgeNotification);
      });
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
    setOperationMenuKeys(*action, row);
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
  ui::installOperationMenuKeys(*menu);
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
  for (std::size_t i = 0; i < rows.size(); ++i) setOperationMenuKeys(*actions[i], rows[i]);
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
      if (tweakOverlay) tweakOverlay->showWindowOperationTweakViewFromMenu(tag);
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

void WindowOperationController::subShowWindowOperationContextMenu(std::int32_t pid) {
  if (windowOperationWindowFlag_) return;
  windowOperationWindowFlag_ = true;
  windowOperationWindowDict_.reset();
  windowOperationWindowDict_ = windowOperationMenuTarget(pid, false);
  menuWindow_ = windowOperationWindowDict_;
}

std::optional<OperationWindowRecord> WindowOperationController::cycleStripSelectedWindowRecord() {
  const std::optional<CycleStripMenuItem> item =
      operationsMenuHooks ? operationsMenuHooks->cycleStripFirstSelectedItem() : std::nullopt;
  if (!item || item->element.isNull() || item->fullscreen) return std::nullopt;
  const bool resizable = model_.isResizable(item->element, item->number);
  // A child window that cannot be resized is nothing the menu can act on.
  if (item->child && !resizable) return std::nullopt;
  OperationWindowRecord record;
  record.element = item->element;
  record.windowScreenRect = item->windowScreenRect;
  record.windowVisibleScreenRect = item->windowVisibleScreenRect;
  record.windowScreenID = item->windowScreenID;
  record.windowRect = item->rect;
  record.child = item->child;
  record.pid = item->pid;
  record.windowID = item->number;
  record.isSeparateSpaces = item->isSeparateSpaces;
  record.isResizable = resizable;
  record.screenListArray = item->screenListArray;
  return record;
}

std::string WindowOperationController::operationsMenuHeaderTitle(
    const std::optional<platform::RunningApplication>& front) const {
  std::optional<platform::RunningApplication> app = front;
  if (windowOperationWindowDict_) app = platform::workspace().runningApplication(windowOperationWindowDict_->pid);
  if (!app) return core::localizedString(texts::kOperationsMenuTitle);
  // The bundle's name without its extension, else the name the application gives itself.
  if (!app->bundlePath.empty()) {
    std::string name = app->bundlePath;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    name = name.substr(name.find_last_of('/') + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    if (!name.empty()) return name;
  }
  return app->localizedName;
}

void WindowOperationController::showOperationsMenuHeaderIcon(
    QAction& header, const std::optional<platform::RunningApplication>& front) const {
  const std::int32_t pid = windowOperationWindowDict_ ? windowOperationWindowDict_->pid : front ? front->pid : 0;
  QImage icon = pid > 0 ? platform::workspace().applicationIcon(pid) : QImage();
  if (icon.isNull()) icon = MyMethod::windowOperationIcon(kWindowOperationIconTag);
  if (icon.isNull()) return header.setIcon(QIcon());
  // The header is disabled (it does nothing), yet it names the application: its icon shows as it
  // is, not greyed into a block.
  const QPixmap pixmap = QPixmap::fromImage(icon);
  QIcon shown;
  shown.addPixmap(pixmap, QIcon::Normal);
  shown.addPixmap(pixmap, QIcon::Disabled);
  header.setIcon(shown);
}

// The preset menu pops up by the same rules, with its own setting.
platform::Point operationsMenuPopUpLocation(const QMenu& menu, core::Model& model, const OperationsMenuPopUp& popUp) {
  OperationsMenuPlacementInput place;
  if (popUp.fromHotKey) place.sender = OperationsMenuPopUpSender::HotKey;
  else if (popUp.request) place.sender = OperationsMenuPopUpSender::PopUpRequest;
  else if (popUp.fromNumber) place.sender = OperationsMenuPopUpSender::Number;
  else if (popUp.fromMenuItem) place.sender = OperationsMenuPopUpSender::MenuItem;
  else place.sender = OperationsMenuPopUpSender::None;
  place.presetMenu = popUp.presetMenu;
  const QSize size = menu.sizeHint();
  place.menuSize = {static_cast<double>(size.width()), static_cast<double>(size.height())};
  const platform::Point pointer = popUp.pointer ? *popUp.pointer : platform::events().mouseLocation();
  for (const platform::ScreenInfo& screen : platform::screens().screens())
    place.screens.emplace_back(screen.frame, screen.visibleFrame);
  if (popUp.request) {
    OperationsMenuPopUpPlace request = *popUp.request;
    if (popUp.requestScreenAtPointer) {
      std::tie(request.screenRect, request.visibleScreenRect) = operationsMenuRequestScreen(pointer, place.screens);
    }
    place.request = request;
  }
  place.displayPosition = popUp.displayPosition;
  place.cycleStripRuns = popUp.cycleStripRuns;
  place.tweakDesktopWindowsFlag = popUp.tweakDesktopWindowsFlag;
  if (const OperationWindowRecord* record = popUp.target) {
    place.window = OperationsMenuWindowPlace{MyMethod::convertRectFlipped(record->windowRect),
                                             MyMethod::convertRectFlipped(record->windowScreenRect),
                                             MyMethod::convertRectFlipped(record->windowVisibleScreenRect)};
  } else if (popUp.frontPid > 0) {
    OperationsMenuWindowPlace frontPlace;
    frontPlace.window = model.frontmostFocusedWindowRect(popUp.frontPid, frontPlace.screen, frontPlace.visibleScreen);
    place.window = frontPlace;
  }
  place.pointer = {pointer.x + popUp.pointerShift.x, pointer.y + popUp.pointerShift.y};
  place.systemVersion11OrLater = MyMethod::systemVersion() >= MyMethod::kSystemVersion11;
  place.margins = {MyMethod::popUpMenuLocationOffsetY(), MyMethod::popUpMenuLocationMarginLeft(),
                   MyMethod::popUpMenuLocationMarginRight(), MyMethod::popUpMenuLocationMarginTop(),
                   MyMethod::popUpMenuLocationMarginBottom()};
  return operationsMenuLocation(place);
}

void WindowOperationController::popUpWindowOperationContextMenu(const OperationSender& sender,
                                                                std::optional<platform::Point> at,
                                                                std::optional<platform::Rect> within) {
  // A place asked for by a mouse operation does not fit the cycle strip's own selection.
  if (at && model_.runningHotKeyCycleWindows.load()) return platform::uiServices().beep();
  if (windowOperationControllerPre && !windowOperationControllerPre(sender)) return;
  if (model_.runningShowPopupContextMenu.load()) return;
  // An open split assist: refused while it runs, else closed first.
  if (core::OwnWindow* panel = splitAssist ? splitAssist->windowOperationAssistPanel() : nullptr;
      ownPanelVisible(panel)) {
    if (model_.runningWindowOperationAssist.load()) return platform::uiServices().beep();
    panel->close();
    platform::runtime().runFor(0.01);
  }
  model_.runningShowPopupContextMenu = true;
  // Not while a space switch is under way, nor over a full-screen space.
  if (!model_.isValidNowSpace(nullptr, -1) || model_.nowSpaceType.load() == MyMethod::kSpaceTypeSystem) {
    model_.runningShowPopupContextMenu = false;
    platform::uiServices().beep();
    return;
  }

  const std::optional<platform::RunningApplication> front = platform::workspace().frontmostApplication();
  const std::int32_t frontPid = front ? front->pid : 0;
  const bool stripRuns = model_.runningHotKeyCycleWindows.load();
  const bool tweakShown = windowOperationTweakPanelVisible();
  // The key panel (already at the main-menu level) takes the keys while another application is
  // frontmost, from the main screen's corner until the menu's place is known.
  core::KeyPanel* keyPanel = model_.orvanKeyPanel();
  const platform::Point pointer = platform::events().mouseLocation();
  if (keyPanel && !stripRuns && !tweakShown && frontPid != model_.orvanPID.load()) {
    const auto main = platform::screens().mainScreen();
    keyPanel->setFrameOrigin(main ? main->frame.origin : platform::Point{});
    keyPanel->makeKeyAndOrderFront();
  }
  subShowWindowOperationContextMenu(frontPid);

  QMenu* menu = windowOperationContextMenu();
  if (menu->isEmpty()) {
    updateWindowOperationMenu(menu);
    QAction* header = windowOperationContextAppNameMenuItem();
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    menu->insertAction(first, header);
    menu->insertSeparator(first);
  }
  validateWindowOperationMenu(menu);
  QAction* header = menu->actions().first();
  header->setText(QString::fromStdString(operationsMenuHeaderTitle(front)));
  showOperationsMenuHeaderIcon(*header, front);

  // Where the menu's top-left corner goes, in screen coordinates.
  OperationsMenuPopUp popUp;
  popUp.fromHotKey = std::holds_alternative<HotKeySender>(sender);
  popUp.fromNumber = std::holds_alternative<NumberSender>(sender);
  popUp.pointer = pointer;
  if (at) {
    OperationsMenuPopUpPlace request;
    request.location = MyMethod::convertPointFlipped(*at);
    if (within) request.windowRect = MyMethod::convertRectFlipped(*within);
    request.locationShift = within.has_value();
    popUp.request = request;
    // The screen is the pointer's, also when the menu goes to the window's corner.
    popUp.requestScreenAtPointer = true;
  }
  popUp.displayPosition = preferences_.TagWindowOperationContextMenuDisplayPosition();
  popUp.cycleStripRuns = stripRuns;
  popUp.tweakDesktopWindowsFlag = tweakOverlay && tweakOverlay->windowOperationTweakPanelDesktopWindowsFlag();
  popUp.target = windowOperationWindowDict_ ? &*windowOperationWindowDict_ : nullptr;
  popUp.frontPid = frontPid;
  const platform::Point location = operationsMenuPopUpLocation(*menu, model_, popUp);

  model_.popupContextMenuWillOpen(
      [menu] { ui::PopUpCloseGuard::closeAtRequest(*menu, QStringLiteral("a press seen elsewhere")); });
  if (keyPanel) {
    keyPanel->setFrameOrigin(location);
    if (!keyPanel->isVisible()) keyPanel->makeKeyAndOrderFront();
  }
  platform::runtime().runFor(0.01);
  if (lcWindowOperation().isDebugEnabled()) {
    // The items as shown, so a report (and the end-to-end tests) can tell which layout was used.
    QStringList shown;
    for (const QAction* action : menu->actions())
      if (action->isVisible() && !action->isSeparator()) shown << action->text();
    qCDebug(lcWindowOperation).noquote() << "operations menu shows:" << shown.join(QStringLiteral(" | "));
  }
  {
    const ui::PopUpCloseGuard guard(*menu, keyPanel, lcWindowOperation, QStringLiteral("operations menu"));
    menu->exec(ui::qtPointFromScreen(location));
  }
  model_.popupContextMenuDidClose();
}

}  // namespace WindowOperation
