#include "features/tweak/panel/tweak_grid_count_panel.h"

#include <algorithm>

#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "features/tweak/tweak_texts.h"
#include "platform/platform.h"
#include "platform/ui_services.h"

namespace tweak {

namespace {
// Above the overlay's panel.
constexpr int kGridCountPanelLevel = 32;
constexpr int kStepperWidth = 13, kStepperHeight = 22;
constexpr int kGridIconSize = 15;
constexpr double kMenuBarHeight = 24;

QFont gridCountFont() {
  QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  f.setPixelSize(13);
  f.setStyleHint(QFont::Monospace);
  return f;
}

QPixmap gridIcon() {
  // Three by three cells in white lines.
  QPixmap pm(kGridIconSize, kGridIconSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(Qt::white, 1));
  p.drawRect(QRectF(0.5, 0.5, kGridIconSize - 1, kGridIconSize - 1));
  for (int i = 1; i < 3; ++i) {
    const double at = 0.5 + i * (kGridIconSize - 1) / 3.0;
    p.drawLine(QPointF(at, 0.5), QPointF(at, kGridIconSize - 0.5));
    p.drawLine(QPointF(0.5, at), QPointF(kGridIconSize - 0.5, at));
  }
  return pm;
}
}  // namespace

WOTweakGridCountStepper::WOTweakGridCountStepper(QWidget* parent) : QWidget(parent) {
  setFixedSize(kStepperWidth, kStepperHeight);
}

void WOTweakGridCountStepper::setValue(int v) {
  value_ = std::clamp(v, kMinimum, kMaximum);
  update();
}

void WOTweakGridCountStepper::step(bool up) {
  const int next = std::clamp(value_ + (up ? 1 : -1), kMinimum, kMaximum);
  if (next == value_) return;
  value_ = next;
  if (changed) changed(value_);
}

void WOTweakGridCountStepper::mousePressEvent(QMouseEvent* event) {
  step(event->position().y() < height() / 2.0);
  event->accept();
}

void WOTweakGridCountStepper::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath body;
  body.addRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 4, 4);
  p.fillPath(body, QColor(236, 236, 236));
  p.setPen(QColor(160, 160, 160));
  p.drawPath(body);
  p.drawLine(QPointF(2, height() / 2.0), QPointF(width() - 2, height() / 2.0));
  p.setPen(Qt::NoPen);
  p.setBrush(value_ < kMaximum ? QColor(60, 60, 60) : QColor(170, 170, 170));
  const double cx = width() / 2.0, q = height() / 4.0;
  p.drawPolygon(QPolygonF({QPointF(cx - 3, q + 2), QPointF(cx + 3, q + 2), QPointF(cx, q - 2)}));
  p.setBrush(value_ > kMinimum ? QColor(60, 60, 60) : QColor(170, 170, 170));
  p.drawPolygon(QPolygonF({QPointF(cx - 3, 3 * q - 2), QPointF(cx + 3, 3 * q - 2), QPointF(cx, 3 * q + 2)}));
}

WOTweakGridCountPanelView::WOTweakGridCountPanelView(std::function<std::pair<int, int>()> read,
                                                     std::function<void(bool, int)> write, QWidget* parent)
    : QWidget(parent), read_(std::move(read)) {
  iconImageView = new QLabel(this);
  iconImageView->setPixmap(gridIcon());
  iconImageView->setGeometry(5, 5, kGridIconSize, kGridIconSize);
  iconImageView->hide();
  auto field = [this] {
    auto* l = new QLabel(this);
    l->setFont(gridCountFont());
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    return l;
  };
  widthStepper = new WOTweakGridCountStepper(this);
  widthTextField = field();
  heightStepper = new WOTweakGridCountStepper(this);
  heightTextField = field();
  widthStepper->changed = [write](int v) { write(false, v); };
  heightStepper->changed = [write](int v) { write(true, v); };
}

double WOTweakGridCountPanelView::updateStringAndSizeToFit() {
  if (read_) {
    const auto [columns, rows] = read_();
    widthStepper->setValue(columns);
    heightStepper->setValue(rows);
  }
  widthTextField->setText(texts::tweakText(texts::kGridColumnCount, {QString::number(widthStepper->value())}));
  heightTextField->setText(QString::number(heightStepper->value()));
  widthTextField->adjustSize();
  heightTextField->adjustSize();
  // y down here: the controls are vertically centred in the panel's height.
  const int h = static_cast<int>(kMenuBarHeight);
  const int stepperY = (h - kStepperHeight) / 2;
  int x = iconImageView->isHidden() ? 5 : iconImageView->geometry().right() + 1 + 3;
  widthStepper->move(x, stepperY);
  x = widthStepper->geometry().right() + 1 + 2;
  widthTextField->move(x, (h - widthTextField->height()) / 2);
  x = widthTextField->geometry().right() + 1 + 2;
  heightStepper->move(x, stepperY);
  x = heightStepper->geometry().right() + 1 + 2;
  heightTextField->move(x, (h - heightTextField->height()) / 2);
  iconImageView->move(5, (h - kGridIconSize) / 2);
  return heightTextField->geometry().right() + 1 + 9;
}

void WOTweakGridCountPanelView::setGridMode(bool gridMode) {
  gridMode_ = gridMode;
  iconImageView->setHidden(!gridMode);
}

void WOTweakGridCountPanelView::paintEvent(QPaintEvent*) {
  const platform::Appearance a = platform::uiServices().appearance();
  const double white = a.dark ? 0.4 : 0.5;
  const double alpha = a.highContrast ? 1.0 : 0.9;
  QColor c = QColor::fromRgbF(white, white, white);
  c.setAlphaF(alpha);
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), c);
}

WOTweakGridCountPanel::WOTweakGridCountPanel(std::function<std::pair<int, int>()> read,
                                             std::function<void(bool, int)> write)
    : panel_(std::make_unique<ui::MyPanel>(platform::Rect(0, 0, 100, kMenuBarHeight),
                                           ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel)) {
  panel_->setLevel(kGridCountPanelLevel);
  panel_->setHasShadow(false);
  panel_->setHidesOnDeactivate(false);
  panel_->setBypassesWindowManager(true);
  view_ = new WOTweakGridCountPanelView(std::move(read), std::move(write), panel_.get());
  view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
}

}  // namespace tweak
