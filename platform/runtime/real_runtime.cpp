#include "platform/runtime/real_runtime.h"

#include <sys/prctl.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <optional>

#include "platform/platform_log.h"
#include "platform/runtime/default_runtime.h"

namespace platform {

namespace {

double readClock(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The most questions to other programs waiting at once.
constexpr int kAskThreads = 32;

int priorityOf(QoS qos) {
  switch (qos) {
    case QoS::UserInteractive: return 4;
    case QoS::UserInitiated: return 3;
    case QoS::Default: return 2;
    case QoS::Utility: return 1;
    case QoS::Background: return 0;
  }
  return 2;
}

// Sleeps until `end`. A relative sleep ends a little past its time twice over: the time taken to
// start it is added, and the kernel may defer the wake-up by the thread's timer slack (50 us by
// default) to group it with others. An absolute deadline with the slack lowered for the pause still
// ends as late as the core takes to wake from idle (40-80 us here): the sleep ends that much early
// and the clock is watched to the end (`watchEnd`). The slack is put back after. (The steady clock
// is CLOCK_MONOTONIC here.)
void sleepUntil(std::chrono::steady_clock::time_point end, bool watchEnd) {
  using Clock = std::chrono::steady_clock;
  const auto kWakeUp = watchEnd ? std::chrono::microseconds(80) : std::chrono::microseconds(0);
  if (end - Clock::now() > kWakeUp) {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>((end - kWakeUp).time_since_epoch()).count();
    const timespec deadline{static_cast<time_t>(since / 1000000000), static_cast<long>(since % 1000000000)};
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    const bool lowered = slack > 1 && prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
    if (lowered) prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack), 0, 0, 0);
  }
  while (Clock::now() < end) {}
}

// Whole milliseconds, rounded up so that a wake-up never comes before the item is due.
int millisecondsUntil(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  return static_cast<int>(std::min(std::ceil(seconds * 1000.0), static_cast<double>(INT_MAX)));
}

// Cleared on the pool's threads while they run a job. It starts set so that it lies in the
// initialised thread-local data: a zero-filled thread-local alone at the head of a program's
// read-only-after-relocation segment can leave that segment starting on a page GNU ld (2.40) did
// not map, and the program then fails to load ("cannot apply additional memory protection").
thread_local bool tlsOutsidePoolJob = true;

}  // namespace

QThreadPool& jobPool() {
  // Not Qt's global pool: its raster engine hands that pool the spans of a large fill and waits,
  // and a panel drawn while an opening's jobs held every thread there waited for them.
  static auto* pool = new QThreadPool;
  return *pool;
}

// A call a pool job waits on, run on the main thread.
struct MainCall {
  Task task;
  bool done = false;
};

// The jobs handed to the pools and not ended yet, and the main-thread calls they wait on: the end
// of the program waits for the jobs and runs those calls meanwhile.
struct PoolJobs : std::enable_shared_from_this<PoolJobs> {
  std::mutex m;
  std::condition_variable changed;
  long running = 0;
  std::deque<std::shared_ptr<MainCall>> mainCalls;
  // Set once the end has waited for every job: a job asked for later (by a destructor) runs on
  // its caller, since what it would use is being taken down.
  std::atomic<bool> drained = false;

  // Wraps `task` as a counted job; false when it ran on the caller instead.
  std::optional<std::function<void()>> counted(Task task) {
    if (drained.load(std::memory_order_acquire)) {
      task();
      return std::nullopt;
    }
    {
      std::lock_guard lock(m);
      ++running;
    }
    // The job keeps the count alive: a runtime taken down while it runs must not free it under it.
    return [self = shared_from_this(), task = std::move(task)]() mutable {
      {
        Task run = std::move(task);
        run();
      }  // what the job holds goes with it, before it counts as ended
      std::lock_guard lock(self->m);
      --self->running;
      self->changed.notify_all();
    };
  }

  // Runs the waiting main-thread calls; `lock` holds `m`.
  void runMainCalls(std::unique_lock<std::mutex>& lock) {
    while (!mainCalls.empty()) {
      std::shared_ptr<MainCall> call = std::move(mainCalls.front());
      mainCalls.pop_front();
      lock.unlock();
      call->task();
      call->task = nullptr;
      lock.lock();
      call->done = true;
      changed.notify_all();
    }
  }
};

namespace {

void startPoolJob(PoolJobs& jobs, Task task, int priority) {
  auto job = jobs.counted(std::move(task));
  if (!job) return;
  jobPool().start(
      [job = std::move(*job)]() mutable {
        tlsOutsidePoolJob = false;
        job();
        tlsOutsidePoolJob = true;
      },
      priority);
}

// A pool job that blocks on another job gives its place in the pool up while it waits, so the
// pool stays at one thread per core yet a job that waits on a job queued behind it never
// deadlocks: the pool grows only by the jobs blocked in such a wait.
class PoolWait {
 public:
  PoolWait() : released_(!tlsOutsidePoolJob) {
    if (released_) jobPool().releaseThread();
  }
  ~PoolWait() {
    if (released_) jobPool().reserveThread();
  }
  PoolWait(const PoolWait&) = delete;
  PoolWait& operator=(const PoolWait&) = delete;

 private:
  bool released_;
};

void postToApplication(Task task) {
  if (auto* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
  }
}

class RealSemaphore final : public Semaphore {
 public:
  explicit RealSemaphore(long value) : value_(value) {}

  bool wait(double timeoutSeconds) override {
    std::unique_lock lock(m_);
    auto ready = [this] { return value_ > 0; };
    std::optional<PoolWait> blocked;
    if (!ready() && timeoutSeconds != 0) {
      lock.unlock();
      blocked.emplace();
      lock.lock();
    }
    if (timeoutSeconds < 0) {
      cv_.wait(lock, ready);
    } else if (!cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), ready)) {
      return false;
    }
    --value_;
    return true;
  }

  void signal() override {
    std::lock_guard lock(m_);
    ++value_;
    cv_.notify_one();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  long value_;
};

class RealGroup final : public Group, public std::enable_shared_from_this<RealGroup> {
 public:
  explicit RealGroup(std::shared_ptr<PoolJobs> jobs) : jobs_(std::move(jobs)) {}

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
    for (auto& t : due) postToApplication(std::move(t));
  }

  void async(QoS qos, Task task) override {
    enter();
    auto self = shared_from_this();
    startPoolJob(
        *jobs_,
        [self, task = std::move(task)] {
          task();
          self->leave();
        },
        priorityOf(qos));
  }

  bool wait(double timeoutSeconds) override {
    std::unique_lock lock(m_);
    auto empty = [this] { return count_ == 0; };
    std::optional<PoolWait> blocked;
    if (!empty() && timeoutSeconds != 0) {
      lock.unlock();
      blocked.emplace();
      lock.lock();
    }
    if (timeoutSeconds < 0) {
      cv_.wait(lock, empty);
      return true;
    }
    return cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), empty);
  }

  void notify(Task mainQueueTask) override {
    {
      std::lock_guard lock(m_);
      if (count_ > 0) {
        notifies_.push_back(std::move(mainQueueTask));
        return;
      }
    }
    postToApplication(std::move(mainQueueTask));
  }

 private:
  std::shared_ptr<PoolJobs> jobs_;
  std::mutex m_;
  std::condition_variable cv_;
  long count_ = 0;
  std::vector<Task> notifies_;
};

}  // namespace

namespace {

// A main-queue task posted as an event of its own, so that it can carry a priority.
class RealFirstTaskEvent final : public QEvent {
 public:
  static QEvent::Type kind() {
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }
  explicit RealFirstTaskEvent(Task t) : QEvent(kind()), task(std::move(t)) {}
  Task task;
};

// The runtime's object on the main thread: queued calls, and the tasks sent ahead of them.
class RealRuntimeContext final : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == RealFirstTaskEvent::kind()) {
      if (auto* first = static_cast<RealFirstTaskEvent*>(e); first->task) first->task();
      return true;
    }
    return QObject::event(e);
  }
};

}  // namespace

RealRuntime::RealRuntime() : jobs_(std::make_shared<PoolJobs>()), context_(std::make_unique<RealRuntimeContext>()) {
  auto* app = QCoreApplication::instance();
  mainThread_ = app ? app->thread() : QThread::currentThread();
  wake_ = new QTimer(context_.get());
  wake_->setSingleShot(true);
  wake_->setTimerType(Qt::PreciseTimer);
  // The wake-up only posts the work: a QTimer is not re-entered while its own handler runs, so a
  // nested pass started from a due item would otherwise never wake up.
  QObject::connect(wake_, &QTimer::timeout, context_.get(), [this] {
    {
      std::lock_guard lock(m_);
      if (runDuePosted_) return;
      runDuePosted_ = true;
    }
    QMetaObject::invokeMethod(
        context_.get(), [this] { runDue(); }, Qt::QueuedConnection);
  });
  // Without an application there is no loop to tell of readable descriptors: no folder watches then.
  if (folders_.fd() >= 0 && app) {
    foldersReadable_ = true;
    auto* readable = new QSocketNotifier(folders_.fd(), QSocketNotifier::Read, context_.get());
    QObject::connect(readable, &QSocketNotifier::activated, context_.get(), [this] { folders_.dispatch(); });
  }
  if (QThread::currentThread() != mainThread_) context_->moveToThread(mainThread_);
  // One thread per core (Qt's default); jobs that block on other jobs lend their place out (PoolWait).
  // Its threads stay once made: left to end after Qt's 30 idle seconds, every opening after a rest
  // made them anew before its readers could run, which on a busy machine held a window list's map
  // back by milliseconds; kept, they cost a few pages of stack each.
  jobPool().setExpiryTimeout(-1);
  // The toolkit's drawing threads too: made anew after a rest, each first fill would wait for them.
  QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

RealRuntime::~RealRuntime() = default;

Runtime& defaultRuntime() {
  static RealRuntime* real = new RealRuntime;
  return *real;
}

double RealRuntime::uptime() const { return readClock(CLOCK_MONOTONIC); }
double RealRuntime::wallClock() const { return readClock(CLOCK_REALTIME); }

void RealRuntime::sleep(double seconds) {
  if (!(seconds > 0)) return;
  PoolWait blocked;
  const double start = uptime();
  sleepUntil(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(seconds)),
             true);
  // The pauses the program makes on purpose, for timing what it adds to them, how long each really
  // took and when it ended (on the monotonic clock, as another process reads it).
  const double end = uptime();
  qCDebug(lcPlatform).nospace() << "waited " << seconds << " s; slept " << end - start << " s; ended "
                                << qSetRealNumberPrecision(17) << end;
}

bool RealRuntime::isMainThread() const { return QThread::currentThread() == mainThread_; }

void RealRuntime::async(Task task) {
  // A task sent first meanwhile runs before this one starts (see asyncFirst).
  QMetaObject::invokeMethod(
      context_.get(),
      [this, task = std::move(task)] {
        runFirstTasks();
        task();
      },
      Qt::QueuedConnection);
}

void RealRuntime::asyncFirst(Task task) {
  {
    std::lock_guard lock(firstMutex_);
    firstTasks_.push_back(std::move(task));
    firstWaiting_.store(true, std::memory_order_release);
  }
  // Qt delivers a posted event of high priority before the normal ones already waiting, but one
  // posted while Qt delivers a batch of them goes behind that whole batch (a burst of work queues
  // many): the next main-queue task runs the tasks sent first before itself, whichever comes first.
  QCoreApplication::postEvent(context_.get(), new RealFirstTaskEvent([this] { runFirstTasks(); }),
                              Qt::HighEventPriority);
}

void RealRuntime::runFirstTasks() {
  while (firstWaiting_.load(std::memory_order_acquire)) {
    Task next;
    {
      std::lock_guard lock(firstMutex_);
      if (firstTasks_.empty()) {
        firstWaiting_.store(false, std::memory_order_release);
        return;
      }
      next = std::move(firstTasks_.front());
      firstTasks_.pop_front();
    }
    next();
  }
}

void RealRuntime::after(double delaySeconds, Task task) {
  if (!(delaySeconds > 0)) {  // also NaN
    async(std::move(task));
    return;
  }
  {
    std::lock_guard lock(m_);
    schedule_.addTask(uptime() + delaySeconds, std::move(task));
  }
  requestRearm();
}

void RealRuntime::global(QoS qos, Task task) { startPoolJob(*jobs_, std::move(task), priorityOf(qos)); }

void RealRuntime::askOther(Task task) {
  // Each question that waits holds one of these threads, never one of the global pool's one per
  // core; the bound only keeps a burst of questions to a hung program from making threads without
  // end (the rest queue until the time-outs free some).
  std::call_once(askPoolMade_, [this] {
    askPool_ = std::make_unique<QThreadPool>();
    askPool_->setMaxThreadCount(kAskThreads);
  });
  if (auto job = jobs_->counted(std::move(task))) askPool_->start(std::move(*job));
}

void RealRuntime::syncMain(Task task) {
  if (isMainThread()) {
    task();
    return;
  }
  PoolWait blocked;
  // Queued where the end of the program finds it too: it runs the calls its jobs wait on.
  auto call = std::make_shared<MainCall>();
  call->task = std::move(task);
  {
    std::lock_guard lock(jobs_->m);
    jobs_->mainCalls.push_back(call);
    jobs_->changed.notify_all();
  }
  QMetaObject::invokeMethod(
      context_.get(),
      [jobs = jobs_] {
        std::unique_lock lock(jobs->m);
        jobs->runMainCalls(lock);
      },
      Qt::QueuedConnection);
  std::unique_lock lock(jobs_->m);
  jobs_->changed.wait(lock, [&] { return call->done; });
}

bool RealRuntime::endJobs(double waitSeconds) {
  ending_.store(true, std::memory_order_release);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(std::max(waitSeconds, 0.0)));
  std::unique_lock lock(jobs_->m);
  for (;;) {
    jobs_->runMainCalls(lock);
    if (jobs_->running == 0) {
      jobs_->drained.store(true, std::memory_order_release);
      return true;
    }
    if (!jobs_->changed.wait_until(lock, deadline, [&] { return jobs_->running == 0 || !jobs_->mainCalls.empty(); }))
      return false;
  }
}

bool RealRuntime::ending() const { return ending_.load(std::memory_order_acquire); }

std::shared_ptr<Group> RealRuntime::makeGroup() { return std::make_shared<RealGroup>(jobs_); }

std::shared_ptr<Semaphore> RealRuntime::makeSemaphore(long value) { return std::make_shared<RealSemaphore>(value); }

std::shared_ptr<Timer> RealRuntime::scheduleTimer(const TimerOptions& options, std::function<void(Timer&)> callback) {
  auto timer = std::make_shared<ScheduledTimer>(options, std::move(callback), uptime());
  {
    std::lock_guard lock(m_);
    schedule_.addTimer(timer);
  }
  requestRearm();
  return timer;
}

std::shared_ptr<FolderWatch> RealRuntime::watchFolder(const std::string& folder, Task onChange) {
  if (!foldersReadable_) return nullptr;
  return folders_.add(folder, std::move(onChange));
}

void RealRuntime::runFor(double seconds, RunLoopMode mode) {
  if (!isMainThread()) {
    sleep(seconds);
    return;
  }
  {
    std::lock_guard lock(m_);
    modes_.push_back(mode);
  }
  const double start = uptime();
  rearm();
  {
    // The event loop's timers wake on whole milliseconds and often one past their time (a 0.01 s
    // wait took 11 ms): the loop ends a millisecond early and is turned by hand to the end itself.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(std::max(seconds, 0.0)));
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(std::max(millisecondsUntil(seconds) - 1, 0));
    loop.exec();
    while (Clock::now() < end) {
      loop.processEvents(QEventLoop::AllEvents);
      // Events may come meanwhile: slices of the wait, none watched to its end.
      sleepUntil(std::min<Clock::time_point>(end, Clock::now() + std::chrono::microseconds(100)), false);
    }
  }
  {
    std::lock_guard lock(m_);
    modes_.pop_back();
  }
  rearm();
  const double end = uptime();
  qCDebug(lcPlatform).nospace() << "waited " << seconds << " s; slept " << end - start << " s; ended "
                                << qSetRealNumberPrecision(17) << end;
}

RunLoopMode RealRuntime::currentMode() const {
  std::lock_guard lock(m_);
  return modes_.empty() ? RunLoopMode::Default : modes_.back();
}

void RealRuntime::rearm() {
  std::optional<double> next;
  double now;
  {
    std::lock_guard lock(m_);
    now = uptime();
    next = schedule_.nextTime(now, modes_.empty() ? RunLoopMode::Default : modes_.back());
  }
  if (!next) {
    wake_->stop();
    return;
  }
  wake_->start(millisecondsUntil(*next - now));
}

void RealRuntime::requestRearm() {
  if (isMainThread()) {
    rearm();
  } else {
    QMetaObject::invokeMethod(
        context_.get(), [this] { rearm(); }, Qt::QueuedConnection);
  }
}

void RealRuntime::runDue() {
  {
    std::lock_guard lock(m_);
    runDuePosted_ = false;
  }
  for (;;) {
    std::optional<TimerSchedule::Item> item;
    {
      std::lock_guard lock(m_);
      const double now = uptime();
      item = schedule_.popNext(now, now, modes_.empty() ? RunLoopMode::Default : modes_.back());
    }
    if (!item) break;
    if (item->timer) {
      item->timer->fire();
    } else {
      item->task();
    }
  }
  rearm();
}

}  // namespace platform
