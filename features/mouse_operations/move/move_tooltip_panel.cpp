#include "features/mouse_operations/move/move_tooltip_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "core/displays/coordinate_flips.h"

namespace mouse_operations {

namespace {

constexpr std::uint64_t kHudStyle = 1 << 13;
constexpr int kTooltipLevel = 100;
constexpr double kCornerRadius = 6;

}  // namespace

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
  const QRectF all = QRectF(rect());
  QPainterPath back;
  back.addRoundedRect(all, kCornerRadius, kCornerRadius);
  p.fillPath(back, palette().color(QPalette::Window));
  const QRectF screen = all.adjusted(7, 9, -7, -9);
  p.setPen(QPen(palette().color(QPalette::WindowText), 1));
  p.drawRect(screen);
  if (position_ <= 0) return;
  const double cw = screen.width() / 3, ch = screen.height() / 3;
  QRectF mark;
  if (position_ <= 9) {
    const int col = (position_ - 1) % 3, row = (position_ - 1) / 3;
    mark = QRectF(screen.left() + col * cw, screen.top() + row * ch, cw, ch);
  } else if (position_ == 10) {
    mark = QRectF(screen.left(), screen.top(), screen.width(), ch);
  } else if (position_ == 11) {
    mark = QRectF(screen.left(), screen.top(), cw, screen.height());
  } else if (position_ == 12) {
    mark = QRectF(screen.right() - cw, screen.top(), cw, screen.height());
  } else {
    mark = QRectF(screen.left(), screen.bottom() - ch, screen.width(), ch);
  }
  p.fillRect(mark.adjusted(1, 1, -1, -1), palette().color(QPalette::Highlight));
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
