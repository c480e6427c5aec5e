// controller_panels.cpp: the translucent content view of the engine controller's feedback panels.
#include "features/window_operation/controller_panels.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace WindowOperation {

WindowSnapMaterialView::WindowSnapMaterialView(double radius, QWidget* parent) : QWidget(parent), radius_(radius) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void WindowSnapMaterialView::setContentView(QWidget* view) {
  if (view_ == view) return;
  if (view_) delete view_.data();
  view_ = view;
  if (view) layout()->addWidget(view);
}

void WindowSnapMaterialView::paintEvent(QPaintEvent*) {
  // A light translucent material, as the system's heads-up panels have.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), radius_, radius_);
  painter.fillPath(path, QColor(236, 236, 236, 210));
}

}  // namespace WindowOperation
