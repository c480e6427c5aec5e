// The measuring field of the Modifier Key Twice page, on virtual time: which key and how many
// seconds it shows for the presses it sees, the presses that restart or reset a measurement, the
// measuring flag that follows the pointer in and out, and the bar that grows to half and full width.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/keys.h"
#include "preferences/modifier_key_twice/modifier_measure_view.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PModifierMeasureView;

constexpr platform::ModifierFlags kShift = platform::kModifierShift;
constexpr platform::ModifierFlags kCommand = platform::kModifierCommand;

class ModifierMeasureTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
    view = std::make_unique<PModifierMeasureView>();
    view->resize(400, 56);
  }
  void TearDown() override {
    view.reset();
    PreferencesAppTest::TearDown();
  }
  // One key pressed and released again, `seconds` later than the last event.
  void tap(std::uint16_t keyCode, platform::ModifierFlags flag, double after = 0.1) {
    rt.advance(after);
    view->flagsChanged(keyCode, flag);
    rt.advance(0.05);
    view->flagsChanged(keyCode, 0);
  }
  std::string text() { return view->text().toStdString(); }

  std::unique_ptr<PModifierMeasureView> view;
};

TEST_F(ModifierMeasureTest, ASecondPressOfTheSameKeyShowsItsSeconds) {
  view->mouseEntered();
  EXPECT_TRUE(own->boolForKey("PreferencesIsMeasuringModifierKey"));
  tap(56, kShift);
  EXPECT_EQ(text(), "Left ⇧");
  EXPECT_EQ(view->measureState, 1);
  rt.advance(1.0);
  EXPECT_DOUBLE_EQ(view->measureValue, 0.5) << "the bar runs to half width";
  tap(56, kShift, 0.3);
  EXPECT_EQ(text(), "Left ⇧: 1.35 sec");
  EXPECT_EQ(view->measureState, 2);
  rt.advance(1.0);
  EXPECT_DOUBLE_EQ(view->measureValue, 1.0);
  EXPECT_FALSE(view->timerRunning()) << "the animation stops when nothing moves";
  // The next press starts over.
  tap(63, platform::kModifierFunction);
  EXPECT_EQ(text(), "fn");
  tap(63, platform::kModifierFunction, 2.5);
  EXPECT_EQ(text(), "fn: 2.55 sec") << "no upper limit";
}

TEST_F(ModifierMeasureTest, OtherKeysRestartOrReset) {
  view->mouseEntered();
  // Left then right Option: the right one starts a new measurement.
  tap(58, platform::kModifierOption);
  tap(61, platform::kModifierOption);
  EXPECT_EQ(text(), "Right ⌥");
  EXPECT_EQ(view->measureModifier, 61);
  // Command while Shift is held resets; then Command twice measures Command.
  rt.advance(0.1);
  view->flagsChanged(56, kShift);
  view->flagsChanged(55, kShift | kCommand);
  EXPECT_EQ(text(), "Press a modifier key twice here");
  EXPECT_EQ(view->measureState, 0);
  view->flagsChanged(55, kShift);
  view->flagsChanged(56, 0);
  tap(55, kCommand);
  tap(55, kCommand);
  EXPECT_EQ(text().rfind("Left ⌘: ", 0), 0U) << text();
  // Caps Lock is not measured; a key press or a button resets.
  tap(57, kShift);  // a counted flag with an uncounted key code
  EXPECT_EQ(text(), "Press a modifier key twice here");
  tap(59, platform::kModifierControl);
  view->keyDown();
  EXPECT_EQ(view->measureState, 0);
  tap(59, platform::kModifierControl);
  view->buttonDown();
  EXPECT_EQ(text(), "Press a modifier key twice here");
  EXPECT_DOUBLE_EQ(view->newBackgroundOpacity.value_or(view->backgroundOpacity), 0) << "dimmed while held";
  view->buttonUp();
  rt.advance(1);
  EXPECT_DOUBLE_EQ(view->backgroundOpacity, 1);
}

TEST_F(ModifierMeasureTest, LeavingKeepsOnlyTheSecondsAndLowersTheFlag) {
  // Presses with the pointer outside change nothing.
  tap(56, kShift);
  EXPECT_EQ(view->measureState, 0);
  EXPECT_FALSE(own->boolForKey("PreferencesIsMeasuringModifierKey"));
  view->mouseEntered();
  tap(62, platform::kModifierControl);
  tap(62, platform::kModifierControl, 0.2);
  view->mouseExited();
  EXPECT_EQ(text(), "0.25 sec");
  EXPECT_FALSE(own->boolForKey("PreferencesIsMeasuringModifierKey"));
  EXPECT_EQ(view->measureState, 0);
  // Back in, it starts from idle; a reset by the page gives focus and flag up.
  view->mouseEntered();
  EXPECT_TRUE(own->boolForKey("PreferencesIsMeasuringModifierKey"));
  tap(62, platform::kModifierControl);
  view->resetModifierMeasureView();
  EXPECT_EQ(text(), "Press a modifier key twice here");
  EXPECT_FALSE(view->mouseInFlag);
  EXPECT_DOUBLE_EQ(view->measureValue, 0);
  EXPECT_FALSE(view->timerRunning());
}

TEST_F(ModifierMeasureTest, TheBarFillsTheMeasuredPart) {
  view->mouseEntered();
  tap(56, kShift);
  rt.advance(1.0);
  QImage image(view->size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  view->render(&image);
  // Half way: the left quarter is tinted, the right quarter is not.
  const QColor left = image.pixelColor(100, 28 + 12), right = image.pixelColor(300, 28 + 12);
  EXPECT_NE(left, right);
}

}  // namespace

namespace {

TEST_F(ModifierMeasureTest, ClosingTheWindowLowersTheFlag) {
  view->show();
  view->mouseEntered();
  ASSERT_TRUE(own->boolForKey("PreferencesIsMeasuringModifierKey"));
  view->hide();
  EXPECT_FALSE(own->boolForKey("PreferencesIsMeasuringModifierKey"));
  // And the file holds it at once, for Zentile to read.
  auto again = platform::SettingsStore::open("org.zentile.ZentilePreferences", [this] {
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    return o;
  }());
  EXPECT_FALSE(again->boolForKey("PreferencesIsMeasuringModifierKey"));
  view->show();
  view->mouseEntered();
  again->reloadFromDisk();
  EXPECT_TRUE(again->boolForKey("PreferencesIsMeasuringModifierKey"));
}

}  // namespace
