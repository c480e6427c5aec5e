// scroll_steps.h: the scroll-step rule that turns scroll-wheel and trackpad events into discrete
// steps: later momentum events are dropped, the deltas are taken by the horizontal mode (with
// sideways flicks), inverted as set, added up per axis until one reaches the threshold, and two
// events in a row against the added-up direction throw away what was added up. Each user (the
// hot corners' corner panel, their thumbnail strip) keeps its own ScrollStepState. Pure.
#pragma once

#include <cstdint>
#include <optional>

namespace MyMethod {

// One profile (precise deltas or line deltas) of the scroll settings.
struct ScrollStepSettings {
  std::int32_t horizontalMode = 1;  // 1 both axes, 2 the dominant axis with sideways flicks, else vertical only
  double threshold = 0;
  bool invert = false;            // both axes
  bool horizontalInvert = false;  // the horizontal axis before that
};

struct ScrollStepEvent {
  double deltaY = 0, deltaX = 0;  // the event's scrolling deltas
  bool precise = false;
  bool momentumBegan = false;  // the first event of a momentum scroll
  bool momentumLater = false;  // a later event of a momentum scroll
  double timestamp = 0;        // seconds
};

// The deltas an event brings to the rule, after the momentum filter, the horizontal mode and the
// inversion; none when the event brings nothing.
struct ScrollStepDeltas {
  double dy = 0, dx = 0;
  bool flick = false;  // a sideways flick: dx is +-0.01 and steps at once
};
std::optional<ScrollStepDeltas> scrollStepDeltas(const ScrollStepEvent& event, const ScrollStepSettings& settings);

struct ScrollStepState {
  double delta1 = 0, delta2 = 0;  // the added-up vertical and horizontal distance
  bool delta1Flag = false, delta2Flag = false;
  double beforeTimestamp = 0;  // the last event taken in
  double beforeDelta = 0;      // the last step's value (its sign the direction)
};

struct ScrollStep {
  double delta = 0;   // this event's delta on the stepping axis
  double value = 0;   // the added-up value that stepped
  double before = 0;  // the previous step's value: times `value` 0 or less, the direction is new
};

// Takes the deltas in (the added-up distance starts anew after a pause of more than 2 s or a mouse
// button pressed or released since the last event, `mouseDownUpTimestamp`) and answers the step,
// if any; after a step the state is ready for the next one (beforeDelta holds its value).
std::optional<ScrollStep> scrollStepAccumulate(ScrollStepState& state, const ScrollStepDeltas& deltas, double timestamp,
                                               const ScrollStepSettings& settings, double mouseDownUpTimestamp);

}  // namespace MyMethod
