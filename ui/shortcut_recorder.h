// shortcut_recorder.h: ShortcutRecorder, the keyboard-shortcut recorder control both programs use to
// record a global hot key (Zentile's preset editor, the settings application's shortcut panes). It
// knows the hot key it edits (its settings key, the key of its on/off switch and its identifier),
// holds the recorded combination as its value, and records on a click: the next allowed key
// combination ends the recording with it, Escape cancels, Delete clears, leaving the control
// abandons it (a window that loses the keyboard for a moment only does not). A delegate may refuse to
// begin and may test each combination before it is taken. Key codes and modifier flags are the
// platform's (macOS virtual key codes, event modifier flags); Qt's keys are translated at the edge,
// the Meta (Super) key counting as Command. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include <QString>
#include <QWidget>

#include "platform/keys.h"
#include "platform/plist_value.h"

namespace ui {

// A recorded combination; keyCode -1 is "no shortcut".
struct ShortcutValue {
  std::int32_t keyCode = -1;
  platform::ModifierFlags modifierFlags = 0;
  std::string characters;
  std::string charactersIgnoringModifiers;

  bool isEmpty() const { return keyCode < 0; }
  // The stored hot-key form: {"keyCode", "modifierFlags", "characters", "charactersIgnoringModifiers"},
  // or {"noHotKey": YES} when empty.
  platform::PlistDictionary toPlist() const;
  // Reads that form; anything without a numeric "keyCode" of 0 or more (or marked "noHotKey") is empty.
  static ShortcutValue fromPlist(const platform::PlistDictionary& dictionary);
  bool operator==(const ShortcutValue&) const = default;
};

class ShortcutRecorder;

class ShortcutRecorderDelegate {
 public:
  virtual ~ShortcutRecorderDelegate() = default;
  // Asked when recording is about to begin (the place to show the shortcut tooltip).
  virtual bool shortcutRecorderShouldBeginRecording(ShortcutRecorder&) { return true; }
  // The can-record test for a typed combination; nothing: the delegate has no such test.
  virtual std::optional<bool> shortcutRecorderCanRecord(ShortcutRecorder&, std::int32_t /*keyCode*/,
                                                        platform::ModifierFlags /*flags*/) {
    return std::nullopt;
  }
  // Recording ended (with a new value, cleared or cancelled).
  virtual void shortcutRecorderDidEndRecording(ShortcutRecorder&) {}
};

// The platform key code of a Qt key (shifted symbols give their unshifted key: "!" is the 1 key);
// -1 for keys without one.
std::int32_t virtualKeyCodeForQtKey(int qtKey);
// The event modifier flags of Qt's keyboard modifiers (Meta is Command, Alt is Option).
platform::ModifierFlags modifierFlagsForQtModifiers(Qt::KeyboardModifiers modifiers);

class ShortcutRecorder : public QWidget {
  Q_OBJECT
 public:
  explicit ShortcutRecorder(QWidget* parent = nullptr);
  ~ShortcutRecorder() override;

  // ---- the hot key it edits
  const std::string& settingsKey() const { return settingsKey_; }
  void setSettingsKey(std::string key) { settingsKey_ = std::move(key); }
  const std::string& enableKey() const { return enableKey_; }
  void setEnableKey(std::string key) { enableKey_ = std::move(key); }
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

  const ShortcutValue& value() const { return value_; }
  void setValue(const ShortcutValue& value);

  // ---- what it accepts
  platform::ModifierFlags allowedModifierFlags() const { return allowedFlags_; }
  void setAllowedModifierFlags(platform::ModifierFlags flags) {
    allowedFlags_ = flags & platform::kModifierShortcutMask;
  }
  // Keys never taken, and keys taken without any modifier (function keys always are).
  void setForbiddenKeyCodes(std::set<std::int32_t> codes) { forbidden_ = std::move(codes); }
  void setKeyCodesAllowedWithoutModifiers(std::set<std::int32_t> codes) { withoutModifiers_ = std::move(codes); }
  // Texts describing both sets, for the shortcut tooltip.
  const std::string& forbiddenKeysText() const { return forbiddenText_; }
  void setForbiddenKeysText(std::string text) { forbiddenText_ = std::move(text); }
  const std::string& withoutModifiersKeysText() const { return withoutText_; }
  void setWithoutModifiersKeysText(std::string text) { withoutText_ = std::move(text); }
  // Whether `flags` may go with `keyCode`: only allowed modifiers, and at least one of them unless
  // the key may be used alone. Without a key code, only the first condition.
  bool areModifierFlagsValid(platform::ModifierFlags flags, std::int32_t keyCode = -1) const;

  void setDelegate(ShortcutRecorderDelegate* delegate) { delegate_ = delegate; }
  ShortcutRecorderDelegate* delegate() const { return delegate_; }
  // How a value reads; by default the modifier glyphs followed by the key's text.
  void setDisplayFormatter(std::function<QString(const ShortcutValue&)> formatter);

  // ---- recording
  bool isRecording() const { return recording_; }
  // Whether the last recording ended without a value (Escape, the focus left the control).
  bool lastRecordingCancelled() const { return cancelled_; }
  // False when the delegate refused.
  bool beginRecording();
  // Ends without changing the value: the recording is cancelled.
  void endRecording();
  void endRecordingWithValue(const ShortcutValue& value);
  void clearAndEndRecording();
  // Offers a typed combination as a key press would; true when it ended the recording.
  bool recordKey(std::int32_t keyCode, platform::ModifierFlags flags, const std::string& characters = {});

  QString displayText() const;
  QSize sizeHint() const override;

  // A warning sign at the control's end, with `text` in its tooltip and as its accessible
  // description (the recorded key does not work: another program holds it); empty: none.
  void setCaution(const QString& text);
  const QString& caution() const { return caution_; }

 signals:
  void recordingBegan();
  void recordingEnded();
  void valueChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void finish();

  std::string settingsKey_, enableKey_, identifier_;
  ShortcutValue value_;
  platform::ModifierFlags allowedFlags_ = platform::kModifierShortcutMask;
  std::set<std::int32_t> forbidden_, withoutModifiers_;
  std::string forbiddenText_, withoutText_;
  ShortcutRecorderDelegate* delegate_ = nullptr;
  std::function<QString(const ShortcutValue&)> formatter_;
  QString caution_;
  bool recording_ = false;
  bool cancelled_ = false;
  int focusChanges_ = 0;  // tells whether the keyboard came back since a wait began
};

}  // namespace ui
