// operation_switches.h: which operation numbers take part in the engine's side paths: the fit to
// neighbouring windows and its repeated press, the numbers the tweak overlay accepts, and the
// settings switch per place that lets the split assist follow a hot key or a window-snap placing.
// Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "settings/preference_key.h"

namespace WindowOperation {

// The last fitted operation ("resizeRepositionNumber", "number", "rect", "date").
struct FitWindowRecord {
  std::uint64_t resizeRepositionNumber = 0;  // as requested, 201 not its base
  std::int32_t number = 0;                   // window number
  platform::Rect rect;                       // the frame the operation gave the window
  double date = 0;                           // wall-clock seconds when it finished
};

// The edge and corner places of the resize, move-only and proportional families (never a centre).
bool isFitOperationNumber(std::uint64_t number);
// True when this press repeats the fitted operation on an untouched window within 2 seconds, so
// that it runs the ordinary operation instead.
bool isRepeatedFitPress(const std::optional<FitWindowRecord>& record, std::uint64_t number, std::int32_t windowID,
                        const platform::Rect& frame, double now);

// The numbers an operation may carry while the tweak overlay shows its window.
bool tweakOverlayAcceptsNumber(std::uint64_t number);

// The switch that lets the split assist follow this place after a hot key (or menu item, number),
// or after a window-snap placing; nothing for a number without such a place.
std::optional<settings::PreferenceKey> hotKeyAssistSwitch(std::uint64_t number);
std::optional<settings::PreferenceKey> windowSnapAssistSwitch(std::uint64_t number);

}  // namespace WindowOperation
