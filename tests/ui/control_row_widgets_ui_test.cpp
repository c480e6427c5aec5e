// The window list's control-row widgets: a control button's right press (tracked only inside the
// inner bounds, sent only when released inside, ended when its right click goes), the lock, the
// timed presses on virtual time; the slider's bar and knob in the four appearance types, enabled,
// disabled and with high contrast (checked in pixels), its appearance setters, and its press on the
// knob or the bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/control_row_artwork.h"
#include "ui/control_row_widgets.h"

namespace {

using ui::WLControlButton;

class ControlRowRightClicks : public ui::WLControlButtonDelegate {
 public:
  void rightMouseClickInWLControlButton(WLControlButton& b, QMouseEvent* e) override {
    clicks.push_back(b.text().toStdString() + (e && e->type() == QEvent::MouseButtonRelease ? " on release" : ""));
  }
  std::vector<std::string> clicks;
};

class ControlRowWidgetsTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    host.resize(300, 60);
    button = new WLControlButton(&host);
    button->setGeometry(10, 10, 80, 30);
    button->setDefaultTitle("Play");
    button->setDefaultEnabled(true);
    button->setRightTitle("Stop");
    button->setRightEnabled(true);
    button->updateEnabledTitleImage();
    clicks = std::make_shared<ControlRowRightClicks>();
    button->setDelegate(clicks);
  }
  // `at` in the button's coordinates; whether the button took the event.
  bool send(QEvent::Type type, QPoint at, Qt::MouseButton which, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), button->mapToGlobal(QPointF(at)), which, held, Qt::NoModifier);
    QApplication::sendEvent(button, &e);
    return e.isAccepted();
  }
  bool rightPress(QPoint at) { return send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton); }
  void rightRelease(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton); }

  QWidget host;
  WLControlButton* button = nullptr;
  std::shared_ptr<ControlRowRightClicks> clicks;
};

TEST_F(ControlRowWidgetsTest, ARightPressIsTrackedOnlyInsideTheInnerBounds) {
  // The inner bounds leave 6 points left and right, 4 at the top and 6 at the bottom.
  struct Case {
    QPoint at;
    bool tracked;
  };
  const Case cases[] = {{{40, 15}, true}, {{5, 15}, false}, {{6, 15}, true},  {{74, 15}, true}, {{75, 15}, false},
                        {{40, 3}, false}, {{40, 4}, true},  {{40, 24}, true}, {{40, 25}, false}};
  for (const Case& c : cases) {
    const bool taken = rightPress(c.at);
    EXPECT_EQ(taken, c.tracked) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(button->rightFlag(), c.tracked);
    if (c.tracked) {
      EXPECT_EQ(button->text(), "Stop") << "the right personality shows while held";
    }
    rightRelease(c.at);
    EXPECT_FALSE(button->rightFlag());
    EXPECT_EQ(button->text(), "Play");
  }
  EXPECT_EQ(clicks->clicks.size(), 5u);
}

TEST_F(ControlRowWidgetsTest, ARightPressSendsOnlyWhenReleasedInsideAndEndsWhenItsRightClickGoes) {
  clicks->clicks.clear();
  rightPress({40, 15});
  send(QEvent::MouseMove, {200, 15}, Qt::NoButton, Qt::RightButton);
  EXPECT_FALSE(button->highlighted());
  rightRelease({200, 15});
  EXPECT_TRUE(clicks->clicks.empty());

  rightPress({40, 15});
  send(QEvent::MouseMove, {200, 15}, Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseMove, {30, 12}, Qt::NoButton, Qt::RightButton);
  EXPECT_TRUE(button->highlighted());
  rightRelease({30, 12});
  EXPECT_EQ(clicks->clicks, std::vector<std::string>{"Stop on release"});
  EXPECT_FALSE(button->highlighted());

  // The right click goes while held: the press ends and nothing is sent.
  rightPress({40, 15});
  button->setRightEnabled(false);
  EXPECT_FALSE(button->rightFlag());
  EXPECT_FALSE(button->highlighted());
  rightRelease({40, 15});
  EXPECT_EQ(clicks->clicks.size(), 1u);
  // Without a right click the press is the ordinary one (not taken).
  EXPECT_FALSE(rightPress({40, 15}));
}

TEST_F(ControlRowWidgetsTest, ALockedOrShownDisabledButtonIgnoresClicksAndTimedPresses) {
  QSignalSpy clicked(button, &QPushButton::clicked);
  auto leftClick = [&] {
    send(QEvent::MouseButtonPress, {40, 15}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {40, 15}, Qt::LeftButton, Qt::NoButton);
  };
  leftClick();
  EXPECT_EQ(clicked.count(), 1);

  button->setDisableFlag(true);
  leftClick();
  EXPECT_TRUE(rightPress({40, 15})) << "taken and ignored";
  EXPECT_FALSE(button->rightFlag());
  button->runMouseClick();
  button->runRightMouseClick();
  EXPECT_FALSE(button->runningClick());
  EXPECT_EQ(clicked.count(), 1);

  // Shown disabled, the widget still takes a right press (its right personality may be enabled)
  // but a left click does nothing.
  button->setDisableFlag(false);
  button->setDefaultEnabled(false);
  button->updateEnabledTitleImage();
  EXPECT_FALSE(button->shownEnabled());
  leftClick();
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(rightPress({40, 15}));
  rightRelease({40, 15});
  EXPECT_EQ(clicks->clicks.size(), 1u);
}

TEST_F(ControlRowWidgetsTest, TimedPressesLastHalfASecondAfterTheLastOne) {
  const double start = rt.uptime();
  button->runMouseClick();
  EXPECT_TRUE(button->highlighted());
  EXPECT_TRUE(button->runningClick());
  rt.advance(0.3);
  button->runMouseClick();
  rt.advance(0.3);
  EXPECT_TRUE(button->highlighted()) << "the first press's end was cancelled by the second";
  rt.advance(0.2);
  EXPECT_FALSE(button->highlighted());
  EXPECT_FALSE(button->runningClick());
  EXPECT_NEAR(rt.uptime() - start, 0.8, 1e-9);

  button->runRightMouseClick();
  EXPECT_EQ(button->text(), "Stop");
  rt.advance(0.5);
  EXPECT_EQ(button->text(), "Play");
  EXPECT_FALSE(button->rightFlag());

  // A reset cancels a pending end.
  button->runMouseClick();
  button->resetParameters(false);
  EXPECT_FALSE(button->highlighted());
  EXPECT_FALSE(button->runningClick());
  button->setDefaultTitle("Next");
  rt.advance(0.6);
  EXPECT_EQ(button->text(), "Play") << "the cancelled end did not update the look";
}

// ---- the slider

struct SliderLook {
  const char* name;
  long long type;
  bool dark, high;
};

QImage renderSlider(ui::WLControlSlider& s, QColor background) {
  QImage image(s.size(), QImage::Format_ARGB32);
  image.fill(background);
  s.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST_F(ControlRowWidgetsTest, TheSliderBarFollowsTheAppearanceAndTheEnabledState) {
  ui::WLControlSlider slider(1300);
  slider.resize(200, 20);
  slider.setValue(25);
  const QColor grey(128, 128, 128);
  struct Case {
    SliderLook look;
    bool enabled;
    int before, after;  // grey level before and after the knob
  };
  // clang-format off
  const Case cases[] = {
    {{"type 1 light", 1, false, false}, true,  77,  115},  // black at 0.4 / 0.1
    {{"type 1 dark",  1, true,  false}, true,  179, 141},  // white at 0.4 / 0.1
    {{"type 2",       2, false, false}, true,  77,  115},
    {{"type 3",       3, false, false}, true,  179, 141},
    {{"own look",     0, false, false}, true,  217, 141},  // white at 0.7 outside dark mode
    {{"own look, high contrast", 0, false, true}, true, 230, 160},
    {{"type 2 disabled", 2, false, false}, false, 122, 122},
    {{"type 2 disabled, high contrast", 2, false, true}, false, 112, 112},
    {{"type 3 disabled", 3, false, false}, false, 134, 134},
  };
  // clang-format on
  for (const Case& c : cases) {
    slider.setAppearanceType(c.look.type);
    slider.setDarkModeFlag(c.look.dark);
    slider.setHighContrastFlag(c.look.high);
    slider.setEnabled(c.enabled);
    const QImage image = renderSlider(slider, grey);
    EXPECT_NEAR(qRed(image.pixel(10, 10)), c.before, 2) << c.look.name;
    EXPECT_NEAR(qRed(image.pixel(190, 10)), c.after, 2) << c.look.name;
    EXPECT_EQ(qRed(image.pixel(100, 2)), 128) << c.look.name << ": nothing above the bar";
  }
}

TEST_F(ControlRowWidgetsTest, TheKnobIsNamedForItsLookAndDrawnAtHalfOpacityWhenDisabled) {
  ui::WLControlSlider modern(1300), eleven(1100), older(1015);
  struct Case {
    ui::WLControlSlider* slider;
    long long type;
    bool dark, high;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
    {&modern, 1, true,  false, "WLControlSliderKnobNormalDark11"},
    {&modern, 2, false, false, "WLControlSliderKnobNormalLight11"},
    {&modern, 2, false, true,  "WLControlSliderKnobNormalHigh11"},
    {&modern, 3, false, false, "WLControlSliderKnobNormal11"},
    {&eleven, 1, false, true,  "WLControlSliderKnobNormalHigh11"},
    {&older,  1, true,  true,  "WLControlSliderKnobNormalDarkHigh"},
  };
  // clang-format on
  for (const Case& c : cases) {
    c.slider->setAppearanceType(c.type);
    c.slider->setDarkModeFlag(c.dark);
    c.slider->setHighContrastFlag(c.high);
    EXPECT_EQ(c.slider->controlCell().knobImageName(false), c.name);
    EXPECT_FALSE(ui::controlRowArtworkNamed(c.name).isNull()) << c.name << " has artwork";
  }
  EXPECT_EQ(modern.controlCell().knobImageName(true), "WLControlSliderKnobPressed11");
  modern.setEnabled(false);
  EXPECT_EQ(modern.controlCell().knobImageName(true), "WLControlSliderKnobNormal11") << "no pressed knob when disabled";

  // The knob's face: opaque when enabled, half when not.
  modern.setEnabled(true);
  modern.resize(200, 20);
  modern.setValue(50);
  const QPoint centre = modern.knobRect().center().toPoint();
  const QImage on = renderSlider(modern, Qt::black);
  modern.setEnabled(false);
  const QImage off = renderSlider(modern, Qt::black);
  EXPECT_GT(qRed(on.pixel(centre)), 240);
  EXPECT_NEAR(qRed(off.pixel(centre)), qRed(on.pixel(centre)) / 2, 3);

  // The setters redisplay only on a change.
  const int before = modern.appearanceRedisplays();
  modern.setAppearanceType(3);
  modern.setDarkModeFlag(false);
  modern.setHighContrastFlag(false);
  EXPECT_EQ(modern.appearanceRedisplays(), before);
  modern.setAppearanceType(2);
  EXPECT_EQ(modern.appearanceRedisplays(), before + 1);
}

// The row in each look, written for a person to look at (ZENTILE_CONTROL_ROW_RENDERS names a
// folder); the marks must be known to the artwork.
TEST_F(ControlRowWidgetsTest, TheRowRendersInEachLook) {
  const char* marks[] = {"PlayerPrevious11Template", "Pause11Template",  "PlayerNext11Template",
                         "SkipBack10s11Template",    "LoopOn11Template", "TabPrevious11Template",
                         "Refresh11Template",        "Back11Template",   "VolumeDownPush11Image",
                         "ScrollUp11Template",       "Stop11Template",   "SkipAhead60s11Template"};
  for (const char* m : marks) EXPECT_FALSE(ui::controlRowArtworkNamed(m).isNull()) << m;
  EXPECT_TRUE(ui::controlRowArtworkNamed("Nonsense11Template").isNull());
  EXPECT_TRUE(ui::controlRowArtworkNamed("SkipBackXs11Template").isNull());

  const QByteArray folder = qgetenv("ZENTILE_CONTROL_ROW_RENDERS");
  if (!folder.isEmpty()) {
    QImage strip(24 * 12, 24, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    QPainter p(&strip);
    for (int i = 0; i < 12; ++i) p.drawImage(QRectF(4 + 24 * i, 4, 16, 16), ui::controlRowArtworkNamed(marks[i]));
    p.end();
    strip.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("control_row_marks.png")));
  }
  const SliderLook looks[] = {
      {"light", 1, false, false}, {"dark", 1, true, false}, {"type2", 2, false, false}, {"type3", 3, false, false}};
  for (const SliderLook& look : looks) {
    QWidget row;
    row.resize(420, 34);
    QPalette p = row.palette();
    p.setColor(QPalette::Window, look.dark || look.type == 3 ? QColor(40, 40, 44) : QColor(236, 236, 236));
    p.setColor(QPalette::ButtonText, look.dark || look.type == 3 ? Qt::white : Qt::black);
    p.setColor(QPalette::Button, look.dark || look.type == 3 ? QColor(72, 72, 78) : QColor(250, 250, 250));
    row.setPalette(p);
    row.setAutoFillBackground(true);
    const char* images[] = {"PlayerPrevious11Template", "Pause11Template", "PlayerNext11Template"};
    for (int i = 0; i < 3; ++i) {
      auto* b = new WLControlButton(&row);
      b->setGeometry(5 + i * 62, 5, 60, 24);
      b->setDefaultImage(i == 2 && look.type == 2 ? "" : images[i]);
      b->setDefaultTitle(i == 2 && look.type == 2 ? "OK" : "");
      b->setDefaultEnabled(i != 0 || look.type != 3);
      b->updateEnabledTitleImage();
    }
    const bool tmpl = look.type >= 1 && look.type <= 3;
    auto* left = new ui::WLControlSliderButton(&row);
    left->setGeometry(195, 7, 19, 19);
    left->setImage(tmpl ? "VolumeDown11Template" : "VolumeDown11Image");
    auto* slider = new ui::WLControlSlider(1300, &row);
    slider->setGeometry(218, 7, 170, 20);
    slider->setAppearanceType(look.type);
    slider->setDarkModeFlag(look.dark);
    slider->setValue(35);
    auto* right = new ui::WLControlSliderButton(&row);
    right->setGeometry(392, 7, 19, 19);
    right->setImage(tmpl ? "VolumeUp11Template" : "VolumeUp11Image");
    QImage image(row.size(), QImage::Format_ARGB32);
    row.render(&image);
    EXPECT_FALSE(image.isNull());
    if (!folder.isEmpty())
      image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("control_row_%1.png").arg(look.name)));
  }
}

// The cell's drag, as the slider tells it: "start 20", "course 30", "end 30".
class ControlRowSliderDrag : public ui::MySliderCellDelegate {
 public:
  void willChangeSliderValue(ui::MySliderCell& c) override { said("start", c); }
  void changingSliderValue(ui::MySliderCell& c) override { said("course", c); }
  void changedSliderValue(ui::MySliderCell& c) override { said("end", c); }
  void said(const char* what, ui::MySliderCell& c) {
    heard.push_back(what + (" " + std::to_string(c.slider().value())));
  }
  std::vector<std::string> heard;
};

// The left button follows the knob as drawn (216 points wide, a 16-point knob: x 8 is 0, x 208 is
// 100): a press on the bar puts the knob's centre under the pointer and is a drag's start, as a
// press on the knob is, which keeps the place it was taken at.
TEST_F(ControlRowWidgetsTest, APressOnTheBarMovesTheKnobThereAndStartsADrag) {
  ui::WLControlSlider slider(1300);
  slider.setGeometry(0, 0, 216, 16);
  auto drag = std::make_shared<ControlRowSliderDrag>();
  slider.cell().setDelegate(drag);
  const auto pointer = [&](QEvent::Type type, double x) {
    const QPointF at(x, 8);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, slider.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&slider, &e);
  };
  const struct {
    const char* name;
    double press, release;
    std::vector<std::string> heard;
  } cases[] = {
      {"a click on the bar", 48, 48, {"start 20", "end 20"}},
      {"a click at the bar's end, past the knob's travel", 214, 214, {"start 100", "end 100"}},
      {"a press on the bar, then a drag", 48, 68, {"start 20", "course 30", "end 30"}},
      {"the knob taken 4 points right of its centre", 112, 132, {"start 50", "course 60", "end 60"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    slider.setValue(50);
    drag->heard.clear();
    pointer(QEvent::MouseButtonPress, c.press);
    EXPECT_TRUE(slider.isSliderDown());
    if (c.release != c.press) pointer(QEvent::MouseMove, c.release);
    pointer(QEvent::MouseButtonRelease, c.release);
    EXPECT_FALSE(slider.isSliderDown());
    EXPECT_EQ(drag->heard, c.heard);
  }
}

}  // namespace
