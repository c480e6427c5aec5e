#include "ui/window_frame.h"

#include <QWidget>
#include <QWindow>

namespace ui {

QRect frameGeometryNow(const QWidget& window) {
  const QWindow* handle = window.isWindow() ? window.windowHandle() : nullptr;
  // The platform window's margins follow the manager's frame extents as they change.
  if (handle && handle->handle()) return handle->frameGeometry();
  return window.frameGeometry();
}

}  // namespace ui
