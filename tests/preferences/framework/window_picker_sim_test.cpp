// The window picker over the simulated desktop: which clicked windows qualify, the frame widened by
// visible associated windows, the full-screen refusal, picking twice, Escape and clicks on this
// program's windows, and the opener's hiding and bringing back of the settings window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "platform/sim/sim_areas.h"
#include "preferences/framework/window_picker.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::Rect;
using preferences::WindowPickOutcome;

class PickerRecorder : public preferences::PSelectWindowViewControllerDelegate,
                       public preferences::PSelectWindowWindowControllerDelegate {
 public:
  void choosedInPSelectWindowViewController(preferences::PSelectWindowViewController* c) override {
    picked.push_back(static_cast<std::uint32_t>(c->selectWindowID));
    rects.push_back(c->selectWindowRect);
  }
  void windowDidCloseInPSelectWindowWindowController(preferences::PSelectWindowWindowController* c) override {
    preferences::PSelectWindowWindowController::restoreSettingsWindow(c, settingsWindow);
    ++closed;
  }
  std::vector<std::uint32_t> picked;
  std::vector<Rect> rects;
  int closed = 0;
  QWidget* settingsWindow = nullptr;
};

class WindowPickerTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene()
        .primary(1440, 900)
        .app("Alpha", {{"a1", {{100, 100}, {400, 300}}}})
        .app("Beta", {{"b1", {{600, 200}, {300, 300}}}});
    alpha = desk().windowsOf(desk().appByName("Alpha")->pid).front();
    beta = desk().windowsOf(desk().appByName("Beta")->pid).front();
  }
  platform::Event releaseOver(platform::WindowNumber window) {
    platform::Event e = platform::Event::mouse(platform::EventType::LeftMouseUp, {10, 10});
    e.windowNumber = window;
    return e;
  }
  platform::WindowNumber alpha = 0, beta = 0;
};

TEST_F(WindowPickerTest, OnlyAnotherProgramsWindowOnScreenInARegularLayerQualifies) {
  const int self = 4242, zentilePid = desk().appByName("Beta")->pid;
  const WindowPickOutcome picked = preferences::examineWindowPick(releaseOver(alpha), self, 0, false);
  ASSERT_EQ(picked.kind, WindowPickOutcome::Kind::Picked);
  EXPECT_EQ(picked.windowID, alpha);
  EXPECT_EQ(picked.app.pid, desk().appByName("Alpha")->pid);
  EXPECT_EQ(picked.rect, (Rect{{100, 100}, {400, 300}}));

  struct Case {
    const char* what;
    std::function<platform::Event()> release;
    int selfPid, zentile;
  };
  const Case ignored[] = {
      {"nothing under the pointer", [&] { return releaseOver(0); }, self, 0},
      {"one of this program's windows",
       [&] {
         auto e = releaseOver(alpha);
         e.ownWindow = true;
         return e;
       },
       self, 0},
      {"this program's own process", [&] { return releaseOver(alpha); }, desk().appByName("Alpha")->pid, 0},
      {"Zentile's window", [&] { return releaseOver(beta); }, self, zentilePid},
      {"a window that is gone", [&] { return releaseOver(9999); }, self, 0},
  };
  for (const Case& c : ignored)
    EXPECT_EQ(preferences::examineWindowPick(c.release(), c.selfPid, c.zentile, false).kind,
              WindowPickOutcome::Kind::Ignored)
        << c.what;
  // Above layer 9 (a panel, the menu bar) and minimised (off screen) windows do not qualify.
  desk().editWindow(alpha, [](platform::sim::Window& w) { w.layer = 25; });
  EXPECT_EQ(preferences::examineWindowPick(releaseOver(alpha), self, 0, false).kind, WindowPickOutcome::Kind::Ignored);
  desk().editWindow(alpha, [](platform::sim::Window& w) { w.layer = -1; });
  EXPECT_EQ(preferences::examineWindowPick(releaseOver(alpha), self, 0, false).kind, WindowPickOutcome::Kind::Ignored)
      << "a negative layer reads above 9 as an unsigned number";
  desk().editWindow(alpha, [](platform::sim::Window& w) { w.layer = 0; });
  desk().setMinimized(alpha, true);
  EXPECT_EQ(preferences::examineWindowPick(releaseOver(alpha), self, 0, false).kind, WindowPickOutcome::Kind::Ignored);
}

TEST_F(WindowPickerTest, VisibleSheetsWidenTheFrameAndFullScreenWindowsAreRefusedUnlessAllowed) {
  const platform::WindowNumber sheet = desk().addSheet(alpha, {300, 450});
  const WindowPickOutcome withSheet = preferences::examineWindowPick(releaseOver(alpha), 4242, 0, false);
  ASSERT_EQ(withSheet.kind, WindowPickOutcome::Kind::Picked);
  const auto sheetFrame = desk().window(sheet)->frame;
  EXPECT_GE(withSheet.rect.origin.y + withSheet.rect.size.height, sheetFrame.origin.y + sheetFrame.size.height);
  EXPECT_GT(withSheet.rect.size.height, 300) << "the sheet reaches below the window";
  // The same sheet made invisible widens nothing.
  desk().editWindow(sheet, [](platform::sim::Window& w) { w.alpha = 0; });
  EXPECT_EQ(preferences::examineWindowPick(releaseOver(alpha), 4242, 0, false).rect, (Rect{{100, 100}, {400, 300}}));

  desk().editWindow(alpha, [](platform::sim::Window& w) { w.fullScreen = true; });
  EXPECT_EQ(preferences::examineWindowPick(releaseOver(alpha), 4242, 0, false).kind,
            WindowPickOutcome::Kind::FullScreen);
  EXPECT_EQ(preferences::examineWindowPick(releaseOver(alpha), 4242, 0, true).kind, WindowPickOutcome::Kind::Picked);
}

TEST_F(WindowPickerTest, ThePickerListensUntilItClosesAndTheOpenerBringsTheSettingsBack) {
  QWidget settings;
  settings.show();
  PickerRecorder opener;
  opener.settingsWindow = &settings;
  QPointer<preferences::PSelectWindowWindowController> picker =
      preferences::PSelectWindowWindowController::open(&settings, &opener, &opener, false);
  EXPECT_TRUE(picker->isVisible());
  EXPECT_FALSE(settings.isVisible()) << "the settings window hides while picking";
  EXPECT_FALSE(delegate->shouldTerminate);
  auto* view = picker->contentViewController();
  auto& events = platform::sim::simEvents(desk());
  view->pushSelectWindowChooseButton();
  EXPECT_FALSE(view->selectWindowChooseButton->isEnabled());
  EXPECT_TRUE(events.windowPickRuns());
  EXPECT_EQ(view->selectWindowInfoTextField->text().toStdString(),
            "Click a window. Press Escape or click this panel to stop.");

  // Two clicks, two picks; the click reaches no application.
  events.injectClick({700, 300});  // Beta's window
  rt.drain();
  events.injectClick({200, 200});  // Alpha's window
  rt.drain();
  EXPECT_EQ(opener.picked, (std::vector<std::uint32_t>{beta, alpha}));
  EXPECT_EQ(opener.rects.back(), (Rect{{100, 100}, {400, 300}}));
  EXPECT_TRUE(events.windowPickRuns()) << "the picker goes on listening";
  // The desktop: ignored, still listening.
  events.injectClick({1300, 800});
  rt.drain();
  EXPECT_EQ(opener.picked.size(), 2U);
  EXPECT_TRUE(events.windowPickRuns());
  // Escape stops listening; the choose button starts again.
  events.injectKey(platform::kVK_Escape, true);
  rt.drain();
  EXPECT_FALSE(events.windowPickRuns());
  EXPECT_TRUE(view->selectWindowChooseButton->isEnabled());

  // A full-screen window: the warning and a beep, and listening goes on.
  desk().editWindow(alpha, [](platform::sim::Window& w) { w.fullScreen = true; });
  view->pushSelectWindowChooseButton();
  events.injectClick({200, 200});
  rt.drain();
  EXPECT_EQ(view->selectWindowInfoTextField->text().toStdString(), "A window in full screen cannot be chosen.");
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(opener.picked.size(), 2U);
  EXPECT_TRUE(events.windowPickRuns());

  // The pointer held by another program: the pick cannot start; a beep.
  view->pushSelectWindowCancelButton();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(picker.isNull());
  EXPECT_FALSE(events.windowPickRuns()) << "closing gives the pointer back";
  EXPECT_EQ(opener.closed, 1);
  EXPECT_TRUE(settings.isVisible());
  EXPECT_TRUE(delegate->shouldTerminate);

  events.setPointerGrabbedElsewhere(true);
  auto* second = preferences::PSelectWindowWindowController::open(&settings, &opener, &opener, false);
  second->contentViewController()->pushSelectWindowChooseButton();
  EXPECT_EQ(beeps, 2);
  EXPECT_TRUE(second->contentViewController()->selectWindowChooseButton->isEnabled());
  // An opener that goes on with another overlay keeps the settings window hidden.
  second->showPreferencesWindowFlag = false;
  second->close();
  EXPECT_FALSE(settings.isVisible());
}

TEST(WindowPickerPlacement, CentredAcrossAndTwiceAsMuchRoomBelowAsAbove) {
  // 875 high, picker 150: 725 free, its bottom ceil(725 / 1.5) = 484 above the visible bottom.
  const QPoint at = preferences::PSelectWindowWindowController::placement(QRect(0, 25, 1440, 875), QSize(341, 150));
  EXPECT_EQ(at.x(), 549);  // floor(720 - 170.5)
  EXPECT_EQ(at.y(), 25 + 725 - 484);
}

}  // namespace
