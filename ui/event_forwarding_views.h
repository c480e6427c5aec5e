// event_forwarding_views.h: thin views and controls whose mouse, wheel and slider-tracking input goes
// to the long-lived feature controller that owns their panel, through small delegate interfaces
// (every operation optional: the defaults do nothing), plus the drawing and event tweaks several
// features share: a scroll view that turns a plain wheel into horizontal scrolling, invisible
// scrollers, a flipped clip view, template-image tinting, a label that reports double clicks and a
// table cell view that recolours its text on selection. Main thread only.
#pragma once

#include <memory>

#include <QImage>
#include <QLabel>
#include <QPointF>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWidget>

class QMouseEvent;
class QWheelEvent;

namespace ui {

// ---- scrolling

// A notched mouse wheel (no precise deltas, vertical only, Shift not held) scrolls sideways when the
// view has a horizontal scroller; every other wheel event scrolls as it comes.
class MyScrollView : public QScrollArea {
  Q_OBJECT

 public:
  explicit MyScrollView(QWidget* parent = nullptr) : QScrollArea(parent) {}
  bool hasHorizontalScroller() const { return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff; }

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

// Origin top left, y down (a Qt widget always is; kept for the views that ask).
class MyClipView : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  bool isFlipped() const { return true; }
};

// A scroller that draws its knob without the slot behind it.
class MyScroller : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A scroller that draws nothing (it still scrolls).
class MyScroller2 : public QScrollBar {
  Q_OBJECT

 public:
  using QScrollBar::QScrollBar;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// ---- views that report to a delegate

class MyView;
class MyViewDelegate {
 public:
  virtual ~MyViewDelegate() = default;
  virtual void mouseDownInMyView(MyView&, QMouseEvent&) {}
  virtual void rightMouseDownInMyView(MyView&, QMouseEvent&) {}
  virtual void scrollWheelInMyView(MyView&, QWheelEvent&) {}
  virtual void mouseUpInMyView(MyView&, QMouseEvent&) {}
  virtual void rightMouseUpInMyView(MyView&, QMouseEvent&) {}
};

// Transparent; its clicks and wheel events go to the delegate only, never further, with or without
// a delegate.
class MyView : public QWidget {
  Q_OBJECT

 public:
  explicit MyView(QWidget* parent = nullptr) : QWidget(parent) {}
  std::shared_ptr<MyViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<MyViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // A flag for the owner; the view never reads it.
  bool backgroundFlag() const { return backgroundFlag_; }
  void setBackgroundFlag(bool flag) { backgroundFlag_ = flag; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::shared_ptr<MyViewDelegate> delegate_;
  bool backgroundFlag_ = false;
};

class MyView3;
class MyView3Delegate {
 public:
  virtual ~MyView3Delegate() = default;
  virtual void mouseExitedInMyView3(MyView3&, QEvent&) {}
  virtual void mouseDownInMyView3(MyView3&, QMouseEvent&) {}
  virtual void rightMouseDownInMyView3(MyView3&, QMouseEvent&) {}
  virtual void scrollWheelInMyView3(MyView3&, QWheelEvent&) {}
};

// Like MyView, and it reports the pointer leaving it while its tracking is switched on.
class MyView3 : public QWidget {
  Q_OBJECT

 public:
  explicit MyView3(QWidget* parent = nullptr) : QWidget(parent) {}
  std::shared_ptr<MyView3Delegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<MyView3Delegate> delegate) { delegate_ = std::move(delegate); }
  bool trackingFlag() const { return trackingFlag_; }
  // Rebuilds the tracking only when the value changes.
  void setTrackingFlag(bool flag);
  void updateTrackingAreas();
  bool hasTrackingArea() const { return trackingArea_; }
  // How often the tracking was set up (for tests).
  int trackingAreaBuilds() const { return trackingAreaBuilds_; }

 protected:
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::shared_ptr<MyView3Delegate> delegate_;
  bool trackingFlag_ = false;
  bool trackingArea_ = false;
  int trackingAreaBuilds_ = 0;
};

// ---- image views

class MyImageView;
class MyImageViewDelegate {
 public:
  virtual ~MyImageViewDelegate() = default;
  // True: the click is handled; false (or not answered): the image view handles it as usual.
  virtual bool mouseDownInMyImageView(MyImageView&, QMouseEvent&) { return false; }
};

class MyImageView : public QLabel {
  Q_OBJECT

 public:
  explicit MyImageView(QWidget* parent = nullptr) : QLabel(parent) {}
  std::shared_ptr<MyImageViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<MyImageViewDelegate> delegate) { delegate_ = std::move(delegate); }
  // Clicks the image view handled itself (the delegate declined or was not asked).
  int ownMouseDowns() const { return ownMouseDowns_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<MyImageViewDelegate> delegate_;
  int ownMouseDowns_ = 0;
};

// Draws a template image (only its shape counts) in the control text colour, centred where the
// view is larger than the image and filling it where not. On macOS 10.13 the colour follows the
// background style (1: white on a dark or emphasised row) and dims when disabled.
class MyImageView2 : public QWidget {
  Q_OBJECT

 public:
  explicit MyImageView2(QWidget* parent = nullptr) : QWidget(parent) {}
  void setImage(const QImage& image, bool isTemplate);
  const QImage& image() const { return image_; }
  int backgroundStyle() const { return backgroundStyle_; }
  void setBackgroundStyle(int style);
  // The colour a template image takes now.
  QColor templateTintColor() const;
  // Where the image is drawn in the view.
  QRectF imageRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  bool template_ = false;
  int backgroundStyle_ = 0;
};

// An image view that lets a drag on it move its window.
class MyImageView3 : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;
  bool mouseDownCanMoveWindow() const { return true; }
};

// ---- text

class MyTextField;
class MyTextFieldDelegate {
 public:
  virtual ~MyTextFieldDelegate() = default;
  virtual void mouseDoubleClickInMyTextField(MyTextField&, QMouseEvent&) {}
};

// A label that takes every click itself (no selection or editing starts) and reports a double
// click: a second press more than 0.1 s and at most the double-click interval after the first,
// within 4 points on each axis, with no other button held.
class MyTextField : public QLabel {
  Q_OBJECT

 public:
  explicit MyTextField(QWidget* parent = nullptr) : QLabel(parent) {}
  std::shared_ptr<MyTextFieldDelegate> myDelegate() const { return myDelegate_; }
  void setMyDelegate(std::shared_ptr<MyTextFieldDelegate> delegate) { myDelegate_ = std::move(delegate); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

 private:
  std::shared_ptr<MyTextFieldDelegate> myDelegate_;
  QPointF beforeMouseDownPoint_;
  double beforeMouseDownTimestamp_ = 0;
};

// A table cell with an optional text field that, on macOS 10.13, takes the control text colour on
// a selected row (background style 1) and the secondary label colour otherwise.
class MyTableCellView : public QWidget {
  Q_OBJECT

 public:
  explicit MyTableCellView(QWidget* parent = nullptr) : QWidget(parent) {}
  QLabel* textField() const { return textField_; }
  void setTextField(QLabel* field) { textField_ = field; }
  int backgroundStyle() const { return backgroundStyle_; }
  void setBackgroundStyle(int style);

 private:
  QLabel* textField_ = nullptr;
  int backgroundStyle_ = 0;
};

// ---- slider

class MySlider;
class MySliderDelegate {
 public:
  virtual ~MySliderDelegate() = default;
  virtual void moveScrollWheel(MySlider&, double /*delta*/, bool /*precise*/, bool /*inverted*/) {}
};

class MySliderCell;
class MySliderCellDelegate {
 public:
  virtual ~MySliderCellDelegate() = default;
  virtual void willChangeSliderValue(MySliderCell&) {}
  virtual void changingSliderValue(MySliderCell&) {}
  virtual void changedSliderValue(MySliderCell&) {}
};

// The tracking part of a slider: told after the slider starts, continues and stops following the
// mouse, and tells its delegate.
class MySliderCell : public QObject {
  Q_OBJECT

 public:
  explicit MySliderCell(QSlider& slider);
  QSlider& slider() const { return slider_; }
  std::shared_ptr<MySliderCellDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<MySliderCellDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  QSlider& slider_;
  std::shared_ptr<MySliderCellDelegate> delegate_;
};

// An enabled slider hands wheel events to its delegate instead of moving: the vertical delta, or
// the horizontal one negated when it is strictly larger; a zero delta reports nothing.
class MySlider : public QSlider {
  Q_OBJECT

 public:
  explicit MySlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
  std::shared_ptr<MySliderDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<MySliderDelegate> delegate) { delegate_ = std::move(delegate); }
  MySliderCell& cell() { return cell_; }

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  std::shared_ptr<MySliderDelegate> delegate_;
  MySliderCell cell_;
};

}  // namespace ui
