#include "core/scrolling/scroll_steps.h"

#include <cmath>

namespace MyMethod {

namespace {

constexpr double kFlickMagnitude = 5.0;
constexpr double kFlickValue = 0.01;
constexpr double kFreshPause = 2.0;

// Two events in a row against what was added up on an axis throw it away.
void reversalOnAxis(double& added, double delta, bool& flag) {
  if ((added > 0 && delta < 0) || (added < 0 && delta > 0)) {
    if (flag) {
      flag = false;
      added = 0;
    } else {
      flag = true;
    }
  } else if (delta != 0) {
    flag = false;
  }
}

}  // namespace

std::optional<ScrollStepDeltas> scrollStepDeltas(const ScrollStepEvent& e, const ScrollStepSettings& s) {
  if (e.momentumLater) return std::nullopt;
  ScrollStepDeltas out;
  out.dy = e.deltaY;
  if (s.horizontalMode == 1) {
    out.dx = s.horizontalInvert ? -e.deltaX : e.deltaX;
  } else if (s.horizontalMode == 2) {
    const double horizontal = s.horizontalInvert ? -e.deltaX : e.deltaX;
    if (std::fabs(horizontal) >= std::fabs(e.deltaY)) {
      out.dy = 0;
      if (e.momentumBegan && std::fabs(horizontal) > kFlickMagnitude) {
        out.flick = true;
        out.dx = horizontal > 0 ? kFlickValue : -kFlickValue;
      }
    }
  }
  if (out.dy == 0 && out.dx == 0) return std::nullopt;
  if (s.invert) out.dy = -out.dy, out.dx = -out.dx;
  return out;
}

std::optional<ScrollStep> scrollStepAccumulate(ScrollStepState& st, const ScrollStepDeltas& d, double t,
                                               const ScrollStepSettings& s, double mouseDownUpTimestamp) {
  if (t - st.beforeTimestamp > kFreshPause || mouseDownUpTimestamp > st.beforeTimestamp) st.delta1 = st.delta2 = 0;
  st.delta1 += d.dy;
  st.delta2 += d.dx;
  st.beforeTimestamp = t;
  // Thresholds are single-precision settings.
  const double threshold = static_cast<float>(s.threshold);
  std::optional<ScrollStep> step;
  if (d.flick) {
    step = ScrollStep{d.dx, d.dx};
  } else if (s.horizontalMode == 1 &&
             (std::fabs(st.delta1) < threshold ||
              (std::fabs(st.delta2) >= threshold && std::fabs(st.delta2) > std::fabs(st.delta1)))) {
    if (std::fabs(st.delta2) >= threshold && st.delta2 != 0) step = ScrollStep{d.dx, st.delta2};
  } else if (std::fabs(st.delta1) >= threshold && st.delta1 != 0) {
    step = ScrollStep{d.dy, st.delta1};
  }
  if (!step) {
    reversalOnAxis(st.delta1, d.dy, st.delta1Flag);
    reversalOnAxis(st.delta2, d.dx, st.delta2Flag);
    return std::nullopt;
  }
  step->before = st.beforeDelta;
  st.beforeDelta = step->value;
  st.delta1Flag = st.delta2Flag = false;
  st.delta1 = st.delta2 = 0;
  return step;
}

}  // namespace MyMethod
