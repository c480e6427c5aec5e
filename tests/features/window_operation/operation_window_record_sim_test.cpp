#include "features/window_operation/engine/operation_window_record.h"

#include <gtest/gtest.h>

#include "core/model/model.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using WindowOperation::OperationWindowContext;
using WindowOperation::OperationWindowRecord;
using WindowOperation::windowOperationFrontmostFocusedWindowDict;

class OperationWindowRecordTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    model = std::make_unique<core::Model>();
    context.model = model.get();
  }
  void TearDown() override {
    model.reset();
    TwoDisplaysDockBottom::TearDown();
  }
  std::optional<OperationWindowRecord> record(int pid) {
    return windowOperationFrontmostFocusedWindowDict(pid, context);
  }
  std::int32_t id(platform::WindowNumber n) { return static_cast<std::int32_t>(n); }
  std::uint32_t displayId(std::size_t i) { return platform::backend().screens->screens().at(i).displayId; }

  std::unique_ptr<core::Model> model;
  OperationWindowContext context;
};

TEST_F(OperationWindowRecordTest, FocusedWindowAndTheDisplayHoldingIt) {
  const auto r = record(alpha);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->pid, alpha);
  EXPECT_EQ(r->windowID, id(windows[0][0]));
  EXPECT_FALSE(r->child);
  EXPECT_EQ(r->windowRect, Rect(100, 100, 800, 600));
  EXPECT_EQ(r->windowScreenRect, Rect(0, 0, 1440, 900));
  EXPECT_EQ(r->windowScreenID, static_cast<std::int32_t>(displayId(0)));
  EXPECT_GT(r->windowVisibleScreenRect.origin.y, 0);  // below the menu bar
  EXPECT_TRUE(r->isResizable);
  EXPECT_TRUE(r->isSeparateSpaces);
  EXPECT_EQ(r->screenListArray.size(), 2u);

  // The second display in accessibility coordinates: x 1440-3360, y -180-900.
  const auto second = record(beta);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->windowScreenRect, Rect(1440, -180, 1920, 1080));
  EXPECT_EQ(second->windowScreenID, static_cast<std::int32_t>(displayId(1)));
}

TEST_F(OperationWindowRecordTest, TheSpaceShowingTheWindowDecidesItsDisplay) {
  desk().moveWindowToSpace(windows[0][0], desk().currentSpace(1));
  rt.drain();
  const auto r = record(alpha);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->windowRect, Rect(100, 100, 800, 600));
  EXPECT_EQ(r->windowScreenID, static_cast<std::int32_t>(displayId(1)));
}

TEST_F(OperationWindowRecordTest, WindowsNoOperationMayTouchGiveNoRecord) {
  desk().editWindow(windows[0][0], [](platform::sim::Window& w) { w.fullScreen = true; });
  EXPECT_EQ(record(alpha), std::nullopt);
  desk().editWindow(windows[0][0], [](platform::sim::Window& w) {
    w.fullScreen = false;
    w.alpha = 0;
  });
  EXPECT_EQ(record(alpha), std::nullopt);
  desk().editWindow(windows[0][0], [](platform::sim::Window& w) { w.alpha = 1; });
  EXPECT_TRUE(record(alpha).has_value());

  // Zentile's own untitled panels are never a target; its titled windows are.
  model->orvanPID = alpha;
  context.isOwnUntitledWindow = [this](std::int32_t n) { return n == id(windows[0][0]); };
  EXPECT_EQ(record(alpha), std::nullopt);
  context.isOwnUntitledWindow = [](std::int32_t) { return false; };
  EXPECT_TRUE(record(alpha).has_value());
  EXPECT_EQ(record(0), std::nullopt);
}

TEST_F(OperationWindowRecordTest, ChildWindowsActForThemselvesOnlyWhenResizable) {
  const auto child = desk().addChildWindow(windows[0][0], {"Drawer", Rect(120, 120, 300, 200)});
  desk().focusWindow(child);
  rt.drain();
  const auto own = record(alpha);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->windowID, id(child));
  EXPECT_TRUE(own->child);

  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  const int delta = desk().addApp(
      {"Delta", "", "", platform::ActivationPolicy::Regular, fixed, {{"Delta 1", Rect(200, 150, 500, 400)}}});
  const auto parent = desk().windowsOf(delta).at(0);
  const auto fixedChild = desk().addChildWindow(parent, {"Panel", Rect(220, 170, 200, 100)});
  desk().focusWindow(fixedChild);
  rt.drain();
  const auto replaced = record(delta);
  ASSERT_TRUE(replaced.has_value());
  EXPECT_EQ(replaced->windowID, id(parent));
  EXPECT_FALSE(replaced->child);
  EXPECT_FALSE(replaced->isResizable);
  EXPECT_EQ(replaced->windowRect, Rect(200, 150, 500, 400));
}

class SharedSpacesRecordTest : public SimDesktopTest {
 protected:
  void TearDown() override {
    model.reset();
    SimDesktopTest::TearDown();
  }
  std::unique_ptr<core::Model> model;
};

TEST_F(SharedSpacesRecordTest, WithoutSpacesTheLargerOverlapOrTheNearestCornerWins) {
  auto b = scene();
  b.primary(1440, 900)
      .right(1920, 1080)
      .separateSpaces(false)
      .app("Wide", {{"Wide 1", Rect(1000, 100, 800, 600)}})    // 440 on the primary, 360 beyond
      .app("Lost", {{"Lost 1", Rect(5000, 2000, 400, 300)}});  // on no display
  rt.drain();
  model = std::make_unique<core::Model>();
  OperationWindowContext context;
  context.model = model.get();
  const auto wide = windowOperationFrontmostFocusedWindowDict(b.pids()[0], context);
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->windowScreenRect, Rect(0, 0, 1440, 900));
  EXPECT_FALSE(wide->isSeparateSpaces);
  EXPECT_NE(model->nowSpaceID.load(), 0u);
  for (const auto& screen : wide->screenListArray) EXPECT_EQ(screen.spaceID, model->nowSpaceID.load());
  const auto lost = windowOperationFrontmostFocusedWindowDict(b.pids()[1], context);
  ASSERT_TRUE(lost.has_value());
  EXPECT_EQ(lost->windowScreenRect, Rect(1440, -180, 1920, 1080));
}

}  // namespace
