// The active window on the simulated desktop: the focused window and its movement parent stamped
// in order, the record with both numbers, the fall-back to the last recorded focus, the refresh
// asked for a focused window the shared list does not know, and the recent-order mode.
#include <gtest/gtest.h>

#include <memory>

#include "core/model/model.h"
#include "features/window_list/gathering/active_window_update.h"
#include "tests/support/sim_scenarios.h"

namespace {

class ActiveWindowUpdateSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
    scene().app("Alpha", {{"Alpha 1", {100, 100, 800, 600}}, {"Alpha 2", {150, 150, 700, 500}}});
    alpha = desk().appByName("Alpha")->pid;
    desk().activateApp(alpha);
    model = std::make_unique<core::Model>();
  }
  void TearDown() override {
    model.reset();
    SimDesktopTest::TearDown();
  }
  void trackActive(platform::WindowNumber n, double date) {
    core::WindowEntry e;
    e.pid = alpha;
    e.number = n;
    e.element = desk().windowElement(n);
    e.date = date;
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    model->mutableWindowListArray().push_back(e);
  }
  std::optional<double> dateOf(platform::WindowNumber n) {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (const auto& e : model->mutableWindowListArray())
      if (e.number == n) return e.date;
    return std::nullopt;
  }
  int alpha = 0;
  std::unique_ptr<core::Model> model;
};

TEST_F(ActiveWindowUpdateSimTest, FocusedChildIsStampedAfterItsParent) {
  const auto windows = desk().windowsOf(alpha);
  const auto child = desk().addChildWindow(windows[1], {"Palette", {900, 100, 200, 300}});
  trackActive(windows[0], 10);
  trackActive(windows[1], 5);
  trackActive(child, 1);
  desk().focusWindow(child);
  rt.advance(100);
  int refreshes = 0;
  const auto record = window_list::updateActiveWindow(*model, false, [&] { ++refreshes; });
  ASSERT_TRUE(record);
  EXPECT_EQ(record->number, static_cast<std::int32_t>(child));
  EXPECT_EQ(record->parent, static_cast<std::int32_t>(windows[1]));
  EXPECT_TRUE(record->onScreen);
  EXPECT_TRUE(record->parentOnScreen);
  EXPECT_GT(*dateOf(windows[1]), 10);
  EXPECT_GT(*dateOf(child), *dateOf(windows[1]));
  EXPECT_EQ(refreshes, 0);

  // The recent-order mode names the newest entry of the active application without stamping.
  const double before = *dateOf(child);
  const auto recent = window_list::updateActiveWindow(*model, true, {});
  ASSERT_TRUE(recent);
  EXPECT_EQ(recent->number, static_cast<std::int32_t>(child));
  EXPECT_EQ(*dateOf(child), before);
}

TEST_F(ActiveWindowUpdateSimTest, UnknownFocusedWindowAsksForARefreshAndLastFocusIsTheFallBack) {
  const auto windows = desk().windowsOf(alpha);
  desk().focusWindow(windows[0]);
  int refreshes = 0;
  auto record = window_list::updateActiveWindow(*model, false, [&] { ++refreshes; });
  ASSERT_TRUE(record);
  EXPECT_EQ(record->number, static_cast<std::int32_t>(windows[0]));
  EXPECT_EQ(refreshes, 1);

  // Alpha stops answering: the focus it last had is used, and nothing asks for a refresh.
  platform::sim::Behaviour hung;
  hung.noAnswer = true;
  desk().setBehaviour(alpha, hung);
  record = window_list::updateActiveWindow(*model, false, [&] { ++refreshes; });
  ASSERT_TRUE(record);
  EXPECT_EQ(record->number, static_cast<std::int32_t>(windows[0]));
  EXPECT_EQ(refreshes, 1);
}

}  // namespace
