// list_controls_model.h: the data of the open list's per-window control row (three buttons, a
// slider between two slider buttons): which kind of controls a window gets, the request that asks
// for them, what the background look-up hands to the main thread, and the controller's own fields
// for the row. The look-up runs off the main thread; everything else here is main-thread state.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/window_list/gathering/window_list_record.h"
#include "platform/accessibility.h"

namespace ui {
class WLControlButton;
class WLControlSlider;
class WLControlSliderButton;
}  // namespace ui

namespace window_list {

// The row's widgets in the list panel; null while no panel has them.
struct WindowListControlRow {
  std::array<ui::WLControlButton*, 3> buttons{};
  ui::WLControlSliderButton* sliderLeftButton = nullptr;
  ui::WLControlSlider* slider = nullptr;
  ui::WLControlSliderButton* sliderRightButton = nullptr;
  bool complete() const {
    return buttons[0] && buttons[1] && buttons[2] && sliderLeftButton && slider && sliderRightButton;
  }
};

// What the row offers for a window, tested in this order.
enum class WindowListControlKind {
  ownPanel,         // one of Zentile's own panels: its or its sheet's own buttons
  musicApp,         // the system music application
  mediaPlayer,      // a window whose process owns a player of the desktop's media-player interface:
                    // the music application's controls sent to that player, or the video player's
                    // when it plays video (the record's `mediaVideo`)
  quickTimePlayer,  // "com.apple.QuickTimePlayerX"
  safari,           // "com.apple.Safari"
  chrome,           // "com.google.Chrome"
  spotify,          // "com.spotify.client"
  windowButtons,    // up to three accessibility buttons and the scroll position of the window
  none,             // nothing: three disabled buttons "1", "2", "3" and a disabled slider
};

// What the slider stands for.
enum class WindowListSliderKind { none, volume, scrollArea };

// The row's rest values.
inline constexpr double kControlSliderRestValue = 50;
inline constexpr double kControlSliderNoBefore = -1;
// The row's height in the open panel.
inline constexpr double kControlRowHeight = 30;

// A request to fill the row for `dict`. `count` is the request generation it was made at; a request
// whose count is no longer current is stale unless `force`.
struct WindowListControlRequest {
  WindowListWindowRecord dict;
  std::uint64_t count = 0;
  bool force = false;
};

// The request generation: one counter for the process, advanced on the main thread by every
// requester and read by the background look-ups (which therefore never wait for the main thread).
using ControlRequestGeneration = std::shared_ptr<std::atomic<std::uint64_t>>;

// Whether two records are the same window for the row (the record the row shows may have been
// refreshed or moved since: title, frame, place and pictures do not count).
inline bool sameControlRecord(const WindowListWindowRecord& a, const WindowListWindowRecord& b) {
  return a.number == b.number && a.pid == b.pid && a.element == b.element && a.orvanWindow == b.orvanWindow;
}

// The scroll search's answer for one element: found ("scroll"), or the children to search next.
struct ScrollAreaInfo {
  bool scroll = false;
  double scrollValue = -1;                             // 0 top to 1 bottom; -1 when not found
  double areaHeight = 0;                               // height of the last web or text area seen, 0 when none
  platform::AXElement scrollElement;                   // found only
  std::vector<platform::AXElement> groupElementArray;  // not found only
};

// One control button as the look-up hands it over. Images are names of the application's images
// (already completed by the version and template rules); "" is no image.
struct WindowListControlButtonState {
  std::string defaultTitle;  // "1"/"2"/"3" when nothing is offered, "" when an image shows
  std::string defaultImage;
  bool defaultEnabled = false;
  std::string rightImage;
  bool rightEnabled = false;
  platform::AXElement buttonElement;  // windowButtons only
  std::string toolTip;                // the tool-tip text, "" when none
  std::string rightToolTip;           // the right-click text, "" when none
};

// Button `n` (1 to 3) of the empty row: disabled, titled with its digit.
inline WindowListControlButtonState emptyControlButton(int n) {
  WindowListControlButtonState b;
  b.defaultTitle = std::to_string(n);
  return b;
}

struct WindowListControlSliderState {
  double value = kControlSliderRestValue;
  double before = kControlSliderNoBefore;
  bool enabled = false;
  WindowListSliderKind kind = WindowListSliderKind::none;
  // The slider buttons' images and pressed images (names, "" none).
  std::string leftImage, leftPressedImage, rightImage, rightPressedImage;
};

// What the background look-up hands to the main thread. The default is the empty row.
struct WindowListControlState {
  std::array<WindowListControlButtonState, 3> buttons{emptyControlButton(1), emptyControlButton(2),
                                                      emptyControlButton(3)};
  WindowListControlSliderState slider;
  std::optional<ScrollAreaInfo> scrollArea;      // the scroll search's found result
  std::optional<std::string> trackText;          // the music application's track text, when produced
  std::int32_t chromeID = -1;                    // a browser window id found by title; -1 none
  std::optional<std::string> mediaPlayer;        // the media player the look-up read (mediaPlayer kind)
  std::optional<MediaVideoControls> mediaVideo;  // that player plays video: the video player's controls
  // QuickTime Player only (written into the record when the kind is quickTimePlayer).
  bool quickTimePlayer = false;
  bool quickTimePlayerLooping = false;
  bool quickTimePlayerExtension = false;
};

// What an application kind's look-up reads (copied on the main thread when the request is taken).
struct ApplicationControlsInput {
  WindowListControlKind kind = WindowListControlKind::none;  // musicApp … spotify
  std::string identifier, title;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  std::int32_t chromeID = 0;
  platform::AXElement element;
  bool rightClick = false;              // windowListEnableButtonRightClickControllerFlag
  bool quickTimePlayerFeature = false;  // FlagQuickTimePlayer
  std::int32_t backwardSeekSeconds = 0, forwardSeekSeconds = 0;
  bool templateSliderImages = true;  // appearance type 1, 2 or 3
  std::int32_t systemVersion = 0;
  std::string iTunesIdentifier;
  std::string iTunesTrackString;  // the track text known when the request was taken
};

// What a look-up settled; what it did not settle falls back to the accessibility search.
struct ApplicationControlsSettled {
  bool buttons = false;
  bool slider = false;
};

// An application kind's look-up, run on the background job: fills `state` (which starts as the empty
// row) and says what it settled. A failed script settles nothing.
using ApplicationControlsLookup =
    std::function<ApplicationControlsSettled(const ApplicationControlsInput&, WindowListControlState&)>;

// The stand-in while no look-up is given: every script is "not available".
inline ApplicationControlsSettled applicationControlsNotAvailable(const ApplicationControlsInput&,
                                                                  WindowListControlState&) {
  return {};
}

// The controller's state for the row.
struct WindowListControlFields {
  ControlRequestGeneration controlRequestGeneration = std::make_shared<std::atomic<std::uint64_t>>(0);
  bool runningWindowListSetController = false;                        // a look-up is outstanding: actions refuse
  std::optional<WindowListWindowRecord> windowListControllerSetDict;  // the record the row was filled for
  std::string iTunesIdentifier;                                       // chosen at wake-up
  std::string iTunesTrackString;                                      // "" when none
  bool iTunesEnableControllerFlag = false;                            // the music player's row follows its changes
  bool windowListEnableButtonRightClickControllerFlag = false;
  double beforeWindowListControlSliderValue = kControlSliderNoBefore;
  double windowListControlSliderScrollWheelDate = 0;  // seconds, runtime clock
  double windowListControlSliderScrollWheelDelta = 0;
  std::uint64_t sliderScrollGeneration = 0;  // advanced by every apply: drops delayed wheel steps
};

// The kind a record gets, before any script ran (ownPanel, an application kind, windowButtons or
// none for the pseudo items). A record whose process was found to own a media player
// (`mediaPlayer` written by the row's look-up) takes the mediaPlayer kind right after the music
// application.
WindowListControlKind controlKindFor(const WindowListWindowRecord& record, const std::string& iTunesIdentifier);

// The complete name of a control image: base, "11" from macOS 11 on, then "Template" or "Image";
// a pressed slider-button picture puts "Push" before the "11".
std::string controlImageName(const std::string& base, std::int32_t systemVersion, bool templateForm,
                             bool pushed = false);

// A button's tool tip from its tool-tip text and right-click text (empty: none).
std::string controlToolTip(const std::string& toolTip, const std::string& rightToolTip);

}  // namespace window_list
