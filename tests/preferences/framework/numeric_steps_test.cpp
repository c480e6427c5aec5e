// The arithmetic of the numeric controls as tables: slider-button steps on their decimal grid, a
// stepper's arrow-key and mouse steps, and when a stepped value gives way to the default.
#include <gtest/gtest.h>

#include "preferences/framework/numeric_steps.h"

namespace {

using preferences::SliderButtonStep;
using preferences::StepModifiers;

TEST(NumericStepsTest, TheGridUnitIsTheLargestPowerOfTenTheStepIsAWholeMultipleOf) {
  struct Case {
    double step;
    int scale;
    double unit;
  } cases[] = {
      {0.05, 0, 0.01}, {1, 0, 1},   {0.25, 0, 0.01},  {5, 0, 1},  {2, 0, 1}, {10, 0, 10},
      {0.1, 0, 0.1},   {50, 0, 10}, {0.25, -2, 0.01}, {5, 1, 10}, {0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(preferences::sliderGridUnit(c.step, c.scale), c.unit, 1e-9) << c.step << " scale " << c.scale;
}

TEST(NumericStepsTest, ASliderButtonSnapsItsStepToTheGrid) {
  const StepModifiers none, shift{true, false, false, false}, option{false, false, true, false},
      shiftOption{true, false, true, false};
  struct Case {
    SliderButtonStep button;
    double current;
    StepModifiers modifiers;
    std::optional<double> result;
  } cases[] = {
      {{true, 0, 0.05}, 0.33, none, 0.40},
      {{false, 0, 0.05}, 0.40, none, 0.35},
      // A step of 0.25 keeps its own grid; so does a scale of -2.
      {{true, 0, 0.25}, 0.3, none, 0.5},
      {{true, -2, 0.25}, 0.3, none, 0.5},
      // Five at a time: from 12 to 15, then to 20 (not to 10 or 20 from a grid of ten).
      {{true, 0, 5}, 12, none, 15},
      {{true, 0, 5}, 15, none, 20},
      {{false, 0, 5}, 15, none, 10},
      // A step of 2 (the grid the rule could not form before) moves by 2.
      {{true, 0, 2}, 3, none, 4},
      {{true, 0, 2}, 4, none, 6},
      // Shift and Option steps; other modifiers held with them give the plain step.
      {{true, 0, 0.1, 0.5}, 0.33, shift, 0.8},
      {{true, 0, 0.1, -1, 0.01}, 0.33, option, 0.34},
      {{true, 0, 0.1, -1, -1}, 0.33, option, 0.4},
      {{true, 0, 0.1, 0.5, 0.01}, 0.33, shiftOption, 0.4},
      // Kept within the slider.
      {{true, 0, 1}, 99.6, none, 100},
      {{false, 0, 1}, 0.2, none, 0},
      // Disabled.
      {{true, 0, 0}, 1, none, std::nullopt},
      {{true, 0, -1}, 1, none, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = preferences::sliderButtonValue(c.button, c.current, c.modifiers, 0, 100);
    ASSERT_EQ(got.has_value(), c.result.has_value()) << c.button.increment << " from " << c.current;
    if (got) {
      EXPECT_NEAR(*got, *c.result, 1e-6) << c.button.increment << " from " << c.current;
    }
  }
}

TEST(NumericStepsTest, AStepperStepsAndSnapsWithTheArrowKeys) {
  struct Case {
    double current, increment;
    bool up, tenfold, oneTenth, canOneTenth;
    double result;
  } cases[] = {
      {2.37, 1, true, false, false, false, 3},    {2.37, 1, true, false, true, false, 3},
      {2.37, 1, true, false, false, true, 3.4},   {2.37, 1, true, false, true, true, 2.5},
      {2.37, 1, false, true, false, false, -8},   {5, 1, true, true, false, false, 15},
      {99.5, 1, true, false, false, false, 100},  {0.5, 1, false, false, false, false, -1},
      {0.3, 0.1, true, false, false, false, 0.4},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(preferences::stepperArrowValue(c.current, c.increment, c.up, c.tenfold, c.oneTenth, c.canOneTenth,
                                               c.current < 0 || c.current > 10 ? -100 : -10, 100),
                c.result, 1e-5)
        << c.current << " by " << c.increment;
  // Halves round away from zero (-0.5 to -1), then the minimum holds.
  EXPECT_NEAR(preferences::stepperArrowValue(0.5, 1, false, false, false, false, 0, 100), 0, 1e-9);
}

TEST(NumericStepsTest, TheMouseStepFollowsTheModifierKeysAndTheDefaultTakesOverWhenReached) {
  const StepModifiers none, shift{true, false, false, false}, option{false, false, true, false},
      controlOption{false, true, true, false};
  EXPECT_DOUBLE_EQ(preferences::stepperMouseIncrement(0.1, false, none), 0.1);
  EXPECT_DOUBLE_EQ(preferences::stepperMouseIncrement(0.1, false, shift), 1.0);
  EXPECT_DOUBLE_EQ(preferences::stepperMouseIncrement(1, true, option), 0.1);
  EXPECT_DOUBLE_EQ(preferences::stepperMouseIncrement(1, false, option), 1);
  EXPECT_DOUBLE_EQ(preferences::stepperMouseIncrement(1, true, controlOption), 1);

  EXPECT_TRUE(preferences::steppedValueIsDefault(12.0000004, 12.0));
  EXPECT_FALSE(preferences::steppedValueIsDefault(12.1, 12.0));
  EXPECT_FALSE(preferences::steppedValueIsDefault(12, std::nullopt));
}

}  // namespace
