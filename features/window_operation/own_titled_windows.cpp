#include "features/window_operation/own_titled_windows.h"

#include <QApplication>
#include <QWidget>

namespace WindowOperation {

bool isOwnTitledWindow(std::int32_t windowNumber) {
  if (windowNumber <= 0) return false;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // winId() would create a native window for one never shown: only created ones can match.
    if (!widget->testAttribute(Qt::WA_WState_Created)) continue;
    if (static_cast<std::int32_t>(widget->winId()) != windowNumber) continue;
    if (widget->windowFlags() & Qt::FramelessWindowHint) return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog;
  }
  return false;
}

}  // namespace WindowOperation
