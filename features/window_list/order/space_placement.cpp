#include "features/window_list/order/space_placement.h"

#include <algorithm>

#include "core/spaces/space_types.h"

namespace window_list {

namespace {

const MyMethod::ManagedSpaceRecord* spaceWithID(const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                                std::uint64_t id) {
  for (const auto& s : spaces)
    if (static_cast<std::uint64_t>(s.id64) == id) return &s;
  return nullptr;
}

void takeSpace(WindowListWindowRecord& r, const MyMethod::ManagedSpaceRecord& s) {
  r.spaceID = static_cast<std::uint64_t>(s.id64);
  r.spaceIndex = s.spaceIndex;
  r.spacePID = static_cast<std::int32_t>(s.pid);
  r.screenID = s.displayID;
  r.spaceIndexNumber = s.index;
  if (!s.pidArray.empty()) {
    r.spacePID = static_cast<std::int32_t>(s.pidArray[0]);
    if (s.pidArray.size() > 1) r.spacePID2 = static_cast<std::int32_t>(s.pidArray[1]);
  }
}

void noSpace(WindowListWindowRecord& r) {
  r.spaceIndex = 0;
  r.spacePID = r.spacePID2 = 0;
  r.screenID = -1;
  r.spaceIndexNumber = 100;
}

// A segmented filter: segment 0 keeps only windows with the state, 1 only those without it.
bool passesSegment(std::int32_t index, bool state) {
  if (index == 0) return state;
  if (index == 1) return !state;
  return true;
}

}  // namespace

std::int64_t checkedSpaceTag(std::int64_t tag, const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  if (tag > 0) {
    const bool exists = std::any_of(spaces.begin(), spaces.end(), [tag](const auto& s) {
      return s.type == MyMethod::kSpaceTypeDesktop && s.spaceIndex == tag;
    });
    return exists ? tag : 0;
  }
  if (tag == -2) {
    const bool exists = std::any_of(spaces.begin(), spaces.end(), [](const auto& s) {
      return s.type == MyMethod::kSpaceTypeFullScreen || s.type == MyMethod::kSpaceTypeTiled;
    });
    return exists ? tag : 0;
  }
  return tag == -1 ? -1 : 0;
}

void placeOnSpace(WindowListWindowRecord& r, const std::vector<std::uint64_t>& windowSpaces,
                  const std::vector<MyMethod::ManagedSpaceRecord>& spaces, std::uint64_t nowSpaceID,
                  bool stageManager) {
  bool current = false;
  r.spaceID = 0;
  noSpace(r);
  if (r.spaces == kPlaceShowDesktop) {
    r.spaceID = nowSpaceID;
    if (const auto* s = spaceWithID(spaces, nowSpaceID)) {
      r.spaceIndex = s->spaceIndex;
      r.screenID = s->displayID;
      r.spaceIndexNumber = s->index;
    }
    current = true;
  } else if (r.number > 0) {
    const MyMethod::ManagedSpaceRecord* chosen = nullptr;
    if (windowSpaces.size() > 1) {
      // A window on every space: the current space of its display, when one of them is current.
      for (std::uint64_t id : windowSpaces) {
        const auto* s = spaceWithID(spaces, id);
        if (s && s->currentSpace) {
          chosen = s;
          break;
        }
      }
    }
    if (!windowSpaces.empty()) {
      if (!chosen) chosen = spaceWithID(spaces, windowSpaces.front());
      r.spaceID = windowSpaces.front();
    }
    if (chosen) {
      takeSpace(r, *chosen);
      current = chosen->currentSpace;
      if (r.spaces == kPlaceMinimized) r.spaces = current ? kPlaceOnScreen : kPlaceOffScreen;
    }
  } else {
    current = r.spaces == kPlaceOnScreen;
  }
  r.onCurrentSpace = r.spaces == kPlaceOnScreen || current;
  if (stageManager && !r.minimized && !r.onCurrentSpace) r.minimizeButton = false;
}

AppDate applicationDate(const WindowListWindowRecord& r, std::optional<double> activationDate,
                        std::optional<double> launchDate, double orvanLaunchedDate) {
  if (activationDate) {
    if (r.spaces == kPlaceOwnPanel && r.date > *activationDate + 0.5) return {r.date, r.date};
    return {*activationDate, std::nullopt};
  }
  if (launchDate && *launchDate > 0) return {*launchDate, std::nullopt};
  return {orvanLaunchedDate, std::nullopt};
}

bool passesListConditions(const WindowListWindowRecord& r, const ListConditions& c, std::int32_t activePID) {
  if (c.onlyMainWindow && !r.canBecomeMain) return false;
  if (c.onlyNormalWindow && r.layer != 0 && r.layer != 1) return false;
  if (c.excludeChildWindow && r.child) return false;
  if (c.excludeUtilityPanel && r.utility) return false;
  if (!passesSegment(c.minimizedIndex, r.minimized)) return false;
  if (!passesSegment(c.hiddenIndex, r.hidden)) return false;
  if (c.spaceSelectedTag == -2 && !(r.spaceIndex == 0 && r.spacePID != 0)) return false;
  if (c.spaceSelectedTag == -1 && !r.onCurrentSpace) return false;
  if (c.spaceSelectedTag > 0 && r.spaceIndex != c.spaceSelectedTag) return false;
  if (c.appSelectedTag == -1 && r.pid != activePID) return false;
  if (c.appSelectedTag > 0 && r.pid != c.appSelectedTag) return false;
  return true;
}

}  // namespace window_list
