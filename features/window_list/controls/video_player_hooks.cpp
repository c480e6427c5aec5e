#include "features/window_list/controls/video_player_hooks.h"

#include "features/window_list/controls/control_app_scripts.h"
#include "settings/preferences_controller.h"

namespace window_list {

std::int32_t seekTimeSeconds(std::int64_t index) {
  static constexpr std::int32_t kSeconds[] = {5, 10, 15, 30, 60};
  return index >= 0 && index < 5 ? kSeconds[index] : 0;
}

bool VideoPlayerControlHooks::FlagQuickTimePlayer() const {
  // Registered on; a store without it keeps the control on.
  const platform::PlistValue v = prefs_.store().object("FlagQuickTimePlayer");
  return v.isNone() || v.toBool();
}

std::string VideoPlayerControlHooks::quickTimePlayerWindowList(std::int32_t mode, std::int32_t windowID) const {
  using settings::PreferenceKey;
  return quickTimeWindowListScript(mode, windowID,
                                   seekTimeSeconds(prefs_.integer(PreferenceKey::QuickTimePlayerBackwardSeekTime)),
                                   seekTimeSeconds(prefs_.integer(PreferenceKey::QuickTimePlayerForwardSeekTime)));
}

}  // namespace window_list
