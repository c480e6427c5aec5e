// The split assist behind the engine on the two-display scene: its strip's edge buttons, the
// toolbar, the icon panel and the preview, the pointer on the thumbnails, the keys that close it,
// the outlined free areas, its hot key held elsewhere, changed titles and Stage Manager's strip.
#include <gtest/gtest.h>

#include "tests/features/split_assist/split_assist_sim_fixture.h"

namespace {
using namespace split_assist_tests;
}  // namespace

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
