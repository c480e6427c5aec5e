// The video player control through the real controller and application delegate on the simulated
// desktop: its seek keys are registered only while the application in front has a media player,
// move the player's position by the configured steps, go when the control is switched off and when
// another application comes forward; a quick repeat of a forward step of 0 seconds does not seek backwards; a double click's
// play/pause below the title bar reaches the player of the clicked window's process.
#include <gtest/gtest.h>

#include "features/controls/quicktime/quick_time_player_controller.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_media_players.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;

class QuickTimePlayerControllerSimTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    player.reset();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.quickTimePlayerController = player.get();
    return c;
  }
  void start() {
    auto built = scene();
    built.app("Editor", {{"Notes", platform::Rect{100, 100, 600, 400}}})
        .app("Music", {{"Song", platform::Rect{300, 200, 500, 400}}});
    editor = built.pids()[0];
    music = built.pids()[1];
    platform::sim::SimMediaPlayer video;
    video.state.video = true;
    players().addPlayer(music, "music", video);
    makeModel();
    player = std::make_unique<controls::QuickTimePlayerController>(*model, *preferences);
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    bringForward(editor);
  }
  void bringForward(int pid) {
    desk().activateApp(pid);
    rt.advance(0.1);
    rt.drain();
  }
  platform::sim::SimMediaPlayers& players() { return platform::sim::simMediaPlayers(desk()); }
  bool registered(const std::string& id) { return hotKeys().hotKeyWithIdentifier(id).has_value(); }
  void press(const std::string& id) {
    ASSERT_TRUE(hotKeys().press(id)) << id;
    hotKeys().release(id);
    rt.drain();
  }
  double position() { return players().player("music").position; }

  std::unique_ptr<controls::QuickTimePlayerController> player;
  int editor = 0, music = 0;
  const std::string kBackward = "Zentile.hotkey.quickTimePlayerBackward";
  const std::string kForward = "Zentile.hotkey.quickTimePlayerForward";
};

TEST_F(QuickTimePlayerControllerSimTest, SeekKeysLiveWhileThePlayerIsInFront) {
  start();
  EXPECT_FALSE(registered(kForward)) << "Shift-Right belongs to the editor";
  ASSERT_TRUE(model->quickTimePlayerForwardHotKey.get()) << "held for the player";
  // A player of sound only (a browser's media session, a music player) is no video player.
  players().addPlayer(editor, "sound");
  bringForward(music);
  bringForward(editor);
  EXPECT_FALSE(registered(kForward)) << "the editor's player plays no video";

  bringForward(music);
  ASSERT_EQ(player->playerPid(), music);
  ASSERT_TRUE(registered(kForward));
  ASSERT_TRUE(registered(kBackward));
  press(kForward);
  EXPECT_EQ(position(), 10);
  store->set("QuickTimePlayerBackwardSeekTime", PlistValue::integer(0));
  rt.drain();
  press(kBackward);
  EXPECT_EQ(position(), 5);

  // A pick past the table's end, written by hand, reads as its last pick (60 s); repeated quickly
  // with the sequence rule, the repeat takes a second off.
  store->set("QuickTimePlayerForwardSeekTime", PlistValue::integer(7));
  store->set("FlagQuickTimePlayerForwardSequence", PlistValue::boolean(true));
  rt.drain();
  press(kForward);
  rt.advance(0.2);
  press(kForward);
  EXPECT_EQ(position(), 5 + 60 + 59);

  // Switched off in the settings, the keys go at once; on again, they come back.
  store->set("FlagQuickTimePlayer", PlistValue::boolean(false));
  rt.drain();
  EXPECT_FALSE(registered(kForward));
  EXPECT_FALSE(model->quickTimePlayerForwardHotKey.get());
  store->set("FlagQuickTimePlayer", PlistValue::boolean(true));
  rt.drain();
  EXPECT_TRUE(registered(kForward));

  bringForward(editor);
  EXPECT_FALSE(registered(kForward));
  EXPECT_EQ(player->playerPid(), 0);
}

TEST_F(QuickTimePlayerControllerSimTest, ASeekThePlayerDoesNotAnswerSendsTheKeyOn) {
  start();
  bringForward(music);
  players().editPlayer("music", [](platform::sim::SimMediaPlayer& p) { p.busy = true; });
  log().mark();
  press(kForward);
  rt.drain();
  std::vector<std::string> posted;
  for (const std::string& t : log().textsSinceMark({platform::sim::LogKind::Event}))
    if (t.rfind("post to " + std::to_string(music), 0) == 0) posted.push_back(t);
  // Shift-Right down and up, then Shift's release, all to the player's process.
  EXPECT_EQ(posted.size(), 3u) << ::testing::PrintToString(posted);
  EXPECT_EQ(position(), 0);
}

TEST_F(QuickTimePlayerControllerSimTest, ADoubleClicksPlayPauseReachesTheWindowsPlayer) {
  start();
  platform::WindowNumber song = desk().windowsOf(music).front();
  ASSERT_NE(players().player("music").state.playback, platform::MediaPlayback::Playing);
  player->quickTimePlayerPlayPause({400, 300}, static_cast<std::int32_t>(song));
  rt.drain();
  EXPECT_EQ(players().player("music").state.playback, platform::MediaPlayback::Playing);
  // On the title bar the double click is the window's own.
  player->quickTimePlayerPlayPause({400, 210}, static_cast<std::int32_t>(song));
  rt.drain();
  EXPECT_EQ(players().player("music").state.playback, platform::MediaPlayback::Playing);
  // The editor's window has no player: nothing happens.
  player->quickTimePlayerPlayPause({150, 150}, static_cast<std::int32_t>(desk().windowsOf(editor).front()));
  rt.drain();
  EXPECT_EQ(players().player("music").state.playback, platform::MediaPlayback::Playing);
}

}  // namespace
