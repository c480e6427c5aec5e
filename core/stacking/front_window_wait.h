// front_window_wait.h: after a switch, a large preview of the window (the desktop-windows overlay's,
// the window list's) stays on screen as the window's picture until the real window is in front and
// has settled in its place. These pure functions judge, from the window server's on-screen list
// (front to back), whether the window is in front, and run one poll of the wait; each preview's
// owner polls every 0.02 s and fades the picture when the wait finishes. `serverFrontWaitProbe`
// asks the window server itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace MyMethod {

// One listed window (on-screen list without desktop elements), as the server reports it.
struct FrontWaitWindow {
  std::int32_t number = 0;
  std::int32_t pid = 0;
  std::int32_t layer = 0;
  std::string owner;
  platform::Rect bounds;  // top-left origin
};

struct FrontWaitQuery {
  std::int32_t number = 0;
  std::int32_t pid = 0;
  std::int32_t layer = 0;
  bool fullscreen = false;
  platform::Rect rect;  // where the window will be, top-left origin
  bool stageManager = false;
  std::int32_t systemVersion = 0;
  std::int32_t frontmostPid = 0;
  // The server's associated windows of a listed window (a transient counts as grouped with it)
  // and its bounds; asked only when needed.
  std::function<std::vector<std::int32_t>(std::int32_t)> associatedWindows;
  std::function<platform::Rect(std::int32_t)> serverBounds;
};

struct FrontWaitAnswer {
  bool inFront = false;
  // The layer the window was met at when it differs from the query's.
  std::optional<std::int32_t> newLayer;
};

// Whether the window is in front: a full-screen window when its application is frontmost; any
// other when, at its layer and before any window of that layer overlapping its rect, the list
// reaches it or a window of its process grouped with it.
FrontWaitAnswer windowIsInFront(const FrontWaitQuery& query, const std::vector<FrontWaitWindow>& frontToBack);

// The wait's record (the poll timer's info).
struct PreviewCloseWaitRecord {
  std::int32_t count = 0;  // polls so far
  bool execute = false;    // found in front
  double startDate = 0;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  std::int32_t layer = 0;
  bool fullscreen = false;
  platform::Rect rect;                       // top-left origin
  std::optional<std::int32_t> executeCount;  // in front but still moving: the poll of the last rect
  platform::Rect visibleRect;
  std::optional<double> executeDate;  // found in front and settled
};

enum class PreviewWaitStep { Wait, Finish, Stop };

struct PreviewWaitProbe {
  std::function<FrontWaitAnswer(const PreviewCloseWaitRecord&)> inFront;
  // The window's rectangle on screen (empty when the server has none).
  std::function<platform::Rect(std::int32_t number)> screenRect;
  double now = 0;
};

// One poll of the wait, before the close animations and the give-up count are looked at: updates
// the record and says whether to poll again or finish (the window is in front and settled).
PreviewWaitStep previewClosePoll(PreviewCloseWaitRecord& record, const PreviewWaitProbe& probe);

// The probe over the window server's own stacking (its on-screen list without desktop elements,
// the frontmost application, the windows' bounds), at the runtime's present time.
PreviewWaitProbe serverFrontWaitProbe(bool stageManager);

}  // namespace MyMethod
