// The real Zentile program's window list on a private display under openbox without key bindings,
// with three xterms, driven with XTest and checked with connections of the test's own: Alt-Tab
// released at once switches to the previously used xterm without the panel ever mapping; held, the
// panel maps centred on the screen and the release switches to the selection; with Keep on the list
// stays after the release, and a click outside closes it without a switch. The open list's keys:
// the hot key again steps the selection, Escape closes without a switch, Alt+M minimises the
// selected xterm, a typed ";mt 2" moves it to the second desktop, Alt+W closes it; Alt+P saves the
// selected xterm's picture in the set folder, and a notice tells of it once the list has closed,
// the focus back with the xterm. The pointer:
// resting on a row selects it, a click on a row switches to its xterm, the wheel over the list
// steps the selection, a right-button drag downward closes the list without a switch, and the
// expand button shows the large preview over the selected xterm's frame until a second press; with
// it expanded, Return switches and the preview stays over the xterm until the manager has it in
// front. The previous-window
// keys: Alt+Space goes back and forth between the two latest xterms and alternates while held;
// Shift+Alt+Space maps the thumbnail panel centred at the bottom, Tab steps, the release switches.
// The favourite: set from the status menu (opened from the icon in the test's own tray), its hot
// key brings it to the front from another xterm. The control row: an xterm's stays empty ("1", "2",
// "3" disabled), and the item menu's entry shrinks the open panel by 30 points and grows it back.
// Beside a media player of the test's own, the player's row shows its controls and the xterm's
// none; play-pause and a drag of the slider reach the player, and its track change shows. The
// openings: from the status menu the pointer lands on the list's second row; with a kept list open
// the move-pointer key switches to the selected xterm and puts the pointer on it; an xterm quit from the
// list with Alt+Q loses its row at once; the previous-window switcher stepped past its end opens
// the list on the window it showed; holding the order-down button in the fixed order repeats the
// move to the end without wrapping round, and holding the move-right-space button walks the
// selected xterm to the last desktop and no further. Minimise-all: with Zentile's About panel open
// (from the status menu), a typed ";all m yes" minimises it with the xterms, its row chosen in the
// next opening brings it back in front, and ";all m no" brings the xterms back, as the manager's
// WM_STATE and _NET_WM_STATE show (under openbox and fluxbox). From the status menu (no keyboard
// grab), the list takes its keys back from an xterm activated by another client twice in a row.
// The list comes up drawn with the windows as they are at its map, from the picture drawn while it
// was closed where nothing changed since. xterms titled in Latin-1 and beyond it (in compound text)
// have their rows titled as typed. xterms left on the second desktop when Zentile starts (moved
// there, or started there) are listed at the first opening from the first desktop.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <QImage>

#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {
namespace {

// The same picture of the list `width` wide (row by row), but for the search field's blinking
// caret: every pixel that differs lies in one column no taller than a line of text.
bool sameButTheCaret(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::size_t width) {
  if (a.empty() || a.size() != b.size() || width == 0) return false;
  std::optional<std::size_t> column;
  std::size_t top = 0, bottom = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (!column) {
      column = i % width;
      top = i / width;
    }
    if (i % width != *column) return false;
    bottom = i / width;
  }
  return bottom - top < 24;
}

TEST_F(ZentileWindowList, AltTabSwitchesAtOnceOrShowsTheListWhileHeld) {
  startScene({{"FlagWindowListDelay", PlistValue::boolean(true)}, {"DelayWindowList", PlistValue::real(0.3)}});
  ASSERT_FALSE(altTabIsFree()) << "Zentile holds Alt-Tab now";

  // Released at once: the previously used xterm comes forward, the panel never maps.
  LargeMapWatch watch(display.display());
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return logged("the set-aside hot keys are registered again"); }, 10));
  EXPECT_EQ(watch.largeMaps(), 0) << "the panel never mapped";
  EXPECT_FALSE(shownPanel());

  // Held past the delay: the panel maps centred on the screen; the release switches to the
  // selection, the window after the active one (wl-three, used before wl-two).
  runOnDisplay({"xdotool", "keydown", "alt"});
  runOnDisplay({"xdotool", "key", "Tab"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  OutsideView view(display.display());
  const Rect screen = view.root();
  EXPECT_NEAR(panel->origin.x + panel->size.width / 2, screen.size.width / 2, 2);
  EXPECT_NEAR(panel->origin.y + panel->size.height / 2, screen.size.height / 2, 30) << "centred below the top bar";
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowList, WithoutTheDelayAQuickAltTabShowsTheListUntilAltIsUpAndSwitches) {
  startScene({});  // "Show the list after a delay" off, as it ships
  // Alt up a moment after Tab, once the windows are gathered: the list maps, and the release
  // switches to the previously used xterm and closes it.
  LargeMapWatch watch(display.display());
  runOnDisplay({"xdotool", "keydown", "alt", "key", "Tab", "sleep", "0.3", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
  EXPECT_GE(watch.largeMaps(), 1) << "the panel showed while Alt was held";

  // Released at once: the switch back comes all the same, and no list stays.
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return logged("the set-aside hot keys are registered again"); }, 10));
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowList, WithKeepOnTheListStaysAndAClickOutsideClosesItWithoutASwitch) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}});
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  pump(0.3);
  EXPECT_TRUE(shownPanel()) << "the release leaves a kept list open";

  // A click on the desktop beside the panel: the list closes, the focus goes back to wl-three.
  OutsideView view(display.display());
  runOnDisplay(
      {"xdotool", "mousemove", "5", std::to_string(static_cast<int>(view.root().size.height) - 5), "click", "1"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
}

// The closed list's panel gives its backing store's pixels back a while later, and its picture
// memory too (the picture drawn ahead for the next opening kept by its window), and opened again it
// draws the same list whole (each pixel of its place read from the root, before and after).
TEST_F(ZentileWindowList, AClosedListGivesBackItsPixelsAndDrawsTheSameListWholeWhenOpenedAgain) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}});
  OutsideView view(display.display());
  const Rect corner(0, view.root().size.height - 10, 10, 10);
  runOnDisplay({"xdotool", "mousemove", "5", std::to_string(static_cast<int>(corner.minY()) + 5)});
  std::optional<Rect> panel;
  const auto pixelsOfPanel = [&] {
    std::vector<std::uint32_t> pixels;
    if (panel)
      view.shownShare(*panel, [&](int red, int green, int blue) {
        pixels.push_back(std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue));
        return true;
      });
    return pixels;
  };
  const auto sameButTheCaret = [&](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    return panel && zentile_test::sameButTheCaret(a, b, static_cast<std::size_t>(panel->size.width));
  };
  // Drawn once the detail picture is in: the same pixels a moment apart.
  const auto settledPixels = [&](std::vector<std::uint32_t>& pixels) {
    return waitFor(
        [&] {
          std::vector<std::uint32_t> before = pixelsOfPanel();
          pump(0.3);
          pixels = pixelsOfPanel();
          return sameButTheCaret(pixels, before);
        },
        10);
  };
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  std::vector<std::uint32_t> first;
  ASSERT_TRUE(settledPixels(first));

  runOnDisplay({"xdotool", "click", "1"});  // beside the panel: closed without a switch
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  const long closed = zentileSharedKb();
  // The panel is 865 x 424: some 1.4 MB of pixels, far above what else moves the shared memory.
  EXPECT_TRUE(waitFor([&] { return zentileSharedKb() < closed - 1000; }, 20)) << closed << " " << zentileSharedKb();
  const long panelKb = long(panel->size.width * panel->size.height * 4 / 1024);
  EXPECT_TRUE(waitFor([&] { return zentileLargestSegmentKb() < panelKb; }, 10))
      << "a segment of " << zentileLargestSegmentKb() << " kB stays";

  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel() == panel; }, 10)) << zentileOutput();
  std::vector<std::uint32_t> again;
  EXPECT_TRUE(waitFor([&] { return sameButTheCaret(again = pixelsOfPanel(), first); }, 10))
      << "drawn whole as before: " << std::count(again.begin(), again.end(), 0u) << " black of " << again.size();
  runOnDisplay({"xdotool", "key", "Escape"});
}

// The list comes up drawn: as the server maps it (the screen held still on the map notice, before
// Zentile can have heard of the map) each row already shows as the list then draws it. Drawn ahead
// while closed, an unchanged list comes up with the picture drawn ahead, the same rows; after an
// xterm was renamed, or closed, since the closed list was drawn ahead, the next opening comes up
// with the new title, or without the row, not with the picture drawn before; opened at once after a
// new xterm shows focused, it comes up with the new xterm's row. Above the rows, the
// search field with its focus bar and ring (the kept list gives it the keyboard) and the controls
// show at the map as drawn then, the caret aside. The panel is a panel (out of task bars and
// pagers) at each opening.
TEST_F(ZentileWindowList, TheListComesUpDrawnWithTheWindowsAsTheyAreNow) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}});
  OutsideView view(display.display());
  MapPictureWatch watch(display.display());
  runOnDisplay({"xdotool", "mousemove", "5", std::to_string(static_cast<int>(view.root().size.height) - 5)});
  const auto pixelsOf = [&](const Rect& r) {
    std::vector<std::uint32_t> pixels;
    view.shownShare(r, [&](int red, int green, int blue) {
      pixels.push_back(std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue));
      return true;
    });
    return pixels;
  };
  // A row's band of a picture of the panel `frame` (row by row): as tall as a row about its
  // pointer target, from the panel's left edge as far again beyond the target.
  const auto band = [](const std::vector<std::uint32_t>& pixels, const Rect& frame, std::pair<int, int> target) {
    const int width = int(frame.size.width), x = target.first - int(frame.minX()),
              y = target.second - int(frame.minY());
    std::vector<std::uint32_t> out;
    for (int row = std::max(y - 12, 0); row < std::min(y + 12, int(frame.size.height)); ++row)
      for (int col = 0; col < std::min(2 * x, width); ++col) out.push_back(pixels[std::size_t(row * width + col)]);
    return out;
  };
  const std::string drawnAhead = "the list is drawn ahead (", shownAhead = "the list shows the picture drawn ahead";
  std::map<std::string, std::vector<std::uint32_t>> lastAtMap;  // by row place
  std::map<std::string, std::pair<int, int>> lastPlaces;
  std::size_t aheadBefore = 0;
  for (const std::string step : {"first", "unchanged", "renamed", "closed", "opened"}) {
    SCOPED_TRACE(step);
    if (step != "first") {
      // The closed list drawn ahead as it stands, before the change.
      ASSERT_TRUE(waitFor([&] { return timesLogged(drawnAhead) > aheadBefore; }, 10)) << zentileOutput();
      pump(0.5);
    }
    if (step == "renamed")
      runOnDisplay({"xdotool", "search", "--name", "^wl-one$", "set_window", "--name", "wl-one-renamed"});
    if (step == "closed") {
      runOnDisplay({"xdotool", "search", "--name", "^wl-two$", "windowkill"});
      ASSERT_TRUE(waitFor([&] { return !mapped("wl-two"); }, 10));
    }
    // A person opens a window and, as soon as it shows focused, the list: before Zentile follows the
    // new window's notices.
    if (step == "opened") {
      startXterm("wl-new", "40x10+400+400");
      ASSERT_TRUE(waitFor([&] { return active("wl-new"); }, 20)) << activeTitle();
    }
    const std::size_t shownBefore = timesLogged(shownAhead);
    const std::optional<MapPictureWatch::Picture> picture = watch.atNextMap([&] {
      children_.push_back(spawnWithEnv({"xdotool", "key", "alt+Tab"}, {"DISPLAY=" + display.display()}));
    });
    ASSERT_TRUE(picture) << zentileOutput();
    ASSERT_TRUE(waitFor([&] { return shownPanel() == picture->frame; }, 10)) << zentileOutput();
    // Drawn by Zentile since, once the selected xterm's picture is in: the same a moment apart.
    std::vector<std::uint32_t> drawn;
    ASSERT_TRUE(waitFor(
        [&] {
          const std::vector<std::uint32_t> before = pixelsOf(picture->frame);
          pump(0.3);
          drawn = pixelsOf(picture->frame);
          if (drawn.size() != picture->pixels.size() || drawn.size() != before.size()) return false;
          // But for the search field's blinking caret.
          std::size_t changed = 0;
          for (std::size_t i = 0; i < drawn.size(); ++i) changed += drawn[i] != before[i];
          return changed < 100;
        },
        10));
    // A panel at every opening: out of task bars and pagers, of the utility type.
    std::string marks;
    for (const std::string& id : zentileIds())
      if (view.frameOf(static_cast<xcb_window_t>(std::stoul(id))) == picture->frame)
        marks = runOnDisplay({"xprop", "-id", id, "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE"});
    for (const char* mark : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "= _NET_WM_WINDOW_TYPE_UTILITY"})
      EXPECT_NE(marks.find(mark), std::string::npos) << mark << " in " << marks;
    const std::map<std::string, std::pair<int, int>> rows = lastPointerTargets(zentileOutput()).rows;
    ASSERT_EQ(rows.size(), step == "closed" ? 2u : 3u) << zentileOutput();
    if (step == "opened") {
      EXPECT_EQ(rows.count("wl-new"), 1u) << zentileOutput();
    }
    if (step == "unchanged") {
      EXPECT_EQ(timesLogged(shownAhead), shownBefore + 1) << zentileOutput();
    }
    // Every row's place, this opening's and the last one's (a closed window's too), as drawn.
    std::map<std::string, std::pair<int, int>> places = lastPlaces;
    for (const auto& [title, target] : rows) places[std::to_string(target.second)] = target;
    for (const auto& [place, target] : places) {
      SCOPED_TRACE(place);
      const std::vector<std::uint32_t> atMap = band(picture->pixels, picture->frame, target);
      ASSERT_FALSE(atMap.empty());
      EXPECT_TRUE(atMap == band(drawn, picture->frame, target)) << "as drawn";
    }
    // The list's column above its first row: as far as twice the rows' pointer targets from the
    // panel's left edge, down to a row's half height above the first row's target.
    int top = int(picture->frame.maxY()), left = int(picture->frame.maxX());
    for (const auto& [title, target] : rows) top = std::min(top, target.second), left = std::min(left, target.first);
    const int width = int(picture->frame.size.width);
    const int columns = std::min(2 * (left - int(picture->frame.minX())), width);
    const auto aboveRows = [&](const std::vector<std::uint32_t>& pixels) {
      std::vector<std::uint32_t> out;
      for (int row = 0; row < top - 12 - int(picture->frame.minY()); ++row)
        for (int col = 0; col < columns; ++col) out.push_back(pixels[std::size_t(row * width + col)]);
      return out;
    };
    EXPECT_TRUE(sameButTheCaret(aboveRows(picture->pixels), aboveRows(drawn), std::size_t(columns)))
        << "the search field and the controls as drawn";
    for (const auto& [title, target] : rows) {
      SCOPED_TRACE(title);
      const std::string place = std::to_string(target.second);
      const std::vector<std::uint32_t> atMap = band(picture->pixels, picture->frame, target);
      if (step == "unchanged" || step == "renamed") {
        EXPECT_EQ(atMap == lastAtMap[place], title != "wl-one-renamed") << "the row in that place before";
      }
    }
    lastAtMap.clear();
    lastPlaces.clear();
    for (const auto& [title, target] : rows) {
      lastAtMap[std::to_string(target.second)] = band(picture->pixels, picture->frame, target);
      lastPlaces[std::to_string(target.second)] = target;
    }
    aheadBefore = timesLogged(drawnAhead);
    runOnDisplay({"xdotool", "key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  }
}

// xterm names its window only in the older title property: in Latin-1 where the title fits, else
// in compound text. The list shows both as typed.
TEST_F(ZentileWindowList, TitlesBeyondPlainLettersShowAsTyped) {
  const std::vector<std::string> titles = {"café ñandú", "ﬁx 日本 ž"};
  for (std::size_t i = 0; i < titles.size(); ++i)
    children_.push_back(spawnWithEnv({"xterm", "-fn", "fixed", "-T", titles[i], "-geometry",
                                      "40x10+" + std::to_string(60 + 340 * int(i)) + "+400", "-e", "sleep", "300"},
                                     {"DISPLAY=" + display.display(), "LC_ALL=C.UTF-8"}));
  ASSERT_TRUE(waitFor([&] { return search({"--onlyvisible", "--class", "xterm"}).size() == 2; }, 20));
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}});
  for (const std::string& id : search({"--class", "xterm"})) {
    const std::string name = runOnDisplay({"xprop", "-id", id, "WM_NAME"});
    if (name.find("wl-") == std::string::npos) {
      EXPECT_TRUE(name.find("(STRING)") != std::string::npos || name.find("(COMPOUND_TEXT)") != std::string::npos)
          << name;
    }
  }
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  std::map<std::string, std::pair<int, int>> rows;
  ASSERT_TRUE(waitFor([&] { return (rows = lastPointerTargets(zentileOutput()).rows).size() == 5; }, 10))
      << zentileOutput();
  for (const std::string& title : titles) EXPECT_EQ(rows.count(title), 1u) << title << "\n" << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
}

// Over the open list the menu-bar pop-up is drawn in the list's look: dark for the dark list, where
// the system's look is light.
TEST_F(ZentileWindowList, ThePopUpOverTheListIsDrawnInTheListsDarkLook) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}, {"TagWindowListAppearance", PlistValue::integer(3)}});
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  OutsideView view(display.display());
  xcb_window_t list = XCB_WINDOW_NONE;
  {
    for (const std::string& id : zentileIds())
      if (view.frameOf(static_cast<xcb_window_t>(std::stoul(id))).size.width >= 600)
        list = static_cast<xcb_window_t>(std::stoul(id));
  }
  ASSERT_NE(list, XCB_WINDOW_NONE);
  runOnDisplay({"xdotool", "key", "shift+super+1"});
  Rect menu;
  ASSERT_TRUE(waitFor([&] { return (menu = view.shownPopUp({list})).size.width > 0; }, 10)) << zentileOutput();
  // Mostly dark once drawn (a light menu has only its text dark).
  const auto dark = [](int red, int green, int blue) { return red + green + blue < 3 * 90; };
  double share = 0;
  EXPECT_TRUE(waitFor([&] { return (share = view.shownShare(menu, dark)) > 0.6; }, 5)) << share << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
}

TEST_F(ZentileWindowList, TheOpenListsKeysStepCancelMinimiseMoveAndClose) {
  startScene({{"FlagWindowListDelay", PlistValue::boolean(true)}, {"DelayWindowList", PlistValue::real(0.2)}});
  // Used three, two, one: the list opens on wl-two; Tab again steps to wl-one, the release switches.
  openHeld();
  runOnDisplay({"xdotool", "key", "Tab"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // Escape closes without a switch, even with Alt still held.
  openHeld();
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle();
  pump(0.3);
  EXPECT_TRUE(active("wl-one")) << "no switch after the release either: " << activeTitle();

  // Used one, three, two: the list opens on wl-three; Alt+M minimises it.
  openHeld();
  runOnDisplay({"xdotool", "key", "m"});
  EXPECT_TRUE(waitFor([&] { return iconic("wl-three"); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
  EXPECT_TRUE(iconic("wl-three")) << "the list closed without switching to it";

  // Back to wl-three; the list opens on wl-one. Alt+F keeps the list open with the search field
  // focused, and ";mt 2" with Return moves wl-one to the second desktop.
  use("wl-three");
  openHeld();
  runOnDisplay({"xdotool", "key", "f"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  pump(0.3);
  ASSERT_TRUE(shownPanel()) << "kept open after the release";
  runOnDisplay({"xdotool", "type", "--delay", "50", ";mt 2"});
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return desktopOf("wl-one") == 1; }, 10)) << desktopOf("wl-one") << zentileOutput();
  EXPECT_EQ(desktopOf("wl-two"), 0);
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // Alt+W closes the selected xterm.
  openHeld();
  runOnDisplay({"xdotool", "key", "w"});
  EXPECT_TRUE(waitFor([&] { return !exists("wl-one") || !exists("wl-two"); }, 10)) << zentileOutput();
  EXPECT_TRUE(exists("wl-three"));
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
}

// Alt+P in the open list saves the selected xterm's picture in the set folder, and a notice says so
// once the list has closed, leaving the focus with the xterm that has it back (openbox would hand a
// new window of Zentile the focus while its list has it).
TEST_F(ZentileWindowList, TheOpenListsScreenshotKeySavesTheSelectedXtermAndANoticeTellsOfIt) {
  const QString shots = configDir.filePath("shots");
  ASSERT_TRUE(QDir().mkpath(shots));
  moreLogging = ";zentile.settings.info=true";
  startScene({{"WindowListScreenShotLocationPath", PlistValue::string(shots.toStdString())}});
  // Used one, two, three: the list opens on wl-two.
  openHeld();
  runOnDisplay({"xdotool", "key", "p"});
  QStringList saved;
  ASSERT_TRUE(waitFor(
      [&] {
        saved = QDir(shots).entryList({"*.png"}, QDir::Files);
        return !saved.isEmpty();
      },
      10))
      << zentileOutput();
  ASSERT_EQ(saved.size(), 1) << saved.join(", ").toStdString();
  EXPECT_TRUE(saved.front().startsWith("xterm ")) << saved.front().toStdString();
  EXPECT_FALSE(QImage(QDir(shots).filePath(saved.front())).isNull()) << "a picture";
  ASSERT_TRUE(waitFor([&] { return logged("the window screenshot was saved as " + shots.toStdString()); }, 10))
      << zentileOutput();
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT")) runOnDisplay({"import", "-window", "root", shot});
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  const auto run = [&](const std::vector<std::string>& a) { return runOnDisplay(a); };
  EXPECT_TRUE(waitFor([&] { return !zentileNoticeWindow(zentile, run).empty(); }, 10)) << zentileOutput();
  EXPECT_TRUE(active("wl-three")) << "the notice leaves the focus where it was: " << activeTitle();
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    runOnDisplay({"import", "-window", "root", std::string(shot) + ".after.png"});
}

// The set folder is read-only (a file system mounted so): Alt+P writes nothing there, the log says
// why, and a notice, as for a screenshot written, tells the person once the list has closed.
TEST_F(ZentileWindowList, AScreenshotTheFolderCannotTakeIsToldWithTheFolderAndWhy) {
  const QString shots = configDir.filePath("shots");
  ASSERT_TRUE(QDir().mkpath(shots));
  const std::string folder = shots.toStdString();
  ASSERT_EQ(::mount("zentile-shots", folder.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k"), 0)
      << "a tmpfs can be mounted (the test runs as root)";
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{folder};
  startScene({{"WindowListScreenShotLocationPath", PlistValue::string(folder)}});
  openHeld();
  runOnDisplay({"xdotool", "key", "p"});
  const std::string said = "the window screenshot could not be saved in " + folder + " (";
  ASSERT_TRUE(waitFor([&] { return logged(said); }, 10)) << zentileOutput();
  const std::string log = zentileOutput();
  const std::size_t at = log.find(said) + said.size();
  EXPECT_NE(log.substr(at, log.find('\n', at) - at).find("ead-only"), std::string::npos) << log;
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  const auto run = [&](const std::vector<std::string>& a) { return runOnDisplay(a); };
  EXPECT_TRUE(waitFor([&] { return !zentileNoticeWindow(zentile, run).empty(); }, 10)) << zentileOutput();
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    runOnDisplay({"import", "-window", "root", std::string(shot) + ".not-saved.png"});
  EXPECT_TRUE(QDir(shots).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ZentileWindowList, ThePointerHoversClicksScrollsGesturesAndExpandsThePreview) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"FlagWindowListLocalMouseGesture", PlistValue::boolean(true)},
              {"ScrollThresholdValue", PlistValue::real(1)},
              {"PreciseScrollThresholdValue", PlistValue::real(1)}});
  const auto open = [&]() -> PointerTargets {
    // A switch's preview lies above the list until it has handed over: the next opening waits for
    // that, or the pointer steps below would land on the preview instead of the list.
    waitFor([&] { return previewHandOversEnded(); }, 5);
    // The pointer waits in a corner so that the opening selects nothing by itself.
    runOnDisplay({"xdotool", "mousemove", "1", "1"});
    const std::size_t before = zentileOutput().size();
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    EXPECT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
    PointerTargets t;
    EXPECT_TRUE(waitFor(
        [&] {
          const std::string log = zentileOutput();
          t = lastPointerTargets(log.size() > before ? log.substr(before) : "");
          return t.expand && t.rows.size() >= 3;
        },
        10))
        << zentileOutput();
    return t;
  };
  const auto moveTo = [&](std::pair<int, int> at, int dx = 0, int dy = 0) {
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first + dx), std::to_string(at.second + dy)});
  };

  // Resting on wl-one's row selects it: Return then switches to wl-one.
  PointerTargets t = open();
  ASSERT_TRUE(t.rows.count("wl-one")) << zentileOutput();
  moveTo(t.rows["wl-one"], -3);
  moveTo(t.rows["wl-one"]);
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // A click on wl-two's row switches to wl-two (the pointer moving onto it selects it; a click
  // itself changes no selection).
  t = open();
  moveTo(t.rows["wl-two"], -3);
  moveTo(t.rows["wl-two"]);
  runOnDisplay({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // Used one, two: the rows are wl-two, wl-one, wl-three. Resting on wl-two's row and turning the
  // wheel down one notch selects the row after it, wl-one.
  t = open();
  moveTo(t.rows["wl-two"], -3);
  moveTo(t.rows["wl-two"]);
  pump(0.3);
  runOnDisplay({"xdotool", "click", "5"});
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // A right-button drag downward over the list closes it without a switch.
  t = open();
  moveTo(t.rows["wl-two"], -3);
  moveTo(t.rows["wl-two"]);
  runOnDisplay({"xdotool", "mousedown", "3"});
  for (int dy = 8; dy <= 48; dy += 8) moveTo(t.rows["wl-two"], 0, dy);
  runOnDisplay({"xdotool", "mouseup", "3"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  pump(0.3);
  EXPECT_TRUE(active("wl-one")) << activeTitle();

  // The expand button: the large preview lies over the selected xterm's frame (wl-two, the one
  // used before wl-one), and a second press takes it back.
  const std::size_t opening = zentileOutput().size();
  t = open();
  ASSERT_TRUE(t.expand);
  const std::string two = windowId("wl-two");
  OutsideView view(display.display());
  // The xterm's frame (the manager's decorations included) and its client area.
  const Rect frame = view.frameOf(static_cast<xcb_window_t>(std::stoul(two)));
  const std::string info = runOnDisplay({"xwininfo", "-id", two});
  const auto field = [&info](const std::string& name) {
    const auto at = info.find(name);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
  };
  const Rect client(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                    field("Height:"));
  const auto previewShows = [&] {
    const auto near = [](double a, double b) { return std::abs(a - b) <= 2; };
    const auto over = [&](const Rect& r, const Rect& w) {
      return near(r.origin.x, w.origin.x - 28) && near(r.origin.y, w.origin.y - 20) &&
             near(r.size.width, w.size.width + 56) && near(r.size.height, w.size.height + 56);
    };
    for (const std::string& id : zentileIds()) {
      const Rect r = view.frameOf(static_cast<xcb_window_t>(std::stoul(id)));
      if (over(r, frame) || over(r, client)) return true;
    }
    return false;
  };
  // The button is enabled once the selected window's picture arrived (Zentile says so): pressed
  // before, it does nothing.
  const std::size_t before = zentileOutput().size();
  const auto expanded = [&] { return zentileOutput().find("the preview expands", before) != std::string::npos; };
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string log = zentileOutput();
        const std::size_t last = log.rfind("the expand button is");
        return last != std::string::npos && last > opening &&
               log.compare(last, 28, "the expand button is enabled") == 0;
      },
      10))
      << zentileOutput();
  moveTo(*t.expand);
  runOnDisplay({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor(expanded, 10)) << zentileOutput();
  EXPECT_TRUE(waitFor(previewShows, 10)) << zentileOutput();
  EXPECT_TRUE(shownPanel()) << "the list stays open under its preview";
  runOnDisplay({"xdotool", "click", "1"});
  EXPECT_TRUE(waitFor([&] { return !previewShows(); }, 10)) << zentileOutput();

  // Expanded again, Return switches to wl-two and the preview hands over: it outlives the list
  // over wl-two's frame and goes only once wl-two is the manager's front window.
  runOnDisplay({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor(previewShows, 10)) << zentileOutput();
  HandOverWatch watch(display.display());
  const auto twoId = static_cast<xcb_window_t>(std::stoul(two));
  runOnDisplay({"xdotool", "key", "Return"});
  bool outlivedTheList = false;
  HandOverWatch::Look last;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    last = watch.look(frame, client);
    if (!last.preview) break;
    outlivedTheList = outlivedTheList || !last.list;
  }
  EXPECT_FALSE(last.preview) << "the preview went within 10 s" << zentileOutput();
  EXPECT_TRUE(outlivedTheList) << "the preview stayed after the list went";
  EXPECT_EQ(last.top, twoId) << "wl-two was in front when the preview went";
  EXPECT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle();
  EXPECT_TRUE(logged("the preview hands over to window " + two)) << zentileOutput();
  EXPECT_FALSE(shownPanel());
}

TEST_F(ZentileWindowList, ThePreviousWindowKeysSwitchBackAndForthAndShowTheThumbnailPanel) {
  const auto record = [](int key, platform::ModifierFlags flags) {
    return PlistValue(settings::HotKeyRecord::withKey(key, flags, " ", " ").toPlist());
  };
  startScene({{"FlagHotKeyPreviousWindowShortCut", PlistValue::boolean(true)},
              {"hotKeyPreviousWindowHotKey", record(49, platform::kModifierOption)},
              {"FlagWindowListPreviousWindowShortCut", PlistValue::boolean(true)},
              {"windowListPreviousWindowHotKey", record(49, platform::kModifierOption | platform::kModifierShift)}});
  // Used one, two, three: Alt+Space brings wl-two, a second press wl-three again.
  runOnDisplay({"xdotool", "key", "alt+space"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  pump(0.3);
  runOnDisplay({"xdotool", "key", "alt+space"});
  ASSERT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
  pump(0.3);

  // Held: it alternates between the two at the key-repeat rate until the keys go up.
  runOnDisplay({"xdotool", "keydown", "alt"});
  runOnDisplay({"xdotool", "keydown", "space"});
  std::vector<std::string> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < until) {
    // A read while the focus moves may find no active window.
    const std::string now = activeTitle();
    if (now.rfind("wl-", 0) == 0 && (seen.empty() || seen.back() != now)) seen.push_back(now);
    pump(0.02);
  }
  runOnDisplay({"xdotool", "keyup", "space", "keyup", "alt"});
  ASSERT_GE(seen.size(), 4u) << "switched again and again while held";
  for (const std::string& t : seen) EXPECT_TRUE(t == "wl-two\n" || t == "wl-three\n") << t;
  pump(0.5);
  const std::string settled = activeTitle();
  pump(0.5);
  EXPECT_EQ(activeTitle(), settled) << "no switch after the release";

  // Shift+Alt+Space held: the thumbnail panel maps centred at the bottom of the screen.
  use("wl-three");
  OutsideView view(display.display());
  runOnDisplay({"xdotool", "keydown", "shift+alt"});
  runOnDisplay({"xdotool", "key", "space"});
  Rect panel;
  ASSERT_TRUE(waitFor([&] { return (panel = view.shownPopUp()).size.width > 0; }, 10)) << zentileOutput();
  const Rect screen = view.root();
  EXPECT_NEAR(panel.origin.x + panel.size.width / 2, screen.size.width / 2, 2);
  EXPECT_GT(panel.origin.y, screen.size.height / 2) << "in the lower half";
  EXPECT_LT(panel.origin.y + panel.size.height, screen.size.height - 20) << "above the count strip";
  // Without Shift, Tab steps forward (from wl-two to wl-one; Alt-Tab, the list's own key, is the
  // switcher's while it shows); releasing Alt switches to it.
  runOnDisplay({"xdotool", "keyup", "shift"});
  runOnDisplay({"xdotool", "key", "Tab"});
  pump(0.2);
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return view.shownPopUp().size.width == 0; }, 10));
}

TEST_F(ZentileWindowList, WindowsLeftOnAnotherDesktopAreListedFromTheStart) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // Two xterms left on the second desktop before Zentile starts: one moved there, one started
  // there, then back to the first desktop.
  startXterm("wl-one", "40x10+60+60");
  startXterm("wl-moved", "40x10+400+60");
  for (const char* t : {"wl-one", "wl-moved"}) ASSERT_TRUE(waitFor([&] { return mapped(t); }, 20)) << t;
  runOnDisplay({"xdotool", "set_desktop_for_window", windowId("wl-moved"), "1"});
  runOnDisplay({"xdotool", "set_desktop", "1"});
  startXterm("wl-started", "40x10+740+60");
  ASSERT_TRUE(waitFor([&] { return mapped("wl-started"); }, 20));
  runOnDisplay({"xdotool", "set_desktop", "0"});
  for (const char* t : {"wl-moved", "wl-started"})
    ASSERT_TRUE(waitFor([&] { return desktopOf(t) == 1 && !mapped(t); }, 10)) << t << " " << desktopOf(t);
  ASSERT_TRUE(waitFor([&] { return mapped("wl-one"); }, 10));
  startZentile({});
  ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 20)) << zentileOutput();
  EXPECT_TRUE(logged("window tracking took in 3 windows at start-up")) << zentileOutput();

  // The first opening, from the first desktop, lists both on the second one (the list shows every
  // desktop's windows as it ships); they stay where they are.
  use("wl-one");
  openHeld();
  ASSERT_TRUE(waitFor([&] { return logged("opening (sender"); }, 10)) << zentileOutput();
  for (const char* t : {"wl-moved", "wl-started"})
    EXPECT_TRUE(waitFor([&] { return logged(std::string("  listed: \"") + t + "\""); }, 10)) << t << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
  for (const char* t : {"wl-moved", "wl-started"}) {
    EXPECT_EQ(desktopOf(t), 1) << t;
    EXPECT_FALSE(mapped(t)) << t;
  }
}

TEST_F(ZentileWindowList, AFavouriteSetFromTheStatusMenuComesToTheFrontByItsHotKey) {
  startScene(
      {{"FlagFavoriteWindowShortCut", PlistValue::boolean(true)},
       {"favoriteWindowHotKey",
        PlistValue(
            settings::HotKeyRecord::withKey(platform::kVK_ANSI_F, platform::kModifierOption, " ", " ").toPlist())}});
  // Nothing is the favourite yet: the hot key brings nothing.
  runOnDisplay({"xdotool", "key", "alt+f"});
  pump(0.5);
  ASSERT_TRUE(active("wl-three")) << activeTitle();

  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  // With wl-three in front, the status menu's favourite submenu (below the window list, the
  // recently minimised windows, the desktop windows and the window operations) replaces the
  // favourite by it: its first enabled item while none is set. The split assist's item lies
  // between.
  runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Down", "Right"});
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return tray.shownMenu().size.width == 0; }, 5));
  pump(0.3);

  // From wl-two, used after wl-one (so the previous window is wl-one), the hot key brings wl-three.
  for (const char* t : {"wl-one", "wl-two"}) use(t);
  runOnDisplay({"xdotool", "key", "alt+f"});
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle() << zentileOutput();
}

// Under openbox and fluxbox (IceWM offers the about panel no minimise).
class ZentileWindowListUnder : public ZentileWindowList, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileWindowListUnder() : ZentileWindowList(GetParam()) {}
};

// Minimise all takes Zentile's about panel with the xterms, a switch to its row brings it back in
// front, and minimise all undone brings the rest back.
TEST_P(ZentileWindowListUnder, MinimiseAllTypedInTheListTakesZentilesOwnAboutPanelToo) {
  // The tray of the test's own is up before Zentile, which docks there, not in fluxbox's toolbar.
  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  startScene({});
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  // The status menu's last entries: About, Preferences, then Quit; Up from none selects the last.
  runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Up", "Up", "Up", "Return"});
  const std::string about = "About Zentile";
  ASSERT_TRUE(waitFor([&] { return mapped(about) && active(about); }, 10)) << activeTitle() << zentileOutput();
  // Zentile takes the panel among its windows once it is key, however late the manager's focus.
  ASSERT_TRUE(waitFor(
      [&] { return zentileOutput().find("the about panel is one of Zentile's windows") != std::string::npos; }, 10))
      << zentileOutput();

  const auto stateHidden = [&](const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() &&
           runOnDisplay({"xprop", "-id", id, "_NET_WM_STATE"}).find("_NET_WM_STATE_HIDDEN") != std::string::npos;
  };
  const auto all = [&](bool minimized) {
    for (const char* t : {"About Zentile", "wl-one", "wl-two", "wl-three"})
      if (iconic(t) != minimized || stateHidden(t) != minimized) return false;
    return true;
  };
  const auto typeInList = [&](const std::string& command) {
    openHeld();
    runOnDisplay({"xdotool", "key", "f"});
    runOnDisplay({"xdotool", "keyup", "alt"});
    pump(0.3);
    ASSERT_TRUE(shownPanel()) << "kept open after the release";
    runOnDisplay({"xdotool", "type", "--delay", "50", command});
    runOnDisplay({"xdotool", "key", "Return"});
  };
  const std::size_t opening = zentileOutput().size();
  ASSERT_NO_FATAL_FAILURE(typeInList(";all m yes"));
  // One row for the panel: Zentile's own window, not also another application's.
  const std::string log = zentileOutput().substr(opening);
  const std::string row = "listed: \"About Zentile\"";
  std::size_t rows = 0;
  for (auto at = log.find(row); at != std::string::npos; at = log.find(row, at + 1)) ++rows;
  EXPECT_EQ(rows, 1u) << log;
  EXPECT_TRUE(waitFor([&] { return all(true); }, 10))
      << "about " << iconic(about) << stateHidden(about) << " wl-one " << iconic("wl-one") << "\n"
      << zentileOutput();
  EXPECT_TRUE(shownPanel()) << "the list stays open";
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // Its row chosen: the panel comes back, active, and the xterms stay minimised.
  ASSERT_NO_FATAL_FAILURE(typeInList("About"));
  EXPECT_TRUE(waitFor([&] { return !iconic(about) && !stateHidden(about) && active(about); }, 10))
      << "about " << iconic(about) << stateHidden(about) << " active " << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << "the switch closes the list";
  for (const char* t : {"wl-one", "wl-two", "wl-three"}) EXPECT_TRUE(iconic(t)) << t;

  // The xterms come back with minimise all undone; the panel, back already, stays.
  ASSERT_NO_FATAL_FAILURE(typeInList(";all m no"));
  EXPECT_TRUE(waitFor([&] { return all(false); }, 10))
      << "about " << iconic(about) << stateHidden(about) << " wl-one " << iconic("wl-one") << "\n"
      << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
}

// Opened from the status menu the list holds no keyboard grab: an xterm activated by another client
// takes the focus, the list takes it back, and an activation again right after (within half a
// second of that take-back) is answered too, once the half second is over: the X server's input
// focus is the list's again, and the letters typed then and Return switch to the xterm they name.
TEST_P(ZentileWindowListUnder, FromTheStatusMenuTheListTakesItsKeysBackAfterASecondActivationToo) {
  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  startScene({{"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  OutsideView view(display.display());
  const auto listHasKeys = [&] {
    const auto panel = shownPanel();
    return panel && view.frameOf(view.inputFocus()) == *panel;
  };
  runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Down", "Return"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  ASSERT_TRUE(waitFor(listHasKeys, 10)) << "the list has the keyboard first\n" << zentileOutput();

  const std::string xterm = windowId("wl-two");
  ASSERT_FALSE(xterm.empty());
  const std::string takes = "the list takes the keyboard back";
  const std::size_t before = timesLogged(takes);
  runOnDisplay({"xdotool", "windowactivate", xterm});
  ASSERT_TRUE(waitFor([&] { return timesLogged(takes) > before; }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "windowactivate", xterm});
  EXPECT_TRUE(waitFor([&] { return timesLogged(takes) > before + 1; }, 10)) << "the second is answered too\n"
                                                                            << zentileOutput();
  ASSERT_TRUE(waitFor(listHasKeys, 10)) << "the list has its keys back; focus on " << view.inputFocus() << "\n"
                                        << zentileOutput();
  runOnDisplay({"xdotool", "type", "--delay", "50", "wl-one"});
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileWindowListUnder, ::testing::Values("openbox", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace zentile_test
