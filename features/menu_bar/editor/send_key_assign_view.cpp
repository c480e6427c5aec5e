#include "features/menu_bar/editor/send_key_assign_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "features/menu_bar/editor/key_assign_keys.h"
#include "features/menu_bar/favorites/favorite_item.h"
#include "features/menu_bar/menu_bar_texts.h"
#include "platform/key_display_notation.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/shortcut_recorder.h"

namespace menu_bar {

namespace {
QString keyViewText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }
}  // namespace

KeyAssignView::KeyAssignView(QWidget* parent) : QWidget(parent) {
  setToolTip(keyViewText(texts::kKeyAssignTooltip));
  setFocusPolicy(Qt::ClickFocus);
  setMinimumSize(140, 24);
  keyTextField_ = new QLabel(this);
  keyTextField_->setAlignment(Qt::AlignCenter);
  keyTextField_->setAttribute(Qt::WA_TransparentForMouseEvents);
  cautionImageView_ = new QLabel(this);
  cautionImageView_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  cautionImageView_->setToolTip(keyViewText(texts::kCautionKey));
  cautionImageView_->hide();
  clearButton_ = new QToolButton(this);
  clearButton_->setAutoRaise(true);
  clearButton_->setFocusPolicy(Qt::NoFocus);
  clearButton_->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
  clearButton_->setToolTip(keyViewText(texts::kClearKey));
  clearButton_->hide();
  QObject::connect(clearButton_, &QToolButton::clicked, this, [this] { clearKeyAssign(); });
  layoutParts();
}

void KeyAssignView::layoutParts() {
  keyTextField_->setGeometry(0, 0, width(), height());
  cautionImageView_->setGeometry(6, (height() - 16) / 2, 16, 16);
  clearButton_->setGeometry(width() - 20, (height() - 16) / 2, 16, 16);
}

void KeyAssignView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutParts();
}

void KeyAssignView::setKeyAssignString(const std::string& text) {
  keyAssignString_ = text;
  keyTextField_->setText(QString::fromStdString(platform::keyNotationForDisplay(text)));
  update();
}

void KeyAssignView::sendKeySetKeyAssign(std::int32_t keyCode, const std::string& cmdChar) {
  std::string display, equivalent;
  if (keyCode >= 0) {
    if (const auto key = keyAssignTableKey(keyCode)) {
      display = key->display;
      equivalent = key->equivalent;
    } else {
      display = cmdChar;
      equivalent = QString::fromStdString(cmdChar).toLower().toStdString();
    }
  }
  keyAssignCode_ = keyCode;
  keyAssignEquivalent_ = equivalent;
  setKeyAssignString(display);
}

std::string KeyAssignView::sendKeyCmdChar() const {
  if (isKeypadCharacterKey(keyAssignCode_)) return keyAssignEquivalent_;
  return keyAssignString_;
}

void KeyAssignView::endRecording() {
  if (hasFocus()) clearFocus();
  if (QWidget* w = window()) w->setFocus();
}

void KeyAssignView::clearKeyAssign() {
  keyAssignCode_ = -1;
  keyAssignEquivalent_.clear();
  setKeyAssignString("");
  endRecording();
  if (delegate_) delegate_->performedKeyAssign(*this);
}

void KeyAssignView::recordKey(std::int32_t keyCode, const std::string& characters, bool modifiersHeld) {
  if (modifiersHeld) {
    platform::uiServices().beep();
    return;
  }
  if (keyCode < 0) return;
  std::string display, equivalent;
  if (const auto key = keyAssignTableKey(keyCode)) {
    display = key->display;
    equivalent = key->equivalent;
  } else {
    display = QString::fromStdString(characters).toUpper().toStdString();
    equivalent = characters;
  }
  if (!delegate_ || !delegate_->shouldKeyAssign(*this, keyCode, display)) return;
  keyAssignCode_ = keyCode;
  keyAssignEquivalent_ = equivalent;
  setKeyAssignString(display);
  endRecording();
  delegate_->performedKeyAssign(*this);
}

void KeyAssignView::showHeldModifiers(std::uint64_t flags) {
  const std::string glyphs = modifierGlyphsForFlags(flags);
  if (!glyphs.empty()) {
    keyTextField_->setText(QString::fromStdString(glyphs));
    cautionImageView_->show();
  } else {
    keyTextField_->setText(QString::fromStdString(keyAssignString_));
    cautionImageView_->hide();
  }
  update();
}

bool KeyAssignView::cautionShown() const { return !cautionImageView_->isHidden(); }
bool KeyAssignView::clearButtonShown() const { return !clearButton_->isHidden(); }
QString KeyAssignView::shownText() const { return keyTextField_->text(); }

void KeyAssignView::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

void KeyAssignView::keyPressEvent(QKeyEvent* event) {
  if (!hasFocus()) return QWidget::keyPressEvent(event);
  event->accept();
  const int key = event->key();
  const platform::ModifierFlags flags = ui::modifierFlagsForQtModifiers(event->modifiers());
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
      key == Qt::Key_Super_L || key == Qt::Key_Super_R) {
    showHeldModifiers(flags);
    return;
  }
  std::int32_t code = -1;
  const std::string text = event->text().toStdString();
  if ((event->modifiers() & Qt::KeypadModifier) && text.size() == 1) code = keypadKeyCodeForCharacter(text[0]);
  if (code < 0 && (event->modifiers() & Qt::KeypadModifier) && key == Qt::Key_Enter) code = 76;
  if (code < 0) code = ui::virtualKeyCodeForQtKey(key);
  recordKey(code, QString::fromStdString(text).toLower().toStdString(), (flags & platform::kModifierShortcutMask) != 0);
}

void KeyAssignView::keyReleaseEvent(QKeyEvent* event) {
  if (!hasFocus()) return QWidget::keyReleaseEvent(event);
  event->accept();
  // The released modifier still shows in some systems' events: it is let go of here.
  Qt::KeyboardModifiers held = event->modifiers();
  switch (event->key()) {
    case Qt::Key_Shift: held &= ~Qt::ShiftModifier; break;
    case Qt::Key_Control: held &= ~Qt::ControlModifier; break;
    case Qt::Key_Alt: held &= ~Qt::AltModifier; break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: held &= ~Qt::MetaModifier; break;
    default: return;
  }
  showHeldModifiers(ui::modifierFlagsForQtModifiers(held) & platform::kModifierShortcutMask);
}

void KeyAssignView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  showHeldModifiers(ui::modifierFlagsForQtModifiers(QApplication::queryKeyboardModifiers()) &
                    platform::kModifierShortcutMask);
  clearButton_->setVisible(keyAssignCode_ >= 0);
  setToolTip(QString());
  update();
}

void KeyAssignView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  keyTextField_->setText(QString::fromStdString(keyAssignString_));
  cautionImageView_->hide();
  clearButton_->hide();
  setToolTip(keyViewText(texts::kKeyAssignTooltip));
  update();
}

void KeyAssignView::paintEvent(QPaintEvent*) {
  // The bezel: a rounded field, its frame in the highlight colour while recording.
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const bool recording = hasFocus();
  painter.setPen(
      QPen(recording ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid), recording ? 2 : 1));
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  QPalette p = keyTextField_->palette();
  p.setColor(QPalette::WindowText, palette().color(recording ? QPalette::PlaceholderText : QPalette::WindowText));
  keyTextField_->setPalette(p);
}

}  // namespace menu_bar
