// control_app_scripts.h: the scripts the window list's control row sends to the music player, the
// video player, the two browsers and the streaming player, and what their answers mean. Pure: every
// text comes from ControlScriptText, every answer is read with readScriptAnswer.
//
// Lookups (run when the row is filled) answer the state the buttons and slider show; actions
// (run when a control is pushed) answer a flag that is false on success, alone or in a list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace window_list {

// Bundle identifiers of the applications the control row knows by script.
inline constexpr const char* kQuickTimePlayerIdentifier = "com.apple.QuickTimePlayerX";
inline constexpr const char* kSafariIdentifier = "com.apple.Safari";
inline constexpr const char* kChromeIdentifier = "com.google.Chrome";
inline constexpr const char* kSpotifyIdentifier = "com.spotify.client";

// "Music" from system-version code 15 on, "iTunes" before it.
std::string musicApplicationName(std::int32_t systemVersion);

// Player states as the lookups answer them.
enum : std::int32_t { kPlayerUnknown = -1, kPlayerStopped = 0, kPlayerPlaying = 1, kPlayerPaused = 2 };

// ---- lookups
std::string musicLookupScript(std::int32_t systemVersion);
std::string quickTimeLookupScript(std::int64_t windowNumber);
// Safari by its window number, Google Chrome by its own window id.
std::string browserTabCountScript(bool chrome, std::int64_t windowId);
// Google Chrome's window whose title is exactly `title`: its id and number of tabs.
std::string chromeLookupByTitleScript(const std::string& title);
std::string spotifyLookupScript();

struct PlayerLookup {
  std::int32_t playerState = kPlayerUnknown;
  std::int32_t volume = -1;
  std::string name, artist;  // the music player's current track
};
struct QuickTimeLookup {
  bool playing = false;
  std::int32_t volumeTimes1000 = -1;
  bool looping = false;
};
struct TabLookup {
  std::int32_t tabCount = 0;
  std::int32_t chromeID = 0;  // the window found by title; 0 otherwise
};
// Each is nothing when the answer is missing, malformed or carries the script's own failure flag.
std::optional<PlayerLookup> readMusicLookup(const std::optional<std::string>& answer);
std::optional<PlayerLookup> readSpotifyLookup(const std::optional<std::string>& answer);
std::optional<QuickTimeLookup> readQuickTimeLookup(const std::optional<std::string>& answer);
std::optional<TabLookup> readTabLookup(const std::optional<std::string>& answer, bool byTitle);

// "name - artist", a missing part left out; trimmed of blanks and line breaks.
std::string playerTrackText(const std::string& name, const std::string& artist);

// ---- actions
// How an action's answer tells success, and where its extra value sits.
struct ControlActionScript {
  std::string source;
  enum class Answer {
    Flag,              // one value, 0/false on success
    StateThenFlag,     // {playerState, flag}
    FlagThenPlaying,   // {flag, isPlaying}
    FlagThenWindowId,  // {flag, id}: the Google Chrome window found by title
  } answer = Answer::Flag;
};
struct ControlActionAnswer {
  bool done = false;
  std::int32_t playerState = kPlayerUnknown;  // StateThenFlag
  bool playing = false;                       // FlagThenPlaying
  std::int32_t windowId = 0;                  // FlagThenWindowId
  std::int32_t matchCount = 0;                // FlagThenWindowId: windows of that title
};
ControlActionAnswer readControlActionAnswer(ControlActionScript::Answer form, const std::optional<std::string>& answer);

enum class PlayerApp { Music, Spotify };
// Left click: 1 previous track, 2 play/pause, 3 next track.
ControlActionScript playerButtonScript(PlayerApp app, std::int32_t systemVersion, int button);
// Right click: 1 back 10 s, 2 stop (Music only; nothing for Spotify), 3 ahead 10 s.
std::optional<ControlActionScript> playerRightScript(PlayerApp app, std::int32_t systemVersion, int button);
ControlActionScript quickTimePlayPauseScript(std::int64_t windowNumber);
ControlActionScript quickTimeLoopingScript(std::int64_t windowNumber, bool loopOn);
// The video player's seek and fast-play buttons: mode 1 back by `backwardSeconds`, 2 play
// backwards faster, 3 ahead by `forwardSeconds`, 4 play forwards faster; "" for another mode. The
// script answers its error flag.
std::string quickTimeWindowListScript(std::int32_t mode, std::int64_t windowNumber, std::int32_t backwardSeconds,
                                      std::int32_t forwardSeconds);

// Browser actions on the window's current (Safari) or active (Google Chrome) tab.
enum class BrowserAction { PreviousTab, Reload, NextTab, Back, CloseTab, Forward };
BrowserAction browserAction(int button, bool right);
// Safari by window number; Google Chrome by its id when `chromeID` > 0, else by `title`.
ControlActionScript browserActionScript(bool chrome, BrowserAction action, std::int64_t windowNumber,
                                        std::int64_t chromeID, const std::string& title);

// Volume scripts of the slider: a whole percent for the players, a fraction (0 to 1) for a video.
ControlActionScript playerVolumeScript(PlayerApp app, std::int32_t systemVersion, std::int64_t volume);
ControlActionScript quickTimeVolumeScript(std::int64_t windowNumber, double fraction);

}  // namespace window_list
