// app/window_tracking/: the delegate's tracking of every application's windows in the shared window
// list: its refresh, the observers and notifications that keep it current, where its events meet
// the behaviours (the files beside window_tracking.cpp, parts of OrvanAppDelegate), and going to a
// full-screen space.
//
// window_tracking.h: the pieces of the delegate's window tracking that are not its own methods: the
// refresh request handed to its gate, and the reads every window-recording path shares (owner name,
// title with its placeholders, layer, utility rule, the record lookups of the shared window list).
// The reads make accessibility and window-server calls, so callers never hold the list's semaphore
// around them. Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/model_records.h"
#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace core {
class Model;
}

namespace app {

// A request to refresh the shared window list: the trigger code and what that code carries.
struct WindowListRefreshRequest {
  int sender = 0;
  std::optional<int> pid;
  std::optional<std::uint64_t> appCount;
  std::optional<std::uint64_t> spaceChangeCount;
  bool background = false;
  int retryCount = 0;
};

namespace tracking {

inline constexpr const char* kNullTitle = "(null)";
inline constexpr const char* kUntitled = "(Untitled)";

std::optional<std::string> axString(const platform::AXElement& e, const std::string& attribute);
std::optional<bool> axBool(const platform::AXElement& e, const std::string& attribute);
std::vector<platform::AXElement> axWindows(const platform::AXElement& application);
// The window number of an element; 0 when it has none.
std::uint32_t windowNumberOf(const platform::AXElement& e);

// The application's name as the user sees it: the display name of its bundle without extension,
// else its localised name.
std::string ownerName(const platform::RunningApplication& application);

// What the window server says of one window: layer (-2 when unread), alpha, owner, and the title
// with the placeholders; `titleMissing` when a placeholder stands in.
struct ServerWindowFacts {
  bool listed = false;  // the server's list had an entry for it
  int ownerPid = 0;
  std::uint32_t number = 0;
  int layer = -2;
  double alpha = 1.0;
  std::string title = kNullTitle;
  bool titleMissing = true;
};
ServerWindowFacts serverWindowFacts(std::uint32_t number);
// The title placeholder rule for a name the server gave (absent or empty).
void applyServerTitle(ServerWindowFacts& facts, const std::optional<std::string>& name);
// Lets the element's "AXTitle" decide a missing title: a non-empty one wins, an empty one leaves
// the placeholder.
void applyAXTitle(ServerWindowFacts& facts, const platform::AXElement& element);

// The utility rule: a small or missing close button (or, without one, a non-standard subrole)
// makes a utility window, unless the window is full screen.
bool isUtilityWindow(const platform::AXElement& window);

// The base date of a new record: the application's last activation, else its launch, else
// Zentile's own launch, moved back by the uptime offset so later records of one base sort older.
double recordDate(core::Model& model, int pid, double launchDate);
double uptimeOffset(core::Model& model);
// The date a new record of `window` starts with: `date`, or none for a window that takes no focus
// (a clock). It is never used, whatever its application's dates, so it follows the windows in use
// and the next quick switch goes to the one used before rather than to it.
std::optional<double> firstUseDate(const platform::AXElement& window, double date);

// Index of the record of this window in the list: same pid and number (number not 0), or same pid,
// number 0 and an equal element. Hold the list's semaphore.
std::optional<std::size_t> findRecord(const std::vector<core::WindowEntry>& list, int pid, std::uint32_t number,
                                      const platform::AXElement& element);
// Appends a record unless another path added the window meanwhile (the second look); true when
// appended. Takes the list's semaphore itself.
bool addRecordOnce(core::Model& model, core::WindowEntry entry);
// Writes the window-number index entry for a window with a number.
void writeElementIndex(core::Model& model, std::uint32_t number, const platform::AXElement& element, int pid);

}  // namespace tracking
}  // namespace app
