// candidate_gathering.h: the windows the split assist offers for the free area (its candidates),
// gathered in the background before the placed window moves, by the shared pipeline
// (features/window_list/gathering/candidate_pipeline.h). The caller's thread fixes everything one
// gathering reads of shared state (the screens and their spaces, the filters, the window server's
// on-screen list, the shared window list and Zentile's own windows, copied there); one job per
// window then inspects it on a global queue, the survivors are sorted, and one job per candidate
// takes its thumbnail, preview and icon; each step starts the next from the global queues, so that a
// busy main thread holds none of them. The finished list reaches the main queue.
//
// A newer gathering supersedes an older one: every job asks `current()` first and stops when it
// says no, and a superseded gathering delivers nothing, so the caller never waits for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "core/model/own_window.h"
#include "features/window_list/gathering/candidate_pipeline.h"
#include "features/window_operation/engine/screen_list.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/window_server.h"

namespace core {
class Model;
}

namespace split_assist {

using platform::Rect;
using platform::Size;

// One candidate window. Rectangles in top-left coordinates.
struct AssistCandidateRecord {
  platform::AXElement element;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  std::int32_t layer = 0;
  Rect rect;                                       // the frame; the capture's frame once it has one
  Rect windowScreenRect, windowVisibleScreenRect;  // the target display's
  std::int32_t windowScreenID = -1;                // the display the candidate is on
  bool child = false;
  bool isSeparateSpaces = false;
  bool isResizable = false;
  std::string path;  // the application's bundle; empty when it has none
  bool minimized = false;
  bool hidden = false;
  bool otherDisplay = false;
  bool onCenterStage = true;
  std::shared_ptr<const std::vector<WindowOperation::ScreenRecord>> screenListArray;
  std::uint64_t count = 0;  // front-to-back index; off-screen windows after the on-screen list
  const core::OwnWindow* orvanWindow = nullptr;
  std::string title;
  std::optional<double> countDate;  // last use (Stage Manager order)
  // The image step's.
  QImage image, preview, icon;
  bool noImage = true;
  Size size;                    // the thumbnail's size in points
  double date = 0;              // when the pictures were taken (wall clock)
  std::int64_t indexPath = -1;  // its place in the list, given when the list is filled
};

// Show-mask bits of the list items.
enum AssistShowMask : std::int32_t {
  kAssistShowAppIcon = 1,
  kAssistShowMinimizedHidden = 2,
  kAssistShowOtherDisplay = 4,
  kAssistShowResizable = 16,
  kAssistShowTitle = 32,
};

struct AssistGatheringFilters {
  bool onlyNormalWindow = false;
  bool excludeChildWindow = true;
  bool excludeWindowOnOtherDisplay = true;
  bool onlyWindowOnCenterStage = false;  // the setting, and only while Stage Manager is on
  bool excludeNonResizableWindow = false;
  bool excludeMinimizedOrHiddenWindow = true;
};

// A window of the shared list or one of Zentile's own windows, for the off-screen phase, and one of
// Zentile's own windows as the caller's thread saw it (the shared pipeline's).
using AssistOffScreenEntry = window_list::CandidateOffScreenEntry;
using AssistOwnWindow = window_list::CandidateOwnWindow;

// Everything one gathering reads, fixed on the caller's thread.
struct AssistGatheringInput {
  std::int32_t windowID = 0;  // the window being placed: never a candidate
  Rect screenRect, visibleScreenRect;
  std::int32_t screenID = 0;
  bool isSeparateSpaces = false;
  std::shared_ptr<const std::vector<WindowOperation::ScreenRecord>> screens;
  double primaryHeight = 0;       // flips the records' frames to the top-left origin
  std::vector<Rect> screenRects;  // every display's frame, top-left
  std::set<std::uint32_t> fullScreenWindows;
  bool fullScreenTarget = false;  // the target display shows a full-screen space
  bool stageManager = false;
  std::set<std::uint32_t> sideStageWindows;  // the Stage Manager strip's windows
  AssistGatheringFilters filters;
  std::int32_t showMask = 0;
  bool needTitle = false;
  std::int32_t orvanPID = 0;
  bool skipWindowManagerOwner = false;         // the system's Stage Manager process lists windows of its own
  std::vector<platform::WindowInfo> onScreen;  // front to back
  bool offScreenPhase = false;
  std::vector<AssistOffScreenEntry> offScreen;  // newest first
  std::vector<AssistOwnWindow> ownWindows;
  // The image step.
  Size nominalSize, imageSize;
  double iconSize = 0;
  std::uint64_t maxCount = 0;
  bool previewImages = true;
  Size resolution;  // the target display's dots per inch; zero: no hint
  // Where the server keeps no whole window images (no compositing manager), each display as it
  // showed before the window moved (frame in top-left coordinates), held where the other on-screen
  // windows lie (after a hot key only where the move will cover them): their pictures are cut from
  // these, one read per display instead of one per window.
  std::vector<std::pair<Rect, std::shared_ptr<platform::HeldScreenArea>>> heldScreens;
  // The parts of those areas a hot key's move does not cover (top-left coordinates): held only as
  // the pictures are read, after the move began, which leaves them as they were.
  std::vector<Rect> laterHeldAreas;
  // The areas of our own panels on those displays then (top-left coordinates): cut pictures are
  // transparent there, never showing the panel.
  std::vector<Rect> ownPanelAreas;
};

// The candidates in list order: same display first, visible before hidden before minimised, then
// front to back and (Stage Manager) centre stage first and the rest by last use.
void sortAssistCandidates(std::vector<AssistCandidateRecord>& records, bool stageManagerOrder);

// The thumbnail size of a window frame in an image box: shrunk to fit, never grown, rounded up.
Size assistThumbnailSize(const Size& frame, const Size& imageSize);
// `source` drawn at `size` points, at the density of `resolution` (dots per inch; empty: 72).
QImage assistDrawnThumbnail(const QImage& source, const Size& size, const Size& resolution);

// The layer of the window being placed as the on-screen list gave it (0 when it was not listed).
std::int32_t assistPlacedWindowLayer(const AssistGatheringInput& input);

// Starts one gathering and returns at once. `done` runs on the main queue with the sorted
// candidates when the last picture is taken, unless `current()` no longer holds by then.
void startAssistGathering(core::Model& model, std::shared_ptr<const AssistGatheringInput> input,
                          std::function<bool()> current, std::function<void(std::vector<AssistCandidateRecord>)> done);

}  // namespace split_assist
