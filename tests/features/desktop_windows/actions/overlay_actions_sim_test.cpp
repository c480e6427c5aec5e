// The open overlay's actions on its selected window, with the real window operation engine on the
// simulated desktop (1440 x 900 with a 1920 x 1080 display to its right): every operation number
// the overlay places leaves the window where the engine leaves the focused window, with the same
// restore history; numbers it does not place are refused; display moves land where the engine's
// do and the item follows the window's display; a refused move leaves the item alone; send to
// front and minimise with its read-backs keep the overlay open, and under Stage Manager minimise
// presses the button of a window on stage only and refreshes its item twice; the cells' close
// buttons.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>

#include "core/displays/coordinate_flips.h"

#include "core/operations/operation_numbers.h"
#include "core/stage_manager/stage_manager.h"
#include "features/desktop_windows/actions/overlay_operations.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/keys.h"
#include "platform/sim/sim_stage_manager.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;
using platform::Rect;

class OverlayActionsSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    // Shared spaces: a frame set back by the test takes the window back to its display.
    scene().separateSpaces(false);
    scene().app("Editor", {{"Notes", kStart}, {"Draft", Rect{300, 200, 500, 300}}});
    scene().app("Viewer", {{"Photo", Rect{1600, 200, 500, 400}}});
  }
  void TearDown() override {
    delegate.reset();
    overlay.reset();
    engine.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.desktopWindowsController = overlay.get();
    return c;
  }
  void start() {
    makeModel();
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *preferences);
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
    overlay->setWindowOperationEngine(engine.get());
    engine->setDesktopWindows(engine->operationsMenuHooks, overlay.get());
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
    notes = windowTitled("Notes");
    editor = desk().window(notes)->pid;
  }
  platform::WindowNumber windowTitled(const std::string& title) {
    for (const auto& w : desk().stack())
      if (w.title == title) return w.number;
    return 0;
  }
  // Opens the overlay held (Option-Command-Tab) and selects the window `number`.
  void openOn(platform::WindowNumber number) {
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    rt.drain();
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyCycleWindows"));
    rt.drain();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
    select(number);
  }
  void select(platform::WindowNumber number) {
    for (std::size_t i = 0; i < overlay->items().size(); ++i)
      if (overlay->items()[i].number == static_cast<std::int32_t>(number)) overlay->setSelection(i);
  }
  void closeOverlay() {
    overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_Escape, true));
    events().injectFlags(0);
    rt.drain();
    ASSERT_FALSE(model->runningHotKeyCycleWindows.load());
  }
  const desktop_windows::DesktopWindowItem& selected() const { return overlay->items()[*overlay->selection()]; }
  Rect frame(platform::WindowNumber w) { return desk().window(w)->frame; }
  platform::PlistDictionary history(platform::WindowNumber w) {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    const auto& list = model->windowRectListDict();
    const auto it = list.find(std::to_string(w));
    return it == list.end() ? platform::PlistDictionary{} : it->second.toDictionary();
  }
  void forget() {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    model->windowRectListDict().clear();
    model->moveDisplayWindowRectListDict().clear();
  }
  int beeps() { return platform::sim::simUiServices(desk()).beepCount(); }

  const Rect kStart{100, 100, 600, 400};
  std::unique_ptr<WindowOperation::WindowOperationController> engine;
  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
  platform::WindowNumber notes = 0;
  int editor = 0;
};

TEST_F(OverlayActionsSimTest, EveryOperationNumberPlacesTheSelectionWhereTheEnginePlacesTheFocusedWindow) {
  start();
  std::vector<std::uint64_t> numbers;
  for (std::uint64_t n = 1; n < 300; ++n)
    if (desktop_windows::overlayPlacesOperation(n) && n != MyMethod::kOperationPresetRequest) numbers.push_back(n);
  ASSERT_GT(numbers.size(), 90u);
  int moved = 0;
  for (const std::uint64_t n : numbers) {
    SCOPED_TRACE(n);
    desk().setWindowFrame(notes, kStart);
    forget();
    desk().activateApp(editor);
    desk().focusWindow(notes);
    rt.drain();
    engine->resizeRepositionWindow(WindowOperation::NumberSender{n});
    const Rect byEngine = frame(notes);
    const platform::PlistDictionary engineHistory = history(notes);

    desk().setWindowFrame(notes, kStart);
    forget();
    openOn(notes);
    // Through the engine's entry, as hot keys and gestures reach it while the overlay is open.
    EXPECT_TRUE(engine->resizeRepositionWindow(WindowOperation::NumberSender{n}));
    EXPECT_EQ(frame(notes), byEngine);
    EXPECT_EQ(history(notes), engineHistory);
    EXPECT_TRUE(model->runningHotKeyCycleWindows.load()) << "the overlay stays open";
    if (byEngine != kStart) {
      ++moved;
      EXPECT_EQ(selected().rect, byEngine) << "the item records the new frame";
    }
    closeOverlay();
  }
  EXPECT_GT(moved, 80);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(OverlayActionsSimTest, KeysPlaceAndNumbersTheOverlayDoesNotPlaceAreRefused) {
  start();
  openOn(notes);
  // Keypad 4 (left half) and Shift with the maximise key (move to the centre, same size).
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_ANSI_Keypad4, true)));
  EXPECT_EQ(frame(notes), (Rect{0, 25, 714, 804}));
  EXPECT_EQ(WindowOperation::recordRect(history(notes), "rect"), kStart);
  for (const std::uint64_t n : {31u, 45u, 59u, 111u, 20u, 10000001u}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(overlay->resizeRepositionWindow(WindowOperation::NumberSender{n}));
  }
  WindowOperation::ResizeRepositionRequest snap;
  snap.type = 1;
  EXPECT_FALSE(overlay->resizeRepositionWindow(&snap));
  EXPECT_EQ(frame(notes), (Rect{0, 25, 714, 804}));
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
}

TEST_F(OverlayActionsSimTest, DisplayMovesGoWhereTheEngineMovesAndTheItemFollowsTheWindow) {
  start();
  struct Case {
    int code;
    std::string identifier;
  };
  const Case cases[] = {{14, "Zentile.hotkey.windowOperationNextMoveCenter"},
                        {1, "Zentile.hotkey.windowOperationNext"},
                        {4, "Zentile.hotkey.windowOperationNextMaximize"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    desk().setWindowFrame(notes, kStart);
    forget();
    desk().activateApp(editor);
    desk().focusWindow(notes);
    rt.advance(1.0);  // the window tracking sees it back on the main display
    rt.drain();
    engine->preMoveWindowBetweenDisplays(WindowOperation::HotKeySender{c.identifier});
    const Rect byEngine = frame(notes);
    ASSERT_GE(byEngine.origin.x, 1440) << "on the right display";

    desk().setWindowFrame(notes, kStart);
    forget();
    openOn(notes);
    const std::int32_t here = selected().windowScreenID;
    EXPECT_TRUE(overlay->moveWindowBetweenDisplays(WindowOperation::NumberSender{std::uint64_t(c.code)}));
    EXPECT_EQ(frame(notes), byEngine);
    EXPECT_NE(selected().windowScreenID, here);
    EXPECT_EQ(selected().windowScreenIndex, 2u);
    EXPECT_EQ(selected().currentDisplay, 0);
    // Back again: the frame it had before it left.
    if (c.code == 1) {
      EXPECT_TRUE(overlay->moveWindowBetweenDisplays(WindowOperation::NumberSender{2}));
      EXPECT_EQ(frame(notes), kStart);
      EXPECT_EQ(selected().windowScreenID, here);
    }
    closeOverlay();
  }
  // A window the application keeps where it is stays filed under its display.
  desk().setWindowFrame(notes, kStart);
  desk().editWindow(notes, [](platform::sim::Window& w) { w.fullScreen = false; });
  openOn(notes);
  const std::int32_t here = selected().windowScreenID;
  EXPECT_TRUE(overlay->moveWindowBetweenDisplays(WindowOperation::MenuItemSender{1000}))
      << "its own display: nothing to do";
  EXPECT_FALSE(overlay->moveWindowBetweenDisplays(WindowOperation::MenuItemSender{1005})) << "no such display";
  EXPECT_EQ(selected().windowScreenID, here);
}

TEST_F(OverlayActionsSimTest, SendToFrontMinimiseAndRestoreKeepTheOverlayOpen) {
  store->set("FlagHotKeyCycleWindowsReorderAfterAction", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsReorderAfterSendToFront", PlistValue::boolean(true));
  start();
  openOn(notes);
  // The editor's window behind the other one in the grid.
  const auto rank = [this](platform::WindowNumber w) {
    for (std::size_t i = 0; i < overlay->items().size(); ++i)
      if (overlay->items()[i].number == static_cast<std::int32_t>(w)) return i;
    return overlay->items().size();
  };
  const platform::WindowNumber other = windowTitled("Draft");
  const platform::WindowNumber draft = rank(notes) < rank(other) ? other : notes;
  const platform::WindowNumber front = draft == notes ? other : notes;
  select(draft);
  EXPECT_TRUE(overlay->hotKeyCycleWindowsSendWindowToFront());
  rt.drain();
  EXPECT_EQ(desk().frontmostPid(), editor);
  for (const auto& w : desk().stack())
    if (w.pid == editor) {
      EXPECT_EQ(w.number, draft) << "the editor's front window";
      break;
    }
  EXPECT_TRUE(overlay->overlayState().hotKeyCycleWindowsSendToFrontFlag);
  rt.advance(0.5);
  rt.drain();
  EXPECT_LT(rank(draft), rank(front)) << "re-sorted: in front";
  EXPECT_EQ(selected().number, static_cast<std::int32_t>(draft));

  // Minimise: confirmed by reading the attribute back; restoring brings it back.
  EXPECT_TRUE(overlay->hotKeyCycleWindowsMinimizeWindow());
  EXPECT_TRUE(desk().window(draft)->minimized);
  EXPECT_TRUE(selected().minimized);
  EXPECT_TRUE(overlay->hotKeyCycleWindowsMinimizeWindow());
  EXPECT_FALSE(desk().window(draft)->minimized);
  EXPECT_FALSE(selected().minimized);
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(beeps(), 0);
}

// Under Stage Manager: the left half leaves the strip's room; minimising a window off stage (in the
// strip) is refused and leaves it alone;
// a window on stage has its minimise button pressed without read-backs and its item keeps no
// minimised mark; a send to front refreshes the item 0.35 s and again 1.0 s after it.
TEST_F(OverlayActionsSimTest, UnderStageManagerMinimiseSparesTheStripAndRefreshesComeTwice) {
  // Stage Manager needs displays with separate spaces; the window manager's setting says it is on.
  scene().separateSpaces(true);
  windowManager->set("GloballyEnabled", PlistValue::boolean(true));
  platform::sim::SimStageManager& stageManager = platform::sim::SimStageManager::attach(desk());
  start();
  // Notes on stage, Draft in the strip beside it.
  const platform::WindowNumber draft = windowTitled("Draft");
  stageManager.setGroups({{notes}, {draft}, {windowTitled("Photo")}});
  stageManager.setEnabled(true);
  rt.advance(0.5);
  rt.drain();
  ASSERT_TRUE(model->WindowManagerGloballyEnabled());
  ASSERT_TRUE(MyMethod::windowManagerWindowIsSideStage(static_cast<std::int32_t>(draft)));
  ASSERT_FALSE(MyMethod::windowManagerWindowIsSideStage(static_cast<std::int32_t>(notes)));

  // The left half leaves the strip its room, as the engine leaves it for the focused window.
  desk().activateApp(editor);
  desk().focusWindow(notes);
  rt.drain();
  engine->resizeRepositionWindow(WindowOperation::NumberSender{MyMethod::kOperationLeft});
  const Rect byEngine = frame(notes);
  EXPECT_GT(byEngine.origin.x, 100) << "room for the strip";
  desk().setWindowFrame(notes, kStart);
  forget();
  openOn(notes);
  EXPECT_TRUE(engine->resizeRepositionWindow(WindowOperation::NumberSender{MyMethod::kOperationLeft}));
  EXPECT_EQ(frame(notes), byEngine);

  select(draft);
  EXPECT_FALSE(overlay->hotKeyCycleWindowsMinimizeWindow()) << "off stage: refused (the caller beeps)";
  EXPECT_FALSE(desk().window(draft)->minimized);

  select(notes);
  const std::size_t logged = desk().log().size();
  EXPECT_TRUE(overlay->hotKeyCycleWindowsMinimizeWindow());
  EXPECT_TRUE(desk().window(notes)->minimized) << "its minimise button was pressed";
  EXPECT_FALSE(selected().minimized) << "kept: the window went to the strip";
  const auto entries = desk().log().entries();
  for (std::size_t i = logged; i < entries.size(); ++i)
    EXPECT_EQ(entries[i].text.find("AXMinimized"), std::string::npos) << "the attribute is not written";

  // Send to front brings the strip's window forward; its item is refreshed twice.
  select(draft);
  const double sent = platform::runtime().wallClock();
  EXPECT_TRUE(overlay->hotKeyCycleWindowsSendWindowToFront());
  rt.advance(0.4);
  rt.drain();
  select(draft);
  EXPECT_NEAR(selected().date, sent + 0.35, 0.02);
  rt.advance(0.7);
  rt.drain();
  select(draft);
  EXPECT_NEAR(selected().date, sent + 1.0, 0.02);
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
}

// The overlay takes the keyboard back from another window at most once in half a second; a
// window it sends to the front takes the keyboard on purpose, so the loss after that is taken back
// at once, as is the first one after it shows again.
TEST_F(OverlayActionsSimTest, ASendToFrontOrAnOpeningEndsTheQuietTimeOfTheKeyboardsTakeBack) {
  start();
  QWidget other;
  other.resize(50, 50);
  const auto gridKey = [this] { return overlay->panels().gridPanel()->isActiveWindow(); };
  // The offscreen windows take the keyboard as each shows (the preview last): the grid is given it.
  const auto openShown = [&] {
    openOn(notes);
    rt.advance(0.5);  // past the opening's delay
    rt.drain();
    overlay->panels().gridPanel()->activateWindow();
    QApplication::processEvents();
  };
  openShown();
  // Another window of the test's takes the keyboard; the check runs within 0.15 s.
  const auto loseKeyboard = [&] {
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    rt.advance(0.2);
    rt.drain();
    QApplication::processEvents();
  };
  ASSERT_TRUE(gridKey());
  loseKeyboard();
  ASSERT_TRUE(gridKey()) << "taken back";
  ASSERT_TRUE(overlay->hotKeyCycleWindowsMakeKeyDate());
  loseKeyboard();
  EXPECT_FALSE(gridKey()) << "not again within half a second";
  overlay->panels().gridPanel()->activateWindow();
  QApplication::processEvents();

  rt.advance(0.6);
  rt.drain();
  loseKeyboard();
  ASSERT_TRUE(gridKey());
  // The viewer, not the active application, is activated with its window.
  select(windowTitled("Photo"));
  ASSERT_NE(desk().frontmostPid(), desk().window(windowTitled("Photo"))->pid);
  ASSERT_TRUE(overlay->hotKeyCycleWindowsSendWindowToFront());
  EXPECT_FALSE(overlay->hotKeyCycleWindowsMakeKeyDate());
  loseKeyboard();
  EXPECT_TRUE(gridKey()) << "taken back within half a second of the last time";

  closeOverlay();
  openShown();
  EXPECT_FALSE(overlay->hotKeyCycleWindowsMakeKeyDate()) << "forgotten at the opening";
  loseKeyboard();
  EXPECT_TRUE(gridKey());
  closeOverlay();
}

// The move-pointer hot key while the overlay is open: with its setting on, the selection is
// activated, the overlay closes and the pointer lands on the centre of the window's part on its
// display; with it off the pointer goes to the grid's centre and the overlay stays.
TEST_F(OverlayActionsSimTest, MovePointerKeyActivatesTheSelectionAndGoesToItsVisibleCentre) {
  store->set("MoveMouseCursorVelocity", PlistValue::real(0));
  start();
  const platform::WindowNumber draft = windowTitled("Draft");
  struct Case {
    const char* name;
    Rect frame;
    platform::Point pointer;
  };
  const Case cases[] = {
      {"inside its display", Rect{300, 200, 500, 300}, {550, 350}},
      {"partly off its display's left edge", Rect{-200, 200, 500, 300}, {150, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    desk().setWindowFrame(draft, c.frame);
    desk().activateApp(desk().window(windowTitled("Photo"))->pid);
    events().injectMove({1000, 800});
    rt.drain();
    openOn(draft);
    ASSERT_EQ(selected().number, static_cast<std::int32_t>(draft));
    delegate->moveMouseCursor(nullptr);
    events().injectFlags(0);
    rt.advance(1.0);
    rt.drain();
    EXPECT_FALSE(model->runningHotKeyCycleWindows.load()) << "the overlay closed";
    EXPECT_EQ(desk().frontmostPid(), editor);
    EXPECT_EQ(platform::events().pointerLocation(), c.pointer);
  }
}

TEST_F(OverlayActionsSimTest, MovePointerKeyWithItsSettingOffGoesToTheGridCentre) {
  store->set("MoveMouseCursorVelocity", PlistValue::real(0));
  store->set("FlagMoveMouseCursorWorkWithDesktopWindows", PlistValue::boolean(false));
  start();
  events().injectMove({5, 5});
  rt.drain();
  openOn(windowTitled("Draft"));
  const std::optional<platform::Point> centre = overlay->hotKeyCycleWindowsCenterPoint();
  ASSERT_TRUE(centre.has_value());
  delegate->moveMouseCursor(nullptr);
  rt.advance(1.0);
  rt.drain();
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load()) << "the overlay stays open";
  EXPECT_EQ(platform::events().pointerLocation(), *centre);
  // The grid panel's frame is bottom-left: the pointer lies within it, in whole points.
  const Rect panel = MyMethod::convertRectFlipped(overlay->hotKeyCycleWindowsPanel()->frame());
  EXPECT_TRUE(platform::rectContainsPoint(panel, *centre)) << panel.origin.x << "," << panel.origin.y;
  EXPECT_EQ(centre->x, std::floor(centre->x));
  EXPECT_NEAR(centre->x, panel.origin.x + panel.size.width / 2, 20);
  closeOverlay();
}

}  // namespace

namespace {

// The cells' close buttons: shown on the selected cell under the pointer; a click closes its
// window and the grid keeps its cells in place, so that the cell sliding under the pointer shows
// its button at once and the next click, without a move, closes that one too; the grid is laid out
// again only when the pointer leaves it. Closing the last window closes the overlay.
class OverlayCloseButtonSimTest : public OverlayActionsSimTest {
 protected:
  QWidget* grid() const { return overlay->panels().collectionView(); }
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent e(type, at, grid()->mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(grid(), &e);
  }
  void click(QPointF at) {
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    rt.drain();
  }
  void enterGrid(QPointF at) {
    QEnterEvent e(at, at, grid()->mapToGlobal(at));
    QApplication::sendEvent(grid(), &e);
    rt.advance(0.02);  // the inside flag settles
    rt.drain();
  }
  desktop_windows::DWCollectionViewItemView* cell(std::size_t index) const {
    return overlay->panels().collectionView()->itemView(*overlay->items()[index].indexPath);
  }
  // The centre of the first cell's close button, in the grid.
  QPointF firstCloseButton() const {
    const auto* c = cell(0);
    return c->closeButtonFrame().center() + QPointF(c->geometry().topLeft());
  }
};

TEST_F(OverlayCloseButtonSimTest, ClicksOnTheCloseButtonCloseWindowAfterWindowUntilThePointerLeaves) {
  store->set("FlagHotKeyCycleWindowsShowCloseButton", PlistValue::boolean(true));
  start();
  openOn(notes);
  rt.advance(0.5);
  rt.drain();
  ASSERT_EQ(overlay->items().size(), 3u);
  const QPointF button = firstCloseButton();
  EXPECT_FALSE(cell(0)->closeButtonShown()) << "not before the pointer is over it";
  enterGrid(button);
  mouse(QEvent::MouseMove, button);
  ASSERT_EQ(*overlay->selection(), 0u) << "the pointer selected the first cell";
  EXPECT_TRUE(cell(0)->closeButtonShown());
  EXPECT_FALSE(cell(1)->closeButtonShown());

  // A press that leaves the button before its release closes nothing.
  const std::int32_t first = overlay->items()[0].number;
  mouse(QEvent::MouseButtonPress, button, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, button + QPointF(60, 60), Qt::LeftButton);
  rt.drain();
  EXPECT_TRUE(desk().window(static_cast<platform::WindowNumber>(first)).has_value());
  ASSERT_EQ(overlay->items().size(), 3u);

  const platform::Rect panelBefore = overlay->panels().gridPanel()->frame();
  click(button);
  EXPECT_FALSE(desk().window(static_cast<platform::WindowNumber>(first)).has_value()) << "closed";
  ASSERT_EQ(overlay->items().size(), 2u);
  EXPECT_TRUE(overlay->overlayState().hotKeyCycleWindowsCloseButtonFlag);
  EXPECT_TRUE(overlay->overlayState().hotKeyCycleWindowsCloseButtonMouseFlag);
  EXPECT_EQ(*overlay->selection(), 0u);
  EXPECT_TRUE(cell(0)->closeButtonShown()) << "the cell now under the pointer shows its button at once";
  rt.advance(0.3);
  rt.drain();
  EXPECT_FALSE(overlay->overlayState().hotKeyCycleWindowsCloseButtonMouseFlag) << "a quarter second later";
  rt.advance(1.0);
  rt.drain();
  EXPECT_EQ(overlay->panels().gridPanel()->frame(), panelBefore) << "no layout pass while the pointer is in";

  // The second click, at the same place, closes the next window.
  const std::int32_t second = overlay->items()[0].number;
  click(button);
  EXPECT_FALSE(desk().window(static_cast<platform::WindowNumber>(second)).has_value());
  ASSERT_EQ(overlay->items().size(), 1u);
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_EQ(beeps(), 0);

  // Leaving the grid lays it out again for the one window left.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(grid(), &leave);
  rt.advance(1.0);
  rt.drain();
  EXPECT_FALSE(overlay->overlayState().hotKeyCycleWindowsCloseButtonFlag);
  EXPECT_LT(overlay->panels().gridPanel()->frame().size.width, panelBefore.size.width);

  // Closing the last window closes the overlay.
  enterGrid(firstCloseButton());
  mouse(QEvent::MouseMove, firstCloseButton());
  ASSERT_TRUE(cell(0)->closeButtonShown());
  const std::int32_t third = overlay->items()[0].number;
  click(firstCloseButton());
  EXPECT_FALSE(desk().window(static_cast<platform::WindowNumber>(third)).has_value());
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
}

}  // namespace
