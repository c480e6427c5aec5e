// timer_schedule.h: the delayed main-queue tasks and run-loop timers of one runtime, ordered by
// when they fall due. Both RealRuntime (real clock) and VirtualRuntime (virtual clock) keep one and
// ask it for the next item to run, so both follow the same order, mode and tolerance rules.
//
// Order: items run by (effective time, fire date, submission order), so equal times keep the order
// of submission whether they are tasks or timers.
// Modes: a timer is eligible only while the run loop runs in its mode (Common: in every mode); a
// timer that fell due in another mode waits and fires when a pass of its mode runs.
// Tolerance: a timer due at F with tolerance T fires at F unless other work (a delayed task or
// another eligible timer's fire date) falls inside [F, F+T]; then it fires together with the
// earliest such work. Never before F, never after F+T (unless the run loop was busy or in another
// mode). Example: F=1.0, T=0.2, a task due at 1.15: the timer fires at 1.15 with the task.
//
// Not thread-safe: the owning runtime guards it with its mutex.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/runtime.h"

namespace platform {

// A timer kept by a TimerSchedule. Timers belong to the main thread: invalidate, fire and the
// callback run there.
class ScheduledTimer final : public Timer, public std::enable_shared_from_this<ScheduledTimer> {
 public:
  ScheduledTimer(const TimerOptions& options, std::function<void(Timer&)> callback, double start);

  void invalidate() override;
  bool isValid() const override { return valid_.load(); }
  void fire() override;
  double interval() const override { return interval_; }

  double fireDate() const { return base_ + static_cast<double>(beat_) * interval_; }
  double tolerance() const { return tolerance_; }
  RunLoopMode mode() const { return mode_; }
  bool repeats() const { return repeats_; }
  bool firesIn(RunLoopMode passMode) const { return mode_ == RunLoopMode::Common || mode_ == passMode; }
  // Moves a repeating timer's fire date to its next beat after `now`; beats missed while the run
  // loop was busy or in another mode are skipped (the timer fires once for them).
  void advancePast(double now);

  std::uint64_t seq = 0;

 private:
  void runCallback();

  std::function<void(Timer&)> callback_;
  double base_;             // first fire date
  std::uint64_t beat_ = 0;  // fire date = base_ + beat_ * interval_
  double interval_;
  double tolerance_;
  bool repeats_;
  RunLoopMode mode_;
  std::atomic<bool> valid_{true};
  int firing_ = 0;  // callbacks on the stack; the callback is released only when none is
};

class TimerSchedule {
 public:
  void addTask(double due, Task task);
  void addTimer(std::shared_ptr<ScheduledTimer> timer);

  // The effective time of the next item eligible in `mode`, given the clock reads `now`.
  std::optional<double> nextTime(double now, RunLoopMode mode);

  // One item to run: a task, or a timer to fire (its next beat is already scheduled).
  struct Item {
    double at = 0;
    Task task;
    std::shared_ptr<ScheduledTimer> timer;
  };
  // Removes and returns the next item eligible in `mode` whose effective time is at most `limit`.
  std::optional<Item> popNext(double now, double limit, RunLoopMode mode);

  std::size_t taskCount() const { return tasks_.size(); }
  // Valid timers still scheduled.
  std::size_t timerCount() const;

 private:
  struct Candidate {
    double at;
    double due;
    std::uint64_t seq;
    bool isTimer;
    std::size_t timerIndex;
  };
  std::optional<Candidate> next(double now, RunLoopMode mode);
  double effectiveTime(std::size_t i, double now, RunLoopMode mode) const;

  std::map<std::pair<double, std::uint64_t>, Task> tasks_;
  std::vector<std::shared_ptr<ScheduledTimer>> timers_;
  std::uint64_t nextSeq_ = 1;
};

}  // namespace platform
