// list_scroll_stepping.cpp: the scroll wheel's stepping through the open list.
#include "features/window_list/input/list_scroll_stepping.h"

#include <cmath>

namespace window_list {

namespace {

constexpr double kScrollPause = 2.0;     // s: a pause this long forgets the distance
constexpr double kEndHoldPause = 0.25;   // s: a pause this long lets the next step wrap
constexpr double kFlickMinimum = 5.0;    // the sideways delta that makes a flick
constexpr double kFlickValue = 0.01;     // a flick steps once and adds no distance
constexpr std::size_t kSectionStep = 3;  // items per step of the right-button scroll without sections

// After no step: an event against the accumulated direction is forgiven once; a second in a row
// forgets that axis's distance.
void checkReversal(double& total, double delta, bool& flag) {
  if (total * delta < 0) {
    if (!flag) {
      flag = true;
    } else {
      flag = false;
      total = 0;
    }
  } else if (delta != 0) {
    flag = false;
  }
}

std::size_t itemsPerStep(const ListScrollSettings& s, double delta, bool sections) {
  if (sections) return kSectionStep;
  // A conversion value of 0 or less takes no part in the division.
  if (!s.conversion || !(s.conversionValue > 0)) return 1;
  const float n = std::ceil(static_cast<float>(std::abs(delta)) / static_cast<float>(s.conversionValue));
  return n < 1 ? 1 : static_cast<std::size_t>(n);
}

std::optional<std::size_t> plainStep(ListScrollState& st, bool forward, std::size_t n, std::size_t count,
                                     std::size_t sel) {
  const std::size_t last = count - 1;
  if (forward) {
    if (sel == last) return st.endHold ? sel : 0;
    if (sel + n >= last) {
      st.endHold = true;
      return last;
    }
    return sel + n;
  }
  if (sel == 0) return st.endHold ? sel : last;
  if (n >= sel) {
    st.endHold = true;
    return 0;
  }
  return sel - n;
}

std::optional<std::size_t> sectionStep(ListScrollState& st, bool forward, std::size_t count, std::size_t sel,
                                       const std::vector<std::optional<IndexPath>>& paths) {
  const std::optional<IndexPath>& here = sel < paths.size() ? paths[sel] : std::nullopt;
  if (!here) {
    if (!forward) st.endHold = true;
    return 0;
  }
  std::size_t lastSection = 0;
  for (const auto& p : paths)
    if (p) lastSection = std::max(lastSection, p->section);
  auto isHead = [&](std::size_t i) { return i < paths.size() && paths[i] && paths[i]->item == 0; };
  if (forward) {
    for (std::size_t i = sel + 1; i < count; ++i)
      if (isHead(i) && paths[i]->section > here->section) {
        if (paths[i]->section == lastSection) st.endHold = true;
        return i;
      }
    if (st.endHold) return sel;
    if (lastSection == 0) st.endHold = true;
    return 0;
  }
  for (std::size_t i = sel; i-- > 0;)
    if (isHead(i) && paths[i]->section <= here->section) {
      if (i == 0) st.endHold = true;
      return i;
    }
  if (st.endHold) return sel;
  for (std::size_t i = 0; i < count; ++i)
    if (isHead(i) && paths[i]->section == lastSection) return i;
  return sel;
}

}  // namespace

ListScrollOutcome listScrollWheel(ListScrollState& st, const ListScrollEvent& e, const ListScrollSettings& s,
                                  bool sections, std::size_t count, std::size_t sel,
                                  const std::vector<std::optional<IndexPath>>* paths, double mouseDownUpTimestamp) {
  using Momentum = ListScrollEvent::Momentum;
  if (count == 0 || e.momentum == Momentum::Other || st.disabled) return {};
  double dy = e.deltaY, dx = 0, flick = 0;
  if (s.horizontalMode == 1 || s.horizontalMode == 2) dx = s.horizontalInvert ? -e.deltaX : e.deltaX;
  if (s.horizontalMode == 2) {
    if (std::abs(dx) < std::abs(dy)) {
      dx = 0;
    } else {
      dy = 0;
      if (e.momentum == Momentum::Began && std::abs(dx) > kFlickMinimum) flick = dx > 0 ? kFlickValue : -kFlickValue;
      dx = 0;
    }
  }
  if (dy == 0 && dx == 0 && flick == 0) return {};
  if (s.invert) dy = -dy, dx = -dx, flick = -flick;

  const double t = e.timestamp;
  const bool buttonSince = mouseDownUpTimestamp > st.beforeTimestamp;
  if (t - st.beforeTimestamp > kScrollPause || buttonSince) st.delta1 = st.delta2 = 0;
  if (st.endHold && (t - st.beforeTimestamp > kEndHoldPause || buttonSince)) st.endHold = false;
  st.delta1 += dy;
  st.delta2 += dx;
  st.beforeTimestamp = t;

  // The axis that steps: its accumulated value and this event's delta on it.
  std::optional<double> value;
  double delta = 0;
  if (flick != 0) {
    value = flick, delta = flick;
  } else if (s.horizontalMode == 1 &&
             (std::abs(st.delta1) < s.threshold ||
              (std::abs(st.delta2) >= s.threshold && std::abs(st.delta2) > std::abs(st.delta1)))) {
    if (std::abs(st.delta2) >= s.threshold) value = st.delta2, delta = dx;
  } else if (std::abs(st.delta1) >= s.threshold) {
    value = st.delta1, delta = dy;
  }
  if (!value) {
    checkReversal(st.delta1, dy, st.delta1Flag);
    checkReversal(st.delta2, dx, st.delta2Flag);
    return {};
  }

  if (st.endHold && st.beforeDelta * *value <= 0) st.endHold = false;
  ListScrollOutcome out;
  out.used = true;
  std::optional<std::size_t> next;
  const bool forward = delta < 0;
  const bool jumps = sections && paths && paths->size() >= count;
  if (delta == 0) {
    next = std::nullopt;  // this event moved nothing on the stepping axis
  } else if (sel >= count) {
    if (!forward) st.endHold = true;
    next = 0;
  } else if (jumps) {
    next = sectionStep(st, forward, count, sel, *paths);
  } else {
    next = plainStep(st, forward, itemsPerStep(s, delta, sections), count, sel);
  }
  if (next && *next == sel && jumps) out.scrollOnly = true;
  if (next && *next != sel && *next < count) out.select = next;

  st.beforeDelta = *value;
  st.delta1Flag = st.delta2Flag = false;
  st.delta1 = st.delta2 = 0;
  return out;
}

}  // namespace window_list
