#include "features/split_assist/assist_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/events.h"

namespace split_assist {

std::optional<std::int64_t> assistScrollWheelStep(AssistScrollState& st, const AssistScrollSettings& settings,
                                                  const AssistScrollEvent& event, double mouseDownUp, std::int64_t n,
                                                  std::int64_t s) {
  const std::uint32_t momentum = event.momentumPhase;
  if (n <= 0 || (momentum != platform::kEventPhaseNone && momentum != platform::kEventPhaseBegan)) return std::nullopt;
  const double dy = event.deltaY, dx = event.deltaX;
  const double sideways = settings.invertHorizontal ? -dx : dx;
  double v = dy, h = 0;
  bool swipe = false;
  if (settings.horizontalMode == 1) {
    h = sideways;
  } else if (settings.horizontalMode == 2 && std::fabs(dx) >= std::fabs(dy)) {
    v = 0;
    if (momentum == platform::kEventPhaseBegan && std::fabs(dx) > 5.0) {
      h = sideways > 0 ? 0.01 : -0.01;
      swipe = true;
    }
  }
  if (v == 0 && h == 0) return std::nullopt;
  if (settings.invert) {
    v = -v;
    h = -h;
  }
  const double t = event.timestamp, p = st.beforeTimestamp;
  if (t - p > 2.0 || mouseDownUp > p) st.delta1 = st.delta2 = 0;
  if (st.running && (swipe || t - p > 0.25 || mouseDownUp > p)) st.running = false;
  st.delta1 += v;
  st.delta2 += h;
  st.beforeTimestamp = t;

  const double threshold = settings.threshold;
  double d = 0, e = 0;
  bool below = false;
  if (swipe) {
    d = e = h;
  } else if (settings.horizontalMode == 1) {
    const double a1 = std::fabs(st.delta1), a2 = std::fabs(st.delta2);
    if (a1 < threshold || (a2 >= threshold && a2 > a1)) {
      if (a2 < threshold) below = true;
      else d = st.delta2, e = h;
    } else {
      d = st.delta1, e = v;
    }
  } else if (std::fabs(st.delta1) < threshold) {
    below = true;
  } else {
    d = st.delta1, e = v;
  }

  if (below || d == 0) {
    // One event against the sum is forgiven; a second in a row empties it.
    auto against = [](double& sum, double value, bool& flag) {
      if (sum * value < 0) {
        if (flag) {
          flag = false;
          sum = 0;
        } else {
          flag = true;
        }
      } else if (value != 0) {
        flag = false;
      }
    };
    against(st.delta1, v, st.delta1Flag);
    against(st.delta2, h, st.delta2Flag);
    return std::nullopt;
  }

  if (st.running && st.beforeDelta * d <= 0) st.running = false;
  const std::int64_t k =
      settings.conversionValue > 0
          ? std::max<std::int64_t>(
                1, static_cast<std::int64_t>(std::ceil(static_cast<float>(std::fabs(e) / settings.conversionValue))))
          : 1;
  std::optional<std::int64_t> target;
  if (s < 0 || s >= n) {
    target = 0;
    if (e > 0) st.running = true;
  } else if (e < 0) {
    if (s == n - 1) {
      target = st.running ? n - 1 : 0;
    } else {
      target = s + k;
      if (*target >= n - 1) {
        target = n - 1;
        st.running = true;
      }
    }
  } else if (e > 0) {
    if (s == 0) {
      target = st.running ? 0 : n - 1;
    } else {
      target = s - k;
      if (*target <= 0) {
        target = 0;
        st.running = true;
      }
    }
  }
  st.beforeDelta = d;
  st.delta1Flag = st.delta2Flag = false;
  st.delta1 = st.delta2 = 0;
  if (target && (*target == s || *target < 0 || *target >= n)) return std::nullopt;
  return target;
}

}  // namespace split_assist
