#include "app/panels/qt_key_panel.h"

#include "ui/menu_appearance.h"
#include "ui/panels.h"

namespace app {

QtKeyPanel::QtKeyPanel(const platform::Rect& contentRect) : panel_(std::make_unique<ui::MyPanel4>(contentRect)) {
  panel_->setCollectionBehavior(ui::kKeyPanelCollectionBehavior);
}

std::uint32_t QtKeyPanel::windowNumber() const {
  // A window that was never shown has no number yet, as on the platform.
  return panel_->testAttribute(Qt::WA_WState_Created) ? static_cast<std::uint32_t>(panel_->winId()) : 0;
}

bool QtKeyPanel::isVisible() const { return panel_->isVisible(); }
bool QtKeyPanel::isKeyWindow() const { return panel_->isActiveWindow(); }

void QtKeyPanel::makeKeyAndOrderFront() {
  ui::prepareOwnPanelWindow(*panel_);
  panel_->show();
  panel_->raise();
  panel_->activateWindow();
}

void QtKeyPanel::setAppearance(core::OwnWindowAppearance appearance) {
  appearance_ = appearance;
  ui::applyAppearance(*panel_, appearance);
}

}  // namespace app
