// virtual_runtime.h: the runtime for tests. Time moves only when the test says so: advance() and
// runFor() run, in time order and each at its own virtual time, the delayed main-queue tasks and
// timers that fall due, plus the main-queue work they post; drain() runs what is ready now.
// Background (global-queue) jobs run inline on the caller, or wait until the test steps them.
// Every sleep and semaphore/group wait is recorded with its virtual time.
//
// Rules a test can rely on:
// - after(d) with d <= 0 is async(); equal due times keep the order of submission.
// - At one virtual time, every item due runs before the main-queue work they posted.
// - Timers follow TimerSchedule's mode and tolerance rules (see timer_schedule.h).
// - sleep(s) moves the clock by s and runs nothing. A semaphore or group wait that cannot succeed
//   at once first runs pending background jobs (stepped mode, main thread), then blocks for real
//   when it has no time-out (another real thread may signal), else times out at once and moves
//   the clock by its time-out.
// - isMainThread() is true on the thread that created the runtime (inline and stepped background
//   jobs therefore see true). Tasks may be posted from any thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace platform {

struct WaitRecord {
  double at = 0;       // virtual uptime when the wait began
  std::string kind;    // "sleep", "semaphore" or "group"
  double seconds = 0;  // the sleep, or the wait's time-out (negative: forever)
};

class VirtualRuntime final : public Runtime {
 public:
  // The virtual uptime at creation; nonzero so that a zero timestamp never looks like "now".
  static constexpr double kStartUptime = 1000.0;
  // Wall clock = this epoch + uptime (2023-11-14 22:13:20 UTC at uptime 0).
  static constexpr double kWallEpoch = 1700000000.0;

  enum class BackgroundMode { Inline, Stepped };

  VirtualRuntime();
  ~VirtualRuntime() override;
  VirtualRuntime(const VirtualRuntime&) = delete;
  VirtualRuntime& operator=(const VirtualRuntime&) = delete;

  // --- Runtime
  double uptime() const override;
  double wallClock() const override;
  void sleep(double seconds) override;
  bool isMainThread() const override;
  void async(Task task) override;
  void asyncFirst(Task task) override;
  void after(double delaySeconds, Task task) override;
  void global(QoS qos, Task task) override;
  void syncMain(Task task) override;
  // Runs the queued background jobs, which then see ending().
  bool endJobs(double waitSeconds) override;
  bool ending() const override;
  std::shared_ptr<Group> makeGroup() override;
  std::shared_ptr<Semaphore> makeSemaphore(long value) override;
  std::shared_ptr<Timer> scheduleTimer(const TimerOptions& options, std::function<void(Timer&)> callback) override;
  // Real folder watches: their events, already waiting, are taken up each time the queue runs.
  std::shared_ptr<FolderWatch> watchFolder(const std::string& folder, Task onChange) override;
  void runFor(double seconds, RunLoopMode mode = RunLoopMode::Default) override;
  RunLoopMode currentMode() const override;

  // --- Driving time
  // Moves the clock by `seconds` in the current mode, running everything that falls due.
  void advance(double seconds);
  // Runs what is due now: the ready main queue (until empty) and overdue timers of the current mode.
  void drain();

  // --- Background jobs
  void setBackgroundMode(BackgroundMode mode);
  BackgroundMode backgroundMode() const;
  // Runs queued background jobs, and those they queue, until none is left; returns how many ran.
  int runBackground();
  // Runs the oldest queued background job; false when none was queued.
  bool runNextBackground();
  std::size_t pendingBackground() const;

  // --- Inspection
  std::size_t pendingMainTasks() const;  // ready and delayed
  std::size_t activeTimers() const;
  std::vector<WaitRecord> waits() const;
  void clearWaits();
  // Called for each recorded wait, possibly on another thread, outside the runtime's lock.
  void setWaitListener(std::function<void(double at, const char* kind, double seconds)> listener);

  // Shared with the groups and semaphores it makes, which may outlive the runtime.
  struct State;

 private:
  std::shared_ptr<State> s_;
};

}  // namespace platform
