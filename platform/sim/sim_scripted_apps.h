// sim_scripted_apps.h: applications of the simulated desktop that answer scripts with state of
// their own: a music player (its player state, track, position and volume), a video player's
// documents (playing, volume, looping) and browsers' windows (tabs with a history, the current
// tab). Each reads the dictionary commands a script sends (playpause, next track, set sound volume
// to 40, tell window id 7, set active tab index to ..., go back, close) and answers the script's
// return line ({playerState, flag}, return flag) from its state, in the result's text form.
// A window that does not exist answers the script's failure flag; a busy application answers
// nothing within the time-out (the script fails with -1712).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"

namespace platform::sim {

class SimScripts;

struct SimPlayerTrack {
  std::string name, artist;
  double duration = 180;
};

struct SimPlayer {
  int playerState = 0;  // 0 stopped, 1 playing, 2 paused
  int volume = 50;
  double position = 0;
  std::vector<SimPlayerTrack> tracks{{"Track 1", "Artist", 180}};
  std::size_t track = 0;
  bool busy = false;
};

struct SimVideoDocument {
  bool playing = false;
  double volume = 1.0;  // 0 to 1
  bool looping = false;
};

struct SimBrowserTab {
  std::vector<std::string> history;  // page titles; the tab shows history[at]
  std::size_t at = 0;
  int reloads = 0;
  const std::string& title() const { return history[at]; }
};

struct SimBrowserWindow {
  std::int64_t id = 0;      // the browser's own window id
  WindowNumber number = 0;  // the desktop's window whose title follows the current tab (0 none)
  std::vector<SimBrowserTab> tabs;
  std::size_t current = 0;
  std::string title() const { return tabs.empty() ? std::string() : tabs[current].title(); }
};

class SimScriptedApps {
 public:
  SimScriptedApps(SimDesktop& desktop, SimScripts& scripts) : d_(desktop), scripts_(scripts) {}
  SimScriptedApps(const SimScriptedApps&) = delete;
  SimScriptedApps& operator=(const SimScriptedApps&) = delete;

  // Makes the application named `name` ("Music", "Spotify") a player; edit its state under edit().
  void addPlayer(const std::string& name, SimPlayer player = {});
  // A document of the video player ("QuickTime Player") shown in the window `windowId`.
  void addVideoDocument(std::int64_t windowId, SimVideoDocument document = {});
  // A window of the browser `name` ("Safari", "Google Chrome"), one page per tab; the desktop
  // window `number` (when not 0) takes the current tab's title.
  void addBrowserWindow(const std::string& name, std::int64_t id, WindowNumber number,
                        const std::vector<std::string>& tabTitles, std::size_t current = 0);

  // Reads or changes the state (under the fake's lock).
  SimPlayer player(const std::string& name) const;
  void editPlayer(const std::string& name, const std::function<void(SimPlayer&)>& edit);
  SimVideoDocument videoDocument(std::int64_t windowId) const;
  SimBrowserWindow browserWindow(const std::string& name, std::int64_t id) const;
  void setBusy(const std::string& name, bool busy);

  // The string a script literal stands for: "a\"b" or ("a" & (character id 1) & "b"); the position
  // after it in `end`. Nothing when `source` has no literal at `at`.
  static std::optional<std::string> readLiteral(const std::string& source, std::size_t at, std::size_t* end);

 private:
  std::optional<ScriptResult> playerScript(const std::string& name, const std::string& source);
  std::optional<ScriptResult> videoScript(const std::string& source);
  std::optional<ScriptResult> browserScript(const std::string& name, const std::string& source);
  void followTitle(const SimBrowserWindow& w);

  SimDesktop& d_;
  SimScripts& scripts_;
  mutable std::mutex m_;
  std::map<std::string, SimPlayer> players_;
  std::map<std::int64_t, SimVideoDocument> documents_;
  std::map<std::string, std::vector<SimBrowserWindow>> browsers_;
  std::map<std::string, bool> busy_;
};

}  // namespace platform::sim
