// The Window List's trackpad-gesture page: its half-second re-reading of the system's trackpad
// settings runs only while the page shows with the gestures on (one timer however often the switch
// is set); absent system values read as off, which the page says; a vertical three-finger swipe
// changed to 2 outside changes the up-and-down caution within half a second while the timer runs,
// and otherwise only when the page next appears. The system's values come from a domain file the
// test writes, as another program would.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <cstdio>

#include "platform/settings_store/plist_json.h"
#include "preferences/window_list/wl_trackpad_pane.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PWLTrackpadGestureViewController;

class WLTrackpadPageTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
    page = std::make_unique<PWLTrackpadGestureViewController>("Trackpad Gestures");
    platform::SettingsStore::Options o;
    o.directory = systemDir.path().toStdString();
    o.readOnly = true;
    o.watch = false;
    o.shared = false;
    page->systemDefaults = platform::SettingsStore::open(PWLTrackpadGestureViewController::kSystemSettingsDomain, o);
    rt.drain();
    baseTimers = rt.activeTimers();
  }
  void TearDown() override {
    page.reset();
    PreferencesAppTest::TearDown();
  }
  // Replaces the system's domain file, as the system would.
  void writeSystem(const platform::PlistDictionary& values) {
    const QString path = systemDir.filePath(QString(PWLTrackpadGestureViewController::kSystemSettingsDomain) + ".json");
    QFile f(path + ".new");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    f.close();
    ASSERT_EQ(std::rename((path + ".new").toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
  }
  void setSwitch(bool on) {
    zentile->set("FlagWindowListLocalTrackpadGesture", PlistValue::boolean(on));
    rt.drain();
  }
  std::size_t timers() const { return rt.activeTimers() - baseTimers; }

  QTemporaryDir systemDir;
  std::unique_ptr<PWLTrackpadGestureViewController> page;
  std::size_t baseTimers = 0;
};

TEST_F(WLTrackpadPageTest, TheTimerRunsOnlyWhileThePageShowsWithTheGesturesOn) {
  struct Step {
    const char* what;
    std::function<void()> act;
    std::size_t timers;
  } steps[] = {
      {"switched on while hidden", [&] { setSwitch(true); }, 0},
      {"the page appears", [&] { page->viewWillAppear(); }, 1},
      {"on again, and appearing again",
       [&] {
         setSwitch(true);
         page->viewWillAppear();
       },
       1},
      {"switched off while shown", [&] { setSwitch(false); }, 0},
      {"on again while shown", [&] { setSwitch(true); }, 1},
      {"the page goes away", [&] { page->viewWillDisappear(); }, 0},
      {"switched off while hidden, then the page appears",
       [&] {
         setSwitch(false);
         page->viewWillAppear();
       },
       0},
      {"on, shown and hidden as a widget",
       [&] {
         setSwitch(true);
         page->show();
         page->hide();
       },
       0},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(timers(), s.timers) << s.what;
    EXPECT_EQ(page->trackpadTimerRunning(), s.timers > 0) << s.what;
  }
  // A page dropped with its timer running leaves none behind.
  page->viewWillAppear();
  ASSERT_EQ(timers(), 1U);
  page.reset();
  EXPECT_EQ(timers(), 0U);
}

TEST_F(WLTrackpadPageTest, AbsentSystemValuesReadAsOffAndTheCautionFollowsAnOutsideChangeOnlyWhileTheTimerRuns) {
  QSignalSpy announced(page.get(), &PWLTrackpadGestureViewController::propertyAnnounced);
  page->viewWillAppear();
  EXPECT_FALSE(page->trackpadPinchGesture());
  EXPECT_FALSE(page->trackpadRotateGesture());
  EXPECT_EQ(page->trackpadThreeFingerVertSwipeGesture(), 0);
  EXPECT_EQ(page->trackpadThreeFingerHorizSwipeGesture(), 0);
  // Appearing announces every value, in order, changed or not.
  QStringList names;
  for (const auto& a : announced) names << a.at(0).toString();
  EXPECT_EQ(names, (QStringList{"trackpadPinchGesture", "trackpadRotateGesture", "trackpadThreeFingerVertSwipeGesture",
                                "trackpadGestureSwipeUpDownCautionString", "trackpadThreeFingerHorizSwipeGesture"}));
  EXPECT_FALSE(page->systemSettingsAbsentLabel->isHidden()) << "the page says the system has none";
  EXPECT_TRUE(page->pinchCautionLabel->isHidden());
  const QString leftRight = page->trackpadGestureSwipeLeftRightCautionString();
  const QString caution1 = page->trackpadGestureSwipeUpDownCautionString();
  EXPECT_EQ(caution1, leftRight) << "both the first swipe caution";

  // Switched on and shown: the system's vertical swipe set to 2 outside changes the caution within
  // half a second, announcing only what changed.
  setSwitch(true);
  announced.clear();
  writeSystem({{"com.apple.trackpad.threeFingerVertSwipeGesture", PlistValue::integer(2)},
               {"com.apple.trackpad.pinchGesture", PlistValue::boolean(true)}});
  rt.advance(0.5);
  EXPECT_EQ(page->trackpadThreeFingerVertSwipeGesture(), 2);
  EXPECT_TRUE(page->trackpadPinchGesture());
  EXPECT_NE(page->trackpadGestureSwipeUpDownCautionString(), caution1);
  EXPECT_EQ(page->trackpadGestureSwipeUpDownCautionString().toStdString(),
            core::localizedString("trackpadSwipeCaution2String1300"));
  names.clear();
  for (const auto& a : announced) names << a.at(0).toString();
  EXPECT_EQ(names, (QStringList{"trackpadPinchGesture", "trackpadThreeFingerVertSwipeGesture",
                                "trackpadGestureSwipeUpDownCautionString"}));
  EXPECT_FALSE(page->pinchCautionLabel->isHidden());
  EXPECT_TRUE(page->systemSettingsAbsentLabel->isHidden());
  announced.clear();
  rt.advance(1.0);
  EXPECT_EQ(announced.count(), 0) << "nothing changed, nothing announced";

  // Switched off: a change waits for the next appearing.
  setSwitch(false);
  writeSystem({});
  rt.advance(2.0);
  EXPECT_EQ(page->trackpadThreeFingerVertSwipeGesture(), 2);
  page->viewWillAppear();
  EXPECT_EQ(page->trackpadThreeFingerVertSwipeGesture(), 0);
  EXPECT_EQ(page->trackpadGestureSwipeUpDownCautionString(), caution1);
  EXPECT_EQ(page->trackpadGestureSwipeLeftRightCautionString(), leftRight) << "never changes";
}

}  // namespace
