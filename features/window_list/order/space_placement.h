// space_placement.h: after the gathering, each window record is placed on its space and display,
// dated by its application's last activation and tested against the opening's list conditions.
// Pure rules over the records, the managed-space list and the conditions.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/order/list_conditions.h"

namespace window_list {

// A space filter that no longer names anything becomes 0 (all spaces): a desktop tag n > 0 needs a
// desktop with that index, -2 a full-screen space; 0 and -1 always stay.
std::int64_t checkedSpaceTag(std::int64_t tag, const std::vector<MyMethod::ManagedSpaceRecord>& spaces);

// Places the record on a space. `windowSpaces` is what the window server reports for its number
// (ignored for numbers of 0 or less and for the Show Desktop item, which is on `nowSpaceID`). With
// Stage Manager on, a window not minimized and not on the current space loses its minimize button.
void placeOnSpace(WindowListWindowRecord& record, const std::vector<std::uint64_t>& windowSpaces,
                  const std::vector<MyMethod::ManagedSpaceRecord>& spaces, std::uint64_t nowSpaceID, bool stageManager);

// The application date: the activation date of the record's application when there is one (an own
// panel used more than 0.5 s after it moves Zentile's date forward, `ownDateMovedTo`), else the
// application's launch date, else Zentile's launch date.
struct AppDate {
  double date = 0;
  std::optional<double> ownDateMovedTo;  // the new activation date of Zentile, when it moved
};
AppDate applicationDate(const WindowListWindowRecord& record, std::optional<double> activationDate,
                        std::optional<double> launchDate, double orvanLaunchedDate);

// Whether the record passes every list condition; `activePID` is the active application's.
bool passesListConditions(const WindowListWindowRecord& record, const ListConditions& conditions,
                          std::int32_t activePID);

}  // namespace window_list
