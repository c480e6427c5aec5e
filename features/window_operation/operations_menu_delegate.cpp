// operations_menu_delegate.cpp: the controller as the delegate of the four operations menus and of
// the "Preset" menus: which items may be chosen for the captured window, capturing that window
// when a menu opens from the menu bar or the desktop-windows strip, filling an empty menu as it
// opens, filling a "Preset" menu at every opening and emptying it after use, and tidying up when a
// menu closes. Qt has no per-item validation call, so the items are validated as their menu opens.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/spaces.h"
#include "features/window_operation/controller_panels.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/operations_menu_layout.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "ui/panels.h"

namespace WindowOperation {

namespace {

// What runs 50 ms after a menu closed: the preset preview's close, the tweak overlay's modifiers.
constexpr double kMenuDelegateAfterCloseDelay = 0.05;
constexpr const char* kPresetMenuProperty = "zentilePresetMenu";

bool menuDelegatePanelVisible(const core::OwnWindow* panel) { return panel && panel->isVisible(); }

// A menu is top-level when no other menu holds it as a submenu.
bool isTopLevelMenu(const QMenu* menu) {
  for (QObject* holder : const_cast<QMenu*>(menu)->menuAction()->associatedObjects())
    if (qobject_cast<QMenu*>(holder)) return false;
  return true;
}

// A "Preset" menu: the builder's submenus are marked; others are known by their title.
bool isPresetMenuTitle(const QMenu* menu) {
  if (menu->property(kPresetMenuProperty).toBool()) return true;
  const QString title = QString::fromStdString(core::localizedString(texts::kPresetMenuTitle));
  return !title.isEmpty() && menu->title() == title;
}

OperationWindowRecord recordFromTweakPanel(const TweakPanelTarget& t) {
  OperationWindowRecord r;
  r.element = t.windowElement;
  r.windowScreenRect = t.screenRect;
  r.windowVisibleScreenRect = t.visibleScreenRect;
  r.windowScreenID = t.screenID;
  r.windowRect = t.windowRect;
  r.child = t.childWindow;
  r.pid = t.pid;
  r.windowID = t.windowID;
  r.isSeparateSpaces = t.isSeparateSpaces;
  r.isResizable = t.isResizable;
  r.screenListArray = t.screenListArray;
  return r;
}

}  // namespace

bool WindowOperationController::windowOperationTweakPanelVisible() const {
  if (!tweakOverlay) return false;
  return tweakOverlay->windowOperationTweakPanelIsVisible() ||
         menuDelegatePanelVisible(tweakOverlay->windowOperationTweakPanel());
}

bool WindowOperationController::editWindowOperationPresetItemPanelVisible() const {
  if (editWindowOperationPresetItemPanel_ && editWindowOperationPresetItemPanel_->isVisible()) return true;
  return outlets.editWindowOperationPresetItemPanel && outlets.editWindowOperationPresetItemPanel->isVisible();
}

bool WindowOperationController::windowOperationOtherPanelBusy() const {
  if (model_.runningOpenWindowList.load() || model_.runningWindowOperationAssist.load()) return true;
  if (editWindowOperationPresetItemPanelVisible()) return true;
  return controls::pointerWarpShows(pointerWarp);
}

bool WindowOperationController::isPresetMenu(const QMenu* menu) const {
  return menu && (isPresetMenuTitle(menu) || (presets && menu == presets->windowOperationPresetStatusItemMenu()));
}

bool WindowOperationController::isWindowOperationMenu(const QMenu* menu) {
  if (!menu) return false;
  for (QMenu* m : windowOperationMenus())
    if (m == menu) return true;
  return false;
}

std::optional<OperationWindowRecord> WindowOperationController::windowOperationMenuTarget(std::int32_t frontPid,
                                                                                          bool skipWhenPanelBusy) {
  if (windowOperationTweakPanelVisible()) {
    if (!tweakOverlay) return std::nullopt;
    const TweakPanelTarget target = tweakOverlay->windowOperationTweakPanelTarget();
    if (!target.windowElement) return std::nullopt;
    return recordFromTweakPanel(target);
  }
  if (model_.runningHotKeyCycleWindows.load()) {
    return cycleStripSelectedWindowRecord();
  }
  if (skipWhenPanelBusy && windowOperationOtherPanelBusy()) return std::nullopt;
  return windowOperationFrontmostFocusedWindowDict(frontPid, windowContext);
}

void WindowOperationController::connectPresetSubmenuDelegate(QMenu* presets) {
  if (!presets) return;
  presets->setProperty(kPresetMenuProperty, true);
  QObject::connect(presets, &QMenu::aboutToShow, [this, presets] { menuWillOpen(presets); });
  QObject::connect(presets, &QMenu::aboutToHide, [this, presets] { menuDidClose(presets); });
}

void WindowOperationController::connectWindowOperationMenuDelegates() {
  if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
  for (QMenu* menu : {outlets.windowOperationMenu.data(), outlets.hotKeyCycleWindowsWindowOperationMenu.data()}) {
    if (!menu || menu->property("zentileOperationsMenuDelegate").toBool()) continue;
    menu->setProperty("zentileOperationsMenuDelegate", true);
    QObject::connect(menu, &QMenu::aboutToShow, [this, menu] { menuWillOpen(menu); });
    QObject::connect(menu, &QMenu::aboutToHide, [this, menu] { menuDidClose(menu); });
  }
  for (QMenu* menu : {outlets.windowOperationMenu.data(), outlets.hotKeyCycleWindowsWindowOperationMenu.data(),
                      windowOperationContextMenu()})
    connectPresetPreviewOwner(menu);
}

void WindowOperationController::connectPresetPreviewOwner(QMenu* menu) {
  if (!menu || menu->property("zentilePresetPreviewOwner").toBool()) return;
  menu->setProperty("zentilePresetPreviewOwner", true);
  // Qt also reports a highlight in a submenu to every menu that opened it: only the menu's own
  // items count, or the preset highlighted in the submenu would cancel its own preview.
  QObject::connect(menu, &QMenu::hovered, [this, menu](QAction* item) {
    if (presets && item && menu->actions().contains(item)) presets->ownerMenuWillHighlightItem();
  });
}

bool WindowOperationController::validateMenuItem(QAction* item) {
  if (!item || !model_.orvanLaunched.load()) return false;
  QMenu* menu = nullptr;
  for (QObject* holder : item->associatedObjects())
    if ((menu = qobject_cast<QMenu*>(holder))) break;
  if (menu && isWindowOperationMenu(menu)) {
    OperationMenuValidationFacts facts;
    const auto& record = windowOperationWindowDict_;
    facts.hasRecord = record.has_value();
    facts.otherPanelBusy = windowOperationOtherPanelBusy();
    facts.cycleStripRuns = model_.runningHotKeyCycleWindows.load();
    facts.tweakVisible = windowOperationTweakPanelVisible();
    const std::int64_t tag = item->data().toLongLong();
    if (notBuiltMenuTags.count(tag)) return false;
    if (record) {
      facts.screenCount = record->screenListArray.size();
      facts.child = record->child;
      if (tag == 114 && record->windowID >= 1) {
        core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
        facts.hasRestoreHistory = model_.windowRectListDict().count(std::to_string(record->windowID)) > 0;
      }
      if (tag == 113) {
        auto& ax = platform::accessibility();
        platform::AXValue button;
        bool enabled = false;
        if (ax.copyAttributeValue(record->element, "AXZoomButton", button) == platform::AXError::Success) {
          if (const auto element = button.element())
            enabled = platform::axCopyBool(ax, *element, "AXEnabled", enabled) == platform::AXError::Success && enabled;
        }
        facts.zoomButtonEnabled = enabled;
      }
    }
    return operationMenuItemEnabled(tag, facts);
  }
  if (menu && isPresetMenu(menu)) {
    return windowOperationPresetWindowDict.has_value() && !windowOperationOtherPanelBusy();
  }
  return true;
}

void WindowOperationController::validateWindowOperationMenu(QMenu* menu) {
  if (!menu) return;
  for (QAction* action : menu->actions()) {
    // Separators, the header and the "no items" item have no action and stay disabled.
    if (action->isSeparator() || action->data().toLongLong() <= 0) continue;
    action->setEnabled(validateMenuItem(action));
  }
}

void WindowOperationController::menuWillOpen(QMenu* menu) {
  if (!model_.orvanLaunched.load()) return;
  const bool popUp = setUp_ && menu == setUp_->contextMenu.get();
  // The pop-up's own capture (it calls with no menu before it shows).
  if (!menu || (isWindowOperationMenu(menu) && !popUp)) {
    if (!windowOperationWindowFlag_) {
      windowOperationWindowFlag_ = true;
      windowOperationWindowDict_.reset();
      std::int32_t frontPid = 0;
      if (const auto front = platform::workspace().frontmostApplication()) frontPid = front->pid;
      windowOperationWindowDict_ = windowOperationMenuTarget(frontPid, true);
      menuWindow_ = windowOperationWindowDict_;
    }
    if (!menu) return;
    if (menu->isEmpty()) updateWindowOperationMenu(menu);
    validateWindowOperationMenu(menu);
    return;
  }
  if (popUp) return validateWindowOperationMenu(menu);
  if (isPresetMenu(menu)) presetMenuWillOpen(menu);
}

void WindowOperationController::presetMenuWillOpen(QMenu* menu) {
  if (presets) presets->presetMenuWillOpen(*menu);
  presetState.windowOperationPresetExecuteFlag = false;
  presetState.windowOperationPresetShowFlag = false;
  ++generations.presetMenu;
  if (panels_ && panels_->windowOperationPresetPanel && panels_->windowOperationPresetPanel->isVisiblePanel())
    panels_->windowOperationPresetPanel->close();
  auto fill = [&] {
    if (presets) presets->windowOperationPresetContextMenu(*menu, 0);
    // Items the presets left without an action stay disabled.
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->isEnabled()) action->setEnabled(validateMenuItem(action));
  };
  if (!presetState.windowOperationPresetFlag && !isTopLevelMenu(menu) && !editWindowOperationPresetItemPanelVisible())
    return fill();
  if (presets && menu == presets->windowOperationPresetStatusItemMenu()) {
    ++presetStatusMenuGeneration_;
    if (editWindowOperationPresetItemPanelVisible()) {
      // The editor is open: it comes forward instead of the menu's presets.
      platform::workspace().activate(model_.orvanPID.load(), false);
      if (auto* editor = qobject_cast<ui::Panel*>(outlets.editWindowOperationPresetItemPanel.data()))
        editor->makeKeyAndOrderFront();
      else outlets.editWindowOperationPresetItemPanel->activateWindow();
      platform::uiServices().beep();
    } else {
      fill();
    }
  }
}

void WindowOperationController::menuDidClose(QMenu* menu) {
  if (!menu || !model_.orvanLaunched.load()) return;
  const bool topLevel = isTopLevelMenu(menu);
  if (isWindowOperationMenu(menu)) {
    if (topLevel) windowOperationWindowFlag_ = false;
    presetState.windowOperationPresetFlag = false;
    for (QAction* action : menu->actions()) {
      if (action->data().toLongLong() != 128 || !action->menu() || action->menu()->isEmpty()) continue;
      // Emptied once the menu's tracking has ended, so that the next opening fills it afresh.
      platform::runtime().async([presets = QPointer<QMenu>(action->menu())] {
        if (presets) presets->clear();
      });
    }
  } else if (isPresetMenu(menu)) {
    presetMenuDidClose(menu);
  }
  if (!topLevel) return;
  if (model_.runningHotKeyCycleWindows.load() && operationsMenuHooks) operationsMenuHooks->cycleStripMenuDidClose();
  if (windowOperationTweakPanelVisible()) {
    platform::runtime().after(kMenuDelegateAfterCloseDelay, [this, alive = std::weak_ptr<SetUpParts>(setUp_)] {
      if (!alive.lock() || !tweakOverlay) return;
      core::OwnWindow* panel = tweakOverlay->windowOperationTweakPanel();
      if (menuDelegatePanelVisible(panel) && panel->isKeyWindow())
        tweakOverlay->windowOperationTweakPanelHandOverModifierFlags();
    });
  }
}

void WindowOperationController::presetMenuDidClose(QMenu* menu) {
  if (presets) presets->presetMenuDidClose(*menu);
  ++generations.presetMenu;
  if (panels_ && panels_->windowOperationPresetPanel && panels_->windowOperationPresetPanel->isVisiblePanel()) {
    platform::runtime().after(kMenuDelegateAfterCloseDelay, [this, alive = std::weak_ptr<SetUpParts>(setUp_)] {
      if (!alive.lock() || !panels_ || presetState.windowOperationPresetExecuteFlag) return;
      ui::Panel* preview = panels_->windowOperationPresetPanel;
      if (preview && preview->isVisiblePanel()) preview->close();
    });
  }
  if (isTopLevelMenu(menu)) presetState.windowOperationPresetFlag = false;
  if (presets && menu == presets->windowOperationPresetStatusItemMenu()) {
    const std::uint64_t generation = ++presetStatusMenuGeneration_;
    if (!menu->isEmpty()) {
      // A reopening before this runs keeps the items.
      platform::runtime().async(
          [this, generation, kept = QPointer<QMenu>(menu), alive = std::weak_ptr<SetUpParts>(setUp_)] {
            if (alive.lock() && kept && generation == presetStatusMenuGeneration_) kept->clear();
          });
    }
  }
}

}  // namespace WindowOperation
