#include "features/mouse_operations/move/move_tooltip_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/system/system_version.h"

namespace mouse_operations {

namespace {

constexpr std::uint64_t kHudStyle = 1 << 13;
constexpr int kTooltipLevel = 100;
constexpr double kInset = 4;   // the guide lines' square and the marker's distance from the edge
constexpr double kRing = 2;    // the ring's width
constexpr double kBorder = 2;  // the marker's border

}  // namespace

MoveTooltipDrawing moveTooltipDrawing(std::int32_t position, double side, double radius) {
  MoveTooltipDrawing out;
  if (position < 1 || position > 13) return out;
  const QRectF b(0, 0, side, side);
  const double pw = std::ceil(static_cast<float>((side - 4) / 2)), ph = pw;
  // The marker: 10-13 where 2, 4, 6 and 8 put it.
  static constexpr std::int32_t kCellOf[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 4, 6, 8};
  const std::int32_t cell = kCellOf[position];
  const int col = (cell - 1) % 3, row = (cell - 1) / 3;
  const double x = col == 0 ? b.left() + kInset : col == 1 ? b.center().x() - pw / 2 : b.right() - kInset - pw;
  const double y = row == 0 ? b.top() + kInset : row == 1 ? b.center().y() - ph / 2 : b.bottom() - kInset - ph;
  out.marker = QRectF(x, y, pw, ph);
  // The lines, half a point inside the inset square so that they fall on whole pixels.
  const QRectF sq = b.adjusted(kInset, kInset, -kInset, -kInset);
  const double top = sq.top() + 0.5, bottom = sq.bottom() - 0.5, left = sq.left() + 0.5, right = sq.right() - 0.5;
  const QLineF topFull(sq.left(), top, sq.right(), top), bottomFull(sq.left(), bottom, sq.right(), bottom);
  const QLineF leftFull(left, sq.top(), left, sq.bottom()), rightFull(right, sq.top(), right, sq.bottom());
  const QLineF across(sq.left(), sq.center().y(), sq.right(), sq.center().y());
  const QLineF down(sq.center().x(), sq.top(), sq.center().x(), sq.bottom());
  const double r = radius;
  // At a corner the two edge lines stop `r` short of it, leaving the corner open.
  switch (position) {
    case 1:
      out.lines = {QLineF(sq.left() + r, top, sq.right(), top), QLineF(left, sq.top() + r, left, sq.bottom())};
      break;
    case 3:
      out.lines = {QLineF(sq.left(), top, sq.right() - r, top), QLineF(right, sq.top() + r, right, sq.bottom())};
      break;
    case 7:
      out.lines = {QLineF(sq.left() + r, bottom, sq.right(), bottom), QLineF(left, sq.top(), left, sq.bottom() - r)};
      break;
    case 9:
      out.lines = {QLineF(sq.left(), bottom, sq.right() - r, bottom), QLineF(right, sq.top(), right, sq.bottom() - r)};
      break;
    case 2: out.lines = {topFull, down}; break;
    case 4: out.lines = {leftFull, across}; break;
    case 5: out.lines = {across, down}; break;
    case 6: out.lines = {rightFull, across}; break;
    case 8: out.lines = {bottomFull, down}; break;
    case 10: out.lines = {topFull}; break;
    case 11: out.lines = {leftFull}; break;
    case 12: out.lines = {rightFull}; break;
    default: out.lines = {bottomFull}; break;
  }
  return out;
}

MOMoveWindowTooltipPanelView::MOMoveWindowTooltipPanelView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(int(kMoveTooltipSide), int(kMoveTooltipSide));
}

void MOMoveWindowTooltipPanelView::setPosition(std::int32_t position) {
  if (position == position_) return;
  position_ = position;
  update();
}

void MOMoveWindowTooltipPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double r = MyMethod::panelRoundedCornerRadius();
  const QRectF all = QRectF(rect());
  // The panel's own ground, then the ring along its edge (the window frame's text colour).
  QPainterPath ground;
  ground.addRoundedRect(all, r, r);
  p.fillPath(ground, palette().color(QPalette::Window));
  const QColor frameText = palette().color(QPalette::WindowText);
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addRect(all);
  ring.addRoundedRect(all.adjusted(kRing, kRing, -kRing, -kRing), std::max(0.0, r - kRing), std::max(0.0, r - kRing));
  p.setClipPath(ground);
  p.fillPath(ring, frameText);
  p.setClipping(false);
  const MoveTooltipDrawing drawing = moveTooltipDrawing(position_, all.width(), r);
  if (drawing.marker.isEmpty()) return;
  // The guide lines in the accent colour, under the marker.
  p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::SolidLine, Qt::FlatCap));
  for (const QLineF& line : drawing.lines) p.drawLine(line);
  p.setPen(QPen(frameText, kBorder));
  p.setBrush(Qt::NoBrush);
  const double inner = kBorder / 2;
  p.drawRoundedRect(drawing.marker.adjusted(inner, inner, -inner, -inner), r / 2, r / 2);
}

MoveTooltipPanel::MoveTooltipPanel()
    : panel_(std::make_unique<ui::MyPanel2>(platform::Rect{0, 0, kMoveTooltipSide, kMoveTooltipSide},
                                            ui::kWindowStyleMaskNonactivatingPanel | kHudStyle)) {
  panel_->setHasShadow(false);
  panel_->setHidesOnDeactivate(false);
  panel_->setLevel(kTooltipLevel);
  panel_->setBypassesWindowManager(true);
  panel_->setBackgroundColor(Qt::transparent);
  panel_->setIgnoresMouseEvents(true);
  view_ = new MOMoveWindowTooltipPanelView(panel_.get());
  auto* layout = new QVBoxLayout(panel_.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
}

MoveTooltipPanel::~MoveTooltipPanel() = default;

bool MoveTooltipPanel::isVisible() const { return panel_->isVisible(); }

void MoveTooltipPanel::showAt(platform::Point press) {
  const double half = std::floor(kMoveTooltipSide * 0.5);
  const double left = std::round(static_cast<float>(press.x)) - half;
  const double bottom = std::round(static_cast<float>(press.y)) + half;
  const platform::Point origin = MyMethod::convertPointFlipped(platform::Point{left, bottom});
  panel_->setFrame(platform::Rect{origin.x, origin.y, kMoveTooltipSide, kMoveTooltipSide});
  panel_->setAlphaValue(1.0);
  panel_->orderFrontRegardless();
}

void MoveTooltipPanel::close() { panel_->orderOut(); }

}  // namespace mouse_operations
