// Buttons with a right click, its repetition on virtual time, the press-and-hold action, the action
// on mouse-down, roll-over images, and the cells that place the image (checked in pixels).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/buttons.h"

namespace {

using ui::MyButton;

struct Report {
  std::string what;
  double time;
  QEvent::Type eventType;
};

class RecordingDelegate : public ui::MyButtonDelegate {
 public:
  explicit RecordingDelegate(platform::Runtime& rt) : rt_(rt) {}
  void rightMouseClickInMyButton(MyButton&, const QMouseEvent& e, bool periodic) override {
    reports.push_back({periodic ? "periodic" : "right", rt_.uptime(), e.type()});
  }
  void holdingLeftMouseClickInMyButton(MyButton&, const QMouseEvent& e) override {
    reports.push_back({"hold", rt_.uptime(), e.type()});
  }
  void mouseDownActionInMyButton(MyButton& b, const QMouseEvent& e) override {
    reports.push_back({b.isDown() ? "down-highlighted" : "down", rt_.uptime(), e.type()});
  }
  std::vector<Report> reports;

 private:
  platform::Runtime& rt_;
};

QIcon solid(QColor c, int side = 16) {
  QPixmap p(side, side);
  p.fill(c);
  return QIcon(p);
}

class ButtonsTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    button = std::make_unique<MyButton>();
    button->setGeometry(0, 0, 80, 30);
    button->setText("Move");
    button->setAlternateTitle("Moving");
    button->show();
    delegate = std::make_shared<RecordingDelegate>(rt);
    button->setDelegate(delegate);
    button->setRightMouseClickEnable(true);
  }
  void TearDown() override {
    button.reset();
    VirtualRuntimeTest::TearDown();
  }
  void send(QEvent::Type type, QPoint at, Qt::MouseButton which, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), button->mapToGlobal(QPointF(at)), which, held, Qt::NoModifier);
    QApplication::sendEvent(button.get(), &e);
  }
  std::vector<std::string> whats() const {
    std::vector<std::string> out;
    for (const auto& r : delegate->reports) out.push_back(r.what);
    return out;
  }

  const QPoint in{40, 15}, out{200, 15};
  std::unique_ptr<MyButton> button;
  std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ButtonsTest, RightClickShowsTheAlternateTitleAndReportsOnReleaseInside) {
  button->setEnabled(false);
  send(QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(button->isTrackingRightMouse());
  EXPECT_EQ(button->text(), "Moving");
  EXPECT_TRUE(button->isDown());
  EXPECT_TRUE(button->isEnabled());  // enabled for the tracking only
  send(QEvent::MouseButtonRelease, in, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(whats(), std::vector<std::string>{"right"});
  EXPECT_EQ(delegate->reports[0].eventType, QEvent::MouseButtonRelease);
  EXPECT_EQ(button->text(), "Move");
  EXPECT_FALSE(button->isDown());
  EXPECT_FALSE(button->isEnabled());

  // Released outside: nothing. Right click switched off: the ordinary path, no report.
  send(QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseMove, out, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, out, Qt::RightButton, Qt::NoButton);
  button->setEnabled(true);
  button->setRightMouseClickEnable(false);
  send(QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, in, Qt::RightButton, Qt::NoButton);
  EXPECT_FALSE(button->isTrackingRightMouse());
  EXPECT_EQ(whats(), std::vector<std::string>{"right"});
}

TEST_F(ButtonsTest, HeldRightButtonRepeatsAfterTheDelayAtTheInterval) {
  button->setRightMouseClickContinuous(true);
  button->setPeriodicDelay(0.5, 0.1);
  const double start = rt.uptime();
  send(QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  rt.advance(0.75);
  send(QEvent::MouseButtonRelease, in, Qt::RightButton, Qt::NoButton);
  ASSERT_EQ(whats(), (std::vector<std::string>{"periodic", "periodic", "periodic"}));
  const double expected[] = {0.5, 0.6, 0.7};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(delegate->reports[i].time - start, expected[i], 0.026);

  // A short hold gives only the final report.
  delegate->reports.clear();
  send(QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  rt.advance(0.3);
  send(QEvent::MouseButtonRelease, in, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(whats(), std::vector<std::string>{"right"});

  // Leaving and coming back restarts the delay: 0.3 s in, 0.1 s out, then 0.45 s in is not enough.
  delegate->reports.clear();
  send(QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  rt.advance(0.3);
  send(QEvent::MouseMove, out, Qt::NoButton, Qt::RightButton);
  rt.advance(0.1);
  send(QEvent::MouseMove, in, Qt::NoButton, Qt::RightButton);
  rt.advance(0.45);
  EXPECT_TRUE(whats().empty());
  rt.advance(0.06);
  EXPECT_EQ(whats(), std::vector<std::string>{"periodic"});
  send(QEvent::MouseMove, out, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, out, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(whats(), std::vector<std::string>{"periodic"});
}

TEST_F(ButtonsTest, PressAndHoldFiresOnceOnALeftReleaseInside) {
  button->setHoldingLeftMouseClickEnable(true);
  button->setHoldingLeftMouseClickTitle("Switch");
  const QIcon alternate = solid(Qt::green);
  button->setAlternateImage(alternate);
  send(QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  send(QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
  EXPECT_EQ(button->text(), "Switch");
  // A left release outside disarms and shows the alternate look again; tracking goes on.
  send(QEvent::MouseButtonRelease, out, Qt::LeftButton, Qt::RightButton);
  EXPECT_EQ(button->text(), "Moving");
  EXPECT_EQ(button->icon().cacheKey(), alternate.cacheKey());
  EXPECT_TRUE(button->isTrackingRightMouse());
  send(QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::RightButton | Qt::LeftButton);
  send(QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::RightButton);
  EXPECT_FALSE(button->isTrackingRightMouse());
  ASSERT_EQ(whats(), std::vector<std::string>{"hold"});
  EXPECT_EQ(delegate->reports[0].eventType, QEvent::MouseButtonRelease);
  EXPECT_EQ(button->text(), "Move");
  // The right release that follows is an ordinary one.
  send(QEvent::MouseButtonRelease, in, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(whats(), std::vector<std::string>{"hold"});
}

TEST_F(ButtonsTest, MouseDownActionReplacesTheClick) {
  int clicked = 0;
  QObject::connect(button.get(), &QPushButton::clicked, [&] { ++clicked; });
  button->setMouseDownActionEnable(true);
  button->setRunningPeriodicEvent(true);
  send(QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(button->runningPeriodicEvent());
  send(QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(whats(), std::vector<std::string>{"down-highlighted"});
  EXPECT_EQ(delegate->reports[0].eventType, QEvent::MouseButtonPress);
  EXPECT_FALSE(button->isDown());
  EXPECT_EQ(clicked, 0);
  // Switched off, the button clicks as usual.
  button->setMouseDownActionEnable(false);
  send(QEvent::MouseButtonPress, in, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, in, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(whats().size(), 1u);
}

TEST_F(ButtonsTest, RolloverImagesFollowThePointerOnlyWhenSet) {
  ui::MyButton2 b;
  const QIcon plain = solid(Qt::gray), over = solid(Qt::yellow);
  b.setIcon(plain);
  b.setRolloverImage(over);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&b, &enter);
  EXPECT_EQ(b.icon().cacheKey(), plain.cacheKey());  // no tracking before it wakes
  b.awakeFromNib();
  QApplication::sendEvent(&b, &enter);
  EXPECT_EQ(b.icon().cacheKey(), over.cacheKey());
  QApplication::sendEvent(&b, &leave);  // no default image: the roll-over image stays
  EXPECT_EQ(b.icon().cacheKey(), over.cacheKey());
  b.setDefaultImage(plain);
  b.setRolloverImage(QIcon());
  QApplication::sendEvent(&b, &leave);
  EXPECT_EQ(b.icon().cacheKey(), plain.cacheKey());
  QApplication::sendEvent(&b, &enter);  // no roll-over image: the image stays
  EXPECT_EQ(b.icon().cacheKey(), plain.cacheKey());
}

TEST_F(ButtonsTest, CellsPlaceTheImage) {
  ui::Button b;
  b.setGeometry(0, 0, 60, 40);
  b.setIcon(solid(Qt::red, 15));
  b.setIconSize(QSize(15, 15));
  b.setFlat(true);
  auto centred = std::make_shared<ui::MyButtonCell>();
  b.setCell(centred);
  // Vertically floor((40 - 15) / 2) = 12; horizontally where the button puts it.
  EXPECT_EQ(b.imageRect(), QRectF(22.5, 12, 15, 15));

  auto placed = std::make_shared<ui::MyButtonCell2>();
  placed->setImageViewRect(QRectF(4, 20, 15, 15));
  b.setCell(placed);
  EXPECT_EQ(b.imageRect(), QRectF(4, 20, 15, 15));
  const QImage pixels = b.grab().toImage();
  EXPECT_EQ(pixels.pixelColor(10, 27), QColor(Qt::red));
  EXPECT_NE(pixels.pixelColor(30, 20), QColor(Qt::red));
}

}  // namespace
