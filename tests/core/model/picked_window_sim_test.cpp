// A picked window brought forward on the simulated desktop: one that takes the focus comes to the
// front with its application and becomes the focused, most recently used window; a clock that
// takes no focus is only raised, the focus, the focused-window record and the order of use left as
// they were; a window gone meanwhile changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/model/picked_window.h"
#include "platform/platform.h"
#include "tests/core/model/model_fixture.h"

namespace model_test {
namespace {

using platform::Rect;

// "Editor" in front with the focus; "Notes" and the "Clock" (no focus) behind it.
class PickedWindowTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    auto b = scene();
    b.primary(1440, 900)
        .app("Editor", {{"Editor 1", Rect(100, 100, 600, 400)}})
        .app("Notes", {{"Notes 1", Rect(300, 200, 600, 400)}});
    editor = b.pids()[0];
    notes = b.pids()[1];
    platform::sim::WindowSpec face{"Clock", Rect(1000, 100, 120, 120)};
    face.takesFocus = false;
    clock = desk().addApp({"Clock", {}, {}, platform::ActivationPolicy::Regular, {}, {face}});
    desk().activateApp(editor);
    make();
    model->orvanPID = platform::sim::SimDesktop::kOwnPid;
    const double now = rt.wallClock();
    model->activeApp = platform::workspace().runningApplication(editor);
    model->updateFrontmostFocusedWindowDict(editor, number(editor), false);
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (const int pid : {editor, notes, clock})
      model->mutableWindowListArray().push_back(
          {"", pid, number(pid), now - 10 - pid % 7, 0, false, false, "", {}, 0, std::nullopt});
  }
  platform::WindowNumber number(int pid) { return desk().windowsOf(pid).at(0); }
  core::PickedWindow bring(int pid) {
    const auto app = platform::workspace().runningApplication(pid);
    EXPECT_TRUE(app.has_value());
    return core::bringPickedWindowForward(*model, desk().windowElement(number(pid)), *app,
                                          static_cast<std::int32_t>(number(pid)), false);
  }
  std::vector<std::optional<double>> dates() {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    std::vector<std::optional<double>> out;
    for (const auto& e : model->mutableWindowListArray()) out.push_back(e.date);
    return out;
  }
  core::FrontmostFocusedWindowRecord record() {
    core::SemaphoreLock lock(model->semaphore_frontmostFocusedWindowDict());
    return model->frontmostFocusedWindowDict();
  }
  int editor = 0, notes = 0, clock = 0;
};

TEST_F(PickedWindowTest, AClockIsOnlyRaisedAndAWindowThatTakesTheFocusBecomesTheOneUsed) {
  const auto before = dates();
  EXPECT_FALSE(core::windowTakesFocus(desk().windowElement(number(clock))));
  EXPECT_EQ(bring(clock), core::PickedWindow::RaisedOnly);
  rt.drain();
  const auto stack = desk().stack();
  const auto front = std::find_if(stack.begin(), stack.end(), [](const auto& w) { return w.layer == 0; });
  ASSERT_NE(front, stack.end());
  EXPECT_EQ(front->number, number(clock)) << "in front";
  EXPECT_EQ(desk().frontmostPid(), editor) << "the focus stays";
  EXPECT_EQ(model->activeApp.get()->pid, editor);
  EXPECT_EQ(record(), (core::FrontmostFocusedWindowRecord{editor, number(editor), std::nullopt}));
  EXPECT_EQ(dates(), before) << "the order of use as it was";

  EXPECT_TRUE(core::windowTakesFocus(desk().windowElement(number(notes))));
  const double picked = rt.wallClock();
  EXPECT_EQ(bring(notes), core::PickedWindow::Activated);
  rt.drain();
  EXPECT_EQ(desk().frontmostPid(), notes);
  EXPECT_EQ(model->activeApp.get()->pid, notes);
  EXPECT_EQ(record(), (core::FrontmostFocusedWindowRecord{notes, number(notes), std::nullopt}));
  const auto after = dates();
  ASSERT_TRUE(after[1].has_value());
  EXPECT_GE(*after[1], picked) << "Notes is the most recently used";

  const platform::WindowNumber closed = number(editor);
  const platform::AXElement gone = desk().windowElement(closed);
  const auto app = platform::workspace().runningApplication(editor);
  ASSERT_TRUE(app.has_value());
  desk().closeWindow(closed);
  EXPECT_EQ(core::bringPickedWindowForward(*model, gone, *app, static_cast<std::int32_t>(closed), false),
            core::PickedWindow::Gone);
  EXPECT_EQ(desk().frontmostPid(), notes);
  EXPECT_EQ(dates(), after);
}

}  // namespace
}  // namespace model_test
