// stage_panel_views.h: the two views of the stage switch. SMPanelView is the content of the switch
// panel: it draws the marker, a pill in the label colour, and keeps the state of the panel's current
// opening for the controller (how it was opened, the strip's side, where the pointer was and where
// the controller moved it, the main screen). SMNumberPanelView is one numbered badge: the stage's
// number in a light system font, with an accent-coloured frame along the badge's rounded outline
// while its stage is selected. Neither handles input. Main thread.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/geometry.h"
#include "platform/runtime.h"

namespace controls {

class SMPanelView : public QWidget {
  Q_OBJECT
 public:
  explicit SMPanelView(QWidget* parent = nullptr);

  // -1 none, 0 opened by the controller itself, 1 a hot key with modifiers that switches when they
  // are let go, 2 a hot key that stays open, 3 a modifier double press.
  int type = -1;
  bool rightFlag = false;      // the strip is at the screen's right
  bool movedFlag = false;      // the controller moved the pointer since the last restore
  platform::Point mousePoint;  // the pointer when the panel opened (top-left coordinates)
  platform::Rect screenRect;   // the main screen's frame (screen coordinates)
  // The main screen's frame flipped to top-left with two or more screens; else empty.
  platform::Rect screenInvertRect;

  platform::Point movePoint() const { return movePoint_; }
  // The last point the controller moved the pointer to; also sets movedFlag.
  void setMovePoint(platform::Point point) {
    movePoint_ = point;
    movedFlag = true;
  }
  // The pill's rectangle: the bounds inset by 2 pt, empty when nothing is left.
  static QRectF pillRect(const QRectF& bounds);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  platform::Point movePoint_;
};

class SMNumberPanelView : public QWidget {
  Q_OBJECT
 public:
  SMNumberPanelView(const QRect& frame, long index, QWidget* parent = nullptr);
  ~SMNumberPanelView() override;

  long index() const { return index_; }
  QString text() const { return QString::asprintf("%ld", index_); }
  bool highlighted() const { return highlighted_; }
  // Stores the value without touching the frame's opacity.
  void setHighlighted(bool value) { highlighted_ = value; }
  // Shows or hides the frame: at once, or fading over 0.25 s. The current value without animation
  // ends a fade at once in its end state.
  void setHighlighted(bool value, bool animate);
  double highlightOpacity() const { return opacity_; }
  bool fading() const { return static_cast<bool>(fade_); }
  // The frame's width: 2 pt, 3 with increased contrast.
  static double frameWidth(bool highContrast) { return highContrast ? 3 : 2; }
  void setHighContrast(bool highContrast);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void stopFade();
  long index_;
  bool highlighted_ = false;
  bool highContrast_ = false;
  double opacity_ = 0;
  std::shared_ptr<platform::Timer> fade_;
  double fadeFrom_ = 0, fadeStart_ = 0;
};

}  // namespace controls
