#include "preferences/framework/numeric_steps.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace preferences {

namespace {

// Rounds to the nearest integer, halves away from zero, as every snap of these controls does.
double roundHalfAway(double v) { return std::round(v); }

bool isWholeMultiple(double quotient) {
  return quotient >= 1.0 - 1e-6 && std::fabs(quotient - roundHalfAway(quotient)) < 1e-6;
}

}  // namespace

double sliderGridUnit(double step, int scale) {
  if (scale != 0) return static_cast<double>(std::pow(10.0F, static_cast<float>(scale)));
  if (!(step > 0)) return 0;
  // From the largest power of ten that fits into the step downward; a step that is no whole
  // multiple of any (below 1e-9) has no grid.
  for (int e = static_cast<int>(std::floor(std::log10(step))); e >= -9; --e) {
    const double unit = std::pow(10.0, e);
    if (isWholeMultiple(step / unit)) return unit;
  }
  return 0;
}

std::optional<double> sliderButtonValue(const SliderButtonStep& button, double current, StepModifiers modifiers,
                                        double minimum, double maximum) {
  if (!(button.increment > 0)) return std::nullopt;
  const double sign = button.increase ? 1.0 : -1.0;
  const float c = static_cast<float>(current);
  double step = button.increment;
  double value = 0;
  bool shiftStep = false;
  if (modifiers.optionAlone()) {
    step = button.altIncrement > 0 ? button.altIncrement : button.increment;
    value = c + sign * step;
  } else if (modifiers.shiftAlone() && button.shiftIncrement > 0) {
    value = c + sign * button.shiftIncrement;
    shiftStep = true;
  } else {
    value = c + sign * step;
  }

  const double unit = sliderGridUnit(step, button.scale);
  if (!(unit > 0)) return std::nullopt;
  auto multiple = static_cast<long long>(roundHalfAway(step / unit));
  if (shiftStep && button.shiftIncrement > button.increment) {
    const auto plain = static_cast<long long>(roundHalfAway(button.increment / unit));
    const auto shifted = static_cast<long long>(roundHalfAway(button.shiftIncrement / unit));
    multiple = plain == 0 ? shifted : std::gcd(plain, shifted);
  }
  if (multiple <= 0) return std::nullopt;

  // The multiple of multiple * unit nearest to value, ties toward zero.
  const auto n = static_cast<long long>(roundHalfAway(static_cast<float>(value / unit)));
  const long long r = n % multiple;
  long long m = n - r;
  if (2 * std::llabs(r) > multiple) m += r > 0 ? multiple : -multiple;
  const double snapped = static_cast<double>(m) * unit;
  return static_cast<double>(static_cast<float>(std::clamp(snapped, minimum, maximum)));
}

double stepperMouseIncrement(double defaultIncrement, bool canOneTenth, StepModifiers modifiers) {
  if (modifiers.optionAlone()) return canOneTenth ? defaultIncrement / 10 : defaultIncrement;
  if (modifiers.shiftAlone()) return defaultIncrement * 10;
  return defaultIncrement;
}

double stepperArrowValue(double current, double increment, bool up, bool tenfold, bool oneTenth, bool canOneTenth,
                         double minimum, double maximum) {
  const double sign = up ? 1.0 : -1.0;
  const float c = static_cast<float>(current);
  double value = c + sign * increment;
  if (oneTenth && canOneTenth) value = c + sign * increment / 10;
  else if (tenfold) value = c + sign * 10 * increment;
  if (increment > 0) {
    const double grid = canOneTenth ? increment / 10 : increment;
    value = roundHalfAway(static_cast<float>(value / grid)) * grid;
  }
  return std::clamp(value, minimum, maximum);
}

bool steppedValueIsDefault(double value, std::optional<double> registeredDefault) {
  return registeredDefault && std::fabs(static_cast<float>(value) - static_cast<float>(*registeredDefault)) < 0.000001;
}

}  // namespace preferences
