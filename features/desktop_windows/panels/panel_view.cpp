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

}  // namespace desktop_windows
