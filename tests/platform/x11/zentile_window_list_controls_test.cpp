// The real Zentile program's window list on a private display under openbox: the rows' controls
// and item menu, a music and a video player's row, the openings from the status menu and the
// pointer, the order and space buttons held, Escape in its menus while Alt holds it open, and the
// list opened from the status menu taking keys, also back from an xterm another client activated.
#include <gtest/gtest.h>

#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {
namespace {

// The last line Zentile logged for its control row after `from` in its output ("" none).
std::string lastControlRow(const std::string& log, std::size_t from) {
  const std::size_t at = log.rfind("control row: ");
  if (at == std::string::npos || at < from) return "";
  return log.substr(at, log.find('\n', at) - at);
}

class ZentileWindowListControls : public ZentileWindowList {
 protected:
  // A shown pop-up menu of Zentile (narrower than the panel, taller than a few entries).
  std::optional<Rect> shownItemMenu() {
    OutsideView view(display.display());
    for (const std::string& id : zentileIds()) {
      const Rect r = view.frameOf(static_cast<xcb_window_t>(std::stoul(id)));
      if (r.size.width > 50 && r.size.width < 500 && r.size.height > 150) return r;
    }
    return std::nullopt;
  }
};

TEST_F(ZentileWindowListControls, TheRowOfAnXtermIsEmptyAndTheItemMenuSwitchesItOffAndOn) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"FlagWindowListEnableController", PlistValue::boolean(true)}});
  runOnDisplay({"xdotool", "mousemove", "1", "1"});
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  // Another application's window shows no buttons or scroll area on X11: the row stays empty.
  const std::string emptyRow = "control row: \"1\" off, \"2\" off, \"3\" off, slider 50 off";
  EXPECT_TRUE(waitFor(
      [&] { return logged("control row switched") || lastControlRow(zentileOutput(), opened) == emptyRow; }, 10))
      << zentileOutput();
  EXPECT_EQ(lastControlRow(zentileOutput(), opened), emptyRow);
  PointerTargets t;
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string log = zentileOutput();
        t = lastPointerTargets(log.substr(opened));
        return t.rows.count("wl-two") > 0;
      },
      10))
      << zentileOutput();

  // The item menu of a row (a right click on it), its entry for the row: the panel shrinks by the
  // row's 30 points, keeping its x and width.
  const auto switchRow = [&](const char* state) {
    const auto at = t.rows["wl-two"];
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "3"});
    // The menu's thirteen entries are equally tall: the seventh, the row's switch, is its middle.
    std::optional<Rect> menu;
    ASSERT_TRUE(waitFor([&] { return (menu = shownItemMenu()).has_value(); }, 10)) << zentileOutput();
    runOnDisplay({"xdotool", "mousemove", std::to_string(static_cast<int>(menu->origin.x + menu->size.width / 2)),
                  std::to_string(static_cast<int>(menu->origin.y + menu->size.height / 2)), "click", "1"});
    EXPECT_TRUE(waitFor([&] { return logged(std::string("control row switched ") + state); }, 10)) << zentileOutput();
  };
  const std::size_t beforeOff = zentileOutput().size();
  switchRow("off");
  std::optional<Rect> shrunk;
  EXPECT_TRUE(waitFor([&] { return (shrunk = shownPanel()) && shrunk->size.height == panel->size.height - 30; }, 10))
      << (shrunk ? shrunk->size.height : -1) << " from " << panel->size.height;
  ASSERT_TRUE(shrunk);
  EXPECT_EQ(shrunk->origin.x, panel->origin.x);
  EXPECT_EQ(shrunk->size.width, panel->size.width);
  EXPECT_EQ(lastControlRow(zentileOutput(), beforeOff), emptyRow) << "switched off, the row is emptied";

  // On again: 30 points taller.
  switchRow("on");
  std::optional<Rect> grown;
  EXPECT_TRUE(waitFor([&] { return (grown = shownPanel()) && grown->size.height == panel->size.height; }, 10))
      << (grown ? grown->size.height : -1);
  if (const QByteArray shots = qgetenv("ZENTILE_X11_SHOTS"); !shots.isEmpty())
    runOnDisplay({"import", "-window", "root", (shots + "/control_row_panel.png").toStdString()});
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

// A media player of our own beside an xterm: it owns a player name on the test's session bus
// (which Zentile shares) and reports every change it takes on its standard output.
class ZentileWindowListPlayer : public ZentileWindowList {
 protected:
  // `video`: the player lists a video type among those it plays.
  void startPlayer(bool video = false) {
    playerOutput_ = configDir.filePath("player.txt").toStdString();
    std::vector<std::string> args{ZENTILE_FAKE_MEDIA_PLAYER, "wl-player", "zentiletest.p" + std::to_string(::getpid())};
    if (video) args.push_back("--video");
    player_ = spawnWithEnv(args, {"DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb"}, playerOutput_);
    children_.push_back(player_);
  }
  std::string playerSaid() const { return fileText(playerOutput_); }
  // The last volume the player reported, -1 before any.
  double playerVolume() const {
    const std::string said = playerSaid();
    const std::size_t at = said.rfind("Volume ");
    return at == std::string::npos ? -1 : std::atof(said.c_str() + at + 7);
  }
  // The player's Volume property as a client of the bus reads it, -1 unanswered.
  double playerVolumeProperty() const {
    const QVariant v = mprisPlayerProperty("zentiletest.p" + std::to_string(::getpid()), "Volume");
    return v.isValid() ? v.toDouble() : -1;
  }
  // The rows' places as the list logged them after the output's `from`.
  PointerTargets rowPlaces(std::size_t from) {
    PointerTargets t;
    EXPECT_TRUE(waitFor(
        [&] {
          const std::string log = zentileOutput();
          t = lastPointerTargets(log.size() > from ? log.substr(from) : "");
          return t.rows.count("wl-player") && t.rows.count("wl-term");
        },
        10))
        << zentileOutput();
    return t;
  }
  void hover(std::pair<int, int> at) {
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
  }
  bool rowShown(const std::string& row, std::size_t from) { return lastControlRow(zentileOutput(), from) == row; }
  // The control row's places as last logged (lastControlPlaces).
  std::map<std::string, std::pair<int, int>> controlPlaces() { return lastControlPlaces(zentileOutput()); }

  // An xterm and the player beside it, Zentile started with the window controls on and `more`
  // settings, the player used before the xterm; then the list opened (Alt+Tab held) on the player's
  // window, the pointer out of the way. Answers where Zentile's output stood before the opening.
  std::size_t openListOnPlayer(bool video, platform::PlistDictionary more = {}) {
    startXterm("wl-term", "40x10+60+60");
    startPlayer(video);
    EXPECT_TRUE(waitFor([&] { return mapped("wl-term") && mapped("wl-player"); }, 20));
    EXPECT_TRUE(waitFor([&] { return playerSaid().find("ready") != std::string::npos; }, 10)) << playerSaid();
    EXPECT_TRUE(altTabIsFree()) << "another client holds Alt-Tab before the test";
    more.emplace("FlagWindowListKeep", PlistValue::boolean(true));
    more.emplace("FlagWindowListEnableController", PlistValue::boolean(true));
    startZentile(more);
    EXPECT_TRUE(waitFor([&] { return logged("started"); }, 20)) << zentileOutput();
    for (const char* t : {"wl-player", "wl-term"}) use(t);
    runOnDisplay({"xdotool", "mousemove", "1", "1"});
    const std::size_t opened = zentileOutput().size();
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    EXPECT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
    return opened;
  }

  std::string playerOutput_;
  pid_t player_ = 0;
};

TEST_F(ZentileWindowListPlayer, ThePlayersRowControlsItsPlaybackAndVolumeAndFollowsItsTrack) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // The list opens on the player's window (the one used before the xterm): the music player's
  // controls, paused, at its volume, its track in place of its title.
  const std::size_t opened = openListOnPlayer(false);
  ASSERT_FALSE(HasFailure());
  const std::string paused =
      "control row: PlayerPrevious11Template on, Play11Template on, PlayerNext11Template on, "
      "slider 25 on";
  EXPECT_TRUE(waitFor([&] { return rowShown(paused, opened); }, 10)) << zentileOutput().substr(opened);
  EXPECT_NE(zentileOutput().find("control row track: First Song - Tester", opened), std::string::npos);

  // The xterm's row stays empty; back on the player, its controls again.
  PointerTargets t = rowPlaces(opened);
  std::size_t from = zentileOutput().size();
  hover(t.rows["wl-term"]);
  EXPECT_TRUE(
      waitFor([&] { return rowShown("control row: \"1\" off, \"2\" off, \"3\" off, slider 50 off", from); }, 10))
      << zentileOutput().substr(from);
  from = zentileOutput().size();
  hover(t.rows["wl-player"]);
  ASSERT_TRUE(waitFor([&] { return rowShown(paused, from); }, 10)) << zentileOutput().substr(from);

  // A click on play-pause: the player plays, and the row's refreshes show the pause button.
  auto places = controlPlaces();
  ASSERT_TRUE(places.count("button 2") && places.count("knob") && places.count("bar")) << zentileOutput();
  from = zentileOutput().size();
  runOnDisplay({"xdotool", "mousemove", std::to_string(places["button 2"].first),
                std::to_string(places["button 2"].second), "click", "1"});
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("PlaybackStatus Playing") != std::string::npos; }, 10))
      << playerSaid() << zentileOutput().substr(from);
  const std::string playing =
      "control row: PlayerPrevious11Template on, Pause11Template on, PlayerNext11Template on, "
      "slider 25 on";
  // The refreshes after the click fill the row twice more; the slider takes a drag after them.
  const auto count = [&](const std::string& what) {
    const std::string log = zentileOutput();
    std::size_t n = 0;
    for (auto at = log.find(what, from); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_TRUE(waitFor([&] { return count(playing) >= 2; }, 10)) << zentileOutput().substr(from);

  // Dragging the knob to four fifths of the bar sets the player's volume near 0.8.
  places = controlPlaces();
  const int knobX = places["knob"].first, y = places["knob"].second;
  const int barLeft = places["bar"].first, barRight = places["bar"].second;
  const int targetX = barLeft + 8 + (barRight - barLeft - 16) * 4 / 5;
  const auto drag = [&] {
    runOnDisplay({"xdotool", "mousemove", std::to_string(knobX), std::to_string(y), "mousedown", "1"});
    runOnDisplay({"xdotool", "mousemove", std::to_string((knobX + targetX) / 2), std::to_string(y)});
    runOnDisplay({"xdotool", "mousemove", std::to_string(targetX), std::to_string(y), "mouseup", "1"});
  };
  drag();
  EXPECT_TRUE(waitFor([&] { return playerVolume() >= 0.7 && playerVolume() <= 0.9; }, 10))
      << playerSaid() << zentileOutput().substr(from);

  // A click on the bar at a fifth of it, away from the knob, sets the volume there as a drag does:
  // the player's own Volume property reads near 0.2.
  const int clickX = barLeft + 8 + (barRight - barLeft - 16) / 5;
  runOnDisplay({"xdotool", "mousemove", std::to_string(clickX), std::to_string(y), "click", "1"});
  EXPECT_TRUE(waitFor(
      [&] {
        const double v = playerVolumeProperty();
        return v >= 0.15 && v <= 0.25;
      },
      10))
      << playerVolumeProperty() << "\n"
      << playerSaid() << zentileOutput().substr(from);

  // The player moves to its next track by itself: its change signal brings the new track.
  from = zentileOutput().size();
  ASSERT_EQ(::kill(player_, SIGUSR1), 0);
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("Title Second Song") != std::string::npos; }, 10));
  EXPECT_TRUE(waitFor([&] { return logged("control row track: Second Song - Tester"); }, 10))
      << zentileOutput().substr(from);
  if (const QByteArray shots = qgetenv("ZENTILE_X11_SHOTS"); !shots.isEmpty())
    runOnDisplay({"import", "-window", "root", (shots + "/player_row_panel.png").toStdString()});
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListPlayer, AVideoPlayersRightClickOnItsMiddleButtonTurnsItsLoopOn) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // The video player's row (its seek feature off: rewind and fast forward beside play), its window
  // title kept.
  const std::size_t opened =
      openListOnPlayer(true, {{"FlagWindowListEnableButtonRightClick", PlistValue::boolean(true)},
                              {"FlagQuickTimePlayer", PlistValue::boolean(false)}});
  ASSERT_FALSE(HasFailure());
  const std::string paused =
      "control row: PlayerPrevious11Template on, Play11Template on, PlayerNext11Template on, "
      "slider 25 on";
  ASSERT_TRUE(waitFor([&] { return rowShown(paused, opened); }, 10)) << zentileOutput().substr(opened);
  EXPECT_EQ(zentileOutput().find("control row track: First Song", opened), std::string::npos);

  // A right click on button 2 is the loop toggle, not the music player's stop.
  const auto places = controlPlaces();
  ASSERT_TRUE(places.count("button 2")) << zentileOutput();
  const auto at = places.at("button 2");
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "3"});
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("LoopStatus Track") != std::string::npos; }, 10))
      << playerSaid() << zentileOutput().substr(opened);
  EXPECT_EQ(playerSaid().find("PlaybackStatus Stopped"), std::string::npos) << playerSaid();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListPlayer, TheVideoPlayersSeekButtonsTakeTheSeekTimesSetForTheVideoPlayer) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // The video player control is on (as registered); its backward step is 30 s, its forward one 5 s.
  const std::size_t opened = openListOnPlayer(true, {{"QuickTimePlayerBackwardSeekTime", PlistValue::integer32(3)},
                                                     {"QuickTimePlayerForwardSeekTime", PlistValue::integer32(0)}});
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(
      waitFor([&] { return lastControlRow(zentileOutput(), opened).find("SkipBack30s") != std::string::npos; }, 10))
      << zentileOutput().substr(opened);
  EXPECT_NE(lastControlRow(zentileOutput(), opened).find("SkipAhead5s"), std::string::npos)
      << lastControlRow(zentileOutput(), opened);
  const auto places = controlPlaces();
  ASSERT_TRUE(places.count("button 1") && places.count("button 3")) << zentileOutput();
  for (const char* button : {"button 1", "button 3"}) {
    const auto at = places.at(button);
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "1"});
  }
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("Seek -30000000") != std::string::npos; }, 10)) << playerSaid();
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("Seek 5000000") != std::string::npos; }, 10)) << playerSaid();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

class ZentileWindowListOpenings : public ZentileWindowList {
 protected:
  // The pointer's place on the display (root coordinates).
  std::pair<int, int> pointer() {
    int x = -1, y = -1;
    std::sscanf(runOnDisplay({"xdotool", "getmouselocation"}).c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
  }
  std::size_t countLogged(const std::string& text) const {
    const std::string log = zentileOutput();
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // The place of a button of the last opening's panel, from Zentile's debug lines.
  std::optional<std::pair<int, int>> buttonPlace(const std::string& name) {
    const std::string log = zentileOutput();
    const std::string needle = name + " button at ";
    const std::size_t at = log.rfind(needle);
    int x = 0, y = 0;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + needle.size(), "%d %d", &x, &y) != 2)
      return std::nullopt;
    return std::make_pair(x, y);
  }
  std::vector<std::string> storedFixedOrder() {
    std::vector<std::string> titles;
    const auto values = platform::plist_json::readSettingsFile(fileText(
        configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json").toStdString()));
    if (!values) return titles;
    const auto it = values->find("WindowListArrayAddIndexList");
    if (it == values->end()) return titles;
    for (const PlistValue& e : it->second.toArray()) titles.push_back(e["title"].toString());
    return titles;
  }
  void TearDown() override {
    runOnDisplay({"xdotool", "keyup", "alt", "keyup", "shift", "mouseup", "1"});
    ZentileWindowList::TearDown();
  }
};

TEST_F(ZentileWindowListOpenings, TheStatusMenusOpeningPutsThePointerOnTheListsSecondRow) {
  startScene({{"MoveMouseCursorVelocity", PlistValue::real(0)}});
  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "Down", "Return"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput().substr(opened);
  // The pointer lands in the rows, between the first and the third.
  PointerTargets rows;
  ASSERT_TRUE(
      waitFor([&] { return (rows = lastPointerTargets(zentileOutput().substr(opened))).rows.size() == 3; }, 10));
  std::vector<int> ys;
  int rowX = 0;
  for (const auto& [title, at] : rows.rows) {
    ys.push_back(at.second);
    rowX = at.first;
  }
  std::sort(ys.begin(), ys.end());
  std::pair<int, int> at;
  EXPECT_TRUE(waitFor(
      [&] {
        at = pointer();
        return at.second > ys[0] && at.second < ys[2];
      },
      10))
      << at.first << " " << at.second << " rows at " << ys[0] << ".." << ys[2];
  EXPECT_GT(at.first, panel->origin.x);
  EXPECT_LT(at.first, panel->origin.x + panel->size.width);
  EXPECT_GT(at.first, rowX) << "right of the rows' middle, at the list's right part";
  EXPECT_TRUE(shownPanel()) << "the list stays open after the move";
  if (const QByteArray shots = qgetenv("ZENTILE_X11_SHOTS"); !shots.isEmpty())
    runOnDisplay({"import", "-window", "root", (shots + "/status_menu_list.png").toStdString()});
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListOpenings, TheMovePointerKeySwitchesToTheSelectionAndPutsThePointerOnIt) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}, {"MoveMouseCursorVelocity", PlistValue::real(0)}});
  // Used one, two, three: the kept list opens on wl-two.
  runOnDisplay({"xdotool", "mousemove", "5", "5"});
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "ctrl+alt+super+m"});
  EXPECT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << "the list closes with the switch";
  OutsideView view(display.display());
  const Rect two = view.frameOf(static_cast<xcb_window_t>(std::stoul(windowId("wl-two"))));
  std::pair<int, int> at;
  EXPECT_TRUE(waitFor(
      [&] {
        at = pointer();
        return std::abs(at.first - two.midX()) <= 12 && std::abs(at.second - two.midY()) <= 12;
      },
      10))
      << at.first << " " << at.second << " for " << two << "\n"
      << zentileOutput();
}

TEST_F(ZentileWindowListOpenings, AnApplicationQuitFromTheListLosesItsRowAtOnce) {
  startScene({});
  // Used one, two, three: the list opens on wl-two; Alt+Q quits its xterm.
  openHeld();
  const std::size_t quits = countLogged("an application quit while the list is open");
  runOnDisplay({"xdotool", "key", "q"});
  ASSERT_TRUE(waitFor([&] { return !exists("wl-two"); }, 10)) << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return countLogged("an application quit while the list is open") > quits; }, 10))
      << zentileOutput();
  EXPECT_TRUE(shownPanel()) << "the list stays open over the other two";
  // Its row has gone, and the selection with it: the release switches to the window after it.
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

// Held open by Alt, the list's two menus close on Escape (Alt still down) and leave the list as it
// was: a row's right-click menu (the selected one's), then the "…" button's menu of desktops; letting Alt go
// then switches to the selection, wl-two, as it would have without the menus.
TEST_F(ZentileWindowListOpenings, EscapeWithAltHeldClosesARowsMenuAndTheDesktopMenuLeavingTheList) {
  startScene({{"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
  const std::size_t opened = zentileOutput().size();
  openHeld();
  ASSERT_FALSE(HasFailure());
  const std::optional<Rect> panel = shownPanel();
  PointerTargets rows;
  std::optional<std::pair<int, int>> spaces;
  ASSERT_TRUE(waitFor(
      [&] {
        rows = lastPointerTargets(zentileOutput().substr(opened));
        return rows.rows.count("wl-two") && (spaces = buttonPlace("move spaces")).has_value();
      },
      10))
      << zentileOutput().substr(opened);
  // A pop-up of Zentile's beside the list (narrower than the panel).
  const auto shownMenu = [&] {
    OutsideView view(display.display());
    for (const std::string& id : zentileIds()) {
      const Rect r = view.frameOf(static_cast<xcb_window_t>(std::stoul(id)));
      if (r.size.width > 50 && r.size.width < 500 && r.size.height > 40) return true;
    }
    return false;
  };
  const struct {
    const char* name;
    std::pair<int, int> at;
    const char* button;
  } menus[] = {{"a row's menu", rows.rows["wl-two"], "3"}, {"the desktop menu", *spaces, "1"}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.name);
    runOnDisplay({"xdotool", "mousemove", std::to_string(m.at.first), std::to_string(m.at.second), "click", m.button});
    ASSERT_TRUE(waitFor(shownMenu, 10)) << zentileOutput().substr(opened);
    runOnDisplay({"xdotool", "key", "Escape"});
    EXPECT_TRUE(waitFor([&] { return !shownMenu(); }, 10)) << "Escape closes the menu";
    pump(0.3);
    EXPECT_EQ(shownPanel(), panel) << "and leaves the list as it was";
  }
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput().substr(opened);
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListOpenings, TheSwitcherSteppedPastItsEndOpensTheListOnItsWindow) {
  const auto record = [](int key, platform::ModifierFlags flags) {
    return PlistValue(settings::HotKeyRecord::withKey(key, flags, " ", " ").toPlist());
  };
  startScene({{"FlagWindowListPreviousWindowShortCut", PlistValue::boolean(true)},
              {"windowListPreviousWindowHotKey", record(49, platform::kModifierOption | platform::kModifierShift)}});
  // Used one, two, three: the switcher shows wl-two, then wl-one; one more step turns it into the
  // list, still on wl-one (the list's own first choice would be wl-two).
  OutsideView view(display.display());
  runOnDisplay({"xdotool", "keydown", "shift+alt"});
  runOnDisplay({"xdotool", "key", "space"});
  ASSERT_TRUE(waitFor([&] { return view.shownPopUp().size.width > 0; }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "keyup", "shift"});
  runOnDisplay({"xdotool", "key", "Tab"});
  pump(0.2);
  runOnDisplay({"xdotool", "key", "Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListOpenings, HoldingTheOrderDownButtonRepeatsToTheEndWithoutWrapping) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"WindowListOrder", PlistValue::integer32(5)},
              {"DefaultWindowListOrder", PlistValue::integer32(5)}});
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  PointerTargets rows;
  std::optional<std::pair<int, int>> down;
  ASSERT_TRUE(waitFor(
      [&] {
        rows = lastPointerTargets(zentileOutput().substr(opened));
        return rows.rows.size() == 3 && (down = buttonPlace("order down")).has_value();
      },
      10))
      << zentileOutput().substr(opened);
  // The pointer selects the first row, then holds the button below the picture.
  std::string first;
  int firstY = 1 << 30;
  for (const auto& [title, at] : rows.rows)
    if (at.second < firstY) {
      firstY = at.second;
      first = title;
    }
  const std::pair<int, int> at = rows.rows[first];
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
  pump(0.3);
  const std::size_t moves = countLogged("fixed order: the selected window moves");
  runOnDisplay({"xdotool", "mousemove", std::to_string(down->first), std::to_string(down->second), "mousedown", "1"});
  // Two steps take it to the end; the repetitions after them go no further.
  EXPECT_TRUE(waitFor([&] { return countLogged("fixed order: the selected window moves") >= moves + 2; }, 10))
      << zentileOutput().substr(opened);
  EXPECT_TRUE(waitFor([&] { return countLogged("(repeating)") >= 1; }, 10));
  pump(0.5);
  runOnDisplay({"xdotool", "mouseup", "1"});
  pump(0.2);
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
  std::vector<std::string> order;
  EXPECT_TRUE(waitFor(
      [&] {
        order = storedFixedOrder();
        return !order.empty();
      },
      10));
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), first) << "the first row went to the end and stayed there";
}

TEST_F(ZentileWindowListOpenings, HoldingTheMoveRightSpaceButtonWalksToTheLastDesktopWithoutWrapping) {
  // The fixed order keeps the moved window's row, and so the selection, where it is.
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"WindowListOrder", PlistValue::integer32(5)},
              {"DefaultWindowListOrder", PlistValue::integer32(5)}});
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  PointerTargets rows;
  std::optional<std::pair<int, int>> right;
  ASSERT_TRUE(waitFor(
      [&] {
        rows = lastPointerTargets(zentileOutput().substr(opened));
        return rows.rows.size() == 3 && (right = buttonPlace("move right space")).has_value();
      },
      10))
      << zentileOutput().substr(opened);
  const std::string title = rows.rows.begin()->first;
  const std::pair<int, int> at = rows.rows.begin()->second;
  ASSERT_EQ(desktopOf(title), 0);
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
  pump(0.3);
  runOnDisplay({"xdotool", "mousemove", std::to_string(right->first), std::to_string(right->second), "mousedown", "1"});
  // Held, the window walks over the desktops to the fourth, the last; later repetitions leave it
  // there rather than wrap round to the first.
  EXPECT_TRUE(waitFor([&] { return desktopOf(title) == 3; }, 10)) << desktopOf(title) << zentileOutput().substr(opened);
  pump(0.6);
  EXPECT_EQ(desktopOf(title), 3);
  runOnDisplay({"xdotool", "mouseup", "1"});
  pump(0.3);
  EXPECT_EQ(desktopOf(title), 3) << "the release ends the repetition without one more move";
  for (const auto& row : rows.rows) {
    if (row.first == title) continue;
    EXPECT_EQ(desktopOf(row.first), 0) << row.first;
  }
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

// Opened from the status menu (its icon in the test's own tray), the list takes typed letters in
// its search field at once: "wl-one" and Return switch to that xterm. A row's right-click menu
// closes on Escape and leaves the list open; the next Escape closes the list.
TEST_F(ZentileWindowListControls, FromTheStatusMenuTheListTakesTypingAndEscapeClosesOnlyARowsMenu) {
  // The pointer stays where the test puts it: the opening's pointer move has its own test.
  startScene({{"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  OutsideView view(display.display());
  const auto openFromStatusMenu = [&] {
    // A switch's preview hands over to the chosen xterm a moment after the list has gone, and the
    // manager's focus change then may close a menu of Zentile's just opened: the click waits for it.
    ASSERT_TRUE(waitFor([&] { return previewHandOversEnded(); }, 10)) << zentileOutput();
    runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
    ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
    // The menu's first item, the window list.
    runOnDisplay({"xdotool", "key", "Down", "Return"});
    ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  };

  openFromStatusMenu();
  // The letters go where the manager has put the focus: typed once the list's panel has it. The
  // panel takes them and Return in the order typed.
  ASSERT_TRUE(waitFor(
      [&] {
        const auto panel = shownPanel();
        return panel && view.frameOf(view.inputFocus()) == *panel;
      },
      10))
      << "the list has the keyboard\n"
      << zentileOutput();
  runOnDisplay({"xdotool", "type", "--delay", "50", "wl-one"});
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  const std::size_t opened = zentileOutput().size();
  openFromStatusMenu();
  PointerTargets t;
  ASSERT_TRUE(waitFor(
      [&] {
        t = lastPointerTargets(zentileOutput().substr(opened));
        return t.rows.count("wl-two") > 0;
      },
      10))
      << zentileOutput();
  const auto at = t.rows["wl-two"];
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "3"});
  ASSERT_TRUE(waitFor([&] { return shownItemMenu().has_value(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownItemMenu(); }, 10)) << "Escape closes the row's menu";
  pump(0.5);
  EXPECT_TRUE(shownPanel().has_value()) << "and leaves the list open";
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

// Opened from the status menu the list holds no keyboard grab: an xterm activated by another client
// takes the focus, and a moment later the list takes it back (the X server's input focus is the
// list's again); the letters typed then go to its search field, and Return switches to the xterm
// they name.
TEST_F(ZentileWindowListControls, FromTheStatusMenuTheListTakesItsKeysBackFromAnActivatedXterm) {
  startScene({{"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
  OutsideTray tray(display.display());
  tray.startTray(600, 0);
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

  const std::size_t before = timesLogged("the list takes the keyboard back");
  const std::string xterm = windowId("wl-two");
  ASSERT_FALSE(xterm.empty());
  runOnDisplay({"xdotool", "windowactivate", xterm});
  EXPECT_TRUE(waitFor([&] { return timesLogged("the list takes the keyboard back") > before; }, 10)) << zentileOutput();
  ASSERT_TRUE(waitFor(listHasKeys, 10)) << "the list has its keys back; focus on " << view.inputFocus() << "\n"
                                        << zentileOutput();
  runOnDisplay({"xdotool", "type", "--delay", "50", "wl-one"});
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

// The status menu opened while a panel of Zentile's has the focus, which the manager then hands to
// an xterm: Qt closes its pop-ups as Zentile goes inactive, and the status menu just opened stays
// open all the same and takes the keys that choose its first item, the window list.
TEST_F(ZentileWindowListControls, TheStatusMenuOpenedAsZentileLosesTheFocusStaysOpenAndTakesKeys) {
  moreLogging = ";zentile.app.debug=true";
  startScene({{"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
  OutsideTray tray(display.display());
  // Away from where the panels open.
  tray.startTray(1000, 700);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  const auto menuShown = [&] { return tray.shownMenu().size.width > 0; };
  const auto told = [&](const std::string& what, std::size_t from) {
    return zentileOutput().find(what, from) != std::string::npos;
  };
  // The restart panel, fourth from the bottom of the status menu, has the focus.
  runOnDisplay({"xdotool", "mousemove", "1016", "716", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Up", "Up", "Up", "Up", "Return"});
  ASSERT_TRUE(waitFor([&] { return active("Restart Applications") && !menuShown(); }, 10))
      << activeTitle() << zentileOutput();
  // Out of the tray's way: the manager may have placed it over the icon.
  const std::string restart = windowId("Restart Applications");
  ASSERT_FALSE(restart.empty());
  runOnDisplay({"xdotool", "windowmove", "--sync", restart, "0", "100"});

  const std::string one = windowId("wl-one");
  ASSERT_FALSE(one.empty());
  const std::size_t clicked = zentileOutput().size();
  runOnDisplay({"xdotool", "mousemove", "1016", "716", "click", "1"});
  ASSERT_TRUE(waitFor(menuShown, 5)) << zentileOutput();
  {
    // The manager's hand-over of the focus, from a connection at hand.
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(std::stoul(one)), XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
  }
  ASSERT_TRUE(waitFor([&] { return told("status menu kept open", clicked) || !menuShown(); }, 10))
      << "Zentile never went inactive with the menu open\n"
      << zentileOutput().substr(clicked);
  EXPECT_TRUE(told("status menu kept open", clicked)) << zentileOutput().substr(clicked);
  EXPECT_TRUE(menuShown()) << "the status menu closed as Zentile went inactive\n" << zentileOutput().substr(clicked);

  const std::size_t chosen = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "Down", "Return"});
  EXPECT_TRUE(waitFor([&] { return !lastPointerTargets(zentileOutput().substr(chosen)).rows.empty(); }, 10))
      << "the menu's first item opens the list\n"
      << zentileOutput().substr(clicked);
}

}  // namespace
}  // namespace zentile_test
