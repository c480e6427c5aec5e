// control_row_widgets.h: the widgets of the window list's per-window control row: three control
// buttons (WLControlButton), a slider (WLControlSlider, drawn by WLControlSliderCell) and the two
// slider buttons at its ends (WLControlSliderButton). A control button has two personalities, the
// ordinary one and the one a right press shows; both buttons can be locked while the row is filled
// (disableFlag), and a control button can show a timed press for clicks that come from keys or
// gestures. Images are named (control_row_artwork.h); template marks take the button's text colour.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QPushButton>
#include <QRectF>

#include "platform/accessibility.h"
#include "ui/event_forwarding_views.h"

class QMouseEvent;

namespace ui {

class WLControlButton;
class WLControlButtonDelegate {
 public:
  virtual ~WLControlButtonDelegate() = default;
  virtual void rightMouseClickInWLControlButton(WLControlButton& /*button*/, QMouseEvent* /*event*/) {}
};

class WLControlSliderButton;
class WLControlSliderButtonDelegate {
 public:
  virtual ~WLControlSliderButtonDelegate() = default;
  virtual void rightMouseClickInWLControlSliderButton(WLControlSliderButton& /*button*/, QMouseEvent* /*event*/) {}
};

class WLControlButton : public QPushButton {
  Q_OBJECT

 public:
  explicit WLControlButton(QWidget* parent = nullptr);

  bool disableFlag() const { return disableFlag_; }
  void setDisableFlag(bool flag) { disableFlag_ = flag; }
  bool defaultEnabled() const { return defaultEnabled_; }
  void setDefaultEnabled(bool enabled) { defaultEnabled_ = enabled; }
  const std::string& defaultTitle() const { return defaultTitle_; }
  void setDefaultTitle(std::string title) { defaultTitle_ = std::move(title); }
  const std::string& defaultImage() const { return defaultImage_; }
  void setDefaultImage(std::string name) { defaultImage_ = std::move(name); }
  bool rightEnabled() const { return rightEnabled_; }
  // Turning it off ends a right press being tracked.
  void setRightEnabled(bool enabled);
  const std::string& rightTitle() const { return rightTitle_; }
  void setRightTitle(std::string title) { rightTitle_ = std::move(title); }
  const std::string& rightImage() const { return rightImage_; }
  void setRightImage(std::string name) { rightImage_ = std::move(name); }
  bool rightFlag() const { return rightFlag_; }
  bool runningClick() const { return runningClick_; }
  const platform::AXElement& buttonElement() const { return buttonElement_; }
  void setButtonElement(const platform::AXElement& element) { buttonElement_ = element; }
  double timestamp() const { return timestamp_; }
  void setTimestamp(double t) { timestamp_ = t; }
  std::shared_ptr<WLControlButtonDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<WLControlButtonDelegate> delegate) { delegate_ = std::move(delegate); }

  // Shows the personality `rightFlag` selects: enabled state, title (when no image) and image.
  void updateEnabledTitleImage();
  // Timed presses (0.5 s) for clicks from keys or gestures; a newer click or press cancels the end
  // of an older one.
  void runMouseClick();
  void runRightMouseClick();
  // YES: the click counter and timestamp go to 0; NO: the counter advances. Both end a timed press.
  void resetParameters(bool reset);
  // Whether `windowPos` (in the button's window) lies in the button: type 1 tests the bounds inset
  // by 6 points left and right and 5 top and bottom (then 1 point higher), others the plain bounds.
  bool mouseInBounds(std::uint32_t type, QPointF windowPos) const;
  // The shown image's name ("" none) and whether the button shows pressed.
  const std::string& shownImage() const { return shownImage_; }
  // The enabled state the last update showed (the widget stays enabled for right presses).
  bool shownEnabled() const { return shownEnabled_; }
  bool highlighted() const { return isDown(); }
  std::uint64_t clickCount() const { return clickCount_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void endRightTracking();
  void timedPress(bool right);

  bool disableFlag_ = false;
  bool defaultEnabled_ = false, rightEnabled_ = false;
  std::string defaultTitle_, rightTitle_, defaultImage_, rightImage_;
  std::string shownImage_;
  bool shownEnabled_ = false;
  bool rightFlag_ = false;
  bool runningClick_ = false;
  bool rightTracking_ = false, rightInside_ = false;
  platform::AXElement buttonElement_;
  double timestamp_ = 0;
  std::uint64_t clickCount_ = 0;
  std::shared_ptr<WLControlButtonDelegate> delegate_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class WLControlSliderButton : public QPushButton {
  Q_OBJECT

 public:
  explicit WLControlSliderButton(QWidget* parent = nullptr);

  bool disableFlag() const { return disableFlag_; }
  void setDisableFlag(bool flag) { disableFlag_ = flag; }
  bool rightEnabled() const { return rightEnabled_; }
  void setRightEnabled(bool enabled);
  std::shared_ptr<WLControlSliderButtonDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<WLControlSliderButtonDelegate> delegate) { delegate_ = std::move(delegate); }
  // The image and the pressed (alternate) image, by name ("" none).
  const std::string& image() const { return image_; }
  void setImage(std::string name);
  const std::string& alternateImage() const { return alternateImage_; }
  void setAlternateImage(std::string name);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void endRightTracking();

  bool disableFlag_ = false, rightEnabled_ = false;
  bool rightTracking_ = false, rightInside_ = false;
  std::string image_, alternateImage_;
  std::shared_ptr<WLControlSliderButtonDelegate> delegate_;
};

class WLControlSlider;

// Draws the control slider's bar and knob in the list's appearances.
class WLControlSliderCell {
 public:
  explicit WLControlSliderCell(WLControlSlider& slider) : slider_(slider) {}
  // The bar over `bar`, with the hole of the knob at `knob` cut out.
  void drawBarInside(QPainter& p, const QRectF& bar, const QRectF& knob) const;
  void drawKnob(QPainter& p, const QRectF& knob) const;
  // The knob image's name for the slider's state.
  std::string knobImageName(bool highlighted) const;

 private:
  WLControlSlider& slider_;
};

class WLControlSlider : public MySlider {
  Q_OBJECT

 public:
  explicit WLControlSlider(std::int32_t systemVersion, QWidget* parent = nullptr);

  long long appearanceType() const { return appearanceType_; }
  void setAppearanceType(long long type);
  bool darkModeFlag() const { return darkModeFlag_; }
  void setDarkModeFlag(bool flag);
  bool highContrastFlag() const { return highContrastFlag_; }
  void setHighContrastFlag(bool flag);
  // Locked while the row is filled: the row's actions refuse the slider's changes, but the knob
  // still takes a press, so that a drag begun meanwhile goes on once the row is filled.
  bool disableFlag() const { return disableFlag_; }
  void setDisableFlag(bool flag) { disableFlag_ = flag; }
  std::int32_t systemVersion() const { return systemVersion_; }
  const WLControlSliderCell& controlCell() const { return controlCell_; }
  // Redisplays caused by the appearance setters (a repeated value causes none).
  int appearanceRedisplays() const { return appearanceRedisplays_; }
  // The knob's rectangle in the slider.
  QRectF knobRect() const;
  // The value whose knob is centred at `x` (the slider's own points), within the range.
  int valueAtKnobCentre(double x) const;

 protected:
  // The left button follows the knob as drawn: a press on the knob drags it from where it was
  // taken, a press on the bar beside it first moves the knob's centre under the pointer; either
  // way the cell hears the drag's start, course and end.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void appearanceChanged();

  std::int32_t systemVersion_;
  long long appearanceType_ = 0;
  bool darkModeFlag_ = false, highContrastFlag_ = false, disableFlag_ = false;
  int appearanceRedisplays_ = 0;
  // While dragging: where the pointer took the knob, from its centre.
  double takenFromCentre_ = 0;
  WLControlSliderCell controlCell_;
};

}  // namespace ui
