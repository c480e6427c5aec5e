// The split assist behind the engine on the two-display scene: after a placing the free area and
// the candidates with their thumbnails, and the gathering's background jobs against windows that
// close and triggers that overtake one another.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/operations/operation_catalogue.h"
#include "core/stage_manager/stage_manager.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/window_operation/controller_panels.h"
#include "features/window_operation/presets/window_presets.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_events.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_stage_manager.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "ui/panels.h"

namespace {

using namespace window_operation_tests;
using platform::VirtualRuntime;

class SplitAssistControllerTest : public EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    assist = std::make_unique<split_assist::WindowOperationAssistController>(*model, *prefs);
    assist->setEngine(engine.get());
    engine->splitAssist = assist.get();
    assist->awakeFromOrvan();
    rt.drain();
  }
  void TearDown() override {
    engine->splitAssist = nullptr;
    assist.reset();
    EngineScenarioTest::TearDown();
  }
  // Runs the gathering's background jobs and the main-queue steps between them to the end.
  void settle() {
    for (int i = 0; i < 8; ++i) {
      rt.runBackground();
      rt.drain();
    }
  }
  std::vector<std::int32_t> numbers(const std::vector<split_assist::AssistCandidateRecord>& records) {
    std::vector<std::int32_t> out;
    for (const auto& r : records) out.push_back(r.number);
    return out;
  }
  // The primary's frame and visible frame in top-left coordinates.
  void gatherFor(platform::WindowNumber window) {
    assist->preShowWindowOperationAssist(static_cast<std::int32_t>(window), Rect(0, 0, 1440, 900),
                                         Rect(0, 25, 1440, 805), primaryID(), true);
  }
  std::int32_t primaryID() { return static_cast<std::int32_t>(platform::screens().screens().front().displayId); }
  std::int32_t n(platform::WindowNumber w) { return static_cast<std::int32_t>(w); }

  std::unique_ptr<split_assist::WindowOperationAssistController> assist;
};

TEST_F(SplitAssistControllerTest, ALeftHalfLeavesTheRightHalfAndOffersTheOtherWindowsWithThumbnails) {
  hotKey("Left");
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
  ASSERT_EQ(assist->edgeAreas().size(), 1u);
  const split_assist::AssistEdgeEntry& area = assist->edgeAreas().front();
  EXPECT_EQ(area.dict.edge, 1);
  EXPECT_EQ(area.dict.rect, Rect(0, 25, 714, 804));
  ASSERT_FALSE(area.oppositeArray.empty());
  EXPECT_EQ(area.oppositeArray.front().edge, 2u);
  EXPECT_EQ(area.oppositeArray.front().rect, Rect(726, 25, 714, 804));
  EXPECT_EQ(area.oppositeSelection, 0);
  EXPECT_EQ(assist->panelView().assistVisibleScreenMarginRect, Rect(0, 25, 1440, 804));

  // The primary's other three windows, front to back; the second display's are left out.
  const auto& candidates = assist->arrangedCandidates();
  EXPECT_EQ(numbers(candidates), (std::vector<std::int32_t>{n(windows[0][1]), n(windows[2][1]), n(windows[1][1])}));
  for (const auto& c : candidates) {
    EXPECT_FALSE(c.noImage) << c.number;
    EXPECT_FALSE(c.image.isNull()) << c.number;
    EXPECT_GT(c.size.width, 0) << c.number;
    EXPECT_LE(c.size.width, c.rect.size.width) << c.number;
    EXPECT_FALSE(c.otherDisplay);
    EXPECT_FALSE(c.title.empty());
    EXPECT_EQ(c.indexPath, &c - candidates.data());
  }
  EXPECT_TRUE(assist->windowOperationAssistArray().empty());
  EXPECT_FALSE(assist->gatheringUnderWay());
}

TEST_F(SplitAssistControllerTest, AWindowThatClosesDuringTheGatheringIsDropped) {
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  gatherFor(windows[0][0]);
  EXPECT_TRUE(assist->gatheringUnderWay());
  desk().closeWindow(windows[1][1]);  // Beta 2, listed on screen when the gathering began
  settle();
  EXPECT_FALSE(assist->gatheringUnderWay());
  EXPECT_EQ(numbers(assist->windowOperationAssistArray()),
            (std::vector<std::int32_t>{n(windows[0][1]), n(windows[2][1])}));
}

TEST_F(SplitAssistControllerTest, ASecondTriggerSupersedesTheGatheringUnderWayWithoutWaiting) {
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  gatherFor(windows[0][0]);
  rt.clearWaits();
  gatherFor(windows[0][1]);  // the earlier gathering's jobs are all still queued
  EXPECT_TRUE(rt.waits().empty());
  settle();
  // One list, the second trigger's: Alpha 1 is a candidate, Alpha 2 (being placed) is not.
  EXPECT_EQ(numbers(assist->windowOperationAssistArray()),
            (std::vector<std::int32_t>{n(windows[0][0]), n(windows[2][1]), n(windows[1][1])}));
  EXPECT_EQ(rt.pendingBackground(), 0u);
}

TEST_F(SplitAssistControllerTest, WithoutWholeWindowImagesThePicturesAreCutFromTheDisplays) {
  desk().setWindowImagesKeptWhole(false);
  gatherFor(windows[0][0]);
  settle();
  ASSERT_EQ(assist->windowOperationAssistArray().size(), 3u);
  for (const auto& c : assist->windowOperationAssistArray()) {
    EXPECT_FALSE(c.noImage) << c.number;
    EXPECT_FALSE(c.image.isNull()) << c.number;
    EXPECT_FALSE(c.preview.isNull()) << c.number;
    // The preview keeps the window's own size; the thumbnail is drawn at its box.
    EXPECT_EQ(c.preview.size(), QSize(static_cast<int>(c.rect.size.width), static_cast<int>(c.rect.size.height)));
  }
}

// The operation's settle waits hold the main thread right after the pre-show: every step of the
// gathering (the lists, the inspections, the held pictures, the thumbnails) runs in the background
// meanwhile, and the main queue only takes the finished list.
TEST_F(SplitAssistControllerTest, TheWholeGatheringRunsInTheBackgroundAndTheMainQueueOnlyTakesTheList) {
  desk().setWindowImagesKeptWhole(false);
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  gatherFor(windows[0][0]);
  EXPECT_GT(rt.runBackground(), 0);
  EXPECT_TRUE(assist->gatheringUnderWay());
  rt.drain();
  EXPECT_FALSE(assist->gatheringUnderWay());
  EXPECT_EQ(rt.pendingBackground(), 0u);
  ASSERT_EQ(numbers(assist->windowOperationAssistArray()),
            (std::vector<std::int32_t>{n(windows[0][1]), n(windows[2][1]), n(windows[1][1])}));
  for (const auto& c : assist->windowOperationAssistArray()) EXPECT_FALSE(c.image.isNull()) << c.number;
}

TEST_F(SplitAssistControllerTest, AResetDropsTheGatheringAndASwitchedOffAssistIsNotStarted) {
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  gatherFor(windows[0][0]);
  set("FlagWindowOperationHotKeyAssist", PlistValue::boolean(false));
  EXPECT_FALSE(assist->FlagWindowOperationHotKeyAssist());
  settle();
  EXPECT_TRUE(assist->windowOperationAssistArray().empty());
  EXPECT_FALSE(assist->gatheringUnderWay());
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Inline);
  hotKey("Left");  // placed, but the assist stays out of it
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
  EXPECT_TRUE(assist->edgeAreas().empty());
  EXPECT_TRUE(assist->arrangedCandidates().empty());
}

TEST_F(SplitAssistControllerTest, OnDemandAQuarterLeavesTwoFreeAreasAndAMaximisedWindowNone) {
  // The top-left quarter without a restore history: room to its right and below, the side first.
  desk().setWindowFrame(windows[0][0], Rect(0, 25, 714, 396));
  rt.drain();
  const auto record = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
  ASSERT_TRUE(record.has_value());
  assist->windowOperationAssist(*record);
  ASSERT_EQ(assist->edgeAreas().size(), 2u);
  EXPECT_EQ(assist->edgeAreas()[0].dict.edge, 1);
  EXPECT_EQ(assist->edgeAreas()[1].dict.edge, 3);
  EXPECT_EQ(numbers(assist->arrangedCandidates()).size(), 3u);
  EXPECT_TRUE(assist->windowOperationAssistPanelIsVisible());
  assist->closeWindowOperationAssist();

  const int before = beeps();
  desk().setWindowFrame(windows[0][0], Rect(0, 25, 1440, 804));
  rt.drain();
  assist->windowOperationAssist(
      *WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext));
  EXPECT_TRUE(assist->edgeAreas().empty());
  EXPECT_EQ(beeps(), before + 1);
}

TEST_F(SplitAssistControllerTest, ALeftHalfOpensTheAssistOverTheWindowWithThePreviewInTheRightHalf) {
  hotKey("Left");
  ASSERT_TRUE(model->runningWindowOperationAssist.load());
  split_assist::AssistPanels& panels = *assist->panels();
  ASSERT_TRUE(panels.listPanel().isVisible());
  ASSERT_TRUE(panels.iconPanel().isVisible());
  ASSERT_TRUE(panels.toolbarPanel().isVisible());
  ASSERT_TRUE(panels.oppositePanel().isVisible());
  EXPECT_TRUE(platform::events().keyboardGrabbed());
  EXPECT_FALSE(assist->runningShowWindowOperationAssist());
  // Shown clear, then faded in over 0.15 s.
  EXPECT_LT(panels.listPanel().alphaValue(), 1.0);
  rt.advance(0.3);
  for (ui::Panel* p : {&panels.listPanel(), &panels.iconPanel(), &panels.toolbarPanel(), &panels.oppositePanel()})
    EXPECT_EQ(p->alphaValue(), 1.0);

  // Bottom-left coordinates: the placed window is (0, 71, 714, 804). A column over it, the icon
  // to its left, the toolbar to its right; the preview covers the right half.
  const Rect list = panels.listPanel().frame();
  const Rect icon = panels.iconPanel().frame();
  const Rect toolbar = panels.toolbarPanel().frame();
  EXPECT_GT(list.size.height, list.size.width);
  EXPECT_GE(icon.minX(), 10);
  EXPECT_LT(icon.maxX(), list.minX());
  EXPECT_LT(list.maxX(), toolbar.minX());
  EXPECT_LE(toolbar.maxX(), 714);
  EXPECT_NEAR(list.midY(), 71 + 402, 1);
  EXPECT_EQ(panels.oppositePanel().frame(), Rect(726, 71, 714, 804));
  EXPECT_EQ(assist->windowOperationAssistPanel()->frame(), list);

  // The three candidates in the list, the first selected and previewed; the arrows move along.
  const auto& candidates = assist->arrangedCandidates();
  ASSERT_EQ(panels.listView().count(), 3);
  EXPECT_EQ(panels.listView().selection(), 0);
  EXPECT_EQ(panels.oppositeView().windowNumber(), candidates[0].number);
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  input.injectKey(125, true);  // down
  rt.drain();
  EXPECT_EQ(panels.listView().selection(), 1);
  EXPECT_EQ(panels.oppositeView().windowNumber(), candidates[1].number);
  input.injectKey(126, true);  // up
  rt.drain();
  EXPECT_EQ(panels.listView().selection(), 0);
  input.injectKey(126, true);  // up again wraps round to the last
  rt.drain();
  EXPECT_EQ(panels.listView().selection(), 2);
  EXPECT_EQ(panels.oppositeView().windowNumber(), candidates[2].number);

  // The next target area (a right click's), and back round with a step the other way; a click on a
  // toolbar button picks that one.
  const auto& choices = assist->edgeAreas().front().oppositeArray;
  ASSERT_GE(choices.size(), 2u);
  assist->changeWindowOperationAssistOppositeSide(std::nullopt, -1);
  EXPECT_EQ(assist->edgeAreas().front().oppositeSelection, static_cast<std::int64_t>(choices.size()) - 1);
  assist->changeWindowOperationAssistOppositeSide(1, 0);
  EXPECT_EQ(assist->edgeAreas().front().oppositeSelection, 1);
  // The preview glides there at the platform's pace.
  rt.advance(0.05);
  EXPECT_NE(panels.oppositePanel().frame().size, choices[1].rect.size);
  rt.advance(1.0);
  EXPECT_EQ(panels.oppositePanel().frame().size, choices[1].rect.size);
  EXPECT_EQ(panels.toolbarView().selected(), 1);
  const QPointF first = panels.toolbarView().choiceButtons().front().frame.center();
  QMouseEvent pick(QEvent::MouseButtonRelease, first, first, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&panels.toolbarView(), &pick);
  EXPECT_EQ(assist->edgeAreas().front().oppositeSelection, 0);
  rt.advance(1.0);
  EXPECT_EQ(panels.oppositePanel().frame(), Rect(726, 71, 714, 804));

  // Escape takes every panel down and gives the keyboard back.
  input.injectKey(53, true);
  rt.drain();
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_FALSE(panels.anyVisible());
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  EXPECT_FALSE(assist->windowOperationAssistKeyDownLocalEventMonitorInstalled());
}

// A key pressed on seeing the list must reach the assist: the keyboard is taken before the list shows.
TEST_F(SplitAssistControllerTest, TheKeyboardIsTakenBeforeTheListShows) {
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  assist->closeWindowOperationAssist();
  ASSERT_FALSE(platform::events().keyboardGrabbed());
  struct ShowWatch : QObject {
    std::vector<bool> grabbedAtShow;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Show) grabbedAtShow.push_back(platform::events().keyboardGrabbed());
      return false;
    }
  } watch;
  assist->panels()->listPanel().installEventFilter(&watch);
  assist->windowOperationAssist(
      *WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext));
  assist->panels()->listPanel().removeEventFilter(&watch);
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  EXPECT_EQ(watch.grabbedAtShow, std::vector<bool>{true});
}

TEST_F(SplitAssistControllerTest, AClickInAnotherApplicationClosesTheAssistAndAResetToo) {
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  platform::sim::simEvents(desk()).injectClick(platform::Point{1300, 500});
  rt.drain();
  EXPECT_FALSE(assist->windowOperationAssistPanelIsVisible());
  EXPECT_FALSE(platform::events().keyboardGrabbed());

  hotKey("Right");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  // The free area is now on the left: the preview stands there, the column over the right half.
  EXPECT_EQ(assist->panels()->oppositePanel().frame(), Rect(0, 71, 714, 804));
  EXPECT_GT(assist->panels()->listPanel().frame().minX(), 726);
  assist->enableWindowOperationAssist();
  EXPECT_FALSE(assist->panels()->anyVisible());
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_FALSE(platform::events().keyboardGrabbed());
}

TEST_F(SplitAssistControllerTest, APressInAnotherPanelOfOursClosesTheAssistUnlessThatPanelStandsAtLevel100) {
  struct Case {
    int level;
    bool closes;
  };
  const Case cases[] = {{ui::kFloatingWindowLevel, true}, {100, false}, {ui::kPopUpMenuWindowLevel, true}};
  for (const Case& c : cases) {
    hotKey("Left");
    ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible()) << c.level;
    ui::Panel other(Rect(100, 100, 80, 60), 0);
    other.setLevel(c.level);
    other.orderFront();
    platform::Event press;
    press.type = platform::EventType::LeftMouseDown;
    press.windowNumber = other.windowNumber();
    press.targetPid = platform::sim::SimDesktop::kOwnPid;
    press.timestamp = rt.uptime();
    platform::sim::simEvents(desk()).inject(press);
    rt.drain();
    EXPECT_EQ(!model->runningWindowOperationAssist.load(), c.closes) << c.level;
    other.orderOut();
    assist->closeWindowOperationAssist();
  }
}

TEST_F(SplitAssistControllerTest, ThePanelsAreLightOrDarkAsTheAppearanceSettingAndTheSystemSay) {
  struct Case {
    std::int64_t appearance;
    bool systemDark, light;
  };
  const Case cases[] = {{0, false, false}, {1, false, true}, {1, true, false}, {2, true, true}, {3, false, false}};
  for (const Case& c : cases) {
    platform::sim::simUiServices(desk()).setAppearance({.dark = c.systemDark});
    set("TagThumbnailListAppearance", PlistValue::integer(c.appearance));
    hotKey("Left");
    ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible()) << c.appearance;
    // The list's tint, in its middle between the thumbnails' rows and its edge.
    split_assist::WOAssistPanelView& list = assist->panels()->listView();
    const QImage shown = list.grab().toImage();
    const QColor tint = shown.pixelColor(shown.width() / 2, 2);
    EXPECT_EQ(tint.lightness() > 128, c.light) << c.appearance << " dark " << c.systemDark << " " << tint.lightness();
    assist->closeWindowOperationAssist();
  }
}

TEST_F(SplitAssistControllerTest, APlacementDuringTheShowsWaitRunsOnceTheShowHasFinished) {
  // A probe on the main queue that places the window in the right half while the show for the
  // left half waits for its candidates (straight through the engine: an operation's key would
  // wait for the show and go to the assist).
  bool placedDuringShow = false;
  int tries = 0;
  std::function<void()> probe = [&] {
    if (assist->runningShowWindowOperationAssist()) {
      placedDuringShow = true;
      number(6);
      return;
    }
    if (++tries < 400) platform::runtime().after(0.001, probe);
  };
  platform::runtime().after(0.001, probe);
  hotKey("Left");
  ASSERT_TRUE(placedDuringShow);
  for (int i = 0; i < 8; ++i) {
    rt.runBackground();
    rt.drain();
  }
  // The later placement's assist replaced the first one whole: free area on the left.
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  EXPECT_FALSE(assist->runningShowWindowOperationAssist());
  EXPECT_EQ(assist->panelView().assistEdge, 2);
  EXPECT_EQ(assist->panels()->oppositePanel().frame(), Rect(0, 71, 714, 804));
  EXPECT_EQ(assist->panels()->listView().count(), 3);
}

TEST_F(SplitAssistControllerTest, AnOperationsKeyDuringTheShowGoesToTheAssistOnceItShows) {
  // The right half's key pressed while the show for the left half waits for its candidates: it
  // waits in turn, then picks the right half among the open assist's places (the one it shows).
  bool pressedDuringShow = false;
  int tries = 0;
  std::function<void()> probe = [&] {
    if (assist->runningShowWindowOperationAssist()) {
      pressedDuringShow = true;
      hotKey("Right");
      return;
    }
    if (++tries < 400) platform::runtime().after(0.001, probe);
  };
  platform::runtime().after(0.001, probe);
  const int beepsBefore = beeps();
  hotKey("Left");
  ASSERT_TRUE(pressedDuringShow);
  settle();
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  EXPECT_EQ(assist->panelView().assistEdge, 1);
  EXPECT_EQ(front(), Rect(0, 25, 714, 804));
  EXPECT_EQ(beeps(), beepsBefore);
}

TEST_F(SplitAssistControllerTest, AskedAgainWhileOpenTheAssistSwitchesToTheNextFreeArea) {
  // The top-left quarter: a free area to its right (a column) and one below it (a row).
  desk().setWindowFrame(windows[0][0], Rect(0, 25, 714, 396));
  rt.drain();
  const auto record = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
  ASSERT_TRUE(record.has_value());
  assist->windowOperationAssist(*record);
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  split_assist::AssistPanels& panels = *assist->panels();
  ASSERT_EQ(assist->edgeAreas().size(), 2u);
  EXPECT_EQ(assist->panelView().assistEdge, 1);
  const Rect column = panels.listPanel().frame();
  const Rect rightPreview = panels.oppositePanel().frame();
  EXPECT_GT(column.size.height, column.size.width);
  EXPECT_GE(rightPreview.minX(), 714);

  // Again: the area below, a row; the preview moves there, the selected candidate stays.
  panels.listView().setSelection(2);
  assist->selectWindowOperationAssistCandidate(2);
  assist->windowOperationAssist(*record);
  EXPECT_EQ(assist->edgeSelection(), 1);
  EXPECT_EQ(assist->panelView().assistEdge, 3);
  // The panels glide there.
  const Rect leaving = panels.listPanel().frame();
  rt.advance(0.05);
  EXPECT_NE(panels.listPanel().frame(), leaving);
  rt.advance(1.5);
  const Rect row = panels.listPanel().frame();
  EXPECT_NE(row, leaving);
  EXPECT_GT(row.size.width, row.size.height);
  const Rect belowPreview = panels.oppositePanel().frame();
  EXPECT_LE(belowPreview.maxY(), 900 - 25 - 396);  // under the quarter, bottom-left coordinates
  EXPECT_EQ(assist->candidateSelection(), 2);
  EXPECT_EQ(panels.oppositeView().windowNumber(), assist->arrangedCandidates()[2].number);
  EXPECT_TRUE(panels.listPanel().isVisible());
  EXPECT_EQ(panels.listPanel().alphaValue(), 1.0);

  // A click on the application icon: round to the first area again.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&panels.iconView(), &release);
  EXPECT_EQ(assist->panelView().assistEdge, 1);
  rt.advance(1.5);
  EXPECT_EQ(panels.listPanel().frame(), column);
  EXPECT_EQ(panels.oppositePanel().frame(), rightPreview);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(SplitAssistControllerTest, ThumbnailsPastThoseShownAtOnceAreDrawnAtTheirSizeJustAfterOpening) {
  // A list of one: the gathering draws only the first two at their size.
  set("FlagThumbnailListLimitLength", PlistValue::boolean(true));
  set("ThumbnailListLimitLengthMaximumCount", PlistValue::integer(1));
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  const auto shownAtSize = [&](std::size_t i) {
    const auto& c = assist->arrangedCandidates().at(i);
    return c.image.deviceIndependentSize() == QSizeF(c.size.width, c.size.height);
  };
  ASSERT_EQ(assist->arrangedCandidates().size(), 3u);
  ASSERT_FALSE(shownAtSize(2));
  const double taken = assist->arrangedCandidates()[2].date;
  rt.advance(0.02);
  settle();
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(shownAtSize(i)) << i;
  // Redrawn, not taken again.
  EXPECT_EQ(assist->arrangedCandidates()[2].date, taken);
}

TEST_F(SplitAssistControllerTest, TheOpenAssistTakesItsThumbnailsAgainOnceItStandsStill) {
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  std::vector<double> before;
  for (const auto& c : assist->arrangedCandidates()) before.push_back(c.date);
  // The pictures are taken again at the interval (1 s), on a global queue.
  rt.advance(1.2);
  settle();
  ASSERT_EQ(assist->arrangedCandidates().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_GT(assist->arrangedCandidates()[i].date, before[i]) << i;

  // Not within half a second of a change the user made.
  std::vector<double> taken;
  for (const auto& c : assist->arrangedCandidates()) taken.push_back(c.date);
  rt.advance(0.7);
  assist->selectWindowOperationAssistCandidate(1, 1);
  rt.advance(0.35);
  settle();
  for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(assist->arrangedCandidates()[i].date, taken[i]) << i;

  // Closed, nothing is taken any more.
  assist->closeWindowOperationAssist();
  rt.advance(2);
  settle();
  EXPECT_TRUE(assist->arrangedCandidates().empty());
}

}  // namespace

// Past its first pass the open assist reads again only the windows that changed how they look, and
// nothing while nothing changes.
TEST_F(SplitAssistControllerTest, TheOpenAssistReadsAgainOnlyTheWindowsThatChanged) {
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  rt.advance(1.2);
  settle();
  const auto candidates = assist->arrangedCandidates();
  ASSERT_GE(candidates.size(), 2u);
  const auto reads = [&] {
    std::vector<std::uint64_t> out;
    for (const auto& c : candidates)
      out.push_back(desk().window(static_cast<platform::WindowNumber>(c.number))->imageReads);
    return out;
  };
  const auto centre = [&](std::size_t i) {
    const QImage& image = assist->arrangedCandidates()[i].image;
    return image.pixelColor(image.width() / 2, image.height() / 2);
  };
  const std::vector<std::uint64_t> before = reads();
  const QColor drawnBefore = centre(1);

  // Nothing changes: a few intervals pass without a read.
  rt.advance(3.1);
  settle();
  EXPECT_EQ(reads(), before);

  // One window draws: it alone is read again, and its thumbnail shows the drawing.
  desk().drawInWindow(static_cast<platform::WindowNumber>(candidates[1].number));
  const double taken = assist->arrangedCandidates()[0].date;
  rt.advance(1.1);
  settle();
  const std::vector<std::uint64_t> after = reads();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i == 1) EXPECT_GT(after[i], before[i]) << "the window drawn in";
    else EXPECT_EQ(after[i], before[i]) << "an unchanged window, " << i;
  }
  EXPECT_NE(centre(1), drawnBefore);
  EXPECT_EQ(assist->arrangedCandidates()[0].date, taken);
}

TEST_F(SplitAssistControllerTest, ReturnPlacesTheSelectedWindowTheAssistGoesOnAndAClickFillsTheRest) {
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  split_assist::AssistPanels& panels = *assist->panels();
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  ASSERT_EQ(assist->arrangedCandidates().size(), 3u);

  // The keys along the list: End, a held key stops at the end, a fresh press wraps round, Shift-Tab
  // goes back round, Home.
  auto key = [&](std::uint16_t code, platform::ModifierFlags flags = 0, bool repeat = false) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    e.modifierFlags = flags;
    e.isARepeat = repeat;
    return assist->windowOperationAssistKeyDown(e);
  };
  EXPECT_TRUE(key(119));
  EXPECT_EQ(assist->candidateSelection(), 2);
  EXPECT_TRUE(key(124, 0, true));
  EXPECT_EQ(assist->candidateSelection(), 2);
  EXPECT_TRUE(key(48));
  EXPECT_EQ(assist->candidateSelection(), 0);
  EXPECT_TRUE(key(48, platform::kModifierShift));
  EXPECT_EQ(assist->candidateSelection(), 2);
  EXPECT_TRUE(key(115));
  EXPECT_EQ(assist->candidateSelection(), 0);
  EXPECT_FALSE(key(122));
  // The wheel turned down over the list moves towards its end.
  platform::Event wheel = platform::Event::scroll(-20, 0, false);
  wheel.windowNumber = panels.listPanel().windowNumber();
  wheel.targetPid = platform::sim::SimDesktop::kOwnPid;
  wheel.timestamp = rt.uptime();
  input.inject(wheel);
  rt.drain();
  EXPECT_GT(assist->candidateSelection(), 0);
  EXPECT_TRUE(key(115));

  // The top-right operation picks the top-right quarter among the choices.
  const auto& choices = assist->edgeAreas().front().oppositeArray;
  auto choiceOf = [&](std::uint32_t edge) {
    for (const auto& c : assist->edgeAreas().front().oppositeArray)
      if (c.edge == edge) return c.rect;
    return Rect();
  };
  ASSERT_FALSE(platform::rectIsEmpty(choiceOf(7)));
  EXPECT_TRUE(assist->windowOperationAssistPreResizeRepositionWindow(3));
  EXPECT_EQ(choices[static_cast<std::size_t>(assist->edgeAreas().front().oppositeSelection)].edge, 7u);
  EXPECT_FALSE(assist->windowOperationAssistPreResizeRepositionWindow(5));
  const Rect topRight = choiceOf(7);
  // W turns the area's alternative width on and off again, the preview following.
  ASSERT_TRUE(key(13));
  const auto& quarter = choices[static_cast<std::size_t>(assist->edgeAreas().front().oppositeSelection)];
  EXPECT_EQ(
      panels.oppositePanel().frame(),
      MyMethod::convertRectFlipped(platform::rectIsEmpty(quarter.altWidthRect) ? quarter.rect : quarter.altWidthRect));
  ASSERT_TRUE(key(13));
  EXPECT_EQ(panels.oppositePanel().frame(), MyMethod::convertRectFlipped(topRight));
  // T hides the toolbar and stores that; again shows it and leaves the registered default.
  ASSERT_TRUE(panels.toolbarPanel().isVisible());
  ASSERT_TRUE(key(17));
  EXPECT_FALSE(panels.toolbarPanel().isVisible());
  EXPECT_FALSE(prefs->store().boolForKey("FlagWindowOperationAssistShowToolbar"));
  ASSERT_TRUE(key(17));
  EXPECT_TRUE(panels.toolbarPanel().isVisible());
  EXPECT_EQ(prefs->store().storedValues().count("FlagWindowOperationAssistShowToolbar"), 0u);

  // Return: the first candidate fills the quarter, with its restore record; the assist stays for
  // the rest of the area with the two others.
  const auto first = static_cast<platform::WindowNumber>(assist->arrangedCandidates()[0].number);
  const Rect listBefore = panels.listPanel().frame();
  const QRectF secondSlot = panels.listView().itemFrame(1);
  input.injectKey(36, true);
  rt.drain();
  EXPECT_EQ(frameOf(first), topRight);
  // The list keeps its frame for the two left, the placed thumbnail leaves it in a quarter of a
  // second as the next one closes up, and the preview waits a moment before gliding on.
  EXPECT_EQ(panels.listPanel().frame(), listBefore);
  EXPECT_TRUE(panels.listView().removalAnimating());
  EXPECT_EQ(panels.listView().shownItemFrame(0), secondSlot);
  EXPECT_EQ(panels.oppositePanel().frame(), MyMethod::convertRectFlipped(topRight));
  rt.advance(0.15);
  EXPECT_EQ(panels.oppositePanel().frame(), MyMethod::convertRectFlipped(topRight));
  const QRectF closing = panels.listView().shownItemFrame(0);
  EXPECT_NE(closing, secondSlot);
  EXPECT_NE(closing, panels.listView().itemFrame(0));
  rt.advance(0.15);
  EXPECT_FALSE(panels.listView().removalAnimating());
  EXPECT_EQ(panels.listView().shownItemFrame(0), panels.listView().itemFrame(0));
  EXPECT_FALSE(history(first).empty());
  ASSERT_TRUE(model->runningWindowOperationAssist.load());
  ASSERT_EQ(assist->arrangedCandidates().size(), 2u);
  for (const auto& c : assist->arrangedCandidates()) EXPECT_NE(c.number, static_cast<std::int32_t>(first));
  ASSERT_EQ(assist->panelView().executedOppositeArray.size(), 1u);
  const Rect rest =
      assist->edgeAreas().at(static_cast<std::size_t>(assist->edgeSelection())).oppositeArray.front().rect;
  EXPECT_FALSE(platform::rectIntersectsRect(rest, topRight)) << rest;
  rt.advance(1.0);
  EXPECT_EQ(panels.oppositePanel().frame(), MyMethod::convertRectFlipped(rest));
  EXPECT_EQ(panels.listView().count(), 2);

  // A click on the second thumbnail places that one in what is left; nothing is left after it.
  const auto second = static_cast<platform::WindowNumber>(assist->arrangedCandidates()[1].number);
  const QPointF at = panels.listView().itemFrame(1).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&panels.listView(), &press);
  QCoreApplication::sendEvent(&panels.listView(), &release);
  rt.drain();
  EXPECT_EQ(frameOf(second), rest);
  // Done: the assist counts as closed and gives the keyboard back at once, its panels fade out.
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  EXPECT_TRUE(panels.listPanel().isVisible());
  rt.advance(0.1);
  EXPECT_LT(panels.listPanel().alphaValue(), 1.0);
  EXPECT_GT(panels.listPanel().alphaValue(), 0.0);
  rt.advance(0.4);
  EXPECT_FALSE(panels.anyVisible());
  EXPECT_FALSE(assist->windowOperationAssistKeyDownLocalEventMonitorInstalled());
  EXPECT_EQ(beeps(), 0);
}

TEST_F(SplitAssistControllerTest, EveryWayOutLeavesNoPanelGrabMonitorOrTimer) {
  struct WayOut {
    const char* name;
    std::function<void()> close;
  };
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  const std::vector<WayOut> ways = {
      {"the placed window closing", [&] { desk().closeWindow(windows[0][0]); }},
      {"Escape", [&] { input.injectKey(53, true); }},
      {"a press in another application",
       [&] {
         input.injectClick(platform::Point{1300, 500});
       }},
      {"a placement that fills the area", [&] { input.injectKey(36, true); }},
      {"the placing hot key again", [&] { hotKey("Left"); }},
      {"a display change", [&] { desk().addDisplay(Rect(1440, 0, 1280, 800)); }},
      {"a reset", [&] { assist->enableWindowOperationAssist(); }},
  };
  for (const WayOut& way : ways) {
    hotKey("Left");
    ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible()) << way.name;
    way.close();
    rt.advance(0.5);
    EXPECT_FALSE(model->runningWindowOperationAssist.load()) << way.name;
    EXPECT_FALSE(assist->panels()->anyVisible()) << way.name;
    EXPECT_FALSE(platform::events().keyboardGrabbed()) << way.name;
    EXPECT_FALSE(assist->windowOperationAssistKeyDownLocalEventMonitorInstalled()) << way.name;
    EXPECT_FALSE(assist->windowOperationAssistTimersRunning()) << way.name;
  }
}

TEST_F(SplitAssistControllerTest, OptionMovesTheWindowWithoutResizingAndControlOnlyBringsItForward) {
  store->set("FlagWindowOperationAssistMovement", platform::PlistValue::boolean(true));
  store->set("FlagWindowOperationAssistBringForward", platform::PlistValue::boolean(true));
  rt.drain();
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  const std::pair<platform::ModifierFlags, int> types[] = {
      {platform::kModifierOption, 1},  {platform::kModifierOption | platform::kModifierControl, 0},
      {platform::kModifierControl, 3}, {platform::kModifierCommand | platform::kModifierControl, 0},
      {platform::kModifierCommand, 2}, {platform::kModifierOption, 1}};
  for (const auto& [flags, type] : types) {
    input.injectFlags(flags);
    rt.drain();
    EXPECT_EQ(assist->panelView().assistType, type) << flags;
  }
  const auto moved = static_cast<platform::WindowNumber>(
      assist->arrangedCandidates()[static_cast<std::size_t>(assist->candidateSelection())].number);
  const Rect before = frameOf(moved);
  // Moving only, the preview shows the window at its own size inside the area.
  rt.advance(1.5);
  const Rect preview = assist->panels()->oppositePanel().frame();
  EXPECT_EQ(preview.size, before.size);
  EXPECT_GE(preview.minX(), 714);
  input.injectKey(36, true);
  rt.drain();
  EXPECT_EQ(frameOf(moved).size, before.size);
  EXPECT_GE(frameOf(moved).minX(), 714) << frameOf(moved);

  // Control: the window comes forward where it stands, and the assist is done.
  input.injectFlags(0);
  assist->closeWindowOperationAssist();
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  input.injectFlags(platform::kModifierControl);
  rt.drain();
  const auto raised = static_cast<platform::WindowNumber>(
      assist->arrangedCandidates()[static_cast<std::size_t>(assist->candidateSelection())].number);
  const Rect standing = frameOf(raised);
  // Only brought forward: the preview stands where the window is.
  rt.advance(1.5);
  EXPECT_EQ(assist->panels()->oppositePanel().frame(), MyMethod::convertRectFlipped(standing));
  input.injectKey(36, true);
  rt.drain();
  EXPECT_EQ(frameOf(raised), standing);
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  rt.advance(0.5);  // the fade-out
  EXPECT_FALSE(assist->panels()->anyVisible());
}

// Where the preview stands depends on the window when it only moves: stepping to another
// thumbnail brings the preview to that window's size once the steps rest.
TEST_F(SplitAssistControllerTest, MovingOnlyThePreviewFollowsTheSelectedWindowsSize) {
  store->set("FlagWindowOperationAssistMovement", platform::PlistValue::boolean(true));
  rt.drain();
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  input.injectFlags(platform::kModifierOption);
  rt.advance(1.5);
  const auto selected = [&] {
    return static_cast<platform::WindowNumber>(
        assist->arrangedCandidates()[static_cast<std::size_t>(assist->candidateSelection())].number);
  };
  ASSERT_EQ(assist->panels()->oppositePanel().frame().size, frameOf(selected()).size);
  const platform::Size before = frameOf(selected()).size;
  // Two steps in a row: the preview moves once, for the last.
  input.injectKey(124, true);
  input.injectKey(124, true);
  rt.drain();
  const platform::WindowNumber now = selected();
  ASSERT_NE(frameOf(now).size, before) << "the scene's windows differ in size";
  rt.advance(1.5);
  EXPECT_EQ(assist->panels()->oppositePanel().frame().size, frameOf(now).size);
  EXPECT_GE(assist->panels()->oppositePanel().frame().minX(), 714);
  input.injectFlags(0);
  assist->closeWindowOperationAssist();
}

// Back to front: the other areas' outlines, the preview, the list, then the icon panel and the
// toolbar, so that a toolbar reaching into the free area is never covered by the tinted preview.
TEST_F(SplitAssistControllerTest, ThePanelsStackOutlinesPreviewListThenIconAndToolbar) {
  store->set("FlagWindowOperationAssistQuarters", platform::PlistValue::boolean(true));
  rt.drain();
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  split_assist::AssistPanels& panels = *assist->panels();
  ASSERT_TRUE(assist->windowOperationAssistPreResizeRepositionWindow(3));  // the top-right quarter
  rt.advance(0.5);
  const std::vector<ui::Panel*> order = ui::Panel::orderedPanels();
  const auto at = [&](const ui::Panel* p) { return std::find(order.begin(), order.end(), p) - order.begin(); };
  ASSERT_FALSE(assist->otherOppositeSidePanels().empty());
  for (const ui::Panel* outline : assist->otherOppositeSidePanels())
    EXPECT_LT(at(outline), at(&panels.oppositePanel()));
  EXPECT_LT(at(&panels.oppositePanel()), at(&panels.listPanel()));
  EXPECT_LT(at(&panels.listPanel()), at(&panels.iconPanel()));
  EXPECT_LT(at(&panels.listPanel()), at(&panels.toolbarPanel()));
  EXPECT_LT(at(&panels.toolbarPanel()), static_cast<std::ptrdiff_t>(order.size()));
  assist->closeWindowOperationAssist();
}

// A snap preview still fading out when the assist opens is mostly gone (four fifths of its 0.5 s)
// before the assist fades in.
TEST_F(SplitAssistControllerTest, TheAssistFadesInOnceAClosingSnapPreviewHasMostlyFaded) {
  engine->awakeFromOrvan();
  rt.drain();
  WindowOperation::WindowOperationPanels& snap = engine->panels();
  snap.windowOperationWindowSnapPanel->orderFront();
  snap.windowOperationWindowSnapCloseAnimation->startAnimation();
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  ui::Panel& list = assist->panels()->listPanel();
  rt.advance(0.35);
  EXPECT_EQ(list.alphaValue(), 0.0) << "still waiting for the snap preview";
  rt.advance(0.3);
  EXPECT_EQ(list.alphaValue(), 1.0);
  assist->closeWindowOperationAssist();
}

// After a drop at the left edge the assist stands along that edge. With the pointer gone from its
// panels nothing is selected and the arrow keys are left to the window in front; back over the
// list, the selection comes back and the keys move it.
TEST_F(SplitAssistControllerTest, AfterASnapTheArrowKeysWaitForThePointerOverTheList) {
  const Rect placed(0, 25, 714, 804);
  desk().setWindowFrame(windows[0][0], placed);
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  input.injectMove(platform::Point{2, 450});  // where the window was dropped
  rt.drain();
  assist->resetParameters();
  assist->setWindowSnapFlag(true);
  gatherFor(windows[0][0]);
  settle();
  assist->windowOperationAssistResizeRepositionWindow1(4, Rect(), placed, placed, Rect(0, 25, 1440, 804),
                                                       platform::Point{}, 0);
  ASSERT_TRUE(assist->showWindowOperationAssist(true, alpha, n(windows[0][0]), rt.wallClock()));
  rt.advance(0.5);
  ASSERT_GE(assist->candidateSelection(), 0);
  const auto key = [&](std::uint16_t code) {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = code;
    return assist->windowOperationAssistKeyDown(e);
  };
  // Just above the list (bottom-left coordinates there, top-left for the move).
  const Rect list = assist->panels()->listPanel().frame();
  input.injectMove(platform::Point{list.midX(), 900 - (list.maxY() + 10)});
  rt.drain();
  ASSERT_EQ(assist->candidateSelection(), -1);
  ASSERT_TRUE(model->runningWindowOperationAssist.load());
  EXPECT_FALSE(key(124));
  EXPECT_EQ(assist->candidateSelection(), -1);
  input.injectMove(platform::Point{list.midX(), 900 - list.midY()});
  rt.drain();
  ASSERT_GE(assist->candidateSelection(), 0);
  const std::int64_t back = assist->candidateSelection();
  EXPECT_TRUE(key(124));
  EXPECT_NE(assist->candidateSelection(), back);
  assist->closeWindowOperationAssist();
}

// After a drop at the top or the bottom edge the list runs along that edge: T shows or hides the
// toolbar while the pointer is over the list, and is left to the window in front while it is away.
// The list stays where the drop put it; the toolbar comes back just off its side away from the edge.
TEST_F(SplitAssistControllerTest, AfterASnapToTheTopOrBottomTTogglesTheToolbarOnlyWithThePointerOverTheList) {
  const struct {
    const char* edge;
    std::uint64_t number;
    Rect placed;  // top-left coordinates
    platform::Point dropped;
  } cases[] = {{"top", 2, Rect(0, 25, 1440, 396), {720, 27}}, {"bottom", 8, Rect(0, 433, 1440, 396), {720, 897}}};
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  const auto t = [&] {
    platform::Event e;
    e.type = platform::EventType::KeyDown;
    e.keyCode = 17;
    return assist->windowOperationAssistKeyDown(e);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edge);
    desk().setWindowFrame(windows[0][0], c.placed);
    input.injectMove(c.dropped);
    rt.drain();
    assist->resetParameters();
    assist->setWindowSnapFlag(true);
    gatherFor(windows[0][0]);
    settle();
    assist->windowOperationAssistResizeRepositionWindow1(c.number, Rect(), c.placed, c.placed, Rect(0, 25, 1440, 804),
                                                         platform::Point{}, 0);
    ASSERT_TRUE(assist->showWindowOperationAssist(true, alpha, n(windows[0][0]), rt.wallClock()));
    rt.advance(0.5);
    const Rect list = assist->panels()->listPanel().frame();  // bottom-left coordinates
    ASSERT_GT(list.size.width, list.size.height) << "a row along the edge";
    const ui::Panel& toolbar = assist->panels()->toolbarPanel();
    const bool shown = toolbar.isVisible();

    // Over the list, in its half of the screen (top-left coordinates for the move).
    input.injectMove(platform::Point{list.midX(), 900 - list.midY()});
    rt.drain();
    EXPECT_TRUE(t());
    EXPECT_EQ(toolbar.isVisible(), !shown);
    // Beside the list, on its side away from the edge.
    const double beside = list.midY() > 450 ? list.minY() - 10 : list.maxY() + 10;
    input.injectMove(platform::Point{list.midX(), 900 - beside});
    rt.drain();
    EXPECT_FALSE(t());
    EXPECT_EQ(toolbar.isVisible(), !shown);
    input.injectMove(platform::Point{list.midX(), 900 - list.midY()});
    rt.drain();
    EXPECT_TRUE(t());
    EXPECT_EQ(toolbar.isVisible(), shown);
    if (!toolbar.isVisible()) {
      EXPECT_TRUE(t());
    }
    ASSERT_TRUE(toolbar.isVisible());
    EXPECT_EQ(assist->panels()->listPanel().frame(), list);
    const Rect bar = toolbar.frame();
    EXPECT_EQ(list.midY() > 450 ? list.minY() - bar.maxY() : bar.minY() - list.maxY(), 5);
    EXPECT_GE(bar.minX(), list.minX());
    EXPECT_LE(bar.maxX(), list.maxX());
    assist->closeWindowOperationAssist();
    rt.advance(0.5);
  }
}

// The settings application recording, switching or giving up the assist's key ends an open assist;
// the registrations of the wake-up and of a recording's start leave it.
TEST_F(SplitAssistControllerTest, ANewRegistrationOfItsKeyEndsAnOpenAssist) {
  const struct {
    const char* command;
    bool ends;
  } cases[] = {{"initial", false}, {"beginRecording", false}, {"endRecording", true}, {"enableShortCut", true},
               {"register", true}, {"unregister", true},      {"unregister2", true}};
  for (const auto& c : cases) {
    hotKey("Left");
    ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible()) << c.command;
    assist->updateHotKeyRegister(c.command, "Zentile.hotkey.windowOperationAssist");
    rt.drain();
    EXPECT_EQ(model->runningWindowOperationAssist.load(), !c.ends) << c.command;
    assist->closeWindowOperationAssist();
    rt.advance(0.5);
  }
}

// A candidate whose window closes while the assist is open leaves the list; Return then places the
// one that took its slot, and the assist closes once no candidate is left.
TEST_F(SplitAssistControllerTest, ACandidateWhoseWindowClosedLeavesTheListAndReturnPlacesTheNext) {
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  ASSERT_EQ(assist->arrangedCandidates().size(), 3u);
  const auto numberAt = [&](std::int64_t i) {
    return static_cast<platform::WindowNumber>(assist->arrangedCandidates()[static_cast<std::size_t>(i)].number);
  };
  const platform::WindowNumber gone = numberAt(assist->candidateSelection()), next = numberAt(1);
  desk().closeWindow(gone);
  rt.advance(0.3);
  ASSERT_EQ(assist->arrangedCandidates().size(), 2u);
  EXPECT_EQ(assist->panels()->listView().count(), 2);
  EXPECT_EQ(numberAt(assist->candidateSelection()), next);
  platform::sim::simEvents(desk()).injectKey(36, true);
  rt.drain();
  EXPECT_EQ(frameOf(next), Rect(726, 25, 714, 804));
  EXPECT_EQ(beeps(), 0);

  // Every other candidate gone: nothing is left to offer.
  rt.advance(0.5);
  hotKey("Right");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  for (const auto& c : std::vector<split_assist::AssistCandidateRecord>(assist->arrangedCandidates()))
    desk().closeWindow(static_cast<platform::WindowNumber>(c.number));
  rt.advance(0.3);
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_FALSE(assist->panels()->anyVisible());
}

// A window of the placed window's own application, placed or only brought forward, leaves the
// placed window in front of it; the placed window's cached element, dead by then, is looked up
// afresh for that.
TEST_F(SplitAssistControllerTest, APlacedWindowStaysInFrontOfAWindowOfItsOwnApplicationPlacedOrBroughtForward) {
  const platform::WindowNumber placed = windows[0][0], sibling = windows[0][1];
  const platform::WindowNumber gone = desk().windowsOf(gamma)[1];
  const platform::AXElement dead = desk().windowElement(gone);
  desk().closeWindow(gone);
  model->windowElementDict()[std::to_string(placed)] = core::WindowElementEntry{dead, alpha};
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  auto placedInFront = [&] {
    for (const auto& w : desk().stack())
      if (w.number == placed || w.number == sibling) return w.number == placed;
    return false;
  };
  auto selectSibling = [&] {
    for (std::size_t i = 0; i < assist->arrangedCandidates().size(); ++i)
      if (assist->arrangedCandidates()[static_cast<std::size_t>(assist->candidateSelection())].number == n(sibling))
        return true;
      else input.injectKey(124, true), rt.drain();
    return false;
  };
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  ASSERT_TRUE(selectSibling());
  input.injectKey(36, true);
  rt.drain();
  EXPECT_GE(frameOf(sibling).minX(), 714) << frameOf(sibling);
  EXPECT_TRUE(placedInFront());
  EXPECT_EQ(model->windowElementDict()[std::to_string(placed)].element, desk().windowElement(placed));

  // Control only brings the sibling forward, and the placed window is raised again after it.
  assist->closeWindowOperationAssist();
  rt.advance(0.5);
  store->set("FlagWindowOperationAssistBringForward", platform::PlistValue::boolean(true));
  rt.drain();
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  input.injectFlags(platform::kModifierControl);
  rt.drain();
  ASSERT_EQ(assist->panelView().assistType, 3);
  ASSERT_TRUE(selectSibling());
  input.injectKey(36, true);
  rt.drain();
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_TRUE(placedInFront());
}

namespace {

// Mouse events as the list, toolbar and icon views receive them (their flipped coordinates).
void splitAssistMouse(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, at, at, button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &e);
}

}  // namespace

// A strip that shows one thumbnail of three: the first press on its edge button, before any key
// has moved the selection, glides one thumbnail on at the pace of a short step (about a quarter
// second), not the half second of a glide across the screen.
TEST_F(SplitAssistControllerTest, TheFirstEdgeButtonPressGlidesAtTheScreensPace) {
  set("FlagThumbnailListLimitLength", PlistValue::boolean(true));
  set("ThumbnailListLimitLengthMaximumCount", PlistValue::integer(1));
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  split_assist::WOAssistPanelView& view = assist->panels()->listView();
  const QRectF button = view.trailingEdgeRect();
  ASSERT_FALSE(button.isEmpty()) << "the strip scrolls";
  ASSERT_EQ(view.scrollOffset(), 0);
  splitAssistMouse(view, QEvent::MouseButtonPress, button.center(), Qt::LeftButton, Qt::LeftButton);
  splitAssistMouse(view, QEvent::MouseButtonRelease, button.center(), Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(view.scrollAnimating());
  rt.advance(0.35);
  EXPECT_FALSE(view.scrollAnimating());
  EXPECT_GT(view.scrollOffset(), 0);
}

TEST_F(SplitAssistControllerTest, TheToolbarShowsEachChoicesOperationAndTheIconPanelTheOtherFreeAreas) {
  store->set("FlagWindowOperationAssistMovement", platform::PlistValue::boolean(true));
  store->set("FlagWindowOperationAssistBringForward", platform::PlistValue::boolean(true));
  rt.drain();
  // The top-left quarter: free areas to its right and below it.
  desk().setWindowFrame(windows[0][0], Rect(0, 25, 714, 396));
  rt.drain();
  assist->windowOperationAssist(
      *WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext));
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  split_assist::AssistPanels& panels = *assist->panels();
  split_assist::WOAssistToolbarPanelView& toolbar = panels.toolbarView();
  const auto& area = assist->edgeAreas().front();

  // One button per choice in the choices' order, the selected one on, titled by its operation.
  ASSERT_EQ(toolbar.choiceButtons().size(), area.oppositeArray.size());
  for (std::size_t i = 0; i < area.oppositeArray.size(); ++i) {
    const auto& b = toolbar.choiceButtons()[i];
    EXPECT_EQ(b.tag, static_cast<int>(area.oppositeArray[i].edge));
    EXPECT_EQ(b.on, i == 0);
    EXPECT_EQ(b.tooltip.toStdString(),
              MyMethod::windowOperationTitle(split_assist::assistToolbarOperationTag(b.tag, 0)));
  }
  EXPECT_EQ(toolbar.panelSize(),
            split_assist::assistToolbarFrames(1, static_cast<int>(area.oppositeArray.size())).panel);
  EXPECT_EQ(panels.toolbarPanel().frame().size, toolbar.panelSize());
  // Option: the move-only operations; Control (bring forward): a plain frame, untitled.
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  input.injectFlags(platform::kModifierOption);
  rt.advance(0.05);
  EXPECT_EQ(
      toolbar.choiceButtons().front().tooltip.toStdString(),
      MyMethod::windowOperationTitle(split_assist::assistToolbarOperationTag(toolbar.choiceButtons().front().tag, 1)));
  input.injectFlags(platform::kModifierControl);
  rt.advance(0.05);
  for (const auto& b : toolbar.choiceButtons()) EXPECT_TRUE(b.tooltip.isEmpty()) << b.tag;
  input.injectFlags(0);
  rt.advance(0.05);

  // The width toggle turns the area's alternative width on; it shows off then.
  ASSERT_TRUE(toolbar.altWidthButton().has_value());
  EXPECT_TRUE(toolbar.altWidthButton()->on);
  splitAssistMouse(toolbar, QEvent::MouseButtonRelease, toolbar.altWidthButton()->frame.center(), Qt::LeftButton,
                   Qt::NoButton);
  EXPECT_TRUE(assist->edgeAreas().front().dict.altWidth);
  EXPECT_FALSE(toolbar.altWidthButton()->on);
  EXPECT_EQ(beeps(), 0);

  // The icon panel offers the area below by an arrow; a click on it moves the assist there.
  split_assist::WOAssistIconPanelView& icon = panels.iconView();
  ASSERT_EQ(icon.nextButtons().size(), 1u);
  EXPECT_EQ(icon.nextButtons().front().edge, 3);
  EXPECT_EQ(icon.nextButtons().front().tooltip, split_assist::WOAssistIconPanelView::nextTooltipForEdge(3));
  const QRectF next = icon.nextButtons().front().frame;
  EXPECT_TRUE(QRectF(QPointF(0, 0), icon.size()).contains(next));
  EXPECT_FALSE(next.intersects(icon.iconButtonFrame()));
  splitAssistMouse(icon, QEvent::MouseButtonRelease, next.center(), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(assist->panelView().assistEdge, 3);
  input.injectFlags(platform::kModifierOption);
  rt.drain();
  EXPECT_EQ(assist->panelView().assistType, 0) << "no modifier counts while the panels glide";
  rt.advance(1.5);
  ASSERT_EQ(icon.nextButtons().size(), 1u);
  EXPECT_EQ(icon.nextButtons().front().edge, 1);
  // The toolbar now lies along a row.
  EXPECT_GT(panels.toolbarPanel().frame().size.width, panels.toolbarPanel().frame().size.height);
}

// Modifiers pressed as a chord arrive one by one: the toolbar and the preview follow only once they
// have rested for 50 ms, so the type passed through on the way never shows.
TEST_F(SplitAssistControllerTest, TheToolbarAndPreviewFollowTheModifiersOnceTheyRest) {
  store->set("FlagWindowOperationAssistMovement", platform::PlistValue::boolean(true));
  store->set("FlagWindowOperationAssistBringForward", platform::PlistValue::boolean(true));
  store->set("FlagWindowOperationAssistShowToolbar", platform::PlistValue::boolean(true));
  rt.drain();
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  split_assist::AssistPanels& panels = *assist->panels();
  ASSERT_TRUE(panels.toolbarPanel().isVisible());
  rt.advance(1.5);
  const split_assist::WOAssistToolbarPanelView& toolbar = panels.toolbarView();
  ASSERT_FALSE(toolbar.choiceButtons().empty());
  const auto title = [&] { return toolbar.choiceButtons().front().tooltip.toStdString(); };
  const auto titleFor = [&](int type) {
    return MyMethod::windowOperationTitle(
        split_assist::assistToolbarOperationTag(toolbar.choiceButtons().front().tag, type));
  };
  const std::string plain = title();
  ASSERT_EQ(plain, titleFor(0));
  const Rect preview = panels.oppositePanel().frame();

  // Control, then Option 30 ms later: bringing forward never reaches the toolbar or the outlines.
  const std::size_t outlines = assist->otherOppositeSidePanels().size();
  input.injectFlags(platform::kModifierControl);
  rt.drain();
  EXPECT_EQ(assist->panelView().assistType, 3) << "a Return now brings the window forward";
  EXPECT_EQ(title(), plain);
  rt.advance(0.03);
  input.injectFlags(platform::kModifierControl | platform::kModifierOption);
  rt.advance(0.03);  // past Control's 50 ms
  EXPECT_EQ(title(), plain);
  EXPECT_EQ(assist->otherOppositeSidePanels().size(), outlines);
  rt.advance(0.05);
  EXPECT_EQ(title(), plain);
  EXPECT_EQ(panels.oppositePanel().frame(), preview);

  // Option alone: moving only, the toolbar and the preview follow after the rest.
  input.injectFlags(platform::kModifierOption);
  rt.advance(0.04);
  EXPECT_EQ(title(), plain);
  EXPECT_EQ(panels.oppositePanel().frame(), preview);
  rt.advance(0.02);
  EXPECT_EQ(title(), titleFor(1));
  rt.advance(1.5);
  const auto selected = static_cast<platform::WindowNumber>(
      assist->arrangedCandidates()[static_cast<std::size_t>(assist->candidateSelection())].number);
  EXPECT_EQ(panels.oppositePanel().frame().size, frameOf(selected).size);
  input.injectFlags(0);
  assist->closeWindowOperationAssist();
}

// An armed thumbnail is drawn nearer in the list; its picture fills the preview only while the
// preview's magnify switch is on.
TEST_F(SplitAssistControllerTest, ThePreviewMagnifiesAnArmedThumbnailOnlyWithItsSwitchOn) {
  for (const bool on : {true, false}) {
    set("FlagWindowOperationAssistShowOppositeSideThumbnailMagnify", PlistValue::boolean(on));
    hotKey("Left");
    ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible()) << on;
    split_assist::AssistPanels& panels = *assist->panels();
    rt.advance(0.3);
    const QPointF first = panels.listView().itemFrame(0).center();
    splitAssistMouse(panels.listView(), QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(assist->windowOperationAssistArmed()) << on;
    EXPECT_EQ(panels.listView().magnified(), 0) << on;
    EXPECT_EQ(panels.oppositeView().magnified(), on);
    assist->closeWindowOperationAssist();
    rt.advance(0.5);
  }
}

// Once a window is chosen the preview shows its picture magnified (with the switch on) until the
// preview has faded with the assist.
TEST_F(SplitAssistControllerTest, ThePreviewIsMagnifiedOnceTheWindowIsChosen) {
  for (const bool on : {true, false}) {
    set("FlagWindowOperationAssistShowOppositeSideThumbnailMagnify", PlistValue::boolean(on));
    hotKey("Left");
    ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible()) << on;
    split_assist::AssistPanels& panels = *assist->panels();
    rt.advance(0.3);
    ASSERT_FALSE(panels.oppositeView().magnified());
    platform::sim::simEvents(desk()).injectKey(36, true);
    rt.drain();
    ASSERT_FALSE(model->runningWindowOperationAssist.load()) << "the half is full: the assist fades";
    EXPECT_TRUE(panels.oppositePanel().isVisible());
    EXPECT_EQ(panels.oppositeView().magnified(), on);
    rt.advance(1.0);
  }
}

TEST_F(SplitAssistControllerTest, APressArmsAThumbnailItsReleasePlacesItAndADragOffOrARightButtonLetsGo) {
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  split_assist::AssistPanels& panels = *assist->panels();
  split_assist::WOAssistPanelView& list = panels.listView();
  rt.advance(0.3);
  const Rect target = assist->edgeAreas().front().oppositeArray.front().rect;
  const QPointF second = list.itemFrame(1).center();

  // Resting on a thumbnail selects it; the icon panel and the toolbar follow it along the column.
  splitAssistMouse(list, QEvent::MouseMove, second, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(assist->candidateSelection(), 1);
  const double selectedMid = panels.listPanel().frame().minY() + list.selectedItemRect().midY();
  EXPECT_NEAR(panels.iconPanel().frame().midY(), selectedMid, 1);
  EXPECT_NEAR(panels.toolbarPanel().frame().midY(), selectedMid, 1);

  struct Case {
    const char* name;
    std::function<void(QPointF at)> after;  // what follows the press
    bool armed;
  };
  const std::vector<Case> cases = {
      {"a tremor of four points",
       [&](QPointF at) {
         splitAssistMouse(list, QEvent::MouseMove, at + QPointF(4, -4), Qt::NoButton, Qt::LeftButton);
       },
       true},
      {"a drag within the thumbnail",
       [&](QPointF at) {
         splitAssistMouse(list, QEvent::MouseMove, at + QPointF(12, 8), Qt::NoButton, Qt::LeftButton);
       },
       true},
      {"a drag off the thumbnail",
       [&](QPointF at) {
         splitAssistMouse(list, QEvent::MouseMove, at + QPointF(0, list.itemFrame(1).height()), Qt::NoButton,
                          Qt::LeftButton);
       },
       false},
      {"the right button dragged",
       [&](QPointF at) {
         splitAssistMouse(list, QEvent::MouseMove, at + QPointF(6, 6), Qt::NoButton, Qt::LeftButton | Qt::RightButton);
       },
       false},
  };
  for (const Case& c : cases) {
    splitAssistMouse(list, QEvent::MouseMove, second, Qt::NoButton, Qt::NoButton);
    splitAssistMouse(list, QEvent::MouseButtonPress, second, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(assist->windowOperationAssistArmed()) << c.name;
    EXPECT_EQ(list.magnified(), 1) << c.name;
    EXPECT_TRUE(panels.oppositeView().magnified()) << c.name;
    c.after(second);
    EXPECT_EQ(assist->windowOperationAssistArmed(), c.armed) << c.name;
    if (c.armed) continue;
    EXPECT_EQ(list.magnified(), -1) << c.name;
    const std::size_t before = assist->arrangedCandidates().size();
    splitAssistMouse(list, QEvent::MouseButtonRelease, second, Qt::LeftButton, Qt::NoButton);
    rt.drain();
    EXPECT_EQ(assist->arrangedCandidates().size(), before) << c.name << ": nothing placed";
  }

  // Armed from the cases above: the release places the thumbnail pressed.
  splitAssistMouse(list, QEvent::MouseMove, second, Qt::NoButton, Qt::NoButton);
  splitAssistMouse(list, QEvent::MouseButtonPress, second, Qt::LeftButton, Qt::LeftButton);
  const auto chosen = static_cast<platform::WindowNumber>(assist->arrangedCandidates()[1].number);
  splitAssistMouse(list, QEvent::MouseButtonRelease, second, Qt::LeftButton, Qt::NoButton);
  rt.drain();
  EXPECT_EQ(frameOf(chosen), target);
  EXPECT_FALSE(assist->windowOperationAssistArmed());
}

// The keys that opened an assist close it when pressed again: an operation's and a preset's alike.
// Once it has closed they are ordinary choices in an assist opened another way.
TEST_F(SplitAssistControllerTest, TheKeyThatOpenedTheAssistClosesItAndNoLaterOne) {
  WindowOperation::WindowPresets presets(*engine, *model, *prefs);
  engine->presets = &presets;
  const auto presetItem = [](const std::string& title, std::int64_t id, std::int32_t keyCode) {
    return PlistValue::dictionary(
        {{"title", PlistValue::string(title)},
         {"modeType", PlistValue::integer(0)},
         {"presetAllID", PlistValue::integer(id)},
         {"xType", PlistValue::integer(1)},
         {"yType", PlistValue::integer(1)},
         {"xValue", PlistValue::real(0)},
         {"yValue", PlistValue::real(0)},
         {"widthType", PlistValue::integer(3)},
         {"widthValue", PlistValue::real(50)},
         {"heightType", PlistValue::integer(3)},
         {"heightValue", PlistValue::real(100)},
         {"variableType", PlistValue::boolean(false)},
         {"shortcut", PlistValue::boolean(true)},
         {"hotkey",
          settings::HotKeyRecord::withKey(keyCode, platform::kModifierControl | platform::kModifierOption, "", "")
              .toPlist()}});
  };
  set("WindowOperationPresetDict",
      PlistValue::dictionary({{"all", PlistValue::array({presetItem("Left", 3, 18), presetItem("Other", 4, 19)})}}));
  set("WindowOperationHotKeyAssistWithPresetItemList", PlistValue::array({PlistValue::integer(3)}));
  engine->initializeUserDefaults(*store);
  presets.updateWindowOperationPresetHotKeyList();
  auto& keys = platform::sim::simHotKeys(desk());

  // The preset's key opens the assist; another preset's key beeps and leaves it; its own closes it.
  ASSERT_TRUE(keys.press("Zentile.hotkey.windowOperationPresetItem1"));
  rt.drain();
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  ASSERT_TRUE(keys.press("Zentile.hotkey.windowOperationPresetItem2"));
  rt.drain();
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(assist->windowOperationAssistPanelIsVisible());
  ASSERT_TRUE(keys.press("Zentile.hotkey.windowOperationPresetItem1"));
  rt.drain();
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_FALSE(assist->panels()->anyVisible());
  EXPECT_EQ(beeps(), 1);

  // Left opens it, Escape closes it; asked for beside a window in the right half, Left then
  // chooses the left half rather than closing that assist.
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  platform::sim::simEvents(desk()).injectKey(53, true);
  rt.advance(0.5);
  ASSERT_FALSE(assist->panels()->anyVisible());
  desk().setWindowFrame(windows[0][0], Rect(726, 25, 714, 804));
  rt.drain();
  assist->windowOperationAssistFromMenu();
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  hotKey("Left");
  EXPECT_TRUE(assist->windowOperationAssistPanelIsVisible());
  const split_assist::AssistEdgeEntry& area = assist->edgeAreas().at(static_cast<std::size_t>(assist->edgeSelection()));
  EXPECT_EQ(area.oppositeArray.at(static_cast<std::size_t>(area.oppositeSelection)).edge, 1u);
  // And the preset's key, which opened the first assist, is no close key of this one.
  ASSERT_TRUE(keys.press("Zentile.hotkey.windowOperationPresetItem1"));
  rt.drain();
  EXPECT_TRUE(assist->windowOperationAssistPanelIsVisible());
  EXPECT_EQ(beeps(), 2);
  assist->closeWindowOperationAssist();
  engine->presets = nullptr;
}

TEST_F(SplitAssistControllerTest, EscapeClosesAFullyShownAssistAtOnceAndOneStillFadingInFadesOut) {
  platform::sim::SimEvents& input = platform::sim::simEvents(desk());
  hotKey("Left");
  rt.advance(0.3);
  ASSERT_EQ(assist->panels()->listPanel().alphaValue(), 1.0);
  input.injectKey(53, true);
  rt.drain();
  EXPECT_FALSE(assist->panels()->anyVisible());

  // Half faded in: Escape fades it out from there; a click on it meanwhile ends it at once.
  hotKey("Left");
  split_assist::AssistPanels& panels = *assist->panels();
  rt.advance(0.06);
  const double shown = panels.listPanel().alphaValue();
  ASSERT_GT(shown, 0.1);
  ASSERT_LT(shown, 1.0);
  input.injectKey(53, true);
  rt.drain();
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_TRUE(assist->fadingOutWindowOperationAssist());
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  rt.advance(0.05);
  EXPECT_LT(panels.listPanel().alphaValue(), shown);
  EXPECT_TRUE(panels.listPanel().isVisible());
  const Rect list = MyMethod::convertRectFlipped(panels.listPanel().frame());
  input.injectClick(platform::Point{list.midX(), list.midY()});
  rt.drain();
  EXPECT_FALSE(panels.anyVisible());
  EXPECT_FALSE(assist->fadingOutWindowOperationAssist());
  EXPECT_FALSE(assist->windowOperationAssistTimersRunning());
}

TEST_F(SplitAssistControllerTest, TheAreasLeftFreeBesideTheChosenOneAreOutlinedAndFollowTheChoice) {
  store->set("FlagWindowOperationAssistQuarters", platform::PlistValue::boolean(true));
  store->set("FlagWindowOperationAssistBringForward", platform::PlistValue::boolean(true));
  rt.drain();
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  rt.advance(0.3);
  const auto& choices = assist->edgeAreas().front().oppositeArray;
  auto indexOf = [&](std::uint32_t edge) {
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (choices[i].edge == edge) return static_cast<int>(i);
    return -1;
  };
  const int topRight = indexOf(7), bottomRight = indexOf(8);
  ASSERT_GE(topRight, 0);
  ASSERT_GE(bottomRight, 0);

  // The top-right quarter chosen: the bottom-right one is outlined, fading in beneath the preview.
  assist->changeWindowOperationAssistOppositeSide(topRight, 0);
  std::vector<ui::Panel*> outlines = assist->otherOppositeSidePanels();
  ASSERT_EQ(outlines.size(), 1u);
  ui::Panel* outline = outlines.front();
  EXPECT_EQ(outline->frame(), MyMethod::convertRectFlipped(choices[static_cast<std::size_t>(bottomRight)].rect));
  EXPECT_LT(outline->level(), assist->panels()->oppositePanel().level());
  EXPECT_EQ(outline->alphaValue(), 0.0);
  rt.advance(0.3);
  EXPECT_EQ(outline->alphaValue(), 1.0);
  // Brought in line again with the choice unchanged, the outline stays as it is.
  assist->updateWindowOperationAssistOtherOppositeSide();
  ASSERT_EQ(assist->otherOppositeSidePanels(), std::vector<ui::Panel*>{outline});
  EXPECT_EQ(outline->alphaValue(), 1.0);
  // Turned round: the top-right quarter is outlined, the bottom-right outline fades out.
  assist->changeWindowOperationAssistOppositeSide(bottomRight, 0);
  outlines = assist->otherOppositeSidePanels();
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines.front()->frame(), MyMethod::convertRectFlipped(choices[static_cast<std::size_t>(topRight)].rect));
  EXPECT_TRUE(outline->isVisible());
  rt.advance(0.3);
  EXPECT_FALSE(outline->isVisible());
  outline = outlines.front();

  // Bringing forward places nothing: the outline fades out.
  platform::sim::simEvents(desk()).injectFlags(platform::kModifierControl);
  rt.advance(0.05);
  EXPECT_TRUE(assist->otherOppositeSidePanels().empty());
  EXPECT_TRUE(outline->isVisible());
  rt.advance(0.3);
  EXPECT_FALSE(outline->isVisible());
  platform::sim::simEvents(desk()).injectFlags(0);
  rt.advance(0.05);
  EXPECT_EQ(assist->otherOppositeSidePanels().size(), 1u);

  // Closing takes them down with the rest.
  assist->closeWindowOperationAssist();
  EXPECT_TRUE(assist->otherOppositeSidePanels().empty());
  EXPECT_FALSE(assist->windowOperationAssistTimersRunning());
}

TEST_F(SplitAssistControllerTest, ItsHotKeyHeldByAnotherProgramAtWakeUpStaysSwitchedOnAndIsTriedAgain) {
  const std::string id = "Zentile.hotkey.windowOperationAssist";
  auto registered = [&] {
    const auto all = platform::hotKeys().allHotKeys();
    return std::find(all.begin(), all.end(), id) != all.end();
  };
  store->set("FlagWindowOperationAssistShortCut", PlistValue::boolean(true));
  assist->updateHotKeyRegister("beginRecording", id);
  ASSERT_FALSE(registered());
  app::HotKeyRegistrar::takeRefusedHotKeys();
  const platform::KeyCombo combo{platform::kVK_ANSI_A, platform::kHotKeyControlKey | platform::kHotKeyOptionKey};
  platform::sim::simHotKeys(desk()).holdElsewhere(combo);
  assist->awakeFromOrvan();
  EXPECT_FALSE(registered());
  EXPECT_TRUE(store->boolForKey("FlagWindowOperationAssistShortCut"));
  const auto refused = app::HotKeyRegistrar::takeRefusedHotKeys();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].identifier, id);
  // Let go by the other program, the key is the assist's once tried again.
  platform::sim::simHotKeys(desk()).holdElsewhere(combo, false);
  assist->updateHotKeyRegister("enableShortCut", id);
  EXPECT_TRUE(registered());
  EXPECT_TRUE(store->boolForKey("FlagWindowOperationAssistShortCut"));
}

TEST_F(SplitAssistControllerTest, AShownTitleThatChangesIsTakenAgainWithTheThumbnails) {
  store->set("FlagWindowOperationWindowSnapAssistShowTitle", PlistValue::boolean(true));
  rt.drain();
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  const auto number = static_cast<platform::WindowNumber>(assist->arrangedCandidates()[1].number);
  desk().editWindow(number, [](platform::sim::Window& w) { w.title = "Renamed meanwhile"; });
  rt.advance(1.2);
  for (int i = 0; i < 8; ++i) {
    rt.runBackground();
    rt.drain();
  }
  EXPECT_EQ(assist->arrangedCandidates()[1].title, "Renamed meanwhile");
}

namespace {

// The assist on displays with separate spaces and Stage Manager on, every window of the scene a
// stage of its own: Alpha's front window on stage, the others in the strip.
class SplitAssistStageManagerTest : public EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    desk().setSeparateSpaces(true);
    platform::SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    windowManager = platform::SettingsStore::open("com.apple.WindowManager", o);
    windowManager->set("GloballyEnabled", platform::PlistValue::boolean(true));
    engine.reset();
    core::ModelEnvironment environment;
    environment.store = store;
    environment.windowManagerDomain = windowManager;
    model = std::make_unique<core::Model>(environment);
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *prefs);
    store->set("FlagWindowOperationWindowSnapAssistOnlyWindowOnCenterStage", platform::PlistValue::boolean(false));
    stage = &platform::sim::SimStageManager::attach(desk());
    std::vector<std::vector<platform::WindowNumber>> groups;
    for (const auto& app : windows)
      for (platform::WindowNumber w : app)
        if (w) groups.push_back({w});
    stage->setGroups(groups);
    stage->setEnabled(true);
    rt.advance(0.5);
    rt.drain();
    assist = std::make_unique<split_assist::WindowOperationAssistController>(*model, *prefs);
    assist->setEngine(engine.get());
    engine->splitAssist = assist.get();
    assist->awakeFromOrvan();
    rt.drain();
  }
  void TearDown() override {
    engine->splitAssist = nullptr;
    assist.reset();
    EngineScenarioTest::TearDown();
  }
  void hotKeyOpen() {
    hotKey("Left");
    for (int i = 0; i < 8; ++i) {
      rt.runBackground();
      rt.drain();
    }
  }
  platform::WindowNumber selected() {
    return static_cast<platform::WindowNumber>(
        assist->arrangedCandidates()[static_cast<std::size_t>(assist->candidateSelection())].number);
  }
  bool inStrip(platform::WindowNumber w) {
    return MyMethod::windowManagerWindowIsSideStage(static_cast<std::int32_t>(w));
  }
  int frontPid() {
    const auto f = platform::workspace().frontmostApplication();
    return f ? f->pid : 0;
  }

  std::shared_ptr<platform::SettingsStore> windowManager;
  platform::sim::SimStageManager* stage = nullptr;
  std::unique_ptr<split_assist::WindowOperationAssistController> assist;
};

}  // namespace

// A window placed from the strip is moved into the free half and brought onto the stage, and the
// application that was in front before has the front again.
TEST_F(SplitAssistStageManagerTest, AWindowPlacedFromTheStripComesOnStageAndTheFrontGoesBack) {
  ASSERT_TRUE(model->WindowManagerGloballyEnabled());
  const int before = frontPid();
  hotKeyOpen();
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  const platform::WindowNumber moved = selected();
  ASSERT_TRUE(inStrip(moved));
  platform::sim::simEvents(desk()).injectKey(36, true);
  for (int i = 0; i < 20; ++i) {
    rt.runBackground();
    rt.advance(0.05);
  }
  EXPECT_FALSE(inStrip(moved)) << "brought onto the stage";
  EXPECT_GE(frameOf(moved).minX(), 714) << frameOf(moved);
  EXPECT_EQ(frontPid(), before);
}

// Control only brings a window forward: one in the strip is brought onto the stage where it stands.
TEST_F(SplitAssistStageManagerTest, BroughtForwardAWindowInTheStripComesOnStageWhereItStands) {
  store->set("FlagWindowOperationAssistBringForward", platform::PlistValue::boolean(true));
  rt.drain();
  hotKeyOpen();
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  platform::sim::simEvents(desk()).injectFlags(platform::kModifierControl);
  rt.drain();
  ASSERT_EQ(assist->panelView().assistType, 3);
  const platform::WindowNumber raised = selected();
  ASSERT_TRUE(inStrip(raised));
  platform::sim::simEvents(desk()).injectKey(36, true);
  for (int i = 0; i < 20; ++i) {
    rt.runBackground();
    rt.advance(0.05);
  }
  EXPECT_FALSE(inStrip(raised));
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
}

// While the assist stands still its thumbnails are taken again, a window in the strip as the strip
// shows it: its picture is marked as no capture at its own size.
TEST_F(SplitAssistStageManagerTest, ThumbnailsOfStripWindowsAreTakenAgainAsTheStripShowsThem) {
  hotKeyOpen();
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  std::vector<double> before;
  for (const auto& c : assist->arrangedCandidates()) before.push_back(c.date);
  rt.advance(1.2);
  for (int i = 0; i < 8; ++i) {
    rt.runBackground();
    rt.drain();
  }
  const auto& after = assist->arrangedCandidates();
  ASSERT_EQ(after.size(), before.size());
  int fromStrip = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_GT(after[i].date, before[i]) << i;
    if (inStrip(static_cast<platform::WindowNumber>(after[i].number))) {
      EXPECT_TRUE(after[i].noImage) << i;
      ++fromStrip;
    }
  }
  EXPECT_GT(fromStrip, 0);
}
namespace {

// Moved to another area along the same axis, the strip stays where it was; the selection comes
// into view once the panels have glided there.
TEST_F(SplitAssistControllerTest, RearrangedAlongTheSameAxisTheStripKeepsItsPlace) {
  for (int i = 0; i < 10; ++i)
    desk().addWindow(beta, platform::sim::WindowSpec{"More " + std::to_string(i), Rect(760, 100 + 20 * i, 400, 300)});
  // A window in the middle third: free areas on its right and on its left, both columns.
  desk().setWindowFrame(windows[0][0], Rect(480, 25, 480, 805));
  rt.drain();
  assist->windowOperationAssist(
      *WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext));
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  ASSERT_EQ(assist->edgeAreas().size(), 2u);
  split_assist::WOAssistPanelView& list = assist->panels()->listView();
  ASSERT_FALSE(list.leadingEdgeRect().isEmpty()) << "the column scrolls";
  rt.advance(0.5);
  // Two wheel notches: the strip scrolled away from the selection.
  QWheelEvent wheel(QPointF(list.width() / 2, list.height() / 2), QPointF(), QPoint(), QPoint(0, -240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&list, &wheel);
  rt.advance(0.6);
  const double scrolled = list.scrollOffset();
  ASSERT_GT(scrolled, 0);
  const std::int64_t selected = assist->candidateSelection();
  assist->rearrangeWindowOperationAssist(std::nullopt);
  EXPECT_EQ(assist->panelView().assistEdge, assist->edgeAreas()[1].dict.edge);
  EXPECT_EQ(list.scrollOffset(), scrolled);
  EXPECT_EQ(assist->candidateSelection(), selected);
  rt.advance(1.5);
  const QRectF shown = list.itemFrame(static_cast<int>(selected));
  EXPECT_GE(shown.top(), 0);
  EXPECT_LE(shown.bottom(), list.height());
}

}  // namespace
