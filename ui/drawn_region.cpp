#include "ui/drawn_region.h"

#include <QBitmap>

#include "core/system/appearance.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/panels.h"

namespace ui {

QRegion opaquePixels(const QImage& image, const QRect& at) {
  if (image.isNull() || at.isEmpty()) return {};
  if (!image.hasAlphaChannel()) return QRegion(at);
  const QImage scaled =
      image.size() == at.size() ? image : image.scaled(at.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A one-bit mask, set where the alpha is half or more.
  const QImage mask = scaled.createAlphaMask(Qt::ThresholdAlphaDither);
  return QRegion(QBitmap::fromImage(mask)).translated(at.topLeft());
}

void cutToDrawnWithoutCompositor(Panel& panel, const QRegion& drawn) {
  if (platform::uiServices().translucentWindowsAvailable()) {
    if (!panel.mask().isEmpty()) panel.clearMask();
    panel.setBackgroundColor(Qt::transparent);
    return;
  }
  // The partly see-through edges of what is drawn blend into the look's colour, not into black.
  panel.setBackgroundColor(MyMethod::systemDarkModeFlag() ? QColor(44, 44, 46) : QColor(236, 236, 236));
  // An empty mask would show the panel whole: one outside it shows nothing.
  panel.setMask(drawn.isEmpty() ? QRegion(-2, -2, 1, 1) : drawn);
}

}  // namespace ui
