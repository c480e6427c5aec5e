#include "features/controls/warp_mouse_cursor_controller.h"

#include <gtest/gtest.h>

namespace {

TEST(WarpMouseCursorControllerTest, ReadsTheOrderSettingAtEveryCall) {
  WarpMouseCursorController controller;
  // Without a settings object the registered default 0 applies: keep the system's order.
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(), std::nullopt);

  std::int64_t setting = 5;
  controller.tagMultiDisplayOrder = [&setting] { return setting; };
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(),
            (std::vector<MyMethod::SortDescriptor>{{"screenOriginY", false}, {"screenOriginX", true}}));
  setting = 0;
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(), std::nullopt);
  setting = 42;
  EXPECT_EQ(controller.multiDisplayOrderSortDescArray(), MyMethod::multiDisplayOrderSortDescArray(1));
}

}  // namespace
