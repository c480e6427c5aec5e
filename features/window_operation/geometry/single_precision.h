// single_precision.h: the rounding every window-operation geometry uses. A value is narrowed to
// single precision first, then rounded down, up or to the nearest whole number (halves away from
// zero), then widened again; so 443.99999999 and 444.00000001 both land on 444 the same way on
// every caller. Pure; any thread.
#pragma once

#include <cmath>

namespace WindowOperation {

inline double floorSingle(double v) { return static_cast<double>(std::floor(static_cast<float>(v))); }
inline double ceilSingle(double v) { return static_cast<double>(std::ceil(static_cast<float>(v))); }
inline double roundSingle(double v) { return static_cast<double>(std::round(static_cast<float>(v))); }

}  // namespace WindowOperation
