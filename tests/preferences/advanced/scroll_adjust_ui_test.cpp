// The scrolling test bench and its page: the arithmetic that turns scroll events into list steps
// under each horizontal mode, threshold and conversion, the readings it shows, the page switching to
// the other device's tab, restoring one half's defaults, and the trackpad's horizontal-invert box.
#include <gtest/gtest.h>

#include <QApplication>

#include "preferences/advanced/scroll_adjust_pane.h"
#include "preferences/advanced/scroll_adjust_view.h"
#include "preferences/framework/numeric_controls.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::ScrollAdjustArithmetic;
using preferences::ScrollAdjustSettings;
using preferences::ScrollWheelInput;
using Momentum = ScrollWheelInput::Momentum;
using Outcome = ScrollAdjustArithmetic::Outcome;

// A bench over a list of 21 rows, starting in the middle.
struct ScrollBench {
  ScrollAdjustArithmetic state;
  ScrollAdjustSettings settings;
  bool precise = false;
  int row = 10;
  double time = 100;
  Outcome scroll(double dy, double dx = 0, double after = 0.05, Momentum momentum = Momentum::None,
                 bool trackpad = false) {
    time += after;
    const Outcome o = state.scrollWheel({dx, dy, trackpad, momentum, time}, precise, settings, 21, row);
    if (o == Outcome::Shown) state.keepDirections();
    return o;
  }
};

TEST(ScrollAdjustArithmetic, AStepFiresWhenTheTotalReachesTheThreshold) {
  ScrollBench b;
  b.settings.threshold = ScrollAdjustSettings::thresholdOf(1.0);
  EXPECT_EQ(b.scroll(0.5), Outcome::Shown);
  EXPECT_EQ(b.row, 10);
  EXPECT_DOUBLE_EQ(b.state.totalDelta1, 0.5);
  b.scroll(0.5);  // a total equal to the threshold fires
  EXPECT_EQ(b.row, 9);
  EXPECT_DOUBLE_EQ(b.state.totalDelta1, 0);
  EXPECT_EQ(b.state.scrollMovement, 1);
  // The threshold is the setting's single-precision value.
  EXPECT_DOUBLE_EQ(ScrollAdjustSettings::thresholdOf(0.1), 0.10000000149011612);
  EXPECT_DOUBLE_EQ(ScrollAdjustSettings::thresholdOf(0.001), 0.01);
  EXPECT_DOUBLE_EQ(ScrollAdjustSettings::conversionOf(0.05), 0.1);

  // Below the threshold: one opposite event is tolerated, a second restarts the total.
  b.scroll(0.6);
  b.scroll(-0.1);
  EXPECT_DOUBLE_EQ(b.state.totalDelta1, 0.5);
  b.scroll(-0.1);
  EXPECT_DOUBLE_EQ(b.state.totalDelta1, 0);
  // A pause of more than 2 s discards a total below the threshold.
  b.scroll(0.6);
  b.scroll(0.3, 0, 2.5);
  EXPECT_DOUBLE_EQ(b.state.totalDelta1, 0.3);
}

TEST(ScrollAdjustArithmetic, ConversionMovesSeveralRowsAndTheListStopsThenWraps) {
  ScrollBench b;
  b.settings.conversion = true;
  b.settings.conversionValue = 5.0;
  b.scroll(12.0);
  EXPECT_EQ(b.row, 7);
  EXPECT_EQ(b.state.scrollMovement, 3);
  b.scroll(-12.0);
  EXPECT_EQ(b.row, 10);
  EXPECT_EQ(b.state.maxScrollMovement, -3);
  // Running into the first row ends the gesture there; within 0.25 s it stays; later it wraps.
  b.scroll(60.0);
  EXPECT_EQ(b.row, 0);
  EXPECT_TRUE(b.state.runningScrollWheel);
  b.scroll(5.0, 0, 0.1);
  EXPECT_EQ(b.row, 0);
  b.scroll(5.0, 0, 0.3);
  EXPECT_EQ(b.row, 20);
}

TEST(ScrollAdjustArithmetic, HorizontalModesDecideWhatCounts) {
  {  // mode 0: a purely horizontal scroll is ignored, a diagonal one counts its vertical part
    ScrollBench b;
    EXPECT_EQ(b.scroll(0, 3), Outcome::Ignored);
    b.scroll(1, 3);
    EXPECT_DOUBLE_EQ(b.state.scrollDelta2, 0);
    EXPECT_EQ(b.row, 9);
  }
  {  // mode 1: equal totals above the threshold step the vertical axis; a larger horizontal one wins
    ScrollBench b;
    b.settings.horizontalMode = 1;
    b.scroll(-1, -1);
    EXPECT_EQ(b.row, 11);
    EXPECT_DOUBLE_EQ(b.state.beforeTotalDelta, -1);
    b.settings.horizontalInvert = true;
    b.scroll(0.5, -2);
    EXPECT_EQ(b.row, 10) << "the inverted horizontal delta +2 steps towards the first row";
  }
  {  // mode 2 with a wheel: a mostly horizontal event is not a swipe and is ignored
    ScrollBench b;
    b.settings.horizontalMode = 2;
    EXPECT_EQ(b.scroll(1, 3), Outcome::Ignored);
    EXPECT_EQ(b.scroll(3, 1), Outcome::Shown);
  }
  {  // mode 2 with a trackpad: the first momentum event of a flick moves exactly one row
    ScrollBench b;
    b.precise = true;
    b.settings.horizontalMode = 2;
    b.settings.threshold = 30;
    EXPECT_EQ(b.scroll(0, 20, 0.05, Momentum::Began, true), Outcome::Shown);
    EXPECT_TRUE(b.state.swipeFlag);
    EXPECT_EQ(b.row, 9);
    EXPECT_DOUBLE_EQ(b.state.totalDelta2, 0);
    EXPECT_EQ(b.scroll(0, 20, 0.05, Momentum::Continued, true), Outcome::Ignored);
  }
  {  // the other kind of scrolling is a mismatch
    ScrollBench b;
    EXPECT_EQ(b.scroll(1, 0, 0.05, Momentum::None, true), Outcome::Mismatch);
  }
}

TEST(ScrollAdjustArithmetic, ReadingsShowNumbersArrowsAndCounts) {
  EXPECT_EQ(preferences::scrollNumberText(0).toStdString(), "0.00");
  EXPECT_EQ(preferences::scrollNumberText(-2.345).toStdString(), "2.35");
  EXPECT_EQ(preferences::scrollNumberText(10000).toStdString(), "+9999.99");
  EXPECT_EQ(preferences::scrollNumberText(-10000).toStdString(), "+9999.99");
  EXPECT_EQ(preferences::scrollArrowText(0, -1).toStdString(), "↓");
  EXPECT_EQ(preferences::scrollArrowText(0, 0).toStdString(), "");
  EXPECT_EQ(preferences::scrollCountText(3, "0").toStdString(), "↑ 3");
  EXPECT_EQ(preferences::scrollCountText(-1000, "0").toStdString(), "↓ +999");
  EXPECT_EQ(preferences::scrollCountText(0, "  0").toStdString(), "  0");
}

class ScrollAdjustPageTest : public PreferencesAppTest {};

TEST_F(ScrollAdjustPageTest, TheOtherDeviceSwitchesTheTabAndRestoringTouchesOneHalf) {
  start();
  preferences::PAScrollAdjustViewController page("PADAdjustScrollingViewController", "Adjust Scrolling");
  rt.drain();
  auto* mouse = page.scrollAdjustView;
  auto* trackpad = page.preciseScrollAdjustView;
  // A wheel over the mouse bench shows readings; a trackpad over it switches to the trackpad tab,
  // which blanks the mouse bench.
  mouse->scrollWheel({0, 1, false, Momentum::None, 1}, true);
  EXPECT_FALSE(mouse->isTextFieldHidden());
  EXPECT_TRUE(mouse->deltaValueTextField->text().startsWith("1.00\n0.00")) << "two axes by default";
  trackpad->mouseEntered();
  mouse->scrollWheel({0, 4, true, Momentum::None, 2}, true);
  EXPECT_EQ(page.scrollAdjustType(), 1);
  EXPECT_EQ(page.scrollAdjustTypeSegmentedControl->currentIndex(), 1);
  EXPECT_TRUE(mouse->isTextFieldHidden());
  trackpad->scrollWheel({0, 1, false, Momentum::None, 3}, true);
  EXPECT_EQ(page.scrollAdjustType(), 0);

  // The bench follows the stored settings as Zentile reads them: a threshold below the key's range
  // is its lower end.
  zentile->set("PreciseScrollThresholdValue", PlistValue::real(0.001));
  zentile->set("FlagScrollInvert", PlistValue::boolean(true));
  rt.drain();
  EXPECT_DOUBLE_EQ(trackpad->settings.threshold, 1);
  EXPECT_TRUE(mouse->settings.invert);
  // The trackpad's horizontal invert is enabled only in modes 1 and 2.
  EXPECT_TRUE(page.checkHorizontalPreciseScrollInvert->isEnabled());
  zentile->set("TagHorizontalPreciseScroll", PlistValue::integer(0));
  rt.drain();
  EXPECT_FALSE(page.checkHorizontalPreciseScrollInvert->isEnabled());

  // Restoring the trackpad half leaves the mouse half alone; cancelling changes nothing.
  zentile->set("FlagPreciseScrollInvert", PlistValue::boolean(false));
  page.confirm = [](const QString&) { return false; };
  page.restoreDefaults(1);
  EXPECT_FALSE(zentile->boolForKey("FlagPreciseScrollInvert"));
  page.confirm = [](const QString& message) { return message.startsWith("Restore the trackpad"); };
  page.restoreDefaults(1);
  EXPECT_TRUE(zentile->boolForKey("FlagPreciseScrollInvert"));
  EXPECT_TRUE(zentile->storedObject("TagHorizontalPreciseScroll").isNone());
  EXPECT_TRUE(zentile->boolForKey("FlagScrollInvert"));

  // The threshold sliders grow with the page in whole steps once the rest of the page is measured.
  page.resize(900, 700);
  page.show();
  QApplication::processEvents();
  page.resize(1400, 700);
  QApplication::processEvents();
  ASSERT_GT(page.scrollThresholdOtherWidth, 0);
  const int n = static_cast<int>(1400 - page.scrollThresholdOtherWidth - page.kSliderInset);
  const auto expected = preferences::scrollThresholdSliderWidth(n, page.kSliderInset);
  EXPECT_EQ(page.thresholdSliders[0]->minimumWidth(), static_cast<int>(expected.width));
  EXPECT_EQ(page.thresholdSliders[1]->minimumWidth(), static_cast<int>(expected.width));

  // Leaving a bench after scrolling keeps its readings; leaving without scrolling blanks them.
  mouse->mouseEntered();
  mouse->scrollWheel({0, 1, false, Momentum::None, 8}, true);
  mouse->mouseExited();
  EXPECT_FALSE(mouse->isTextFieldHidden());
  trackpad->mouseEntered();
  trackpad->mouseExited();
  EXPECT_TRUE(trackpad->isTextFieldHidden());

  // Leaving the page blanks both benches.
  mouse->scrollWheel({0, 1, false, Momentum::None, 9}, true);
  page.viewDidDisappear();
  EXPECT_TRUE(mouse->isTextFieldHidden());
  EXPECT_EQ(mouse->scrollMovementMatrix->currentRow(), 10);
}

}  // namespace
