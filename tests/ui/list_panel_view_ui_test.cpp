// The window list panel's own views: the circular buttons (bezel names by look, the right click
// tracked through a grab, the disable flag), the search field's double click on its magnifier, the
// panel's tool-tip rule, and the panel view passing its look on to the buttons and colouring its
// lines by the appearance table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <tuple>

#include "core/model/model_running_flags.h"
#include "tests/support/fake_platform.h"
#include "ui/circular_button.h"
#include "ui/list_panel_artwork.h"
#include "ui/list_panel_geometry.h"
#include "ui/list_panel_view.h"

namespace {

using ui::WLRoundButton;

struct RoundButtonRightClicks : ui::WLRoundButtonDelegate {
  int count = 0;
  bool enabledDuringReport = true;
  void rightMouseClickInWLRoundButton(WLRoundButton& b, const QMouseEvent&) override {
    ++count;
    enabledDuringReport = b.isButtonEnabled();
  }
};

void sendToRoundButton(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton which, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), which, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

QImage roundButtonImage(QColor c) {
  QImage i(16, 16, QImage::Format_ARGB32_Premultiplied);
  i.fill(c);
  return i;
}

TEST(ListPanelViewTest, BezelNamesFollowTheLookAndTheSystem) {
  struct Case {
    bool pressed, dark;
    long long type;
    bool high;
    std::int32_t version;
    const char* name;
  };
  // clang-format off
  const Case cases[] = {
    {false, false, 0, false, 1300, "WLRoundButtonNormal11"},
    {false, false, 1, false, 1300, "WLRoundButtonNormalLight11"},
    {false, false, 1, true,  1300, "WLRoundButtonNormalHigh11"},   // "High" replaces "Light"
    {true,  true,  1, true,  1300, "WLRoundButtonPressedDarkHigh11"},
    {false, false, 2, false, 1100, "WLRoundButtonNormal11"},       // macOS 11 has no "Light"
    {false, true,  3, true,  15,   "WLRoundButtonNormalDarkHigh"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::string name = ui::roundButtonBezelName(c.pressed, c.dark, c.type, c.high, c.version);
    EXPECT_EQ(name, c.name);
    EXPECT_FALSE(ui::listPanelArtworkNamed(name).isNull()) << name;  // every reachable state is drawn
  }
  EXPECT_TRUE(ui::listPanelArtworkNamed("WLRoundButtonSideways11").isNull());
  for (const char* name : {"AllIconTemplate", "ActiveSpaceIconTemplate", "FullScreenIconTemplate"})
    EXPECT_FALSE(ui::listPanelArtworkNamed(name).isNull()) << name;
}

TEST(ListPanelViewTest, DisabledButtonTracksARightClickAndDefersChangesToItsEnd) {
  WLRoundButton b;
  b.resize(30, 30);
  RoundButtonRightClicks clicks;
  b.setDelegate(&clicks);
  b.setRightMouseClickEnable(true);
  b.setButtonEnabled(false);
  b.setImage(roundButtonImage(Qt::red));
  b.setAlternateImage(roundButtonImage(Qt::blue));
  const QPoint in(15, 15), out(60, 15);

  sendToRoundButton(b, QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  EXPECT_TRUE(b.isTrackingRightClick());
  EXPECT_TRUE(b.isButtonEnabled());
  EXPECT_TRUE(b.isDown());
  EXPECT_EQ(b.image().pixelColor(0, 0), QColor(Qt::blue));  // the alternate image
  // The controller's changes wait for the release.
  b.setButtonEnabled(false);
  b.setImage(roundButtonImage(Qt::green));
  EXPECT_TRUE(b.isButtonEnabled());
  EXPECT_EQ(b.image().pixelColor(0, 0), QColor(Qt::blue));
  // Out and back in before the release still reports the click.
  sendToRoundButton(b, QEvent::MouseMove, out, Qt::NoButton, Qt::RightButton);
  EXPECT_FALSE(b.isDown());
  sendToRoundButton(b, QEvent::MouseMove, in, Qt::NoButton, Qt::RightButton);
  sendToRoundButton(b, QEvent::MouseButtonRelease, in, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FALSE(clicks.enabledDuringReport);
  EXPECT_FALSE(b.isTrackingRightClick());
  EXPECT_FALSE(b.isButtonEnabled());
  EXPECT_EQ(b.image().pixelColor(0, 0), QColor(Qt::green));  // the newest image

  // Released outside: nothing is reported.
  sendToRoundButton(b, QEvent::MouseButtonPress, in, Qt::RightButton, Qt::RightButton);
  sendToRoundButton(b, QEvent::MouseButtonRelease, out, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(clicks.count, 1);
}

TEST(ListPanelViewTest, DisableFlagIgnoresEveryPressWithoutLookingDisabled) {
  WLRoundButton b;
  b.resize(30, 30);
  RoundButtonRightClicks clicks;
  b.setDelegate(&clicks);
  b.setRightMouseClickEnable(true);
  int leftClicks = 0;
  QObject::connect(&b, &QAbstractButton::clicked, [&] { ++leftClicks; });
  sendToRoundButton(b, QEvent::MouseButtonPress, {15, 15}, Qt::LeftButton, Qt::LeftButton);
  sendToRoundButton(b, QEvent::MouseButtonRelease, {15, 15}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(leftClicks, 1);
  b.setDisableFlag(true);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    sendToRoundButton(b, QEvent::MouseButtonPress, {15, 15}, button, button);
    sendToRoundButton(b, QEvent::MouseButtonRelease, {15, 15}, button, Qt::NoButton);
  }
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(clicks.count, 0);
  EXPECT_TRUE(b.isButtonEnabled());
  // Drawn at full opacity: the bezel's rim is as strong as on a plain button.
  const QImage drawn = b.grab().toImage();
  WLRoundButton plain;
  plain.resize(30, 30);
  EXPECT_EQ(drawn.pixelColor(15, 1), plain.grab().toImage().pixelColor(15, 1));
}

// The panel's buttons carry glyphs that stand out on their bezel in either look: dark on the light
// look, light on the dark one, and the right click's alternate differs from the glyph.
TEST(ListPanelViewTest, RoundButtonsShowGlyphsThatStandOutOnTheirBezel) {
  ui::WLPanelView view(1300);
  for (WLRoundButton* b : {view.windowListCloseButton, view.windowListMinimizeButton, view.windowListExpandButton}) {
    ASSERT_FALSE(b->image().isNull());
    EXPECT_NE(b->image(), b->alternateImage());
  }
  WLRoundButton* close = view.windowListCloseButton;
  close->resize(30, 30);
  close->setButtonEnabled(true);
  // The close glyph's cross passes through the middle of the button.
  close->setAppearanceType(2);  // light
  const QColor onLight = close->grab().toImage().pixelColor(15, 15);
  close->setAppearanceType(3);  // dark
  close->setDarkModeFlag(true);
  const QColor onDark = close->grab().toImage().pixelColor(15, 15);
  EXPECT_LT(onLight.lightness(), 120) << onLight.name(QColor::HexArgb).toStdString();
  EXPECT_GT(onDark.lightness(), 160) << onDark.name(QColor::HexArgb).toStdString();
}

struct SearchFieldDoubleClicks : ui::WLSearchFieldDelegate {
  int count = 0;
  bool answer = true;
  bool mouseDoubleClickInWLSearchField(ui::WLSearchField&, const QPointF&) override {
    ++count;
    return answer;
  }
};

TEST(ListPanelViewTest, SearchFieldDoubleClickOnTheMagnifierByPlaceAndTime) {
  ui::WLSearchField field;
  field.resize(200, 22);
  SearchFieldDoubleClicks d;
  field.setMyDelegate(&d);
  const double interval = ui::WLSearchField::doubleClickInterval();
  ASSERT_GT(interval, 0.3);
  struct Case {
    const char* name;
    QPointF second;
    double after;
    bool doubleClick;
  };
  // clang-format off
  const Case cases[] = {
    {"0.05 s apart",                QPointF(10, 10), 0.05,           false},
    {"within the interval",         QPointF(12, 12), 0.2,            true},
    {"just inside the interval",    QPointF(10, 10), interval - 0.01, true},
    {"after the interval",          QPointF(10, 10), interval + 0.1, false},
    {"5 points away",               QPointF(15, 10), 0.2,            false},
    {"right of the magnifier",      QPointF(18, 10), 0.2,            false},
  };
  // clang-format on
  double t = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = d.count;
    t += 10;
    EXPECT_FALSE(field.handlePress(c.second.x() > 17 ? QPointF(17, 10) : QPointF(10, 10), t, Qt::LeftButton));
    const bool handled = field.handlePress(c.second, t + c.after, Qt::LeftButton);
    EXPECT_EQ(d.count - before, c.doubleClick ? 1 : 0);
    EXPECT_EQ(handled, c.doubleClick);
  }
  // A third press right after a reported double click never forms another one.
  t += 10;
  field.handlePress({10, 10}, t, Qt::LeftButton);
  field.handlePress({10, 10}, t + 0.2, Qt::LeftButton);
  EXPECT_EQ(field.beforeMouseDownTimestamp(), 0);
  const int after = d.count;
  field.handlePress({10, 10}, t + 0.4, Qt::LeftButton);
  EXPECT_EQ(d.count, after);
  // A declined double click lets the field handle the press.
  d.answer = false;
  t += 10;
  field.handlePress({10, 10}, t, Qt::LeftButton);
  EXPECT_FALSE(field.handlePress({10, 10}, t + 0.2, Qt::LeftButton));
  EXPECT_EQ(d.count, after + 1);
}

TEST(ListPanelViewTest, ToolTipsOnlyWhileTheListIsOpenAndThePointerRests) {
  core_test::FakePlatform fake;
  ui::WLPanel panel(platform::Rect{0, 0, 100, 100}, ui::kWindowStyleMaskBorderless);
  EXPECT_TRUE(panel.showToolTip());  // no model
  core::ModelRunningFlags model;
  panel.setModel(&model);
  EXPECT_FALSE(panel.showToolTip());
  model.runningOpenWindowList = true;
  EXPECT_TRUE(panel.showToolTip());
  model.runningMouseMove = true;
  EXPECT_FALSE(panel.showToolTip());
  EXPECT_EQ(panel.shadowOptions(), 1u);
}

TEST(ListPanelViewTest, PanelViewPassesItsLookOnAndColoursTheLines) {
  ui::WLPanelView view(1300);
  view.resize(800, 500);
  view.setAppearanceType(1);
  EXPECT_EQ(view.windowListCloseButton->appearanceType(), 1);
  // Only the high-contrast flag changed: the buttons get that one alone.
  view.windowListCloseButton->setDarkModeFlag(true);  // a marker the view must leave alone
  view.updateDarkMode(false, true);
  EXPECT_TRUE(view.windowListCloseButton->highContrastFlag());
  EXPECT_TRUE(view.windowListCloseButton->darkModeFlag());
  view.updateDarkMode(true, true);
  view.windowListCloseButton->setDarkModeFlag(false);
  view.updateDarkMode(true, true);  // unchanged: nothing reaches the buttons
  EXPECT_FALSE(view.windowListCloseButton->darkModeFlag());

  struct Case {
    long long type;
    bool dark, high;
    QColor main, light;
  };
  const auto grey = [](double level, double alpha) {
    return QColor::fromRgbF(float(level), float(level), float(level), float(alpha));
  };
  // clang-format off
  const Case cases[] = {
    {1, true,  false, grey(1, 0.3),   grey(1, 0.2)},
    {1, true,  true,  grey(1, 0.6),   grey(1, 0.4)},
    {1, false, false, grey(0, 0.225), grey(0, 0.15)},
    {2, false, true,  grey(0, 0.45),  grey(0, 0.3)},
    {3, false, false, grey(1, 0.3),   grey(1, 0.2)},
    {0, false, false, grey(1, 0.375), grey(1, 0.25)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    view.setAppearanceType(c.type);
    view.updateDarkMode(c.dark, c.high);
    EXPECT_EQ(view.windowListHorizontalLine->fillColor(), c.main);
    EXPECT_EQ(view.windowListControlHorizontalLine->fillColor(), c.main);
    EXPECT_EQ(view.windowListWindowImageHorizontalLine2->fillColor(), c.light);
  }
  // The own look's labels are white at 0.8 (0.9 with more contrast).
  view.setAppearanceType(0);
  view.updateDarkMode(false, false);
  EXPECT_EQ(view.secondaryTextColor(), grey(1, 0.8));
  view.updateDarkMode(false, true);
  EXPECT_EQ(view.secondaryTextColor(), grey(1, 0.9));
  EXPECT_EQ(view.windowListOrderTextField->palette().color(QPalette::WindowText), grey(1, 0.9));
}

// The filter bar's captions stand on their controls inside the panel: none reaches its top edge.
TEST(ListPanelViewTest, TheFilterBarsCaptionsStayInsideThePanel) {
  for (std::int32_t version : {1015, 1300}) {
    ui::WLPanelView view(version);
    view.resize(1200, 580);
    view.setAppearanceType(1);
    window_list::ListControlSizes sizes;
    ui::readListControlSizes(view, sizes);
    window_list::PanelGeometry g;
    g.imageWidth = 800, g.imageHeight = 450, g.controlHeight = 20, g.bottomHeight = 50;
    g.listWidth = 360, g.listHeight = 500, g.panelWidth = 1200, g.panelHeight = 580;
    window_list::ListLayoutInputs in;
    in.systemVersion = version;
    in.sizes = sizes;
    in.showMinimized = in.showHidden = true;
    const auto l = window_list::layoutListControls(g, {0, 0, 1440, 900}, in, nullptr);
    EXPECT_EQ(l.spaceControl.size.height, view.windowListSpaceSegmentedControl->height());
    EXPECT_EQ(l.spaceControl.origin.y, l.conditionControl.origin.y) << "the filters on one line";
    EXPECT_EQ(l.spaceControl.size.height, l.conditionControl.size.height);
    for (const auto& [what, caption, control] :
         {std::tuple{"order", l.orderLabel, l.orderPopUp}, std::tuple{"desktop", l.spaceLabel, l.spaceControl},
          std::tuple{"application", l.appLabel, l.appControl},
          std::tuple{"minimised", l.minimizedLabel, l.minimizedControl},
          std::tuple{"hidden", l.hiddenLabel, l.hiddenControl}}) {
      EXPECT_GT(caption.size.height, 0) << what;
      EXPECT_LE(caption.origin.y + caption.size.height, g.panelHeight - 2) << what << " " << version;
      // The control's widget is as tall as its place: its caption stands on it, not behind it.
      EXPECT_GE(caption.origin.y, control.origin.y + control.size.height - 1) << what << ": over its control";
    }
  }
}

}  // namespace
