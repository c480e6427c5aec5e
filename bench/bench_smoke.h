// bench_smoke.h: the fixed iteration counts of the slow benchmarks (those that start programs or
// wait for a window manager), cut to a few when ZENTILE_BENCH_SMOKE is set: CI runs every benchmark
// once to see that it still works, not to measure it.
#pragma once

#include <algorithm>
#include <cstdlib>

inline bool benchSmoke() {
  static const bool smoke = std::getenv("ZENTILE_BENCH_SMOKE") != nullptr;
  return smoke;
}

inline int benchIterations(int measured) { return benchSmoke() ? std::min(measured, 2) : measured; }
