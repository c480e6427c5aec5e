// candidate_pipeline.h: the gathering of the windows another feature offers as thumbnails (the
// hot-corner strip, the split assist's candidates), written once. The caller fixes on its thread
// what the gathering reads of shared state; then one job per window of the on-screen list (front to
// back) and, when the off-screen pass runs, one per window of the off-screen list (newest first)
// makes its record on a global queue; the records are put in strip order; one job per record takes
// its pictures. What differs between the gatherings is the feature's: which on-screen windows it
// considers, how one window's record is made and pictured, and how the steps end.
//
// Two ways to end: `gatherCandidatesBy` waits on the caller's thread for each step up to one
// deadline (a job that ends later is dropped, so a client that never answers costs only its own
// record); `startCandidates` returns at once, the last job of each step starting the next on the
// global queues (a busy main thread holds none of them), and hands the list to the main queue.
// Either way a gathering whose `current` says no (a newer one superseded it) stops its jobs, and a
// superseded `startCandidates` delivers nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/stacking/gathering_batch.h"
#include "core/stacking/strip_order.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"

namespace core {
class Model;
class OwnWindow;
}  // namespace core

namespace window_list {

// One of Zentile's own windows as the caller's thread saw it.
struct CandidateOwnWindow {
  std::uint32_t number = 0;
  const core::OwnWindow* window = nullptr;
  bool titled = false;
  bool minimized = false;
  std::string title;
  std::optional<double> date;  // last time it was key
};

// A window of the shared window list or one of Zentile's own, for the off-screen pass.
struct CandidateOffScreenEntry {
  std::int32_t pid = 0;
  std::int32_t number = 0;
  bool minimized = false;
  std::optional<double> date;  // last use
  platform::AXElement element;
  const core::OwnWindow* orvanWindow = nullptr;
};

// Zentile's own windows (main thread only).
std::vector<CandidateOwnWindow> candidateOwnWindows(core::Model& model);

// The off-screen pass's windows newest first (equal dates keep their order): those of `own` that
// have been key (as Zentile's, `orvanPID`), then the shared window list's, read under its lock.
std::vector<CandidateOffScreenEntry> candidateOffScreenEntries(core::Model& model, std::int32_t orvanPID,
                                                               const std::vector<CandidateOwnWindow>& own);

// Whether the on-screen pass may consider a window of the server's list: a live owner and number, a
// layer of 0 or 1 with `onlyNormal` (else 0 to 9), not transparent, and not the system's Stage
// Manager's own window (`skipWindowManagerOwner`, from system version 13).
bool candidateConsidersOnScreen(std::int32_t pid, std::int32_t layer, std::int32_t number, double alpha,
                                const std::string& owner, bool onlyNormal, bool skipWindowManagerOwner);

// Whether the off-screen pass runs: with Stage Manager off unless minimised and hidden windows are
// left out; with it on unless only the centre stage counts.
bool candidateOffScreenPassRuns(bool stageManager, bool excludeMinimizedOrHidden, bool onlyCenterStage);

// Whether an off-screen window stays: without Stage Manager only minimised windows (and those of
// hidden applications); with it every window unless minimised or hidden ones are left out. Zentile's
// own windows (`own`) are never hidden.
bool candidateOffScreenKeeps(bool own, bool stageManager, bool excludeMinimizedOrHidden, bool minimized, bool hidden);

// The last use of a window without one in its record, for the Stage Manager order: one of Zentile's
// own (`own`) from `ownWindows`, another from the shared window list (under its lock). With
// `ownFromSharedList` an own window that has never been key is looked up in the shared list too.
std::optional<double> candidateLastUse(core::Model& model, std::int32_t number, bool own,
                                       const std::vector<CandidateOwnWindow>& ownWindows, bool ownFromSharedList);

// What one gathering does its own way. `Record` offers the fields MyMethod::sortStripRecords reads
// and `orvanWindow`. The pointers point into what `holds` keeps alive (a late job may outlive the
// caller's wait).
template <class Record>
struct CandidateSteps {
  std::shared_ptr<const void> holds;
  core::Model* model = nullptr;
  const std::vector<platform::WindowInfo>* onScreen = nullptr;      // front to back
  const std::vector<CandidateOffScreenEntry>* offScreen = nullptr;  // newest first
  const std::vector<CandidateOwnWindow>* ownWindows = nullptr;
  std::int32_t orvanPID = 0;
  bool stageManager = false;
  std::function<bool(std::int64_t)> inSideStage;  // a window in Stage Manager's side strip
  // The on-screen pass: the windows the feature considers (Zentile's own need a title besides) and
  // the record of the one at an index (none: left out), given its own window and its stage.
  std::function<bool(const platform::WindowInfo&)> considersOnScreen;
  std::function<std::optional<Record>(std::size_t index, const CandidateOwnWindow* own, bool onCenterStage)>
      onScreenRecord;
  // The off-screen pass, for the windows not on screen (nor those `leavesOutOffScreen` names).
  bool offScreenPass = false;
  std::function<bool(std::uint32_t number)> leavesOutOffScreen;
  std::function<std::optional<Record>(std::size_t index)> offScreenRecord;
  // The order: with `stageOrder` the centre stage first and the latest use first (candidateLastUse
  // with `ownLastUseFromSharedList`); `invert` reverses it.
  bool stageOrder = false, invert = false, ownLastUseFromSharedList = false;
  // The picture step: what it reads made ready first, then the record at `index` of `count`
  // pictured. No `picture`: the records come back without pictures.
  std::function<void()> beforePictures;
  std::function<Record(std::size_t index, std::size_t count, Record record)> picture;
  // False once a newer gathering superseded this one; empty: never.
  std::function<bool()> current;
};

// The steps filled from what every feature's gathering input carries: the windows on and off
// screen, Zentile's own, the Stage Manager facts and the order they give; the feature adds its
// passes, records and pictures. `in` outlives the gathering (`holds` keeps it).
template <class Record, class Input>
std::shared_ptr<CandidateSteps<Record>> candidateStepsFrom(core::Model& model, std::shared_ptr<const void> holds,
                                                           const Input& in) {
  auto steps = std::make_shared<CandidateSteps<Record>>();
  steps->holds = std::move(holds);
  steps->model = &model;
  steps->onScreen = &in.onScreen;
  steps->offScreen = &in.offScreen;
  steps->ownWindows = &in.ownWindows;
  steps->orvanPID = in.orvanPID;
  steps->stageManager = in.stageManager;
  steps->inSideStage = [&in](std::int64_t n) {
    using Number = typename std::decay_t<decltype(in.sideStageWindows)>::key_type;
    return in.sideStageWindows.count(static_cast<Number>(n)) != 0;
  };
  steps->stageOrder = in.stageManager && !in.filters.onlyWindowOnCenterStage;
  return steps;
}

template <class Record>
struct CandidateGathering {
  std::vector<Record> records;  // in order, pictured
  bool complete = true;         // every job ended within the wait
};

namespace candidate_pipeline {

template <class Record>
bool isCurrent(const CandidateSteps<Record>& steps) {
  return !steps.current || steps.current();
}

// The jobs of one step on the user-interactive global queue, their results kept under a lock. Ended
// by the caller's wait (`waited`: the jobs run in the batch's group), or by the last job
// (`chained`: `then` gets the results on that job's thread; on the closing thread without any).
template <class Result>
class Jobs : public std::enable_shared_from_this<Jobs<Result>> {
 public:
  using Job = std::function<std::optional<Result>()>;
  static std::shared_ptr<Jobs> waited() { return std::shared_ptr<Jobs>(new Jobs({})); }
  static std::shared_ptr<Jobs> chained(std::function<void(std::vector<Result>)> then) {
    return std::shared_ptr<Jobs>(new Jobs(std::move(then)));
  }
  void add(Job job) {
    if (!then_) {
      batch_->async([batch = batch_, job = std::move(job)] {
        if (auto r = job()) batch->append(std::move(*r));
      });
      return;
    }
    pending_.fetch_add(1);
    platform::runtime().global(platform::QoS::UserInteractive, [self = this->shared_from_this(), job = std::move(job)] {
      if (auto r = job()) self->batch_->append(std::move(*r));
      self->leave();
    });
  }
  std::vector<Result> takeBy(double deadline, bool* complete) { return batch_->takeBy(deadline, complete); }
  // Every job added (chained).
  void close() { leave(); }

 private:
  explicit Jobs(std::function<void(std::vector<Result>)> then)
      : then_(std::move(then)), batch_(core::GatheringBatch<Result>::make()) {}
  void leave() {
    if (pending_.fetch_sub(1) == 1) then_(batch_->take());
  }
  std::function<void(std::vector<Result>)> then_;
  std::shared_ptr<core::GatheringBatch<Result>> batch_;
  std::atomic<long> pending_{1};
};

// Starts one record job per window either pass offers.
template <class Record>
void addRecordJobs(const std::shared_ptr<const CandidateSteps<Record>>& s, Jobs<Record>& jobs) {
  const CandidateSteps<Record>& steps = *s;
  const std::vector<platform::WindowInfo>& onScreen = *steps.onScreen;
  for (std::size_t i = 0; i < onScreen.size(); ++i) {
    const platform::WindowInfo& w = onScreen[i];
    if (!steps.considersOnScreen(w)) continue;
    const CandidateOwnWindow* own = nullptr;
    if (w.ownerPid == steps.orvanPID) {
      for (const CandidateOwnWindow& o : *steps.ownWindows)
        if (o.number == w.number) own = &o;
      if (!own || !own->titled || !own->window) continue;
    }
    const bool onCenterStage =
        !(steps.stageManager && w.layer == 0) ||
        candidateOnCenterStage(platform::windowServer(), static_cast<std::int32_t>(w.number), steps.inSideStage);
    jobs.add([s, i, own, onCenterStage]() -> std::optional<Record> {
      if (!isCurrent(*s)) return std::nullopt;
      return s->onScreenRecord(i, own, onCenterStage);
    });
  }
  if (!steps.offScreenPass) return;
  std::set<std::uint32_t> onScreenNumbers;
  for (const platform::WindowInfo& w : onScreen)
    if (w.number > 0) onScreenNumbers.insert(w.number);
  const std::vector<CandidateOffScreenEntry>& offScreen = *steps.offScreen;
  for (std::size_t j = 0; j < offScreen.size(); ++j) {
    const CandidateOffScreenEntry& e = offScreen[j];
    const auto n = static_cast<std::uint32_t>(e.number);
    if (e.pid <= 0 || e.number <= 0 || onScreenNumbers.count(n) != 0 ||
        (steps.leavesOutOffScreen && steps.leavesOutOffScreen(n)))
      continue;
    jobs.add([s, j]() -> std::optional<Record> {
      if (!isCurrent(*s)) return std::nullopt;
      return s->offScreenRecord(j);
    });
  }
}

template <class Record>
void order(const CandidateSteps<Record>& steps, std::vector<Record>& records) {
  if (steps.stageOrder)
    for (Record& r : records)
      if (!r.onCenterStage && !r.countDate)
        r.countDate = candidateLastUse(*steps.model, r.number, r.orvanWindow != nullptr, *steps.ownWindows,
                                       steps.ownLastUseFromSharedList);
  MyMethod::sortStripRecords(records, steps.stageOrder, steps.invert);
}

template <class Record>
using Pictured = std::pair<std::size_t, Record>;

// Starts one picture job per record (a copy: the caller keeps the record itself).
template <class Record>
void addPictureJobs(const std::shared_ptr<const CandidateSteps<Record>>& s, const std::vector<Record>& records,
                    Jobs<Pictured<Record>>& jobs) {
  const std::size_t count = records.size();
  for (std::size_t p = 0; p < count; ++p)
    jobs.add([s, p, count, record = records[p]]() -> std::optional<Pictured<Record>> {
      if (!isCurrent(*s)) return std::nullopt;
      return Pictured<Record>{p, s->picture(p, count, record)};
    });
}

}  // namespace candidate_pipeline

// Runs one gathering on the caller's thread and returns within `deadline` (runtime uptime) plus the
// caller's own work.
template <class Record>
CandidateGathering<Record> gatherCandidatesBy(std::shared_ptr<const CandidateSteps<Record>> steps, double deadline) {
  namespace cp = candidate_pipeline;
  CandidateGathering<Record> out;
  auto records = cp::Jobs<Record>::waited();
  cp::addRecordJobs(steps, *records);
  out.records = records->takeBy(deadline, &out.complete);
  if (out.records.empty()) return out;
  cp::order(*steps, out.records);
  if (!steps->picture) return out;
  if (steps->beforePictures) steps->beforePictures();
  auto pictures = cp::Jobs<cp::Pictured<Record>>::waited();
  cp::addPictureJobs(steps, out.records, *pictures);
  bool complete = true;
  for (cp::Pictured<Record>& pictured : pictures->takeBy(deadline, &complete))
    out.records[pictured.first] = std::move(pictured.second);
  out.complete = out.complete && complete;
  return out;
}

// Starts one gathering and returns at once. `done` runs on the main queue with the records in order
// once the last picture is taken, unless `current` no longer holds by then.
template <class Record>
void startCandidates(std::shared_ptr<const CandidateSteps<Record>> steps,
                     std::function<void(std::vector<Record>)> done) {
  namespace cp = candidate_pipeline;
  auto deliver = [steps, done = std::move(done)](std::vector<Record> records) {
    platform::runtime().async([steps, done, records = std::move(records)]() mutable {
      if (cp::isCurrent(*steps)) done(std::move(records));
    });
  };
  auto records = cp::Jobs<Record>::chained([steps, deliver](std::vector<Record> found) {
    // The order and the picture step start from a global queue of their own: what they read first
    // (the held displays) waits for the server's copy.
    platform::runtime().global(platform::QoS::UserInteractive, [steps, deliver, found = std::move(found)]() mutable {
      if (!cp::isCurrent(*steps)) return;
      if (found.empty() || !steps->picture) {
        if (!found.empty()) cp::order(*steps, found);
        deliver(std::move(found));
        return;
      }
      cp::order(*steps, found);
      if (steps->beforePictures) steps->beforePictures();
      auto ordered = std::make_shared<std::vector<Record>>(std::move(found));
      auto pictures =
          cp::Jobs<cp::Pictured<Record>>::chained([ordered, deliver](std::vector<cp::Pictured<Record>> taken) {
            for (cp::Pictured<Record>& pictured : taken) (*ordered)[pictured.first] = std::move(pictured.second);
            deliver(std::move(*ordered));
          });
      cp::addPictureJobs(steps, *ordered, *pictures);
      pictures->close();
    });
  });
  cp::addRecordJobs(steps, *records);
  records->close();
}

}  // namespace window_list
