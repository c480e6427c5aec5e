#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/virtual_runtime.h"
#include "tests/support/virtual_runtime_fixture.h"

using platform::RunLoopMode;
using platform::Timer;
using platform::TimerOptions;
using platform::VirtualRuntime;
using ::testing::ElementsAre;

namespace {

constexpr double kT0 = VirtualRuntime::kStartUptime;

// Each entry: what ran, and the virtual time (relative to the start) at which it ran.
struct Entry {
  std::string what;
  double at;
  bool operator==(const Entry& o) const { return what == o.what && std::abs(at - o.at) < 1e-9; }
};
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << e.what << "@" << e.at; }

class RuntimeLog : public VirtualRuntimeTest {
 protected:
  platform::Task note(std::string what) {
    return [this, what] { log.push_back({what, rt.uptime() - kT0}); };
  }
  std::vector<Entry> log;
};

TEST_F(RuntimeLog, DelayedTasksRunInTimeOrderThenSubmissionOrder) {
  rt.after(0.3, note("c"));
  rt.after(0.1, note("a1"));
  rt.after(0.2, note("b"));
  rt.after(0.1, note("a2"));
  rt.async(note("now"));

  rt.advance(0.15);
  EXPECT_THAT(log, ElementsAre(Entry{"now", 0}, Entry{"a1", 0.1}, Entry{"a2", 0.1}));
  EXPECT_DOUBLE_EQ(rt.uptime(), kT0 + 0.15);

  rt.advance(1);
  EXPECT_THAT(log, ElementsAre(Entry{"now", 0}, Entry{"a1", 0.1}, Entry{"a2", 0.1}, Entry{"b", 0.2}, Entry{"c", 0.3}));
  EXPECT_DOUBLE_EQ(rt.uptime(), kT0 + 1.15);
  EXPECT_EQ(rt.pendingMainTasks(), 0u);
}

TEST_F(RuntimeLog, AfterZeroIsAsyncAndKeepsSubmissionOrder) {
  rt.async(note("a"));
  rt.after(0, note("b"));
  rt.async(note("c"));
  rt.after(-1, note("d"));
  rt.drain();
  EXPECT_THAT(log, ElementsAre(Entry{"a", 0}, Entry{"b", 0}, Entry{"c", 0}, Entry{"d", 0}));
}

TEST_F(RuntimeLog, TasksSentFirstRunAheadOfTheQueueInTheirOwnOrder) {
  rt.async(note("a"));
  rt.async([this] {
    note("b")();
    rt.async(note("posted by b"));
    rt.asyncFirst(note("first from b"));
  });
  rt.asyncFirst(note("first 1"));
  rt.asyncFirst(note("first 2"));
  rt.drain();
  EXPECT_THAT(log, ElementsAre(Entry{"first 1", 0}, Entry{"first 2", 0}, Entry{"a", 0}, Entry{"b", 0},
                               Entry{"first from b", 0}, Entry{"posted by b", 0}));
}

TEST_F(RuntimeLog, ItemsDueTogetherRunBeforeTheWorkTheyPost) {
  rt.after(0.1, [this] {
    note("a")();
    rt.async(note("posted by a"));
    rt.after(0.05, note("delayed by a"));
  });
  rt.after(0.1, note("b"));
  rt.advance(1);
  EXPECT_THAT(log,
              ElementsAre(Entry{"a", 0.1}, Entry{"b", 0.1}, Entry{"posted by a", 0.1}, Entry{"delayed by a", 0.15}));
}

TEST_F(RuntimeLog, SleepMovesTheClockWithoutRunningWorkAndIsRecorded) {
  std::vector<Entry> heard;
  rt.setWaitListener([&](double at, const char* kind, double seconds) {
    heard.push_back({std::string(kind) + " " + std::to_string(seconds).substr(0, 4), at - kT0});
  });
  rt.after(0.1, note("due during the sleep"));
  rt.async(note("ready"));
  rt.sleep(0.5);
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(rt.uptime(), kT0 + 0.5);
  EXPECT_DOUBLE_EQ(rt.wallClock(), VirtualRuntime::kWallEpoch + kT0 + 0.5);

  // Overdue work runs at the next drain, at the time the clock then reads.
  rt.drain();
  EXPECT_THAT(log, ElementsAre(Entry{"ready", 0.5}, Entry{"due during the sleep", 0.5}));
  ASSERT_EQ(rt.waits().size(), 1u);
  EXPECT_EQ(rt.waits()[0].kind, "sleep");
  EXPECT_DOUBLE_EQ(rt.waits()[0].at, kT0);
  EXPECT_DOUBLE_EQ(rt.waits()[0].seconds, 0.5);
  EXPECT_THAT(heard, ElementsAre(Entry{"sleep 0.50", 0}));
}

TEST_F(RuntimeLog, BadDurationsCountAsNone) {
  const double nan = std::nan("");
  rt.after(nan, note("after NaN"));
  rt.scheduleTimer({.interval = nan, .repeats = true, .tolerance = nan}, [&](Timer& t) {
    note("NaN timer")();
    t.invalidate();
  });
  rt.runFor(nan);
  rt.advance(-1);
  rt.sleep(nan);
  EXPECT_THAT(log, ElementsAre(Entry{"after NaN", 0}));
  rt.advance(0.001);
  EXPECT_THAT(log, ElementsAre(Entry{"after NaN", 0}, Entry{"NaN timer", 0.0001}));
}

// The generation-counter pattern: each request bumps the counter and schedules a delayed step that
// drops its work when a newer request arrived in between.
TEST_F(RuntimeLog, DelayedStepDropsItsWorkWhenANewerRequestArrived) {
  int generation = 0;
  auto request = [&](std::string name) {
    const int mine = ++generation;
    rt.after(0.2, [&, mine, name] {
      if (mine != generation) return;
      note(name)();
    });
  };
  request("first");
  rt.advance(0.1);
  request("second");  // arrives before the first step runs
  rt.advance(0.5);
  request("third");  // after the second completed: runs too
  rt.advance(0.5);
  EXPECT_THAT(log, ElementsAre(Entry{"second", 0.3}, Entry{"third", 0.8}));
}

// --- Timers and modes

struct ModeCase {
  RunLoopMode timerMode;
  RunLoopMode passMode;
  bool fires;
};

class TimerModes : public VirtualRuntimeTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(TimerModes, FireOnlyInTheirModesAndWaitForTheirMode) {
  const ModeCase c = GetParam();
  int fired = 0;
  rt.scheduleTimer({.interval = 0.1, .mode = c.timerMode}, [&](Timer&) { ++fired; });
  rt.runFor(0.2, c.passMode);
  EXPECT_EQ(fired, c.fires ? 1 : 0);
  EXPECT_EQ(rt.currentMode(), RunLoopMode::Default);

  // A timer that fell due in another mode fires once a pass of its mode runs.
  rt.runFor(0.1, c.timerMode == RunLoopMode::Common ? RunLoopMode::Default : c.timerMode);
  EXPECT_EQ(fired, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerModes,
                         ::testing::Values(ModeCase{RunLoopMode::Default, RunLoopMode::Default, true},
                                           ModeCase{RunLoopMode::Default, RunLoopMode::EventTracking, false},
                                           ModeCase{RunLoopMode::Default, RunLoopMode::ModalPanel, false},
                                           ModeCase{RunLoopMode::EventTracking, RunLoopMode::EventTracking, true},
                                           ModeCase{RunLoopMode::EventTracking, RunLoopMode::Default, false},
                                           ModeCase{RunLoopMode::ModalPanel, RunLoopMode::ModalPanel, true},
                                           ModeCase{RunLoopMode::Common, RunLoopMode::Default, true},
                                           ModeCase{RunLoopMode::Common, RunLoopMode::EventTracking, true},
                                           ModeCase{RunLoopMode::Common, RunLoopMode::ModalPanel, true}));

TEST_F(RuntimeLog, TimerOverdueAfterAnotherModesPassFiresWhenThatPassEnds) {
  rt.scheduleTimer({.interval = 0.1}, [&](Timer&) { note("default timer")(); });
  rt.runFor(0.5, RunLoopMode::EventTracking);
  EXPECT_TRUE(log.empty());
  rt.drain();
  EXPECT_THAT(log, ElementsAre(Entry{"default timer", 0.5}));
}

// Timer due at 1.0 with tolerance `tolerance`; other work at `workAt` (negative: none).
struct ToleranceCase {
  const char* name;
  double tolerance;
  double taskAt;
  double otherTimerAt;
  double firesAt;
};

class TimerTolerance : public RuntimeLog, public ::testing::WithParamInterface<ToleranceCase> {};

TEST_P(TimerTolerance, FiresAtItsDateOrCoalescesWithinTheTolerance) {
  const ToleranceCase c = GetParam();
  rt.scheduleTimer({.interval = 1.0, .tolerance = c.tolerance}, [&](Timer&) { note("timer")(); });
  if (c.taskAt >= 0) rt.after(c.taskAt, [] {});
  if (c.otherTimerAt >= 0) rt.scheduleTimer({.interval = c.otherTimerAt}, [](Timer&) {});
  rt.advance(3);
  EXPECT_THAT(log, ElementsAre(Entry{"timer", c.firesAt})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerTolerance,
                         ::testing::Values(ToleranceCase{"alone", 0.2, -1, -1, 1.0},
                                           ToleranceCase{"task inside the window", 0.2, 1.15, -1, 1.15},
                                           ToleranceCase{"task at the window's end", 0.2, 1.2, -1, 1.2},
                                           ToleranceCase{"task after the window", 0.2, 1.3, -1, 1.0},
                                           ToleranceCase{"task before the fire date", 0.2, 0.9, -1, 1.0},
                                           ToleranceCase{"no tolerance", 0.0, 1.05, -1, 1.0},
                                           ToleranceCase{"another timer inside", 0.2, -1, 1.1, 1.1},
                                           ToleranceCase{"task and timer inside", 0.2, 1.18, 1.08, 1.08}));

TEST_F(RuntimeLog, RepeatingTimerKeepsItsScheduleAndCanEndInsideItsCallback) {
  int count = 0;
  auto timer = rt.scheduleTimer({.interval = 0.5, .repeats = true}, [&](Timer& t) {
    note("tick")();
    // A slow callback does not push the schedule back.
    rt.sleep(0.2);
    if (++count == 3) t.invalidate();
  });
  rt.advance(5);
  EXPECT_THAT(log, ElementsAre(Entry{"tick", 0.5}, Entry{"tick", 1.0}, Entry{"tick", 1.5}));
  EXPECT_FALSE(timer->isValid());
  EXPECT_EQ(rt.activeTimers(), 0u);
}

TEST_F(RuntimeLog, RepeatingTimerFiresOnceForMissedBeatsThenResumesItsSchedule) {
  rt.scheduleTimer({.interval = 0.1, .repeats = true}, [&](Timer&) { note("tick")(); });
  rt.runFor(0.35, RunLoopMode::EventTracking);  // beats at 0.1, 0.2, 0.3 are missed
  rt.advance(0.1);
  EXPECT_THAT(log, ElementsAre(Entry{"tick", 0.35}, Entry{"tick", 0.4}));
}

TEST_F(VirtualRuntimeTest, FireRunsAOneShotTimerNowAndEndsIt) {
  int fired = 0;
  auto timer = rt.scheduleTimer({.interval = 1.0}, [&](Timer&) { ++fired; });
  timer->fire();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(timer->isValid());
  rt.advance(2);
  EXPECT_EQ(fired, 1);
  timer->fire();  // an ended timer does nothing
  EXPECT_EQ(fired, 1);
}

TEST_F(VirtualRuntimeTest, InvalidateReleasesTheCallbackAndWhatItHolds) {
  auto owner = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owner;
  auto timer = rt.scheduleTimer({.interval = 1.0, .repeats = true}, [owner](Timer&) {});
  owner.reset();
  EXPECT_FALSE(watch.expired());
  timer->invalidate();
  EXPECT_TRUE(watch.expired());
}

// --- Nested passes

TEST_F(RuntimeLog, NestedPassRunsDueWorkAndTimersOfItsMode) {
  rt.scheduleTimer({.interval = 0.5, .mode = RunLoopMode::EventTracking}, [&](Timer&) { note("tracking timer")(); });
  rt.scheduleTimer({.interval = 0.6}, [&](Timer&) { note("default timer")(); });
  rt.after(0.3, note("task"));
  rt.after(0.1, [&] {
    // A menu opens: an event-tracking pass inside a handler, and a modal panel inside that.
    note("menu opens")();
    rt.runFor(1.0, RunLoopMode::EventTracking);
    note("menu closed")();
  });
  rt.after(0.7, [&] {
    EXPECT_EQ(rt.currentMode(), RunLoopMode::EventTracking);
    rt.runFor(0.1, RunLoopMode::ModalPanel);
    EXPECT_EQ(rt.currentMode(), RunLoopMode::EventTracking);
    note("panel closed")();
  });
  rt.advance(0.2);
  EXPECT_THAT(log, ElementsAre(Entry{"menu opens", 0.1}, Entry{"task", 0.3}, Entry{"tracking timer", 0.5},
                               Entry{"panel closed", 0.8}, Entry{"menu closed", 1.1}, Entry{"default timer", 1.1}));
  EXPECT_EQ(rt.currentMode(), RunLoopMode::Default);
  EXPECT_DOUBLE_EQ(rt.uptime(), kT0 + 1.1);
}

// --- Background jobs, groups and semaphores

TEST_F(RuntimeLog, InlineGroupJobsRunAtOnceAndNotifyOnTheMainQueue) {
  auto group = rt.makeGroup();
  int done = 0;
  group->async(platform::QoS::Utility, [&] { ++done; });
  group->async(platform::QoS::Utility, [&] { ++done; });
  EXPECT_EQ(done, 2);
  group->notify(note("notified"));
  EXPECT_TRUE(log.empty());  // notifications go through the main queue
  EXPECT_TRUE(group->wait(1.0));
  rt.drain();
  EXPECT_THAT(log, ElementsAre(Entry{"notified", 0}));
  ASSERT_EQ(rt.waits().size(), 1u);
  EXPECT_EQ(rt.waits()[0].kind, "group");
  EXPECT_DOUBLE_EQ(rt.waits()[0].seconds, 1.0);
}

TEST_F(RuntimeLog, SteppedJobsWaitForTheTestAndAGroupWaitRunsThem) {
  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  auto group = rt.makeGroup();
  std::vector<std::string> ran;
  rt.global(platform::QoS::Background, [&] { ran.push_back("unrelated"); });
  group->async(platform::QoS::UserInitiated, [&] { ran.push_back("g1"); });
  group->async(platform::QoS::UserInitiated, [&] {
    ran.push_back("g2");
    rt.global(platform::QoS::Default, [&] { ran.push_back("queued by g2"); });
  });
  group->notify(note("notified"));
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(rt.pendingBackground(), 3u);

  EXPECT_TRUE(group->wait());
  EXPECT_THAT(ran, ElementsAre("g1", "g2"));
  rt.drain();
  EXPECT_THAT(log, ElementsAre(Entry{"notified", 0}));

  EXPECT_TRUE(rt.runNextBackground());
  EXPECT_EQ(rt.runBackground(), 1);
  EXPECT_FALSE(rt.runNextBackground());
  EXPECT_THAT(ran, ElementsAre("g1", "g2", "unrelated", "queued by g2"));
}

TEST_F(VirtualRuntimeTest, GroupWaitThatCannotSucceedTimesOutOnVirtualTime) {
  auto group = rt.makeGroup();
  group->enter();  // never left
  EXPECT_FALSE(group->wait(0.25));
  EXPECT_DOUBLE_EQ(rt.uptime(), VirtualRuntime::kStartUptime + 0.25);
  group->leave();
  group->leave();  // unbalanced: ignored
  group->enter();
  EXPECT_FALSE(group->wait(0));  // still counts the new member
  group->leave();
  EXPECT_TRUE(group->wait(0));
}

TEST_F(VirtualRuntimeTest, SemaphoreSignalledFromAnotherThreadWakesAnEndlessWait) {
  auto sem = rt.makeSemaphore(0);
  std::atomic<bool> signalled{false};
  std::thread other([&] {
    signalled = true;
    sem->signal();
  });
  EXPECT_TRUE(sem->wait());
  EXPECT_TRUE(signalled);
  other.join();
  ASSERT_EQ(rt.waits().size(), 1u);
  EXPECT_EQ(rt.waits()[0].kind, "semaphore");
  EXPECT_LT(rt.waits()[0].seconds, 0);
}

TEST_F(VirtualRuntimeTest, SemaphoreUsedAsALockAndWaitingOnASteppedJob) {
  auto lock = rt.makeSemaphore(1);
  EXPECT_TRUE(lock->wait(0));
  EXPECT_FALSE(lock->wait(0.1));  // held: times out, moving the clock by the time-out
  EXPECT_DOUBLE_EQ(rt.uptime(), VirtualRuntime::kStartUptime + 0.1);
  lock->signal();
  EXPECT_TRUE(lock->wait(0));

  rt.setBackgroundMode(VirtualRuntime::BackgroundMode::Stepped);
  auto done = rt.makeSemaphore(0);
  bool ran = false;
  rt.global(platform::QoS::Default, [&] {
    ran = true;
    done->signal();
  });
  EXPECT_TRUE(done->wait(1.0));
  EXPECT_TRUE(ran);
}

TEST_F(VirtualRuntimeTest, TasksPostedFromOtherThreadsRunOnTheMainThread) {
  std::vector<bool> onMain;
  std::thread other([&] {
    EXPECT_FALSE(rt.isMainThread());
    for (int i = 0; i < 3; ++i) rt.async([&] { onMain.push_back(rt.isMainThread()); });
  });
  other.join();
  rt.drain();
  EXPECT_THAT(onMain, ElementsAre(true, true, true));
}

TEST_F(VirtualRuntimeTest, InstalledAsTheProcessRuntime) {
  EXPECT_EQ(&platform::runtime(), &rt);
  EXPECT_TRUE(platform::runtime().isMainThread());
}

}  // namespace
