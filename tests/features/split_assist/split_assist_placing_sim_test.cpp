// The split assist behind the engine on the two-display scene: what the open assist reads again,
// a placement by Return or a click and the assist going on, every way out, the modifiers, the
// panels' order and fade, the keys and T after a snap, and candidates that close or come forward.
#include <gtest/gtest.h>

#include "tests/features/split_assist/split_assist_sim_fixture.h"

namespace {
using namespace split_assist_tests;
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
