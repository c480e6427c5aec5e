// runtime.h: the runtime substrate every timed step goes through: the main queue, the global
// concurrent queues, dispatch groups, semaphores, run-loop timers with modes, nested run-loop
// passes, folder watches, the clocks and blocking sleeps. Two implementations: RealRuntime (Qt event loop, a thread
// pool, real time) for the programs and VirtualRuntime (virtual clock driven by the test) for tests.
// Feature code never uses std::thread, sleep or a raw QTimer; it calls platform::runtime().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

using Task = std::function<void()>;

// Quality-of-service tag of a global concurrent queue.
enum class QoS { UserInteractive, UserInitiated, Default, Utility, Background };

// Run-loop modes. A timer fires only while the run loop runs in one of its modes; Common stands
// for all of them. Main-queue work runs in every mode.
enum class RunLoopMode { Default, ModalPanel, EventTracking, Common };

// A binary or counting semaphore; may be signalled from any thread.
class Semaphore {
 public:
  virtual ~Semaphore() = default;
  // Waits up to `timeoutSeconds` (negative: forever). Returns true when the semaphore was taken.
  virtual bool wait(double timeoutSeconds = -1) = 0;
  virtual void signal() = 0;
};

// A dispatch group: tracks outstanding jobs; wait blocks until none is left, notify runs a task
// on the main queue once none is left.
class Group {
 public:
  virtual ~Group() = default;
  virtual void enter() = 0;
  virtual void leave() = 0;
  // Runs `task` on a global queue as a member of the group.
  virtual void async(QoS qos, Task task) = 0;
  // Returns true when the group emptied within the time-out (negative: forever).
  virtual bool wait(double timeoutSeconds = -1) = 0;
  virtual void notify(Task mainQueueTask) = 0;
};

// A run-loop timer. Repeating timers keep their schedule (next = previous fire date + interval).
class Timer {
 public:
  virtual ~Timer() = default;
  virtual void invalidate() = 0;
  virtual bool isValid() const = 0;
  // Fires it now, out of schedule (as the platform's fire method); a one-shot timer ends.
  virtual void fire() = 0;
  virtual double interval() const = 0;
};

// A watch on a folder's entries; it ends when the handle goes.
class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
};

struct TimerOptions {
  double interval = 0;  // seconds until the first firing and between firings
  bool repeats = false;
  double tolerance = 0;  // the timer may fire up to this much late
  RunLoopMode mode = RunLoopMode::Default;
};

class Runtime {
 public:
  virtual ~Runtime() = default;

  // Monotonic seconds since boot, the same clock as input events' timestamps.
  virtual double uptime() const = 0;
  // Seconds since 1970-01-01 UTC.
  virtual double wallClock() const = 0;
  // Blocks the calling thread.
  virtual void sleep(double seconds) = 0;

  virtual bool isMainThread() const = 0;
  // Main queue: runs `task` later on the main thread, in order of submission.
  virtual void async(Task task) = 0;
  // Main queue, ahead of the tasks waiting there (after earlier ones sent this way): for input the
  // user waits on, such as a hot key, while a burst of other work is queued.
  virtual void asyncFirst(Task task) = 0;
  // Main queue after a delay; equal times keep the order of submission.
  virtual void after(double delaySeconds, Task task) = 0;
  // Global concurrent queue of the given quality of service.
  virtual void global(QoS qos, Task task) = 0;
  // Runs `task`, which asks another program and may wait on its answer up to a time-out, on a
  // thread kept for such questions: a program that does not answer holds none of the global
  // queues' threads, so other background work goes on meanwhile.
  virtual void askOther(Task task) { global(QoS::UserInteractive, std::move(task)); }
  // Runs `task` on the main thread and waits for it (runs it at once when called there).
  virtual void syncMain(Task task) = 0;

  // The program ends (main thread, once its event loop has returned): `ending()` turns true, so
  // that a long job (a pointer glide) stops at its next step, and the jobs of the global queues and
  // the questions, also those they start meanwhile, are waited for up to `waitSeconds`, the caller
  // running only what they hand it with syncMain. True when none is left; then nothing runs on
  // the platform off the main thread and the backend may go.
  virtual bool endJobs(double waitSeconds) = 0;
  virtual bool ending() const = 0;

  virtual std::shared_ptr<Group> makeGroup() = 0;
  virtual std::shared_ptr<Semaphore> makeSemaphore(long value) = 0;

  // Schedules a run-loop timer on the main thread; the callback gets the timer itself.
  virtual std::shared_ptr<Timer> scheduleTimer(const TimerOptions& options, std::function<void(Timer&)> callback) = 0;

  // Calls `onChange` on the main thread soon after an entry of `folder` is created, removed,
  // renamed in or out, or written; no timer runs meanwhile. Nullptr when the folder cannot be
  // watched (the caller then polls).
  virtual std::shared_ptr<FolderWatch> watchFolder(const std::string& folder, Task onChange) = 0;

  // Runs the main run loop in `mode` for `seconds`, running main-queue work and due timers of that
  // mode; may be nested (an open menu or modal alert runs one inside a handler).
  virtual void runFor(double seconds, RunLoopMode mode = RunLoopMode::Default) = 0;
  // The mode of the innermost running pass (Default when none runs).
  virtual RunLoopMode currentMode() const = 0;
};

// The process's runtime: the real one unless a test installed another.
Runtime& runtime();
// Installs `r` (not owned; nullptr goes back to the real runtime).
void installRuntime(Runtime* r);

}  // namespace platform
