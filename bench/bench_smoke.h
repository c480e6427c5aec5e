// bench_smoke.h: the fixed iteration counts of the slow benchmarks (those that start programs or
// wait for a window manager), cut to a few when ZENTILE_BENCH_SMOKE is set: CI runs every benchmark
// once to see that it still works, not to measure it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>

inline bool benchSmoke() {
  static const bool smoke = std::getenv("ZENTILE_BENCH_SMOKE") != nullptr;
  return smoke;
}

inline int benchIterations(int measured) { return benchSmoke() ? std::min(measured, 2) : measured; }

// The rest before each opening of the rested benchmarks: ZENTILE_BENCH_REST_S seconds, a minute
// unless set, a fraction of a second under the smoke run.
inline std::chrono::milliseconds restBeforeOpening() {
  if (benchSmoke()) return std::chrono::milliseconds(300);
  const char* text = std::getenv("ZENTILE_BENCH_REST_S");
  const double seconds = text && std::strtod(text, nullptr) > 0 ? std::strtod(text, nullptr) : 60.0;
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

// The rested benchmarks' openings: ZENTILE_BENCH_REST_OPENINGS, 20 unless set.
inline int restOpenings() {
  const char* text = std::getenv("ZENTILE_BENCH_REST_OPENINGS");
  return benchIterations(text && std::atoi(text) > 0 ? std::atoi(text) : 20);
}
