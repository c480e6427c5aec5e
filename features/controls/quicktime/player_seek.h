// player_seek.h: how far a seek key moves the player: the step of the settings' index (5, 10, 15,
// 30 or 60 seconds, backward negative) and, with the sequence rule, one second more (backward) or
// less (forward) for a press within half a second of the previous one in the same direction. Pure.
#pragma once

#include <cstdint>
#include <optional>

namespace controls {

// The step of an index 0-4 in whole seconds, negative backward; 0 for any other index.
std::int32_t playerSeekStep(std::int64_t index, bool forward);

// The seconds of one press: `sinceLast` is the time since the previous press in this direction
// (nothing when there was none or the other direction came between). A quick forward repeat never
// turns a step of 0 into a backward seek.
std::int32_t playerSeekSeconds(std::int64_t index, bool forward, bool sequence, std::optional<double> sinceLast);

}  // namespace controls
