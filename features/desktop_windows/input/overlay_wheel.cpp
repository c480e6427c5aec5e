#include "features/desktop_windows/input/overlay_wheel.h"

#include <algorithm>
#include <cmath>

#include "platform/events.h"
#include "settings/preferences_controller.h"

namespace desktop_windows {

namespace {

// Events farther apart never add up; a turn at an end waits this long before it may wrap.
constexpr double kDWScrollForget = 2.0, kDWWheelEndPause = 0.25;
// A horizontal flick counts from this many points.
constexpr double kDWWheelFlick = 5.0;

bool sameDWRow(const SelectionMoveItem& a, const SelectionMoveItem& b, std::int64_t columns) {
  if (!a.indexPath || !b.indexPath) return false;
  const std::int64_t k = std::max<std::int64_t>(1, columns);
  return a.indexPath->section == b.indexPath->section && a.indexPath->item / k == b.indexPath->item / k;
}

}  // namespace

DWScrollSettings dwScrollSettings(settings::PreferencesController& prefs, bool precise) {
  DWScrollSettings s;
  if (precise) {
    s.horizontalMode = prefs.TagHorizontalPreciseScroll();
    s.threshold = prefs.PreciseScrollThresholdValue();
    s.conversionValue = prefs.FlagPreciseScrollConversion() ? prefs.PreciseScrollConversionValue() : 0;
    s.invert = prefs.FlagPreciseScrollInvert();
    s.invertHorizontal = prefs.FlagHorizontalPreciseScrollInvert();
  } else {
    s.horizontalMode = prefs.TagHorizontalScroll();
    s.threshold = prefs.ScrollThresholdValue();
    s.conversionValue = prefs.FlagScrollConversion() ? prefs.ScrollConversionValue() : 0;
    s.invert = prefs.FlagScrollInvert();
    s.invertHorizontal = prefs.FlagHorizontalScrollInvert();
  }
  return s;
}

DWWheelOutcome dwScrollWheelStep(DWScrollState& st, const DWScrollSettings& s, const DWScrollEvent& e,
                                 double mouseDownUp, bool vertical, bool display,
                                 const std::vector<SelectionMoveItem>& items, std::size_t current,
                                 const SelectionMoveGrid& grid) {
  DWWheelOutcome out;
  const std::size_t n = items.size();
  // Only events without momentum and the first of a momentum phase count.
  if (n == 0 || e.momentumPhase > platform::kEventPhaseBegan || st.disabled) return out;

  double dy = e.deltaY, d2 = 0;
  bool direct = false;
  const double dx = s.invertHorizontal ? -e.deltaX : e.deltaX;
  if (s.horizontalMode == 1) {
    d2 = dx;
  } else if (s.horizontalMode == 2 && std::abs(e.deltaX) >= std::abs(e.deltaY)) {
    // Only the start of a horizontal flick moves, and by one item whatever the threshold.
    if (e.momentumPhase == platform::kEventPhaseBegan && std::abs(e.deltaX) > kDWWheelFlick) {
      dy = 0;
      d2 = dx < 0 ? -0.01 : 0.01;
      direct = true;
    } else {
      dy = 0;
    }
  }
  if (dy == 0 && d2 == 0) return out;
  if (s.invert) dy = -dy, d2 = -d2;

  const double t = e.timestamp, t0 = st.beforeTimestamp;
  const bool clicked = mouseDownUp > t0;
  if (t - t0 > kDWScrollForget || clicked) st.delta1 = st.delta2 = 0;
  if (st.running && (direct || t - t0 > kDWWheelEndPause || clicked)) st.running = false;
  st.delta1 += dy;
  st.delta2 += d2;
  st.beforeTimestamp = t;

  // Choose the axis.
  bool horizontal = false;
  double amount = 0;  // this event's delta on the chosen axis
  double accumulated = 0;
  if (direct) {
    horizontal = true;
    amount = d2;
    accumulated = st.delta2;
  } else {
    const double a1 = std::abs(st.delta1), a2 = std::abs(st.delta2);
    if (s.horizontalMode == 1 && (a1 < s.threshold || (a2 > a1 && a2 >= s.threshold))) {
      horizontal = a2 >= s.threshold;
    }
    if (horizontal) {
      amount = d2, accumulated = st.delta2;
    } else if (a1 >= s.threshold) {
      amount = dy, accumulated = st.delta1;
    }
  }
  if (accumulated == 0) {
    // Below the threshold: one reversed event is forgiven, a second in a row drops the amount.
    auto reverse = [](double& acc, bool& flag, double delta) {
      if (delta == 0) return;
      if ((acc < 0 && delta > 0) || (acc > 0 && delta < 0)) {
        if (flag) {
          flag = false;
          acc = 0;
        } else {
          flag = true;
        }
      } else {
        flag = false;
      }
    };
    reverse(st.delta1, st.delta1Flag, dy);
    reverse(st.delta2, st.delta2Flag, d2);
    return out;
  }

  if (st.running && st.beforeDelta * accumulated <= 0) st.running = false;

  std::optional<std::size_t> next;
  if (current >= n) {
    next = 0;
    if (amount > 0) st.running = true;
  } else if (amount != 0) {
    const bool forward = amount < 0;
    if (vertical) {
      out.direction = forward ? 1 : -1;
      next =
          selectionAfterMove(forward ? SelectionMove::RowDown : SelectionMove::RowUp, items, current, st.running, grid);
      if (next) {
        const std::size_t end = forward ? n - 1 : 0;
        if (grid.singleRow ? *next == end : sameDWRow(items[*next], items[end], grid.columns)) st.running = true;
      }
    } else if (display) {
      out.scrollMode = 2;
      next = selectionAfterMove(forward ? SelectionMove::NextDisplay : SelectionMove::PreviousDisplay, items, current,
                                st.running, grid);
      if (next) {
        if (forward) {
          if (*next == 0) {
            if (items[0].windowScreenIndex == items[n - 1].windowScreenIndex) st.running = true;
          } else if (items[*next].windowScreenIndex == items[n - 1].windowScreenIndex) {
            st.running = true;
          }
        } else if (*next == 0) {
          st.running = true;
        }
      }
    } else {
      out.direction = forward ? 1 : -1;
      const std::size_t k =
          s.conversionValue > 0
              ? std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(std::abs(amount) / s.conversionValue)))
              : 1;
      const std::size_t end = forward ? n - 1 : 0;
      if (current == end) {
        // At the end: wraps as a single step does, unless a turn is still running against it.
        if (!st.running) next = forward ? 0 : n - 1;
      } else if (forward ? current + k >= n - 1 : current <= k) {
        next = end;
        st.running = true;
      } else {
        next = forward ? current + k : current - k;
      }
      if (next == current) next.reset();
    }
  }
  out.selection = next;
  st.beforeDelta = accumulated;
  st.delta1Flag = st.delta2Flag = false;
  st.delta1 = st.delta2 = 0;
  out.taken = true;
  return out;
}

}  // namespace desktop_windows
