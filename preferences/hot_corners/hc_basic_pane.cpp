// hc_basic_pane.cpp: see hc_basic_pane.h.
#include "preferences/hot_corners/hc_basic_pane.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "platform/dock.h"
#include "platform/key_display_notation.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/desktop_access.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/hot_corners/hc_corner_settings.h"
#include "preferences/hot_corners/hc_texts.h"
#include "preferences/preferences_log.h"
#include "preferences/preferences_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

QString hcBasicText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

constexpr double kCornerAreaWidth = 150, kCornerAreaHeight = 100;
constexpr double kGlyphInset = 5;

bool hcCornerIsTop(int corner) { return corner == 0 || corner == 3; }
bool hcCornerIsLeft(int corner) { return corner == 0 || corner == 1; }

QString actionTitle(int action) {
  switch (action) {
    case 1: return hcBasicText(texts::kHCSwitchSpaceItem);
    case 2: return hcBasicText(texts::kHCWindowListItem);
    case 3: return hcBasicText(texts::kHCDesktopWindowsItem);
    default: return hcBasicText(texts::kHCNoAction);
  }
}

// "%@ - %@" filled in turn.
QString hcFill(QString format, const QString& a, const QString& b) {
  const int first = format.indexOf("%@");
  if (first >= 0) format.replace(first, 2, a);
  const int second = format.indexOf("%@");
  if (second >= 0) format.replace(second, 2, b);
  return format;
}

}  // namespace

// ---------------------------------------------------------------- the corner diagram

PHotCornerView::PHotCornerView(QWidget* parent) : QWidget(parent) {
  setObjectName("preferencesHotCornerView");
  setFixedSize(560, 350);
  auto& store = PViewController::pUDC();
  QPointer<PHotCornerView> alive(this);
  for (int c = 0; c < 4; ++c) {
    types_[static_cast<std::size_t>(c)] = hot_corner::cornerTypeForTag(store.integerForKey(hot_corner::kCornerKeys[c]));
    bindings_.push_back(
        store.bind(std::string("values.") + hot_corner::kCornerKeys[c], [alive, c](const PlistValue& v) {
          if (!alive) return;
          alive->types_[static_cast<std::size_t>(c)] = hot_corner::cornerTypeForTag(v.isNumber() ? v.toInt() : 0);
          alive->update();
        }));
  }
  layout_ = store.integerForKey("TagHotCornerCycleWindowLayout");
  invert_ = store.boolForKey("FlagHotCornerCycleWindowsLayoutOrderInvert");
  bindings_.push_back(store.bind("values.TagHotCornerCycleWindowLayout", [alive](const PlistValue& v) {
    if (!alive) return;
    alive->layout_ = v.isNumber() ? v.toInt() : 1;
    alive->update();
  }));
  bindings_.push_back(store.bind("values.FlagHotCornerCycleWindowsLayoutOrderInvert", [alive](const PlistValue& v) {
    if (!alive) return;
    alive->invert_ = v.isNumber() && v.toBool();
    alive->update();
  }));
  reloadDesktopImage();
}

PHotCornerView::~PHotCornerView() = default;

void PHotCornerView::reloadDesktopImage() {
  if (!desktopReachable()) return;
  QScreen* screen = window() && window()->windowHandle() ? window()->windowHandle()->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect g = screen->geometry();
  picture_ = MyMethod::desktopImageWithRect(platform::Rect(g.x(), g.y(), g.width(), g.height()), false);
  update();
}

QRectF PHotCornerView::cornerArea(int corner) const {
  const double x = hcCornerIsLeft(corner) ? 0 : width() - kCornerAreaWidth;
  const double y = hcCornerIsTop(corner) ? 0 : height() - kCornerAreaHeight;
  return QRectF(x, y, kCornerAreaWidth, kCornerAreaHeight);
}

QRectF PHotCornerView::stripRect(int corner) const {
  const QSizeF size = verticalStrip() ? QSizeF(61, 82) : QSizeF(116, 44);
  const double x = hcCornerIsLeft(corner) ? 0 : width() - size.width();
  const double y = hcCornerIsTop(corner) ? 0 : height() - size.height();
  return QRectF(QPointF(x, y), size);
}

std::pair<QRectF, QRectF> PHotCornerView::stripItemRects(int corner) const {
  const QRectF r = stripRect(corner).adjusted(5, 5, -5, -5);
  const QSizeF item(51, 34);
  // The first item sits nearest the corner's side the strip grows from; reversed at the far corners.
  if (!verticalStrip()) {
    const QRectF near(r.topLeft(), item), far(QPointF(r.right() - 51, r.top()), item);
    const bool reversed = invert_ && !hcCornerIsLeft(corner);
    return reversed ? std::pair(far, near) : std::pair(near, far);
  }
  const QRectF top(r.topLeft(), item), bottom(QPointF(r.left(), r.bottom() - 34), item);
  const bool reversed = invert_ && !hcCornerIsTop(corner);
  return reversed ? std::pair(bottom, top) : std::pair(top, bottom);
}

void PHotCornerView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  if (!picture_.isNull()) {
    // Filled, the picture's aspect kept.
    const QSizeF s = QSizeF(picture_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s), picture_);
  } else {
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x3a, 0x6e, 0xa5));
    g.setColorAt(1, QColor(0x1b, 0x3a, 0x5c));
    p.fillRect(rect(), g);
  }
  const QColor background = dark ? QColor(51, 51, 51, 217) : QColor(255, 255, 255, 217);
  const QColor foreground = dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128);
  for (int c = 0; c < 4; ++c) {
    const QRectF area = cornerArea(c);
    const bool left = hcCornerIsLeft(c), top = hcCornerIsTop(c);
    auto glyphRect = [&](double w, double h) {
      return QRectF(left ? area.left() + kGlyphInset : area.right() - kGlyphInset - w,
                    top ? area.top() + kGlyphInset : area.bottom() - kGlyphInset - h, w, h);
    };
    switch (types_[static_cast<std::size_t>(c)]) {
      case 1: {
        const QRectF badge = glyphRect(40, 34);
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(badge, 5, 5);
        QFont f = font();
        f.setPixelSize(26);
        f.setWeight(QFont::Light);
        p.setFont(f);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(badge, Qt::AlignCenter, "1");
        break;
      }
      case 2: {
        const QRectF glyph = glyphRect(66, 46);
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRoundedRect(glyph, 5, 5);
        QPainterPath window;
        window.setFillRule(Qt::OddEvenFill);
        const QRectF inner = glyph.adjusted(3, 3, -3, -3);
        window.addRoundedRect(inner, 3, 3);
        for (double x : {3.0, 10.0, 17.0})
          window.addRoundedRect(QRectF(inner.left() + x, inner.top() + 3, 5, 5), 2.5, 2.5);
        p.setBrush(foreground);
        p.drawPath(window);
        break;
      }
      case 3: {
        const QRectF strip = stripRect(c);
        p.setPen(Qt::NoPen);
        p.setBrush(background);
        p.drawRect(strip);
        const auto [selected, other] = stripItemRects(c);
        p.setBrush(foreground);
        p.drawRoundedRect(selected, 5, 5);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(foreground, 2));
        p.drawRoundedRect(other.adjusted(1, 1, -1, -1), 5, 5);
        break;
      }
      default: {
        // A right triangle whose right angle sits in the corner.
        const QRectF box = glyphRect(15, 15);
        const QPointF corner(left ? box.left() : box.right(), top ? box.top() : box.bottom());
        const QPointF along(left ? box.right() : box.left(), corner.y());
        const QPointF down(corner.x(), top ? box.bottom() : box.top());
        QPainterPath triangle;
        triangle.moveTo(corner);
        triangle.lineTo(along);
        triangle.lineTo(down);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(0, 0, 0, 77), 2));
        p.setBrush(dark ? QColor(230, 230, 230) : Qt::white);
        p.drawPath(triangle);
        break;
      }
    }
  }
  p.setPen(QPen(QColor(0, 0, 0, 77), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PHotCornerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Each pop-up stands in its corner, under the top corners' glyphs and above the bottom ones'.
  for (int c = 0; c < 4; ++c) {
    QComboBox* popUp = popUps[static_cast<std::size_t>(c)];
    if (!popUp) continue;
    const QSize s(std::min(popUp->sizeHint().width(), width() / 2 - 24), popUp->sizeHint().height());
    const int x = hcCornerIsLeft(c) ? 8 : width() - 8 - s.width();
    const int y = hcCornerIsTop(c) ? 90 : height() - 90 - s.height();
    popUp->setGeometry(x, y, s.width(), s.height());
  }
}

void PHotCornerView::mousePressEvent(QMouseEvent* event) {
  if (rect().contains(event->pos())) reloadDesktopImage();
  QWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------- the basic page

PHCBasicViewController::PHCBasicViewController(QString title, QWidget* parent)
    : PViewController("PHCBasicViewController", std::move(title), parent) {
  setDescription(hcBasicText(texts::kHCBasicDescription));
  addEnableSwitch(hcBasicText(texts::kHCBasicEnable), "FlagHotCornerMouseGesture");
  auto& store = pUDC();
  preferencesHotCornerView = new PHotCornerView(this);
  const char* names[] = {"hotCornerLeftTopCornerPopUpButton", "hotCornerLeftBottomCornerPopUpButton",
                         "hotCornerRightBottomCornerPopUpButton", "hotCornerRightTopCornerPopUpButton"};
  const core::TextKey cornerNames[] = {texts::kHCTopLeft, texts::kHCBottomLeft, texts::kHCBottomRight,
                                       texts::kHCTopRight};
  // The options buttons stand in one column, one left edge, in reading order of their corners, so
  // whichever corners are assigned their buttons line up.
  auto* buttons = new QWidget(this);
  auto* column = new QVBoxLayout(buttons);
  column->setContentsMargins(0, 0, 0, 0);
  std::array<POpenSettingButton*, 4> opens{};
  for (int c = 0; c < 4; ++c) {
    auto* popUp = new QComboBox(preferencesHotCornerView);
    popUp->setObjectName(names[c]);
    popUp->addItem(actionTitle(0), 0);
    for (int action = 1; action <= 3; ++action) {
      popUp->addItem(actionTitle(action), action);
      for (std::uint32_t flag : {0x100000u, 0x80000u, 0x40000u, 0x20000u})
        popUp->addItem(
            hcFill(hcBasicText(texts::kHCWithModifier), actionTitle(action),
                   QString::fromStdString(platform::keyNotationForDisplay(hot_corner::modifierGlyphs(flag)))),
            static_cast<int>(action | flag));
    }
    bindTagPopUp(popUp, store, SettingKey::named(hot_corner::kCornerKeys[c]));
    beforeTags_[static_cast<std::size_t>(c)] = 0;
    connect(popUp, &QComboBox::activated, this, [this, c] { changeHotCornerPopUpButton(c); });
    popUpButtons[static_cast<std::size_t>(c)] = popUp;
    preferencesHotCornerView->popUps[static_cast<std::size_t>(c)] = popUp;

    auto* open = new POpenSettingButton(
        hcFill("%@: %@", hcBasicText(cornerNames[c]), hcBasicText(texts::kHCOpenSetting)), buttons);
    open->setObjectName(QString(names[c]).replace("PopUpButton", "OpenSettingButton"));
    openSettingButtons[static_cast<std::size_t>(c)] = open;
    opens[static_cast<std::size_t>(c)] = open;
    QPointer<POpenSettingButton> button(open);
    QPointer<PHCBasicViewController> alive(this);
    bindings_.push_back(
        store.bind(std::string("values.") + hot_corner::kCornerKeys[c], [button, alive, c](const PlistValue& v) {
          if (!button) return;
          const std::int64_t value = v.isNumber() ? v.toInt() : 0;
          // The value before a change follows it a turn late, so the pop-up's action still sees the old one.
          platform::runtime().async([alive, c, value] {
            if (alive) alive->beforeTags_[static_cast<std::size_t>(c)] = value;
          });
          // Hidden while the corner is unassigned.
          button->setHidden(value == 0);
          button->setTarget("PHotCornerViewController", hot_corner::openSettingSubName(value));
        }));
  }
  // Top left, top right, bottom left, bottom right (the corners count 0 top left, 1 bottom left,
  // 2 bottom right, 3 top right).
  for (const int c : {0, 3, 1, 2}) column->addWidget(opens[static_cast<std::size_t>(c)], 0, Qt::AlignLeft);
  contentLayout()->insertWidget(0, preferencesHotCornerView, 0, Qt::AlignHCenter);
  contentLayout()->insertWidget(1, buttons);
  contentLayout()->insertWidget(2, makePageNote(hcBasicText(texts::kHCBasicNote)));
  for (int c = 0; c < 4; ++c) updateHotCornerPopUpButtonMenuItem(c);
}

PHCBasicViewController::~PHCBasicViewController() = default;

void PHCBasicViewController::changeHotCornerPopUpButton(int corner) {
  if (corner < 0 || corner > 3) return;
  const auto c = static_cast<std::size_t>(corner);
  const std::string key = std::string(hot_corner::kCornerKeys[c]) + "DisableModifierFlags";
  auto& store = pUDC();
  const std::uint64_t disable = static_cast<std::uint64_t>(store.integerForKey(key));
  const std::int64_t before = beforeTags_[c];
  const std::int64_t tag = popUpButtons[c]->currentData().toLongLong();
  beforeTags_[c] = tag;
  std::uint64_t now = 0;
  // Where there is a Dock, its own corner may share the place; this desktop may have none.
  if (tag > 0 && dockOffered() && platform::backend().dock) {
    // The Dock's corner numbering: top-left 0, top-right 1, bottom-left 2, bottom-right 3.
    const platform::ScreenCorner dockCorners[] = {platform::ScreenCorner::TopLeft, platform::ScreenCorner::BottomLeft,
                                                  platform::ScreenCorner::BottomRight,
                                                  platform::ScreenCorner::TopRight};
    const platform::DockCornerSetting dock = platform::dock().exposeCornerAction(dockCorners[c]);
    const int action = static_cast<int>(dock.action);
    const std::uint64_t modifiers = dock.modifiers & hot_corner::kModifierMask;
    bool conflict = false;
    if (action != 1) {
      if (modifiers == 0) conflict = before <= 0;
      else if (tag < 256) conflict = true;
      else conflict = (tag >> 8) == static_cast<std::int64_t>(modifiers >> 8) && (before >> 8) != (tag >> 8);
    }
    if (conflict) {
      const core::TextKey cornerNames[] = {texts::kHCTopLeft, texts::kHCBottomLeft, texts::kHCBottomRight,
                                           texts::kHCTopRight};
      const std::pair<int, core::TextKey> actions[] = {
          {2, texts::kHCDockAction2},   {3, texts::kHCDockAction3},   {4, texts::kHCDockAction4},
          {5, texts::kHCDockAction5},   {6, texts::kHCDockAction6},   {7, texts::kHCDockAction7},
          {10, texts::kHCDockAction10}, {11, texts::kHCDockAction11}, {12, texts::kHCDockAction12},
          {13, texts::kHCDockAction13}, {14, texts::kHCDockAction14}};
      QString actionName;
      for (const auto& [code, text] : actions)
        if (code == action) actionName = hcBasicText(text);
      const QString cornerName = hcBasicText(cornerNames[c]);
      const QString glyphs =
          QString::fromStdString(platform::keyNotationForDisplay(hot_corner::modifierGlyphs(modifiers)));
      QString message;
      if (actionName.isEmpty()) message = hcFill(hcBasicText(texts::kHCAlertMessage1), cornerName, QString());
      else if (glyphs.isEmpty()) message = hcFill(hcBasicText(texts::kHCAlertMessage2), cornerName, actionName);
      else message = hcFill(hcFill(hcBasicText(texts::kHCAlertMessage3), cornerName, glyphs), actionName, QString());
      platform::AlertRequest request;
      request.messageText = message.toStdString();
      const bool offerSuppression = tag < 256 && modifiers != 0;
      request.informativeText =
          core::localizedString(offerSuppression ? texts::kHCAlertInformative2 : texts::kHCAlertInformative1);
      request.showsSuppressionButton = offerSuppression;
      if (offerSuppression)
        request.suppressionTitle = hcFill(hcBasicText(texts::kHCAlertSuppression), glyphs, QString()).toStdString();
      request.buttons = {core::localizedString(texts::kEnable), core::localizedString(texts::kCancel),
                         core::localizedString(texts::kHCUnassign)};
      request.escapeButton = 1;
      const platform::AlertResponse answer = AppDelegate::shared()->runModalAlert(request);
      if (answer.button == platform::kAlertFirstButtonReturn + 2) {
        platform::dock().setExposeCornerAction(dockCorners[c], platform::DockCornerSetting{});
      } else if (answer.button == platform::kAlertFirstButtonReturn + 1) {
        popUpButtons[c]->setCurrentIndex(popUpButtons[c]->findData(0));
        store.set(hot_corner::kCornerKeys[c], PlistValue::integer(0));
        store.synchronize();
        beforeTags_[c] = 0;
      } else if (offerSuppression && answer.suppressed) {
        now = modifiers;
      }
    }
  }
  if (now != disable) {
    store.set(key, PlistValue::integer(static_cast<std::int64_t>(now)));
    store.synchronize();
  }
  if (disable || now) updateHotCornerPopUpButtonMenuItem(corner);
}

void PHCBasicViewController::updateHotCornerPopUpButtonMenuItem(int corner) {
  QComboBox* popUp = popUpButtons[static_cast<std::size_t>(corner)];
  for (int i = 0; i < popUp->count(); ++i) {
    const int tag = popUp->itemData(i).toInt();
    if (tag >= 1 && tag <= 3) popUp->setItemText(i, actionTitle(tag));
  }
  const std::uint64_t flags = static_cast<std::uint64_t>(pUDC().integerForKey(
      std::string(hot_corner::kCornerKeys[static_cast<std::size_t>(corner)]) + "DisableModifierFlags"));
  const int selected = popUp->currentData().toInt();
  if (!flags || selected < 1 || selected > 255) return;
  const std::string glyphs = hot_corner::modifierGlyphs(flags);
  if (glyphs.empty()) return;
  popUp->setItemText(popUp->currentIndex(),
                     popUp->currentText() + " - " + QString::fromStdString(platform::keyNotationForDisplay(glyphs)));
}

void PHCBasicViewController::showEvent(QShowEvent* event) {
  PViewController::showEvent(event);
  preferencesHotCornerView->reloadDesktopImage();
  if (!lcPreferences().isDebugEnabled()) return;
  QPointer<PHCBasicViewController> alive(this);
  platform::runtime().async([alive] {
    if (!alive) return;
    for (const QWidget* w : alive->popUpButtons) {
      const QPoint at = w->mapTo(w->window(), w->rect().center());
      qCDebug(lcPreferences).nospace() << "hot corner basic " << qUtf8Printable(w->objectName()) << " in window at "
                                       << at.x() << " " << at.y();
    }
  });
}

}  // namespace preferences
