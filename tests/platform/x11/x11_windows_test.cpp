// Real windows of real clients under the window manager: listing, frames, minimising, raising,
// closing and images, through the platform interface and checked against independent readings.
#include <xcb/res.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/accessibility.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/own_client_windows.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11Windows : public X11Test {
 protected:
  AXElement windowElement(xcb_window_t w, int pid) { return makeElement(ElementKind::Window, w, pid); }
  // The System V shared-memory segments of at least `bytes` this process maps, by id (the maps'
  // inode column).
  static std::vector<unsigned long> mappedSegments(std::size_t bytes) {
    std::vector<unsigned long> ids;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
      if (line.find("/SYSV") == std::string::npos) continue;
      std::istringstream fields(line);
      std::string range, perms, offset, device;
      unsigned long inode = 0;
      fields >> range >> perms >> offset >> device >> inode;
      const std::size_t dash = range.find('-');
      const unsigned long start = std::stoul(range.substr(0, dash), nullptr, 16);
      const unsigned long end = std::stoul(range.substr(dash + 1), nullptr, 16);
      if (end - start >= bytes) ids.push_back(inode);
    }
    return ids;
  }
};

TEST_F(X11Windows, ListsWindowsWithTitlesOwnersAndFrames) {
  int pidA = 0, pidB = 0;
  const xcb_window_t a = startXterm("Zentile list A", "50x10+60+80", &pidA);
  const xcb_window_t b = startXterm("Zentile list B", "40x12+700+300", &pidB);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(waitFor([&] { return x().windows.activeWindow() == b; }));

  const auto list = platform::windowServer().windowListCopyWindowInfo(
      kCGWindowListOptionOnScreenOnly | kCGWindowListExcludeDesktopElements, 0);
  auto find = [&](xcb_window_t w) {
    return std::find_if(list.begin(), list.end(), [&](const WindowInfo& i) { return i.number == w; });
  };
  const auto ia = find(a), ib = find(b);
  ASSERT_NE(ia, list.end());
  ASSERT_NE(ib, list.end());
  EXPECT_LT(ib - list.begin(), ia - list.begin()) << "the newer, active window is in front";
  EXPECT_EQ(ia->name, "Zentile list A");
  EXPECT_EQ(ia->ownerPid, pidA);
  EXPECT_EQ(ib->ownerPid, pidB);
  EXPECT_FALSE(ia->ownerName.empty());
  EXPECT_TRUE(ia->isOnscreen);
  // The listed frame is the outer frame: what xwininfo reports for the manager's frame window.
  const auto frame = xwininfoGeometry(x().windows.frameWindow(a));
  ASSERT_TRUE(frame);
  EXPECT_EQ(ia->bounds, *frame);

  // The same window through the accessibility interface.
  auto& ax = platform::accessibility();
  std::vector<AXElement> windows;
  ASSERT_EQ(axCopyElements(ax, ax.createApplication(pidA), "AXWindows", windows), AXError::Success);
  ASSERT_EQ(windows.size(), 1u);
  std::string title;
  EXPECT_EQ(axCopyString(ax, windows[0], "AXTitle", title), AXError::Success);
  EXPECT_EQ(title, "Zentile list A");
  std::uint32_t number = 0;
  EXPECT_EQ(ax.getWindow(windows[0], number), AXError::Success);
  EXPECT_EQ(number, a);
  const auto app = platform::workspace().runningApplication(pidA);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->bundleIdentifier, "XTerm");
  EXPECT_NE(app->bundlePath.find("xterm"), std::string::npos);
}

TEST_F(X11Windows, WrittenFrameIsWhatAnIndependentQuerySees) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile frame", "60x15+100+100", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  const AXElement e = windowElement(w, pid);

  ASSERT_EQ(ax.setAttributeValue(e, "AXPosition", Point{300, 200}), AXError::Success);
  Point p;
  ASSERT_EQ(axCopyPoint(ax, e, "AXPosition", p), AXError::Success);
  EXPECT_EQ(p, (Point{300, 200}));
  const auto outer = xwininfoGeometry(x().windows.frameWindow(w));
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->origin, (Point{300, 200}));

  // xterm sizes in character cells, the "fixed" font's 6 x 13, and says so in its size hints.
  Size cell;
  ASSERT_EQ(platform::windowServer().getWindowResizeIncrement(w, cell), platform::CGError::Success);
  EXPECT_EQ(cell, (Size{6, 13}));

  // xterm resizes in character cells: the read gives what it really got, within one cell.
  ASSERT_EQ(ax.setAttributeValue(e, "AXSize", Size{640, 420}), AXError::Success);
  Size s;
  ASSERT_EQ(axCopySize(ax, e, "AXSize", s), AXError::Success);
  EXPECT_NEAR(s.width, 640, 20);
  EXPECT_NEAR(s.height, 420, 25);
  const auto after = xwininfoGeometry(x().windows.frameWindow(w));
  ASSERT_TRUE(after);
  EXPECT_EQ(after->size, s);
  EXPECT_EQ(after->origin, (Point{300, 200})) << "a resize keeps the top left";

  // Wrong kinds of value are refused without touching the window.
  EXPECT_EQ(ax.setAttributeValue(e, "AXPosition", Size{1, 1}), AXError::IllegalArgument);

  // Writes in a row with no read between them (a move, its size, then back to the first place):
  // none is taken for a no-op against a state the manager has not caught up with, and the read
  // after them sees where the last one left the window.
  ASSERT_EQ(ax.setAttributeValue(e, "AXPosition", Point{500, 350}), AXError::Success);
  ASSERT_EQ(ax.setAttributeValue(e, "AXSize", Size{400, 300}), AXError::Success);
  ASSERT_EQ(ax.setAttributeValue(e, "AXPosition", Point{300, 200}), AXError::Success);
  ASSERT_EQ(axCopyPoint(ax, e, "AXPosition", p), AXError::Success);
  EXPECT_EQ(p, (Point{300, 200}));
  ASSERT_EQ(axCopySize(ax, e, "AXSize", s), AXError::Success);
  EXPECT_NEAR(s.width, 400, 20);
  EXPECT_NEAR(s.height, 300, 25);
  const auto chained = xwininfoGeometry(x().windows.frameWindow(w));
  ASSERT_TRUE(chained);
  EXPECT_EQ(chained->origin, (Point{300, 200}));
  EXPECT_EQ(chained->size, s);
}

TEST_F(X11Windows, AnAbsurdPositionIsClampedToWhatTheProtocolCarries) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile far", "60x15+100+100", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  const AXElement e = windowElement(w, pid);
  // Far beyond a 16-bit coordinate (once an overflow in the conversion), and not a number.
  for (const Point far : {Point{1e18, -1e18}, Point{-1e18, 1e18}, Point{std::nan(""), 5e9}}) {
    ax.setAttributeValue(e, "AXPosition", far);
    const auto outer = xwininfoGeometry(x().windows.frameWindow(w));
    ASSERT_TRUE(outer) << "the window is still there";
    EXPECT_TRUE(outer->origin.x >= -32768 && outer->origin.x <= 32767 && outer->origin.y >= -32768 &&
                outer->origin.y <= 32767)
        << outer->origin.x << ", " << outer->origin.y;
  }
  // And a sane write afterwards lands as asked.
  ASSERT_EQ(ax.setAttributeValue(e, "AXPosition", Point{300, 200}), AXError::Success);
  Point p;
  ASSERT_EQ(axCopyPoint(ax, e, "AXPosition", p), AXError::Success);
  EXPECT_EQ(p, (Point{300, 200}));
}

// An application's focused window is its active one, and one window's entry in the window list
// follows the manager's list: gone once the client withdraws the window, though it still exists.
TEST_F(X11Windows, FocusedWindowIsTheActiveOneAndAWithdrawnWindowLeavesItsListEntry) {
  int pidA = 0, pidB = 0;
  const xcb_window_t a = startXterm("Zentile entry A", "40x10+60+80", &pidA);
  const xcb_window_t b = startXterm("Zentile entry B", "40x10+500+300", &pidB);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(waitFor([&] { return x().windows.activeWindow() == b; }));
  auto& ax = platform::accessibility();
  AXElement focused;
  ASSERT_EQ(axCopyElement(ax, ax.createApplication(pidB), "AXFocusedWindow", focused), AXError::Success);
  std::uint32_t number = 0;
  EXPECT_EQ(ax.getWindow(focused, number), AXError::Success);
  EXPECT_EQ(number, b);

  auto entry = [&](xcb_window_t w) {
    return platform::windowServer().windowListCopyWindowInfo(kCGWindowListOptionIncludingWindow, w);
  };
  ASSERT_EQ(entry(a).size(), 1u);
  ASSERT_EQ(std::system(("xdotool windowunmap --sync " + std::to_string(a)).c_str()), 0);
  EXPECT_TRUE(waitFor([&] { return entry(a).empty(); })) << "a withdrawn window is not listed";
  EXPECT_TRUE(x().windows.facts(a)) << "the window itself still exists";
}

TEST_F(X11Windows, MinimiseAndRestore) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile minimise", "40x10+200+200", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  const AXElement e = windowElement(w, pid);

  ASSERT_EQ(ax.setAttributeValue(e, "AXMinimized", true), AXError::Success);
  bool minimized = false;
  EXPECT_EQ(axCopyBool(ax, e, "AXMinimized", minimized), AXError::Success);
  EXPECT_TRUE(minimized);
  EXPECT_TRUE(waitFor([&] { return !x().windows.facts(w)->viewable; })) << "an iconic window is unmapped";

  ASSERT_EQ(ax.setAttributeValue(e, "AXMinimized", false), AXError::Success);
  EXPECT_EQ(axCopyBool(ax, e, "AXMinimized", minimized), AXError::Success);
  EXPECT_FALSE(minimized);
  EXPECT_TRUE(waitFor([&] { return x().windows.facts(w)->viewable; }));
}

// The zoom button zooms by its own action as by its press: the manager maximises, then restores.
TEST_F(X11Windows, TheZoomButtonsZoomActionMaximisesAndRestores) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile zoom", "40x10+200+200", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  AXElement zoom;
  ASSERT_EQ(axCopyElement(ax, windowElement(w, pid), "AXZoomButton", zoom), AXError::Success);
  std::vector<std::string> actions;
  ASSERT_EQ(ax.copyActionNames(zoom, actions), AXError::Success);
  EXPECT_NE(std::find(actions.begin(), actions.end(), "AXZoomWindow"), actions.end());
  auto maximized = [&] {
    const auto f = x().windows.facts(w);
    return f && f->maximizedVert && f->maximizedHorz;
  };
  ASSERT_EQ(ax.performAction(zoom, "AXZoomWindow"), AXError::Success);
  EXPECT_TRUE(waitFor(maximized));
  ASSERT_EQ(ax.performAction(zoom, "AXZoomWindow"), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return !maximized(); }));
}

TEST_F(X11Windows, RaiseActivatesAndFocusedWindowFollows) {
  int pidA = 0, pidB = 0;
  const xcb_window_t a = startXterm("Zentile raise A", "40x10+100+100", &pidA);
  const xcb_window_t b = startXterm("Zentile raise B", "40x10+150+150", &pidB);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(waitFor([&] { return x().windows.activeWindow() == b; }));

  auto& ax = platform::accessibility();
  ASSERT_EQ(ax.performAction(windowElement(a, pidA), "AXRaise"), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return x().windows.activeWindow() == a; }));
  EXPECT_TRUE(waitFor([&] { return x().windows.clientsFrontToBack().front() == a; }));

  AXElement focused;
  EXPECT_EQ(axCopyElement(ax, ax.createSystemWide(), "AXFocusedUIElement", focused), AXError::Success);
  EXPECT_EQ(focused, windowElement(a, pidA));
  const auto front = platform::workspace().frontmostApplication();
  ASSERT_TRUE(front);
  EXPECT_EQ(front->pid, pidA);
  EXPECT_EQ(platform::workspace().frontmostApplicationPid(), pidA);
}

TEST_F(X11Windows, AnOwnWindowIsStackedJustBelowAnotherClientsWindow) {
  int pidA = 0, pidB = 0;
  const xcb_window_t a = startXterm("Zentile stack A", "40x10+100+100", &pidA);
  const xcb_window_t b = startXterm("Zentile stack B", "40x10+150+150", &pidB);
  ASSERT_TRUE(a && b);
  OwnClientWindows own;
  const xcb_window_t mine = own.make("Zentile stack own", 200, 200, 200, 100);
  ASSERT_TRUE(waitFor([&] {
    const auto s = own.stacking();
    return !s.empty() && s.back() == mine;
  }));
  EXPECT_EQ(platform::windowServer().orderOwnWindowBelow(mine, a), CGError::Success);
  EXPECT_TRUE(waitFor([&] {
    const auto s = own.stacking();
    const auto at = std::find(s.begin(), s.end(), mine);
    return at != s.end() && at + 1 != s.end() && *(at + 1) == a;
  })) << "just below A, under B too";
  // Another client's window is not ours to order.
  EXPECT_EQ(platform::windowServer().orderOwnWindowBelow(b, a), CGError::IllegalArgument);
}

// Another application's window goes down through the manager: below a given window (openbox
// takes that as to the back), or below every other one; the server's own stacking (the frames
// among the root's children) shows it.
TEST_F(X11Windows, AnotherClientsWindowIsStackedBelowAWindowOrToTheBack) {
  const xcb_window_t a = startXterm("Zentile lower A", "40x10+100+100");
  const xcb_window_t b = startXterm("Zentile lower B", "40x10+150+150");
  const xcb_window_t c = startXterm("Zentile lower C", "40x10+200+200");
  ASSERT_TRUE(a && b && c);
  OutsideView view(std::getenv("DISPLAY"));
  ASSERT_TRUE(view.connected());
  const std::vector<xcb_window_t> three{a, b, c};
  ASSERT_TRUE(waitFor([&] { return view.stackedBottomToTop(three) == three; }));
  auto below = [&](xcb_window_t lower, xcb_window_t upper) {
    const auto s = view.stackedBottomToTop(three);
    return s.size() == 3 && std::find(s.begin(), s.end(), lower) < std::find(s.begin(), s.end(), upper);
  };
  auto& ws = platform::windowServer();
  EXPECT_EQ(ws.orderWindowBelow(c, b), CGError::Success);
  EXPECT_TRUE(waitFor([&] { return below(c, b); })) << ::testing::PrintToString(view.stackedBottomToTop(three));
  EXPECT_EQ(ws.orderWindowBelow(b, 0), CGError::Success);
  EXPECT_TRUE(waitFor([&] { return view.stackedBottomToTop(three).front() == b; }))
      << "below every other window: " << ::testing::PrintToString(view.stackedBottomToTop(three));
  // A missing window, or a window below itself, is not asked for.
  EXPECT_EQ(ws.orderWindowBelow(0x7ffffff0, 0), CGError::IllegalArgument);
  EXPECT_EQ(ws.orderWindowBelow(a, 0x7ffffff0), CGError::IllegalArgument);
  EXPECT_EQ(ws.orderWindowBelow(a, a), CGError::IllegalArgument);
}

TEST_F(X11Windows, CloseButtonClosesAndTheElementBecomesInvalid) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile close", "40x10+100+100", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  AXElement close;
  ASSERT_EQ(axCopyElement(ax, windowElement(w, pid), "AXCloseButton", close), AXError::Success);
  ASSERT_EQ(ax.performAction(close, "AXPress"), AXError::Success);
  ASSERT_TRUE(waitFor([&] { return !x().windows.windowExists(w); }));

  std::string title;
  EXPECT_EQ(axCopyString(ax, windowElement(w, pid), "AXTitle", title), AXError::InvalidUIElement);
  EXPECT_EQ(ax.setAttributeValue(windowElement(w, pid), "AXPosition", Point{1, 1}), AXError::InvalidUIElement);
  Rect bounds;
  EXPECT_NE(platform::windowServer().getWindowBounds(w, bounds), CGError::Success);
}

TEST_F(X11Windows, MovedToAManagedSpaceTheWindowIsThereWhenTheCallReturns) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile to space", "40x10+120+120", &pid);
  ASSERT_TRUE(w);
  ASSERT_GE(x().windows.numberOfDesktops(), 2u);
  auto& server = platform::windowServer();
  // Space 2 is the second desktop; the space's id is known at once, without waiting.
  ASSERT_EQ(server.moveWindowsToManagedSpace({w}, 2), CGError::Success);
  EXPECT_EQ(server.copySpacesForWindows(kCGSSpaceAll, {w}), std::vector<SpaceId>{2});
  const ProcessResult r = runChildProcess({"xprop", "-id", std::to_string(w), "_NET_WM_DESKTOP"});
  EXPECT_NE(r.standardOutput.find("= 1"), std::string::npos) << r.standardOutput;
  EXPECT_EQ(server.moveWindowsToManagedSpace({w}, 99), CGError::IllegalArgument);
  EXPECT_EQ(server.moveWindowsToManagedSpace({w}, 1), CGError::Success);
}

TEST_F(X11Windows, AWindowOfAnotherDesktopIsAmongTheApplicationsWindowsOfEverySpaceOnly) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile every space", "40x10+140+140", &pid);
  ASSERT_TRUE(w);
  ASSERT_GE(x().windows.numberOfDesktops(), 2u);
  auto& ax = platform::accessibility();
  const AXElement app = ax.createApplication(pid);
  EXPECT_EQ(ax.windowsOfEverySpace(app), std::vector<AXElement>{windowElement(w, pid)});
  ASSERT_EQ(platform::windowServer().moveWindowsToManagedSpace({w}, 2), CGError::Success);
  // Checked from outside: the manager has put it on the second desktop and taken it off the screen.
  ASSERT_TRUE(waitFor([&] {
    const ProcessResult r = runChildProcess({"xwininfo", "-id", std::to_string(w)});
    return r.standardOutput.find("IsUnMapped") != std::string::npos;
  }));
  std::vector<AXElement> current;
  ASSERT_EQ(axCopyElements(ax, app, "AXWindows", current), AXError::Success);
  EXPECT_TRUE(current.empty()) << "the current desktop's list leaves it out";
  const std::vector<AXElement> every = ax.windowsOfEverySpace(app);
  ASSERT_EQ(every, std::vector<AXElement>{windowElement(w, pid)});
  std::string title;
  EXPECT_EQ(axCopyString(ax, every[0], "AXTitle", title), AXError::Success);
  EXPECT_EQ(title, "Zentile every space");
  EXPECT_TRUE(ax.windowsOfEverySpace(ax.createSystemWide()).empty());
  EXPECT_EQ(platform::windowServer().moveWindowsToManagedSpace({w}, 1), CGError::Success);
}

// The count of desktops is kept with the active window and the current desktop, and read anew
// once the manager changes it.
TEST_F(X11Windows, TheNumberOfDesktopsFollowsTheManagersChange) {
  const std::uint32_t before = x().windows.numberOfDesktops();
  ASSERT_GE(before, 1u);
  EXPECT_EQ(x().windows.numberOfDesktops(), before);
  ASSERT_EQ(runChildProcess({"wmctrl", "-n", std::to_string(before + 1)}).exitCode, 0);
  EXPECT_TRUE(waitFor([&] { return x().windows.numberOfDesktops() == before + 1; }));
  ASSERT_EQ(runChildProcess({"wmctrl", "-n", std::to_string(before)}).exitCode, 0);
  EXPECT_TRUE(waitFor([&] { return x().windows.numberOfDesktops() == before; }));
}

TEST_F(X11Windows, WindowImageHasTheWindowSizeAndIsNotBlank) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile image", "60x15+120+90", &pid);
  ASSERT_TRUE(w);
  ASSERT_TRUE(waitFor([&] { return x().windows.activeWindow() == w; }));
  pump(0.2);  // let xterm draw its first frame

  Rect bounds;
  ASSERT_EQ(platform::windowServer().getWindowBounds(w, bounds), CGError::Success);
  const QImage image = platform::windowServer().windowListCreateImageFromArray(rectNull(), {w}, kCGWindowImageDefault);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), int(bounds.size.width));
  EXPECT_EQ(image.height(), int(bounds.size.height));
  // Not one colour: the title bar and the terminal's text differ from its background.
  const QRgb first = image.pixel(0, 0);
  bool varied = false;
  for (int y = 0; y < image.height() && !varied; y += 3) {
    for (int xx = 0; xx < image.width() && !varied; xx += 3) varied = image.pixel(xx, y) != first;
  }
  EXPECT_TRUE(varied);

  const auto images = platform::windowServer().hwCaptureWindowList({w, 0x7fffffff}, kCGSCaptureDefault);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].size(), image.size());
  EXPECT_TRUE(images[1].isNull()) << "a window that does not exist gives no image";
}

TEST_F(X11Windows, AHeldScreenAreaReadsWhatTheScreenShowedWhenItWasHeld) {
  const auto colouredXterm = [&](const std::string& title, const std::string& colour) {
    return waitForWindow(spawn(
        {"xterm", "-fn", "fixed", "-bg", colour, "-T", title, "-geometry", "40x10+300+300", "-e", "sleep", "300"}));
  };
  const xcb_window_t red = colouredXterm("Zentile held red", "red");
  ASSERT_TRUE(red);
  Rect bounds;
  ASSERT_EQ(platform::windowServer().getWindowBounds(red, bounds), CGError::Success);
  const Point middle{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height - 20};
  const Rect spot(middle.x, middle.y, 1, 1);
  auto& server = platform::windowServer();
  auto onScreen = [&] {
    return server.windowListCreateImage(spot, kCGWindowListOptionOnScreenOnly, 0, 0).pixelColor(0, 0);
  };
  ASSERT_TRUE(waitFor([&] { return onScreen() == QColor(255, 0, 0); })) << "the red client drawn";

  const Rect screen = platform::screens().screens().front().frame;
  const Rect asked(-100, 0, screen.size.width + 100, screen.size.height);
  // Held waiting for the server's copy, and held ahead of it (its first read waits instead).
  std::shared_ptr<HeldScreenArea> held = server.holdScreenArea(asked), ahead = server.holdScreenAreaAhead(asked);
  // Only the red window's part (and one outside the screen): that part as it showed. None on the
  // screen, or none at all, holds nothing.
  const std::shared_ptr<HeldScreenArea> window =
      server.holdScreenPartsAhead(asked, {bounds, Rect(screen.size.width + 50, 0, 20, 20)});
  EXPECT_EQ(server.holdScreenPartsAhead(asked, {Rect(-100, 0, 50, 50)}), nullptr);
  EXPECT_EQ(server.holdScreenPartsAhead(asked, {}), nullptr);
  ASSERT_NE(held, nullptr);
  ASSERT_NE(ahead, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(held->bounds(), Rect(0, 0, screen.size.width, screen.size.height)) << "cut to the screen";
  EXPECT_EQ(ahead->bounds(), held->bounds());
  EXPECT_EQ(window->bounds(), held->bounds());
  EXPECT_TRUE(ahead->awaitTaken()) << "the server took the copy asked ahead";
  EXPECT_TRUE(window->awaitTaken());
  EXPECT_TRUE(held->awaitTaken());
  // A blue xterm then covers the red one.
  ASSERT_TRUE(colouredXterm("Zentile held blue", "blue"));
  ASSERT_TRUE(waitFor([&] { return onScreen() == QColor(0, 0, 255); })) << "the blue client drawn on top";
  EXPECT_EQ(ahead->read(spot).pixelColor(0, 0), QColor(255, 0, 0)) << "held ahead: what showed when it was held";
  EXPECT_EQ(window->read(spot).pixelColor(0, 0), QColor(255, 0, 0)) << "the part held: what showed when it was held";

  const QImage part = held->read(Rect(middle.x - 5, middle.y - 5, 10, 10));
  ASSERT_EQ(part.size(), QSize(10, 10));
  EXPECT_EQ(part.pixelColor(5, 5), QColor(255, 0, 0)) << "what showed when it was held";
  const QImage whole = held->read(rectNull());
  ASSERT_EQ(whole.size(), QSize(int(screen.size.width), int(screen.size.height)));
  EXPECT_EQ(whole.pixelColor(int(middle.x), int(middle.y)), QColor(255, 0, 0));
  EXPECT_EQ(held->read(spot).pixelColor(0, 0), QColor(255, 0, 0)) << "a part after the whole is cut from it";
  EXPECT_TRUE(held->read(Rect(screen.size.width + 10, 0, 5, 5)).isNull());

  // One let go: the next hold of its size takes the screen as it shows now, in the server's memory
  // the first left, while the one still held keeps what it held.
  held = nullptr;
  std::shared_ptr<HeldScreenArea> next = server.holdScreenAreaAhead(asked);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->awaitTaken());
  EXPECT_EQ(next->read(spot).pixelColor(0, 0), QColor(0, 0, 255)) << "the next hold: the screen now";
  EXPECT_EQ(ahead->read(spot).pixelColor(0, 0), QColor(255, 0, 0)) << "the other hold: its own pixels";

  // Both let go and the program idle (what image reads keep released): no segment of the screen's
  // size stays mapped here, yet the next hold ahead takes the screen as it shows now into the
  // segment the last one left, which the server kept, its pages in, over the rest.
  const std::size_t screenBytes = std::size_t(screen.size.width * screen.size.height) * 4;
  next.reset();
  ahead.reset();
  const std::vector<unsigned long> mappedBefore = mappedSegments(screenBytes);
  ASSERT_FALSE(mappedBefore.empty()) << "the last hold's segment kept for the next";
  // Released more than once: each closed panel, and the program, let go of what is kept.
  server.releaseKeptImageBuffers();
  server.releaseKeptImageBuffers();
  EXPECT_TRUE(mappedSegments(screenBytes).empty()) << "none of it mapped here while idle";
  std::shared_ptr<HeldScreenArea> again = server.holdScreenAreaAhead(asked);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->awaitTaken());
  EXPECT_EQ(again->read(spot).pixelColor(0, 0), QColor(0, 0, 255));
  const std::vector<unsigned long> mappedAgain = mappedSegments(screenBytes);
  ASSERT_EQ(mappedAgain.size(), 1u);
  EXPECT_NE(std::find(mappedBefore.begin(), mappedBefore.end(), mappedAgain.front()), mappedBefore.end())
      << "the kept segment, not a fresh one";

  // Held for cuts after a rest: in the server's own memory, the pixmap one hold leaves to the next,
  // so the copy brings no segment of ours in (none of the screen's size mapped here, also once a cut
  // is read) and the server holds no more for us than before; a cut reads as the screen showed.
  xcb_connection_t* c = backend().connection().xcb();
  const auto pixmapBytes = [c] {
    const Reply<xcb_res_query_client_pixmap_bytes_reply_t> r{xcb_res_query_client_pixmap_bytes_reply(
        c, xcb_res_query_client_pixmap_bytes(c, xcb_get_setup(c)->resource_id_base), nullptr)};
    return r ? (std::uint64_t(r->bytes_overflow) << 32) | r->bytes : 0;
  };
  std::shared_ptr<HeldScreenArea> forCuts = server.holdScreenAreaAheadForCuts(asked, rectNull());
  ASSERT_NE(forCuts, nullptr);
  EXPECT_EQ(forCuts->bounds(), again->bounds());
  EXPECT_TRUE(forCuts->awaitTaken());
  forCuts.reset();
  again.reset();
  server.releaseKeptImageBuffers();
  const std::uint64_t kept = pixmapBytes();
  forCuts = server.holdScreenAreaAheadForCuts(asked, rectNull());
  ASSERT_NE(forCuts, nullptr);
  EXPECT_TRUE(forCuts->awaitTaken());
  EXPECT_EQ(forCuts->read(spot).pixelColor(0, 0), QColor(0, 0, 255)) << "held for cuts: the screen as it showed";
  EXPECT_TRUE(mappedSegments(screenBytes).empty()) << "held in the server's memory, not in a segment of ours";
  EXPECT_EQ(pixmapBytes(), kept) << "the copy went into the pixmap the last hold left";

  // Held for cuts while another client holds the server: answered without waiting for the copy, and
  // a window of ours mapped over the area right after, on the connection our windows map on, is not
  // in what was held.
  forCuts.reset();
  const xcb_window_t cover = xcb_generate_id(c);
  const std::uint32_t coverValues[] = {0x00ff00, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, cover, backend().connection().root(), std::int16_t(middle.x - 5),
                    std::int16_t(middle.y - 5), 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, coverValues);
  xcb_flush(c);
  bool answered = false;
  EXPECT_TRUE(answeredWhileServerHeld([] {},
                                      [&] {
                                        forCuts = server.holdScreenAreaAheadForCuts(asked, rectNull());
                                        answered = forCuts && forCuts->awaitTaken();
                                        xcb_map_window(c, cover);
                                        xcb_flush(c);
                                      }))
      << "held for cuts without a wait for the server";
  EXPECT_TRUE(answered);
  EXPECT_TRUE(waitFor([&] { return onScreen() == QColor(0, 255, 0); })) << "our window shows over the area";
  ASSERT_NE(forCuts, nullptr);
  EXPECT_EQ(forCuts->read(spot).pixelColor(0, 0), QColor(0, 0, 255)) << "the screen before our window mapped";

  // Held for cuts with a first part (where our next window maps): only that part before the map, so
  // our window mapped over it right after is not in it; the rest as it shows at takeRest (another
  // window of ours mapped over it before then is in it), or else at the first read.
  forCuts.reset();
  xcb_unmap_window(c, cover);
  xcb_flush(c);
  ASSERT_TRUE(waitFor([&] { return onScreen() == QColor(0, 0, 255); })) << "the blue client shows again";
  const Rect beside(middle.x + 60, middle.y, 1, 1);
  const QColor besideWas = server.windowListCreateImage(beside, kCGWindowListOptionOnScreenOnly, 0, 0).pixelColor(0, 0);
  const xcb_window_t late = xcb_generate_id(c);
  const std::uint32_t lateValues[] = {0xff00ff, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, late, backend().connection().root(), std::int16_t(beside.origin.x - 5),
                    std::int16_t(beside.origin.y - 5), 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, lateValues);
  const Rect first(middle.x - 20, middle.y - 20, 40, 40);
  forCuts = server.holdScreenAreaAheadForCuts(asked, first);
  std::shared_ptr<HeldScreenArea> unread = server.holdScreenAreaAheadForCuts(asked, first);
  ASSERT_NE(forCuts, nullptr);
  ASSERT_NE(unread, nullptr);
  xcb_map_window(c, cover);
  xcb_map_window(c, late);
  xcb_flush(c);
  ASSERT_TRUE(waitFor([&] {
    return server.windowListCreateImage(beside, kCGWindowListOptionOnScreenOnly, 0, 0).pixelColor(0, 0) ==
           QColor(255, 0, 255);
  })) << "the late window shows beside";
  forCuts->takeRest();
  xcb_unmap_window(c, late);
  xcb_flush(c);
  EXPECT_EQ(forCuts->read(spot).pixelColor(0, 0), QColor(0, 0, 255)) << "the first part before our window mapped";
  EXPECT_EQ(forCuts->read(beside).pixelColor(0, 0), QColor(255, 0, 255)) << "the rest as it showed at takeRest";
  ASSERT_TRUE(waitFor([&] {
    return server.windowListCreateImage(beside, kCGWindowListOptionOnScreenOnly, 0, 0).pixelColor(0, 0) == besideWas;
  }));
  EXPECT_EQ(unread->read(beside).pixelColor(0, 0), besideWas) << "the rest taken at the first read";
  EXPECT_EQ(unread->read(spot).pixelColor(0, 0), QColor(0, 0, 255));
  xcb_destroy_window(c, late);
  xcb_destroy_window(c, cover);
  xcb_flush(c);
}

// A held area shown as the background of a window of ours: the server draws it there darkened, at
// the map and at each exposure, and a hold let go leaves the window no background, so that the
// next hold copying into the same pixmap does not show through it.
TEST_F(X11Windows, AHeldScreenAreaShowsDarkenedAsTheBackgroundOfOurWindowUntilItGoes) {
  const xcb_window_t red = waitForWindow(spawn({"xterm", "-fn", "fixed", "-bg", "red", "-T", "Zentile backdrop red",
                                                "-geometry", "40x10+300+300", "-e", "sleep", "300"}));
  ASSERT_TRUE(red);
  Rect bounds;
  ASSERT_EQ(platform::windowServer().getWindowBounds(red, bounds), CGError::Success);
  const Rect spot(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height - 20, 1, 1);
  auto& server = platform::windowServer();
  const auto onScreen = [&] {
    return server.windowListCreateImage(spot, kCGWindowListOptionOnScreenOnly, 0, 0).pixelColor(0, 0);
  };
  ASSERT_TRUE(waitFor([&] { return onScreen() == QColor(255, 0, 0); })) << "the red client drawn";

  const Rect screen = platform::screens().screens().front().frame;
  xcb_connection_t* c = backend().connection().xcb();
  const xcb_screen_t* root = backend().connection().screen();
  const auto ownWindow = [&](int width, int height) {
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t values[] = {1};  // override-redirect: no frame, placed where asked
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root->root, 0, 0, std::uint16_t(width), std::uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual, XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_flush(c);
    return w;
  };
  const xcb_window_t backdrop = ownWindow(int(screen.size.width), int(screen.size.height));
  const xcb_window_t small = ownWindow(100, 100);
  std::shared_ptr<HeldScreenArea> held = server.holdScreenAreaAhead(screen);
  ASSERT_NE(held, nullptr);
  // Asked before the darkening, answered after it: the whole as held, read on another thread.
  held->readAhead();
  EXPECT_FALSE(held->showAsBackground(small, 0.5)) << "a window of another size than the area";
  ASSERT_TRUE(held->showAsBackground(backdrop, 0.5));
  QImage whole;
  std::thread([&] { whole = held->read(rectNull()); }).join();
  ASSERT_EQ(whole.size(), QSize(int(screen.size.width), int(screen.size.height)));
  const QPoint inWhole(int(spot.origin.x - screen.origin.x), int(spot.origin.y - screen.origin.y));
  EXPECT_EQ(whole.pixelColor(inWhole), QColor(255, 0, 0)) << "the whole read ahead shows the area as held";
  xcb_map_window(c, backdrop);
  xcb_flush(c);
  const auto darkRed = [](const QColor& colour) {
    return std::abs(colour.red() - 128) <= 1 && colour.green() == 0 && colour.blue() == 0;
  };
  EXPECT_TRUE(waitFor([&] { return darkRed(onScreen()); })) << "the red xterm darkened by half, drawn by the server";
  EXPECT_TRUE(darkRed(held->read(spot).pixelColor(0, 0))) << "the hold reads darkened since";
  ASSERT_TRUE(held->showAsBackground(backdrop, 0.5));
  xcb_clear_area(c, 0, backdrop, 0, 0, 0, 0);
  xcb_flush(c);
  EXPECT_TRUE(darkRed(held->read(spot).pixelColor(0, 0))) << "shown again, darkened only once";

  // Drawn over, then exposed: the server draws the background again.
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const std::uint32_t green = 0x00ff00;
  xcb_create_gc(c, gc, backdrop, XCB_GC_FOREGROUND, &green);
  const xcb_rectangle_t all{0, 0, std::uint16_t(screen.size.width), std::uint16_t(screen.size.height)};
  const auto paintGreenAndExpose = [&] {
    xcb_poly_fill_rectangle(c, backdrop, gc, 1, &all);
    xcb_clear_area(c, 0, backdrop, 0, 0, 0, 0);
    xcb_flush(c);
  };
  paintGreenAndExpose();
  EXPECT_TRUE(waitFor([&] { return darkRed(onScreen()); })) << "the background drawn again at the exposure";

  // The hold gone, the window has no background: green stays where it was drawn.
  held.reset();
  paintGreenAndExpose();
  EXPECT_TRUE(waitFor([&] { return onScreen() == QColor(0, 255, 0); })) << "no background once the hold went";

  // A hold of the green window with the spot covered by one of ours (nothing covers it in fact, so
  // the window shows there what the copy held before): the spot reads darkened, and is drawn
  // darkened once uncovered.
  std::shared_ptr<HeldScreenArea> partly = server.holdScreenAreaAhead(screen);
  ASSERT_NE(partly, nullptr);
  partly->setCovered({Rect(spot.origin.x - 10, spot.origin.y - 10, 20, 20)});
  ASSERT_TRUE(partly->showAsBackground(backdrop, 0.5));
  const auto darkGreen = [](const QColor& colour) {
    return colour.red() == 0 && std::abs(colour.green() - 128) <= 1 && colour.blue() == 0;
  };
  const Rect beside(spot.origin.x + 40, spot.origin.y, 1, 1);
  EXPECT_TRUE(waitFor([&] {
    return darkGreen(server.windowListCreateImage(beside, kCGWindowListOptionOnScreenOnly, 0, 0).pixelColor(0, 0));
  })) << "uncovered: darkened";
  EXPECT_TRUE(darkGreen(partly->read(spot).pixelColor(0, 0))) << "covered, read darkened";
  partly->setCovered({});
  EXPECT_TRUE(waitFor([&] { return darkGreen(onScreen()); })) << "uncovered since: drawn darkened";
  partly.reset();
  xcb_free_gc(c, gc);
  xcb_destroy_window(c, backdrop);
  xcb_destroy_window(c, small);
  xcb_flush(c);
}

}  // namespace
}  // namespace zentile_test
