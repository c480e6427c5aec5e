// send_key_assign_view.h: KeyAssignView, the control in which the send-key sheet records one key,
// pressed without modifiers: a click starts recording (the view takes the focus), the next key
// ends it; modifiers held meanwhile show with a caution icon and a key pressed with them beeps; a
// clear button empties it. Its delegate may refuse a key and hears of every change. Key codes are
// the platform's; Qt's keys are translated here. Main thread.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

class QLabel;
class QToolButton;

namespace menu_bar {

class KeyAssignView;

class KeyAssignViewDelegate {
 public:
  virtual ~KeyAssignViewDelegate() = default;
  virtual bool shouldKeyAssign(KeyAssignView&, std::int32_t /*keyCode*/, const std::string& /*keyString*/) {
    return false;
  }
  virtual void performedKeyAssign(KeyAssignView&) {}
};

class KeyAssignView : public QWidget {
 public:
  explicit KeyAssignView(QWidget* parent = nullptr);

  void setDelegate(KeyAssignViewDelegate* delegate) { delegate_ = delegate; }
  std::int32_t keyAssignCode() const { return keyAssignCode_; }
  const std::string& keyAssignEquivalent() const { return keyAssignEquivalent_; }
  const std::string& keyAssignString() const { return keyAssignString_; }
  void setKeyAssignCode(std::int32_t code) { keyAssignCode_ = code; }
  void setKeyAssignEquivalent(std::string equivalent) { keyAssignEquivalent_ = std::move(equivalent); }
  void setKeyAssignString(const std::string& text);

  // Presets the view from a stored send-key favourite; tells the delegate nothing.
  void sendKeySetKeyAssign(std::int32_t keyCode, const std::string& cmdChar);
  // The text a send-key favourite stores: a keypad key's bare character, else the display text.
  std::string sendKeyCmdChar() const;
  // Empties the key, ends recording and tells the delegate.
  void clearKeyAssign();

  bool isRecording() const { return hasFocus(); }
  // A key as recording takes it (key code, the key's own characters, whether modifiers were held).
  void recordKey(std::int32_t keyCode, const std::string& characters, bool modifiersHeld);
  // The modifiers held while recording (event flags).
  void showHeldModifiers(std::uint64_t flags);
  bool cautionShown() const;
  bool clearButtonShown() const;
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void endRecording();
  void layoutParts();

  KeyAssignViewDelegate* delegate_ = nullptr;
  std::int32_t keyAssignCode_ = -1;
  std::string keyAssignEquivalent_, keyAssignString_;
  QLabel* keyTextField_ = nullptr;
  QLabel* cautionImageView_ = nullptr;
  QToolButton* clearButton_ = nullptr;
};

}  // namespace menu_bar
