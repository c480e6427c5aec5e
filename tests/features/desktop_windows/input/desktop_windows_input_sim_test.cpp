// The open overlay's pointer input on the simulated desktop with two displays: a right-button "U"
// drawn over the grid reaches the maximise operation through the main display's background, a
// plain right click there selects the thumbnail under the pointer and opens its menu, "D" closes;
// the wheel over a grid that fits steps the selection; a trackpad pinch asks for the custom frame
// and a swipe down closes; the menu-bar gesture pauses the wheel for a moment; the tweak overlay
// (its calls made here as it will make them) takes the selected window and gives it back; the real
// tweak overlay, opened from here, swallows a press on the overlay's panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "tests/app/app_delegate_fixture.h"
#include "ui/gesture_tooltip_panel.h"

namespace {

using platform::PlistValue;

class DesktopWindowsInputSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    scene().app("Editor",
                {{"Notes", platform::Rect{100, 100, 600, 400}}, {"Draft", platform::Rect{200, 150, 500, 300}}});
    scene().app("Viewer", {{"Photo", platform::Rect{300, 200, 500, 400}}});
    store->set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true));
  }
  void TearDown() override {
    delegate.reset();
    tweak.reset();
    overlay.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.desktopWindowsController = overlay.get();
    if (tweak) c.windowOperationTweakController = tweak.get();
    return c;
  }
  // Starts Zentile and opens a kept overlay with Option-Command-Tab.
  void open() {
    makeModel();
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(*model, *preferences);
    overlay->popUpItemMenu = [this](QMenu&, QPoint) { ++menus; };
    if (withTweak) {
      // The tweak overlay, wired to the overlay as the program wires it.
      tweak = std::make_unique<tweak::WindowOperationTweakController>(*model, *preferences);
      tweak->setDesktopWindows(overlay.get());
    }
    makeDelegate();
    if (tweak) {
      tweak->setShellServices(delegate->shellServices());
      tweak->awakeFromOrvan();
    }
    delegate->applicationDidFinishLaunching();
    rt.drain();
    rt.advance(2.0);
    rt.drain();
    events().injectFlags(platform::kModifierOption | platform::kModifierCommand);
    rt.drain();
    ASSERT_TRUE(hotKeys().press("Zentile.hotkey.hotKeyCycleWindows"));
    rt.drain();
    events().injectFlags(0);
    rt.drain();
    ASSERT_TRUE(model->runningHotKeyCycleWindows.load());
  }
  QWidget* grid() { return overlay->panels().collectionView(); }
  // The centre of item `i`'s cell in the grid.
  QPointF cellCentre(std::size_t i) {
    const auto& path = overlay->items()[i].indexPath;
    return QRectF(overlay->panels().collectionView()->itemView(*path)->geometry()).center();
  }
  // A right-button stroke over the grid from `from` through `points`, in the grid's coordinates.
  void rightStroke(QPointF from, const std::vector<QPointF>& points) {
    std::uint64_t ms = 1000;
    auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
      QMouseEvent e(type, p, grid()->mapToGlobal(p), button, buttons, Qt::NoModifier);
      e.setTimestamp(ms += 50);
      QApplication::sendEvent(grid(), &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::RightButton, Qt::RightButton);
    for (const QPointF& p : points) send(QEvent::MouseMove, p, Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, points.empty() ? from : points.back(), Qt::RightButton, Qt::NoButton);
    rt.drain();
  }
  std::string selectedTitle() const {
    const auto s = overlay->selection();
    return s ? overlay->items()[*s].title.value_or("?") : "none";
  }

  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
  bool withTweak = false;
  std::unique_ptr<tweak::WindowOperationTweakController> tweak;
  int menus = 0;
};

TEST_F(DesktopWindowsInputSimTest, RightButtonGesturesOverTheGridReachTheirActions) {
  store->set("FlagHotKeyCycleWindowsMouseGesture", PlistValue::boolean(true));
  open();
  const QPointF start = cellCentre(0);
  // "U": the maximise operation, which refuses until windows are placed from here: the beep says
  // it was asked.
  const int beeps = ui().beepCount();
  rightStroke(start, {start - QPointF(0, 20), start - QPointF(0, 40)});
  EXPECT_EQ(ui().beepCount(), beeps + 1);
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_GT(overlay->overlayState().hotKeyCycleWindowsMouseGestureTimestamp, 0) << "the gesture's time is kept";
  ASSERT_TRUE(overlay->gestureTooltip());
  EXPECT_TRUE(overlay->gestureTooltip()->text().contains(QChar(0x2191)))
      << overlay->gestureTooltip()->text().toStdString();

  // A plain right click on another thumbnail selects it and opens its menu.
  const std::string before = selectedTitle();
  const std::size_t other = overlay->selection() == std::size_t{1} ? 2 : 1;
  rightStroke(cellCentre(other), {});
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(selectedTitle(), overlay->items()[other].title.value_or("?"));
  EXPECT_NE(selectedTitle(), before);

  rt.advance(0.1);  // the menu's close settles
  rt.drain();
  // "D" closes the overlay.
  rightStroke(start, {start + QPointF(0, 20), start + QPointF(0, 40)});
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
}

TEST_F(DesktopWindowsInputSimTest, TheWheelOverAFittingGridStepsTheSelection) {
  open();
  ASSERT_EQ(overlay->items().size(), 3u);
  overlay->setSelection(0);
  auto wheel = [this](int notches, std::uint64_t ms) {
    const QPointF p = cellCentre(0);
    QWheelEvent e(p, grid()->mapToGlobal(p), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    e.setTimestamp(ms);
    QApplication::sendEvent(grid(), &e);
    rt.drain();
  };
  wheel(-1, 1000);  // towards the user: forward
  EXPECT_EQ(overlay->selection(), std::size_t{1});
  wheel(-1, 1100);
  wheel(-1, 1200);  // held at the last item while the turn goes on
  EXPECT_EQ(overlay->selection(), std::size_t{2});
  wheel(-1, 2000);  // after a pause it wraps
  EXPECT_EQ(overlay->selection(), std::size_t{0});
  wheel(1, 3000);
  EXPECT_EQ(overlay->selection(), std::size_t{2});
}

TEST_F(DesktopWindowsInputSimTest, TrackpadGesturesOverTheOverlayActOnTheSelection) {
  store->set("FlagHotKeyCycleWindowsTrackpadGesture", PlistValue::boolean(true));
  open();
  auto gesture = [this](platform::EventType type, double amount, double dx, double dy) {
    platform::Event e;
    e.type = type;
    e.magnification = type == platform::EventType::Magnify ? amount : 0;
    e.rotation = type == platform::EventType::Rotate ? amount : 0;
    e.deltaX = dx, e.deltaY = dy;
    e.windowNumber = overlay->panels().gridPanel()->windowNumber();
    e.targetPid = platform::sim::SimDesktop::kOwnPid;
    events().inject(e);
    rt.drain();
  };
  const int beeps = ui().beepCount();
  gesture(platform::EventType::Magnify, 0.15, 0, 0);
  EXPECT_EQ(ui().beepCount(), beeps);
  gesture(platform::EventType::Magnify, 0.15, 0, 0);  // past 0.2: the custom frame, refused for now
  EXPECT_EQ(ui().beepCount(), beeps + 1);
  gesture(platform::EventType::Magnify, 0.5, 0, 0);  // the same pinch goes on: nothing more
  EXPECT_EQ(ui().beepCount(), beeps + 1);
  rt.advance(1.1);
  rt.drain();
  gesture(platform::EventType::Magnify, -0.3, 0, 0);  // a second after, the next pinch counts
  EXPECT_EQ(ui().beepCount(), beeps + 2);
  // A swipe down closes the overlay.
  gesture(platform::EventType::Swipe, 0, 0, -1);
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
}

TEST_F(DesktopWindowsInputSimTest, AMenuBarScrollPausesTheWheelAndHoldsItsEnd) {
  open();
  overlay->setSelection(0);
  desktop_windows::DWScrollEvent up;
  up.deltaY = 1;
  up.timestamp = 10.0;
  // The menu bar scrolled up with the selection on the first item: the wheel is paused for 0.1 s
  // and then takes the scroll as a turn held at the first item.
  overlay->hotKeyCycleWindowsMouseOperation(1.0, 10.0, true);
  EXPECT_FALSE(overlay->hotKeyCycleWindowsScrollWheel(up, false, false));
  rt.advance(0.15);
  rt.drain();
  up.timestamp = 10.1;
  EXPECT_TRUE(overlay->hotKeyCycleWindowsScrollWheel(up, false, false));
  EXPECT_EQ(overlay->selection(), std::size_t{0}) << "no wrap to the last item";
}

TEST_F(DesktopWindowsInputSimTest, TheTweakOverlayTakesTheSelectedWindowAndGivesItBack) {
  open();
  overlay->setSelection(0);
  const auto& item = overlay->items()[0];
  const std::int32_t number = item.number;
  const platform::Rect frame = item.rect;
  ASSERT_TRUE(item.screenListArray && item.screenListArray->size() == 2);
  const std::int32_t otherDisplay = (*item.screenListArray)[1].screenID;
  ASSERT_NE(otherDisplay, item.windowScreenID);

  const auto record = overlay->hotKeyCycleWindowsShowWindowOperationTweak();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->windowID, number);
  EXPECT_EQ(record->windowRect, frame) << "the window's frame, read after the raise";
  EXPECT_EQ(record->screenListArray.size(), 2u);
  // Still open, but invisible and deaf: no key monitor, the grid transparent; a second hand-over
  // is refused.
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  EXPECT_FALSE(overlay->hotKeyCycleWindowsKeyDownUpLocalEventMonitorInstalled());
  EXPECT_EQ(overlay->panels().gridPanel()->alphaValue(), 0.0);
  EXPECT_FALSE(overlay->panels().gridPanel()->ignoresMouseEvents()) << "a press there falls on the overlay";
  EXPECT_FALSE(overlay->hotKeyCycleWindowsShowWindowOperationTweak());

  // The tweak moved it to the other display: the item follows, and the overlay comes back.
  overlay->hotKeyCycleWindowsCloseWindowOperationTweak(static_cast<std::uint32_t>(number),
                                                       platform::Rect{1500, 50, 700, 500}, otherDisplay);
  const auto moved = std::find_if(overlay->items().begin(), overlay->items().end(),
                                  [number](const auto& i) { return i.number == number; });
  ASSERT_NE(moved, overlay->items().end());
  const auto& after = *moved;
  EXPECT_EQ(after.rect, (platform::Rect{1500, 50, 700, 500}));
  EXPECT_EQ(after.windowScreenID, otherDisplay);
  EXPECT_EQ(after.windowScreenIndex, 2u);
  EXPECT_EQ(after.currentDisplay, 0);
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDownUpLocalEventMonitorInstalled());
  EXPECT_EQ(overlay->panels().gridPanel()->alphaValue(), 1.0);
  EXPECT_FALSE(overlay->panels().gridPanel()->ignoresMouseEvents());

  // Closed while the tweak works: its return only completes the close.
  ASSERT_TRUE(overlay->hotKeyCycleWindowsShowWindowOperationTweak());
  overlay->closeHotKeyCycleWindows();
  rt.drain();
  overlay->hotKeyCycleWindowsCloseWindowOperationTweak(static_cast<std::uint32_t>(number), platform::Rect{}, -1);
  rt.drain();
  EXPECT_FALSE(model->runningHotKeyCycleWindows.load());
  EXPECT_FALSE(overlay->hotKeyCycleWindowsKeyDownUpLocalEventMonitorInstalled());
}

// The tweak moved the selected window, with a sheet hanging below it, to the other display: as the
// overlay comes back the preview shows again behind the grid at the new frame, the item's rect takes
// the sheet in, its display number says 2, the grid ordered by display puts it last, and its
// picture is taken again at once though the live refresh is off.
TEST_F(DesktopWindowsInputSimTest, TheReturnFromTheTweakBringsBackThePreviewAndBringsTheMovedItemUpToDate) {
  store->set("FlagHotKeyCycleWindowsShowPreview", PlistValue::boolean(true));
  store->set("FlagHotKeyCycleWindowsRefreshWindowImage", PlistValue::boolean(false));
  open();
  overlay->setSelection(0);
  rt.advance(1.0);
  rt.drain();
  const std::int32_t number = overlay->items()[0].number;
  const std::int32_t otherDisplay = (*overlay->items()[0].screenListArray)[1].screenID;
  ASSERT_TRUE(overlay->preview().isVisible());
  const auto sheet = desk().addSheet(static_cast<platform::WindowNumber>(number), platform::Size{300, 700});
  ASSERT_TRUE(overlay->hotKeyCycleWindowsShowWindowOperationTweak());
  rt.advance(1.0);
  rt.drain();
  ASSERT_FALSE(overlay->preview().isVisible()) << "the tweak works without the preview";
  const double before = overlay->items()[0].date;

  // Where the tweak put it: the sheet moves along and hangs below the window's bottom.
  const platform::Rect frame{1500, 50, 700, 500};
  desk().setWindowFrame(static_cast<platform::WindowNumber>(number), frame);
  platform::Rect sheetBounds;
  ASSERT_EQ(platform::windowServer().getWindowBounds(sheet, sheetBounds), platform::CGError::Success);
  ASSERT_GT(sheetBounds.origin.y + sheetBounds.size.height, frame.origin.y + frame.size.height);
  overlay->hotKeyCycleWindowsCloseWindowOperationTweak(static_cast<std::uint32_t>(number), frame, otherDisplay);
  const platform::Rect withSheet = platform::rectUnion(frame, sheetBounds);
  EXPECT_TRUE(overlay->preview().isVisible()) << "back at once, not after a selection change";
  EXPECT_EQ(overlay->preview().view()->windowNumber, number);
  EXPECT_EQ(overlay->preview().panel()->alphaValue(), 1.0);
  EXPECT_LT(overlay->preview().panel()->level(), overlay->panels().gridPanel()->level()) << "behind the grid";
  rt.drain();

  ASSERT_EQ(overlay->items().back().number, number) << "re-sorted: the other display's windows come last";
  const auto& item = overlay->items().back();
  EXPECT_EQ(item.rect, withSheet);
  EXPECT_EQ(item.windowScreenID, otherDisplay);
  ASSERT_TRUE(item.displayNumberString);
  EXPECT_EQ(item.displayNumberString->back(), '2');
  EXPECT_GT(item.date, before) << "its picture taken again";
  EXPECT_EQ(overlay->selection(), std::optional<std::size_t>(overlay->items().size() - 1)) << "still selected";
}

// The tweak overlay opened on the selection from inside the overlay: a press on the overlay's
// panels, transparent meanwhile but still in the pointer's way, is swallowed on every display: the
// tweak stays open and the window where it stands.
TEST_F(DesktopWindowsInputSimTest, WhileTheTweakHoldsTheSelectionAPressOnTheOverlaysPanelsClosesNothing) {
  withTweak = true;
  open();
  overlay->setSelection(0);
  const std::int32_t number = overlay->items()[0].number;
  delegate->desktopWindowsControllerMethod(2);
  rt.drain();
  ASSERT_TRUE(tweak->windowOperationTweakPanel()->isVisible());
  ASSERT_TRUE(tweak->windowOperationTweakDesktopWindowsFlag());
  const auto frame = [&] {
    for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                                                           static_cast<platform::WindowNumber>(number)))
      if (static_cast<std::int32_t>(w.number) == number) return w.bounds;
    return platform::Rect{};
  };
  const platform::Rect before = frame();
  ASSERT_FALSE(platform::rectIsEmpty(before));

  const desktop_windows::DWDisplayPanels* other = nullptr;
  const desktop_windows::DWDisplayPanels* home = nullptr;
  for (const auto& d : overlay->panels().displays()) (d.main ? home : other) = &d;
  ASSERT_TRUE(other && other->background && home && home->background);
  const struct {
    const char* panel;
    const ui::Panel* window;
    platform::Point at;  // top-left coordinates
  } presses[] = {{"the other display's background", other->background.get(), {2000, 500}},
                 {"the main display's background", home->background.get(), {20, 850}},
                 {"the grid", overlay->panels().gridPanel(), {720, 450}}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.panel);
    EXPECT_FALSE(p.window->ignoresMouseEvents());
    EXPECT_EQ(p.window->alphaValue(), 0.0);
    for (platform::EventType type : {platform::EventType::LeftMouseDown, platform::EventType::LeftMouseUp}) {
      platform::Event e;
      e.type = type;
      e.location = p.at;
      e.windowNumber = p.window->windowNumber();
      e.targetPid = platform::sim::SimDesktop::kOwnPid;
      events().inject(e);
      rt.drain();
    }
    EXPECT_TRUE(tweak->windowOperationTweakPanel()->isVisible());
    EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
    EXPECT_EQ(frame(), before);
  }
}

// The overlay's grid key (keypad minus by default) hands the selection to the tweak overlay in
// grid mode; the tweak key (keypad plus) goes the same way without it (end to end in
// zentile_desktop_windows_tweak_test.cpp).
TEST_F(DesktopWindowsInputSimTest, TheGridKeyHandsTheSelectionToTheTweakOverlayInGridMode) {
  withTweak = true;
  open();
  overlay->setSelection(0);
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(platform::Event::keyboard(platform::kVK_ANSI_KeypadMinus, true)));
  rt.drain();
  ASSERT_TRUE(tweak->windowOperationTweakPanel()->isVisible());
  EXPECT_TRUE(tweak->windowOperationTweakDesktopWindowsFlag());
  EXPECT_TRUE(tweak->gridButtonState()) << "in grid mode";
}

// Where no compositing manager shows alpha the tweak overlay, opened on the selection, has the
// overlay's panels hidden, each with a stand-in in its place: a press there reaches the tweak as
// the panel's and is swallowed, nothing beneath hears it, and the tweak stays open. Meanwhile the
// raised window goes first in the grid. Back, the panels show, the stand-ins go, and the grid takes
// the keyboard back afresh from then on.
TEST_F(DesktopWindowsInputSimTest, WithoutACompositorThePanelsHideAndTheirPlaceSwallowsPresses) {
  withTweak = true;
  ui().setTranslucentWindowsAvailable(false);
  desk().activateApp(desk().appByName("Editor")->pid);
  open();
  ui::Panel* grid = overlay->panels().gridPanel();
  // The editor's window after its front one, the editor active: its raise activates nothing.
  std::size_t second = 0;
  for (std::size_t i = 1; i < overlay->items().size() && second == 0; ++i)
    if (overlay->items()[i].pid == desk().frontmostPid()) second = i;
  ASSERT_GT(second, 0u);
  overlay->setSelection(second);
  const std::int32_t number = overlay->items()[second].number;
  // The grid took the keyboard back from a window of the test's a moment ago.
  QWidget other;
  grid->activateWindow();
  QApplication::processEvents();
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  rt.advance(0.2);
  rt.drain();
  ASSERT_TRUE(overlay->hotKeyCycleWindowsMakeKeyDate());

  const std::size_t logged = desk().log().size();
  delegate->desktopWindowsControllerMethod(2);
  rt.drain();
  ASSERT_TRUE(tweak->windowOperationTweakPanel()->isVisible());
  EXPECT_FALSE(grid->isVisible());
  EXPECT_TRUE(overlay->hotKeyCycleWindowsPanel()->isVisible()) << "shown, as far as the shell is concerned";
  const auto since = [&](const std::string& text) {
    int n = 0;
    const auto entries = desk().log().entries();
    for (std::size_t i = logged; i < entries.size(); ++i) n += entries[i].text.rfind(text, 0) == 0;
    return n;
  };
  const int stand = since("catch presses for ");
  EXPECT_EQ(since("catch presses for " + std::to_string(grid->windowNumber()) + " at "), 1);
  for (const auto& d : overlay->panels().displays()) {
    EXPECT_FALSE(d.background->isVisible());
    EXPECT_EQ(since("catch presses for " + std::to_string(d.background->windowNumber()) + " at "), 1);
  }
  rt.advance(0.5);
  rt.drain();
  EXPECT_EQ(overlay->items()[0].number, number) << "the raised window first";

  // On the other display's background and on the main one's, top-left coordinates, from the device.
  for (const platform::Point at : {platform::Point{2000, 500}, platform::Point{20, 850}}) {
    for (platform::EventType type : {platform::EventType::LeftMouseDown, platform::EventType::LeftMouseUp}) {
      platform::Event e;
      e.type = type;
      e.location = at;
      events().inject(e);
      rt.drain();
    }
    EXPECT_TRUE(tweak->windowOperationTweakPanel()->isVisible());
    EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
  }
  for (const platform::Event& e : events().deliveredToOthers()) EXPECT_FALSE(e.isMouseButtonEvent());

  ASSERT_TRUE(tweak->keyDownInWOTweakPanel(platform::Event::keyboard(platform::kVK_Return, true)));
  rt.drain();
  EXPECT_FALSE(tweak->windowOperationTweakPanel()->isVisible());
  EXPECT_TRUE(grid->isVisible());
  for (const auto& d : overlay->panels().displays()) EXPECT_TRUE(d.background->isVisible());
  EXPECT_EQ(since("release caught presses for "), stand);
  EXPECT_EQ(overlay->items()[0].number, number);
  EXPECT_EQ(overlay->items()[*overlay->selection()].number, number);
  EXPECT_FALSE(overlay->hotKeyCycleWindowsMakeKeyDate()) << "the keyboard is taken back afresh";
  EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDownUpLocalEventMonitorInstalled());
}

TEST_F(DesktopWindowsInputSimTest, HoldingTheModifierCombinationBringsThePreviewInFront) {
  store->set("FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys", PlistValue::boolean(true));
  open();
  auto flags = [this](platform::ModifierFlags f, double wait) {
    events().injectFlags(f);
    rt.drain();
    rt.advance(wait);
    rt.drain();
    return overlay->overlayState().hotKeyCycleWindowsPreviewFrontFlag;
  };
  // Option alone (the default combination; Shift does not matter) brings it forward after 0.05 s.
  EXPECT_TRUE(flags(platform::kModifierOption | platform::kModifierShift, 0.06));
  // Adding Command breaks the combination: the preview goes back.
  EXPECT_FALSE(flags(platform::kModifierOption | platform::kModifierCommand, 0.06));
  // A tap shorter than 0.05 s changes nothing.
  flags(platform::kModifierOption, 0.01);
  EXPECT_FALSE(flags(0, 0.1));
}

// Space, the preview key: a short press toggles the large preview in front of the grid; held, it
// shows the preview only while held; held after sending it back, it brings it forward again.
TEST_F(DesktopWindowsInputSimTest, ThePreviewKeyTogglesOrHoldsTheLargePreviewInFront) {
  open();
  const double repeat = events().keyRepeatDelay();
  // As the overlay's key monitor hands them over while its grid has the keyboard.
  auto key = [this](bool down, double waitAfter) {
    platform::Event e = platform::Event::keyboard(platform::kVK_Space, down);
    e.timestamp = rt.uptime();
    if (down) EXPECT_TRUE(overlay->hotKeyCycleWindowsKeyDown(e));
    else overlay->hotKeyCycleWindowsPreviewKeyUp(e);
    rt.drain();
    rt.advance(waitAfter);
    rt.drain();
  };
  auto front = [this] { return overlay->overlayState().hotKeyCycleWindowsPreviewFrontFlag; };
  auto shown = [this] { return overlay->preview().isVisible(); };

  key(true, 0.05);
  EXPECT_TRUE(front());
  EXPECT_TRUE(shown());
  key(false, 0.05);
  EXPECT_TRUE(front()) << "a short press leaves it in front";

  key(true, 0.05);
  EXPECT_FALSE(front()) << "a second press sends it back";
  key(false, repeat + 0.5);
  EXPECT_FALSE(front());

  // Held past the key-repeat delay: in front while held, back on release.
  key(true, repeat + 0.1);
  EXPECT_TRUE(front());
  key(false, 0.5);
  EXPECT_FALSE(front()) << "a hold shows it only while held";

  // Sent back, then held on: it comes forward again after the key-repeat delay.
  key(true, 0.05);
  key(false, 0.05);
  ASSERT_TRUE(front());
  key(true, 0.05);
  EXPECT_FALSE(front());
  rt.advance(repeat);
  rt.drain();
  EXPECT_TRUE(front());
  EXPECT_TRUE(model->runningHotKeyCycleWindows.load());
}

}  // namespace
