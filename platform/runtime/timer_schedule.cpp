#include "platform/runtime/timer_schedule.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform {

namespace {
// A repeating timer with no interval would spin the run loop; the platform uses 0.1 ms instead.
constexpr double kMinRepeatInterval = 0.0001;

// Also maps NaN to `floor`, which would otherwise break the schedule's ordering.
double atLeast(double value, double floor) { return value > floor ? value : floor; }
}  // namespace

ScheduledTimer::ScheduledTimer(const TimerOptions& options, std::function<void(Timer&)> callback, double start)
    : callback_(std::move(callback)),
      interval_(options.repeats ? atLeast(options.interval, kMinRepeatInterval) : atLeast(options.interval, 0.0)),
      tolerance_(atLeast(options.tolerance, 0.0)),
      repeats_(options.repeats),
      mode_(options.mode) {
  base_ = start + interval_;
}

void ScheduledTimer::invalidate() {
  // The callback may hold the last reference to whoever holds this timer.
  auto self = weak_from_this().lock();
  valid_ = false;
  if (firing_ == 0) {
    auto released = std::move(callback_);
    callback_ = nullptr;
  }
}

void ScheduledTimer::fire() {
  if (!valid_) return;
  auto self = weak_from_this().lock();
  runCallback();
  if (!repeats_) invalidate();
}

void ScheduledTimer::runCallback() {
  if (!callback_) return;
  ++firing_;
  callback_(*this);
  --firing_;
  // Invalidated from inside its own callback: release it now that it has returned.
  if (!valid_ && firing_ == 0) {
    auto released = std::move(callback_);
    callback_ = nullptr;
  }
}

void ScheduledTimer::advancePast(double now) {
  if (!repeats_) return;
  std::uint64_t beat = beat_ + 1;
  double next = base_ + static_cast<double>(beat) * interval_;
  if (next <= now) {
    beat = static_cast<std::uint64_t>(std::floor((now - base_) / interval_)) + 1;
    while (base_ + static_cast<double>(beat) * interval_ <= now) ++beat;
  }
  beat_ = std::max(beat, beat_ + 1);
}

void TimerSchedule::addTask(double due, Task task) { tasks_.emplace(std::make_pair(due, nextSeq_++), std::move(task)); }

void TimerSchedule::addTimer(std::shared_ptr<ScheduledTimer> timer) {
  timer->seq = nextSeq_++;
  timers_.push_back(std::move(timer));
}

std::size_t TimerSchedule::timerCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->isValid(); }));
}

double TimerSchedule::effectiveTime(std::size_t i, double now, RunLoopMode mode) const {
  const ScheduledTimer& t = *timers_[i];
  const double lo = std::max(t.fireDate(), now);
  const double hi = t.fireDate() + t.tolerance();
  if (t.tolerance() <= 0 || lo > hi) return lo;
  // Earliest other work inside the tolerance window.
  std::optional<double> best;
  auto task = tasks_.lower_bound({lo, 0});
  if (task != tasks_.end() && task->first.first <= hi) best = task->first.first;
  for (std::size_t j = 0; j < timers_.size(); ++j) {
    const ScheduledTimer& o = *timers_[j];
    if (j == i || !o.isValid() || !o.firesIn(mode)) continue;
    const double f = o.fireDate();
    if (f >= lo && f <= hi && (!best || f < *best)) best = f;
  }
  return best ? *best : lo;
}

std::optional<TimerSchedule::Candidate> TimerSchedule::next(double now, RunLoopMode mode) {
  std::erase_if(timers_, [](const auto& t) { return !t->isValid(); });
  std::optional<Candidate> best;
  auto better = [](const Candidate& a, const Candidate& b) {
    return std::tie(a.at, a.due, a.seq) < std::tie(b.at, b.due, b.seq);
  };
  if (!tasks_.empty()) {
    const auto& [key, task] = *tasks_.begin();
    best = Candidate{key.first, key.first, key.second, false, 0};
  }
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    if (!timers_[i]->firesIn(mode)) continue;
    Candidate c{effectiveTime(i, now, mode), timers_[i]->fireDate(), timers_[i]->seq, true, i};
    if (!best || better(c, *best)) best = c;
  }
  return best;
}

std::optional<double> TimerSchedule::nextTime(double now, RunLoopMode mode) {
  auto c = next(now, mode);
  if (!c) return std::nullopt;
  return c->at;
}

std::optional<TimerSchedule::Item> TimerSchedule::popNext(double now, double limit, RunLoopMode mode) {
  auto c = next(now, mode);
  if (!c || c->at > limit) return std::nullopt;
  Item item;
  item.at = c->at;
  if (c->isTimer) {
    item.timer = timers_[c->timerIndex];
    if (item.timer->repeats()) {
      item.timer->advancePast(std::max(now, c->at));
    } else {
      // A one-shot timer leaves the schedule before it fires, so a nested pass started from its
      // callback cannot fire it again.
      timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(c->timerIndex));
    }
  } else {
    auto it = tasks_.begin();
    item.task = std::move(it->second);
    tasks_.erase(it);
  }
  return item;
}

}  // namespace platform
