// Pushing the control row's buttons, right-clicking them and moving the slider, against simulated
// players, video documents and browser tabs that answer scripts from their own state, and against a
// desktop media player owned by a window's process (its calls in place of scripts). Scripts run
// on a background queue: a push returns before the application answers (the tests step that queue
// by hand), and an answer counts only while no newer control action was made.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "features/window_list/controls/control_actions.h"
#include "features/window_list/controls/control_app_texts.h"
#include "platform/scripts.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_scripted_apps.h"
#include "tests/support/sim_scenarios.h"

namespace window_list {
namespace {

using platform::Rect;
using platform::VirtualRuntime;

struct StubControlButton : ControlButtonFace {
  bool enabled = true, right = true, disabled = false, running = false;
  platform::AXElement element;
  std::string image;
  int clicks = 0, rightClicks = 0, redraws = 0;
  double stamp = 0;
  bool defaultEnabled() const override { return enabled; }
  bool rightEnabled() const override { return right; }
  bool disableFlag() const override { return disabled; }
  void setDisableFlag(bool on) override { disabled = on; }
  void runMouseClick() override { ++clicks; }
  void runRightMouseClick() override { ++rightClicks; }
  platform::AXElement buttonElement() const override { return element; }
  void setDefaultImage(const std::string& name) override { image = name; }
  bool runningClick() const override { return running; }
  void updateEnabledTitleImage() override { ++redraws; }
  void setTimestamp(double uptime) override { stamp = uptime; }
};

struct StubControlSlider : ControlSliderFace {
  bool enabled = true, disabled = false;
  double v = 50;
  bool isEnabled() const override { return enabled; }
  bool disableFlag() const override { return disabled; }
  void setDisableFlag(bool on) override { disabled = on; }
  double value() const override { return v; }
  void setValue(double value) override { v = value; }
};

// The list as the actions see it: one selected record, the row's stand-ins, and a log of what the
// actions asked of it.
struct RecordingControlHost : ControlActionHost {
  explicit RecordingControlHost(platform::sim::SimDesktop& d) : desk(d) {}
  platform::sim::SimDesktop& desk;
  bool open = true;
  std::vector<WindowListWindowRecord> records;
  std::optional<std::size_t> selected = 0;
  WindowListControlFields fields;
  StubControlButton buttons[3];
  StubControlSlider slider;
  std::vector<std::string> events;
  bool windowListOpen() const override { return open; }
  const WindowListWindowRecord* selectedControlRecord() const override {
    return selected && *selected < records.size() ? &records[*selected] : nullptr;
  }
  void storeChromeID(const WindowListWindowRecord& r, std::int32_t id) override {
    for (auto& x : records)
      if (sameControlRecord(x, r)) x.chromeID = id;
    events.push_back("chrome id " + std::to_string(id));
  }
  bool windowListHolds(const WindowListWindowRecord& r) const override {
    return std::any_of(records.begin(), records.end(), [&](const auto& x) { return sameControlRecord(x, r); });
  }
  void removeWindowListItem(const WindowListWindowRecord& r) override {
    events.push_back("remove check");
    if (!desk.window(static_cast<platform::WindowNumber>(r.number)))
      records.erase(
          std::remove_if(records.begin(), records.end(), [&](const auto& x) { return sameControlRecord(x, r); }),
          records.end());
  }
  WindowListControlFields& controlFields() override { return fields; }
  ControlButtonFace* controlButton(int n) override { return &buttons[n - 1]; }
  ControlSliderFace* controlSlider() override { return &slider; }
  void windowListSetController(const WindowListControlRequest& r) override {
    events.push_back("choose controls " + std::to_string(r.count) + (r.force ? " forced" : ""));
    // As the look-up's apply does: the row is filled anew and unlocked.
    fields.runningWindowListSetController = false;
    for (auto& b : buttons) b.disabled = false;
    slider.disabled = false;
  }
  void setWindowListLocalDate(double) override {}
  void beep() override { events.push_back("beep"); }
  void refreshControlWindow(const WindowListWindowRecord& r, bool readTitle, bool tracking,
                            std::function<void()> done) override {
    std::string e = std::string("refresh") + (readTitle ? " with title" : "") + (tracking ? " tracking" : "");
    if (readTitle)
      if (auto w = desk.window(static_cast<platform::WindowNumber>(r.number)))
        for (auto& x : records)
          if (sameControlRecord(x, r)) x.title = w->title;
    events.push_back(e);
    done();
  }
};

class ControlActionsSimTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
    const auto add = [this](const char* name, const char* id, const char* title) {
      platform::sim::AppSpec spec;
      spec.name = name;
      spec.bundleIdentifier = id;
      spec.windows = {platform::sim::WindowSpec{title, Rect(200, 100, 700, 500)}};
      const int pid = desk().addApp(spec);
      return desk().windowsOf(pid).front();
    };
    music = add("Music", "com.apple.Music", "Music");
    video = add("QuickTime Player", kQuickTimePlayerIdentifier, "movie.mov");
    safari = add("Safari", kSafariIdentifier, "Page A");
    chrome = add("Google Chrome", kChromeIdentifier, "Tab A");
    spotify = add("Spotify", kSpotifyIdentifier, "Spotify");
    mediaWindow = add("Clips", "org.example.clips", "clip.webm");
    resetApps();
    host = std::make_unique<RecordingControlHost>(desk());
    host->fields.iTunesIdentifier = "com.apple.Music";
    actions = std::make_unique<ControlActions>(*host, runner(), &hooks, 1300);
  }
  // The applications' first state.
  void resetApps() {
    apps = std::make_unique<platform::sim::SimScriptedApps>(desk(), platform::sim::simScripts(desk()));
    apps->addPlayer("Music", platform::sim::SimPlayer{2, 40, 4, {{"One", "A", 100}, {"Two", "B", 100}}, 0, false});
    apps->addPlayer("Spotify", platform::sim::SimPlayer{1, 70, 95, {{"S1", "", 100}, {"S2", "", 100}}, 0, false});
    apps->addVideoDocument(video, platform::sim::SimVideoDocument{false, 0.5, false});
    apps->addBrowserWindow("Safari", safari, safari, {"Page A", "Page B", "Page C"});
    apps->addBrowserWindow("Google Chrome", 501, chrome, {"Tab A", "Tab B"});
    platform::sim::SimMediaPlayer clips;
    clips.state = {platform::MediaPlayback::Paused, "Clip", "Maker", 30, platform::MediaLoop::None};
    clips.position = 30;
    mediaPlayers().addPlayer(desk().window(mediaWindow)->pid, kClipsPlayer, clips);
  }
  platform::sim::SimMediaPlayers& mediaPlayers() { return platform::sim::simMediaPlayers(desk()); }
  static constexpr const char* kClipsPlayer = "org.mpris.MediaPlayer2.clips";
  ControlScriptRunner runner() {
    return [this](const std::string& source, int, const std::string&) -> std::optional<std::string> {
      ++scriptsRun;
      const platform::ScriptResult r = platform::scripts().runAppleScript(source);
      if (!r.ok) return std::nullopt;
      return r.result;
    };
  }
  void select(platform::WindowNumber number, const std::string& identifier, const std::string& title) {
    WindowListWindowRecord r;
    r.number = static_cast<std::int32_t>(number);
    r.spaces = kPlaceOnScreen;
    r.identifier = identifier;
    r.title = title;
    r.pid = desk().window(number) ? desk().window(number)->pid : 0;
    host->records = {r};
    host->selected = 0;
  }
  WindowListWindowRecord& record() { return host->records[0]; }
  // Lets the background queue answer and the main thread take the answer.
  void answer() {
    rt.runBackground();
    rt.drain();
  }
  std::vector<std::string> takeEvents() { return std::exchange(host->events, {}); }

  platform::WindowNumber music = 0, video = 0, safari = 0, chrome = 0, spotify = 0, mediaWindow = 0;
  std::unique_ptr<platform::sim::SimScriptedApps> apps;
  std::unique_ptr<RecordingControlHost> host;
  WindowListControlHooks hooks;
  std::unique_ptr<ControlActions> actions;
  int scriptsRun = 0;
};

TEST_F(ControlActionsSimTest, APushReturnsBeforeTheApplicationAnswersThenRefreshesAndChoosesTheControlsAgain) {
  select(music, "com.apple.Music", "Music");
  actions->pushWindowListControlButton(2, true);
  rt.drain();
  // The main thread went on without the answer: nothing was sent yet, nothing waited.
  EXPECT_EQ(scriptsRun, 0);
  EXPECT_TRUE(rt.waits().empty());
  EXPECT_EQ(actions->scriptsInFlight(), 1);
  EXPECT_EQ(host->buttons[1].clicks, 1);
  EXPECT_EQ(apps->player("Music").playerState, 2);
  answer();
  EXPECT_EQ(apps->player("Music").playerState, 1);
  EXPECT_EQ(host->buttons[1].image, "Pause11Template");
  EXPECT_EQ(host->buttons[1].redraws, 1);
  EXPECT_EQ(actions->controlActionGeneration(), 2u);
  rt.advance(0.051);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"refresh with title"}));
  rt.advance(0.301);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"refresh with title", "choose controls 1 forced"}));
  rt.advance(0.401);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"refresh with title", "choose controls 2 forced"}));
  EXPECT_FALSE(actions->runningWindowListChangedController());
}

TEST_F(ControlActionsSimTest, EachApplicationKindsButtonsAndRightClicksActOnItsState) {
  struct Case {
    const char* name;
    platform::WindowNumber* window;
    const char* identifier;
    int button;
    bool right;
    std::function<void(WindowListWindowRecord&)> prepare;
    std::function<std::string()> state;
    std::string before, after;
    bool done;
  };
  auto player = [this](const char* name) {
    return [this, name] {
      const auto p = apps->player(name);
      return std::to_string(p.playerState) + " track " + std::to_string(p.track) + " at " +
             std::to_string(static_cast<int>(p.position));
    };
  };
  auto tabs = [this](const char* name, std::int64_t id) {
    return [this, name, id] {
      const auto w = apps->browserWindow(name, id);
      return w.title() + " of " + std::to_string(w.tabs.size());
    };
  };
  auto document = [this] {
    const auto d = apps->videoDocument(video);
    return std::string(d.playing ? "playing" : "still") + (d.looping ? " looping" : "");
  };
  const auto none = [](WindowListWindowRecord&) {};
  const auto qt = [](bool looping, bool feature) {
    return [=](WindowListWindowRecord& r) {
      r.quickTimePlayer = true;
      r.quickTimePlayerLooping = looping;
      r.quickTimePlayerExtension = feature;
    };
  };
  const auto chromeId = [](WindowListWindowRecord& r) { r.chromeID = 501; };
  const std::vector<Case> cases = {
      {"music previous", &music, "com.apple.Music", 1, false, none, player("Music"), "2 track 0 at 4", "2 track 0 at 0",
       true},
      {"music next", &music, "com.apple.Music", 3, false, none, player("Music"), "2 track 0 at 4", "2 track 1 at 0",
       true},
      {"music back 10 s stops at 0", &music, "com.apple.Music", 1, true, none, player("Music"), "2 track 0 at 4",
       "2 track 0 at 0", true},
      {"music stop", &music, "com.apple.Music", 2, true, none, player("Music"), "2 track 0 at 4", "0 track 0 at 0",
       true},
      {"spotify ahead 10 s stops at the end", &spotify, kSpotifyIdentifier, 3, true, none, player("Spotify"),
       "1 track 0 at 95", "1 track 0 at 100", true},
      {"spotify has no right stop", &spotify, kSpotifyIdentifier, 2, true, none, player("Spotify"), "1 track 0 at 95",
       "1 track 0 at 95", false},
      {"spotify previous", &spotify, kSpotifyIdentifier, 1, false, none, player("Spotify"), "1 track 0 at 95",
       "1 track 0 at 0", true},
      {"video play", &video, kQuickTimePlayerIdentifier, 2, false, qt(false, false), document, "still", "playing",
       true},
      {"video loop on while the record says off", &video, kQuickTimePlayerIdentifier, 2, true, qt(false, false),
       document, "still", "still looping", true},
      {"video loop off while the record says on", &video, kQuickTimePlayerIdentifier, 2, true, qt(true, false),
       document, "still", "still", true},
      {"video right seek needs the feature", &video, kQuickTimePlayerIdentifier, 1, true, qt(false, false), document,
       "still", "still", false},
      {"video without a look-up", &video, kQuickTimePlayerIdentifier, 2, false, none, document, "still", "still",
       false},
      {"safari previous wraps to the last", &safari, kSafariIdentifier, 1, false, none, tabs("Safari", safari),
       "Page A of 3", "Page C of 3", true},
      {"safari close tab", &safari, kSafariIdentifier, 2, true, none, tabs("Safari", safari), "Page A of 3",
       "Page B of 2", true},
      {"chrome next by id", &chrome, kChromeIdentifier, 3, false, chromeId, tabs("Google Chrome", 501), "Tab A of 2",
       "Tab B of 2", true},
      {"chrome previous on the first wraps", &chrome, kChromeIdentifier, 1, false, chromeId, tabs("Google Chrome", 501),
       "Tab A of 2", "Tab B of 2", true},
      {"chrome close tab", &chrome, kChromeIdentifier, 2, true, chromeId, tabs("Google Chrome", 501), "Tab A of 2",
       "Tab B of 1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    resetApps();
    select(*c.window, c.identifier, desk().window(*c.window)->title);
    c.prepare(record());
    EXPECT_EQ(c.state(), c.before);
    const auto generation = actions->controlActionGeneration();
    if (c.right) actions->rightMousePushWindowListControlButton(c.button, false);
    else actions->pushWindowListControlButton(c.button, false);
    answer();
    EXPECT_EQ(c.state(), c.after);
    EXPECT_EQ(actions->controlActionGeneration(), generation + (c.done ? 2 : 0));
    rt.advance(1);
    takeEvents();
  }
}

TEST_F(ControlActionsSimTest, AMediaPlayersButtonsRightClicksAndSliderGoToThePlayerOfTheWindowsProcess) {
  struct Case {
    int button;
    bool right, busy;
    std::string after;  // playback, track changes, position, volume
    const char* image;  // the play-pause button's image afterwards ("" unchanged)
    // A player that plays video: the record's video controls, its loop before and after.
    std::optional<MediaVideoControls> video = std::nullopt;
    platform::MediaLoop loopBefore = platform::MediaLoop::None, loopAfter = platform::MediaLoop::None;
    bool noAction = false;  // the button has no action for this player
  };
  const auto videoOf = [](std::optional<bool> looping, bool feature, int back = 0, int ahead = 0) {
    return MediaVideoControls{looping, feature, back, ahead};
  };
  using platform::MediaLoop;
  const auto shown = [this] {
    const platform::sim::SimMediaPlayer p = mediaPlayers().player(kClipsPlayer);
    const char* playback = p.state.playback == platform::MediaPlayback::Playing  ? "playing"
                           : p.state.playback == platform::MediaPlayback::Paused ? "paused"
                                                                                 : "stopped";
    return std::string(playback) + " -" + std::to_string(p.previous) + " +" + std::to_string(p.next) + " at " +
           std::to_string(static_cast<int>(p.position)) + " vol " + std::to_string(p.state.volume);
  };
  // clang-format off
  const Case cases[] = {
    {1, false, false, "paused -1 +0 at 30 vol 30", ""},
    {2, false, false, "playing -0 +0 at 30 vol 30", "Pause11Template"},
    {3, false, false, "paused -0 +1 at 30 vol 30", ""},
    {1, true,  false, "paused -0 +0 at 20 vol 30", ""},
    {2, true,  false, "stopped -0 +0 at 0 vol 30", "Play11Template"},
    {3, true,  false, "paused -0 +0 at 40 vol 30", ""},
    {2, false, true,  "paused -0 +0 at 30 vol 30", ""},  // a player that does not answer: nothing done
    // The video player's: the set seek times with its feature on, else the faster steps; the loop.
    {1, false, false, "paused -0 +0 at 0 vol 30",  "",  videoOf(false, false)},
    {3, false, false, "paused -0 +0 at 60 vol 30", "",  videoOf(false, false)},
    {1, false, false, "paused -0 +0 at 25 vol 30", "",  videoOf(false, true, 5, 15)},
    {3, false, false, "paused -0 +0 at 45 vol 30", "",  videoOf(false, true, 5, 15)},
    {3, false, false, "paused -0 +0 at 30 vol 30", "",  videoOf(false, true, 5, 0), MediaLoop::None, MediaLoop::None, true},
    {1, true,  false, "paused -0 +0 at 0 vol 30",  "",  videoOf(false, true, 5, 15)},
    {3, true,  false, "paused -0 +0 at 30 vol 30", "",  videoOf(false, false), MediaLoop::None, MediaLoop::None, true},
    {2, false, false, "playing -0 +0 at 30 vol 30", "Pause11Template", videoOf(false, false)},
    {2, true,  false, "paused -0 +0 at 30 vol 30", "",  videoOf(false, false), MediaLoop::None, MediaLoop::Track},
    {2, true,  false, "paused -0 +0 at 30 vol 30", "",  videoOf(true, false), MediaLoop::Playlist, MediaLoop::None},
    {2, true,  false, "paused -0 +0 at 30 vol 30", "",  videoOf(std::nullopt, false), MediaLoop::None, MediaLoop::None,
     true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + (c.right ? " right" : "") + (c.busy ? " busy" : "") +
                 (c.video ? " video" : "") + (c.video && c.video->seekFeature ? " feature" : ""));
    resetApps();
    mediaPlayers().editPlayer(kClipsPlayer, [&c](platform::sim::SimMediaPlayer& p) {
      p.busy = c.busy;
      p.state.loop = c.loopBefore;
    });
    select(mediaWindow, "org.example.clips", "clip.webm");
    record().mediaPlayer = kClipsPlayer;
    record().mediaVideo = c.video;
    host->buttons[1].image.clear();
    const auto generation = actions->controlActionGeneration();
    if (c.right) actions->rightMousePushWindowListControlButton(c.button, false);
    else actions->pushWindowListControlButton(c.button, false);
    EXPECT_EQ(shown(), "paused -0 +0 at 30 vol 30") << "sent off the main thread";
    answer();
    EXPECT_EQ(shown(), c.after);
    EXPECT_EQ(mediaPlayers().player(kClipsPlayer).state.loop, c.loopAfter);
    EXPECT_EQ(host->buttons[1].image, c.image);
    const bool done = !c.busy && !c.noAction;
    EXPECT_EQ(actions->controlActionGeneration(), generation + (done ? 2 : 0));
    rt.advance(1);
    EXPECT_EQ(takeEvents().size(), done ? 5u : 0u) << "a done push refreshes the window and its controls";
  }
  EXPECT_EQ(scriptsRun, 0) << "no script goes to a media player";

  // The slider sets the player's volume; a refused volume puts back the one applied before.
  resetApps();
  host->fields.beforeWindowListControlSliderValue = 30;
  EXPECT_EQ(actions->changeWindowListControlSlider(64, false, 0, false, true), 64);
  answer();
  EXPECT_EQ(mediaPlayers().player(kClipsPlayer).state.volume, 64);
  mediaPlayers().editPlayer(kClipsPlayer, [](platform::sim::SimMediaPlayer& p) { p.busy = true; });
  EXPECT_EQ(actions->changeWindowListControlSlider(70, true, 0, false, false), 70);
  answer();
  EXPECT_EQ(host->fields.beforeWindowListControlSliderValue, 64);
  EXPECT_EQ(scriptsRun, 0);
}

TEST_F(ControlActionsSimTest, AChromeWindowWithoutAnIdIsFoundByItsExactTitleAndTwoOfThatTitleAreRefused) {
  const std::string title = "Q \"quoted\" \\ & (do shell script \"x\")";
  apps->addBrowserWindow("Google Chrome", 777, 0, {title, "Other"});
  select(chrome, kChromeIdentifier, title);
  actions->pushWindowListControlButton(3, false);
  answer();
  EXPECT_EQ(apps->browserWindow("Google Chrome", 777).title(), "Other");
  EXPECT_EQ(record().chromeID, 777);
  // The next push addresses the window by its id.
  actions->pushWindowListControlButton(3, false);
  answer();
  EXPECT_EQ(apps->browserWindow("Google Chrome", 777).title(), title);
  EXPECT_NE(platform::sim::simScripts(desk()).ranScripts().back().find("tell window id 777 \n"), std::string::npos);
  rt.advance(1);
  takeEvents();

  // Two windows of one title: which one was meant cannot be told.
  apps->addBrowserWindow("Google Chrome", 778, 0, {title});
  record().chromeID = 0;
  record().title = title;
  const auto generation = actions->controlActionGeneration();
  actions->pushWindowListControlButton(3, false);
  answer();
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"beep"}));
  EXPECT_EQ(record().chromeID, 0);
  EXPECT_EQ(actions->controlActionGeneration(), generation);
  EXPECT_EQ(apps->browserWindow("Google Chrome", 777).title(), title);
}

TEST_F(ControlActionsSimTest, AFailedScriptsFallbackNeverPressesTheButtonOfAWindowSelectedMeanwhile) {
  select(safari, kSafariIdentifier, "Page A");
  record().number = 9999;  // the browser has no such window: its script fails
  actions->pushWindowListControlButton(2, false);
  // Meanwhile another window is selected, whose row has a button of its own.
  WindowListWindowRecord other = record();
  other.number = static_cast<std::int32_t>(music);
  host->records.push_back(other);
  host->selected = 1;
  int presses = 0;
  const platform::AXElement button = desk().addElement(desk().windowElement(music), "AXButton", Rect(300, 300, 80, 24),
                                                       {{"AXEnabled", platform::AXValue(true)}}, {"AXPress"});
  desk().setActionHandler(button, "AXPress", [&] {
    ++presses;
    return platform::AXError::Success;
  });
  host->buttons[1].element = button;
  answer();
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(actions->controlActionGeneration(), 0u);
}

TEST_F(ControlActionsSimTest, AnOvertakenPushLeavesTheRefreshesToTheNewerOne) {
  select(safari, kSafariIdentifier, "Page A");
  actions->pushWindowListControlButton(3, false);
  actions->pushWindowListControlButton(3, false);
  EXPECT_EQ(actions->scriptsInFlight(), 2);
  answer();
  // Both scripts reached the browser; only the newer one's refreshes run.
  EXPECT_EQ(apps->browserWindow("Safari", safari).title(), "Page C");
  EXPECT_EQ(actions->controlActionGeneration(), 3u);
  rt.advance(1);
  EXPECT_EQ(takeEvents(),
            (std::vector<std::string>{"refresh with title", "refresh with title", "choose controls 1 forced",
                                      "refresh with title", "choose controls 2 forced"}));
  EXPECT_EQ(record().title, "Page C");
}

TEST_F(ControlActionsSimTest, ABusyApplicationNeverHoldsUpTheMainThread) {
  apps->setBusy("Music", true);
  select(music, "com.apple.Music", "Music");
  bool mainRan = false;
  actions->pushWindowListControlButton(3, true);
  platform::runtime().async([&] { mainRan = true; });
  rt.drain();
  EXPECT_TRUE(mainRan);
  EXPECT_EQ(scriptsRun, 0);
  answer();
  // No answer: the push found nothing else to press and counts as not done.
  EXPECT_EQ(actions->controlActionGeneration(), 0u);
  rt.advance(1);
  EXPECT_TRUE(takeEvents().empty());

  // The slider answers at once; the refused volume puts the last applied value back.
  host->fields.beforeWindowListControlSliderValue = 40;
  EXPECT_EQ(actions->changeWindowListControlSlider(60, false, 0, false, false), 60);
  EXPECT_EQ(host->fields.beforeWindowListControlSliderValue, 60);
  answer();
  EXPECT_EQ(host->fields.beforeWindowListControlSliderValue, 40);
  EXPECT_EQ(apps->player("Music").volume, 40);
}

TEST_F(ControlActionsSimTest, ADragSendsOnlyWholeChangesAndOnlyTheLatestWhileTheApplicationIsBusy) {
  select(music, "com.apple.Music", "Music");
  host->fields.beforeWindowListControlSliderValue = 40;
  EXPECT_EQ(actions->changeWindowListControlSlider(40.2, false, 0, false, true), -1);
  EXPECT_EQ(actions->controlActionGeneration(), 0u);
  for (double v : {43.0, 47.0, 52.0}) EXPECT_EQ(actions->changeWindowListControlSlider(v, false, 0, false, true), v);
  answer();
  // The values that came before the sender got to run leave only the latest.
  const auto ran = platform::sim::simScripts(desk()).ranScripts();
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_NE(ran[0].find("set sound volume to 52 \n"), std::string::npos);
  EXPECT_EQ(apps->player("Music").volume, 52);
  // The drag's end sends its value again.
  EXPECT_EQ(actions->changeWindowListControlSlider(52, true, 0, false, false), 52);
  answer();
  EXPECT_EQ(platform::sim::simScripts(desk()).ranScripts().size(), 2u);

  // The end buttons step by 5 and stop at the ends.
  host->slider.v = 3;
  actions->pushWindowListControlSliderButton(false);
  EXPECT_EQ(host->slider.v, 0);
  const auto generation = actions->controlActionGeneration();
  actions->pushWindowListControlSliderButton(false);
  EXPECT_EQ(actions->controlActionGeneration(), generation);
  answer();
  EXPECT_EQ(apps->player("Music").volume, 0);
}

TEST_F(ControlActionsSimTest, TheVideoVolumeIsSentAsAFractionWithAPoint) {
  select(video, kQuickTimePlayerIdentifier, "movie.mov");
  record().quickTimePlayer = true;
  EXPECT_EQ(actions->changeWindowListControlSlider(25, false, 0, false, false), 25);
  answer();
  EXPECT_DOUBLE_EQ(apps->videoDocument(video).volume, 0.25);
}

TEST_F(ControlActionsSimTest, TheWheelAndKeysScrollTheWindowsScrollArea) {
  const platform::AXElement window = desk().windowElement(safari);
  const platform::AXElement area = desk().addElement(window, "AXScrollArea", Rect(200, 150, 700, 400));
  const platform::AXElement bar =
      desk().addElement(area, "AXScrollBar", Rect(880, 150, 20, 400), {{"AXValue", platform::AXValue(0.0)}});
  desk().addElement(area, "AXWebArea", Rect(200, 150, 680, 2000));
  desk().editElement(area, [&](platform::sim::Element& e) { e.attributes["AXVerticalScrollBar"] = bar; });
  desk().editElement(bar, [](platform::sim::Element& e) { e.settable.insert("AXValue"); });
  select(safari, kSafariIdentifier, "Page A");
  record().scrollElement = area;
  host->fields.beforeWindowListControlSliderValue = 100;
  const auto barValue = [&] { return desk().element(bar)->attributes.at("AXValue").number().value_or(-1); };
  // A precise wheel delta of 4 over a 2000-point page moves by 4 x 100 / 2000.
  EXPECT_DOUBLE_EQ(actions->changeWindowListControlSlider(100, false, -4, true, false), 99.8);
  EXPECT_NEAR(barValue(), 0.002, 1e-9);
  // Past the top at the top: nothing.
  host->fields.beforeWindowListControlSliderValue = 100;
  EXPECT_EQ(actions->changeWindowListControlSlider(100, false, 3, true, false), -1);
  // A key's stepped value, no delta: the value itself.
  EXPECT_EQ(actions->changeWindowListControlSlider(60, false, 0, false, false), 60);
  EXPECT_NEAR(barValue(), 0.4, 1e-9);
  // The first refresh comes at once, the final one chooses the controls.
  rt.advance(0.3);
  const auto events = takeEvents();
  EXPECT_EQ(events.front(), "refresh");
  EXPECT_EQ(events.back(), "choose controls 1 forced");
}

TEST_F(ControlActionsSimTest, AWindowsOwnButtonIsPressedOnceThenLockedAndItsClosedWindowLeavesTheList) {
  platform::sim::AppSpec spec;
  spec.name = "Editor";
  spec.windows = {platform::sim::WindowSpec{"Save?", Rect(300, 300, 400, 200)}};
  const platform::WindowNumber dialog = desk().windowsOf(desk().addApp(spec)).front();
  int presses = 0;
  const platform::AXElement button = desk().addElement(desk().windowElement(dialog), "AXButton", Rect(600, 450, 80, 24),
                                                       {{"AXEnabled", platform::AXValue(true)}}, {"AXPress"});
  desk().setActionHandler(button, "AXPress", [&] {
    ++presses;
    return platform::AXError::Success;
  });
  select(dialog, "com.example.Editor", "Save?");
  host->buttons[2].element = button;
  actions->pushWindowListControlButton(3, false);
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(host->buttons[2].disabled);
  actions->pushWindowListControlButton(3, false);
  EXPECT_EQ(presses, 1);
  desk().closeWindow(dialog);
  rt.advance(0.3);
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"remove check"}));
  EXPECT_TRUE(host->records.empty());
}

// Zentile's own quit panel, as its feature would hand it to the row.
struct QuitPanelHooks : OwnPanelControlHooks {
  const core::OwnWindow* panel = nullptr;
  bool okEnabled = true;
  std::vector<std::string> sent;
  const core::OwnWindow* controlPanelWindow(std::string_view name) const override {
    return name == "quitAllAppWindow" ? panel : nullptr;
  }
  std::optional<OwnPanelButtonState> controlPanelButton(std::string_view name) const override {
    if (name == "quitAllAppOKButton") return OwnPanelButtonState{"Quit", okEnabled};
    if (name == "quitAllAppCancelButton") return OwnPanelButtonState{"Cancel", true};
    return std::nullopt;
  }
  void sendControlPanelAction(std::string_view action, std::string_view button) override {
    sent.push_back(std::string(action) + " " + std::string(button));
  }
};

struct QuitPanelWindow : core::OwnWindow {
  std::uint32_t windowNumber() const override { return 9001; }
  bool isVisible() const override { return true; }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override { return Rect(0, 0, 300, 200); }
  void close() override {}
};

TEST_F(ControlActionsSimTest, AnOwnPanelsButtonsAreSentToItsOwnerOnlyWhileEnabled) {
  QuitPanelWindow panel;
  QuitPanelHooks quit;
  quit.panel = &panel;
  hooks.applicationTools = &quit;
  WindowListWindowRecord r;
  r.spaces = kPlaceOwnPanel;
  r.orvanWindow = &panel;
  host->records = {r};
  actions->pushWindowListControlButton(3, false);
  actions->pushWindowListControlButton(2, false);
  EXPECT_EQ(quit.sent, (std::vector<std::string>{"pushQuitAllAppOKButton: quitAllAppOKButton",
                                                 "pushQuitAllAppCancelButton: quitAllAppCancelButton"}));
  EXPECT_EQ(scriptsRun, 0);
  quit.okEnabled = false;
  const auto generation = actions->controlActionGeneration();
  actions->pushWindowListControlButton(3, false);
  EXPECT_EQ(quit.sent.size(), 2u);
  EXPECT_EQ(actions->controlActionGeneration(), generation);
  // Without the feature's hooks the panel's buttons are not reached.
  hooks.applicationTools = nullptr;
  actions->pushWindowListControlButton(3, false);
  EXPECT_EQ(actions->controlActionGeneration(), generation);
}

TEST_F(ControlActionsSimTest, ARefreshActsOnlyForTheLatestActionOnTheWindowStillSelected) {
  select(safari, kSafariIdentifier, "Page A");
  WindowListControlRefreshRequest stale{actions->controlActionGeneration() + 1, record(), true, false, true};
  actions->windowListChangedController(stale);
  EXPECT_TRUE(takeEvents().empty());
  actions->pushWindowListControlButton(3, false);
  answer();
  // The selection moves on before the refreshes come.
  WindowListWindowRecord other = record();
  other.number = 4242;
  host->records.push_back(other);
  host->selected = 1;
  rt.advance(1);
  EXPECT_TRUE(takeEvents().empty());
  // A list closed before they come: nothing either.
  host->selected = 0;
  actions->pushWindowListControlButton(1, false);
  answer();
  host->open = false;
  rt.advance(1);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_FALSE(actions->runningWindowListChangedController());
}

}  // namespace
}  // namespace window_list

namespace window_list {
namespace {

class ControlLookupSimTest : public ControlActionsSimTest {
 protected:
  void SetUp() override {
    ControlActionsSimTest::SetUp();
    rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Inline);
    core::setLocalizationTable({{std::string(texts::kControlPlay.key), "Play"},
                                {std::string(texts::kControlStepBack.key), " s back"},
                                {std::string(texts::kControlStepAhead.key), " s ahead"}});
  }
  void TearDown() override {
    core::resetLocalizationTable();
    ControlActionsSimTest::TearDown();
  }
  ApplicationControlsInput input(WindowListControlKind kind, platform::WindowNumber window, const std::string& id) {
    ApplicationControlsInput in;
    in.kind = kind;
    in.identifier = id;
    in.number = static_cast<std::int32_t>(window);
    in.title = desk().window(window)->title;
    in.rightClick = true;
    in.systemVersion = 1300;
    in.iTunesIdentifier = "com.apple.Music";
    return in;
  }
};

TEST_F(ControlLookupSimTest, EachKindsLookUpShowsItsApplicationsState) {
  // A stopped player: play, no right-click alternatives, a track text built afresh.
  apps->editPlayer("Music", [](platform::sim::SimPlayer& p) {
    p.playerState = 0;
    p.volume = 0;
  });
  auto in = input(WindowListControlKind::musicApp, music, "com.apple.Music");
  in.iTunesTrackString = "Known - Text";
  WindowListControlState state;
  auto settled = lookupApplicationControls(in, state, runner());
  EXPECT_TRUE(settled.buttons && settled.slider);
  EXPECT_EQ(state.buttons[1].defaultImage, "Play11Template");
  EXPECT_EQ(state.buttons[1].toolTip, "Play");
  for (const auto& b : state.buttons) EXPECT_FALSE(b.rightEnabled);
  EXPECT_EQ(state.trackText, "One - A");
  EXPECT_TRUE(state.slider.enabled);  // a volume of 0 is a volume
  EXPECT_EQ(state.slider.value, 0);

  // Playing with a known track text: that text stays.
  apps->editPlayer("Music", [](platform::sim::SimPlayer& p) { p.playerState = 1; });
  state = {};
  lookupApplicationControls(in, state, runner());
  EXPECT_EQ(state.buttons[1].defaultImage, "Pause11Template");
  EXPECT_EQ(state.buttons[0].rightImage, "SkipBack10s11Template");
  EXPECT_EQ(state.buttons[0].rightToolTip, "10 s back");
  EXPECT_FALSE(state.trackText);

  // One Safari tab: only reload on a left click; back and forward on a right click.
  state = {};
  settled = lookupApplicationControls(input(WindowListControlKind::safari, safari, kSafariIdentifier), state, runner());
  EXPECT_TRUE(settled.buttons && !settled.slider);
  EXPECT_TRUE(state.buttons[0].defaultEnabled);  // three tabs
  apps->addBrowserWindow("Safari", 61, 0, {"Single"});
  auto single = input(WindowListControlKind::safari, safari, kSafariIdentifier);
  single.number = 61;
  state = {};
  lookupApplicationControls(single, state, runner());
  EXPECT_EQ((std::vector<bool>{state.buttons[0].defaultEnabled, state.buttons[1].defaultEnabled,
                               state.buttons[2].defaultEnabled}),
            (std::vector<bool>{false, true, false}));
  EXPECT_EQ(
      (std::vector<bool>{state.buttons[0].rightEnabled, state.buttons[1].rightEnabled, state.buttons[2].rightEnabled}),
      (std::vector<bool>{true, false, true}));

  // A Chrome window without an id, its title holding quotes, is found and its id handed over.
  auto byTitle = input(WindowListControlKind::chrome, chrome, kChromeIdentifier);
  apps->addBrowserWindow("Google Chrome", 808, 0, {"He said \"go\""});
  byTitle.title = "He said \"go\"";
  state = {};
  EXPECT_TRUE(lookupApplicationControls(byTitle, state, runner()).buttons);
  EXPECT_EQ(state.chromeID, 808);

  // The video player with its feature on and seek times 15 and 60.
  auto qt = input(WindowListControlKind::quickTimePlayer, video, kQuickTimePlayerIdentifier);
  qt.quickTimePlayerFeature = true;
  qt.backwardSeekSeconds = 15;
  qt.forwardSeekSeconds = 60;
  state = {};
  lookupApplicationControls(qt, state, runner());
  EXPECT_EQ(state.buttons[0].defaultImage, "SkipBack15s11Template");
  EXPECT_EQ(state.buttons[0].toolTip, "15 s back");
  EXPECT_EQ(state.buttons[2].defaultImage, "SkipAhead60s11Template");
  EXPECT_EQ(state.buttons[2].toolTip, "60 s ahead");
  EXPECT_EQ(state.slider.value, 50);
  EXPECT_TRUE(state.quickTimePlayer && state.quickTimePlayerExtension);
  // A seek time without an image: the digit, disabled.
  qt.backwardSeekSeconds = 0;
  state = {};
  lookupApplicationControls(qt, state, runner());
  EXPECT_EQ(state.buttons[0].defaultTitle, "1");
  EXPECT_FALSE(state.buttons[0].defaultEnabled);

  // A media player of the window's process: the music player's faces from its state, its track
  // text always (the music player's known text does not count for it), its volume.
  auto media = input(WindowListControlKind::mediaPlayer, mediaWindow, "org.example.clips");
  media.iTunesTrackString = "Known - Text";
  mediaPlayers().editPlayer(kClipsPlayer, [](platform::sim::SimMediaPlayer& p) {
    p.state.playback = platform::MediaPlayback::Playing;
    p.state.title = "Song";
    p.state.artist = "";
  });
  state = {};
  settled = lookupMediaPlayerControls(mediaPlayers(), kClipsPlayer, media, state);
  EXPECT_TRUE(settled.buttons && settled.slider);
  EXPECT_EQ(state.buttons[0].defaultImage, "PlayerPrevious11Template");
  EXPECT_EQ(state.buttons[1].defaultImage, "Pause11Template");
  EXPECT_EQ(state.buttons[1].rightImage, "PlayerStop11Template");
  EXPECT_EQ(state.buttons[2].rightToolTip, "10 s ahead");
  EXPECT_EQ(state.trackText, "Song");
  EXPECT_EQ(state.mediaPlayer, kClipsPlayer);
  EXPECT_EQ(state.slider.value, 30);
  EXPECT_EQ(state.slider.kind, WindowListSliderKind::volume);
  // Without a volume the slider stays off; a player that does not answer settles nothing.
  mediaPlayers().editPlayer(kClipsPlayer, [](platform::sim::SimMediaPlayer& p) { p.state.volume = -1; });
  state = {};
  lookupMediaPlayerControls(mediaPlayers(), kClipsPlayer, media, state);
  EXPECT_FALSE(state.slider.enabled);
  mediaPlayers().editPlayer(kClipsPlayer, [](platform::sim::SimMediaPlayer& p) { p.busy = true; });
  state = {};
  settled = lookupMediaPlayerControls(mediaPlayers(), kClipsPlayer, media, state);
  EXPECT_FALSE(settled.buttons || settled.slider);
  EXPECT_FALSE(state.mediaPlayer);

  // A media player that plays video: the video player's faces, its loop toggle from its loop
  // status (none without one), its seek settings kept for the actions, no track text.
  struct VideoCase {
    const char* what;
    std::optional<platform::MediaLoop> loop;
    bool feature;
    std::string button1, button2Right, button2RightTip;
    std::optional<bool> looping;
  };
  // clang-format off
  const VideoCase videoCases[] = {
    {"feature off, not looping", platform::MediaLoop::None,     false, "PlayerPrevious11Template", "LoopOff11Template", "loop on",  false},
    {"feature on, looping",      platform::MediaLoop::Playlist, true,  "SkipBack15s11Template",    "LoopOn11Template",  "loop off", true},
    {"no loop setting",          std::nullopt,                  false, "PlayerPrevious11Template", "",                  "",         std::nullopt},
  };
  // clang-format on
  core::setLocalizationTable(
      {{std::string(texts::kControlLoopOn.key), "loop on"}, {std::string(texts::kControlLoopOff.key), "loop off"}});
  for (const VideoCase& c : videoCases) {
    SCOPED_TRACE(c.what);
    mediaPlayers().editPlayer(kClipsPlayer, [&c](platform::sim::SimMediaPlayer& p) {
      p.busy = false;
      p.state = {platform::MediaPlayback::Paused, "Clip", "Maker", 40, c.loop, true};
    });
    auto clip = media;
    clip.quickTimePlayerFeature = c.feature;
    clip.backwardSeekSeconds = c.feature ? 15 : 0;
    clip.forwardSeekSeconds = c.feature ? 60 : 0;
    state = {};
    settled = lookupMediaPlayerControls(mediaPlayers(), kClipsPlayer, clip, state);
    EXPECT_TRUE(settled.buttons && settled.slider);
    EXPECT_EQ(state.buttons[0].defaultImage, c.button1);
    EXPECT_EQ(state.buttons[1].defaultImage, "Play11Template");
    EXPECT_EQ(state.buttons[1].rightImage, c.button2Right);
    EXPECT_EQ(state.buttons[1].rightEnabled, c.loop.has_value());
    EXPECT_EQ(state.buttons[1].rightToolTip, c.button2RightTip);
    EXPECT_EQ(state.slider.value, 40);
    EXPECT_FALSE(state.trackText);
    EXPECT_FALSE(state.quickTimePlayer) << "the video application's own keys stay apart";
    ASSERT_TRUE(state.mediaVideo);
    EXPECT_EQ(*state.mediaVideo, (MediaVideoControls{c.looping, c.feature, c.feature ? 15 : 0, c.feature ? 60 : 0}));
    EXPECT_EQ(state.mediaPlayer, kClipsPlayer);
  }

  // A busy application settles nothing.
  apps->setBusy("Spotify", true);
  state = {};
  settled =
      lookupApplicationControls(input(WindowListControlKind::spotify, spotify, kSpotifyIdentifier), state, runner());
  EXPECT_FALSE(settled.buttons || settled.slider);
  EXPECT_EQ(state.buttons[1].defaultTitle, "2");
}

}  // namespace
}  // namespace window_list
