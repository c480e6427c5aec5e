#include "features/window_list/gathering/candidate_pipeline.h"

#include <algorithm>

#include "core/model/model.h"
#include "core/model/own_window.h"

namespace window_list {

std::vector<CandidateOwnWindow> candidateOwnWindows(core::Model& model) {
  std::vector<CandidateOwnWindow> out;
  for (const core::OwnWindowEntry& e : model.orvanWindowListArray()) {
    if (!e.orvanWindow) continue;
    const core::OwnWindowListTraits traits = e.orvanWindow->windowListTraits();
    CandidateOwnWindow own;
    own.number = e.number;
    own.window = e.orvanWindow;
    own.titled = traits.title.has_value();
    own.minimized = e.orvanWindow->isMiniaturized();
    own.title = traits.title.value_or("");
    if (e.keyDate > 0) own.date = e.keyDate;
    out.push_back(std::move(own));
  }
  return out;
}

std::vector<CandidateOffScreenEntry> candidateOffScreenEntries(core::Model& model, std::int32_t orvanPID,
                                                               const std::vector<CandidateOwnWindow>& own) {
  std::vector<CandidateOffScreenEntry> out;
  for (const CandidateOwnWindow& o : own)
    if (o.number > 0 && o.date)
      out.push_back(
          CandidateOffScreenEntry{orvanPID, static_cast<std::int32_t>(o.number), o.minimized, o.date, {}, o.window});
  {
    core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
    for (const core::WindowEntry& e : model.mutableWindowListArray())
      out.push_back(
          CandidateOffScreenEntry{e.pid, static_cast<std::int32_t>(e.number), e.minimized, e.date, e.element, nullptr});
  }
  std::stable_sort(out.begin(), out.end(), [](const CandidateOffScreenEntry& a, const CandidateOffScreenEntry& b) {
    return a.date.value_or(0) > b.date.value_or(0);
  });
  return out;
}

bool candidateConsidersOnScreen(std::int32_t pid, std::int32_t layer, std::int32_t number, double alpha,
                                const std::string& owner, bool onlyNormal, bool skipWindowManagerOwner) {
  if (pid <= 0 || layer < 0 || layer > (onlyNormal ? 1 : 9) || number <= 0 || !(alpha > 0)) return false;
  return !(skipWindowManagerOwner && owner == "WindowManager");
}

bool candidateOffScreenPassRuns(bool stageManager, bool excludeMinimizedOrHidden, bool onlyCenterStage) {
  if (!stageManager) return !excludeMinimizedOrHidden;
  return !onlyCenterStage;
}

bool candidateOffScreenKeeps(bool own, bool stageManager, bool excludeMinimizedOrHidden, bool minimized, bool hidden) {
  if (own) hidden = false;
  if (stageManager) return !(excludeMinimizedOrHidden && (minimized || hidden));
  return minimized || hidden;
}

std::optional<double> candidateLastUse(core::Model& model, std::int32_t number, bool own,
                                       const std::vector<CandidateOwnWindow>& ownWindows, bool ownFromSharedList) {
  if (own) {
    std::optional<double> date;
    for (const CandidateOwnWindow& o : ownWindows)
      if (static_cast<std::int32_t>(o.number) == number && o.date) date = o.date;
    if (date || !ownFromSharedList) return date;
  }
  core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
  for (const core::WindowEntry& e : model.mutableWindowListArray())
    if (static_cast<std::int32_t>(e.number) == number) return e.date;
  return std::nullopt;
}

}  // namespace window_list
