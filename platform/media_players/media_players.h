// media_players.h: the desktop's media players, reached by the process that shows a window. A
// process owns at most one player; the window list asks for it by the window's process id and then
// reads its state or sends it commands. Every call but observeChanges may wait for the player for a
// short time-out and so runs on a background job, never on the main thread; an unanswered or
// refused call reads as "no answer" (nullopt / false), never as a state. Texts a player sends are
// plain text: control characters dropped, lengths bounded.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class MediaPlayback { Stopped, Playing, Paused };
enum class MediaLoop { None, Track, Playlist };
enum class MediaCommand { Previous, Next, PlayPause, Stop };

struct MediaPlayerState {
  MediaPlayback playback = MediaPlayback::Stopped;
  std::string title;              // the current track's title ("" when the player names none)
  std::string artist;             // its artists, joined by ", "
  int volume = -1;                // 0-100, -1 when the player reports none
  std::optional<MediaLoop> loop;  // absent when the player has no loop setting
  bool video = false;             // the player says it plays video (any "video/" type it supports)
};

class MediaPlayers {
 public:
  // The longest a player text is kept, in characters.
  static constexpr int kMaxTextLength = 512;

  virtual ~MediaPlayers() = default;
  // The player of process `pid`, as the name the other calls take; nullopt when it owns none.
  virtual std::optional<std::string> playerOfProcess(long pid) = 0;
  virtual std::optional<MediaPlayerState> state(const std::string& player) = 0;
  virtual bool command(const std::string& player, MediaCommand command) = 0;
  // Moves the playing position by `seconds` (negative goes back).
  virtual bool seekBy(const std::string& player, double seconds) = 0;
  virtual bool setVolume(const std::string& player, int volume) = 0;  // 0-100, clamped
  virtual bool setLoop(const std::string& player, MediaLoop loop) = 0;
  // Calls `changed` on the main thread with the process id of a player found through
  // playerOfProcess whenever that player reports a change of its state. Call on the main thread.
  virtual void observeChanges(std::function<void(long pid)> changed) = 0;
};

}  // namespace platform
