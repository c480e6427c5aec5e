#include "ui/shortcut_recorder.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <algorithm>

#include "core/keys/key_notation.h"
#include "core/localization.h"
#include "platform/key_display_notation.h"
#include "platform/runtime.h"
#include "ui/ui_texts.h"

namespace ui {

namespace {

using namespace platform;

// How long a window that lost the keyboard may take to have it back before the recording is
// abandoned: longer than a hot key is held down.
constexpr double kFocusReturnWaitSeconds = 1.0;

struct QtKeyCode {
  int qtKey;
  std::int32_t keyCode;
};

// Qt keys to virtual key codes of the ANSI layout; shifted symbols map to their key.
constexpr QtKeyCode kQtKeys[] = {
    // clang-format off
    {Qt::Key_A, kVK_ANSI_A}, {Qt::Key_B, kVK_ANSI_B}, {Qt::Key_C, kVK_ANSI_C}, {Qt::Key_D, kVK_ANSI_D},
    {Qt::Key_E, kVK_ANSI_E}, {Qt::Key_F, kVK_ANSI_F}, {Qt::Key_G, kVK_ANSI_G}, {Qt::Key_H, kVK_ANSI_H},
    {Qt::Key_I, kVK_ANSI_I}, {Qt::Key_J, kVK_ANSI_J}, {Qt::Key_K, kVK_ANSI_K}, {Qt::Key_L, kVK_ANSI_L},
    {Qt::Key_M, kVK_ANSI_M}, {Qt::Key_N, kVK_ANSI_N}, {Qt::Key_O, kVK_ANSI_O}, {Qt::Key_P, kVK_ANSI_P},
    {Qt::Key_Q, kVK_ANSI_Q}, {Qt::Key_R, kVK_ANSI_R}, {Qt::Key_S, kVK_ANSI_S}, {Qt::Key_T, kVK_ANSI_T},
    {Qt::Key_U, kVK_ANSI_U}, {Qt::Key_V, kVK_ANSI_V}, {Qt::Key_W, kVK_ANSI_W}, {Qt::Key_X, kVK_ANSI_X},
    {Qt::Key_Y, kVK_ANSI_Y}, {Qt::Key_Z, kVK_ANSI_Z},
    {Qt::Key_0, kVK_ANSI_0}, {Qt::Key_ParenRight, kVK_ANSI_0}, {Qt::Key_1, kVK_ANSI_1}, {Qt::Key_Exclam, kVK_ANSI_1},
    {Qt::Key_2, kVK_ANSI_2}, {Qt::Key_At, kVK_ANSI_2}, {Qt::Key_3, kVK_ANSI_3}, {Qt::Key_NumberSign, kVK_ANSI_3},
    {Qt::Key_4, kVK_ANSI_4}, {Qt::Key_Dollar, kVK_ANSI_4}, {Qt::Key_5, kVK_ANSI_5}, {Qt::Key_Percent, kVK_ANSI_5},
    {Qt::Key_6, kVK_ANSI_6}, {Qt::Key_AsciiCircum, kVK_ANSI_6}, {Qt::Key_7, kVK_ANSI_7}, {Qt::Key_Ampersand, kVK_ANSI_7},
    {Qt::Key_8, kVK_ANSI_8}, {Qt::Key_Asterisk, kVK_ANSI_8}, {Qt::Key_9, kVK_ANSI_9}, {Qt::Key_ParenLeft, kVK_ANSI_9},
    {Qt::Key_Minus, kVK_ANSI_Minus}, {Qt::Key_Underscore, kVK_ANSI_Minus},
    {Qt::Key_Equal, kVK_ANSI_Equal}, {Qt::Key_Plus, kVK_ANSI_Equal},
    {Qt::Key_BracketLeft, kVK_ANSI_LeftBracket}, {Qt::Key_BraceLeft, kVK_ANSI_LeftBracket},
    {Qt::Key_BracketRight, kVK_ANSI_RightBracket}, {Qt::Key_BraceRight, kVK_ANSI_RightBracket},
    {Qt::Key_Backslash, kVK_ANSI_Backslash}, {Qt::Key_Bar, kVK_ANSI_Backslash},
    {Qt::Key_Semicolon, kVK_ANSI_Semicolon}, {Qt::Key_Colon, kVK_ANSI_Semicolon},
    {Qt::Key_Apostrophe, kVK_ANSI_Quote}, {Qt::Key_QuoteDbl, kVK_ANSI_Quote},
    {Qt::Key_Comma, kVK_ANSI_Comma}, {Qt::Key_Less, kVK_ANSI_Comma},
    {Qt::Key_Period, kVK_ANSI_Period}, {Qt::Key_Greater, kVK_ANSI_Period},
    {Qt::Key_Slash, kVK_ANSI_Slash}, {Qt::Key_Question, kVK_ANSI_Slash},
    {Qt::Key_QuoteLeft, kVK_ANSI_Grave}, {Qt::Key_AsciiTilde, kVK_ANSI_Grave},
    {Qt::Key_Return, kVK_Return}, {Qt::Key_Enter, kVK_ANSI_KeypadEnter}, {Qt::Key_Tab, kVK_Tab},
    {Qt::Key_Backtab, kVK_Tab}, {Qt::Key_Space, kVK_Space}, {Qt::Key_Backspace, kVK_Delete},
    {Qt::Key_Delete, kVK_ForwardDelete}, {Qt::Key_Escape, kVK_Escape}, {Qt::Key_Clear, kVK_ANSI_KeypadClear},
    {Qt::Key_Help, kVK_Help}, {Qt::Key_Home, kVK_Home}, {Qt::Key_End, kVK_End}, {Qt::Key_PageUp, kVK_PageUp},
    {Qt::Key_PageDown, kVK_PageDown}, {Qt::Key_Left, kVK_LeftArrow}, {Qt::Key_Right, kVK_RightArrow},
    {Qt::Key_Up, kVK_UpArrow}, {Qt::Key_Down, kVK_DownArrow},
    {Qt::Key_F1, kVK_F1}, {Qt::Key_F2, kVK_F2}, {Qt::Key_F3, kVK_F3}, {Qt::Key_F4, kVK_F4}, {Qt::Key_F5, kVK_F5},
    {Qt::Key_F6, kVK_F6}, {Qt::Key_F7, kVK_F7}, {Qt::Key_F8, kVK_F8}, {Qt::Key_F9, kVK_F9}, {Qt::Key_F10, kVK_F10},
    {Qt::Key_F11, kVK_F11}, {Qt::Key_F12, kVK_F12}, {Qt::Key_F13, kVK_F13}, {Qt::Key_F14, kVK_F14},
    {Qt::Key_F15, kVK_F15}, {Qt::Key_F16, kVK_F16}, {Qt::Key_F17, kVK_F17}, {Qt::Key_F18, kVK_F18},
    {Qt::Key_F19, kVK_F19}, {Qt::Key_F20, kVK_F20},
    // clang-format on
};

QString defaultText(const ShortcutValue& v) {
  if (v.isEmpty()) return {};
  std::string text;
  if (v.modifierFlags & kModifierControl) text += "⌃";
  if (v.modifierFlags & kModifierOption) text += "⌥";
  if (v.modifierFlags & kModifierShift) text += "⇧";
  if (v.modifierFlags & kModifierCommand) text += "⌘";
  text += MyMethod::keyGlyphForKeyEquivalent(MyMethod::keyGlyphForKeyCode(v.keyCode));
  return QString::fromStdString(platform::keyNotationForDisplay(text));
}

}  // namespace

PlistDictionary ShortcutValue::toPlist() const {
  if (isEmpty()) return {{"noHotKey", PlistValue::boolean(true)}};
  return {{"keyCode", PlistValue::integer(keyCode)},
          {"modifierFlags", PlistValue::integer(static_cast<std::int64_t>(modifierFlags))},
          {"characters", PlistValue::string(characters)},
          {"charactersIgnoringModifiers", PlistValue::string(charactersIgnoringModifiers)}};
}

ShortcutValue ShortcutValue::fromPlist(const PlistDictionary& d) {
  const PlistValue v = PlistValue::dictionary(d);
  ShortcutValue s;
  if (v["noHotKey"].toBool() || !v["keyCode"].isNumber() || v["keyCode"].toInt() < 0 || v["keyCode"].toInt() > 0xFFFF)
    return s;
  s.keyCode = static_cast<std::int32_t>(v["keyCode"].toInt());
  s.modifierFlags = static_cast<ModifierFlags>(v["modifierFlags"].toInt()) & kModifierDeviceIndependentMask;
  s.characters = v["characters"].toString();
  s.charactersIgnoringModifiers = v["charactersIgnoringModifiers"].toString();
  return s;
}

std::int32_t virtualKeyCodeForQtKey(int qtKey) {
  for (const QtKeyCode& k : kQtKeys)
    if (k.qtKey == qtKey) return k.keyCode;
  return -1;
}

ModifierFlags modifierFlagsForQtModifiers(Qt::KeyboardModifiers modifiers) {
  ModifierFlags f = 0;
  if (modifiers & Qt::ShiftModifier) f |= kModifierShift;
  if (modifiers & Qt::ControlModifier) f |= kModifierControl;
  if (modifiers & Qt::AltModifier) f |= kModifierOption;
  if (modifiers & Qt::MetaModifier) f |= kModifierCommand;
  return f;
}

ShortcutRecorder::ShortcutRecorder(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

ShortcutRecorder::~ShortcutRecorder() {
  // The focus leaves a widget being destroyed; its delegate may be gone already and hears nothing.
  delegate_ = nullptr;
  recording_ = false;
}

void ShortcutRecorder::setValue(const ShortcutValue& value) {
  if (value == value_) return;
  value_ = value;
  update();
  emit valueChanged();
}

void ShortcutRecorder::setDisplayFormatter(std::function<QString(const ShortcutValue&)> formatter) {
  formatter_ = std::move(formatter);
  update();
}

bool ShortcutRecorder::areModifierFlagsValid(ModifierFlags flags, std::int32_t keyCode) const {
  const ModifierFlags shortcut = flags & kModifierShortcutMask;
  if (shortcut & ~allowedFlags_) return false;
  if (shortcut == 0 && keyCode >= 0)
    return platform::isFunctionKeyCode(keyCode) || withoutModifiers_.count(keyCode) > 0;
  return true;
}

bool ShortcutRecorder::beginRecording() {
  if (recording_) return true;
  if (delegate_ && !delegate_->shortcutRecorderShouldBeginRecording(*this)) return false;
  recording_ = true;
  setFocus(Qt::OtherFocusReason);
  update();
  emit recordingBegan();
  return true;
}

void ShortcutRecorder::finish() {
  recording_ = false;
  update();
  emit recordingEnded();
  if (delegate_) delegate_->shortcutRecorderDidEndRecording(*this);
}

void ShortcutRecorder::endRecording() {
  if (!recording_) return;
  cancelled_ = true;
  finish();
}

void ShortcutRecorder::endRecordingWithValue(const ShortcutValue& value) {
  setValue(value);
  if (!recording_) return;
  cancelled_ = false;
  finish();
}

void ShortcutRecorder::clearAndEndRecording() { endRecordingWithValue(ShortcutValue{}); }

bool ShortcutRecorder::recordKey(std::int32_t keyCode, ModifierFlags flags, const std::string& characters) {
  if (!recording_ || keyCode < 0) return false;
  const ModifierFlags shortcut = flags & kModifierShortcutMask;
  if (shortcut == 0 && keyCode == kVK_Escape) {
    endRecording();
    return true;
  }
  if (shortcut == 0 && (keyCode == kVK_Delete || keyCode == kVK_ForwardDelete)) {
    clearAndEndRecording();
    return true;
  }
  if (forbidden_.count(keyCode) || !areModifierFlagsValid(shortcut, keyCode)) return false;
  if (delegate_) {
    const std::optional<bool> can = delegate_->shortcutRecorderCanRecord(*this, keyCode, shortcut);
    if (can && !*can) return false;
  }
  ShortcutValue v;
  v.keyCode = keyCode;
  v.modifierFlags = shortcut;
  v.charactersIgnoringModifiers = MyMethod::keyGlyphForKeyCode(keyCode);
  v.characters = characters.empty() ? v.charactersIgnoringModifiers : characters;
  endRecordingWithValue(v);
  return true;
}

QString ShortcutRecorder::displayText() const {
  if (recording_) return QString::fromStdString(core::localizedString(texts::kShortcutRecorderType));
  const QString text = formatter_ ? formatter_(value_) : defaultText(value_);
  if (!text.isEmpty()) return text;
  return QString::fromStdString(core::localizedString(texts::kShortcutRecorderClick));
}

QSize ShortcutRecorder::sizeHint() const {
  return QSize(fontMetrics().horizontalAdvance(QStringLiteral("⌃⌥⇧⌘ Click to record")) + 16,
               fontMetrics().height() + 10);
}

void ShortcutRecorder::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionFrame frame;
  frame.initFrom(this);
  frame.lineWidth = 1;
  if (recording_) frame.state |= QStyle::State_HasFocus;
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
  QRect text = rect();
  if (!caution_.isEmpty() && !recording_) {
    const int side = std::min(16, height() - 6);
    const QRect sign(width() - side - 5, (height() - side) / 2, side, side);
    style()->standardIcon(QStyle::SP_MessageBoxWarning).paint(&p, sign);
    text.setRight(sign.left() - 2);
    text.setLeft(side + 7);  // the key stays centred between the ends
  }
  p.setPen(palette().color(value_.isEmpty() && !recording_ ? QPalette::PlaceholderText : QPalette::Text));
  p.drawText(text, Qt::AlignCenter, displayText());
}

void ShortcutRecorder::setCaution(const QString& text) {
  if (text == caution_) return;
  caution_ = text;
  setAccessibleDescription(text);
  update();
}

bool ShortcutRecorder::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && !caution_.isEmpty()) {
    const QString own = toolTip();
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), own.isEmpty() ? caution_ : caution_ + "\n\n" + own,
                       this);
    return true;
  }
  return QWidget::event(event);
}

void ShortcutRecorder::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && !recording_) beginRecording();
  event->accept();
}

void ShortcutRecorder::keyPressEvent(QKeyEvent* event) {
  if (!recording_) {
    // Space or Return start recording from the keyboard.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) {
      beginRecording();
      return event->accept();
    }
    return QWidget::keyPressEvent(event);
  }
  const std::int32_t keyCode = virtualKeyCodeForQtKey(event->key());
  recordKey(keyCode, modifierFlagsForQtModifiers(event->modifiers()), event->text().toStdString());
  event->accept();
}

void ShortcutRecorder::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (!recording_) return;
  // Leaving the control abandons the recording, as a click elsewhere would.
  if (event->reason() != Qt::ActiveWindowFocusReason) return endRecording();
  // The window lost the keyboard. A global hot key of another program takes it while its keys are
  // down (X11 gives a grabbed key's press to the grabbing program alone), which is how Zentile
  // hears a combination it holds: the recording goes on when the keyboard comes back soon.
  const int loss = ++focusChanges_;
  platform::runtime().after(kFocusReturnWaitSeconds, [recorder = QPointer<ShortcutRecorder>(this), loss] {
    if (recorder && recorder->recording_ && recorder->focusChanges_ == loss) recorder->endRecording();
  });
}

void ShortcutRecorder::focusInEvent(QFocusEvent* event) {
  ++focusChanges_;  // the keyboard is back: a wait for it is over
  QWidget::focusInEvent(event);
}

}  // namespace ui
