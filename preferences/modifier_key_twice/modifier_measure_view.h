// modifier_measure_view.h: PModifierMeasureView, the small self-drawn field of the Modifier Key Twice
// page where the user presses a modifier key twice and reads which key it was and the seconds
// between the presses. While it has keyboard focus it holds "PreferencesIsMeasuringModifierKey" on
// in the settings application's own domain, so that Zentile does not act on the measuring presses;
// every way out (focus lost, hidden, the program ending) turns it off again.
#pragma once

#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "platform/keys.h"
#include "platform/runtime.h"

class QKeyEvent;

namespace preferences {

class PModifierMeasureView : public QWidget {
  Q_OBJECT

 public:
  explicit PModifierMeasureView(QWidget* parent = nullptr);
  ~PModifierMeasureView() override;

  // The program's translation of its own key events into the platform's virtual key codes (the
  // backend's); without it the modifier keys count as their left-hand keys.
  static std::function<std::optional<std::uint16_t>(const QKeyEvent&)> keyCodeOfEvent;

  // Events of the view in the platform's vocabulary (the Qt handlers below translate to them).
  void mouseEntered();
  void mouseExited();
  // One change of the held modifiers: the key that changed and the flags held after it.
  void flagsChanged(std::uint16_t keyCode, platform::ModifierFlags flags);
  void keyDown();
  void buttonDown();
  void buttonUp();

  void resetParameters();
  // Called by the page when it goes out of view or the window loses focus.
  void resetModifierMeasureView();

  QString text() const { return measureTextField->text(); }
  double drawRefreshRate() const;

  QLabel* measureTextField = nullptr;
  std::optional<double> measureDate;  // runtime uptime of the first press
  std::uint16_t measureModifier = 0;
  std::int32_t measureState = 0;  // 0 idle, 1 first press seen, 2 result shown
  std::int32_t measureCount = 0;
  bool mouseInFlag = false;
  double backgroundOpacity = 0, measureOpacity = 0, measureValue = 0;
  // Whether an animation of the property runs (its target, as the record keeps it).
  std::optional<double> newBackgroundOpacity, newMeasureOpacity, newMeasureValue;
  bool timerRunning() const { return drawTimer_ != nullptr; }

  void updateBackgroundOpacity(bool pressed);
  void updateMeasureOpacity();
  void updateMeasureValue();
  void timerDraw();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Animation {
    double progress = 0;
  };
  void setText(const QString& text);
  void showKeyLabel(std::uint16_t keyCode);
  void startAnimation(double& value, std::optional<double>& target, Animation& animation, double newTarget);
  void stopTimer();
  void setMeasuring(bool on);
  void layoutLabel();
  void hidePointerUntilMoved();

  std::shared_ptr<platform::Timer> drawTimer_;
  double timerDate_ = 0;
  Animation backgroundAnimation_, measureOpacityAnimation_, measureValueAnimation_;
  std::set<std::uint16_t> heldKeys_;
  bool measuringFlag_ = false;
  bool pointerHidden_ = false;
};

}  // namespace preferences
