#include "features/hot_corners/spaces/space_stepping.h"

#include <algorithm>

#include "core/spaces/space_types.h"

namespace hot_corners {

namespace {

using MyMethod::ManagedSpaceRecord;

std::int64_t positionOf(const std::vector<ManagedSpaceRecord>& list, std::int64_t id) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].id64 == id) return static_cast<std::int64_t>(i);
  return -1;
}

// The current space: with separate spaces the current one of the display under the pointer,
// else the first current id the window server gave.
std::optional<std::int64_t> currentSpace(const SpaceStepFacts& f) {
  if (f.separate) return MyMethod::currentSpaceOfDisplay(f.records, f.pointerDisplayID);
  if (f.currentIds.empty()) return std::nullopt;
  return f.currentIds.front();
}

// The spaces of the display set holding `id`, in record order.
std::vector<ManagedSpaceRecord> displaySpaces(const std::vector<ManagedSpaceRecord>& records, std::int64_t id) {
  std::vector<ManagedSpaceRecord> out;
  const auto it = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.id64 == id; });
  if (it == records.end() || it->displayIdentifier.empty() || it->displayIdentifier == "(null)") return out;
  for (const ManagedSpaceRecord& r : records)
    if (r.displayIdentifier == it->displayIdentifier) out.push_back(r);
  return out;
}

}  // namespace

std::optional<std::int64_t> jumpDesktopCount(std::int64_t tag) {
  if (tag >= 0 && tag <= 3) return tag + 2;
  return std::nullopt;
}

SpaceStepPlan planSpaceStep(const SpaceStepState& st, const SpaceStepFacts& f, bool right, bool jump) {
  SpaceStepPlan plan;
  if (jump) {
    if (!f.settled) return plan;
    const auto current = currentSpace(f);
    if (!current) return plan;
    std::vector<ManagedSpaceRecord> list;
    for (const ManagedSpaceRecord& r : displaySpaces(f.records, *current))
      if (r.type != MyMethod::kSpaceTypeUnlisted && r.type <= MyMethod::kSpaceTypeTiled) list.push_back(r);
    const std::int64_t c = positionOf(list, *current);
    const auto n = static_cast<std::int64_t>(list.size());
    if (n < 2 || c < 0) return plan;
    std::int64_t t = 0;
    if (const auto count = jumpDesktopCount(f.jumpNumber)) t = right ? c + *count : c - *count;
    else t = right ? n - 1 : 0;
    t = std::clamp<std::int64_t>(t, 0, n - 1);
    plan.offers.push_back(list[static_cast<std::size_t>(t)]);
    return plan;
  }

  if (f.records.size() < 2) return plan;
  bool settled = f.settled;
  std::int64_t current = 0;
  if (const auto c = currentSpace(f)) current = *c;
  else settled = false;
  const std::vector<ManagedSpaceRecord> list = f.separate ? displaySpaces(f.records, current) : f.records;
  const auto n = static_cast<std::int64_t>(list.size());
  if (n < 2) return plan;

  if (!settled) {
    // The last switch is still under way: step on from where it went.
    const std::int64_t k = st.spaceChangeSpaceIndex;
    if (k < 0 || k >= n) return plan;
    if (!right && k > 0 && st.beforeSpaceChangeSpaceIndex != 0) {
      plan.offers.push_back(list[static_cast<std::size_t>(k - 1)]);
      plan.indexIfMoved = k - 1;
    } else if (right && k + 1 < n && st.beforeSpaceChangeSpaceIndex != n - 1) {
      plan.offers.push_back(list[static_cast<std::size_t>(k + 1)]);
      plan.indexIfMoved = k + 1;
    }
    return plan;
  }

  const bool atEnd = right ? current == list.back().id64 : current == list.front().id64;
  if (atEnd) {
    // A fresh scroll (not the same scroll's next step in this direction) wraps to the other end,
    // offering the spaces from there back toward this one until one can be reached.
    const bool fresh = right ? st.spaceChangeNextState <= 0 : st.spaceChangeNextState >= 0;
    if (fresh && f.cycle) {
      if (right)
        for (std::int64_t i = 0; i <= n - 2; ++i) plan.offers.push_back(list[static_cast<std::size_t>(i)]);
      else
        for (std::int64_t i = n - 1; i >= 1; --i) plan.offers.push_back(list[static_cast<std::size_t>(i)]);
    }
    plan.forget = true;
    return plan;
  }
  const std::int64_t p = positionOf(list, current);
  if (p < 0) return plan;
  const std::int64_t target = right ? p + 1 : p - 1;
  plan.offers.push_back(list[static_cast<std::size_t>(target)]);
  plan.beforeIfMoved = p;
  plan.indexIfMoved = target;
  return plan;
}

}  // namespace hot_corners
