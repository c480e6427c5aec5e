// Window look-ups and the focused-window record on two displays side by side: element search and
// its cache, the resizable cache, the focus record with the re-dating of the window that lost the
// focus, and the display chosen for the focused window.
#include <gtest/gtest.h>

#include "core/model/window_lookups.h"
#include "tests/core/model/model_fixture.h"

namespace model_test {
namespace {

using platform::AXElement;
using platform::Rect;
using platform::sim::SimDesktop;

// A 1440 x 900 primary and a 1920 x 1080 display to its right (top-left x 1440-3360, y -180-900),
// separate spaces; "Alpha" has a window on each display, "Stiff" one that cannot be resized.
class WindowLookupsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    platform::sim::Behaviour stiff;
    stiff.resizable = false;
    auto b = scene();
    b.primary(1440, 900)
        .right(1920, 1080)
        .separateSpaces(true)
        .app("Alpha", {{"Alpha 1", Rect(100, 100, 800, 600)}, {"Alpha 2", Rect(1600, 100, 800, 600)}})
        .app("Stiff", {{"Stiff 1", Rect(200, 200, 400, 300)}}, stiff);
    alpha = b.pids()[0];
    stiffPid = b.pids()[1];
    a1 = desk().windowsOf(alpha).at(0);
    a2 = desk().windowsOf(alpha).at(1);
    s1 = desk().windowsOf(stiffPid).at(0);
    make();
    model->finderPID = SimDesktop::kFinderPid;
    model->orvanPID = SimDesktop::kOwnPid;
  }
  std::map<std::string, core::WindowElementEntry> elements() {
    core::SemaphoreLock lock(model->semaphore_windowElementDict());
    return model->windowElementDict();
  }
  std::map<std::string, bool> resizable() {
    core::SemaphoreLock lock(model->semaphore_windowIsResizableDict());
    return model->windowIsResizableDict();
  }
  core::FrontmostFocusedWindowRecord record() {
    core::SemaphoreLock lock(model->semaphore_frontmostFocusedWindowDict());
    return model->frontmostFocusedWindowDict();
  }
  int alpha = 0, stiffPid = 0;
  platform::WindowNumber a1 = 0, a2 = 0, s1 = 0;
};

TEST_F(WindowLookupsTest, ElementSearchCachesWhatItFinds) {
  EXPECT_FALSE(model->windowElementWithWindowID(0, alpha));
  EXPECT_FALSE(model->windowElementWithWindowID(static_cast<std::int32_t>(a1), 0));
  EXPECT_FALSE(model->windowElementWithWindowID(99999, alpha));
  EXPECT_TRUE(elements().empty());

  const AXElement e = model->windowElementWithWindowID(static_cast<std::int32_t>(a2), alpha);
  EXPECT_EQ(e, desk().windowElement(a2));
  EXPECT_EQ(elements(), (std::map<std::string, core::WindowElementEntry>{{std::to_string(a2), {e, alpha}}}));
}

TEST_F(WindowLookupsTest, AFocusedWindowMissingFromTheWindowListIsStillFound) {
  desk().focusWindow(a2);
  const AXElement focused = desk().windowElement(a2);
  desk().editWindow(a2, [](platform::sim::Window& w) { w.element = AXElement(); });  // gone from "AXWindows"
  EXPECT_EQ(model->windowElementWithWindowID(static_cast<std::int32_t>(a2), alpha), focused);
  EXPECT_EQ(elements().at(std::to_string(a2)).element, focused);
}

TEST_F(WindowLookupsTest, AnApplicationSlowerThanATenthOfASecondYieldsNothing) {
  platform::sim::Behaviour slow;
  slow.answerDelay = 0.5;
  desk().setBehaviour(alpha, slow);
  EXPECT_FALSE(model->windowElementWithWindowID(static_cast<std::int32_t>(a1), alpha));
  EXPECT_TRUE(elements().empty());
}

TEST_F(WindowLookupsTest, ResizableAnswersAreCachedPerWindowNumber) {
  EXPECT_TRUE(model->isResizable(desk().windowElement(a1), static_cast<std::int32_t>(a1)));
  EXPECT_FALSE(model->isResizable(desk().windowElement(s1), static_cast<std::int32_t>(s1)));
  EXPECT_TRUE(model->isResizable(desk().windowElement(a2), 0));  // answered, not cached
  desk().closeWindow(a1);
  EXPECT_FALSE(model->isResizable(desk().windowElement(a1), static_cast<std::int32_t>(a1)));  // failed call
  EXPECT_EQ(resizable(), (std::map<std::string, bool>{{std::to_string(a1), true}, {std::to_string(s1), false}}));
}

TEST_F(WindowLookupsTest, FocusRecordKeepsTheWindowThatLostTheFocusRightBehindTheNewOne) {
  const double now = rt.wallClock();
  {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    auto& list = model->mutableWindowListArray();
    list.push_back({"Stiff", stiffPid, s1, now - 10, 0, false, false, "Stiff 1", {}, 1, std::nullopt});
    list.push_back({"Alpha", alpha, a1, now - 5, 0, false, false, "Alpha 1", {}, 2, std::nullopt});
    list.push_back({"Alpha", alpha, a2, std::nullopt, 0, false, false, "Alpha 2", {}, 3, std::nullopt});
  }
  auto dates = [&] {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    std::vector<std::pair<platform::WindowNumber, std::optional<double>>> out;
    for (const auto& e : model->mutableWindowListArray()) out.emplace_back(e.number, e.date);
    return out;
  };
  using Dates = std::vector<std::pair<platform::WindowNumber, std::optional<double>>>;

  model->updateFrontmostFocusedWindowDict(alpha, a1, false);
  EXPECT_EQ(record(), (core::FrontmostFocusedWindowRecord{alpha, a1, std::nullopt}));
  model->updateFrontmostFocusedWindowDict(alpha, a1, false);  // the same window again: list untouched
  EXPECT_EQ(dates(), (Dates{{s1, now - 10}, {a1, now - 5}, {a2, std::nullopt}}));

  model->updateFrontmostFocusedWindowDict(stiffPid, s1, false);
  EXPECT_EQ(dates(), (Dates{{a1, now - 0.1}, {s1, now - 10}, {a2, std::nullopt}}));

  model->updateFrontmostFocusedWindowDict(SimDesktop::kFinderPid, 0, true);
  EXPECT_EQ(record(), (core::FrontmostFocusedWindowRecord{SimDesktop::kFinderPid, std::nullopt, true}));
  model->updateFrontmostFocusedWindowDict(alpha, 0, false);
  EXPECT_TRUE(record().empty());

  // Zentile's own panel losing the focus re-dates nothing.
  model->updateFrontmostFocusedWindowDict(SimDesktop::kOwnPid, 7, false);
  rt.advance(10);
  model->updateFrontmostFocusedWindowDict(alpha, a1, false);
  EXPECT_EQ(dates(), (Dates{{a1, now - 0.1}, {s1, now - 10}, {a2, std::nullopt}}));
}

TEST_F(WindowLookupsTest, FocusedWindowRectNamesTheDisplayOwningItsSpace) {
  const Rect primary(0, 0, 1440, 900), second(1440, 0, 1920, 1080);
  auto screenInfo = [&](int i) { return desk().screenInfos().at(static_cast<std::size_t>(i)); };
  Rect screen, visible;
  EXPECT_EQ(model->frontmostFocusedWindowRect(0, screen, visible), Rect());

  // Most of "Alpha 1" lies on the primary display; with separate spaces its space decides.
  desk().setWindowFrame(a1, Rect(1000, 100, 800, 600));
  desk().focusWindow(a1);
  EXPECT_EQ(model->frontmostFocusedWindowRect(alpha, screen, visible), Rect(1000, 200, 800, 600));
  EXPECT_EQ(screen, primary);
  EXPECT_EQ(visible, screenInfo(0).visibleFrame);
  EXPECT_EQ(record(), (core::FrontmostFocusedWindowRecord{alpha, a1, std::nullopt}));

  desk().moveWindowToSpace(a1, desk().currentSpace(1));
  screen = visible = Rect();
  model->frontmostFocusedWindowRect(alpha, screen, visible);
  EXPECT_EQ(screen, second);
  EXPECT_EQ(visible, screenInfo(1).visibleFrame);
}

TEST_F(WindowLookupsTest, FinderDesktopStandsForTheMainScreen) {
  platform::WindowNumber desktopWindow = 0;
  for (const auto& w : desk().stack())
    if (w.pid == SimDesktop::kFinderPid && w.desktopElement) desktopWindow = w.number;
  ASSERT_NE(desktopWindow, 0u);
  const AXElement area =
      desk().addElement(desk().appElement(SimDesktop::kFinderPid), "AXScrollArea", Rect(0, 0, 1440, 900));
  desk().editWindow(desktopWindow, [&](platform::sim::Window& w) { w.element = area; });
  desk().focusWindow(desktopWindow);
  desk().setMainDisplayIndex(0);

  Rect screen, visible;
  EXPECT_EQ(model->frontmostFocusedWindowRect(SimDesktop::kFinderPid, screen, visible), Rect(0, 0, 1440, 900));
  EXPECT_EQ(screen, Rect(0, 0, 1440, 900));
  EXPECT_EQ(visible, desk().screenInfos()[0].visibleFrame);
  EXPECT_EQ(record(), (core::FrontmostFocusedWindowRecord{SimDesktop::kFinderPid, std::nullopt, true}));
}

TEST(DisplayForWindowFrame, LargestOverlapElseNearestOrigin) {
  const std::vector<Rect> displays{Rect(0, 0, 1440, 900), Rect(1440, 0, 1920, 1080)};
  struct Case {
    Rect window;
    int display;
  } cases[] = {
      {Rect(1000, 100, 800, 600), 0},   // 440 points wide on the primary against 360
      {Rect(1100, 100, 800, 600), 1},   // 340 against 460
      {Rect(-500, 2000, 100, 100), 0},  // on no display: nearest origin
      {Rect(3000, 1500, 100, 100), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(core::displayIndexForWindowFrame(c.window, displays), c.display) << c.window;
  EXPECT_EQ(core::displayIndexForWindowFrame(Rect(0, 0, 10, 10), {}), -1);
}

}  // namespace
}  // namespace model_test
