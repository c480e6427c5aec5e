// gesture_tooltip_panel.h: MGTooltipPanel, the one-line panel in the bottom-left corner of a screen or
// panel that shows the mouse gesture drawn so far. It appears only when a gesture goes on for 1.0 s,
// stays 3.0 s after the gesture ends and then fades out in 0.2 s (ease-out); a quick gesture never
// shows it. Its timers and its fade run on the runtime substrate. Main thread only.
#pragma once

#include <memory>

#include <QString>

#include "core/model/own_window.h"
#include "ui/panels.h"

class QLabel;

namespace platform {
class Timer;
}

namespace ui {

class MGTooltipPanel : public MyPanel5 {
  Q_OBJECT

 public:
  explicit MGTooltipPanel(int level);
  ~MGTooltipPanel() override;

  // One step of a gesture: the text, the rectangle to anchor to (screen coordinates, y up) and
  // whether the gesture has ended.
  void setMouseGestureString(const QString& text, const platform::Rect& screenRect, bool close);
  // Cancels both timers and a running fade.
  void reset();
  bool isCloseAnimating() const { return fadeTimer_ != nullptr; }
  QString text() const;
  // The look it is drawn in (the system's at first); its owner gives it its own panel's.
  core::OwnWindowAppearance appearance() const { return appearance_; }
  void setAppearance(core::OwnWindowAppearance appearance);
  // Whether it is drawn dark now, and its text's colour.
  bool drawnDark() const { return dark_; }
  QColor textColor() const;
  // The inset from the anchor rectangle's edges: 5 points on current systems (4 before macOS 11).
  static double screenEdgeInset();

 private:
  void timerShow();
  void timerClose();
  void stepFade();
  void stopTimer(std::shared_ptr<platform::Timer>& timer);
  // Colours for the look, the system's resolved now.
  void updateLook();

  QLabel* label_ = nullptr;
  core::OwnWindowAppearance appearance_ = core::OwnWindowAppearance::System;
  bool dark_ = false;
  bool lookSet_ = false;
  int appearanceObserver_ = 0;
  std::shared_ptr<platform::Timer> showTimer_, closeTimer_, fadeTimer_;
  double fadeStart_ = 0, fadeProgressAtStart_ = 0;
};

}  // namespace ui
