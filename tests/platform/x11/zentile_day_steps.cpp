// The day's steps, in the order a person takes them: switching, the grid, the tools and the picks;
// each a person's action with its own checks (zentile_day.h), run on every desktop.
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/platform/x11/zentile_day.h"
#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {

std::vector<ZentileDay::Step> ZentileDay::switchingSteps() {
  const std::vector<std::string> none;
  std::vector<Step> rows = {
      {"Alt+Tab tapped",
       [this] {
         const xcb_window_t to = tapSwitch();
         ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "the tap switched nothing";
         person_ = to;
       },
       none},
      {"Alt+Tab held, the list looked at and let go",
       [this] {
         const xcb_window_t from = view_->activeWindow();
         run({"xdotool", "keydown", "alt"});
         run({"xdotool", "key", "Tab"});
         EXPECT_TRUE(waitFor([&] { return listShown(); }, kKeyBound)) << "the list never showed";
         pump(0.8);  // the person reads the list
         run({"xdotool", "keyup", "alt"});
         const xcb_window_t to = settledActive(from);
         ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "the list switched nothing";
         use(to);
       },
       none},
      {"a rest of 15 s, then the grid (and the message that no tray came, where none runs)",
       [this] {
         waitFor([] { return false; },
                 15 - std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count());
         if (!factsOf(desktop_).tray) {
           ASSERT_TRUE(waitFor([&] { return logged("no tray on this display after"); }, 10)) << "no message of no tray";
           ASSERT_TRUE(waitFor([&] { return !(noTrayMessage_ = shownMessage()).empty(); }, 10))
               << "the message that no tray came never showed";
         }
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
       },
       {"no tray on this display after"}},
      {"the grid back to back",
       [this] {
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
       },
       none},
  };
  if (!factsOf(desktop_).tray) {
    // Where no tray runs, a menu of Zentile's is open in the moment the message that says so comes:
    // the day's first step, so that a loaded machine's slower steps never reach past the message.
    rows.insert(rows.begin(),
                {"the preset menu open as the message that no tray came shows, then Escape",
                 [this] {
                   // The menu opened at once stays open until the message comes (Zentile's wait for a tray
                   // is long enough for what comes before the steps, on a loaded machine too).
                   if (logged("no tray on this display after")) {
                     // A machine so loaded that the day's start outlasted the wait: the timing cannot be
                     // met, which says nothing of Zentile; the message is taken as the next step does.
                     std::fprintf(stderr, "the day's start outlasted the wait for a tray: no menu timed to it\n");
                     ASSERT_TRUE(waitFor([&] { return !(noTrayMessage_ = shownMessage()).empty(); }, 10))
                         << "the message that no tray came never showed";
                     return;
                   }
                   run({"xdotool", "key", "ctrl+alt+p"});
                   ASSERT_TRUE(waitFor([&] { return view_->shownPopUp().size.width > 0; }, kKeyBound))
                       << "the preset menu never showed";
                   ASSERT_TRUE(waitFor([&] { return logged("no tray on this display after"); }, kTrayWait + 10))
                       << "no message of no tray";
                   ASSERT_TRUE(waitFor([&] { return !(noTrayMessage_ = shownMessage()).empty(); }, 10))
                       << "the message that no tray came never showed";
                   run({"xdotool", "key", "Escape"});
                   EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound)) << "the preset menu stays";
                 },
                 {"no tray on this display after"}});
  }
  return rows;
}

std::vector<ZentileDay::Step> ZentileDay::gridSteps() {
  const std::vector<std::string> none;
  return {
      {"a covered window drew, then the grid",
       [this] {
         // The person drags day-green over day-blue, then day-blue's program draws (a new background).
         Client& blue = client("day-blue");
         const Rect covered = view_->frameOf(blue.window);
         const Rect green = view_->frameOf(client("day-green").window);
         run({"xdotool", "windowmove", "--sync", std::to_string(client("day-green").window),
              std::to_string(int(covered.minX())), std::to_string(int(covered.minY()))});
         ASSERT_TRUE(
             waitFor(view_->frameSettledAs(client("day-green").window,
                                           [&](const Rect& f) { return std::abs(f.minX() - covered.minX()) < 30; }),
                     5));
         std::ofstream(blueInput_, std::ios::app) << "\033]11;cyan\007";
         blue.colour = {0, 255, 255};
         pump(1.0);  // the person waits for the program
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         run({"xdotool", "windowmove", "--sync", std::to_string(client("day-green").window),
              std::to_string(int(green.minX())), std::to_string(int(green.minY()))});
       },
       none},
      {"a window closed under the open grid",
       [this] {
         const pid_t brief = display_->spawn({"xterm", "-fn", "fixed", "-bg", "magenta", "-T", "day-brief", "-geometry",
                                              "40x10+900+600", "-e", "sleep", "900"});
         xcb_window_t w = XCB_WINDOW_NONE;
         ASSERT_TRUE(waitFor([&] { return (w = shownWindow("day-brief")) != XCB_WINDOW_NONE; }, 20));
         clients_.push_back({"day-brief", brief, w, {255, 0, 255}, {}});
         // The person sees it focused and opens the grid at once.
         if (view_->activeWindow() != w) run({"xdotool", "windowactivate", "--sync", std::to_string(w)});
         ASSERT_TRUE(waitFor([&] { return view_->activeWindow() == w; }, 10)) << "day-brief never had the focus";
         person_ = w;
         ASSERT_NO_FATAL_FAILURE(openGrid());
         ::kill(brief, SIGTERM);
         EXPECT_TRUE(waitFor([&] { return !view_->viewable(w); }, 10)) << "day-brief never closed";
         checkGridPictures("the grid after day-brief closed");
         releaseGrid();
       },
       none},
      {"a window minimised, then the grid",
       [this] {
         const xcb_window_t minimised = person_;
         run({"xdotool", "windowminimize", "--sync", std::to_string(minimised)});
         ASSERT_TRUE(waitFor([&] { return view_->activeWindow() != minimised; }, 10));
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         use(minimised);  // the person brings it back
       },
       none},
      {"Zentile Preferences opened, the held key marked, the grid's Preview shown and closed, the live refresh "
       "switched off there, the grid twice",
       [this] {
         const std::size_t since = log().size();
         const xcb_window_t settings = openPreferences();
         ASSERT_NE(settings, xcb_window_t(XCB_WINDOW_NONE));
         // It opens on the previous window's thumbnail page, whose key another program holds.
         EXPECT_TRUE(waitFor([&] { return logged("recorder windowListPreviousWindowHotKey marked held", since); }, 10))
             << "the held key is not marked";
         // Up the sidebar to the desktop windows, on the page the section last showed: the appearance.
         run({"xdotool", "key", "--delay", "80", "Up", "Up", "Up", "Up"});
         std::optional<Point> preview, refresh;
         ASSERT_TRUE(waitFor(
             [&] {
               preview = pointLogged("desktop windows appearance hotKeyCycleWindowsPreviewButton in window at ", since);
               refresh = pointLogged(
                   "desktop windows appearance checkHotKeyCycleWindowsRefreshWindowImage in window at ", since);
               return preview && refresh;
             },
             10))
             << "the desktop windows' appearance page never showed";
         // The Preview shows the grid as it is set (a window of the settings'), and goes again.
         const std::size_t shown = log().size();
         clickIn(settings, *preview);
         std::optional<std::string> panel;
         ASSERT_TRUE(
             waitFor([&] { return (panel = textLogged("desktop windows preview cell ", shown)).has_value(); }, 10))
             << "the Preview never showed";
         const auto panelWindow = xcb_window_t(std::stoul(panel->substr(panel->rfind("panel ") + 6)));
         EXPECT_TRUE(waitFor([&] { return view_->viewable(panelWindow); }, kKeyBound))
             << "the Preview's panel never mapped";
         clickIn(settings, *preview);
         EXPECT_TRUE(waitFor([&] { return !view_->viewable(panelWindow); }, kKeyBound)) << "the Preview stays";
         // The live refresh's switch, off: Zentile reads it from its settings.
         const std::size_t switched = log().size();
         clickIn(settings, *refresh);
         settings_["FlagHotKeyCycleWindowsRefreshWindowImage"] = PlistValue::boolean(false);
         EXPECT_TRUE(
             waitFor([&] { return readAgainSince(log(), "FlagHotKeyCycleWindowsRefreshWindowImage", switched); }, 10))
             << "Zentile never read the switch";
         closePreferences(settings);
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
         ASSERT_NO_FATAL_FAILURE(openGrid());
         releaseGrid();
       },
       none},
  };
}

std::vector<ZentileDay::Step> ZentileDay::pickingSteps() {
  const std::vector<std::string> none;
  return {
      {"xclock picked in the list, then taps",
       [this] {
         const std::string clock = std::to_string(client("xclock").window);
         const std::size_t since = log().size();
         run({"xdotool", "keydown", "alt"});
         run({"xdotool", "key", "Tab"});
         ASSERT_TRUE(waitFor([&] { return listShown(); }, kKeyBound)) << "the list never showed";
         run({"xdotool", "key", "f"});
         run({"xdotool", "keyup", "alt"});
         run({"xdotool", "type", "--delay", "80", "xclock"});
         run({"xdotool", "key", "Return"});
         EXPECT_TRUE(waitFor([&] { return logged("the switch to window " + clock + " has ended", since); }, kKeyBound))
             << "the list never switched to xclock";
       },
       none},
      {"xclock picked in the grid, then taps",
       [this] {
         const std::string clock = std::to_string(client("xclock").window);
         ASSERT_NO_FATAL_FAILURE(openGrid());
         // The person points at the yellow picture.
         const std::size_t since = log().size();
         ASSERT_TRUE(pointAtPicture(client("xclock"))) << "no picture of xclock in the grid";
         EXPECT_TRUE(waitFor([&] { return logged("the pointer selects window", since); }, kKeyBound));
         releaseGrid();
         EXPECT_TRUE(logged("picks window " + clock, since)) << "the grid never picked xclock";
         // The pointer goes back over the person's window.
         const Rect f = view_->frameOf(person_);
         view_->moveTo(Point{f.midX(), f.midY()});
       },
       none},
      {"xclock picked in the hot corner's strip, the focus kept",
       [this] {
         const std::string clock = std::to_string(client("xclock").window);
         // The strip's corner (see runDay): the right top where a tray's bar runs along the bottom.
         const Rect screen = view_->root();
         const bool rightTop = factsOf(desktop_).tray;
         const Point corner = rightTop ? Point{screen.maxX() - 1, 0} : Point{0, screen.maxY() - 1};
         const std::size_t since = log().size();
         view_->glideTo(corner, rightTop ? Point{6, -6} : Point{-6, 6});
         ASSERT_TRUE(waitFor([&] { return logged("cycle-windows strip shows", since); }, kKeyBound))
             << "the strip never showed";
         // The strip: Zentile's window along the corner's edge; its items side by side, in its order.
         std::optional<Rect> strip;
         ASSERT_TRUE(waitFor(
             [&] {
               for (const ShownWindow& w : zentileWindows())
                 if (!allowedBetweenSteps(w) && w.frame.size.width > 100 &&
                     (rightTop ? w.frame.minY() <= 0 : w.frame.maxY() >= screen.maxY()))
                   strip = w.frame;
               return strip.has_value();
             },
             kKeyBound))
             << "no strip of Zentile's at the corner";
         const std::string shown = log().substr(since);
         const int count = std::atoi(shown.c_str() + shown.find("cycle-windows strip shows") + 25);
         const auto itemAt = shown.find(" window " + clock + " focused");
         ASSERT_NE(itemAt, std::string::npos) << "xclock is not in the strip";
         const int item = std::atoi(shown.c_str() + shown.rfind("strip item ", itemAt) + 11);
         ASSERT_GT(count, item);
         const double pitch = strip->size.width / count;
         const std::string selects = "strip selects item " + std::to_string(item);
         view_->moveTo(Point{std::floor(strip->minX() + pitch * (item + 0.5)),
                             std::floor(strip->minY() + strip->size.height * 0.45)});
         ASSERT_TRUE(waitFor([&] { return logged(selects, since); }, kKeyBound)) << "the pointer never selected xclock";
         view_->button(true);
         view_->button(false);
         EXPECT_TRUE(waitFor([&] { return logged("strip switched to window " + clock, since); }, kKeyBound))
             << "the strip never picked xclock";
         EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound + 1)) << "the strip stays";
         // The pointer goes back over the person's window.
         const Rect f = view_->frameOf(person_);
         view_->moveTo(Point{f.midX(), f.midY()});
       },
       none},
      {"a window-operation key, then the split assist fills the other half",
       [this] {
         const xcb_window_t left = person_;
         const Rect area = areaOf(left);
         const Rect before = view_->frameOf(left);
         run({"xdotool", "key", "ctrl+alt+Left"});
         EXPECT_TRUE(waitFor(view_->frameSettledAs(left, [&](const Rect& f) { return fillsHalf(f, area, false); }), 5))
             << titleOf(left) << " at " << view_->frameOf(left) << " (from " << before << ") for the left half of "
             << area;
         // The assist offers the other windows for the right half: the person takes its choice.
         ASSERT_TRUE(waitFor([&] { return !overlayGone(); }, kKeyBound)) << "the split assist never showed";
         pump(0.8);  // the person looks at the offer
         run({"xdotool", "key", "Return"});
         EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound)) << "the split assist stays";
         EXPECT_TRUE(waitFor(
             [&] {
               return std::any_of(clients_.begin(), clients_.end(), [&](const Client& c) {
                 return c.window != left && fillsHalf(view_->frameOf(c.window), area, true);
               });
             },
             5))
             << "no window fills the right half of " << area;
         // The chosen window has the focus, or the left one keeps it when the chosen takes none.
         const xcb_window_t now = settledActive();
         ASSERT_NE(now, xcb_window_t(XCB_WINDOW_NONE)) << "no window of the person's is active after the assist";
         use(now);
       },
       none},
      {"a window-operation key, xclock picked in the split assist by its picture, then typing into the window",
       [this] {
         // The person works in an xterm that keeps what is typed, the one further right (not in the
         // left half already), on the display of the clock: the assist offers the windows there.
         const Client& clock = client("xclock");
         const Rect area = areaOf(clock.window);
         const Client& red = client("day-red");
         const Client& green = client("day-green");
         const xcb_window_t left =
             view_->frameOf(red.window).minX() > view_->frameOf(green.window).minX() ? red.window : green.window;
         if (!(areaOf(left) == area)) {
           // On another display: the person drags it over to the clock's first.
           run({"xdotool", "windowmove", "--sync", std::to_string(left), std::to_string(int(area.midX())),
                std::to_string(int(area.minY()) + 40)});
           ASSERT_TRUE(waitFor(
               view_->frameSettledAs(left, [&](const Rect& f) { return std::abs(f.minX() - area.midX()) < 30; }), 5))
               << titleOf(left) << " stays at " << view_->frameOf(left);
         }
         ASSERT_NO_FATAL_FAILURE(use(left));
         const std::size_t since = log().size();
         run({"xdotool", "key", "ctrl+alt+Left"});
         EXPECT_TRUE(waitFor(view_->frameSettledAs(left, [&](const Rect& f) { return fillsHalf(f, area, false); }), 5))
             << titleOf(left) << " at " << view_->frameOf(left) << " for the left half of " << area;
         ASSERT_TRUE(waitFor([&] { return logged("assist open for edge", since); }, kKeyBound))
             << "the split assist never showed";
         // Its list of pictures over the left half: the person points at the yellow one and clicks.
         const auto pointedAtClock = [&] {
           std::optional<Rect> list;
           for (const ShownWindow& w : zentileWindows())
             if (!allowedBetweenSteps(w) && w.frame.maxX() <= area.midX() + 2 && w.frame.size.height > 100 &&
                 (!list || w.frame.size.width * w.frame.size.height > list->size.width * list->size.height))
               list = w.frame;
           return list && pointAtColour(*list, clock.colour);
         };
         ASSERT_TRUE(waitFor(pointedAtClock, kKeyBound + 1)) << "no picture of xclock in the assist's list";
         view_->button(true);
         view_->button(false);
         EXPECT_TRUE(waitFor([&] { return logged("placed window " + std::to_string(clock.window), since); }, kKeyBound))
             << "the assist placed another window";
         EXPECT_TRUE(
             waitFor(view_->frameSettledAs(clock.window, [&](const Rect& f) { return fillsHalf(f, area, true); }), 5))
             << "xclock at " << view_->frameOf(clock.window) << " for the right half of " << area;
         EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound)) << "the split assist stays";
         // The clock takes no focus: the xterm keeps it, and what is typed goes there (the checks after).
         person_ = left;
         const Rect f = view_->frameOf(left);
         view_->moveTo(Point{f.midX(), f.midY()});
       },
       none},
      {"a compositing manager started and stopped under the open grid",
       [this] {
         ASSERT_NO_FATAL_FAILURE(openGrid());
         const pid_t compositor = display_->spawn({"xcompmgr"});
         EXPECT_TRUE(waitFor([&] { return view_->compositorRunning(); }, 10)) << "xcompmgr never took the screen";
         checkGridPictures("the grid under xcompmgr");
         ::kill(compositor, SIGTERM);
         waitForExit(compositor, 5);
         checkGridPictures("the grid after xcompmgr stopped");
         releaseGrid();
         EXPECT_TRUE(waitFor([&] { return !view_->compositorRunning(); }, kKeyBound)) << "xcompmgr stays";
       },
       none},
      {"a burst of 100 windows made and closed",
       [this] {
         const std::vector<xcb_window_t> burst = view_->makeWindows(100);
         EXPECT_TRUE(waitFor([&] { return view_->framed(burst) == 100; }, 30))
             << view_->framed(burst) << " of 100 framed";
         pump(1.0);  // the person looks at the heap
         view_->destroyWindows(burst);
         EXPECT_TRUE(waitFor([&] { return view_->framed(burst) == 0; }, 30));
         use(person_);  // the person clicks back into the window
         // ... and waits until the desktop has settled: a manager works through the closes first
         // (fluxbox leaves the keyboard nowhere for a second or more, and on a loaded machine takes
         // as long over its task bar's hundred buttons as over the framing).
         EXPECT_TRUE(waitFor([&] { return view_->frameOf(view_->inputFocus()) == view_->frameOf(person_); }, 30))
             << "the keyboard never came back to " << titleOf(person_);
       },
       none},
  };
}

std::vector<ZentileDay::Step> ZentileDay::oddCaseSteps() {
  const std::vector<std::string> none;
  std::vector<Step> rows = {
      {"a minimised window of another desktop picked in the grid",
       [this] {
         // day-red is minimised and then goes to the second desktop (openbox minimises no window of a
         // desktop not shown); the grid still offers it.
         Client& red = client("day-red");
         run({"xdotool", "windowminimize", "--sync", std::to_string(red.window)});
         ASSERT_TRUE(waitFor([&] { return !view_->viewable(red.window); }, 10)) << "day-red never minimised";
         run({"xdotool", "set_desktop_for_window", std::to_string(red.window), "1"});
         ASSERT_TRUE(waitFor([&] { return desktopOf(red.window) == 1; }, 10)) << "day-red never left for desktop 2";
         // Its picture is the kept one, or none: the person moves the selection to it with Tab.
         const std::size_t since = log().size();
         ASSERT_NO_FATAL_FAILURE(openGrid());
         ASSERT_TRUE(selectInGridByKeys(red.window, since)) << "the grid does not offer day-red";
         releaseGrid();
         EXPECT_TRUE(logged("picks window " + std::to_string(red.window), since)) << "the grid never picked day-red";
         // It comes back on the desktop the person is on, shown and with the focus.
         EXPECT_TRUE(waitFor([&] { return view_->viewable(red.window); }, kKeyBound)) << "day-red stays minimised";
         EXPECT_TRUE(waitFor([&] { return desktopOf(red.window) == currentDesktop(); }, kKeyBound))
             << "day-red stays on desktop " << desktopOf(red.window) + 1;
         EXPECT_EQ(view_->activeWindow(), red.window) << "the active window is " << titleOf(view_->activeWindow());
         use(red.window);
         const Rect f = view_->frameOf(red.window);
         view_->moveTo(Point{f.midX(), f.midY()});
       },
       none},
      {"a window that takes no focus started during the day, then taps",
       [this] {
         // A second clock, started now: the quick switch still goes between the windows that take the focus.
         const pid_t clock =
             display_->spawn({"xclock", "-bg", "orange", "-title", "day-clock", "-geometry", "140x140+1500+80"});
         xcb_window_t w = XCB_WINDOW_NONE;
         ASSERT_TRUE(waitFor([&] { return (w = shownWindow("day-clock")) != XCB_WINDOW_NONE; }, 20));
         clients_.push_back({"day-clock", clock, w, {255, 165, 0}, {}});
         // A manager may make the new clock active as it maps (IceWM does): the taps then start there.
         std::vector<xcb_window_t> went;
         for (int tap = 1; tap <= 3; ++tap) {
           const xcb_window_t to = tapSwitch();
           ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "tap " << tap << " switched nothing";
           EXPECT_NE(to, w) << "tap " << tap << " went to the clock";
           went.push_back(to);
           person_ = to;
         }
         // Each tap goes back and forth between the person's two windows used last.
         EXPECT_NE(went[0], went[1]) << "the second tap stayed on " << titleOf(went[1]);
         EXPECT_EQ(went[2], went[0]) << "the third tap went to " << titleOf(went[2]) << ", not back to "
                                     << titleOf(went[0]);
       },
       none},
  };
  rows.push_back(
      {"the list held open, a row's menu and the desktop menu each closed by Escape, then the list let go",
       [this] {
         const xcb_window_t from = view_->activeWindow();
         // A row of another window than the person's: the list switches to the row its menu was for.
         const std::string row = titleOf(from) == "day-green" ? "day-red" : "day-green";
         const std::size_t since = log().size();
         run({"xdotool", "keydown", "alt"});
         run({"xdotool", "key", "Tab"});
         ASSERT_TRUE(waitFor([&] { return listShown(); }, kKeyBound)) << "the list never showed";
         const std::optional<Rect> list = listPanel();
         // Where the opening put its rows and its "…" button, from its debug lines.
         PointerTargets targets;
         std::optional<std::pair<int, int>> spaces;
         ASSERT_TRUE(waitFor(
             [&] {
               const std::string opened = log().substr(since);
               targets = lastPointerTargets(opened);
               const std::size_t at = opened.rfind("move spaces button at ");
               int x = 0, y = 0;
               if (at != std::string::npos && std::sscanf(opened.c_str() + at + 22, "%d %d", &x, &y) == 2)
                 spaces = std::make_pair(x, y);
               return targets.rows.count(row) && spaces.has_value();
             },
             kKeyBound))
             << "the list never said where its rows and buttons are";
         // A pop-up of Zentile's beside the list (narrower than the list, not the message of no tray).
         const auto menuShown = [&] {
           for (const ShownWindow& w : zentileWindows())
             if (!allowedBetweenSteps(w) && w.frame.size.width > 50 && w.frame.size.width < 500 &&
                 w.frame.size.height > 40)
               return true;
           return false;
         };
         const struct {
           const char* name;
           std::pair<int, int> at;
           const char* button;
         } menus[] = {{"a row's menu", targets.rows[row], "3"}, {"the desktop menu", *spaces, "1"}};
         for (const auto& m : menus) {
           SCOPED_TRACE(m.name);
           run({"xdotool", "mousemove", std::to_string(m.at.first), std::to_string(m.at.second), "click", m.button});
           ASSERT_TRUE(waitFor(menuShown, kKeyBound)) << "the menu never showed";
           run({"xdotool", "key", "Escape"});
           EXPECT_TRUE(waitFor([&] { return !menuShown(); }, kKeyBound)) << "Escape leaves the menu open";
           EXPECT_EQ(listPanel(), list) << "Escape took the list too";
         }
         run({"xdotool", "keyup", "alt"});
         const xcb_window_t to = settledActive(from);
         ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "the list switched nothing";
         use(to);
         // The pointer goes back over the person's window.
         const Rect f = view_->frameOf(to);
         view_->moveTo(Point{f.midX(), f.midY()});
       },
       none});
  rows.push_back(
      {"the Window Manager's Advanced page, its full-size Preview clicked over a switch without a compositor",
       [this] {
         // Zentile Preferences last showed the Window Manager's Advanced page.
         {
           const std::string path =
               dir_.filePath(QString("Zentile/") + platform::bundle::kPreferencesIdentifier + ".json").toStdString();
           std::ofstream(path) << platform::plist_json::writeSettingsFile(
               {{"SelectedIndex", PlistValue::integer32(3)},
                {"WindowOperationSelectedIndex", PlistValue::integer32(10)}});
         }
         const std::size_t since = log().size();
         const xcb_window_t settings = openPreferences();
         ASSERT_NE(settings, xcb_window_t(XCB_WINDOW_NONE));
         std::optional<Point> button, padding;
         ASSERT_TRUE(waitFor(
             [&] {
               button = pointLogged("advanced windowOperationPreviewButton in window at ", since);
               padding = pointLogged("advanced checkWindowOperationPadding in window at ", since);
               return button && padding;
             },
             10))
             << "the Advanced page never showed";
         const std::size_t shown = log().size();
         clickIn(settings, *button);
         std::optional<std::string> panel;
         ASSERT_TRUE(
             waitFor([&] { return (panel = textLogged("window operation preview panel 0 ", shown)).has_value(); }, 10))
             << "the Preview never showed";
         const auto panelWindow = xcb_window_t(std::stoul(panel->substr(panel->rfind("window ") + 7)));
         ASSERT_TRUE(waitFor([&] { return view_->viewable(panelWindow); }, kKeyBound)) << "the Preview never mapped";
         // Over the padding's switch, which the opaque picture hides: the click closes the Preview and
         // reaches no setting.
         clickIn(settings, *padding);
         EXPECT_TRUE(waitFor([&] { return !view_->viewable(panelWindow); }, kKeyBound))
             << "the Preview stays after a click on it";
         // The switch, shown now, clicked again: this click reaches it and turns it off (had the first
         // reached it, this one would turn it back on, and the file would hold it on).
         clickIn(settings, *padding);
         settings_["FlagWindowOperationPadding"] = PlistValue::boolean(false);
         const auto paddingStored = [&] {
           const auto values = platform::plist_json::readSettingsFile(fileText(settingsPath()));
           if (!values || !values->count("FlagWindowOperationPadding")) return std::optional<bool>();
           return std::optional<bool>(values->at("FlagWindowOperationPadding").toBool());
         };
         EXPECT_TRUE(waitFor([&] { return paddingStored().has_value(); }, 10)) << "the switch's click wrote nothing";
         EXPECT_EQ(paddingStored(), std::optional<bool>(false)) << "the click on the Preview reached the switch";
         closePreferences(settings);
       },
       none});
  if (factsOf(desktop_).tray) {
    // The application tools are the status menu's, which only a tray shows.
    rows.push_back(
        {"Hide Others, then Show All, from the status menu",
         [this] {
           const xcb_window_t front = person_;
           const auto othersShown = [&] {
             int shown = 0;
             for (const Client& c : clients_)
               if (c.window != front && c.title != "day-brief" && view_->viewable(c.window)) ++shown;
             return shown;
           };
           ASSERT_GT(othersShown(), 0);
           const std::size_t hidden = log().size();
           ASSERT_TRUE(chooseInStatusMenu(8));  // Hide Others
           EXPECT_TRUE(waitFor([&] { return othersShown() == 0; }, 5)) << othersShown() << " other windows stay shown";
           EXPECT_TRUE(view_->viewable(front)) << titleOf(front) << " was hidden too";
           // Its items are enabled again once the run has ended.
           ASSERT_TRUE(waitFor([&] { return logged("hiding the other applications has ended", hidden); }, 10))
               << "Hide Others never ended";
           const std::size_t since = log().size();
           ASSERT_TRUE(chooseInStatusMenu(6));  // Show All
           ASSERT_TRUE(waitFor([&] { return logged("show all has ended", since); }, 10)) << "Show All never ended";
           EXPECT_GT(othersShown(), 0) << "Show All brought nothing back";
         },
         none});
  }
  if (desktop_ == Desktop::TwoMonitors) {
    rows.push_back(
        {"the left monitor unplugged under the open grid, and plugged in again",
         [this] {
           unplugUnder([this] { openGrid(); }, [this] { run({"xdotool", "keyup", "super", "keyup", "alt"}); });
         },
         none});
    rows.push_back({"the left monitor unplugged under the held list, and plugged in again",
                    [this] {
                      unplugUnder(
                          [this] {
                            run({"xdotool", "keydown", "alt"});
                            run({"xdotool", "key", "Tab"});
                            ASSERT_TRUE(waitFor([&] { return listShown(); }, kKeyBound)) << "the list never showed";
                          },
                          [this] {
                            run({"xdotool", "keyup", "alt"});
                          });
                    },
                    none});
  }
  // Last of the list's steps: the controls it switches on give every later opening a control row.
  rows.push_back(
      {"the list's controls switched on in Zentile Preferences, then a music player's Play/Pause and a click on its "
       "volume bar in the held list, read back from the player",
       [this] { playerControlsStep(); }, none});
  return rows;
}

void ZentileDay::playerControlsStep() {
  // The person starts a music player (ours, on the session bus Zentile shares), looks at it and
  // goes back to the window.
  const xcb_window_t back = person_;
  const std::string name = "zentileday.p" + std::to_string(::getpid());
  const std::string said = dir_.filePath("player.txt").toStdString();
  const pid_t player = spawnWithEnv({ZENTILE_FAKE_MEDIA_PLAYER, "day-player", name},
                                    {"DISPLAY=" + display_->display(), "QT_QPA_PLATFORM=xcb"}, said);
  children_.push_back(player);
  xcb_window_t w = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (w = shownWindow("day-player")) != XCB_WINDOW_NONE; }, 20)) << "no player window";
  ASSERT_TRUE(waitFor([&] { return fileText(said).find("ready") != std::string::npos; }, 10)) << fileText(said);
  clients_.push_back({"day-player", player, w, {}, {}});
  ASSERT_NO_FATAL_FAILURE(use(w));
  ASSERT_NO_FATAL_FAILURE(use(back));
  // The list's controls, off as shipped: switched on on its Controls page of Zentile Preferences
  // (the page it shows first, as the person left it).
  {
    const std::string path =
        dir_.filePath(QString("Zentile/") + platform::bundle::kPreferencesIdentifier + ".json").toStdString();
    std::ofstream(path) << platform::plist_json::writeSettingsFile(
        {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(5)}});
  }
  const std::size_t opened = log().size();
  const xcb_window_t settings = openPreferences();
  ASSERT_NE(settings, xcb_window_t(XCB_WINDOW_NONE));
  std::optional<Point> enable;
  ASSERT_TRUE(waitFor(
      [&] { return (enable = pointLogged("window list controls checkEnable box in window at ", opened)).has_value(); },
      10))
      << "the list's Controls page never showed";
  const std::size_t switched = log().size();
  clickIn(settings, *enable);
  settings_["FlagWindowListEnableController"] = PlistValue::boolean(true);
  EXPECT_TRUE(waitFor([&] { return readAgainSince(log(), "FlagWindowListEnableController", switched); }, 10))
      << "Zentile never read the switch";
  closePreferences(settings);
  // The list held open (Alt+Tab), the pointer on the player's row: its controls, paused, at 0.25.
  const std::size_t since = log().size();
  run({"xdotool", "keydown", "alt"});
  run({"xdotool", "key", "Tab"});
  ASSERT_TRUE(waitFor([&] { return listShown(); }, kKeyBound)) << "the list never showed";
  PointerTargets targets;
  ASSERT_TRUE(waitFor(
      [&] {
        targets = lastPointerTargets(log().substr(since));
        return targets.rows.count("day-player") > 0;
      },
      kKeyBound))
      << "the list never said where the player's row is";
  const auto [rowX, rowY] = targets.rows["day-player"];
  view_->moveTo(Point{double(rowX - 3), double(rowY)});
  view_->moveTo(Point{double(rowX), double(rowY)});
  const std::string paused =
      "control row: PlayerPrevious11Template on, Play11Template on, PlayerNext11Template on, slider 25 on";
  // The row as last filled (the opening may have selected the player's row already).
  const auto rowShows = [&](const std::string& row) {
    const std::string all = log();
    const std::size_t at = all.rfind("control row: ");
    return at != std::string::npos && at >= since && all.compare(at, all.find('\n', at) - at, row) == 0;
  };
  ASSERT_TRUE(waitFor([&] { return rowShows(paused); }, kKeyBound)) << "the player's controls never showed";
  auto places = lastControlPlaces(log());
  ASSERT_TRUE(places.count("button 2") && places.count("bar") && places.count("knob"))
      << "the list never said where its controls are";
  // Play/Pause: the player plays.
  view_->moveTo(Point{double(places["button 2"].first), double(places["button 2"].second)});
  view_->button(true);
  view_->button(false);
  EXPECT_TRUE(waitFor([&] { return mprisPlayerProperty(name, "PlaybackStatus").toString() == "Playing"; }, kKeyBound))
      << "the player says " << mprisPlayerProperty(name, "PlaybackStatus").toString().toStdString();
  // A click on the bar at four fifths of it, away from the knob: the player's volume is set there.
  places = lastControlPlaces(log());
  const int left = places["bar"].first, right = places["bar"].second;
  view_->moveTo(Point{double(left + 8 + (right - left - 16) * 4 / 5), double(places["knob"].second)});
  view_->button(true);
  view_->button(false);
  EXPECT_TRUE(waitFor(
      [&] {
        const double v = mprisPlayerProperty(name, "Volume").toDouble();
        return v >= 0.7 && v <= 0.9;
      },
      kKeyBound))
      << "the player's volume is " << mprisPlayerProperty(name, "Volume").toDouble();
  // Escape closes the list, switching nothing; Alt let go.
  run({"xdotool", "key", "Escape"});
  run({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return !listShown(); }, kKeyBound)) << "Escape left the list open";
  // The person quits the player; the window keeps the focus (the checks after), the pointer over it.
  ::kill(player, SIGTERM);
  EXPECT_TRUE(waitFor([&] { return !view_->viewable(w); }, 10)) << "the player never closed";
  const Rect f = view_->frameOf(back);
  view_->moveTo(Point{f.midX(), f.midY()});
}

void ZentileDay::unplugUnder(const std::function<void()>& open, const std::function<void()>& close) {
  // The person works on the left monitor: its window and the pointer there.
  ASSERT_NO_FATAL_FAILURE(use(client("day-red").window));
  const Rect f = view_->frameOf(person_);
  view_->moveTo(Point{f.midX(), f.midY()});
  const std::size_t since = log().size();
  ASSERT_NO_FATAL_FAILURE(open());
  view_->removeMonitor("DAY-LEFT");
  ASSERT_TRUE(waitFor([&] { return view_->monitors().size() == 1; }, 10)) << "the monitor stays";
  // Zentile's corners are laid out anew for the displays it has then.
  EXPECT_TRUE(waitFor([&] { return logged("hot corners watch", since); }, kKeyBound))
      << "Zentile never heard of the change";
  // Nothing of Zentile's stays where no display shows it.
  std::string off;
  EXPECT_TRUE(waitFor(
      [&] {
        off.clear();
        for (const ShownWindow& w : zentileWindows())
          if (!allowedBetweenSteps(w) && !platform::rectContainsRect(kPrimaryMonitor, w.frame))
            off +=
                w.id + " at " + std::to_string(int(w.frame.minX())) + "," + std::to_string(int(w.frame.minY())) + " ";
        return off.empty();
      },
      kKeyBound))
      << "Zentile's windows stay off the remaining display: " << off;
  // The keys let go: the panel has closed (or closes now) and the person's window keeps the focus.
  close();
  EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound)) << "Zentile's panel stays";
  const std::size_t plugged = log().size();
  ASSERT_TRUE(view_->setMonitor("DAY-LEFT", false, kLeftMonitor));
  ASSERT_TRUE(waitFor([&] { return view_->monitors().size() == 2; }, 10)) << "the monitor never came back";
  EXPECT_TRUE(waitFor([&] { return logged("hot corners watch", plugged); }, kKeyBound))
      << "Zentile never heard of the monitor back";
}

std::vector<ZentileDay::Step> ZentileDay::toolSteps() {
  const std::vector<std::string> none;
  return {
      {"the tweak overlay from the grid, one step right, and back to the grid",
       [this] {
         ASSERT_NO_FATAL_FAILURE(openGrid());
         const std::size_t since = log().size();
         run({"xdotool", "key", "KP_Add"});
         const std::string opened = "opened on window ";
         ASSERT_TRUE(waitFor([&] { return logged(opened, since); }, kKeyBound)) << "the tweak overlay never opened";
         const std::string all = log();
         const auto tweaked =
             xcb_window_t(std::strtoul(all.c_str() + all.find(opened, since) + opened.size(), nullptr, 10));
         const Rect before = view_->frameOf(tweaked);
         run({"xdotool", "keyup", "super", "keyup", "alt"});
         run({"xdotool", "key", "Right"});
         EXPECT_TRUE(waitFor(
             view_->frameSettledAs(tweaked, [&](const Rect& f) { return f.minX() == before.minX() + 1; }), kKeyBound))
             << titleOf(tweaked) << " at " << view_->frameOf(tweaked) << ", was " << before;
         run({"xdotool", "key", "Return"});
         ASSERT_TRUE(waitFor([&] { return logged("closed on window", since); }, kKeyBound))
             << "the tweak overlay stays";
         checkGridPictures("the grid back from the tweak overlay");
         run({"xdotool", "keydown", "alt", "keydown", "super"});
         releaseGrid();
       },
       none},
      {"the hot corner's wheel list, and a pick in it",
       [this] {
         const std::size_t since = log().size();
         view_->glideTo(Point{0, 0}, Point{-6, -6});
         ASSERT_TRUE(waitFor([&] { return logged("fired: previous window", since); }, kKeyBound))
             << "the corner never fired";
         const xcb_window_t from = view_->activeWindow();
         view_->button(true, 4);  // the wheel up
         view_->button(false, 4);
         ASSERT_TRUE(waitFor(
             [&] {
               const auto list = listPanel();
               return list && view_->frameOf(view_->inputFocus()) == *list;
             },
             kKeyBound))
             << "the wheel's list never took the keys";
         run({"xdotool", "key", "Return"});
         const xcb_window_t to = settledActive(from);
         ASSERT_NE(to, xcb_window_t(XCB_WINDOW_NONE)) << "the wheel's list switched nothing";
         const Rect f = view_->frameOf(to);
         view_->glideTo(Point{f.midX(), f.midY()}, Point{});
         EXPECT_TRUE(waitFor([&] { return logged("the corner visit ends", since); }, kKeyBound));
         use(to);
       },
       none},
      {"the preset menu, and its preset for the window",
       [this] {
         const xcb_window_t w = person_;
         const Rect area = areaOf(w);
         run({"xdotool", "key", "ctrl+alt+p"});
         // The menu takes the keys through a key window of Zentile's, once the manager focuses it.
         ASSERT_TRUE(waitFor(
             [&] {
               return view_->shownPopUp().size.width > 0 &&
                      view_->pidOf(view_->inputFocus()) == std::uint32_t(zentile_);
             },
             kKeyBound))
             << "the preset menu never took the keys (the focus is on " << view_->inputFocus() << ")";
         run({"xdotool", "key", "Down", "Return"});
         EXPECT_TRUE(waitFor(view_->frameSettledAs(w, [&](const Rect& f) { return fillsHalf(f, area, true); }), 5))
             << titleOf(w) << " at " << view_->frameOf(w) << " for the right half of " << area;
         EXPECT_TRUE(waitFor([&] { return overlayGone(); }, kKeyBound)) << "the preset menu stays";
       },
       none},
  };
}

}  // namespace zentile_test
