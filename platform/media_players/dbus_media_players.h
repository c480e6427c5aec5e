// dbus_media_players.h: the media players of a Linux desktop, as the standard media-player
// interface (org.mpris.MediaPlayer2.*) on the session bus. A process's player is the player name
// whose owner the bus reports with that process id; commands are the interface's methods, steps its
// relative Seek, the loop its LoopStatus, the volume its Volume (0.0-1.0 as 0-100), the track text
// its metadata's xesam:title and xesam:artist, whether it plays video its root interface's
// SupportedMimeTypes or, where those name no video type, the MimeType of the desktop entry its
// DesktopEntry names (looked up in the XDG data folders), and its PropertiesChanged signal the
// change notice.
// Each call waits at most kCallTimeoutMs; values of a wrong type are ignored. Warnings (no bus)
// go to "zentile.media".
#pragma once

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/media_players/media_players.h"

namespace platform {

class DBusMediaPlayers : public MediaPlayers {
 public:
  static constexpr int kCallTimeoutMs = 300;
  static constexpr const char* kNamePrefix = "org.mpris.MediaPlayer2.";
  static constexpr const char* kPath = "/org/mpris/MediaPlayer2";
  // At most this many player names are asked for their process.
  static constexpr int kMaxPlayers = 64;
  // At most this many of a player's supported types are looked at for a "video/" one.
  static constexpr int kMaxMimeTypes = 256;

  DBusMediaPlayers();
  ~DBusMediaPlayers() override;

  std::optional<std::string> playerOfProcess(long pid) override;
  std::optional<MediaPlayerState> state(const std::string& player) override;
  bool command(const std::string& player, MediaCommand command) override;
  bool seekBy(const std::string& player, double seconds) override;
  bool setVolume(const std::string& player, int volume) override;
  bool setLoop(const std::string& player, MediaLoop loop) override;
  void observeChanges(std::function<void(long pid)> changed) override;

  class Receiver;  // the Qt object that gets the players' signals on the main thread

  // The process whose connection sent a change notice (0 when no found player is that connection).
  long processOfConnection(const std::string& uniqueName) const;
  void notifyChanged(long pid);

 private:
  mutable std::mutex mu_;
  std::unordered_map<std::string, long> owners_;  // unique connection name -> process id
  std::vector<std::function<void(long)>> observers_;
  Receiver* receiver_ = nullptr;
};

}  // namespace platform
