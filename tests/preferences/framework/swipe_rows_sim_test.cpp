// On a desktop that reports no trackpad gestures (an X server without XInput 2.4) the trackpad
// gesture pages say so in a line and draw every gesture row faint; on one that reports no precise
// scrolling (X11) the trackpad's scroll settings are faint, each case without touching the other.
// Every faint row still takes a click. A desktop that reports them shows neither line nor faint row.
#include <QCheckBox>
#include <QGraphicsEffect>
#include <QLabel>

#include "core/localization.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_events.h"
#include "preferences/advanced/scroll_adjust_pane.h"
#include "preferences/desktop_windows/dw_gesture_panes.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/preferences_texts.h"
#include "preferences/window_list/wl_trackpad_pane.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;

class SwipeRowsTest : public PreferencesSimTest {};

bool faint(const QWidget* w) { return w && w->graphicsEffect(); }

TEST_F(SwipeRowsTest, TrackpadPagesDrawFaintOnlyWhatTheDesktopDoesNotReport) {
  const std::string line = core::localizedString(preferences::texts::kNoTrackpadGestures);
  struct Case {
    bool gestures, precise;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(std::string("gestures ") + (c.gestures ? "reported" : "not reported") + ", precise scrolling " +
                 (c.precise ? "reported" : "not reported"));
    platform::sim::simEvents(desk()).setReportsTrackpadGestures(c.gestures);
    platform::sim::simEvents(desk()).setReportsPreciseScrolling(c.precise);
    struct Page {
      std::unique_ptr<preferences::PTrackpadGestureViewController> page;
      std::string prefix;
    };
    Page pages[] = {
        {std::make_unique<preferences::PWLTrackpadGestureViewController>("Trackpad Gestures"),
         "FlagWindowListLocalTrackpadGesture"},
        {std::make_unique<preferences::PDWTrackpadGestureViewController>("Trackpad Gestures"),
         "FlagHotKeyCycleWindowsTrackpadGesture"},
    };
    for (Page& p : pages) {
      SCOPED_TRACE(p.prefix);
      zentile->set(p.prefix, PlistValue::boolean(true));
      rt.drain();
      auto* note = p.page->findChild<QLabel*>("noGesturesNote");
      EXPECT_EQ(note != nullptr, !c.gestures);
      if (note) {
        EXPECT_EQ(note->text().toStdString(), line);
      }
      EXPECT_EQ(faint(p.page->checkEnable), !c.gestures);
      for (const char* gesture : {"ZoomInOut", "Rotate", "SwipeUp", "SwipeDown", "SwipeLeft", "SwipeRight"}) {
        const std::string key = p.prefix + gesture;
        auto* box = p.page->findChild<QCheckBox*>(QString::fromStdString(key));
        ASSERT_NE(box, nullptr) << key;
        EXPECT_EQ(faint(box), !c.gestures) << key;
        const bool was = box->isChecked();
        box->click();
        rt.drain();
        EXPECT_EQ(zentile->boolForKey(key), !was) << key << " still takes a click";
      }
      EXPECT_EQ(faint(p.page->swipeUpDownCautionLabel), !c.gestures);
      EXPECT_EQ(faint(p.page->pinchCautionLabel), !c.gestures);
    }

    preferences::PAScrollAdjustViewController scrolling("PADAdjustScrollingViewController", "Adjust Scrolling");
    rt.drain();
    EXPECT_EQ(scrolling.findChild<QLabel*>("noTrackpadScrollingNote") != nullptr, !c.precise);
    EXPECT_EQ(faint(scrolling.thresholdSliders[1]), !c.precise) << "the trackpad's threshold";
    EXPECT_FALSE(faint(scrolling.thresholdSliders[0])) << "the mouse wheel's threshold";
    EXPECT_EQ(faint(scrolling.checkHorizontalPreciseScrollInvert), !c.precise);
    auto* swipes = scrolling.findChild<QLabel*>("horizontalSwipeNote");
    ASSERT_NE(swipes, nullptr);
    EXPECT_FALSE(faint(swipes)) << "the note on swipes to the side says what does apply";
  }
}

}  // namespace
