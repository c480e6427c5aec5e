// real_runtime.h: the programs' runtime on Qt. The main queue is the main thread's Qt event loop,
// global queues are Qt's global thread pool (quality of service as job priority), questions to
// other programs a pool of their own (askOther), timers and
// delayed tasks are kept in a TimerSchedule woken by one precise Qt timer, and runFor() is a nested
// QEventLoop with its mode pushed on a mode stack. Every job is counted until it ends, so that the
// end of the program (endJobs) can wait for them. The clocks are CLOCK_MONOTONIC (uptime, as input
// events' timestamps) and CLOCK_REALTIME.
//
// The QCoreApplication must exist before the runtime is made or used: the application's thread is
// the main thread, and main-queue work and groups' notifications are delivered through its loop.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/runtime.h"
#include "platform/runtime/folder_watches.h"
#include "platform/runtime/timer_schedule.h"

class QObject;
class QThread;
class QThreadPool;
class QTimer;

namespace platform {

// The threads the background queues' jobs run on, one per core.
QThreadPool& jobPool();

struct PoolJobs;

class RealRuntime final : public Runtime {
 public:
  RealRuntime();
  ~RealRuntime() override;
  RealRuntime(const RealRuntime&) = delete;
  RealRuntime& operator=(const RealRuntime&) = delete;

  double uptime() const override;
  double wallClock() const override;
  void sleep(double seconds) override;
  bool isMainThread() const override;
  void async(Task task) override;
  void asyncFirst(Task task) override;
  void after(double delaySeconds, Task task) override;
  void global(QoS qos, Task task) override;
  void askOther(Task task) override;
  void syncMain(Task task) override;
  bool endJobs(double waitSeconds) override;
  bool ending() const override;
  std::shared_ptr<Group> makeGroup() override;
  std::shared_ptr<Semaphore> makeSemaphore(long value) override;
  std::shared_ptr<Timer> scheduleTimer(const TimerOptions& options, std::function<void(Timer&)> callback) override;
  std::shared_ptr<FolderWatch> watchFolder(const std::string& folder, Task onChange) override;
  // Off the main thread there is no run loop to run: it blocks for `seconds` instead.
  void runFor(double seconds, RunLoopMode mode = RunLoopMode::Default) override;
  RunLoopMode currentMode() const override;

 private:
  void rearm();          // main thread: points the wake-up timer at the next item due
  void requestRearm();   // any thread
  void runDue();         // main thread: runs every item due now
  void runFirstTasks();  // main thread: runs the tasks sent first, in order

  std::shared_ptr<PoolJobs> jobs_;  // the counted jobs; shared with the groups made here
  std::atomic<bool> ending_ = false;

  std::mutex firstMutex_;
  std::deque<Task> firstTasks_;
  std::atomic<bool> firstWaiting_ = false;

  mutable std::mutex m_;
  TimerSchedule schedule_;
  std::vector<RunLoopMode> modes_;
  bool runDuePosted_ = false;
  std::unique_ptr<QObject> context_;  // lives on the main thread; main-queue work runs through it
  QTimer* wake_ = nullptr;            // child of context_
  QThread* mainThread_ = nullptr;
  FolderWatches folders_;  // read when its descriptor becomes readable on the main loop
  bool foldersReadable_ = false;
  std::unique_ptr<QThreadPool> askPool_;  // made at the first question
  std::once_flag askPoolMade_;
};

}  // namespace platform
