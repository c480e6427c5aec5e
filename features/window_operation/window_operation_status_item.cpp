// window_operation_status_item.cpp: the operations menu's own item in the status area, shown while
// "FlagWindowOperationContextMenuShowInMenuBar" is on; its menu captures the window and fills
// itself when it opens, like the pop-up, and a highlight in it ends a preset's preview.
#include <QMenu>

#include "core/localization.h"
#include "core/operations/operation_catalogue.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/platform.h"
#include "platform/ui_services.h"

namespace WindowOperation {

void WindowOperationController::updateWindowOperationStatusItem() {
  if (!setUp_ || setUp_->statusItem) return;
  auto item = platform::uiServices().createStatusItem();
  if (!item) return;
  setUp_->statusItemMenu = std::make_unique<QMenu>();
  QMenu* menu = setUp_->statusItemMenu.get();
  menu->setMinimumWidth(100);
  QObject::connect(menu, &QMenu::aboutToShow, [this, menu] { menuWillOpen(menu); });
  QObject::connect(menu, &QMenu::aboutToHide, [this, menu] { menuDidClose(menu); });
  connectPresetPreviewOwner(menu);
  item->setImage(MyMethod::windowOperationIcon(kWindowOperationIconTag));
  item->setToolTip(core::localizedString(texts::kStatusItemToolTip));
  item->setMenu(menu);
  item->setVisible(true);
  setUp_->statusItem = std::move(item);
}

bool WindowOperationController::hasWindowOperationStatusItem() const { return setUp_ && setUp_->statusItem; }

void WindowOperationController::SetUpParts::removeStatusItem() {
  if (statusItem) {
    statusItem->setMenu(nullptr);
    statusItem->setVisible(false);
  }
  statusItem.reset();
  statusItemMenu.reset();
}

}  // namespace WindowOperation
