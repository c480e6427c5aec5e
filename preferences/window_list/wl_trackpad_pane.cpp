// wl_trackpad_pane.cpp: see wl_trackpad_pane.h.
#include "preferences/window_list/wl_trackpad_pane.h"

namespace preferences {

namespace {

using core::TextKey;

constexpr TextKey kTrackpadDescription{"descriptionString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadEnable{"enableString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadZoomInOut{"zoomInOutString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadRotate{"rotateString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeUp{"swipeUpString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeDown{"swipeDownString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeLeft{"swipeLeftString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSwipeRight{"swipeRightString_PWLTrackpadGestureViewController"};
constexpr TextKey kTrackpadSystemSettingsAbsent{"systemSettingsAbsentString_PWLTrackpadGestureViewController"};

TrackpadGesturePageSpec wlTrackpadPageSpec() {
  return {"FlagWindowListLocalTrackpadGesture",
          {"FlagWindowListLocalTrackpadGestureZoomInOut", "FlagWindowListLocalTrackpadGestureRotate",
           "FlagWindowListLocalTrackpadGestureSwipeUp", "FlagWindowListLocalTrackpadGestureSwipeDown",
           "FlagWindowListLocalTrackpadGestureSwipeLeft", "FlagWindowListLocalTrackpadGestureSwipeRight"},
          kTrackpadDescription,
          kTrackpadEnable,
          {kTrackpadZoomInOut, kTrackpadRotate, kTrackpadSwipeUp, kTrackpadSwipeDown, kTrackpadSwipeLeft,
           kTrackpadSwipeRight},
          kTrackpadSystemSettingsAbsent};
}

}  // namespace

PWLTrackpadGestureViewController::PWLTrackpadGestureViewController(QString title, QWidget* parent)
    : PTrackpadGestureViewController("PWLTrackpadGestureViewController", std::move(title), wlTrackpadPageSpec(),
                                     parent) {}

std::vector<core::TextKey> wlTrackpadGestureTextKeys() {
  std::vector<TextKey> keys = trackpadCautionTextKeys();
  for (const TextKey& k : {kTrackpadDescription, kTrackpadEnable, kTrackpadZoomInOut, kTrackpadRotate, kTrackpadSwipeUp,
                           kTrackpadSwipeDown, kTrackpadSwipeLeft, kTrackpadSwipeRight, kTrackpadSystemSettingsAbsent})
    keys.push_back(k);
  return keys;
}

}  // namespace preferences
