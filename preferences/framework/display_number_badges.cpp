// display_number_badges.cpp: see display_number_badges.h.
#include "preferences/framework/display_number_badges.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/displays/display_order.h"
#include "platform/screens.h"

namespace preferences {

std::vector<QRect> displayBadgeFrames(const std::vector<QRect>& displays, QSize badge, const QRect& menu) {
  std::vector<QRect> frames;
  for (const QRect& display : displays) {
    const QPointF centre = QRectF(display).center();
    QRect frame(static_cast<int>(std::floor(centre.x() - badge.width() / 2.0)),
                static_cast<int>(std::ceil(centre.y() - badge.height() / 2.0)), badge.width(), badge.height());
    if (menu.isValid() && frame.intersects(menu)) {
      const bool menuRight = QRectF(menu).center().x() > QRectF(frame).center().x();
      frame.moveLeft(menuRight ? menu.left() - badge.width() : menu.left() + menu.width());
    }
    frames.push_back(frame);
  }
  return frames;
}

std::vector<int> displayBadgeNumbers(const std::vector<QRect>& displays, std::int64_t code) {
  // The order's keys read y upwards: a display's top edge is -top here.
  std::vector<platform::ScreenInfo> screens;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    platform::ScreenInfo s;
    const QRect& d = displays[i];
    s.frame = platform::Rect(d.x(), -(d.y() + d.height()), d.width(), d.height());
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

DisplayNumberBadges::~DisplayNumberBadges() { close(); }

void DisplayNumberBadges::open(const QRect& menu) {
  close();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) return;
  displays_.clear();
  for (const QScreen* screen : screens) displays_.push_back(screen->geometry());
  // As large as a display comfortably shows, the size of two digits.
  int smallest = displays_.front().height();
  for (const QRect& d : displays_) smallest = std::min(smallest, d.height());
  QFont font;
  font.setPixelSize(std::clamp(smallest / 3, 24, 288));
  font.setStyleHint(QFont::Monospace);
  const QFontMetrics metrics(font);
  const QSize badge(metrics.horizontalAdvance(QStringLiteral("00")) + metrics.height() / 2, metrics.height());
  const std::vector<QRect> frames = displayBadgeFrames(displays_, badge, menu);
  for (const QRect& frame : frames) {
    auto* label = new QLabel();
    label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::WindowTransparentForInput | Qt::BypassWindowManagerHint);
    label->setAttribute(Qt::WA_ShowWithoutActivating);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setObjectName("displayNumberBadge");
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("QLabel { color: white; background: rgba(30, 30, 30, 200); border-radius: 16px; }");
    label->setWindowOpacity(0.7);
    label->setGeometry(frame);
    badges_.emplace_back(label);
  }
}

void DisplayNumberBadges::number(std::int64_t code) {
  if (badges_.empty()) return;
  const std::vector<int> numbers = displayBadgeNumbers(displays_, code);
  for (std::size_t i = 0; i < badges_.size() && i < numbers.size(); ++i) {
    QLabel* badge = badges_[i];
    if (!badge) continue;
    badge->setText(QString::number(numbers[i]));
    if (!badge->isVisible()) badge->show();
  }
}

void DisplayNumberBadges::close() {
  for (const QPointer<QLabel>& badge : badges_)
    if (badge) badge->close();
  badges_.clear();
  displays_.clear();
}

std::vector<QString> DisplayNumberBadges::shownNumbers() const {
  std::vector<QString> texts;
  for (const QPointer<QLabel>& badge : badges_)
    texts.push_back(badge && badge->isVisible() ? badge->text() : QString());
  return texts;
}

std::vector<QRect> DisplayNumberBadges::frames() const {
  std::vector<QRect> out;
  for (const QPointer<QLabel>& badge : badges_) out.push_back(badge ? badge->geometry() : QRect());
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
  badges_.open(list ? list->geometry() : QRect(mapToGlobal(QPoint(0, 0)), size()));
  badges_.number(currentData().toInt());
}

void DisplayOrderPopUpButton::hidePopup() {
  badges_.close();
  QComboBox::hidePopup();
}

}  // namespace preferences
