// A preset parameter's stepper steps by its unit and the modifier keys held; its field's context
// menu restores the initial value through the delegate.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>

#include "core/localization.h"
#include "features/window_operation/preset_view/preset_parameter_controls.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_ui_services.h"
#include "tests/support/sim_scenarios.h"

namespace {

using WindowOperation::WOCustomizePresetTextField;
using WindowOperation::WOCustomizePresetTextFieldDelegate;

TEST(PresetParameterControls, TheStepFollowsTheUnitAndTheModifierKeysOfEachRepeat) {
  constexpr platform::ModifierFlags option = platform::kModifierOption, shift = platform::kModifierShift;
  struct Case {
    int unitTag;
    platform::ModifierFlags flags;
    double step;
  };
  const Case cases[] = {
      {1, 0, 0.1}, {1, option, 0.01}, {1, shift, 1.0}, {1, option | shift, 0.1}, {1, platform::kModifierCommand, 0.1},
      {0, 0, 1.0}, {0, option, 1.0},  {0, shift, 10},  {2, option | shift, 1.0},
  };
  for (const Case& c : cases) {
    WOCustomizePresetTextField field;
    field.setRange(0, 10000);
    field.setDecimals(2);
    field.cell().setUnitTag(c.unitTag);
    field.setValue(50);
    field.setModifierFlagsSource([&c] { return c.flags; });
    field.stepBy(1);
    EXPECT_NEAR(field.value(), 50 + c.step, 1e-9) << "unit " << c.unitTag << " flags " << c.flags;
    EXPECT_NEAR(field.cell().increment(), c.step, 1e-9);
    field.cell().stopTracking();
    EXPECT_NEAR(field.cell().increment(), field.cell().defaultIncrement(), 1e-9);
  }
  // Shift pressed while held: the next repeat takes the larger step.
  WOCustomizePresetTextField held;
  held.setRange(0, 10000);
  platform::ModifierFlags now = 0;
  held.setModifierFlagsSource([&now] { return now; });
  held.stepBy(1);
  now = shift;
  held.stepBy(1);
  EXPECT_EQ(held.value(), 11);
  // Setting the same unit again keeps the step it has.
  held.cell().setUnitTag(1);
  held.cell().trackWithModifierFlags(shift);
  held.cell().setUnitTag(1);
  EXPECT_NEAR(held.cell().increment(), 1.0, 1e-9);
}

class RestoringDelegate : public WOCustomizePresetTextFieldDelegate {
 public:
  void changeParameter(WOCustomizePresetTextField& field) override {
    if (field.restoreInitialFlag()) field.setValue(initial);
  }
  std::optional<std::string> initialString(WOCustomizePresetTextField&) override { return text; }
  double initial = 12;
  std::optional<std::string> text;
};

class PresetParameterField : public SimDesktopTest {};

TEST_F(PresetParameterField, TheContextMenuRestoresTheInitialValue) {
  core::setLocalizationTable({{"restoreInitialString", "Restore Initial Value"}});
  WOCustomizePresetTextField field;
  field.setRange(0, 100);
  RestoringDelegate delegate;
  field.setMyDelegate(&delegate);
  field.setValue(40);
  struct Case {
    std::optional<std::string> initial;
    const char* title;
  };
  const Case cases[] = {{std::nullopt, "Restore Initial Value"},
                        {std::string(), "Restore Initial Value"},
                        {std::string("12"), "Restore Initial Value: \u201C12\u201D"}};
  for (const Case& c : cases) {
    delegate.text = c.initial;
    std::unique_ptr<QMenu> menu(field.contextMenu());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text().toStdString(), c.title);
    EXPECT_TRUE(menu->actions().front()->isEnabled());
  }
  std::unique_ptr<QMenu> menu(field.contextMenu());
  menu->actions().front()->trigger();
  EXPECT_EQ(field.value(), 12);
  EXPECT_FALSE(field.restoreInitialFlag()) << "set only while the delegate is asked";

  // Without a delegate the item is disabled, and the action sent anyway only beeps.
  field.setMyDelegate(nullptr);
  std::unique_ptr<QMenu> none(field.contextMenu());
  EXPECT_FALSE(none->actions().front()->isEnabled());
  field.setValue(30);
  const int before = platform::sim::simUiServices(desk()).beepCount();
  field.restoreInitialValue();
  EXPECT_EQ(field.value(), 30);
  EXPECT_EQ(platform::sim::simUiServices(desk()).beepCount(), before + 1);
  core::setLocalizationTable({});
}

}  // namespace
