// previous_window.h: the rules of the two previous-window switchers: which gathered windows are
// candidates and which of them are listed (the active window only when nothing else qualifies),
// the thumbnail panel's sizes and frames, its stepping with the three ways past the last candidate,
// and the places of the two icon panels beside the count strip. Pure functions over records and
// numbers; the gathering that feeds them is gatherPreviousWindows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/spaces/spaces.h"
#include "features/window_list/gathering/active_window.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/previous/previous_window_geometry.h"
#include "platform/geometry.h"

namespace core {
class Model;
}

namespace window_list {

// The previous-window conditions (the FlagHotKeyPreviousWindow… settings).
struct PreviousWindowConditions {
  bool onlyActiveApp = false;
  bool excludeHidden = false;
  bool excludeMinimized = false;
  bool onlyMainWindow = false;
  bool onlyNormalWindow = false;
  bool excludeChildWindow = true;
  bool excludeUtilityPanel = true;
  bool onlyActiveSpace = false;
};

// The application filter: false for another application than the active one when only its
// windows count, and for a hidden application when hidden windows are left out.
bool passesPreviousWindowApp(const PreviousWindowConditions& c, std::int32_t pid, std::int32_t activePid, bool hidden);

// The window filter: false when the record's state is excluded; otherwise it places the record on
// its space (`windowSpaces`: the window server's spaces of its number) and answers whether it stays
// by the active-space condition. A window that is not on screen is placed as one without a space
// first ("spaces" 4), so a space found for it says whether it is shown (2) or not (3).
bool placePreviousWindowCandidate(WindowListWindowRecord& record, const PreviousWindowConditions& c,
                                  const std::vector<std::uint64_t>& windowSpaces,
                                  const std::vector<MyMethod::ManagedSpaceRecord>& spaces);

// The listed candidates, as indices into `records` (newest first): at most `limit`, the active
// window and its movement parent put aside and listed only when nothing else is.
std::vector<std::size_t> chooseCandidates(const std::vector<WindowListWindowRecord>& records,
                                          const ActiveWindowRecord& active, std::size_t limit);

// ---- stepping

// direction -1 back (stops at the first), 1 forward wrapping, 2 the candidate after next (wrapping),
// anything else forward with the end behaviour `selectNextTag` (0 wrap, 1 open the list, 2 close).
struct PreviousWindowStep {
  enum class Kind { Select, OpenList, Close } kind = Kind::Select;
  std::size_t index = 0;
};
PreviousWindowStep stepPreviousWindow(std::size_t selection, std::size_t count, std::int32_t direction,
                                      std::int32_t selectNextTag);

// ---- the gathering

struct PreviousWindowGathering {
  GatheringContext context;  // exclusions, title rule, spaces
  PreviousWindowConditions conditions;
  ActiveWindowRecord active;
  std::size_t limit = 1;
};
// Gathers the candidates newest first (the list's gathering: entries copied under the shared list's
// semaphore, read without it, answers written back under it) and answers them with the listed ones'
// indices.
struct PreviousWindowCandidates {
  std::vector<WindowListWindowRecord> records;
  std::vector<std::size_t> listed;
};
PreviousWindowCandidates gatherPreviousWindows(core::Model& model, const PreviousWindowGathering& gathering);

}  // namespace window_list
