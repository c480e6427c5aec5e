#include "platform/runtime/virtual_runtime.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/runtime/folder_watches.h"
#include "platform/runtime/timer_schedule.h"

namespace platform {

namespace {
// Negative or NaN durations count as none, so a bad value never stalls or reverses the clock.
double orZero(double seconds) { return seconds > 0 ? seconds : 0; }

}  // namespace

struct VirtualRuntime::State {
  struct Job {
    Task task;
    const void* group = nullptr;  // identity of the group the job belongs to, if any
  };

  mutable std::mutex m;
  double now = kStartUptime;
  std::thread::id mainThread = std::this_thread::get_id();
  std::deque<Task> ready;
  std::size_t urgent = 0;  // the first tasks of `ready` sent ahead of the others
  TimerSchedule schedule;
  std::vector<RunLoopMode> modes;
  BackgroundMode backgroundMode = BackgroundMode::Inline;
  std::deque<Job> background;
  std::atomic<bool> ending = false;
  std::vector<WaitRecord> waits;
  std::function<void(double, const char*, double)> listener;
  FolderWatches folders;

  double clock() const {
    std::lock_guard lock(m);
    return now;
  }
  bool onMainThread() const { return std::this_thread::get_id() == mainThread; }
  RunLoopMode modeLocked() const { return modes.empty() ? RunLoopMode::Default : modes.back(); }

  void record(const char* kind, double seconds) {
    std::unique_lock lock(m);
    const double at = now;
    waits.push_back({at, kind, seconds});
    auto l = listener;
    lock.unlock();
    if (l) l(at, kind, seconds);
  }

  void moveClock(double seconds) {
    std::lock_guard lock(m);
    now += orZero(seconds);
  }

  void post(Task task) {
    std::lock_guard lock(m);
    ready.push_back(std::move(task));
  }

  void postFirst(Task task) {
    std::lock_guard lock(m);
    ready.insert(ready.begin() + static_cast<std::ptrdiff_t>(urgent), std::move(task));
    ++urgent;
  }

  void runReady() {
    for (;;) {
      std::unique_lock lock(m);
      if (ready.empty()) return;
      Task task = std::move(ready.front());
      ready.pop_front();
      if (urgent) --urgent;
      lock.unlock();
      task();
    }
  }

  // The next scheduled item due at or before max(target, now); moves the clock to it.
  std::optional<TimerSchedule::Item> pop(double target) {
    std::lock_guard lock(m);
    auto item = schedule.popNext(now, std::max(target, now), modeLocked());
    if (item) now = std::max(now, item->at);
    return item;
  }

  static void run(TimerSchedule::Item& item) {
    if (item.timer) {
      item.timer->fire();
    } else {
      item.task();
    }
  }

  void runUntil(double target) {
    if (onMainThread()) folders.dispatch();
    for (;;) {
      runReady();
      auto item = pop(target);
      if (!item) break;
      run(*item);
      // Everything else due at this same moment runs before the work it posted.
      while (auto more = pop(-1)) run(*more);
    }
    std::lock_guard lock(m);
    now = std::max(now, target);
  }

  void submit(Job job) {
    std::unique_lock lock(m);
    if (backgroundMode == BackgroundMode::Inline) {
      lock.unlock();
      job.task();
      return;
    }
    background.push_back(std::move(job));
  }

  // Runs the oldest queued job (of `group` when given); false when there is none.
  bool runOneJob(const void* group = nullptr) {
    std::unique_lock lock(m);
    auto it = std::find_if(background.begin(), background.end(),
                           [group](const Job& j) { return !group || j.group == group; });
    if (it == background.end()) return false;
    Task task = std::move(it->task);
    background.erase(it);
    lock.unlock();
    task();
    return true;
  }
};

namespace {

using State = VirtualRuntime::State;

class VirtualSemaphore final : public Semaphore {
 public:
  VirtualSemaphore(std::weak_ptr<State> s, long value) : s_(std::move(s)), value_(value) {}

  bool wait(double timeoutSeconds) override {
    auto s = s_.lock();
    if (s) s->record("semaphore", timeoutSeconds);
    for (;;) {
      {
        std::lock_guard lock(m_);
        if (value_ > 0) {
          --value_;
          return true;
        }
      }
      // The job that would signal may be queued behind the test's stepping.
      if (s && s->onMainThread() && s->runOneJob()) continue;
      if (timeoutSeconds < 0) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return value_ > 0; });
        --value_;
        return true;
      }
      if (s) s->moveClock(timeoutSeconds);
      return false;
    }
  }

  void signal() override {
    std::lock_guard lock(m_);
    ++value_;
    cv_.notify_one();
  }

 private:
  std::weak_ptr<State> s_;
  std::mutex m_;
  std::condition_variable cv_;
  long value_;
};

class VirtualGroup final : public Group, public std::enable_shared_from_this<VirtualGroup> {
 public:
  explicit VirtualGroup(std::weak_ptr<State> s) : s_(std::move(s)) {}

  void enter() override {
    std::lock_guard lock(m_);
    ++count_;
  }

  void leave() override {
    std::vector<Task> due;
    {
      std::lock_guard lock(m_);
      // An unbalanced leave is ignored rather than letting the count go negative.
      if (count_ == 0) return;
      if (--count_ > 0) return;
      due.swap(notifies_);
      cv_.notify_all();
    }
    post(std::move(due));
  }

  void async(QoS, Task task) override {
    enter();
    auto self = shared_from_this();
    Task job = [self, task = std::move(task)] {
      task();
      self->leave();
    };
    if (auto s = s_.lock()) {
      s->submit({std::move(job), this});
    } else {
      job();
    }
  }

  bool wait(double timeoutSeconds) override {
    auto s = s_.lock();
    if (s) s->record("group", timeoutSeconds);
    for (;;) {
      {
        std::lock_guard lock(m_);
        if (count_ == 0) return true;
      }
      // Stepped jobs run here, this group's first, so a wait on the main thread never deadlocks.
      if (s && s->onMainThread() && (s->runOneJob(this) || s->runOneJob())) continue;
      if (timeoutSeconds < 0) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return count_ == 0; });
        return true;
      }
      if (s) s->moveClock(timeoutSeconds);
      return false;
    }
  }

  void notify(Task mainQueueTask) override {
    {
      std::lock_guard lock(m_);
      if (count_ > 0) {
        notifies_.push_back(std::move(mainQueueTask));
        return;
      }
    }
    std::vector<Task> due;
    due.push_back(std::move(mainQueueTask));
    post(std::move(due));
  }

 private:
  void post(std::vector<Task> tasks) {
    auto s = s_.lock();
    if (!s) return;
    for (auto& t : tasks) s->post(std::move(t));
  }

  std::weak_ptr<State> s_;
  std::mutex m_;
  std::condition_variable cv_;
  long count_ = 0;
  std::vector<Task> notifies_;
};

}  // namespace

VirtualRuntime::VirtualRuntime() : s_(std::make_shared<State>()) {}
VirtualRuntime::~VirtualRuntime() = default;

double VirtualRuntime::uptime() const { return s_->clock(); }
double VirtualRuntime::wallClock() const { return kWallEpoch + s_->clock(); }

void VirtualRuntime::sleep(double seconds) {
  s_->record("sleep", seconds);
  s_->moveClock(seconds);
}

bool VirtualRuntime::isMainThread() const { return s_->onMainThread(); }

void VirtualRuntime::async(Task task) { s_->post(std::move(task)); }

void VirtualRuntime::asyncFirst(Task task) { s_->postFirst(std::move(task)); }

void VirtualRuntime::after(double delaySeconds, Task task) {
  if (!(delaySeconds > 0)) {  // also NaN
    async(std::move(task));
    return;
  }
  std::lock_guard lock(s_->m);
  s_->schedule.addTask(s_->now + delaySeconds, std::move(task));
}

void VirtualRuntime::global(QoS, Task task) { s_->submit({std::move(task), nullptr}); }

void VirtualRuntime::syncMain(Task task) {
  if (s_->onMainThread()) {
    task();
    return;
  }
  // Blocks until the test drains the main queue.
  std::promise<void> done;
  auto finished = done.get_future();
  s_->post([&task, &done] {
    task();
    done.set_value();
  });
  finished.wait();
}

bool VirtualRuntime::endJobs(double) {
  s_->ending = true;
  runBackground();
  return true;
}

bool VirtualRuntime::ending() const { return s_->ending; }

std::shared_ptr<Group> VirtualRuntime::makeGroup() { return std::make_shared<VirtualGroup>(s_); }

std::shared_ptr<Semaphore> VirtualRuntime::makeSemaphore(long value) {
  return std::make_shared<VirtualSemaphore>(s_, value);
}

std::shared_ptr<Timer> VirtualRuntime::scheduleTimer(const TimerOptions& options,
                                                     std::function<void(Timer&)> callback) {
  std::lock_guard lock(s_->m);
  auto timer = std::make_shared<ScheduledTimer>(options, std::move(callback), s_->now);
  s_->schedule.addTimer(timer);
  return timer;
}

std::shared_ptr<FolderWatch> VirtualRuntime::watchFolder(const std::string& folder, Task onChange) {
  return s_->folders.add(folder, std::move(onChange));
}

void VirtualRuntime::runFor(double seconds, RunLoopMode mode) {
  double target;
  {
    std::lock_guard lock(s_->m);
    s_->modes.push_back(mode);
    target = s_->now + orZero(seconds);
  }
  s_->runUntil(target);
  std::lock_guard lock(s_->m);
  s_->modes.pop_back();
}

RunLoopMode VirtualRuntime::currentMode() const {
  std::lock_guard lock(s_->m);
  return s_->modeLocked();
}

void VirtualRuntime::advance(double seconds) { s_->runUntil(s_->clock() + orZero(seconds)); }

void VirtualRuntime::drain() { s_->runUntil(s_->clock()); }

void VirtualRuntime::setBackgroundMode(BackgroundMode mode) {
  std::lock_guard lock(s_->m);
  s_->backgroundMode = mode;
}

VirtualRuntime::BackgroundMode VirtualRuntime::backgroundMode() const {
  std::lock_guard lock(s_->m);
  return s_->backgroundMode;
}

int VirtualRuntime::runBackground() {
  int ran = 0;
  while (s_->runOneJob()) ++ran;
  return ran;
}

bool VirtualRuntime::runNextBackground() { return s_->runOneJob(); }

std::size_t VirtualRuntime::pendingBackground() const {
  std::lock_guard lock(s_->m);
  return s_->background.size();
}

std::size_t VirtualRuntime::pendingMainTasks() const {
  std::lock_guard lock(s_->m);
  return s_->ready.size() + s_->schedule.taskCount();
}

std::size_t VirtualRuntime::activeTimers() const {
  std::lock_guard lock(s_->m);
  return s_->schedule.timerCount();
}

std::vector<WaitRecord> VirtualRuntime::waits() const {
  std::lock_guard lock(s_->m);
  return s_->waits;
}

void VirtualRuntime::clearWaits() {
  std::lock_guard lock(s_->m);
  s_->waits.clear();
}

void VirtualRuntime::setWaitListener(std::function<void(double at, const char* kind, double seconds)> listener) {
  std::lock_guard lock(s_->m);
  s_->listener = std::move(listener);
}

}  // namespace platform
