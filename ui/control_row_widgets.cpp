// control_row_widgets.cpp: the control row's buttons and slider.
#include "ui/control_row_widgets.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "core/system/system_version_codes.h"
#include "platform/runtime.h"
#include "ui/control_row_artwork.h"

namespace ui {
namespace {

constexpr double kTimedPressSeconds = 0.5;

// A named image, a template recoloured in `tint`; null when the artwork does not know the name.
QImage controlRowImage(const std::string& name, const QColor& tint) {
  if (name.empty()) return {};
  QImage image = controlRowArtworkNamed(name);
  if (image.isNull() || !controlRowArtworkIsTemplate(name)) return image;
  QPainter p(&image);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(QRectF(0, 0, image.width(), image.height()), tint);
  return image;
}

// Paints a push button's bezel and title as shown (the widget may be enabled for right presses
// while it shows disabled), then its image centred.
void paintControlButton(QPushButton& button, bool shownEnabled, const std::string& image, bool drawText) {
  QStylePainter p(&button);
  QStyleOptionButton opt;
  opt.initFrom(&button);
  opt.features = QStyleOptionButton::None;
  if (button.isDown()) opt.state |= QStyle::State_Sunken;
  if (!shownEnabled) {
    opt.state &= ~QStyle::State_Enabled;
    opt.palette.setCurrentColorGroup(QPalette::Disabled);
  }
  opt.text = drawText ? button.text() : QString();
  p.drawControl(QStyle::CE_PushButton, opt);
  const QColor tint = opt.palette.color(shownEnabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
  const QImage img = controlRowImage(image, tint);
  if (img.isNull()) return;
  const QSizeF size = QSizeF(img.size()) / img.devicePixelRatio();
  const QRectF r(QPointF((button.width() - size.width()) / 2, std::floor((button.height() - size.height()) / 2)), size);
  if (!shownEnabled) p.setOpacity(0.5);
  p.drawImage(r, img);
}

}  // namespace

// ---- WLControlButton

WLControlButton::WLControlButton(QWidget* parent) : QPushButton(parent) { setFocusPolicy(Qt::NoFocus); }

void WLControlButton::setRightEnabled(bool enabled) {
  rightEnabled_ = enabled;
  if (!enabled && rightTracking_) endRightTracking();
}

void WLControlButton::updateEnabledTitleImage() {
  const bool enabled = rightFlag_ ? rightEnabled_ : defaultEnabled_;
  const std::string& title = rightFlag_ ? rightTitle_ : defaultTitle_;
  shownImage_ = rightFlag_ ? rightImage_ : defaultImage_;
  // The widget itself stays enabled so that a right press reaches it; the look and left clicks
  // follow the shown personality.
  shownEnabled_ = enabled;
  setText(shownImage_.empty() ? QString::fromStdString(title) : QString());
  update();
}

void WLControlButton::timedPress(bool right) {
  const std::uint64_t noted = ++clickCount_;
  runningClick_ = true;
  if (rightFlag_ != right) {
    rightFlag_ = right;
    updateEnabledTitleImage();
  }
  setDown(true);
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(kTimedPressSeconds, [this, alive, noted, right] {
    if (alive.expired() || clickCount_ != noted) return;
    setDown(false);
    runningClick_ = false;
    if (right) rightFlag_ = false;
    updateEnabledTitleImage();
  });
}

void WLControlButton::runMouseClick() {
  if (disableFlag_ || !defaultEnabled_) return;
  timedPress(false);
}

void WLControlButton::runRightMouseClick() {
  if (disableFlag_ || !rightEnabled_) return;
  timedPress(true);
}

void WLControlButton::resetParameters(bool reset) {
  if (reset) {
    clickCount_ = 0;
    timestamp_ = 0;
  } else {
    ++clickCount_;
  }
  runningClick_ = false;
  rightFlag_ = false;
  rightTracking_ = false;
  setDown(false);
}

bool WLControlButton::mouseInBounds(std::uint32_t type, QPointF windowPos) const {
  const QPointF local = window() == this ? windowPos : QPointF(mapFrom(window(), windowPos.toPoint()));
  QRectF r = QRectF(rect());
  if (type == 1) r = r.adjusted(6, 5, -6, -5).translated(0, -1);
  return r.contains(local);
}

void WLControlButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    if (disableFlag_) return event->accept();
    const QPointF inWindow = mapTo(window(), event->position().toPoint());
    if (!rightEnabled_ || !mouseInBounds(1, inWindow)) return event->ignore();
    event->accept();
    ++clickCount_;
    runningClick_ = false;
    rightFlag_ = true;
    rightTracking_ = true;
    rightInside_ = true;
    updateEnabledTitleImage();
    setDown(true);
    return;
  }
  if (event->button() != Qt::LeftButton) return QPushButton::mousePressEvent(event);
  if (disableFlag_) return event->accept();
  ++clickCount_;
  runningClick_ = false;
  if (rightFlag_) {
    rightFlag_ = false;
    updateEnabledTitleImage();
  }
  if (!shownEnabled_) return event->accept();
  QPushButton::mousePressEvent(event);
}

void WLControlButton::mouseMoveEvent(QMouseEvent* event) {
  if (!rightTracking_) return QPushButton::mouseMoveEvent(event);
  rightInside_ = rect().contains(event->position().toPoint());
  setDown(rightInside_ && rightEnabled_);
}

void WLControlButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!rightTracking_ || event->button() != Qt::RightButton) return QPushButton::mouseReleaseEvent(event);
  rightInside_ = rect().contains(event->position().toPoint());
  // Sent while the right personality still shows; the press ends afterwards.
  if (rightEnabled_ && rightInside_) {
    if (auto d = delegate_) d->rightMouseClickInWLControlButton(*this, event);
  }
  if (rightTracking_) endRightTracking();
}

void WLControlButton::endRightTracking() {
  rightTracking_ = false;
  setDown(false);
  rightFlag_ = false;
  updateEnabledTitleImage();
}

void WLControlButton::paintEvent(QPaintEvent*) {
  paintControlButton(*this, shownEnabled_, shownImage_, shownImage_.empty());
}

// ---- WLControlSliderButton

WLControlSliderButton::WLControlSliderButton(QWidget* parent) : QPushButton(parent) { setFocusPolicy(Qt::NoFocus); }

void WLControlSliderButton::setRightEnabled(bool enabled) {
  rightEnabled_ = enabled;
  if (!enabled && rightTracking_) endRightTracking();
}

void WLControlSliderButton::setImage(std::string name) {
  image_ = std::move(name);
  update();
}

void WLControlSliderButton::setAlternateImage(std::string name) {
  alternateImage_ = std::move(name);
  update();
}

void WLControlSliderButton::mousePressEvent(QMouseEvent* event) {
  if (disableFlag_) return event->accept();
  if (event->button() != Qt::RightButton) return QPushButton::mousePressEvent(event);
  if (!rightEnabled_) return event->ignore();
  event->accept();
  rightTracking_ = true;
  rightInside_ = rect().contains(event->position().toPoint());
  setDown(rightInside_);
}

void WLControlSliderButton::mouseMoveEvent(QMouseEvent* event) {
  if (!rightTracking_) return QPushButton::mouseMoveEvent(event);
  rightInside_ = rect().contains(event->position().toPoint());
  setDown(rightInside_ && rightEnabled_);
}

void WLControlSliderButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!rightTracking_ || event->button() != Qt::RightButton) return QPushButton::mouseReleaseEvent(event);
  rightInside_ = rect().contains(event->position().toPoint());
  const bool send = rightEnabled_ && rightInside_;
  endRightTracking();
  if (send) {
    if (auto d = delegate_) d->rightMouseClickInWLControlSliderButton(*this, event);
  }
}

void WLControlSliderButton::endRightTracking() {
  rightTracking_ = false;
  setDown(false);
}

void WLControlSliderButton::paintEvent(QPaintEvent*) {
  const std::string& shown = isDown() && !alternateImage_.empty() ? alternateImage_ : image_;
  paintControlButton(*this, isEnabled(), shown, shown.empty());
}

// ---- WLControlSliderCell

void WLControlSliderCell::drawBarInside(QPainter& p, const QRectF& given, const QRectF& knob) const {
  const bool newLook = slider_.systemVersion() >= MyMethod::kSystemVersion11;
  const QRectF bar = newLook ? given : given.adjusted(0, 1, 0, -1);
  const QRectF hole = newLook ? knob.adjusted(2, 2, -2, -2) : knob.adjusted(3, 3, -3, -3);
  QPainterPath shape;
  shape.setFillRule(Qt::OddEvenFill);
  shape.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
  shape.addEllipse(hole);
  const long long type = slider_.appearanceType();
  const bool dark = slider_.darkModeFlag(), high = slider_.highContrastFlag();
  auto white = [](double level, double alpha) { return QColor::fromRgbF(level, level, level, alpha); };
  auto fillClipped = [&](const QRectF& clip, const QColor& colour) {
    p.save();
    p.setClipRect(clip);
    p.fillPath(shape, colour);
    p.restore();
  };
  const double levelType1 = dark ? 1 : 0;
  if (!slider_.isEnabled()) {
    const double level = type == 2 ? 0 : type == 1 ? levelType1 : 1;
    p.save();
    p.fillPath(shape, white(level, high ? 0.125 : 0.05));
    p.restore();
    return;
  }
  const double centre = hole.center().x();
  if (bar.right() > hole.right()) {
    const double level = type == 2 ? 0 : type == 1 ? levelType1 : 1;
    fillClipped(QRectF(centre, bar.top(), bar.right() - centre, bar.height()), white(level, high ? 0.25 : 0.1));
  }
  if (hole.left() > bar.left()) {
    const double level = type == 3 ? 1 : type == 2 ? 0 : type == 1 ? levelType1 : 1;
    const bool other = type != 1 && type != 2 && type != 3;
    const double alpha = other && !dark ? (high ? 0.8 : 0.7) : (high ? 0.6 : 0.4);
    fillClipped(QRectF(bar.left(), bar.top(), centre - bar.left(), bar.height()), white(level, alpha));
  }
}

std::string WLControlSliderCell::knobImageName(bool highlighted) const {
  const bool enabled = slider_.isEnabled();
  const bool dark = slider_.darkModeFlag(), high = slider_.highContrastFlag();
  const long long type = slider_.appearanceType();
  const std::int32_t version = slider_.systemVersion();
  std::string name = "WLControlSliderKnob";
  name += highlighted && enabled ? "Pressed" : "Normal";
  if (dark) {
    name += "Dark";
  } else if (version >= MyMethod::kSystemVersion12 && (type == 1 || type == 2) && !high) {
    name += "Light";
  }
  if (high) name += "High";
  if (version >= MyMethod::kSystemVersion11) name += "11";
  return name;
}

void WLControlSliderCell::drawKnob(QPainter& p, const QRectF& knob) const {
  const QImage image = controlRowArtworkNamed(knobImageName(slider_.isSliderDown()));
  if (image.isNull()) return;
  p.save();
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setOpacity(slider_.isEnabled() ? 1.0 : 0.5);
  p.drawImage(knob, image);
  p.restore();
}

// ---- WLControlSlider

WLControlSlider::WLControlSlider(std::int32_t systemVersion, QWidget* parent)
    : MySlider(Qt::Horizontal, parent), systemVersion_(systemVersion), controlCell_(*this) {
  setRange(0, 100);
  setValue(50);
  setFocusPolicy(Qt::NoFocus);
}

void WLControlSlider::appearanceChanged() {
  ++appearanceRedisplays_;
  update();
}

void WLControlSlider::setAppearanceType(long long type) {
  if (type == appearanceType_) return;
  appearanceType_ = type;
  appearanceChanged();
}

void WLControlSlider::setDarkModeFlag(bool flag) {
  if (flag == darkModeFlag_) return;
  darkModeFlag_ = flag;
  appearanceChanged();
}

void WLControlSlider::setHighContrastFlag(bool flag) {
  if (flag == highContrastFlag_) return;
  highContrastFlag_ = flag;
  appearanceChanged();
}

QRectF WLControlSlider::knobRect() const {
  const double d = std::min<double>(height(), 16);
  const double span = maximum() > minimum() ? double(value() - minimum()) / (maximum() - minimum()) : 0;
  return QRectF((width() - d) * span, (height() - d) / 2, d, d);
}

int WLControlSlider::valueAtKnobCentre(double x) const {
  // A 216-point slider from 0 to 100 with its 16-point knob: x 8 is 0, x 108 is 50, x 208 is 100.
  const double d = std::min<double>(height(), 16);
  const double travel = width() - d;
  const double span = travel > 0 ? std::clamp((x - d / 2) / travel, 0.0, 1.0) : 0.0;
  return minimum() + static_cast<int>(std::lround(span * (maximum() - minimum())));
}

void WLControlSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || (event->buttons() & ~Qt::LeftButton) || maximum() == minimum()) {
    MySlider::mousePressEvent(event);
    return;
  }
  event->accept();
  const QRectF knob = knobRect();
  const double x = event->position().x();
  takenFromCentre_ = 0;
  if (knob.contains(event->position())) takenFromCentre_ = x - knob.center().x();
  else setSliderPosition(valueAtKnobCentre(x));
  setSliderDown(true);  // the cell's drag start, at the value the knob shows now
  update();
}

void WLControlSlider::mouseMoveEvent(QMouseEvent* event) {
  if (!isSliderDown()) {
    MySlider::mouseMoveEvent(event);
    return;
  }
  event->accept();
  setSliderPosition(valueAtKnobCentre(event->position().x() - takenFromCentre_));
}

void WLControlSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (!isSliderDown() || event->button() != Qt::LeftButton) {
    MySlider::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  setSliderPosition(valueAtKnobCentre(event->position().x() - takenFromCentre_));
  setSliderDown(false);  // the cell's drag end
  update();
}

void WLControlSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF knob = knobRect();
  const double barHeight = 6;
  const QRectF bar(0, (height() - barHeight) / 2, width(), barHeight);
  controlCell_.drawBarInside(p, bar, knob);
  controlCell_.drawKnob(p, knob);
}

}  // namespace ui
