#include "platform/sim/sim_media_players.h"

#include <algorithm>

#include "platform/runtime.h"

namespace platform::sim {

void SimMediaPlayers::addPlayer(long pid, const std::string& name, SimMediaPlayer player) {
  std::lock_guard lock(mu_);
  players_[name] = {pid, std::move(player)};
}

SimMediaPlayer SimMediaPlayers::player(const std::string& name) const {
  std::lock_guard lock(mu_);
  const auto it = players_.find(name);
  return it == players_.end() ? SimMediaPlayer{} : it->second.second;
}

void SimMediaPlayers::editPlayer(const std::string& name, const std::function<void(SimMediaPlayer&)>& edit) {
  std::lock_guard lock(mu_);
  if (const auto it = players_.find(name); it != players_.end()) edit(it->second.second);
}

void SimMediaPlayers::announceChange(const std::string& name) {
  long pid = 0;
  std::vector<std::function<void(long)>> observers;
  {
    std::lock_guard lock(mu_);
    const auto it = players_.find(name);
    if (it == players_.end()) return;
    pid = it->second.first;
    observers = observers_;
  }
  runtime().async([observers, pid] {
    for (const auto& o : observers) o(pid);
  });
}

std::optional<std::string> SimMediaPlayers::playerOfProcess(long pid) {
  std::lock_guard lock(mu_);
  for (const auto& [name, entry] : players_) {
    if (entry.first == pid) return name;
  }
  return std::nullopt;
}

bool SimMediaPlayers::answer(const std::string& name, const std::function<void(SimMediaPlayer&)>& change) {
  std::lock_guard lock(mu_);
  const auto it = players_.find(name);
  if (it == players_.end() || it->second.second.busy) return false;
  change(it->second.second);
  return true;
}

std::optional<MediaPlayerState> SimMediaPlayers::state(const std::string& player) {
  MediaPlayerState s;
  if (!answer(player, [&s](SimMediaPlayer& p) { s = p.state; })) return std::nullopt;
  return s;
}

bool SimMediaPlayers::command(const std::string& player, MediaCommand command) {
  return answer(player, [command](SimMediaPlayer& p) {
    switch (command) {
      case MediaCommand::Previous: ++p.previous; break;
      case MediaCommand::Next: ++p.next; break;
      case MediaCommand::PlayPause:
        p.state.playback = p.state.playback == MediaPlayback::Playing ? MediaPlayback::Paused : MediaPlayback::Playing;
        break;
      case MediaCommand::Stop:
        p.state.playback = MediaPlayback::Stopped;
        p.position = 0;
        break;
    }
  });
}

bool SimMediaPlayers::seekBy(const std::string& player, double seconds) {
  return answer(player, [seconds](SimMediaPlayer& p) { p.position = std::max(0.0, p.position + seconds); });
}

bool SimMediaPlayers::setVolume(const std::string& player, int volume) {
  return answer(player, [volume](SimMediaPlayer& p) { p.state.volume = std::clamp(volume, 0, 100); });
}

bool SimMediaPlayers::setLoop(const std::string& player, MediaLoop loop) {
  return answer(player, [loop](SimMediaPlayer& p) {
    if (p.state.loop) p.state.loop = loop;
  });
}

void SimMediaPlayers::observeChanges(std::function<void(long pid)> changed) {
  std::lock_guard lock(mu_);
  observers_.push_back(std::move(changed));
}

}  // namespace platform::sim
