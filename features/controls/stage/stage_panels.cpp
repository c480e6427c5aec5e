#include "features/controls/stage/stage_panels.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include "core/system/system_version.h"

namespace controls {

namespace {

constexpr double kStageMarkerWidth = 8, kStageMarkerHeight = 28, kStageBadgeSide = 28;

// The translucent ground of a popover, as the panels' effect view shows it.
void paintStageGround(QWidget& widget, double radius) {
  QPainter p(&widget);
  p.setRenderHint(QPainter::Antialiasing);
  QColor ground = widget.palette().color(QPalette::Window);
  ground.setAlphaF(0.92);
  QPainterPath path;
  path.addRoundedRect(QRectF(widget.rect()), radius, radius);
  p.fillPath(path, ground);
}

QRegion stageRoundedRegion(int w, int h, double radius) {
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, w, h), radius, radius);
  return QRegion(path.toFillPolygon().toPolygon());
}

}  // namespace

StageSwitchPanel::StageSwitchPanel()
    : ui::MyPanel(platform::Rect{0, 0, kStageMarkerWidth, kStageMarkerHeight}, ui::kWindowStyleMaskNonactivatingPanel) {
  setHasShadow(false);
  setHidesOnDeactivate(false);
  setLevel(26);
  setIgnoresMouseEvents(true);
  setBackgroundColor(Qt::transparent);
  view_ = new SMPanelView(this);
  view_->setGeometry(0, 0, static_cast<int>(kStageMarkerWidth), static_cast<int>(kStageMarkerHeight));
  setOutlineMask(stageRoundedRegion(static_cast<int>(kStageMarkerWidth), static_cast<int>(kStageMarkerHeight), 4));
}

void StageSwitchPanel::setOrigin(platform::Point origin) {
  setFrame(platform::Rect{origin.x, origin.y, kStageMarkerWidth, kStageMarkerHeight});
}

bool StageSwitchPanel::event(QEvent* event) {
  const bool handled = ui::MyPanel::event(event);
  if (event->type() == QEvent::WindowActivate && onBecomeKey) onBecomeKey();
  if (event->type() == QEvent::WindowDeactivate && onResignKey) onResignKey();
  return handled;
}

void StageSwitchPanel::hideEvent(QHideEvent* event) {
  ui::MyPanel::hideEvent(event);
  if (onClose) onClose();
}

void StageSwitchPanel::paintEvent(QPaintEvent*) { paintStageGround(*this, 4); }

StageNumberPanel::StageNumberPanel(long number)
    : ui::MyPanel5(platform::Rect{0, 0, kStageBadgeSide, kStageBadgeSide}, ui::kWindowStyleMaskNonactivatingPanel) {
  setHidesOnDeactivate(false);
  setLevel(ui::kStatusWindowLevel);
  setIgnoresMouseEvents(true);
  setBackgroundColor(Qt::transparent);
  const int side = static_cast<int>(kStageBadgeSide);
  view_ = new SMNumberPanelView(QRect(0, 0, side, side), number, this);
  setOutlineMask(stageRoundedRegion(side, side, MyMethod::panelRoundedCornerRadius()));
}

void StageNumberPanel::setOrigin(platform::Point origin) {
  setFrame(platform::Rect{origin.x, origin.y, kStageBadgeSide, kStageBadgeSide});
}

void StageNumberPanel::paintEvent(QPaintEvent*) { paintStageGround(*this, MyMethod::panelRoundedCornerRadius()); }

}  // namespace controls
