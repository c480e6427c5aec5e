// window_list_record.h: WindowListWindowRecord, one gathered window of one opening of the window
// list: what the gathering reads (identity, title, state, frame, buttons) and what the space
// placement adds (space, display, application date). Typed fields in place of a keyed dictionary;
// the comments give each field's meaning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace core {
class OwnWindow;
}

namespace window_list {

// A media player that plays video takes the video player's controls: its loop status when the
// row was filled (absent when the player has none), and the video player feature's switch and
// seek times then (0 when a time has no step).
struct MediaVideoControls {
  std::optional<bool> looping;
  bool seekFeature = false;
  std::int32_t backwardSeekSeconds = 0, forwardSeekSeconds = 0;
  bool operator==(const MediaVideoControls&) const = default;
};

// Where a gathered window is ("spaces").
enum WindowPlace : std::int32_t {
  kPlaceOwnPanel = 0,     // one of Zentile's own panels
  kPlaceShowDesktop = 1,  // the Show Desktop item (the current space)
  kPlaceOnScreen = 2,
  kPlaceOffScreen = 3,  // on another space
  kPlaceMinimized = 4,  // minimized, or its application hidden (not in full screen)
};

// The level of a window whose level the window server did not give.
inline constexpr std::int32_t kLayerUnset = -2;

struct WindowListWindowRecord {
  platform::AXElement element;                   // windows of other applications only
  const core::OwnWindow* orvanWindow = nullptr;  // own panels only
  std::string path;                              // the application's bundle path
  std::string owner;                             // the application's display name
  std::string identifier;                        // bundle identifier, "" when none
  std::int32_t pid = 0;
  std::string title;           // "(null)" when unreadable, "(Untitled)" when empty
  std::int32_t number = 0;     // window number; -1 the Show Desktop item
  double date = 0;             // last use, seconds since 1970
  std::uint64_t addIndex = 0;  // insertion index of the shared entry
  bool hidden = false;
  bool minimized = false;
  bool fullscreen = false;
  std::int32_t spaces = kPlaceOffScreen;
  platform::Rect rect;  // window-server coordinates (origin top left)
  std::int32_t layer = 0;
  bool child = false;
  bool utility = false;
  bool canBecomeMain = true;
  bool closeButton = false;
  bool minimizeButton = false;
  std::vector<std::int32_t> associatedIDSet;  // ascending window numbers shown with this one

  // Added by the space placement.
  std::int32_t spaceIndex = 0;
  std::int32_t spacePID = 0;
  std::int32_t spacePID2 = 0;
  std::int32_t screenID = -1;
  std::uint64_t spaceID = 0;
  bool onCurrentSpace = false;
  std::int32_t spaceIndexNumber = 100;
  double appDate = 0;

  // The detail area's cache, filled while the list is open: the window's picture (captured once
  // per opening unless a refresh takes it again), its reduced copy, and whether it shows blank.
  QImage image;
  QImage thumbnail;
  bool noImage = false;
  QImage icon;  // the application's icon, read once (the previous-window switcher)

  // The control row's findings, written when the row is filled and read by its actions.
  platform::AXElement scrollElement;  // the scroll area or bar the slider drives; null when none
  double areaHeight = 0;              // the web or text area beside it, 0 when none
  std::int32_t chromeID = 0;          // the browser's own window id; 0 or less until found
  bool quickTimePlayer = false;       // the video player look-up succeeded for this window
  bool quickTimePlayerLooping = false;
  bool quickTimePlayerExtension = false;         // the video player feature's switch at look-up time
  std::string mediaPlayer;                       // the media player its process owns, "" when none was found
  std::optional<MediaVideoControls> mediaVideo;  // set when that player plays video
};

// The date given to a window that was never used: 1,000,000,000 - addIndex seconds after 1970, so
// that with newest first the undated windows follow the dated ones in ascending insertion order.
inline double undatedWindowDate(std::uint64_t addIndex) { return 1e9 - static_cast<double>(addIndex); }

}  // namespace window_list
