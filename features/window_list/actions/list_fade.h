// list_fade.h: the fade-out the list's panels leave the screen with, shared by the list's closings
// and the previous-window switchers' panel.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime.h"

namespace window_list {

inline constexpr double kFadeOutSeconds = 0.2;

// One panel of a fade: its alpha when the fade starts, and how to set it.
struct FadingAlpha {
  double start = 1;
  std::function<void(double)> set;
};

// A fade-out on a runtime timer on the main thread, a step per display frame, along the ease-out
// curve. It starts where the curve stands at 1 - `from` (the alpha it is measured from), so a panel
// that is half transparent already fades in the rest of the time; each panel goes from its own
// alpha to 0. `ended` runs once, after the last step.
// from 0.5: the curve stands at 0.5 after 29% of 0.2 s, so the panels reach 0 in the last 0.14 s
std::shared_ptr<platform::Timer> startFade(std::vector<FadingAlpha> panels, double from, double seconds,
                                           std::weak_ptr<int> alive, std::function<void()> ended);

}  // namespace window_list
