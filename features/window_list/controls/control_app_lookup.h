// control_app_lookup.h: the look-up of the control row for a window of the music player, the video
// player, the two browsers or the streaming player. It runs one script against the application (off
// the main thread, on the row's background job) and turns the answer into the buttons' faces, tool
// tips, right-click alternatives and the volume slider. A failed script settles nothing. A window
// whose process owns a desktop media player gets the music player's faces from that player's state
// instead of a script.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "features/window_list/controls/control_app_scripts.h"
#include "features/window_list/controls/list_controls_model.h"
#include "platform/media_players/media_players.h"

namespace core {
class Model;
}

namespace window_list {

// Runs `source` against the application `identifier` with a time-out in seconds; the result text,
// or nothing when the script failed. Any thread.
using ControlScriptRunner =
    std::function<std::optional<std::string>(const std::string& source, int timeout, const std::string& identifier)>;

// Model::appleScript with its error flag preset, as every control script is run.
ControlScriptRunner modelControlScriptRunner(core::Model& model);

ApplicationControlsSettled lookupApplicationControls(const ApplicationControlsInput& input,
                                                     WindowListControlState& state, const ControlScriptRunner& run);

// The look-up the list controller's background job calls.
ApplicationControlsLookup makeApplicationControlsLookup(ControlScriptRunner run);

// The faces the answers give (pure, for the look-up and the music player's change notification).
void applyPlayerLookup(const PlayerLookup& answer, bool music, const ApplicationControlsInput& input,
                       WindowListControlState& state);
void applyQuickTimeLookup(const QuickTimeLookup& answer, const ApplicationControlsInput& input,
                          WindowListControlState& state);
void applyTabLookup(const TabLookup& answer, const ApplicationControlsInput& input, WindowListControlState& state);
// A media player's state as the music player's faces, its track text always produced (every read
// carries the whole state); or, for a player that plays video, as the video player's faces with
// its loop toggle (when the player has a loop setting) and no track text. Names the player in
// `state.mediaPlayer`.
void applyMediaPlayerState(const platform::MediaPlayerState& player, const std::string& name,
                           const ApplicationControlsInput& input, WindowListControlState& state);
// The mediaPlayer kind's look-up: one read of `name`'s state (a short bus time-out). Settles the
// buttons and the slider, or nothing when the player does not answer.
ApplicationControlsSettled lookupMediaPlayerControls(platform::MediaPlayers& players, const std::string& name,
                                                     const ApplicationControlsInput& input,
                                                     WindowListControlState& state);

}  // namespace window_list
