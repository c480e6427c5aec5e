#include "features/desktop_windows/panels/panel_view.h"

#include <QApplication>
#include <QWheelEvent>

#include "features/desktop_windows/grid/grid_view.h"

namespace desktop_windows {

DWPanelView::DWPanelView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
}

DWPanelView::~DWPanelView() = default;

void DWPanelView::wheelEvent(QWheelEvent* event) {
  if (!scrollView || !scrollView->viewport()) {
    QWidget::wheelEvent(event);
    return;
  }
  // The scroll view takes the wheel at the same place, in its own coordinates.
  const QPointF at = scrollView->viewport()->mapFrom(this, event->position());
  QWheelEvent forwarded(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                        event->modifiers(), event->phase(), event->inverted(), event->source());
  QApplication::sendEvent(scrollView->viewport(), &forwarded);
  event->accept();
}

QColor dwGridPanelTint(std::int64_t appearanceType, bool dark) {
  switch (appearanceType) {
    case 1: return dark ? QColor(40, 40, 44, 242) : QColor(236, 236, 238, 242);
    case 2: return QColor(236, 236, 238, 242);
    case 3: return QColor(40, 40, 44, 242);
    default: return QColor(32, 32, 32, 235);
  }
}

core::OwnWindowAppearance dwMainPanelAppearance(std::int64_t appearanceType) {
  switch (appearanceType) {
    case 2: return core::OwnWindowAppearance::Light;
    case 3: return core::OwnWindowAppearance::Dark;
    default: return core::OwnWindowAppearance::System;
  }
}

}  // namespace desktop_windows
