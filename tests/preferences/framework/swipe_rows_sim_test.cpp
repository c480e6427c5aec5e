// On a desktop that reports no trackpad swipes and no precise scrolling (as X11), the trackpad pages
// say so in a line and draw their swipe rows and the trackpad's scroll settings faint, while pinch
// and rotate (which reach the open panels) stay as they are; every faint row still takes a click. A
// desktop that reports them shows neither the line nor a faint row.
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

TEST_F(SwipeRowsTest, TrackpadPagesDimTheirSwipeRowsOnlyWhereTheDesktopReportsNoSwipes) {
  const std::string line = core::localizedString(preferences::texts::kNoSwipes);
  for (const bool reports : {true, false}) {
    SCOPED_TRACE(reports ? "the desktop reports swipes" : "the desktop reports none");
    platform::sim::simEvents(desk()).setReportsSwipesAndPreciseScrolling(reports);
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
      auto* note = p.page->findChild<QLabel*>("noSwipesNote");
      EXPECT_EQ(note != nullptr, !reports);
      if (note) {
        EXPECT_EQ(note->text().toStdString(), line);
      }
      EXPECT_FALSE(faint(p.page->checkEnable)) << "the main switch serves pinch and rotate too";
      for (const char* gesture : {"ZoomInOut", "Rotate", "SwipeUp", "SwipeDown", "SwipeLeft", "SwipeRight"}) {
        const std::string key = p.prefix + gesture;
        auto* box = p.page->findChild<QCheckBox*>(QString::fromStdString(key));
        ASSERT_NE(box, nullptr) << key;
        const bool swipe = std::string(gesture).starts_with("Swipe");
        EXPECT_EQ(faint(box), swipe && !reports) << key;
        const bool was = box->isChecked();
        box->click();
        rt.drain();
        EXPECT_EQ(zentile->boolForKey(key), !was) << key << " still takes a click";
      }
      EXPECT_EQ(faint(p.page->swipeUpDownCautionLabel), !reports);
      EXPECT_FALSE(faint(p.page->pinchCautionLabel));
    }

    preferences::PAScrollAdjustViewController scrolling("PADAdjustScrollingViewController", "Adjust Scrolling");
    rt.drain();
    EXPECT_EQ(scrolling.findChild<QLabel*>("noTrackpadScrollingNote") != nullptr, !reports);
    EXPECT_EQ(faint(scrolling.thresholdSliders[1]), !reports) << "the trackpad's threshold";
    EXPECT_FALSE(faint(scrolling.thresholdSliders[0])) << "the mouse wheel's threshold";
    EXPECT_EQ(faint(scrolling.checkHorizontalPreciseScrollInvert), !reports);
  }
}

}  // namespace
