// warp_effect_panel.h: the ripple where the pointer lands after a warp jump: a ring that grows from
// the size of the control's target marker and fades out in half a second (ease-out), after which
// the panel closes itself; a click or scroll on it closes it at once. The panel is cut to the ring
// at every step, so it shows where nothing composites the screen. Main thread.
#pragma once

#include <functional>
#include <memory>

#include "platform/geometry.h"
#include "platform/runtime.h"
#include "ui/panels.h"

namespace controls {

// The ring at progress t (0 to 1, after the ease-out): the diameters of its two circles and its
// opacity; from 16 and 24, fully opaque, to 96 and 104, gone.
struct WarpRippleRing {
  double inner = 16, outer = 24, opacity = 1;
  bool operator==(const WarpRippleRing&) const = default;
};
WarpRippleRing warpRippleAt(double t);
// The ease-out of the ripple's time (elapsed / duration, clamped to 0-1).
double warpRippleEase(double t);

class WarpEffectPanel : public ui::MyPanel3 {
  Q_OBJECT
 public:
  static constexpr double kSide = 106;
  static constexpr double kDuration = 0.5;

  // Centred on `landing` (top-left coordinates).
  explicit WarpEffectPanel(platform::Point landing, double alpha);
  ~WarpEffectPanel() override;
  // Orders the ripple front and starts it.
  void start();
  // Runs when the panel closes, whoever closes it.
  std::function<void()> onClose;
  const WarpRippleRing& ring() const { return ring_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void step();
  QRegion ringRegion() const;
  double started_ = 0;
  WarpRippleRing ring_;
  std::shared_ptr<platform::Timer> timer_;
};

}  // namespace controls
