// Gathering the windows of an opening of the window list on the simulated desktop: windows read
// fresh and written back into the shared list, a dead element pruned, an application too slow for
// the probe listed from cached values, a hung application that neither holds the shared list nor
// delays the opening past its bound, and Zentile's own panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/window_list/gathering/window_gathering.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::Rect;
using window_list::WindowListWindowRecord;

// An own panel with the traits the list reads.
class GatheringPanel : public core::OwnWindow {
 public:
  std::uint32_t number = 0;
  bool visible = true;
  Rect rect{100, 500, 300, 200};  // screen coordinates
  core::OwnWindowListTraits traits;
  GatheringPanel* sheet = nullptr;
  std::uint32_t windowNumber() const override { return number; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return true; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return false; }
  Rect frame() const override { return rect; }
  void close() override { visible = false; }
  OwnWindow* attachedSheet() const override { return sheet; }
  core::OwnWindowListTraits windowListTraits() const override { return traits; }
};

class WindowGatheringSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
    scene().app("Alpha", {{"Alpha 1", {100, 100, 800, 600}}, {"Alpha 2", {150, 150, 700, 500}}});
    scene().app("Beta", {{"Beta 1", {200, 120, 640, 480}}});
    alpha = desk().appByName("Alpha")->pid;
    beta = desk().appByName("Beta")->pid;
    model = std::make_unique<core::Model>();
  }
  void TearDown() override {
    model.reset();
    SimDesktopTest::TearDown();
  }
  // Puts a window into the shared list as the window tracking keeps it.
  void trackWindow(platform::WindowNumber n, std::uint64_t index, std::optional<double> date,
                   const std::string& cachedTitle = "stale", bool cachedMinimized = false) {
    const auto w = desk().window(n);
    core::WindowEntry e;
    e.pid = w->pid;
    e.number = n;
    e.element = desk().windowElement(n);
    e.index = index;
    e.date = date;
    e.title = cachedTitle;
    e.minimized = cachedMinimized;
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    model->mutableWindowListArray().push_back(e);
  }
  void trackAll() {
    std::uint64_t index = 1;
    for (int pid : {alpha, beta})
      for (auto n : desk().windowsOf(pid)) {
        trackWindow(n, index, 1000.0 + static_cast<double>(index));
        ++index;
      }
  }
  std::vector<core::WindowEntry> shared() {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    return model->mutableWindowListArray();
  }
  const WindowListWindowRecord* recordTitled(const window_list::GatheringResult& r, const std::string& title) {
    for (const auto& rec : r.records)
      if (rec.title == title) return &rec;
    return nullptr;
  }
  window_list::GatheringResult gather() { return window_list::gatherWindows(*model, context); }

  int alpha = 0, beta = 0;
  std::unique_ptr<core::Model> model;
  window_list::GatheringContext context;
};

TEST_F(WindowGatheringSimTest, ReadsEveryWindowAndWritesBackWhatItRead) {
  trackAll();
  const auto beta1 = desk().windowsOf(beta).front();
  desk().setMinimized(beta1, true);
  // "Alpha 2" holds unsaved changes: its close button asks first, so it is no direct close.
  const auto alphaWindows = desk().windowsOf(alpha);
  for (std::size_t i = 0; i < alphaWindows.size(); ++i)
    desk().editElement(desk().window(alphaWindows[i])->closeButton,
                       [i](platform::sim::Element& e) { e.attributes["AXEdited"] = platform::AXValue(i == 1); });
  const auto result = gather();

  ASSERT_EQ(result.records.size(), 3u);
  EXPECT_EQ(result.removedEntries, 0u);
  EXPECT_EQ(result.lateReaders, 0u);
  const auto* a1 = recordTitled(result, "Alpha 1");
  ASSERT_TRUE(a1);
  EXPECT_EQ(a1->pid, alpha);
  EXPECT_EQ(a1->owner, "Alpha");
  EXPECT_EQ(a1->path, "/Applications/Alpha.app");
  EXPECT_EQ(a1->rect, (Rect{100, 100, 800, 600}));
  EXPECT_EQ(a1->spaces, window_list::kPlaceOnScreen);
  EXPECT_FALSE(a1->utility);
  EXPECT_TRUE(a1->canBecomeMain);
  EXPECT_TRUE(a1->closeButton);
  EXPECT_TRUE(a1->minimizeButton);
  const auto* a2 = recordTitled(result, "Alpha 2");
  ASSERT_TRUE(a2);
  EXPECT_FALSE(a2->closeButton);
  const auto* b1 = recordTitled(result, "Beta 1");
  ASSERT_TRUE(b1);
  EXPECT_TRUE(b1->minimized);
  EXPECT_EQ(b1->spaces, window_list::kPlaceMinimized);

  // The fresh title and minimized state went back into the shared entries.
  for (const auto& e : shared()) {
    EXPECT_NE(e.title, "stale");
    if (e.number == beta1) {
      EXPECT_TRUE(e.minimized);
    }
  }
}

TEST_F(WindowGatheringSimTest, NarrowCloseButtonMakesAUtilityWindowAndHiddenApplicationsAreSetAside) {
  trackAll();
  const auto alphaWindows = desk().windowsOf(alpha);
  // Close buttons 13 and 14 points wide: only the narrower one marks a utility window.
  for (std::size_t i = 0; i < alphaWindows.size(); ++i)
    desk().editElement(desk().window(alphaWindows[i])->closeButton, [i](platform::sim::Element& e) {
      e.frame.size.width = i == 0 ? 13 : 14;
      e.attributes["AXEdited"] = platform::AXValue(false);
    });
  desk().setAppHidden(beta, true);
  const auto result = gather();

  const auto* a1 = recordTitled(result, "Alpha 1");
  const auto* a2 = recordTitled(result, "Alpha 2");
  const auto* b1 = recordTitled(result, "Beta 1");
  ASSERT_TRUE(a1 && a2 && b1);
  EXPECT_TRUE(a1->utility);
  EXPECT_FALSE(a1->canBecomeMain);
  EXPECT_FALSE(a2->utility);
  EXPECT_TRUE(b1->hidden);
  EXPECT_EQ(b1->spaces, window_list::kPlaceMinimized);
  for (const auto& e : shared()) {
    if (e.number == alphaWindows[0]) {
      EXPECT_TRUE(e.utility);
    }
  }
}

TEST_F(WindowGatheringSimTest, DeadElementIsPrunedFromTheSharedList) {
  trackAll();
  {
    core::WindowEntry ghost;
    ghost.pid = alpha;
    ghost.number = 4711;
    ghost.element = platform::AXElement(987654321, alpha);  // names no element any more
    ghost.index = 99;
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    model->mutableWindowListArray().push_back(ghost);
  }
  const auto result = gather();
  EXPECT_EQ(result.records.size(), 3u);
  EXPECT_EQ(result.removedEntries, 1u);
  const auto list = shared();
  EXPECT_EQ(list.size(), 3u);
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [](const auto& e) { return e.number == 4711; }));
}

TEST_F(WindowGatheringSimTest, ApplicationTooSlowForTheProbeIsListedFromCachedValues) {
  platform::sim::Behaviour slow;
  slow.answerDelay = 0.05;  // longer than the probe's time-out, well within a normal read's
  desk().setBehaviour(beta, slow);
  const auto beta1 = desk().windowsOf(beta).front();
  trackWindow(beta1, 1, 1000, "Beta 1 (cached)", true);
  const auto result = gather();

  ASSERT_EQ(result.records.size(), 1u);
  const auto& r = result.records.front();
  // Not asked again: the cached minimized state; the title comes from the window server.
  EXPECT_EQ(r.title, "Beta 1");
  EXPECT_TRUE(r.minimized);
  EXPECT_EQ(r.spaces, window_list::kPlaceMinimized);
  EXPECT_TRUE(r.closeButton);
  EXPECT_TRUE(r.minimizeButton);
  EXPECT_EQ(r.rect, (Rect{200, 120, 640, 480}));
  EXPECT_EQ(result.lateReaders, 0u);
  EXPECT_TRUE(shared().front().minimized);
}

TEST_F(WindowGatheringSimTest, HungApplicationHoldsNeitherTheSharedListNorTheOpening) {
  trackAll();
  bool listFreeWhileAsked = true;
  int asked = 0;
  // Every call into Beta takes three seconds before it gives up.
  desk().setAnswerHook(beta, [&] {
    ++asked;
    if (!model->semaphore_mutableWindowListArray().wait(0)) listFreeWhileAsked = false;
    else model->semaphore_mutableWindowListArray().signal();
    rt.sleep(3);
  });
  const auto result = gather();
  desk().setAnswerHook(beta, nullptr);

  EXPECT_GT(asked, 0);
  EXPECT_TRUE(listFreeWhileAsked);
  EXPECT_EQ(result.lateReaders, 1u);
  ASSERT_EQ(result.records.size(), 3u);
  // Beta's window is listed from its cached values; its late answer was not written back.
  const auto betaWindow = desk().windowsOf(beta).front();
  const auto it = std::find_if(result.records.begin(), result.records.end(),
                               [&](const WindowListWindowRecord& r) { return r.number == (std::int32_t)betaWindow; });
  ASSERT_NE(it, result.records.end());
  for (const auto& e : shared()) {
    if (e.pid == beta) {
      EXPECT_EQ(e.title, "stale");
    } else {
      EXPECT_NE(e.title, "stale");
    }
  }
  // The opening waited no longer than its bound for the hung reader.
  for (const auto& w : rt.waits()) {
    if (w.kind == "group") {
      EXPECT_LE(w.seconds, 0.25);
    }
  }
}

TEST_F(WindowGatheringSimTest, ShowDesktopOnlyOnADesktopSpaceWhileTheFinderRuns) {
  scene().app("Finder", {});
  const int finder = desk().appByName("Finder")->pid;
  context.showDesktop = true;
  for (auto [spaceType, finderPid, shown] :
       {std::tuple{0, finder, true}, std::tuple{1, finder, false}, std::tuple{0, 0, false}}) {
    model->nowSpaceType.store(spaceType);
    model->finderPID.store(finderPid);
    const auto result = gather();
    ASSERT_EQ(result.records.size(), shown ? 1u : 0u) << spaceType << " " << finderPid;
    if (!shown) continue;
    const auto& r = result.records.front();
    EXPECT_EQ(r.number, -1);
    EXPECT_EQ(r.pid, finder);
    EXPECT_EQ(r.spaces, window_list::kPlaceShowDesktop);
    EXPECT_TRUE(r.fullscreen);
    EXPECT_EQ(r.rect, (Rect{0, 0, 1440, 900}));
  }
}

TEST_F(WindowGatheringSimTest, OwnPanelsAreListedAfterTheOtherWindows) {
  model->orvanPath.set("/Applications/Zentile.app");
  model->orvanString.set("Zentile");
  model->orvanPID.store(4242);
  GatheringPanel panel, sheet, closed, tiny;
  panel.number = 501;
  panel.traits.title = "Settings";
  panel.traits.canBecomeMain = true;
  sheet.number = 502;
  sheet.rect = {150, 400, 200, 250};
  panel.sheet = &sheet;
  closed.number = 503;
  closed.visible = false;
  closed.traits.releasedWhenClosed = true;
  tiny.number = 504;
  tiny.rect = {0, 0, 19, 100};
  auto& panels = model->orvanWindowListArray();
  panels.push_back({&panel, 501, 2000, 7});
  panels.push_back({&closed, 503, 0, 8});
  panels.push_back({&tiny, 504, 0, 9});

  auto result = gather();
  ASSERT_EQ(result.records.size(), 1u);
  const auto& r = result.records.front();
  EXPECT_EQ(r.orvanWindow, &panel);
  EXPECT_EQ(r.title, "Settings");
  EXPECT_EQ(r.spaces, window_list::kPlaceOwnPanel);
  EXPECT_EQ(r.pid, 4242);
  EXPECT_EQ(r.owner, "Zentile");
  EXPECT_EQ(r.date, 2000);
  EXPECT_EQ(r.associatedIDSet, (std::vector<std::int32_t>{502}));
  EXPECT_FALSE(r.closeButton);  // a sheet is attached
  // The panel and its sheet, united, in the window server's coordinates (top left, y down).
  EXPECT_EQ(r.rect, (Rect{100, 200, 300, 300}));
  // The closed panel that is released on close has left the own-panel list.
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[1].orvanWindow, &tiny);

  // Excluding Zentile as a whole leaves every own panel out.
  context.exclusions.applications.insert("/Applications/Zentile.app");
  result = gather();
  EXPECT_TRUE(result.records.empty());
}

}  // namespace
