// The shared window list on the simulated desktop: the start-up build, the window events keeping it
// in most-recently-used order, termination and pruning, a process dying in the middle of a refresh,
// and a hung process costing no more than the probes' time-outs.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window_tracking/window_tracking.h"
#include "core/model/model.h"
#include "platform/platform.h"
#include "platform/window_server.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using app_test::AppDelegateTest;

class WindowTrackingSimTest : public AppDelegateTest {
 protected:
  // Three applications with two windows each; Alpha frontmost.
  void threeApplications() {
    scene().app("Alpha", {{"Alpha 1", {100, 100, 800, 600}}, {"Alpha 2", {150, 150, 700, 500}}});
    scene().app("Beta", {{"Beta 1", {200, 100, 800, 600}}, {"Beta 2", {250, 150, 700, 500}}});
    scene().app("Gamma", {{"Gamma 1", {300, 100, 800, 600}}, {"Gamma 2", {350, 150, 700, 500}}});
    alpha = desk().appByName("Alpha")->pid;
    beta = desk().appByName("Beta")->pid;
    gamma = desk().appByName("Gamma")->pid;
    desk().activateApp(alpha);
  }
  app::OrvanAppDelegate& launch() {
    app::OrvanAppDelegate& d = make();
    d.applicationDidFinishLaunching();
    rt.advance(1);
    return d;
  }
  // Titles of the shared list, newest first (the order its readers take).
  std::vector<std::string> trackingTitlesByDate() {
    std::vector<core::WindowEntry> list;
    {
      core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
      list = model->mutableWindowListArray();
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const core::WindowEntry& a, const core::WindowEntry& b) { return a.date > b.date; });
    std::vector<std::string> titles;
    for (const auto& e : list) titles.push_back(e.title);
    return titles;
  }
  std::optional<core::WindowEntry> trackingRecord(const std::string& title) {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (const auto& e : model->mutableWindowListArray())
      if (e.title == title) return e;
    return std::nullopt;
  }
  std::size_t trackingRecordsOf(int pid) {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    const auto& list = model->mutableWindowListArray();
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [pid](const core::WindowEntry& e) { return e.pid == pid; }));
  }
  platform::WindowNumber windowTitled(const std::string& title) {
    for (const auto& w : desk().stack())
      if (w.title == title) return w.number;
    return 0;
  }
  int alpha = 0, beta = 0, gamma = 0;
};

TEST_F(WindowTrackingSimTest, StartUpBuildRecordsEveryWindowOnceWithTheFrontmostFocusNewest) {
  threeApplications();
  desk().setMinimized(windowTitled("Gamma 2"), true);
  app::OrvanAppDelegate& d = launch();

  const auto titles = trackingTitlesByDate();
  ASSERT_EQ(titles.size(), 6u);
  EXPECT_EQ(titles.front(), "Alpha 1");
  for (const char* t : {"Alpha 1", "Alpha 2", "Beta 1", "Beta 2", "Gamma 1", "Gamma 2"})
    EXPECT_EQ(std::count(titles.begin(), titles.end(), t), 1) << t;
  const auto gamma2 = trackingRecord("Gamma 2");
  ASSERT_TRUE(gamma2);
  EXPECT_TRUE(gamma2->minimized);
  EXPECT_EQ(gamma2->owner, "Gamma");
  EXPECT_EQ(gamma2->layer, 0);
  // Insertion indexes are unique and the element index knows every numbered window.
  std::vector<std::uint64_t> indexes;
  {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (const auto& e : model->mutableWindowListArray()) indexes.push_back(e.index);
  }
  std::sort(indexes.begin(), indexes.end());
  EXPECT_EQ(std::unique(indexes.begin(), indexes.end()), indexes.end());
  {
    core::SemaphoreLock lock(model->semaphore_windowElementDict());
    EXPECT_EQ(model->windowElementDict().count(std::to_string(windowTitled("Beta 1"))), 1u);
  }
  // The minimised window is seeded once into the recently minimised list.
  ASSERT_EQ(d.minimizedWindowListArray().size(), 1u);
  EXPECT_EQ(d.minimizedWindowListArray()[0].number, windowTitled("Gamma 2"));
  EXPECT_EQ(d.minimizedWindowListArray()[0].title.value_or(""), "Gamma 2");
}

TEST_F(WindowTrackingSimTest, WindowMinimisedWhileTheStartUpBuildRunsIsFiledOnce) {
  threeApplications();
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  app::OrvanAppDelegate& d = make();
  d.applicationDidFinishLaunching();
  rt.advance(0.1);                                    // the build fans out one job per application
  EXPECT_GT(rt.runBackground(), 0);                   // the jobs read every window
  desk().setMinimized(windowTitled("Beta 1"), true);  // the event arrives before the seeding
  rt.advance(0.1);
  rt.runBackground();
  rt.advance(0.1);
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Inline);
  EXPECT_TRUE(trackingRecord("Beta 1")->minimized);
  ASSERT_EQ(d.minimizedWindowListArray().size(), 1u);
  EXPECT_EQ(d.minimizedWindowListArray()[0].number, windowTitled("Beta 1"));
}

TEST_F(WindowTrackingSimTest, WindowEventsKeepTheListInMostRecentlyUsedOrder) {
  threeApplications();
  app::OrvanAppDelegate& d = launch();

  // Beta comes to the front with its second window focused.
  desk().focusWindow(windowTitled("Beta 2"));
  desk().activateApp(beta);
  rt.advance(1);
  EXPECT_EQ(trackingTitlesByDate()[0], "Beta 2");

  // A new Gamma window, created and focused while Gamma is frontmost, leads the list.
  desk().activateApp(gamma);
  rt.advance(1);
  const auto created = desk().addWindow(gamma, {"Gamma 3", {400, 200, 500, 400}});
  rt.advance(1);
  // The simulated process gives a new window the focus without a focus event; the user clicks
  // away and back.
  desk().focusWindow(windowTitled("Gamma 1"));
  rt.advance(1);
  desk().focusWindow(created);
  rt.advance(1);
  auto titles = trackingTitlesByDate();
  ASSERT_EQ(titles.size(), 7u);
  EXPECT_EQ(titles[0], "Gamma 3");
  EXPECT_EQ(titles[1], "Gamma 1");
  EXPECT_EQ(titles[2], "Beta 2");

  // Minimising marks the record and files it once among the recently minimised; minimising it
  // again renews the date; restoring undoes both.
  const auto beta2 = windowTitled("Beta 2");
  desk().setMinimized(beta2, true);
  rt.advance(1);
  EXPECT_TRUE(trackingRecord("Beta 2")->minimized);
  ASSERT_EQ(d.minimizedWindowListArray().size(), 1u);
  const double first = d.minimizedWindowListArray()[0].date;
  desk().setMinimized(beta2, false);
  rt.advance(1);
  EXPECT_FALSE(trackingRecord("Beta 2")->minimized);
  EXPECT_TRUE(d.minimizedWindowListArray().empty());
  desk().setMinimized(beta2, true);
  rt.advance(2);
  ASSERT_EQ(d.minimizedWindowListArray().size(), 1u);
  EXPECT_GT(d.minimizedWindowListArray()[0].date, first);

  // A closed window stays until the pruning finds its number gone and its element dead.
  desk().closeWindow(windowTitled("Alpha 2"));
  rt.advance(1);
  EXPECT_TRUE(trackingRecord("Alpha 2"));
  rt.advance(600);
  EXPECT_FALSE(trackingRecord("Alpha 2"));
  titles = trackingTitlesByDate();
  EXPECT_EQ(titles.size(), 6u);
  EXPECT_EQ(titles[0], "Gamma 3");
}

// A window on the screen before its notices are followed (500 ms on), as an opening of the grid sees
// it: taken in at once with the record its notice would make, and once, however often asked and
// when the notice comes.
TEST_F(WindowTrackingSimTest, AnOpeningTakesInAWindowMappedBeforeItsNoticesOnce) {
  threeApplications();
  app::OrvanAppDelegate& d = launch();
  const auto created = desk().addWindow(gamma, {"Gamma 3", {400, 200, 500, 400}});
  EXPECT_FALSE(trackingRecord("Gamma 3")) << "taken in before the notice's delay";
  const auto onScreen = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  d.desktopWindowsControllerTakeInNewWindows(onScreen);
  const auto record = trackingRecord("Gamma 3");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->number, created);
  EXPECT_TRUE(record->element);
  d.desktopWindowsControllerTakeInNewWindows(onScreen);
  rt.advance(1);
  EXPECT_EQ(trackingRecordsOf(gamma), 3u);
  EXPECT_EQ(trackingRecordsOf(alpha), 2u);
  EXPECT_EQ(trackingRecordsOf(beta), 2u);
}

TEST_F(WindowTrackingSimTest, TerminationRemovesEveryTraceOfTheApplication) {
  threeApplications();
  desk().setMinimized(windowTitled("Beta 2"), true);
  app::OrvanAppDelegate& d = launch();
  ASSERT_EQ(trackingRecordsOf(beta), 2u);
  desk().activateApp(beta);
  rt.advance(1);

  desk().terminateApp(beta);
  rt.advance(1);
  EXPECT_EQ(trackingRecordsOf(beta), 0u);
  EXPECT_EQ(trackingRecordsOf(alpha), 2u);
  EXPECT_TRUE(d.minimizedWindowListArray().empty());
  EXPECT_EQ(d.axObserverNotificationAppDict().count(std::to_string(beta)), 0u);
  core::SemaphoreLock lock(model->semaphore_windowElementDict());
  for (const auto& [key, entry] : model->windowElementDict()) EXPECT_NE(entry.pid, beta) << key;
}

TEST_F(WindowTrackingSimTest, ApplicationDyingInTheMiddleOfARefreshLeavesNoStaleEntryAfterPruning) {
  threeApplications();
  launch();
  // Beta comes to the front; its refresh is under way when it dies: the process goes between two
  // of the refresh's reads, after the termination handling already ran.
  int calls = 0;
  bool died = false;
  desk().setAnswerHook(beta, [&] {
    if (!died && ++calls == 3 && rt.isMainThread()) {
      died = true;
      desk().terminateApp(beta);
    }
  });
  const auto created = desk().addWindow(beta, {"Beta 3", {400, 200, 500, 400}});
  desk().focusWindow(created);
  desk().activateApp(beta);
  rt.advance(1);
  EXPECT_TRUE(died);
  rt.advance(600);
  EXPECT_EQ(trackingRecordsOf(beta), 0u);
  EXPECT_EQ(trackingRecordsOf(alpha), 2u);
  EXPECT_EQ(trackingRecordsOf(gamma), 2u);
}

TEST_F(WindowTrackingSimTest, HungApplicationCostsAtMostTheProbeTimeOuts) {
  threeApplications();
  launch();
  desk().closeWindow(windowTitled("Gamma 2"));
  platform::sim::Behaviour hung;
  hung.noAnswer = true;
  desk().setBehaviour(gamma, hung);
  desk().setBehaviour(beta, hung);
  rt.clearWaits();
  const double before = rt.uptime();
  // Refreshes, an event and the pruning all meet the hung processes.
  desk().activateApp(beta);
  rt.advance(1);
  desk().activateApp(gamma);
  rt.advance(1);
  rt.advance(600);
  // No call blocked and nothing slept: the clock moved only by what the test advanced.
  EXPECT_DOUBLE_EQ(rt.uptime() - before, 602);
  for (const auto& w : rt.waits()) EXPECT_NE(w.kind, "sleep");
  // A slow process loses none of its live records (a failed probe counts as alive); the closed
  // window's element is gone at once, so it is pruned even from a hung process.
  EXPECT_EQ(trackingRecordsOf(gamma), 1u);
  EXPECT_EQ(trackingRecordsOf(beta), 2u);
}

TEST_F(WindowTrackingSimTest, GateDropsOvertakenRequestsAndPostponesBusyApplications) {
  threeApplications();
  app::OrvanAppDelegate& d = launch();
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
  app::WindowListRefreshRequest first;
  first.sender = 5;
  first.pid = beta;
  first.appCount = 0;  // no generation issued yet: admitted
  first.background = true;
  d.preAddRemoveMutableWindowList(first);
  EXPECT_EQ(rt.pendingBackground(), 1u);
  // While Beta's refresh runs, a request for it waits 100 ms at a time.
  d.preAddRemoveMutableWindowList(first);
  EXPECT_EQ(rt.pendingBackground(), 1u);
  rt.runBackground();
  rt.advance(0.1);
  EXPECT_EQ(rt.pendingBackground(), 1u);  // the postponed one got in after the finish step
  rt.runBackground();
  // A request whose generation a newer one overtook is dropped.
  app::WindowListRefreshRequest stale = first;
  stale.appCount = 7;
  rt.advance(0.1);
  d.preAddRemoveMutableWindowList(stale);
  EXPECT_EQ(rt.pendingBackground(), 0u);
  // So is any refresh while the window list is open.
  model->runningOpenWindowList = true;
  d.preAddRemoveMutableWindowList(first);
  EXPECT_EQ(rt.pendingBackground(), 0u);
  model->runningOpenWindowList = false;
  rt.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Inline);
}

TEST(WindowTrackingTitleRule, PlaceholdersForMissingAndEmptyNames) {
  struct Case {
    std::optional<std::string> name;
    std::string title;
    bool missing;
  };
  for (const Case& c : {Case{std::nullopt, "(null)", true}, Case{std::string(), "(Untitled)", true},
                        Case{std::string("<b>&Report</b>"), "<b>&Report</b>", false}}) {
    app::tracking::ServerWindowFacts f;
    app::tracking::applyServerTitle(f, c.name);
    EXPECT_EQ(f.title, c.title);
    EXPECT_EQ(f.titleMissing, c.missing);
  }
}

// The window server reuses window numbers: a closed window's resizability is forgotten at once, so
// a window that later gets its number is asked afresh.
TEST_F(WindowTrackingSimTest, AClosedWindowLeavesTheResizabilityCache) {
  threeApplications();
  launch();
  const platform::WindowNumber closed = windowTitled("Beta 2"), kept = windowTitled("Beta 1");
  for (const platform::WindowNumber w : {closed, kept}) {
    const platform::AXElement element = model->windowElementWithWindowID(static_cast<std::int32_t>(w), beta);
    ASSERT_FALSE(element.isNull());
    model->isResizable(element, static_cast<std::int32_t>(w));
  }
  auto cached = [&](platform::WindowNumber w) {
    core::SemaphoreLock lock(model->semaphore_windowIsResizableDict());
    return model->windowIsResizableDict().count(std::to_string(w)) == 1;
  };
  ASSERT_TRUE(cached(closed));
  desk().closeWindow(closed);
  rt.advance(1);
  EXPECT_FALSE(cached(closed));
  EXPECT_TRUE(cached(kept));
}

}  // namespace
