// tweak_context_menu.cpp: the tweak overlay's context menu, a "Preset" menu: undo, redo and
// restore initial of the overlay, a header naming the application whose window the presets act
// on, then the preset items the presets fill in.
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "core/bundle_resources.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/operations/operation_catalogue.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/workspace.h"
#include "ui/menu_item_keys.h"

namespace WindowOperation {

namespace {

// The engine treats every menu of this title as a preset menu.
constexpr const char* kTweakPresetMenuTitle = "Preset";
constexpr int kTweakPresetMenuMinimumWidth = 100;
// The restore-initial operation's number.
constexpr std::int64_t kTweakRestoreInitialTag = 207;

std::string tweakMenuNameWithoutExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The application's name as the header shows it; empty when no running application has the id.
std::string tweakMenuApplicationName(std::int32_t pid) {
  if (pid <= 0) return {};
  platform::Workspace& workspace = platform::workspace();
  const std::optional<platform::RunningApplication> app = workspace.runningApplication(pid);
  if (!app) return {};
  std::string name;
  if (!app->bundlePath.empty()) name = tweakMenuNameWithoutExtension(workspace.displayNameAtPath(app->bundlePath));
  return name.empty() ? app->localizedName : name;
}

// An item with Command-Z and `modifiers`, as the platform's users read them ("Super+Z" on X11).
QAction* tweakMenuAction(QMenu& menu, const core::TextKey& title, platform::ModifierFlags modifiers) {
  auto* action = new QAction(QString::fromStdString(core::localizedString(title)), &menu);
  ui::setMenuItemKeys(*action, modifiers | platform::kModifierCommand, Qt::Key_Z, QStringLiteral("Z"));
  return action;
}

}  // namespace

void WindowOperationController::fillWindowOperationTweakContextMenu(QMenu& menu, const QWidget* view) {
  menu.setTitle(QString::fromLatin1(kTweakPresetMenuTitle));
  menu.setMinimumWidth(kTweakPresetMenuMinimumWidth);
  windowOperationPresetWindowDict.reset();
  if (presets) presets->windowOperationPresetContextMenu(menu, 0);

  std::int32_t pid = 0;
  if (windowOperationPresetWindowDict) {
    const auto it = windowOperationPresetWindowDict->find("pid");
    if (it != windowOperationPresetWindowDict->end() && it->second.isNumber())
      pid = static_cast<std::int32_t>(it->second.toInt());
  } else if (tweakOverlay && tweakOverlay->isWindowOperationTweakPanelView(view)) {
    pid = tweakOverlay->windowOperationTweakPanelTarget().pid;
  }
  std::string title = tweakMenuApplicationName(pid);
  if (title.empty()) title = core::localizedString(texts::kPresetHeaderTitle);
  auto* header = new QAction(QString::fromStdString(title), &menu);
  header->setEnabled(false);
  const QImage icon = core::imageNamed(MyMethod::kPresetMenuIconName, 2);
  if (!icon.isNull()) header->setIcon(QIcon(QPixmap::fromImage(icon)));

  QAction* undo = tweakMenuAction(menu, texts::kUndo, 0);
  QAction* redo = tweakMenuAction(menu, texts::kRedo, platform::kModifierShift);
  QAction* restore = tweakMenuAction(menu, texts::kRestoreInitial, platform::kModifierOption);
  restore->setData(QVariant::fromValue<qlonglong>(kTweakRestoreInitialTag));
  QObject::connect(undo, &QAction::triggered, [this] {
    if (tweakOverlay) tweakOverlay->undo();
  });
  QObject::connect(redo, &QAction::triggered, [this] {
    if (tweakOverlay) tweakOverlay->redo();
  });
  QObject::connect(restore, &QAction::triggered,
                   [this] { preResizeRepositionWindow(MenuItemSender{kTweakRestoreInitialTag}); });

  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
  menu.insertActions(first, {undo, redo, restore});
  menu.insertSeparator(first);
  menu.insertAction(first, header);
  menu.insertSeparator(first);

  // As every preset menu: nothing to choose without a preset target or while another panel is busy.
  bool allowed = windowOperationPresetWindowDict.has_value() && !windowOperationOtherPanelBusy();
  for (QAction* a : menu.actions())
    if (a != header && !a->isSeparator() && !allowed) a->setEnabled(false);
}

void WindowOperationController::windowOperationTweakControllerShowContextMenuInView(QWidget* view,
                                                                                    QPoint globalPosition) {
  model_.runningShowPopupContextMenu = true;
  // Without a parent: the overlay may close its view while the menu is up.
  QMenu menu;
  fillWindowOperationTweakContextMenu(menu, view);
  if (presets) presets->presetMenuWillOpen(menu);
  // The guard may fire after the menu is gone, until the model lets go of it.
  model_.popupContextMenuWillOpen([open = QPointer<QMenu>(&menu)] {
    if (open) open->close();
  });
  if (popUpWindowOperationTweakContextMenu) popUpWindowOperationTweakContextMenu(menu, globalPosition);
  else menu.exec(globalPosition);
  if (presets) presets->presetMenuDidClose(menu);
  model_.popupContextMenuDidClose();
}

}  // namespace WindowOperation
