// strip_gathering.h: the windows of the cycle-windows strip, gathered on the global queues by the
// shared pipeline (features/window_list/gathering/candidate_pipeline.h): one job per listed window
// builds its record, the records are sorted into strip order, one job per record takes its
// thumbnail and icon; beside them one job asks the starting application for its focused window. The caller's thread fixes everything the jobs read of shared state beforehand and waits
// for all of them once, up to one bound: a window whose client does not answer in time goes without
// its record or its thumbnail, and whatever a late job finds afterwards is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/system/system_version_codes.h"
#include "features/hot_corners/strip/strip_candidates.h"
#include "features/window_list/gathering/candidate_pipeline.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/window_server.h"

namespace core {
class Model;
class OwnWindow;
}  // namespace core

namespace settings {
class PreferencesController;
}

namespace hot_corners {

// How long the caller's thread waits for every job of one gathering together.
constexpr double kStripGatheringWait = 0.25;

struct StripGatheringFilters {
  bool onlyNormalWindow = false;
  bool excludeChildWindow = true;
  bool excludeWindowOnOtherDisplay = false;
  bool excludeMinimizedOrHiddenWindow = true;
  bool onlyWindowOnCenterStage = true;  // counts only while Stage Manager is on
};

// The five filter settings of the strip's windows.
StripGatheringFilters stripGatheringFilters(const settings::PreferencesController& prefs);

// One of Zentile's own windows as the caller's thread saw it, and a window of the shared window list
// or one of Zentile's own for the off-screen pass (the shared pipeline's).
using StripOwnWindow = window_list::CandidateOwnWindow;
using StripOffScreenEntry = window_list::CandidateOffScreenEntry;

// Everything one gathering reads, fixed on the caller's thread.
struct StripGatheringInput {
  bool spacesValid = true;  // the window server's spaces were consistent: without them nothing is read
  std::vector<platform::WindowInfo> onScreen;  // front to back
  std::vector<StripOffScreenEntry> offScreen;  // newest first
  StripGatheringFilters filters;
  std::int32_t systemVersion = MyMethod::kSystemVersion13;
  std::set<std::int32_t> fullScreenWindows, fullScreenCompanions;
  // Every display's frame in bottom-left coordinates (the display a window belongs to) and in
  // top-left coordinates (the captures); the corner's display frame in bottom-left coordinates.
  std::vector<platform::Rect> displays, screenRects;
  platform::Rect cornerDisplay;
  double primaryHeight = 0;  // flips a top-left frame to bottom-left
  bool separateSpaces = false;
  // With separate spaces, each display's current space (bottom-left frame of the display).
  std::vector<std::pair<platform::SpaceId, platform::Rect>> spaceDisplays;
  bool stageManager = false;
  std::set<std::int32_t> sideStageWindows;
  std::int32_t orvanPID = 0;
  std::vector<StripOwnWindow> ownWindows;
  bool showTitle = false, showIcon = false;
  // The focus query and the thumbnails.
  std::int32_t startPid = 0;  // the application the strip starts from
  std::int32_t finderPID = 0;
  platform::Size nominalSize, imageSize, resolution;
  double iconSize = 0;
  std::size_t maxCount = 0;
  bool invert = false;
  // Without pictures the records come back at once, for the strip to show before its thumbnails
  // (streamStripPictures brings them).
  bool pictures = true;
  // Where no compositing manager keeps whole window images: the displays as they showed before the
  // strip mapped, and the areas of our own panels on them then (top-left coordinates). The windows
  // of the on-screen list are cut from them, transparent where one of our panels lay.
  std::vector<std::shared_ptr<platform::HeldScreenArea>> screenPictures;
  std::vector<platform::Rect> ownPanelAreas;
  double wait = kStripGatheringWait;
};

struct StripGathering {
  std::vector<CycleWindowsItem> items;  // strip order (the invert flag applied), thumbnails taken
  StripFocus focus;                     // what the focus query found (startPid set)
  std::set<std::int32_t> onScreenSet;   // every window number of the on-screen list
  bool complete = true;                 // every job ended within the wait
};

// The window part of one gathering's input read from the live state, on the main thread: whether
// the spaces are settled, the displays with their current spaces and full-screen windows (the corner
// on the display of bottom-left frame `cornerScreen`, id `cornerScreenID`), the on-screen list,
// Zentile's own windows, the shared window list newest first and Stage Manager's side strip. The
// filters, the sizes and the starting application stay the caller's.
StripGatheringInput stripGatheringInputNow(core::Model& model, const platform::Rect& cornerScreen,
                                           std::int32_t cornerScreenID);

// The application's focused window as one gathering asks for it, on the caller's thread (the Finder's
// desktop settles the focus without a window); the model's focus record is updated from it.
StripFocus stripFocusNow(core::Model& model, std::int32_t pid, std::int32_t finderPID);

// One record's thumbnail and icon, as its job made them.
struct StripPictureResult {
  std::int32_t number = 0;
  platform::Rect rect;  // the captured frame; empty: the window had none (nothing else is set)
  QImage image, icon;
  bool noImage = true;
  platform::Size size;
  double date = 0;
  std::optional<std::string> title;  // the window's title when it differs from its record's
};
// Starts one picture job per record on the global queues; each result is handed to `arrived` on the
// main queue as soon as its job ends (a client that never answers holds back its own thumbnail only).
// With `readTitles` the jobs of records that show a title also read the window's current one.
void streamStripPictures(const StripGatheringInput& input, const std::vector<CycleWindowsItem>& records,
                         std::function<void(StripPictureResult)> arrived, bool readTitles = false);

// True when the window's element answers that it is gone (a short role probe).
bool stripGatherElementStale(const platform::AXElement& element);

// Runs one gathering and returns within `input.wait` of its start (plus the caller's own work).
StripGathering gatherStripCandidates(core::Model& model, const StripGatheringInput& input);

}  // namespace hot_corners
