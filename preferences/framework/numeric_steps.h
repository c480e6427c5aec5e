// numeric_steps.h: the arithmetic of the settings application's numeric controls, apart from their
// widgets so it can be checked as tables: one step of a slider button snapped to its decimal grid,
// one arrow-key step of a stepper, a stepper's mouse step under the held modifier keys, and whether
// a stepped value is stored or removed in favour of the registered default. Called by
// numeric_controls.cpp.
#pragma once

#include <optional>

namespace preferences {

// The modifier keys that change a step (only these four count).
struct StepModifiers {
  bool shift = false, control = false, option = false, command = false;
  bool optionAlone() const { return option && !shift && !control && !command; }
  bool shiftAlone() const { return shift && !option && !control && !command; }
};

// A slider button's settings: which way it moves and by how much.
struct SliderButtonStep {
  bool increase = false;
  int scale = 0;                 // decimal exponent of the grid; 0: derived from the step
  double increment = 0.01;       // 0 or less: the button does nothing
  double shiftIncrement = -1.0;  // with Shift; 0 or less: none
  double altIncrement = -1.0;    // with Option; 0 or less: none
};

// The grid unit of a step: 10^scale when scale is not 0, else the largest power of ten of which the
// step is a whole multiple (within 1e-6): 0.05 -> 0.01, 0.25 -> 0.01, 5 -> 1, 10 -> 10, 2 -> 1.
double sliderGridUnit(double step, int scale);

// The value a slider at `current` takes after one push of the button, snapped to the multiple of the
// grid nearest to it (ties toward zero) and kept within [minimum, maximum]; nothing when the button
// does nothing (an increment of 0 or less, or a grid that cannot be formed).
// Increment 0.05 from 0.33 up: 0.38, snapped to the 0.05 grid: 0.40.
std::optional<double> sliderButtonValue(const SliderButtonStep& step, double current, StepModifiers modifiers,
                                        double minimum, double maximum);

// The increment of a stepper's mouse step: a tenth with Option alone (when allowed), ten times with
// Shift alone, else the plain increment.
double stepperMouseIncrement(double defaultIncrement, bool canOneTenth, StepModifiers modifiers);

// One arrow-key step of a stepper from `current` by `increment` (a tenth when asked and allowed,
// else ten times when asked), snapped to the increment (or its tenth when tenths are allowed) and
// kept within [minimum, maximum]. Increment 1 from 2.37 up: 3; with tenths allowed: 3.4.
double stepperArrowValue(double current, double increment, bool up, bool tenfold, bool oneTenth, bool canOneTenth,
                         double minimum, double maximum);

// Whether a stepped value is better removed so that the registered default applies: within
// 0.000001 of a numeric default.
bool steppedValueIsDefault(double value, std::optional<double> registeredDefault);

}  // namespace preferences
