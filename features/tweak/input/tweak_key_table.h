// tweak_key_table.h: what a key pressed over the open tweak overlay asks for, by its virtual key
// code (a key position; the letters named are those of the ANSI layout) and the modifiers held.
// The keys are fixed: no setting changes them. The controller carries the request out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "features/tweak/geometry/tweak_step.h"
#include "platform/keys.h"

namespace tweak {

enum class TweakKeyAction {
  Close,           // Return, Escape, keypad Enter
  GridToggle,      // Space
  Step,            // a step request (arrows, edge keys)
  GridFit,         // G in grid mode
  GridPick,        // a digit in grid mode: a column (a row with Option)
  GridCount,       // Q / A columns, W / S rows
  DisplayMove,     // F next display, R previous
  RestoreInitial,  // Option-Command-Z
};

struct TweakKeyRequest {
  TweakKeyAction action = TweakKeyAction::Step;
  StepRect request;
  bool rightBottom = false;
  bool center = false;
  int index = 0;        // GridPick: 0-9; GridCount: +1 or -1
  bool rows = false;    // GridCount: rows rather than columns
  int displayMove = 0;  // DisplayMove: the engine's display-move number (11 next, 12 previous)
};

// Nothing when the key has no meaning now (not in the table, an edge key on a window that cannot
// be resized, a grid key outside grid mode, a display key with fewer than two displays).
std::optional<TweakKeyRequest> tweakKeyRequest(std::uint16_t keyCode, platform::ModifierFlags flags, bool resizable,
                                               bool gridMode, std::size_t displays);

}  // namespace tweak
