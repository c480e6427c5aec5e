// display_number_badges.cpp: see display_number_badges.h.
#include "preferences/framework/display_number_badges.h"

#include <QAbstractItemView>
#include <QBitmap>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/displays/display_order.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"

namespace preferences {

std::vector<QRect> displayBadgeFrames(const std::vector<QRect>& displays, QSize badge, const QRect& menu) {
  std::vector<QRect> frames;
  for (const QRect& display : displays) {
    const QPointF centre = QRectF(display).center();
    // With y upwards the bottom edge is rounded up, which with y down is the top edge of the badge
    // whose bottom edge is rounded down. Single precision, as the badges are laid out.
    const float left = std::floor(static_cast<float>(centre.x()) - static_cast<float>(badge.width()) / 2.0f);
    const float bottom = std::floor(static_cast<float>(centre.y()) + static_cast<float>(badge.height()) / 2.0f);
    QRect frame(static_cast<int>(left), static_cast<int>(bottom) - badge.height(), badge.width(), badge.height());
    if (menu.isValid() && frame.intersects(menu)) {
      const bool menuRight = QRectF(menu).center().x() > QRectF(frame).center().x();
      frame.moveLeft(menuRight ? menu.left() - badge.width() : menu.left() + menu.width());
    }
    frames.push_back(frame);
  }
  return frames;
}

QRect displayBadgeMenuArea(const QRect& popUp, int listWidth, const std::optional<QRect>& screenVisibleFrame) {
  QRect area = popUp;
  if (listWidth > area.width()) area.setLeft(area.left() + area.width() - listWidth);
  if (screenVisibleFrame) {
    area.setTop(screenVisibleFrame->top());
    area.setHeight(screenVisibleFrame->height());
  }
  return area;
}

std::vector<int> displayBadgeNumbers(const std::vector<QRect>& displays, std::int64_t code, const QRect& primary) {
  // The order's keys read y upwards from the primary display's bottom left.
  const int primaryBottom = primary.y() + primary.height();
  std::vector<platform::ScreenInfo> screens;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    platform::ScreenInfo s;
    const QRect& d = displays[i];
    s.frame = platform::Rect(d.x() - primary.x(), primaryBottom - (d.y() + d.height()), d.width(), d.height());
    s.displayId = static_cast<std::uint32_t>(i);
    screens.push_back(s);
  }
  const std::int64_t known = code >= 1 && code <= 8 ? code : 0;
  const auto ordered = MyMethod::screensInMultiDisplayOrder(screens, known);
  std::vector<int> numbers(displays.size(), 0);
  for (std::size_t position = 0; position < ordered.size(); ++position)
    numbers[ordered[position].displayId] = static_cast<int>(position + 1);
  return numbers;
}

DisplayBadgeLook displayBadgeLook(bool dark, bool highContrast) {
  DisplayBadgeLook look;
  if (dark) {
    look.fill = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    look.stroke = highContrast ? QColor(Qt::white) : QColor::fromRgbF(0.8f, 0.8f, 0.8f);
  } else {
    look.fill = Qt::white;
    look.stroke = Qt::black;
  }
  look.alpha = highContrast ? 1.0 : 0.7;
  return look;
}

// DisplayNumberLabel

namespace {
// The outline's width, a share of the font's size (filled and stroked).
constexpr double kBadgeStrokeShare = 0.008;
}  // namespace

DisplayNumberLabel::DisplayNumberLabel(const QFont& font, const DisplayBadgeLook& look) : look_(look) {
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput |
                 Qt::BypassWindowManagerHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setObjectName("displayNumberBadge");
  setFont(font);
  setAlignment(Qt::AlignCenter);
  setWindowOpacity(look.alpha);
}

void DisplayNumberLabel::setNumber(const QString& text) {
  setText(text);
  reshape();
  update();
}

QPainterPath DisplayNumberLabel::glyphs() const {
  const QFontMetricsF metrics(font());
  // One line, centred, cut at the tail when it does not fit.
  const QString shown = metrics.elidedText(text(), Qt::ElideRight, width());
  QPainterPath path;
  path.addText(
      QPointF((width() - metrics.horizontalAdvance(shown)) / 2, (height() - metrics.height()) / 2 + metrics.ascent()),
      font(), shown);
  return path;
}

void DisplayNumberLabel::reshape() {
  // Nothing but the number shows, even where no compositor blends the clear background.
  if (text().isEmpty() || width() <= 0 || height() <= 0) return;
  QBitmap shape(size());
  shape.fill(Qt::color0);
  QPainter painter(&shape);
  const QPainterPath path = glyphs();
  painter.fillPath(path, Qt::color1);
  painter.strokePath(path, QPen(Qt::color1, font().pixelSize() * kBadgeStrokeShare + 2));
  painter.end();
  setMask(shape);
}

void DisplayNumberLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  reshape();
}

void DisplayNumberLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPainterPath path = glyphs();
  painter.fillPath(path, look_.fill);
  painter.strokePath(path, QPen(look_.stroke, font().pixelSize() * kBadgeStrokeShare));
}

// DisplayNumberBadges

DisplayNumberBadges::~DisplayNumberBadges() { close(); }

QFont DisplayNumberBadges::badgeFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(288);
  font.setWeight(QFont::Normal);
  return font;
}

QSize DisplayNumberBadges::badgeSize(const QFont& font) {
  QLabel sizing;
  sizing.setFont(font);
  sizing.setText(QStringLiteral("00"));
  sizing.adjustSize();
  return sizing.size();
}

void DisplayNumberBadges::open(const QRect& menu) {
  close();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) return;
  std::vector<QRect> displays;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) displays.push_back(primary->geometry());
  for (const QScreen* screen : screens)
    if (screen != primary) displays.push_back(screen->geometry());
  platform::Appearance appearance;
  if (platform::backend().uiServices) appearance = platform::uiServices().appearance();
  else appearance.dark = QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
  open(menu, displays, appearance.dark, appearance.highContrast);
}

void DisplayNumberBadges::open(const QRect& menu, const std::vector<QRect>& displays, bool dark, bool highContrast) {
  close();
  if (displays.size() < 2) return;
  displays_ = displays;
  primary_ = displays.front();
  const QFont font = badgeFont();
  const DisplayBadgeLook look = displayBadgeLook(dark, highContrast);
  for (const QRect& frame : displayBadgeFrames(displays_, badgeSize(font), menu)) {
    auto* label = new DisplayNumberLabel(font, look);
    label->setGeometry(frame);
    badges_.emplace_back(label);
  }
}

void DisplayNumberBadges::number(std::int64_t code) {
  if (badges_.empty()) return;
  const std::vector<int> numbers = displayBadgeNumbers(displays_, code, primary_);
  for (std::size_t i = 0; i < badges_.size() && i < numbers.size(); ++i) {
    DisplayNumberLabel* badge = badges_[i];
    if (!badge) continue;
    badge->setNumber(QString::number(numbers[i]));
    if (!badge->isVisible()) badge->show();
  }
}

void DisplayNumberBadges::close() {
  for (const QPointer<DisplayNumberLabel>& badge : badges_)
    if (badge) badge->close();
  badges_.clear();
  displays_.clear();
}

std::vector<QString> DisplayNumberBadges::shownNumbers() const {
  std::vector<QString> texts;
  for (const QPointer<DisplayNumberLabel>& badge : badges_)
    texts.push_back(badge && badge->isVisible() ? badge->text() : QString());
  return texts;
}

std::vector<QRect> DisplayNumberBadges::frames() const {
  std::vector<QRect> out;
  for (const QPointer<DisplayNumberLabel>& badge : badges_) out.push_back(badge ? badge->geometry() : QRect());
  return out;
}

std::vector<DisplayNumberLabel*> DisplayNumberBadges::labels() const {
  std::vector<DisplayNumberLabel*> out;
  for (const QPointer<DisplayNumberLabel>& badge : badges_) out.push_back(badge.data());
  return out;
}

// DisplayOrderPopUpButton

DisplayOrderPopUpButton::DisplayOrderPopUpButton(QWidget* parent) : QComboBox(parent) {
  connect(this, qOverload<int>(&QComboBox::highlighted), this,
          [this](int index) { badges_.number(itemData(index).toInt()); });
}

DisplayOrderPopUpButton::~DisplayOrderPopUpButton() = default;

void DisplayOrderPopUpButton::showPopup() {
  QComboBox::showPopup();
  QWidget* list = view() ? view()->window() : nullptr;
  std::optional<QRect> visible;
  if (window() && window()->screen()) visible = window()->screen()->availableGeometry();
  badges_.open(displayBadgeMenuArea(QRect(mapToGlobal(QPoint(0, 0)), size()), list ? list->width() : 0, visible));
  // The list opens with the chosen item under the pointer: the first highlight is that item's.
  badges_.number(currentData().toInt());
  if (view() && view()->viewport() != watchedList_) {
    watchedList_ = view()->viewport();
    watchedList_->installEventFilter(this);
  }
}

bool DisplayOrderPopUpButton::eventFilter(QObject* watched, QEvent* event) {
  // The pointer left the list: no item is highlighted, the chosen one counts.
  if (watched == watchedList_ && event->type() == QEvent::Leave && badges_.isOpen())
    badges_.number(currentData().toInt());
  return QComboBox::eventFilter(watched, event);
}

void DisplayOrderPopUpButton::hidePopup() {
  badges_.close();
  QComboBox::hidePopup();
}

}  // namespace preferences
