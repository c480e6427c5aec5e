// list_mouse_gestures.h: the right-button gestures of the open list as data: which action a gesture
// ("U", "D", "L", "R" strokes) performs on release, which one the left button pressed meanwhile
// performs, and the tooltip's text for each state of a gesture. Pure; the controller acts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>

#include "core/localization.h"
#include "ui/list_gesture_table.h"
#include "ui/mouse_gesture_recognizer.h"

namespace window_list {

// Performed when the right button is released.
enum class ListGesture {
  None,
  ExpandPreview,    // U
  CollapseOrClose,  // D
  SpaceFilter,      // L
  AppFilter,        // R
  MoveSpacesMenu,   // UD
  MinimizedFilter,  // UL
  HiddenFilter,     // UR
  ControlButton2,   // DU
  ControlButton1,   // DL
  ControlButton3,   // DR
  SelectedSpace,    // LU
  MoveLeftSpace,    // LD
  MenuBarPopup,     // LR
  SelectedApp,      // RU
  MoveRightSpace,   // RD
  ToggleOrder,      // RL
  RestoreDefault,   // DRU
};
ListGesture releaseGesture(const QString& gesture);

// Performed when the left button is pressed while the right one is held.
enum class ListGesture2 {
  None,
  FavoriteWindow,       // before any stroke
  MoveToActiveSpace,    // UD
  MinimizedFilter,      // UL
  HiddenFilter,         // UR
  ControlButton2Right,  // DU
  ControlButton1Right,  // DL
  ControlButton3Right,  // DR
  MoveLeftEdgeSpace,    // LD
  MoveRightEdgeSpace,   // RD
};
ListGesture2 leftPressGesture(const QString& gesture);

// What the tooltip's titles depend on, read when the tooltip is updated.
struct GestureTitleFacts {
  bool previewShown = false;  // the preview is up and not collapsing
  std::int32_t spaceSegment = 0, appSegment = 0;
  std::int32_t minimizedSegment = -1, hiddenSegment = -1;  // -1: none selected
  bool hasRecord = false;
  std::int64_t spaceIndex = 0;
  std::int32_t spacePID = 0;
  QString owner;
  QString toggledOrderTitle;   // the title of the order "RL" switches to
  bool scrollSections = true;  // the right-button scroll setting names what it does
  QString scrollTitle;         // its title
};

// The filter a tri-state gesture selects: the minimised or hidden control's new segment.
std::int32_t toggledStateSegment(std::int32_t selected, bool alternative);
// The space or application control's new segment for "L" and "R".
std::int32_t toggledFilterSegment(std::int32_t selected);

// The arrows a gesture is spelt with ("UD" gives "↑↓").
using ui::gestureArrows;
// The tooltip's text for a gesture in `state`; none when it is left as it is (the list closes).
std::optional<QString> mouseGestureTooltip(const QString& gesture, ui::MouseGestureState state,
                                           const GestureTitleFacts& facts);

// The order pop-up's and the scroll setting's titles by code ("" for a code without one).
QString windowListOrderTitle(std::int32_t code);
QString mouseGestureScrollTitle(std::int32_t code);

std::vector<core::TextKey> mouseGestureTextKeys();

}  // namespace window_list
