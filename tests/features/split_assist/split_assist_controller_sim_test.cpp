// The split assist behind the engine on the two-display scene: after a placing the free area and
// the candidates with their thumbnails, and the gathering's background jobs against windows that
// close and triggers that overtake one another.
#include <gtest/gtest.h>

#include "platform/sim/sim_window_server.h"
#include "tests/features/split_assist/split_assist_sim_fixture.h"

namespace {

using namespace split_assist_tests;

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

// A hot key's gathering takes the screen, before the window moves, only where its target will
// cover the others, and the rest once the gathering comes to the pictures, after the move: Beta 2,
// which the move covers, and Gamma 2 beside it both keep their own colour, Alpha 1 (moved over
// Beta 2 meanwhile) shows in neither.
TEST_F(SplitAssistControllerTest, AHotKeysMoveCoversNoneOfTheOtherWindowsPictures) {
  desk().setWindowImagesKeptWhole(false);
  const Rect target(0, 25, 714, 804);
  desk().setWindowFrame(windows[0][0], Rect(900, 100, 500, 300));
  desk().setWindowFrame(windows[1][1], Rect(100, 660, 400, 200));  // under the target, clear of Alpha 2
  desk().setWindowFrame(windows[2][1], Rect(900, 500, 400, 300));  // beside it
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  assist->holdPicturesUntilMove();
  gatherFor(windows[0][0]);
  EXPECT_EQ(rt.pendingBackground(), 0u) << "the gathering waits for the move's target";
  assist->holdAssistPicturesBeforeMove(target);
  desk().setWindowFrame(windows[0][0], target);
  settle();
  ASSERT_FALSE(assist->gatheringUnderWay());
  const auto shown = [&](platform::WindowNumber w) {
    for (const auto& c : assist->windowOperationAssistArray())
      if (c.number == n(w) && !c.preview.isNull()) return c.preview.pixel(c.preview.rect().center());
    return QRgb{0};
  };
  const auto own = [&](platform::WindowNumber w) {
    return platform::sim::SimWindowServer::syntheticColour(w, desk().window(w)->drawings).rgb();
  };
  for (platform::WindowNumber w : {windows[1][1], windows[2][1]}) {
    EXPECT_EQ(shown(w), own(w)) << w;
    EXPECT_NE(shown(w), own(windows[0][0])) << w;
  }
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

// Another program's menu (opened by the click that opened the assist) holds the keyboard: the
// assist stays open and takes the keyboard once the menu lets it go.
TEST_F(SplitAssistControllerTest, AKeyboardHeldElsewhereAsTheAssistOpensIsTakenOnceLetGo) {
  auto& input = platform::sim::simEvents(desk());
  input.setKeyboardGrabbedElsewhere(true);
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  rt.advance(1.0);
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  EXPECT_TRUE(model->runningWindowOperationAssist.load());
  input.setKeyboardGrabbedElsewhere(false);
  rt.advance(0.15);
  EXPECT_TRUE(platform::events().keyboardGrabbed());
  input.injectKey(53, true);
  rt.drain();
  EXPECT_FALSE(model->runningWindowOperationAssist.load());
  EXPECT_FALSE(platform::events().keyboardGrabbed());

  // Closed before the menu let go: it asks no more.
  input.setKeyboardGrabbedElsewhere(true);
  hotKey("Left");
  ASSERT_TRUE(assist->windowOperationAssistPanelIsVisible());
  assist->closeWindowOperationAssist();
  input.setKeyboardGrabbedElsewhere(false);
  rt.advance(1.0);
  EXPECT_FALSE(platform::events().keyboardGrabbed());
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
