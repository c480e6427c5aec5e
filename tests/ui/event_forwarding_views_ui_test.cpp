// Views and controls that hand their input to a delegate: which events reach it, which go no
// further, the wheel conversions, the double-click rule and the template tint (in pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/system/system_version.h"
#include "ui/event_forwarding_views.h"

namespace {

QWheelEvent wheel(QPoint pixel, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  return QWheelEvent(QPointF(50, 50), QPointF(50, 50), pixel, angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
}

void press(QWidget& w, QPointF at, Qt::MouseButton b, double timeSeconds = 0,
           QEvent::Type type = QEvent::MouseButtonPress) {
  QMouseEvent e(type, at, w.mapToGlobal(at), b, b, Qt::NoModifier);
  e.setTimestamp(static_cast<quint64>(timeSeconds * 1000));
  QApplication::sendEvent(&w, &e);
}

// The view's own drawing on a transparent image (without the window background).
QImage drawn(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

class EventViewsTest : public ::testing::Test {
 protected:
  void TearDown() override { MyMethod::resetSystemVersionAndMetrics(); }
};

TEST_F(EventViewsTest, ScrollViewTurnsAPlainWheelSideways) {
  const struct {
    const char* what;
    bool horizontalScroller;
    QPoint pixel, angle;
    Qt::KeyboardModifiers mods;
    bool scrollsHorizontally;
  } cases[] = {
      {"notched wheel with a horizontal scroller", true, {}, {0, -120}, Qt::NoModifier, true},
      {"notched wheel, vertical scroller only", false, {}, {0, -120}, Qt::NoModifier, false},
      {"Shift held: passed as it is", true, {}, {0, -120}, Qt::ShiftModifier, false},
      {"trackpad swipe: never converted", true, {0, -30}, {0, -120}, Qt::NoModifier, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::MyScrollView view;
    view.resize(200, 200);
    auto* content = new QWidget;
    content->resize(2000, 2000);
    view.setWidget(content);
    view.setHorizontalScrollBarPolicy(c.horizontalScroller ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view.show();
    QWheelEvent e = wheel(c.pixel, c.angle, c.mods);
    QApplication::sendEvent(view.viewport(), &e);
    EXPECT_EQ(view.horizontalScrollBar()->value() > 0, c.scrollsHorizontally);
    EXPECT_EQ(view.verticalScrollBar()->value() > 0, !c.scrollsHorizontally);
  }
}

struct ViewRecorder : ui::MyViewDelegate, ui::MyView3Delegate {
  std::vector<std::string> got;
  void mouseDownInMyView(ui::MyView&, QMouseEvent&) override { got.push_back("down"); }
  void rightMouseDownInMyView(ui::MyView&, QMouseEvent&) override { got.push_back("rightDown"); }
  void scrollWheelInMyView(ui::MyView&, QWheelEvent&) override { got.push_back("wheel"); }
  void mouseUpInMyView(ui::MyView&, QMouseEvent&) override { got.push_back("up"); }
  void rightMouseUpInMyView(ui::MyView&, QMouseEvent&) override { got.push_back("rightUp"); }
  void mouseExitedInMyView3(ui::MyView3&, QEvent&) override { got.push_back("exited3"); }
  void mouseDownInMyView3(ui::MyView3&, QMouseEvent&) override { got.push_back("down3"); }
  void rightMouseDownInMyView3(ui::MyView3&, QMouseEvent&) override { got.push_back("rightDown3"); }
  void scrollWheelInMyView3(ui::MyView3&, QWheelEvent&) override { got.push_back("wheel3"); }
};

class CountingParent : public QWidget {
 public:
  int presses = 0, wheels = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
  void wheelEvent(QWheelEvent*) override { ++wheels; }
};

TEST_F(EventViewsTest, ViewsReportToTheirDelegateAndPassNothingOn) {
  CountingParent parent;
  auto* view = new ui::MyView(&parent);
  view->resize(50, 50);
  auto sendAll = [&](QWidget& w) {
    press(w, {5, 5}, Qt::LeftButton);
    press(w, {5, 5}, Qt::LeftButton, 0, QEvent::MouseButtonRelease);
    press(w, {5, 5}, Qt::RightButton);
    press(w, {5, 5}, Qt::RightButton, 0, QEvent::MouseButtonRelease);
    QWheelEvent e = wheel({}, {0, 120});
    QApplication::sendEvent(&w, &e);
  };
  sendAll(*view);  // no delegate: swallowed
  auto recorder = std::make_shared<ViewRecorder>();
  view->setDelegate(recorder);
  sendAll(*view);
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"down", "up", "rightDown", "rightUp", "wheel"}));
  EXPECT_EQ(parent.presses + parent.wheels, 0);

  auto* view3 = new ui::MyView3(&parent);
  view3->setDelegate(recorder);
  recorder->got.clear();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view3, &leave);  // not tracking: no exit report
  view3->setTrackingFlag(true);
  view3->setTrackingFlag(true);  // unchanged: not rebuilt
  EXPECT_EQ(view3->trackingAreaBuilds(), 1);
  QApplication::sendEvent(view3, &leave);
  sendAll(*view3);
  view3->setTrackingFlag(false);
  EXPECT_FALSE(view3->hasTrackingArea());
  QApplication::sendEvent(view3, &leave);
  EXPECT_EQ(recorder->got, (std::vector<std::string>{"exited3", "down3", "rightDown3", "wheel3"}));
  EXPECT_EQ(parent.presses + parent.wheels, 0);
}

struct ImageAnswer : ui::MyImageViewDelegate {
  bool answer = false;
  int asked = 0;
  bool mouseDownInMyImageView(ui::MyImageView&, QMouseEvent&) override {
    ++asked;
    return answer;
  }
};

TEST_F(EventViewsTest, ImageViewOffersClicksToItsDelegateFirst) {
  ui::MyImageView view;
  view.resize(40, 40);
  view.show();
  press(view, {10, 10}, Qt::LeftButton);  // no delegate: its own click
  auto d = std::make_shared<ImageAnswer>();
  view.setDelegate(d);
  press(view, {10, 10}, Qt::LeftButton);  // declined: its own click
  d->answer = true;
  press(view, {10, 10}, Qt::LeftButton);   // handled
  press(view, {100, 10}, Qt::LeftButton);  // outside the visible part: not asked
  EXPECT_EQ(d->asked, 2);
  EXPECT_EQ(view.ownMouseDowns(), 3);
}

struct DoubleClicks : ui::MyTextFieldDelegate {
  std::vector<double> at;
  void mouseDoubleClickInMyTextField(ui::MyTextField&, QMouseEvent& e) override {
    at.push_back(e.timestamp() / 1000.0);
  }
};

TEST_F(EventViewsTest, TextFieldDoubleClickRule) {
  QApplication::setDoubleClickInterval(500);
  ui::MyTextField field;
  field.resize(100, 30);
  field.show();
  auto d = std::make_shared<DoubleClicks>();
  field.setMyDelegate(d);
  const struct {
    double t;
    QPointF p;
  } clicks[] = {
      {10.00, {10, 10}}, {10.05, {10, 10}},  // 0.05 s apart: too fast
      {20.00, {10, 10}}, {20.30, {13, 12}},  // 0.3 s and 3 points apart: a double click
      {20.45, {13, 12}},                     // a third click starts a new pair
      {30.00, {10, 10}}, {30.30, {15, 10}},  // 5 points apart: none
      {40.00, {10, 10}}, {41.00, {10, 10}},  // beyond the interval: none
  };
  for (const auto& c : clicks) press(field, c.p, Qt::LeftButton, c.t);
  EXPECT_EQ(d->at, std::vector<double>{20.30});
}

struct SliderRecorder : ui::MySliderDelegate, ui::MySliderCellDelegate {
  std::vector<std::string> got;
  void moveScrollWheel(ui::MySlider&, double delta, bool precise, bool) override {
    got.push_back(std::to_string(static_cast<int>(delta)) + (precise ? " precise" : " notched"));
  }
  void willChangeSliderValue(ui::MySliderCell&) override { got.push_back("will"); }
  void changingSliderValue(ui::MySliderCell&) override { got.push_back("changing"); }
  void changedSliderValue(ui::MySliderCell&) override { got.push_back("changed"); }
};

TEST_F(EventViewsTest, SliderReportsWheelDeltasAndTracking) {
  ui::MySlider slider;
  slider.setRange(0, 100);
  slider.setValue(50);
  auto d = std::make_shared<SliderRecorder>();
  slider.setDelegate(d);
  slider.cell().setDelegate(d);
  for (QPoint pixel : {QPoint(3, 1), QPoint(2, -2), QPoint(0, 0)}) {
    QWheelEvent e = wheel(pixel, pixel * 8);
    QApplication::sendEvent(&slider, &e);
  }
  QWheelEvent notch = wheel({}, {0, 120});
  QApplication::sendEvent(&slider, &notch);
  EXPECT_EQ(slider.value(), 50);  // the delegate moves it, not the wheel
  slider.setEnabled(false);
  QApplication::sendEvent(&slider, &notch);
  slider.setEnabled(true);

  slider.setSliderDown(true);
  slider.setSliderPosition(60);
  slider.setSliderDown(false);
  EXPECT_EQ(d->got, (std::vector<std::string>{"-3 precise", "-2 precise", "1 notched", "will", "changing", "changed"}));
}

TEST_F(EventViewsTest, TemplateImagesTakeTheTintColour) {
  QImage shape(10, 10, QImage::Format_ARGB32);
  shape.fill(Qt::transparent);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 5; ++x) shape.setPixelColor(x, y, Qt::red);  // left half opaque
  ui::MyImageView2 view;
  view.resize(30, 20);
  view.setImage(shape, true);
  EXPECT_EQ(view.imageRect(), QRectF(10, 5, 10, 10));

  MyMethod::setSystemVersion(1300);
  QImage pixels = drawn(view);
  EXPECT_EQ(pixels.pixelColor(12, 10).rgb(), view.palette().color(QPalette::ButtonText).rgb());
  EXPECT_EQ(pixels.pixelColor(17, 10).alpha(), 0);  // the clear half stays clear
  EXPECT_EQ(pixels.pixelColor(2, 2).alpha(), 0);

  MyMethod::setSystemVersion(13);
  view.setBackgroundStyle(1);
  pixels = drawn(view);
  EXPECT_EQ(pixels.pixelColor(12, 10), QColor(Qt::white));
  view.setEnabled(false);
  EXPECT_NEAR(view.templateTintColor().alphaF(), 0.5, 0.01);
  view.setBackgroundStyle(0);
  EXPECT_NEAR(view.templateTintColor().alphaF(), 0.425, 0.01);

  // A plain image draws as it is.
  view.setImage(shape, false);
  pixels = drawn(view);
  EXPECT_EQ(pixels.pixelColor(12, 10), QColor(Qt::red));
}

TEST_F(EventViewsTest, TableCellTextColourOnOldSystemsOnly) {
  ui::MyTableCellView cell;
  auto* text = new QLabel("A", &cell);
  cell.setTextField(text);
  const QColor before = text->palette().color(QPalette::WindowText);
  MyMethod::setSystemVersion(1300);
  cell.setBackgroundStyle(1);
  EXPECT_EQ(text->palette().color(QPalette::WindowText), before);
  MyMethod::setSystemVersion(13);
  cell.setBackgroundStyle(1);
  EXPECT_EQ(text->palette().color(QPalette::WindowText), cell.palette().color(QPalette::ButtonText));
  cell.setBackgroundStyle(0);
  EXPECT_NEAR(text->palette().color(QPalette::WindowText).alphaF(), 0.5, 0.01);
  EXPECT_EQ(cell.backgroundStyle(), 0);
}

}  // namespace
