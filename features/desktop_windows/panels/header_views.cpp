#include "features/desktop_windows/panels/header_views.h"

#include <array>
#include <cmath>

#include <QFontMetricsF>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/grid/item_view.h"
#include "ui/pixels.h"

namespace desktop_windows {

namespace {

using ui::Layer;
using ui::LayerKind;

QColor greyLevel(double white, double alpha) {
  const int v = static_cast<int>(std::lround(white * 255));
  return QColor(v, v, v, static_cast<int>(std::lround(alpha * 255)));
}

// The whole font size 11 to 18 as an index, or -1.
int fontRow(double fontSize) {
  if (!std::isfinite(fontSize)) return -1;
  const double whole = std::trunc(fontSize);
  return whole >= 11 && whole <= 18 ? static_cast<int>(whole) - 11 : -1;
}

QFont systemFont(double size) {
  QFont font;
  font.setPixelSize(std::max(1, ui::toPixelRounded(size)));
  return font;
}

double textWidth(const QFont& font, const QString& text) {
  return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}
double textHeight(const QFont& font) { return std::ceil(QFontMetricsF(font).height()); }

QString text(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

bool darkLook() {
  const int type = DWCollectionViewItemView::appearanceType();
  return type == 3 || (type == 1 && DWCollectionViewItemView::darkModeFlag());
}
bool labelLook() {
  const int type = DWCollectionViewItemView::appearanceType();
  return type >= 1 && type <= 3;
}

// The system's label colour, or its secondary one, in the look the overlay is drawn in.
QColor labelColour(bool secondary) {
  if (darkLook()) return QColor(255, 255, 255, secondary ? 140 : 217);
  return QColor(0, 0, 0, secondary ? 128 : 217);
}

QColor headerTextColour(DWHeaderKind kind) {
  const bool macOS11 = kind == DWHeaderKind::Vertical2 || kind == DWHeaderKind::Horizontal2;
  if (labelLook()) return labelColour(macOS11);
  if (macOS11) return QColor(255, 255, 255, DWCollectionViewItemView::highContrastFlag() ? 230 : 204);
  return Qt::white;
}

std::shared_ptr<Layer> makeLabel(const std::string& name) {
  auto label = Layer::make(LayerKind::Text, name);
  label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  return label;
}

}  // namespace

DWHeaderKind headerKindFor(bool horizontal, std::int32_t systemVersion) {
  const bool macOS11 = systemVersion >= MyMethod::kSystemVersion11;
  if (horizontal) return macOS11 ? DWHeaderKind::Horizontal2 : DWHeaderKind::Horizontal;
  return macOS11 ? DWHeaderKind::Vertical2 : DWHeaderKind::Vertical;
}

double displayHeightForFontSize(double f) { return textHeight(systemFont(f + 2)); }

double displayWidthForFontSize(double f) { return textWidth(systemFont(f), text(texts::kDisplayShort)); }

double displayPositionWidthForFont(const QFont& font) {
  return std::ceil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("\u2192 ")) - 4.0);
}

platform::Size headerSizeForFontSize(DWHeaderKind kind, double f) {
  const int row = fontRow(f);
  if (row < 0) return {};
  static std::array<std::array<platform::Size, 8>, 4> kept{};
  platform::Size& size = kept[static_cast<std::size_t>(kind)][static_cast<std::size_t>(row)];
  if (size.width > 0 || size.height > 0) return size;
  const double whole = row + 11;
  // clang-format off
  static constexpr std::array<double, 8> kVerticalExtra{9, 11, 14, 15, 17, 19, 21, 23};
  static constexpr std::array<double, 8> kHorizontalExtra{4, 6, 8, 10, 12, 14, 16, 18};
  // clang-format on
  switch (kind) {
    case DWHeaderKind::Vertical: size = {0, displayHeightForFontSize(whole) + kVerticalExtra[row]}; break;
    case DWHeaderKind::Horizontal: size = {displayWidthForFontSize(whole) + kHorizontalExtra[row], 0}; break;
    case DWHeaderKind::Vertical2: size = {0, displayHeightForFontSize(whole) + 4}; break;
    case DWHeaderKind::Horizontal2: size = {displayWidthForFontSize(whole) + 4, 0}; break;
  }
  return size;
}

std::shared_ptr<Layer> makeCurrentDisplayLine(const QRectF& frame, const QColor& colour, double lineWidth) {
  auto line = Layer::make(LayerKind::Shape, "currentDisplayLine");
  line->setFrame(frame);
  const double y = lineWidth <= 1.0 ? frame.height() / 2 + lineWidth / 2 : lineWidth / 2;
  QPainterPath path;
  path.moveTo(0, y);
  path.lineTo(frame.width(), y);
  line->setPath(path);
  line->setStroke(colour, lineWidth);
  return line;
}

DWCollectionViewHeaderView::DWCollectionViewHeaderView(DWHeaderKind kind, QWidget* parent)
    : ui::LayerView(parent), kind_(kind) {
  Layer& root = rootLayer();
  background_ = Layer::make(LayerKind::Plain, "headerBackground");
  root.addSublayer(background_);
  display_ = makeLabel("display");
  number_ = makeLabel("displayNumber");
  position_ = makeLabel("displayPosition");
  count_ = makeLabel("windowCount");
  for (const auto& label : {display_, number_, position_, count_}) root.addSublayer(label);
  const bool horizontal = kind_ == DWHeaderKind::Horizontal || kind_ == DWHeaderKind::Horizontal2;
  display_->setText(text(horizontal ? texts::kDisplayShort : texts::kDisplay));
}

DWCollectionViewHeaderView::~DWCollectionViewHeaderView() = default;

void DWCollectionViewHeaderView::initialize(double f, double imageBlank, std::int64_t section) {
  fontSize_ = f;
  blank_ = imageBlank;
  const bool horizontal = kind_ == DWHeaderKind::Horizontal || kind_ == DWHeaderKind::Horizontal2;
  const double big = horizontal ? f + 4 : f + 2;
  display_->setFont(systemFont(horizontal ? f : f + 2));
  number_->setFont(systemFont(big));
  position_->setFont(systemFont(big));
  count_->setFont(systemFont(f - 2));
  lineWidth_ = big * 0.125 - 0.75;
  positionWidth_ = displayPositionWidthForFont(position_->font());
  colour_ = headerTextColour(kind_);
  for (const auto& label : {display_, number_, position_, count_}) label->setTextColor(colour_);
  border_ = (kind_ == DWHeaderKind::Vertical2 || kind_ == DWHeaderKind::Horizontal2) && section > 0;
  layoutLabels();
}

void DWCollectionViewHeaderView::updateTextField(bool currentDisplay, std::int64_t displayIndex,
                                                 const QString& displayPosition, std::int64_t windowCount) {
  number_->setText(QString::number(displayIndex));
  position_->setText(displayPosition);
  current_ = currentDisplay;
  updateWindowCountTextField(windowCount);
}

void DWCollectionViewHeaderView::updateWindowCountTextField(std::int64_t count) {
  if (count < 0) {
    count_->setText(QString());
  } else {
    const core::TextKey& word = count == 1 ? texts::kWindowCount : texts::kWindowsCount;
    count_->setText(QStringLiteral("%1 %2").arg(count).arg(text(word)));
  }
  layoutLabels();
}

void DWCollectionViewHeaderView::resizeEvent(QResizeEvent* event) {
  ui::LayerView::resizeEvent(event);
  layoutLabels();
}

QColor DWCollectionViewHeaderView::fillColour() const {
  const bool hc = DWCollectionViewItemView::highContrastFlag();
  const int type = DWCollectionViewItemView::appearanceType();
  const bool macOS11 = kind_ == DWHeaderKind::Vertical2 || kind_ == DWHeaderKind::Horizontal2;
  const bool light = type == 2 || (type == 1 && !DWCollectionViewItemView::darkModeFlag());
  if (macOS11) {
    if (labelLook()) return light ? greyLevel(0, hc ? 0.45 : 0.225) : greyLevel(1, hc ? 0.6 : 0.3);
    return greyLevel(1, hc ? 0.6 : 0.375);
  }
  if (labelLook()) return light ? greyLevel(0, hc ? 0.15 : 0.075) : greyLevel(1, hc ? 0.2 : 0.1);
  return greyLevel(1, hc ? 0.2 : 0.125);
}

void DWCollectionViewHeaderView::layoutLabels() {
  const double W = width(), H = height(), f = fontSize_;
  rootLayer().setFrame(QRectF(rect()));
  // Plain headers are a rounded grey band; the macOS 11 ones a one-point separator before the section.
  switch (kind_) {
    case DWHeaderKind::Vertical:
    case DWHeaderKind::Horizontal:
      background_->setFrame(QRectF(0, 0, W, H));
      background_->setCornerRadius(MyMethod::roundedCornerSubRadius());
      background_->setBackgroundColor(fillColour());
      break;
    case DWHeaderKind::Vertical2:
      background_->setFrame(QRectF(4, 0, std::max(0.0, W - 8), 1));
      background_->setBackgroundColor(border_ ? fillColour() : QColor(Qt::transparent));
      break;
    case DWHeaderKind::Horizontal2:
      background_->setFrame(QRectF(0, 4, 1, std::max(0.0, H - 8)));
      background_->setBackgroundColor(border_ ? fillColour() : QColor(Qt::transparent));
      break;
  }
  if (f <= 0) return;
  const double displayW = textWidth(display_->font(), display_->text());
  const double numberW = textWidth(number_->font(), number_->text());
  const double countW = textWidth(count_->font(), count_->text());
  const double displayH = textHeight(display_->font()), numberH = textHeight(number_->font());
  const double countH = textHeight(count_->font());
  QRectF numberFrame;
  if (kind_ == DWHeaderKind::Vertical || kind_ == DWHeaderKind::Vertical2) {
    // One line: word, number and arrow from the left, the count at the right, on a common bottom.
    const double bottom = H - (kind_ == DWHeaderKind::Vertical ? std::max(0.0, (f - 10) * 0.9) : 2);
    display_->setFrame(QRectF(f - 2, bottom - displayH, displayW, displayH));
    numberFrame = QRectF(display_->frame().right() + 4, bottom - numberH, numberW, numberH);
    position_->setFrame(QRectF(numberFrame.right() + (f - 7), bottom - numberH, positionWidth_ + 8, numberH));
    count_->setFrame(QRectF(W - blank_ - countW, bottom - countH, countW, countH));
  } else {
    // A column: the word at the top, the number and arrow below it, the count at the bottom.
    const double top = std::ceil((f - 10) / 1.5) + 2;
    display_->setFrame(QRectF((W - displayW) / 2, top, displayW, displayH));
    const double pairW = numberW + positionWidth_ + 4;
    numberFrame = QRectF((W - pairW) / 2, top + displayH, numberW, numberH);
    position_->setFrame(QRectF(numberFrame.right() + 2, numberFrame.top(), positionWidth_ + 8, numberH));
    count_->setFrame(QRectF((W - countW) / 2, H - blank_ - countH, countW, countH));
  }
  number_->setFrame(numberFrame);
  if (line_) line_->removeFromSuperlayer(), line_.reset();
  if (current_) {
    line_ = makeCurrentDisplayLine(QRectF(numberFrame.left(), numberFrame.bottom(), numberFrame.width(), 2), colour_,
                                   lineWidth_);
    rootLayer().addSublayer(line_);
  }
  update();
}

double DWDisplayNumberPanelView::textHeightForFontSize(double f) { return textHeight(systemFont(f + 4)); }

double DWDisplayNumberPanelView::panelHeightForFontSize(double f) {
  const int row = fontRow(f);
  if (row < 0) return 0;
  static std::array<double, 8> kept{};
  double& height = kept[static_cast<std::size_t>(row)];
  if (height > 0) return height;
  static constexpr std::array<double, 8> kExtra{10, 10, 12, 12, 14, 14, 16, 16};
  height = textHeightForFontSize(row + 11) + kExtra[static_cast<std::size_t>(row)];
  return height;
}

DWDisplayNumberPanelView::DWDisplayNumberPanelView(double f, std::int64_t displayNumber, bool currentDisplay,
                                                   QWidget* parent)
    : ui::LayerView(parent) {
  const bool macOS11 = MyMethod::systemVersion() >= MyMethod::kSystemVersion11;
  if (labelLook()) {
    colour_ = labelColour(macOS11);
  } else if (macOS11) {
    colour_ = QColor(255, 255, 255, DWCollectionViewItemView::highContrastFlag() ? 230 : 204);
  } else {
    colour_ = Qt::white;
  }
  const QFont font = systemFont(f + 4);
  display_ = makeLabel("display");
  display_->setFont(font);
  display_->setText(text(texts::kDisplayShort));
  number_ = makeLabel("displayNumber");
  number_->setFont(font);
  number_->setText(QString::number(displayNumber));
  for (const auto& label : {display_, number_}) {
    label->setTextColor(colour_);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    rootLayer().addSublayer(label);
  }
  // Word and number side by side, centred vertically, with margins of f - 2 on both sides.
  const double height = panelHeightForFontSize(f), textH = textHeightForFontSize(f);
  const double displayW = textWidth(font, display_->text()), numberW = textWidth(font, number_->text());
  const double y = (height - textH) / 2;
  display_->setFrame(QRectF(f - 2, y, displayW, textH));
  // A label's own inset keeps the word and the number a few points apart.
  constexpr double kLabelGap = 4;
  number_->setFrame(QRectF(display_->frame().right() + kLabelGap, y, numberW, textH));
  preferredWidth_ = (f - 2) + displayW + kLabelGap + numberW + (f - 2);
  if (currentDisplay) {
    const QRectF n = number_->frame();
    line_ = makeCurrentDisplayLine(QRectF(n.left(), n.bottom() - 2, n.width(), 2), colour_, (f + 4) * 0.125 - 0.75);
    rootLayer().addSublayer(line_);
  }
  resize(ui::toPixelCeil(preferredWidth_), ui::toPixel(height));
  rootLayer().setFrame(QRectF(rect()));
}

DWDisplayNumberPanelView::~DWDisplayNumberPanelView() = default;

}  // namespace desktop_windows
