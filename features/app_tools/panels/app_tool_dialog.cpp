// app_tool_dialog.cpp: see app_tool_dialog.h.
#include "features/app_tools/panels/app_tool_dialog.h"

#include <QCloseEvent>

namespace app_tools {

void AppToolDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (changed && (event->type() == QEvent::ActivationChange || event->type() == QEvent::WindowStateChange))
    changed(event->type(), isMinimized());
  if (event->type() == QEvent::WindowStateChange && isMaximized() && zoomed) {
    setWindowState(windowState() & ~Qt::WindowMaximized);
    zoomed();
  }
}

void AppToolDialog::closeEvent(QCloseEvent* event) {
  if (isVisible() && willClose) willClose();
  inClose_ = true;
  QDialog::closeEvent(event);
  inClose_ = false;
}

void AppToolDialog::reject() {
  if (inClose_) QDialog::reject();
  else close();
}

}  // namespace app_tools
