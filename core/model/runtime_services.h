// runtime_services.h: the arithmetic of the pointer glide that Model::executeMouseMove runs
// (runtime_services.cpp): how many steps a glide takes, where each step lands and how the glide
// keeps pace with the display's refresh rate, dropping steps when it falls behind. Pure; any thread.
// Points are in top-left coordinates (the pointer's own system).
#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace core {

// The rate a glide is paced at when the displays report none.
inline constexpr double kGlideFallbackRefreshRate = 60;

// Steps of a glide from `from` to `to`: the distance factor f = (d / 1000)^0.3 below 1000 points,
// d / 1000 from there, kept within 1/3 and 4/3, times the velocity (the seconds a 1000-point glide
// takes) times the refresh rate, rounded half away from zero. 1000 points at 0.2 and 60 Hz: 12.
int glideStepCount(platform::Point from, platform::Point to, float velocity, double refreshRate);

// Where step i of n lands: from + (to - from) * i / n per coordinate, rounded to a whole point.
platform::Point glideStepPoint(platform::Point from, platform::Point to, int step, int steps);

// What follows a step that moved the pointer: the seconds to sleep and the next step. Step i is due
// (i - skipped) / rate seconds after the start; when that has passed, the glide drops one step plus
// half the frames it is behind, so a glide that fell 4 frames behind at step 3 goes on at step 6.
struct GlidePace {
  double sleepSeconds = 0;
  int nextStep = 0;
};
GlidePace glidePace(int step, int skipped, double elapsedSeconds, double refreshRate);

}  // namespace core
