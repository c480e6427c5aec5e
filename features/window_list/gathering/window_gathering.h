// window_gathering.h: the first phase of an opening of the window list: one WindowListWindowRecord
// per window that can be listed, from the shared window list (windows of other applications), the
// Show Desktop pseudo window and Zentile's own panels.
//
// Each window of another application is read by a reader on a background queue (accessibility and
// window server). The shared list's semaphore is held only to copy the entries and to write the
// readers' answers back, never while the readers run, and the opening waits for them a bounded
// time: a reader that has not answered by then is dropped and its window listed from the shared
// entry's cached values, so one hung application cannot freeze the opening (nor the window tracking
// waiting on the same semaphore). Where the platform answers the reads itself, never asking an
// application (X11), the main thread reads them in turn instead: nothing can hang there, and the
// opening's first paint waits on no other thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QImage>

#include "core/model/model_records.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_list_record.h"
#include "platform/accessibility.h"
#include "platform/plist_value.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace core {
class Model;
}

namespace window_list {

// The exclusion list split: whole applications by path, and single windows by path, title and
// utility flag.
struct TitleExclusion {
  std::string path, title;
  bool utility = false;
  bool operator==(const TitleExclusion&) const = default;
};
struct ListExclusions {
  std::set<std::string> applications;
  std::vector<TitleExclusion> titles;
};
ListExclusions splitExclusions(const platform::PlistArray& list, const std::string& home);

struct GatheringContext {
  bool ignoreWindowTitle = false;  // FlagIgnoreWindowTitle
  ListExclusions exclusions;
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  // The Show Desktop item (FlagWindowListShowDesktop), shown only on a desktop space.
  bool showDesktop = false;
  // How long the opening waits for the readers.
  double readerWaitSeconds = 0.25;
  // When set, only the shared list's entries it admits are read, and Zentile's own panels only
  // with `ownPanels` (a gathering that walks the list in parts reads them once).
  std::function<bool(const core::WindowEntry&)> admits;
  bool ownPanels = true;
};

struct GatheringResult {
  std::vector<WindowListWindowRecord> records;  // shared-list order, then Show Desktop, then own panels
  std::size_t removedEntries = 0;               // dead windows pruned from the shared list
  std::size_t lateReaders = 0;                  // windows listed from cached values after the wait
};

// Gathers every window of this opening (main thread). Prunes dead windows from the shared list and
// writes the freshly read number, utility, minimized and title back into their entries.
GatheringResult gatherWindows(core::Model& model, const GatheringContext& context);

// A pending application filter (tag -2, an application by display name) becomes the pid of the first
// record whose owner has that name; true when it did.
bool resolveApplicationFilter(const std::vector<WindowListWindowRecord>& records, std::int64_t& tag,
                              const std::string& name);

// The rules a read window must pass to be listed (size, level, window-server description, alpha,
// title and the title exclusions).
struct ListingFacts {
  platform::Rect rect;
  std::int32_t layer = kLayerUnset;
  bool described = false;
  bool minimized = false;
  bool hidden = false;
  std::int32_t number = 0;
  double alpha = 1;
  std::string title;
  std::string path;
  bool utility = false;
};
bool keepsWindow(const ListingFacts& facts, bool ignoreWindowTitle, const ListExclusions& exclusions);

// The reads a gathering of another feature (the hot-corner strip, the split assist) makes of each
// window it may offer. Any thread.

// The window's movement parent, 0 without one.
std::int64_t candidateMovementParent(platform::WindowServer& server, std::int64_t number);

// Whether a layer-0 window with Stage Manager on is on the centre stage: neither it nor any of its
// movement parents is in the side strip (`inSideStage`). A loop of parents ends where it started.
bool candidateOnCenterStage(platform::WindowServer& server, std::int64_t number,
                            const std::function<bool(std::int64_t)>& inSideStage);

// True when the element answers that it is gone (a short role probe); other failures (a time-out)
// keep it. The element gets the long messaging timeout back.
bool candidateElementGone(const platform::AXElement& element);

// The level of a window the off-screen pass may offer: none when it is not on a current space, its
// level or alpha cannot be read, its level does not pass (0 or 1 with `onlyNormal`, else 0 to 9) or
// it is transparent.
std::optional<int> candidateOffScreenLevel(platform::WindowServer& server, std::int32_t number, bool onlyNormal);

// The window's current space with separate spaces (the first the server names); none when it names
// none.
std::optional<platform::SpaceId> candidateCurrentSpace(platform::WindowServer& server, std::int32_t number);

// The window's title as the window server has it; empty when it cannot be read.
std::string candidateServerTitle(platform::WindowServer& server, std::int32_t number);

// The title shown for a window: its own, else its application's display name (without ".app"),
// else the application's localized name.
std::string candidateTitle(std::string title, const platform::RunningApplication& app);

// The icon of the application at `path` drawn `side` points square at the density of `resolution`
// (dots per inch; empty: 72); null without a path, a side or an icon.
QImage candidateIcon(const std::string& path, double side, const platform::Size& resolution);

}  // namespace window_list
