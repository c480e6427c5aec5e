// opening_placement.h: the phase of an opening after the gathering: the stale filters reset, the
// records sorted newest first, each placed on its space, dated by its application and tested
// against the list conditions, and the favourite window found among them. The activation dates are
// held for the whole pass and the favourite only inside it (lock_order.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/order/list_conditions.h"
#include "platform/runtime.h"

namespace core {
class Model;
}

namespace window_list {

// The favourite window as the list keeps it: found again by path and title until its element is
// known, then by element.
struct FavoriteWindow {
  std::string path;
  std::string title;
  platform::AXElement element;
  std::int32_t pid = 0;
  std::uint32_t number = 0;
};

// The favourite window with its own lock, shared with the check of its element that may run on a
// background queue after the opening.
struct FavoriteWindowSlot {
  std::shared_ptr<platform::Semaphore> lock;
  std::optional<FavoriteWindow> window;
};

struct PlacementInputs {
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  std::uint64_t nowSpaceID = 0;
  bool stageManager = false;
  std::int32_t activePID = 0;
  // The Music application's bundle identifier and FlagWindowListEnableController.
  std::string musicIdentifier;
  bool enableController = false;
};

struct PlacementResult {
  std::vector<std::size_t> listed;      // indexes into the sorted records that pass the conditions
  std::optional<std::size_t> favorite;  // the record of the favourite window
  bool musicControllerEnabled = false;  // the control area may drive the Music application
};

// Sorts `records` newest first and places, dates and filters them. `conditions` has its stale space
// and application filters reset. `favorite` may be null. A set favourite that no record matched has
// its element checked on a background queue afterwards: a dead element is forgotten, so that the
// next opening finds the window again by path and title.
PlacementResult placeAndFilter(core::Model& model, std::vector<WindowListWindowRecord>& records,
                               ListConditions& conditions, const PlacementInputs& inputs,
                               const std::shared_ptr<FavoriteWindowSlot>& favorite);

}  // namespace window_list
