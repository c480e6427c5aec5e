// The window server: the list and its options, server-side facts and synthetic images.
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <thread>

#include "platform/events.h"
#include "platform/screens.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_window_server.h"
#include "platform/window_server.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

class WindowServerTest : public TwoDisplaysDockBottom {
 protected:
  std::vector<WindowNumber> numbers(std::uint32_t options, WindowNumber relativeTo = 0) {
    std::vector<WindowNumber> out;
    for (const auto& w : windowServer().windowListCopyWindowInfo(options, relativeTo))
      if (w.layer == 0) out.push_back(w.number);  // application windows only
    return out;
  }
};

TEST_F(WindowServerTest, ListOptionsChooseWindowsFrontToBack) {
  const auto& w = windows;
  desk().setMinimized(w[1][1], true);
  struct Case {
    std::uint32_t options;
    WindowNumber relativeTo;
    std::vector<WindowNumber> expected;
  } cases[] = {
      {kCGWindowListOptionAll, 0, {w[0][0], w[0][1], w[2][0], w[2][1], w[1][0], w[1][1]}},
      {kCGWindowListOptionOnScreenOnly, 0, {w[0][0], w[0][1], w[2][0], w[2][1], w[1][0]}},
      {kCGWindowListOptionOnScreenAboveWindow, w[2][1], {w[0][0], w[0][1], w[2][0]}},
      {kCGWindowListOptionOnScreenBelowWindow, w[2][1], {w[1][0]}},
      {kCGWindowListOptionOnScreenBelowWindow | kCGWindowListOptionIncludingWindow, w[2][1], {w[2][1], w[1][0]}},
      {kCGWindowListOptionIncludingWindow, w[1][1], {w[1][1]}},
      {kCGWindowListOptionOnScreenAboveWindow, 424242, {}},
  };
  for (const auto& c : cases) EXPECT_THAT(numbers(c.options, c.relativeTo), ElementsAreArray(c.expected)) << c.options;

  // The Finder's desktop is listed unless desktop elements are excluded.
  auto owners = [&](std::uint32_t options) {
    std::vector<std::string> out;
    for (const auto& i : windowServer().windowListCopyWindowInfo(options, 0))
      if (i.layer != 0) out.push_back(i.ownerName);
    return out;
  };
  EXPECT_THAT(owners(kCGWindowListOptionOnScreenOnly), ElementsAre("Dock", "Finder"));
  EXPECT_THAT(owners(kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements), ElementsAre("Dock"));
}

TEST_F(WindowServerTest, NamesNeedScreenRecordingPermission) {
  auto info = windowServer().windowListCopyWindowInfo(kCGWindowListOptionIncludingWindow, windows[1][0]);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].name, std::optional<std::string>("Beta 1"));
  EXPECT_EQ(info[0].ownerPid, beta);
  EXPECT_EQ(info[0].bounds, Rect(1540, 100, 900, 700));
  EXPECT_EQ(windowInfoDictionary(info[0])["kCGWindowBounds"]["Width"].toDouble(), 900);
  desk().setScreenRecordingAllowed(false);
  info = windowServer().windowListCopyWindowInfo(kCGWindowListOptionIncludingWindow, windows[1][0]);
  EXPECT_FALSE(info[0].name);
  EXPECT_TRUE(windowServer().hwCaptureWindowList({windows[1][0]}, 0)[0].isNull());
}

TEST_F(WindowServerTest, ServerFactsCanDifferFromTheList) {
  WindowServer& ws = windowServer();
  const WindowNumber n = windows[0][0];
  desk().editWindow(n, [](sim::Window& w) {
    w.serverBounds = Rect(90, 90, 820, 620);
    w.screenRect = Rect(5, 200, 120, 90);
    w.alpha = 0.5;
    w.level = 3;
  });
  Rect r;
  ASSERT_EQ(ws.getWindowBounds(n, r), CGError::Success);
  EXPECT_EQ(r, Rect(90, 90, 820, 620));
  ASSERT_EQ(ws.getScreenRectForWindow(n, r), CGError::Success);
  EXPECT_EQ(r, Rect(5, 200, 120, 90));
  EXPECT_THAT(numbers(kCGWindowListOptionIncludingWindow, n), ElementsAre(n));
  EXPECT_EQ(ws.windowListCopyWindowInfo(kCGWindowListOptionIncludingWindow, n)[0].bounds, Rect(100, 100, 800, 600));
  double alpha = 1;
  int level = 0;
  EXPECT_EQ(ws.getWindowAlpha(n, alpha), CGError::Success);
  EXPECT_EQ(ws.getWindowLevel(n, level), CGError::Success);
  EXPECT_EQ(alpha, 0.5);
  EXPECT_EQ(level, 3);
  // The size steps of the window's application: none, then a terminal's cells.
  Size increment{1, 1};
  ASSERT_EQ(ws.getWindowResizeIncrement(n, increment), CGError::Success);
  EXPECT_EQ(increment, Size());
  sim::Behaviour cells;
  cells.sizeIncrement = Size{7, 14};
  desk().setBehaviour(desk().window(n)->pid, cells);
  ASSERT_EQ(ws.getWindowResizeIncrement(n, increment), CGError::Success);
  EXPECT_EQ(increment, (Size{7, 14}));
  EXPECT_EQ(ws.getWindowResizeIncrement(987654, increment), CGError::IllegalArgument);
  desk().setMinimized(n, true);
  ASSERT_EQ(ws.getScreenRectForWindow(n, r), CGError::Success);
  EXPECT_EQ(r, Rect());  // not on screen: nothing
}

// One answer for a list of windows: each one's attached windows as asked alone, kept to the list.
TEST_F(WindowServerTest, AttachedWindowsAmongAListAreThoseOfEachAskedAlone) {
  WindowServer& ws = windowServer();
  const WindowNumber parent = windows[0][0];
  const WindowNumber lone = windows[0][1];
  const WindowNumber sheet = desk().addSheet(parent, Size{400, 200});
  const WindowNumber child = desk().addChildWindow(parent, {"Palette", Rect(920, 100, 200, 300)});
  const WindowNumber childSheet = desk().addSheet(child, Size{150, 100});
  const WindowNumber gone = desk().addChildWindow(lone, {"Gone", Rect(300, 300, 200, 200)});
  desk().closeWindow(gone);
  const WindowNumber unknown = 987654;
  struct Case {
    const char* what;
    std::vector<WindowNumber> asked;
  };
  const Case cases[] = {
      {"every attached window listed", {parent, sheet, child, childSheet, lone}},
      {"the sheet left out of the list", {child, parent, lone}},
      {"a window gone and one never there", {lone, gone, unknown, parent}},
      {"the parent alone", {parent}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<WindowNumber>> alone;
    for (WindowNumber w : c.asked) {
      std::vector<WindowNumber> family = ws.copyAssociatedWindows(w);
      std::erase_if(family,
                    [&](WindowNumber n) { return std::find(c.asked.begin(), c.asked.end(), n) == c.asked.end(); });
      alone.push_back(family);
    }
    EXPECT_EQ(ws.copyAssociatedWindowsAmong(c.asked), alone);
  }
  EXPECT_THAT(ws.copyAssociatedWindowsAmong({parent, sheet, child, childSheet}).front(),
              ElementsAre(parent, sheet, child, childSheet));
  EXPECT_THAT(ws.copyAssociatedWindowsAmong({gone, lone}), ElementsAre(IsEmpty(), ElementsAre(lone)));
}

TEST_F(WindowServerTest, SheetsAndChildrenAreAssociatedAndMoveAlong) {
  WindowServer& ws = windowServer();
  const WindowNumber parent = windows[0][0];
  const WindowNumber sheet = desk().addSheet(parent, Size{400, 200});
  const WindowNumber child = desk().addChildWindow(parent, {"Palette", Rect(920, 100, 200, 300)});
  EXPECT_THAT(ws.copyAssociatedWindows(parent), ElementsAre(parent, sheet, child));
  PlistValue v;
  ASSERT_EQ(ws.copyWindowProperty(child, "kCGSMovementParent", v), CGError::Success);
  EXPECT_EQ(v.toInt(), parent);
  ASSERT_EQ(ws.copyWindowProperty(parent, "kCGSWindowTitle", v), CGError::Success);
  EXPECT_EQ(v.toString(), "Alpha 1");

  // Moving the parent through accessibility carries both along.
  ASSERT_EQ(accessibility().setAttributeValue(desk().windowElement(parent), "AXPosition", AXValue(Point{200, 150})),
            AXError::Success);
  EXPECT_EQ(desk().window(sheet)->frame, Rect(400, 178, 400, 200));
  EXPECT_EQ(desk().window(child)->frame, Rect(1020, 150, 200, 300));
  // The sheet is the window's child element, not one of the application's windows.
  long count = 0;
  ASSERT_EQ(accessibility().getAttributeValueCount(accessibility().createApplication(alpha), "AXWindows", count),
            AXError::Success);
  EXPECT_EQ(count, 3);  // Alpha 1, Alpha 2 and the palette
  std::vector<AXElement> sheets;
  ASSERT_EQ(axCopyElements(accessibility(), desk().windowElement(parent), "AXSheets", sheets), AXError::Success);
  EXPECT_THAT(sheets, ElementsAre(desk().windowElement(sheet)));
}

TEST_F(SimDesktopTest, AnApplicationsWindowsOfEverySpaceIncludeThoseOfASpaceNotShown) {
  scene().primary(1440, 900, 2).app("Viewer", {{"Here", Rect(100, 100, 500, 300)}, {"There", Rect(0, 30, 300, 200)}});
  const int pid = desk().appByName("Viewer")->pid;
  const auto ws = desk().windowsOf(pid);
  desk().moveWindowToSpace(ws[1], desk().addSpace(0));
  auto& ax = accessibility();
  EXPECT_THAT(ax.windowsOfEverySpace(ax.createApplication(pid)),
              ElementsAre(desk().windowElement(ws[0]), desk().windowElement(ws[1])));
  EXPECT_TRUE(ax.windowsOfEverySpace(ax.createSystemWide()).empty());
  EXPECT_TRUE(ax.windowsOfEverySpace(desk().windowElement(ws[0])).empty());
}

TEST_F(SimDesktopTest, ImagesHaveTheChosenPixelSizes) {
  scene().primary(1440, 900, 2).app("Viewer", {{"Photo", Rect(100, 100, 500, 300)}, {"Other", Rect(0, 30, 10, 10)}});
  const auto ws = desk().windowsOf(desk().appByName("Viewer")->pid);
  desk().editWindow(ws[1], [](sim::Window& w) { w.imagePixelSize = QSize(64, 48); });
  WindowServer& server = windowServer();
  const auto images = server.hwCaptureWindowList({ws[0], ws[1], 99999}, 0);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].size(), QSize(1000, 600));  // backing scale 2
  EXPECT_EQ(images[1].size(), QSize(64, 48));
  EXPECT_TRUE(images[2].isNull());
  EXPECT_EQ(server.hwCaptureWindowList({ws[0]}, kCGSCaptureNominalResolution)[0].size(), QSize(500, 300));
  EXPECT_NE(images[0].pixel(0, 0), images[1].pixel(0, 0));  // windows tell apart
  EXPECT_EQ(server.windowListCreateImageFromArray(rectNull(), {ws[0]}, kCGWindowImageNominalResolution).size(),
            QSize(500, 300));
  EXPECT_EQ(server.desktopPicture(desk().displays()[0].displayId).size(), QSize(2880, 1800));
  // Whole window images are the simulated desktop's default; a scene may take them away.
  EXPECT_TRUE(server.windowImagesKeptWhole());
  desk().setWindowImagesKeptWhole(false);
  EXPECT_FALSE(server.windowImagesKeptWhole());
  server.keepWindowImagesWhole();
  EXPECT_TRUE(server.windowImagesKeptWhole()) << "asked to, the server keeps each window's own pixels";
  EXPECT_TRUE(server.windowsHaveShadows()) << "the simulated desktop's windows cast shadows";
}

TEST_F(SimDesktopTest, AHeldScreenAreaReadsWhatTheScreenShowedWhenItWasHeld) {
  scene().primary(1440, 900, 2).app("Viewer", {{"Photo", Rect(100, 100, 500, 300)}});
  const WindowNumber photo = desk().windowsOf(desk().appByName("Viewer")->pid)[0];
  WindowServer& server = windowServer();
  const Rect area(0, 0, 1440, 900);
  const std::shared_ptr<HeldScreenArea> held = server.holdScreenArea(area), ahead = server.holdScreenAreaAhead(area),
                                        forCuts = server.holdScreenAreaAheadForCuts(area, rectNull());
  // Only the window's part of the area: that part reads as it showed; none in the area, no hold.
  const std::shared_ptr<HeldScreenArea> window = server.holdScreenPartsAhead(area, {Rect(100, 100, 500, 300)});
  EXPECT_EQ(server.holdScreenPartsAhead(area, {Rect(2000, 0, 10, 10)}), nullptr);
  EXPECT_EQ(server.holdScreenPartsAhead(area, {}), nullptr);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(ahead, nullptr);
  ASSERT_NE(forCuts, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ahead->awaitTaken());
  EXPECT_TRUE(forCuts->awaitTaken());
  EXPECT_TRUE(window->awaitTaken());
  EXPECT_EQ(window->bounds(), area);
  const QImage before = server.windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, 0);
  desk().setWindowFrame(photo, Rect(900, 500, 100, 100));
  EXPECT_EQ(ahead->read(rectNull()).pixel(400, 400), before.pixel(400, 400)) << "held ahead: where it was";
  EXPECT_EQ(window->read(rectNull()).pixel(400, 400), before.pixel(400, 400)) << "the part held: where it was";
  EXPECT_EQ(forCuts->read(Rect(100, 100, 200, 200)).pixel(200, 200), before.pixel(400, 400))
      << "held for cuts: where it was";
  const QImage whole = held->read(rectNull());
  EXPECT_EQ(whole.size(), QSize(2880, 1800)) << "at the display's pixel density";
  EXPECT_EQ(whole.pixel(400, 400), before.pixel(400, 400)) << "the window where it was when held";
  EXPECT_NE(server.windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, 0).pixel(400, 400),
            before.pixel(400, 400));
  // A part is cut to the area; a part outside it reads nothing.
  const QImage part = held->read(Rect(-50, 100, 200, 300));
  EXPECT_EQ(part.size(), QSize(300, 600));
  EXPECT_EQ(part.pixel(250, 50), before.pixel(250, 250));
  EXPECT_TRUE(held->read(Rect(2000, 0, 10, 10)).isNull());
  EXPECT_EQ(held->bounds(), area);
  // Letting go of kept buffers, or readying one, changes neither a held area nor the next read.
  server.releaseKeptImageBuffers();
  server.releaseKeptCaptureBuffers();
  server.readyScreenPictureBuffer(area);
  EXPECT_EQ(held->read(rectNull()).pixel(400, 400), before.pixel(400, 400));
  EXPECT_EQ(server.windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, 0).size(), before.size());

  // Held for cuts with a first part (where a window of ours maps next): that part as it showed when
  // held, the rest as it shows when taken, at takeRest or else at the first read.
  const QImage away = server.windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, 0);
  const Rect first(0, 0, 300, 300), inFirst(200, 200, 1, 1), inRest(500, 350, 1, 1);
  const std::shared_ptr<HeldScreenArea> split = server.holdScreenAreaAheadForCuts(area, first),
                                        unread = server.holdScreenAreaAheadForCuts(area, first);
  ASSERT_NE(split, nullptr);
  ASSERT_NE(unread, nullptr);
  desk().setWindowFrame(photo, Rect(100, 100, 500, 300));
  const QImage back = server.windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, 0);
  ASSERT_NE(back.pixel(1000, 700), away.pixel(1000, 700)) << "the photo back over the rest";
  split->takeRest();
  desk().setWindowFrame(photo, Rect(900, 500, 100, 100));
  EXPECT_EQ(split->read(inFirst).pixel(0, 0), away.pixel(400, 400)) << "the first part as held";
  EXPECT_EQ(split->read(inRest).pixel(0, 0), back.pixel(1000, 700)) << "the rest as it showed at takeRest";
  EXPECT_EQ(split->read(rectNull()).pixel(1000, 700), back.pixel(1000, 700));
  EXPECT_EQ(unread->read(inRest).pixel(0, 0), away.pixel(1000, 700)) << "the rest taken at the first read";
  EXPECT_EQ(unread->read(inFirst).pixel(0, 0), away.pixel(400, 400));
}

// A held area shown as a window's background: the simulated system keeps the darkened picture for
// that window while the hold lives (what our windows cover drawn once they uncover it), and refuses
// where it is told it cannot.
TEST_F(SimDesktopTest, AHeldAreaShowsDarkenedAsAWindowsBackgroundWhileItLives) {
  scene().primary(1440, 900, 1).app("Viewer", {{"Photo", Rect(300, 300, 500, 300)}});
  auto& server = dynamic_cast<sim::SimWindowServer&>(windowServer());
  const Rect area(0, 0, 1440, 900);
  const QImage before = server.windowListCreateImage(area, kCGWindowListOptionOnScreenOnly, 0, 0);
  std::shared_ptr<HeldScreenArea> held = server.holdScreenAreaAhead(area);
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(server.backgroundOf(77).isNull());
  ASSERT_TRUE(held->showAsBackground(77, 0.5));
  const QImage shown = server.backgroundOf(77);
  ASSERT_EQ(shown.size(), before.size());
  const QColor was = before.pixelColor(400, 400), now = shown.pixelColor(400, 400);
  EXPECT_NEAR(now.red(), was.red() / 2.0, 1.5) << "darkened by half";
  EXPECT_NEAR(now.blue(), was.blue() / 2.0, 1.5);
  EXPECT_EQ(held->read(rectNull()).pixelColor(400, 400), now) << "the hold reads darkened since";
  ASSERT_TRUE(held->showAsBackground(78, 0.5));
  EXPECT_EQ(server.backgroundOf(78).pixelColor(400, 400), now) << "another window: darkened only once";

  // Read ahead of the darkening: the whole reads as held, on another thread too, its parts darkened.
  std::shared_ptr<HeldScreenArea> ahead = server.holdScreenAreaAhead(area);
  ASSERT_NE(ahead, nullptr);
  ahead->readAhead();
  ASSERT_TRUE(ahead->showAsBackground(79, 0.5));
  QImage wholeElsewhere;
  std::thread([&] { wholeElsewhere = ahead->read(rectNull()); }).join();
  EXPECT_EQ(wholeElsewhere.pixelColor(400, 400), was) << "the whole as held";
  EXPECT_EQ(ahead->read(rectNull()).pixelColor(400, 400), was) << "and again";
  EXPECT_EQ(ahead->read(Rect(400, 400, 1, 1)).pixelColor(0, 0), server.backgroundOf(79).pixelColor(400, 400))
      << "a part as shown";

  // What windows of ours cover is not drawn until a later cover leaves it out.
  std::shared_ptr<HeldScreenArea> covered = server.holdScreenAreaAhead(area);
  ASSERT_NE(covered, nullptr);
  covered->setCovered({Rect(350, 350, 100, 100), Rect(450, 450, 100, 100)});
  ASSERT_TRUE(covered->showAsBackground(80, 0.5));
  EXPECT_EQ(server.backgroundOf(80).pixel(400, 400), sim::SimWindowServer::kBackgroundNotDrawn) << "covered";
  EXPECT_EQ(server.backgroundOf(80).pixelColor(320, 320), now) << "uncovered: darkened";
  covered->setCovered({Rect(450, 450, 100, 100)});
  EXPECT_EQ(server.backgroundOf(80).pixelColor(400, 400), now) << "uncovered since: darkened";
  EXPECT_EQ(server.backgroundOf(80).pixel(500, 500), sim::SimWindowServer::kBackgroundNotDrawn) << "still covered";
  covered.reset();
  ahead.reset();
  held.reset();
  EXPECT_TRUE(server.backgroundOf(77).isNull()) << "gone with the hold";
  EXPECT_TRUE(server.backgroundOf(78).isNull());

  server.setHeldBackgroundsShown(false);
  held = server.holdScreenAreaAhead(area);
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(held->showAsBackground(77, 0.5)) << "a system that cannot";
  EXPECT_TRUE(server.backgroundOf(77).isNull());
  server.setHeldBackgroundsShown(true);
}

// A watch tells each window that changed how it looks since the last ask, once, and nothing while
// nothing changes; a drawing changes the window's picture.
TEST_F(SimDesktopTest, AContentWatchTellsTheWindowsThatChangedSinceTheLastAsk) {
  scene().primary(1440, 900).app("Viewer", {{"Photo", Rect(100, 100, 500, 300)}, {"Notes", Rect(700, 100, 400, 300)}});
  const auto ws = desk().windowsOf(desk().appByName("Viewer")->pid);
  const WindowNumber photo = ws[0], notes = ws[1];
  WindowServer& server = windowServer();
  const std::unique_ptr<WindowContentWatch> watch = server.watchWindowContents({photo, notes});
  ASSERT_NE(watch, nullptr);
  EXPECT_THAT(watch->takeChangedWindows(), ElementsAre()) << "nothing changed since it began";
  const QImage before = server.hwCaptureWindowList({photo}, 0)[0];
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"drawn in", [&] { desk().drawInWindow(photo); }},
      {"moved", [&] { desk().setWindowFrame(photo, Rect(150, 120, 500, 300)); }},
      {"resized", [&] { desk().setWindowFrame(photo, Rect(150, 120, 520, 310)); }},
      {"retitled", [&] { desk().setWindowTitle(photo, "Photo 2"); }},
      {"minimised", [&] { desk().setMinimized(photo, true); }},
      {"restored", [&] { desk().setMinimized(photo, false); }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_THAT(watch->takeChangedWindows(), ElementsAre(photo)) << c.what;
    EXPECT_THAT(watch->takeChangedWindows(), ElementsAre()) << c.what << ": told once";
  }
  EXPECT_NE(server.hwCaptureWindowList({photo}, 0)[0].pixel(0, 0), before.pixel(0, 0)) << "the drawing shows";
  // Both windows changed, then one closed: each told once.
  desk().drawInWindow(notes);
  desk().drawInWindow(photo);
  EXPECT_THAT(watch->takeChangedWindows(), ::testing::UnorderedElementsAre(photo, notes));
  desk().closeWindow(notes);
  EXPECT_THAT(watch->takeChangedWindows(), ElementsAre(notes));
  EXPECT_THAT(watch->takeChangedWindows(), ElementsAre());
  // A window another watch does not watch is not told there.
  const std::unique_ptr<WindowContentWatch> other = server.watchWindowContents({notes});
  desk().drawInWindow(photo);
  EXPECT_THAT(other->takeChangedWindows(), ElementsAre());
  EXPECT_THAT(watch->takeChangedWindows(), ElementsAre(photo));
}

TEST_F(SimDesktopTest, HeldWindowReadsStillFollowTheModel) {
  scene().primary(1440, 900).app("Viewer", {{"Photo", Rect(100, 100, 500, 300)}});
  const WindowNumber photo = desk().windowsOf(desk().appByName("Viewer")->pid)[0];
  WindowServer& server = windowServer();
  // The hold made now and the one whose read waits for the first list alike.
  const struct {
    const char* name;
    std::shared_ptr<const void> (WindowServer::*hold)();
    Rect moved;
  } holds[] = {
      {"now", &WindowServer::holdWindowReads, Rect(300, 200, 400, 250)},
      {"from the first list", &WindowServer::holdWindowReadsFromFirstList, Rect(120, 80, 360, 240)},
  };
  for (const auto& c : holds) {
    SCOPED_TRACE(c.name);
    const auto hold = (server.*c.hold)();
    ASSERT_NE(hold, nullptr);
    desk().setWindowFrame(photo, c.moved);
    Rect bounds;
    ASSERT_EQ(server.getWindowBounds(photo, bounds), CGError::Success);
    EXPECT_EQ(bounds, c.moved);
    EXPECT_EQ(server.copyAssociatedWindows(photo), std::vector<WindowNumber>{photo});
  }
}

TEST_F(SimDesktopTest, VisibleFramesFollowTheDock) {
  scene().primary(1440, 900).right(1920, 1080);
  struct Case {
    DockOrientation side;
    bool autoHide;
    Rect primaryVisible;
  } cases[] = {
      {DockOrientation::Bottom, false, Rect(0, 70, 1440, 805)},
      {DockOrientation::Left, false, Rect(70, 0, 1370, 875)},
      {DockOrientation::Right, false, Rect(0, 0, 1370, 875)},
      {DockOrientation::Bottom, true, Rect(0, 4, 1440, 871)},
  };
  for (const auto& c : cases) {
    scene().dock(c.side, c.autoHide);
    const auto screens = platform::screens().screens();
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].visibleFrame, c.primaryVisible);
    // The second display has only its own menu bar (separate spaces).
    EXPECT_EQ(screens[1].visibleFrame, Rect(1440, 0, 1920, 1055));
  }
}

}  // namespace

TEST_F(WindowServerTest, OnlyOwnWindowsJoinAllSpaces) {
  const auto own = desk().addWindow(sim::SimDesktop::kOwnPid, {"panel", Rect(0, 0, 50, 50)});
  log().clear();
  EXPECT_EQ(windowServer().setOwnWindowOnAllSpaces(own, true), CGError::Success);
  EXPECT_EQ(windowServer().setOwnWindowOnAllSpaces(own, false), CGError::Success);
  EXPECT_EQ(windowServer().setOwnWindowOnAllSpaces(windows[0][0], true), CGError::IllegalArgument);
  EXPECT_EQ(log().texts({sim::LogKind::Window}), (std::vector<std::string>{"on all spaces", "on the current space"}));
}

TEST_F(WindowServerTest, AnOwnWindowIsOrderedJustBelowAnotherApplicationsWindow) {
  const auto& w = windows;
  const auto own = desk().addWindow(sim::SimDesktop::kOwnPid, {"panel", Rect(0, 0, 50, 50)});
  ASSERT_EQ(numbers(kCGWindowListOptionAll).front(), own);
  log().clear();
  EXPECT_EQ(windowServer().orderOwnWindowBelow(own, w[2][0]), CGError::Success);
  EXPECT_THAT(numbers(kCGWindowListOptionAll), ElementsAre(w[0][0], w[0][1], w[2][0], own, w[2][1], w[1][0], w[1][1]));
  // Only own windows move, and only below a window that exists.
  EXPECT_EQ(windowServer().orderOwnWindowBelow(w[0][0], w[1][1]), CGError::IllegalArgument);
  EXPECT_EQ(windowServer().orderOwnWindowBelow(own, 424242), CGError::IllegalArgument);
  EXPECT_EQ(numbers(kCGWindowListOptionAll)[3], own);
  EXPECT_EQ(log().texts({sim::LogKind::Window}).size(), 1u);
}

TEST_F(WindowServerTest, AnyWindowIsOrderedBelowAnotherOrToTheBack) {
  const auto& w = windows;
  ASSERT_THAT(numbers(kCGWindowListOptionAll), ElementsAre(w[0][0], w[0][1], w[2][0], w[2][1], w[1][0], w[1][1]));
  log().clear();
  EXPECT_EQ(windowServer().orderWindowBelow(w[0][0], w[1][0]), CGError::Success);
  EXPECT_THAT(numbers(kCGWindowListOptionAll), ElementsAre(w[0][1], w[2][0], w[2][1], w[1][0], w[0][0], w[1][1]));
  EXPECT_EQ(windowServer().orderWindowBelow(w[2][0], 0), CGError::Success);
  EXPECT_THAT(numbers(kCGWindowListOptionAll), ElementsAre(w[0][1], w[2][1], w[1][0], w[0][0], w[1][1], w[2][0]));
  EXPECT_EQ(windowServer().orderWindowBelow(424242, 0), CGError::IllegalArgument);
  EXPECT_EQ(windowServer().orderWindowBelow(w[0][1], 424242), CGError::IllegalArgument);
  EXPECT_EQ(windowServer().orderWindowBelow(w[0][1], w[0][1]), CGError::IllegalArgument);
  const auto logged = log().texts({sim::LogKind::Window});
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].rfind("ordered below ", 0), 0u);
  EXPECT_EQ(logged[1], "ordered to the back");
}

TEST_F(WindowServerTest, AFrameGivenDuringAMoveIsTheWindowsFrame) {
  const WindowNumber w = windows[0][0];
  log().clear();
  EXPECT_EQ(windowServer().setWindowFrameDuringMove(w, Rect(120, 80, 300, 200), Point{180, 90}), CGError::Success);
  Rect bounds;
  ASSERT_EQ(windowServer().getWindowBounds(w, bounds), CGError::Success);
  EXPECT_EQ(bounds, Rect(120, 80, 300, 200));
  EXPECT_EQ(windowServer().setWindowFrameDuringMove(424242, Rect(0, 0, 10, 10), Point{}), CGError::IllegalArgument);
  EXPECT_EQ(log().texts({sim::LogKind::Window}), (std::vector<std::string>{"given a frame during its move"}));
}

TEST_F(WindowServerTest, AnObscuredPointerShowsAgainAtTheFirstMovementOnly) {
  sim::SimEvents& input = sim::simEvents(desk());
  log().clear();
  EXPECT_EQ(windowServer().obscureCursor(), CGError::Success);
  EXPECT_EQ(windowServer().obscureCursor(), CGError::Success);
  EXPECT_TRUE(windowServer().isCursorObscured());
  events().warpPointer({300, 300});
  input.injectKey(kVK_ANSI_A, true);
  input.injectClick(events().pointerLocation(), kMouseButtonLeft);
  EXPECT_TRUE(windowServer().isCursorObscured()) << "a warp, a key or a click in place is no movement";
  input.injectMove({310, 305});
  EXPECT_FALSE(windowServer().isCursorObscured());
  EXPECT_FALSE(windowServer().isCursorHidden()) << "the explicit hide is a state of its own";
  EXPECT_EQ(log().texts({sim::LogKind::Window}), (std::vector<std::string>{"obscure cursor", "unobscure cursor"}));
}
