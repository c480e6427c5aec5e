// buttons.h: buttons that do more than a click, for the feature panels. MyButton reports a right
// click (once, or repeatedly while held, like an auto-repeating arrow key), a press-and-hold action
// (a left click while the right button is held) and an action on the left mouse-down to its
// MyButtonDelegate; MyButton2 swaps its image while the pointer is over it. Cells adjust where a
// button draws its image: MyButtonCell centres it vertically, MyButtonCell2 puts it where the owner
// says. Main thread only.
#pragma once

#include <memory>

#include <QIcon>
#include <QPushButton>
#include <QRectF>

class QMouseEvent;

namespace platform {
class Timer;
}

namespace ui {

// Where a button draws its image. `frame` is where the button would put it (centred in the button),
// `controlBounds` the button's bounds.
class ButtonCell {
 public:
  virtual ~ButtonCell() = default;
  virtual QRectF imageFrame(const QRectF& frame, const QRectF& controlBounds, QSizeF imageSize) const;
};

// Centres the image vertically in the button: y = floor((bounds height - image height) / 2).
class MyButtonCell : public ButtonCell {
 public:
  QRectF imageFrame(const QRectF& frame, const QRectF& controlBounds, QSizeF imageSize) const override;
};

// Puts the image at `imageViewRect`, whatever the button's size.
class MyButtonCell2 : public ButtonCell {
 public:
  QRectF imageViewRect() const { return imageViewRect_; }
  void setImageViewRect(const QRectF& rect) { imageViewRect_ = rect; }
  QRectF imageFrame(const QRectF&, const QRectF&, QSizeF) const override { return imageViewRect_; }

 private:
  QRectF imageViewRect_;
};

// A push button with the platform button's extras: an alternate title and image, periodic timing
// (seconds) and an optional cell that places the image.
class Button : public QPushButton {
  Q_OBJECT

 public:
  explicit Button(QWidget* parent = nullptr);

  QString alternateTitle() const { return alternateTitle_; }
  void setAlternateTitle(const QString& title) { alternateTitle_ = title; }
  QIcon alternateImage() const { return alternateImage_; }
  void setAlternateImage(const QIcon& image) { alternateImage_ = image; }
  void getPeriodicDelay(double& delay, double& interval) const;
  void setPeriodicDelay(double delay, double interval);

  ButtonCell* cell() const { return cell_.get(); }
  void setCell(std::shared_ptr<ButtonCell> cell);
  // Where the image is drawn now (button coordinates; empty without an image).
  QRectF imageRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString alternateTitle_;
  QIcon alternateImage_;
  std::shared_ptr<ButtonCell> cell_;
};

class MyButton;

// Every operation is optional: the defaults do nothing.
class MyButtonDelegate {
 public:
  virtual ~MyButtonDelegate() = default;
  // periodic false: the right button was released over the button; true: a repetition while held.
  virtual void rightMouseClickInMyButton(MyButton&, const QMouseEvent&, bool /*periodic*/) {}
  // The left button was released over the button while the right one is held.
  virtual void holdingLeftMouseClickInMyButton(MyButton&, const QMouseEvent&) {}
  // A left mouse-down over an enabled button with the mouse-down action on.
  virtual void mouseDownActionInMyButton(MyButton&, const QMouseEvent&) {}
};

class MyButton : public Button {
  Q_OBJECT

 public:
  explicit MyButton(QWidget* parent = nullptr);
  ~MyButton() override;

  std::shared_ptr<MyButtonDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<MyButtonDelegate> delegate) { delegate_ = std::move(delegate); }

  bool rightMouseClickEnable() const { return rightMouseClickEnable_; }
  void setRightMouseClickEnable(bool on) { rightMouseClickEnable_ = on; }
  bool holdingLeftMouseClickEnable() const { return holdingLeftMouseClickEnable_; }
  void setHoldingLeftMouseClickEnable(bool on) { holdingLeftMouseClickEnable_ = on; }
  bool rightMouseClickContinuous() const { return rightMouseClickContinuous_; }
  void setRightMouseClickContinuous(bool on) { rightMouseClickContinuous_ = on; }
  bool mouseDownActionEnable() const { return mouseDownActionEnable_; }
  void setMouseDownActionEnable(bool on) { mouseDownActionEnable_ = on; }
  // The owner's mark while it runs an action from a periodic event; cleared at every left press and
  // release.
  bool runningPeriodicEvent() const { return runningPeriodicEvent_; }
  void setRunningPeriodicEvent(bool on) { runningPeriodicEvent_ = on; }
  QString holdingLeftMouseClickTitle() const { return holdingTitle_; }
  void setHoldingLeftMouseClickTitle(const QString& title) { holdingTitle_ = title; }
  QIcon holdingLeftMouseClickImage() const { return holdingImage_; }
  void setHoldingLeftMouseClickImage(const QIcon& image) { holdingImage_ = image; }

  // Whether the right button is being tracked.
  bool isTrackingRightMouse() const { return tracking_ != nullptr; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Tracking;
  void beginRightTracking(QMouseEvent* event);
  // One pass of the tracking loop over an event of the right button's press.
  void trackEvent(QMouseEvent* event);
  void checkRepetition();
  void endRightTracking(bool byLeftMouseUp);
  bool insideVisibleRect(const QPointF& position) const;

  std::shared_ptr<MyButtonDelegate> delegate_;
  bool rightMouseClickEnable_ = false;
  bool holdingLeftMouseClickEnable_ = false;
  bool rightMouseClickContinuous_ = false;
  bool mouseDownActionEnable_ = false;
  bool runningPeriodicEvent_ = false;
  QString holdingTitle_;
  QIcon holdingImage_;
  std::unique_ptr<Tracking> tracking_;
};

// Shows `rolloverImage` while the pointer is over the (enabled) button and `defaultImage` after it
// leaves, once awakeFromNib has set up the tracking.
class MyButton2 : public Button {
  Q_OBJECT

 public:
  explicit MyButton2(QWidget* parent = nullptr) : Button(parent) {}

  QIcon defaultImage() const { return defaultImage_; }
  void setDefaultImage(const QIcon& image) { defaultImage_ = image; }
  QIcon rolloverImage() const { return rolloverImage_; }
  void setRolloverImage(const QIcon& image) { rolloverImage_ = image; }
  // Starts following the pointer's entry and exit.
  void awakeFromNib() { tracksRollover_ = true; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QIcon defaultImage_;
  QIcon rolloverImage_;
  bool tracksRollover_ = false;
};

}  // namespace ui
