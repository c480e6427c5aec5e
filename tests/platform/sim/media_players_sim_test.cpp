// The simulated desktop's media players: a process finds the player it owns, the commands and
// settings change its state, a busy player answers nothing, and a change notice names the process.
#include <gtest/gtest.h>

#include "platform/media_players/media_players.h"
#include "platform/sim/sim_areas.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

class SimMediaPlayersTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    sim::SimMediaPlayer player;
    player.state = MediaPlayerState{MediaPlayback::Paused, "Song", "Artist", 30, MediaLoop::None};
    sim::simMediaPlayers(desk()).addPlayer(41, "org.mpris.MediaPlayer2.simplayer", player);
  }
  sim::SimMediaPlayers& fake() { return sim::simMediaPlayers(desk()); }
  static constexpr const char* kName = "org.mpris.MediaPlayer2.simplayer";
};

TEST_F(SimMediaPlayersTest, CommandsChangeTheStateOfTheProcesssPlayer) {
  MediaPlayers& players = mediaPlayers();
  EXPECT_EQ(players.playerOfProcess(41), kName);
  EXPECT_EQ(players.playerOfProcess(42), std::nullopt);
  EXPECT_TRUE(players.command(kName, MediaCommand::PlayPause));
  EXPECT_TRUE(players.seekBy(kName, 10));
  EXPECT_TRUE(players.seekBy(kName, -25));  // not before the start
  EXPECT_TRUE(players.setVolume(kName, 120));
  EXPECT_TRUE(players.setLoop(kName, MediaLoop::Playlist));
  EXPECT_TRUE(players.command(kName, MediaCommand::Next));
  const auto s = players.state(kName);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->playback, MediaPlayback::Playing);
  EXPECT_EQ(s->volume, 100);
  EXPECT_EQ(s->loop, MediaLoop::Playlist);
  EXPECT_FALSE(s->video);
  EXPECT_EQ(fake().player(kName).position, 0);
  EXPECT_EQ(fake().player(kName).next, 1);
  EXPECT_FALSE(players.command("org.mpris.MediaPlayer2.none", MediaCommand::Stop));
  // A scripted player that plays video says so in every state it reports.
  fake().editPlayer(kName, [](sim::SimMediaPlayer& p) { p.state.video = true; });
  EXPECT_TRUE(players.state(kName)->video);
}

TEST_F(SimMediaPlayersTest, ABusyPlayerAnswersNothingAndANoticeNamesTheProcess) {
  fake().editPlayer(kName, [](sim::SimMediaPlayer& p) { p.busy = true; });
  EXPECT_EQ(mediaPlayers().state(kName), std::nullopt);
  EXPECT_FALSE(mediaPlayers().setVolume(kName, 10));
  EXPECT_EQ(fake().player(kName).state.volume, 30);

  std::vector<long> notices;
  mediaPlayers().observeChanges([&notices](long pid) { notices.push_back(pid); });
  fake().announceChange(kName);
  fake().announceChange("org.mpris.MediaPlayer2.none");
  EXPECT_TRUE(notices.empty());  // delivered on the main queue, not at once
  rt.drain();
  EXPECT_EQ(notices, std::vector<long>{41});
}

}  // namespace
