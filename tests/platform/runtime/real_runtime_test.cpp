// Smoke tests of the Qt-based runtime with short real delays. Every wait is bounded.
#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/runtime/real_runtime.h"

using platform::QoS;
using platform::RealRuntime;
using platform::RunLoopMode;
using platform::Timer;
using ::testing::ElementsAre;

namespace {

class RealRuntimeTest : public ::testing::Test {
 protected:
  // Runs the main event loop until `done` holds or two seconds pass.
  template <typename Pred>
  bool spinUntil(Pred done) {
    QElapsedTimer clock;
    clock.start();
    // Generous: a background job waits behind every busier thread on a loaded machine.
    while (!done() && clock.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return done();
  }

  RealRuntime rt;
  std::vector<std::string> log;
};

TEST_F(RealRuntimeTest, MainQueueWorkRunsInOrder) {
  rt.after(0.02, [&] { log.push_back("c"); });
  rt.after(0.01, [&] { log.push_back("b"); });
  rt.after(0.02, [&] { log.push_back("d"); });
  rt.async([&] { log.push_back("a1"); });
  rt.after(0, [&] { log.push_back("a2"); });
  ASSERT_TRUE(spinUntil([&] { return log.size() == 5; }));
  EXPECT_THAT(log, ElementsAre("a1", "a2", "b", "c", "d"));
}

TEST_F(RealRuntimeTest, TasksSentFirstRunAheadOfTheQueue) {
  for (const char* name : {"a", "b", "c"}) rt.async([this, name] { log.push_back(name); });
  rt.asyncFirst([&] { log.push_back("first 1"); });
  rt.asyncFirst([&] { log.push_back("first 2"); });
  ASSERT_TRUE(spinUntil([&] { return log.size() == 5; }));
  EXPECT_THAT(log, ElementsAre("first 1", "first 2", "a", "b", "c"));
}

TEST_F(RealRuntimeTest, ATaskSentFirstByQueuedWorkRunsBeforeTheRestOfTheQueue) {
  // Sent from inside queued work (a hot key delivered while a burst of work is queued): it runs
  // before the next of the tasks already waiting, not behind all of them.
  rt.async([this] {
    log.push_back("a");
    rt.asyncFirst([this] { log.push_back("first"); });
  });
  for (const char* name : {"b", "c"}) rt.async([this, name] { log.push_back(name); });
  ASSERT_TRUE(spinUntil([&] { return log.size() == 4; }));
  EXPECT_THAT(log, ElementsAre("a", "first", "b", "c"));
}

TEST_F(RealRuntimeTest, GlobalJobHandsBackToMain) {
  std::atomic<bool> jobOnMain{true};
  bool backOnMain = false;
  rt.global(QoS::UserInitiated, [&] {
    jobOnMain = rt.isMainThread();
    rt.async([&] { backOnMain = rt.isMainThread(); });
  });
  ASSERT_TRUE(spinUntil([&] { return backOnMain; }));
  EXPECT_FALSE(jobOnMain);
  EXPECT_TRUE(rt.isMainThread());
}

TEST_F(RealRuntimeTest, GroupWaitAndNotify) {
  auto group = rt.makeGroup();
  std::atomic<int> done{0};
  for (int i = 0; i < 3; ++i) group->async(QoS::Utility, [&] { ++done; });
  bool notified = false;
  group->notify([&] { notified = true; });
  EXPECT_TRUE(group->wait(2.0));
  EXPECT_EQ(done, 3);
  ASSERT_TRUE(spinUntil([&] { return notified; }));

  group->enter();
  EXPECT_FALSE(group->wait(0.005));
  group->leave();
  EXPECT_TRUE(group->wait(0));
}

TEST_F(RealRuntimeTest, SemaphoreSignalledFromAnotherThread) {
  auto sem = rt.makeSemaphore(0);
  EXPECT_FALSE(sem->wait(0.005));
  std::thread other([&] { sem->signal(); });
  EXPECT_TRUE(sem->wait(2.0));
  other.join();
}

TEST_F(RealRuntimeTest, SyncMainFromAJobRunsOnTheMainThread) {
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> returned{false};
  rt.global(QoS::Default, [&] {
    rt.syncMain([&] { ranOnMain = rt.isMainThread(); });
    returned = true;
  });
  ASSERT_TRUE(spinUntil([&] { return returned.load(); }));
  EXPECT_TRUE(ranOnMain);
}

TEST_F(RealRuntimeTest, JobsWaitingOnLaterJobsFinishWithThePoolAtOneThreadPerCore) {
  // Twice as many jobs as the pool has threads, each blocked until a job queued after all of them
  // signals it: with the waiting jobs holding every thread, the later ones would never start.
  QThreadPool* pool = &platform::jobPool();
  EXPECT_LE(pool->maxThreadCount(), std::max(1, QThread::idealThreadCount()));
  const int waiting = 2 * pool->maxThreadCount();
  auto group = rt.makeGroup();
  std::vector<std::shared_ptr<platform::Semaphore>> gates;
  for (int i = 0; i < waiting; ++i) gates.push_back(rt.makeSemaphore(0));
  std::atomic<int> through{0};
  for (int i = 0; i < waiting; ++i)
    group->async(QoS::Default, [&through, gate = gates[static_cast<std::size_t>(i)]] {
      if (gate->wait(10.0)) ++through;
    });
  for (int i = 0; i < waiting; ++i)
    rt.global(QoS::Background, [gate = gates[static_cast<std::size_t>(i)]] { gate->signal(); });
  EXPECT_TRUE(group->wait(10.0));
  EXPECT_EQ(through, waiting);
  EXPECT_LE(pool->maxThreadCount(), std::max(1, QThread::idealThreadCount()));  // the lent places came back
}

TEST_F(RealRuntimeTest, QuestionsThatHangHoldNoThreadOfTheGlobalQueues) {
  // More questions than the pool has threads, each stuck as a call to a program that does not
  // answer is (a plain wait, lending nothing): the global queues still run their jobs meanwhile.
  const int hung = platform::jobPool().maxThreadCount() + 1;
  std::promise<void> answer;
  std::shared_future<void> answered = answer.get_future().share();
  std::atomic<int> done{0};
  for (int i = 0; i < hung; ++i)
    rt.askOther([&done, answered] {
      answered.wait();
      ++done;
    });
  auto job = rt.makeSemaphore(0);
  rt.global(QoS::Default, [job] { job->signal(); });
  EXPECT_TRUE(job->wait(10.0)) << "a global job waited on the questions";
  answer.set_value();
  QElapsedTimer clock;
  clock.start();
  while (done < hung && clock.elapsed() < 10000) QThread::msleep(5);
  EXPECT_EQ(done, hung);
}

TEST_F(RealRuntimeTest, TheEndWaitsForEveryJobAndRunsWhatTheyAskOfTheMainThread) {
  // A glide that steps until the end, a gathering whose group job asks the main thread and then
  // starts a question, a plain job: the end returns once all have ended, and nothing started on
  // the pools after it runs anywhere but on its caller.
  std::atomic<int> steps{0};
  std::atomic<bool> asked{false}, answered{false}, plain{false};
  auto group = rt.makeGroup();
  // First: the two jobs below hold every thread of a two-core machine's pool until the end.
  rt.global(QoS::Background, [&] { plain = true; });
  ASSERT_TRUE(spinUntil([&] { return plain.load(); }));
  rt.global(QoS::UserInteractive, [&] {
    while (!rt.ending()) {
      ++steps;
      QThread::msleep(5);
    }
    QThread::msleep(50);  // the last step's pause: the end still waits for it
    ++steps;
  });
  group->async(QoS::Utility, [&] {
    while (!rt.ending()) QThread::msleep(5);
    bool onMain = false;
    rt.syncMain([&] { onMain = rt.isMainThread(); });
    asked = onMain;
    rt.askOther([&] {
      QThread::msleep(50);
      answered = true;
    });
  });
  ASSERT_TRUE(spinUntil([&] { return steps > 0; }));

  const int before = steps;
  EXPECT_TRUE(rt.endJobs(5.0));
  EXPECT_TRUE(rt.ending());
  EXPECT_GT(steps, before);
  EXPECT_TRUE(asked) << "the main thread ran the job's call while the end waited";
  EXPECT_TRUE(answered) << "the question the job started meanwhile was waited for";
  EXPECT_TRUE(group->wait(0));

  std::thread::id ranOn;
  rt.global(QoS::Utility, [&] { ranOn = std::this_thread::get_id(); });
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RealRuntimeTest, TheEndGivesUpOnAJobPastItsWait) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto ended = rt.makeSemaphore(0);
  rt.askOther([released, ended] {
    released.wait();  // a program that does not answer
    ended->signal();
  });
  EXPECT_FALSE(rt.endJobs(0.05));
  release.set_value();
  EXPECT_TRUE(ended->wait(10.0));
}

TEST_F(RealRuntimeTest, FolderWatchTellsOfAFileRenamedIntoTheFolder) {
  QTemporaryDir dir;
  int changes = 0;
  auto watch = rt.watchFolder(dir.path().toStdString(), [&] { ++changes; });
  ASSERT_TRUE(watch);
  {
    QFile f(dir.filePath("new.tmp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  ASSERT_TRUE(QFile::rename(dir.filePath("new.tmp"), dir.filePath("settings.json")));
  ASSERT_TRUE(spinUntil([&] { return changes > 0; }));
  EXPECT_TRUE(rt.isMainThread());

  watch.reset();  // no more calls once the handle goes
  const int seen = changes;
  QFile::remove(dir.filePath("settings.json"));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(changes, seen);
  EXPECT_FALSE(rt.watchFolder(dir.filePath("missing").toStdString(), [] {}));
}

TEST_F(RealRuntimeTest, NestedPassRunsTimersOfItsModeOnly) {
  int tracking = 0;
  int standard = 0;
  rt.scheduleTimer({.interval = 0.002, .mode = RunLoopMode::EventTracking}, [&](Timer&) { ++tracking; });
  rt.scheduleTimer({.interval = 0.002}, [&](Timer&) { ++standard; });
  RunLoopMode seen = RunLoopMode::Default;
  rt.after(0.005, [&] {
    seen = rt.currentMode();
    rt.runFor(0.01, RunLoopMode::ModalPanel);  // nested inside the tracking pass
  });
  // Long enough that a loaded machine still reaches the nested pass inside the tracking one.
  rt.runFor(0.5, RunLoopMode::EventTracking);
  EXPECT_EQ(seen, RunLoopMode::EventTracking);
  EXPECT_EQ(tracking, 1);
  EXPECT_EQ(standard, 0);
  EXPECT_EQ(rt.currentMode(), RunLoopMode::Default);
  rt.runFor(0.02);
  EXPECT_EQ(standard, 1);
}

TEST_F(RealRuntimeTest, RepeatingTimerRunsUntilInvalidatedFromItsCallback) {
  int ticks = 0;
  auto timer = rt.scheduleTimer({.interval = 0.002, .repeats = true}, [&](Timer& t) {
    if (++ticks == 3) t.invalidate();
  });
  ASSERT_TRUE(spinUntil([&] { return !timer->isValid(); }));
  rt.runFor(0.01);
  EXPECT_EQ(ticks, 3);
}

TEST_F(RealRuntimeTest, APassLastsAtLeastItsTime) {
  // Under a millisecond, a fraction of one, whole ones: the loop's own timer is set short of the
  // end, and the pass is turned by hand from there to the end itself.
  for (const double seconds : {0.0004, 0.001, 0.0105, 0.02}) {
    SCOPED_TRACE(seconds);
    const double start = rt.uptime();
    rt.runFor(seconds);
    EXPECT_GE(rt.uptime() - start, seconds);
    EXPECT_EQ(rt.currentMode(), RunLoopMode::Default);
  }
}

TEST_F(RealRuntimeTest, ClocksMoveForward) {
  const double up = rt.uptime();
  const double wall = rt.wallClock();
  rt.sleep(0.002);
  EXPECT_GE(rt.uptime() - up, 0.002);
  EXPECT_GT(wall, 1.6e9);  // a plausible date: seconds since 1970
}

}  // namespace
