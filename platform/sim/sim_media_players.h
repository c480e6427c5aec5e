// sim_media_players.h: the simulated desktop's media players: a player per process, with a state
// the commands change (play-pause, stop, volume, loop, position steps). A busy player answers
// nothing; announceChange() sends the player's change notice to the observers on the main queue.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "platform/media_players/media_players.h"
#include "platform/sim/sim_desktop.h"

namespace platform::sim {

struct SimMediaPlayer {
  MediaPlayerState state;
  double position = 0;         // seconds, moved by seekBy
  int previous = 0, next = 0;  // how often the track changed each way
  bool busy = false;
};

class SimMediaPlayers : public MediaPlayers {
 public:
  explicit SimMediaPlayers(SimDesktop& /*desktop*/) {}

  // Makes process `pid` own the player `name`.
  void addPlayer(long pid, const std::string& name, SimMediaPlayer player = {});
  SimMediaPlayer player(const std::string& name) const;
  void editPlayer(const std::string& name, const std::function<void(SimMediaPlayer&)>& edit);
  void announceChange(const std::string& name);

  std::optional<std::string> playerOfProcess(long pid) override;
  std::optional<MediaPlayerState> state(const std::string& player) override;
  bool command(const std::string& player, MediaCommand command) override;
  bool seekBy(const std::string& player, double seconds) override;
  bool setVolume(const std::string& player, int volume) override;
  bool setLoop(const std::string& player, MediaLoop loop) override;
  void observeChanges(std::function<void(long pid)> changed) override;

 private:
  // Runs `change` on an answering player; false when there is none or it is busy.
  bool answer(const std::string& name, const std::function<void(SimMediaPlayer&)>& change);

  mutable std::mutex mu_;
  std::map<std::string, std::pair<long, SimMediaPlayer>> players_;
  std::vector<std::function<void(long)>> observers_;
};

}  // namespace platform::sim
