// video_player_hooks.h: the video player control's part of the window list's control row, as the
// program hands it to the list: the control's master switch and its seek times, read from the
// settings at each use (the row follows a change made in the settings application at once), and
// the row's seek and fast-play scripts for the video player's documents. Any thread.
#pragma once

#include <cstdint>
#include <string>

#include "features/window_list/controls/list_control_hooks.h"

namespace settings {
class PreferencesController;
}

namespace window_list {

// A seek time index of the settings (0 to 4) in seconds: 5, 10, 15, 30, 60; 0 for another index.
std::int32_t seekTimeSeconds(std::int64_t index);

class VideoPlayerControlHooks final : public QuickTimePlayerControlHooks {
 public:
  explicit VideoPlayerControlHooks(const settings::PreferencesController& prefs) : prefs_(prefs) {}
  bool FlagQuickTimePlayer() const override;
  std::string quickTimePlayerWindowList(std::int32_t mode, std::int32_t windowID) const override;

 private:
  const settings::PreferencesController& prefs_;
};

}  // namespace window_list
