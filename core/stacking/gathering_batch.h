// gathering_batch.h: records gathered by jobs on the global queues, one job per window, for the
// strips of window thumbnails (the split assist's list, the hot corners' strip). Each job appends
// its record under the batch's lock. The gatherer either waits for the jobs a bounded time and takes
// what has come (a job that ends later finds the batch taken and its record is dropped, so a client
// that never answers costs its own record, not the gatherer's time), or is told on the main queue
// once the last job has ended.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/runtime.h"

namespace core {

template <class Record>
class GatheringBatch {
 public:
  static std::shared_ptr<GatheringBatch> make() { return std::shared_ptr<GatheringBatch>(new GatheringBatch()); }

  // Runs `job` on the user-interactive global queue as a member of the batch.
  void async(std::function<void()> job) { group_->async(platform::QoS::UserInteractive, std::move(job)); }

  // Adds a record; false (the record dropped) once the batch was taken.
  bool append(Record record) {
    lock_->wait();
    const bool open = !taken_;
    if (open) records_.push_back(std::move(record));
    lock_->signal();
    return open;
  }
  bool taken() {
    lock_->wait();
    const bool t = taken_;
    lock_->signal();
    return t;
  }

  // Waits until every job has ended or `deadline` (runtime uptime, seconds) has passed, then takes
  // the records. `complete` tells whether every job had ended.
  std::vector<Record> takeBy(double deadline, bool* complete = nullptr) {
    const double left = deadline - platform::runtime().uptime();
    const bool all = group_->wait(left > 0 ? left : 0);
    if (complete) *complete = all;
    return take();
  }

  // Takes the records without waiting; later appends are dropped.
  std::vector<Record> take() {
    lock_->wait();
    taken_ = true;
    std::vector<Record> out = std::move(records_);
    records_.clear();
    lock_->signal();
    return out;
  }

  // Once every job has ended, `task` runs on the main queue.
  void notify(std::function<void()> task) { group_->notify(std::move(task)); }

 private:
  GatheringBatch() : group_(platform::runtime().makeGroup()), lock_(platform::runtime().makeSemaphore(1)) {}

  std::shared_ptr<platform::Group> group_;
  std::shared_ptr<platform::Semaphore> lock_;
  bool taken_ = false;
  std::vector<Record> records_;
};

}  // namespace core
