#include "features/controls/warp_mouse_cursor_controller.h"

#include <gtest/gtest.h>

#include "settings/preferences_controller.h"
#include "tests/core/model/model_fixture.h"

namespace {

class WarpMouseCursorControllerTest : public model_test::ModelTest {};

TEST_F(WarpMouseCursorControllerTest, ReadsTheOrderSettingAtEveryCall) {
  core::Model& model = make();
  settings::PreferencesController preferences(store);
  features::WarpMouseCursorController controller(model, preferences);
  // Unset, the registered default 0 applies: keep the system's order.
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(), std::nullopt);
  rt.drain();  // the binding the first read asked for

  // A value the settings application writes reaches the controller once the binding has run.
  auto write = [&](std::int64_t value) {
    store->set("TagMultiDisplayOrder", platform::PlistValue::integer(value));
    rt.drain();
  };
  write(5);
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(),
            (std::vector<MyMethod::SortDescriptor>{{"screenOriginY", false}, {"screenOriginX", true}}));
  write(0);
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(), std::nullopt);
  write(42);
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(), MyMethod::multiDisplayOrderSortDescArray(1));
}

}  // namespace
