#include "features/window_operation/two_window/window_behind.h"

#include <gtest/gtest.h>

#include "core/model/model.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using namespace WindowOperation;

// Alpha 1 is focused on the primary display; behind it Alpha 2, then the others.
class WindowBehindTest : public TwoDisplaysDockBottom {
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
  std::optional<TwoWindowEntry> behind(std::function<bool(std::int32_t)> ownTitled = {}) {
    const auto focused = windowOperationFrontmostFocusedWindowDict(alpha, context);
    if (!focused) return std::nullopt;
    return windowBehindFocusedWindow(*model, focused->windowID, focused->windowScreenID, focused->isSeparateSpaces,
                                     focused->screenListArray, ownTitled);
  }
  std::int32_t id(platform::WindowNumber n) { return static_cast<std::int32_t>(n); }
  std::string key(platform::WindowNumber n) { return std::to_string(n); }

  std::unique_ptr<core::Model> model;
  OperationWindowContext context;
};

TEST_F(WindowBehindTest, TheNextWindowOnTheSameDisplay) {
  auto r = behind();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->number, id(windows[0][1]));
  EXPECT_EQ(r->pid, alpha);
  EXPECT_EQ(r->rect, Rect(150, 150, 700, 500));
  EXPECT_TRUE(r->isResizable);
  EXPECT_FALSE(r->child);
  EXPECT_TRUE(r->element);

  // Past a window that is gone from the list, those on the other display and a transparent one,
  // to the first usable window on the primary display; a window moved to a higher layer lies in
  // front of the focused one.
  desk().editWindow(windows[0][1], [](platform::sim::Window& w) { w.minimized = true; });
  desk().editWindow(windows[1][1], [](platform::sim::Window& w) { w.alpha = 0; });
  desk().editWindow(windows[2][1], [](platform::sim::Window& w) { w.layer = 10; });
  r = behind();
  EXPECT_EQ(r, std::nullopt);
  desk().editWindow(windows[2][1], [](platform::sim::Window& w) { w.layer = 0; });
  r = behind();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->number, id(windows[2][1]));
  EXPECT_EQ(r->rect, Rect(300, 250, 640, 480));
}

TEST_F(WindowBehindTest, PalettesInFrontAndZentilesOwnPanelsAreNeverPartners) {
  // A palette's higher layer keeps it in front of the focused window.
  desk().addWindow(alpha, {"Palette", Rect(120, 120, 200, 200), false, 3, 3});
  desk().focusWindow(windows[0][0]);
  rt.drain();
  auto r = behind();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->number, id(windows[0][1]));

  model->orvanPID = alpha;
  r = behind();
  ASSERT_TRUE(r.has_value());
  EXPECT_NE(r->pid, alpha);
  r = behind([this](std::int32_t n) { return n == id(windows[0][1]); });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->number, id(windows[0][1]));
}

TEST_F(WindowBehindTest, ChildWindowsAndTheCaches) {
  // A child window is a partner only when it can be resized; the cached answer is used.
  desk().editWindow(windows[0][1], [this](platform::sim::Window& w) { w.movementParent = windows[0][0]; });
  model->windowIsResizableDict()[key(windows[0][1])] = false;
  auto r = behind();
  ASSERT_TRUE(r.has_value());
  EXPECT_NE(r->number, id(windows[0][1]));
  model->windowIsResizableDict()[key(windows[0][1])] = true;
  r = behind();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->number, id(windows[0][1]));
  EXPECT_TRUE(r->child);

  // A cached element that went stale is dropped and looked up afresh.
  const platform::AXElement real = r->element;
  model->windowElementDict()[key(windows[0][1])] =
      core::WindowElementEntry{platform::AXElement(987654321, alpha), alpha};
  r = behind();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->element, real);
  EXPECT_EQ(model->windowElementDict().at(key(windows[0][1])).element, real);
}

}  // namespace
