// list_gesture_table.h: the open window list's right-button gestures as both programs name them:
// the gestures acted on when the right button is released and those acted on when the left button
// is pressed while the right one is held ("" before any stroke), each in the order the list's
// actions and the settings page's table take them; and how a gesture is spelt in arrows.
#pragma once

#include <array>

#include <QString>

namespace ui {

// clang-format off
inline constexpr std::array<const char*, 17> kListReleaseGestures = {
    "U", "D", "L", "R", "UD", "UL", "UR", "DU", "DL", "DR", "LU", "LD", "LR", "RU", "RD", "RL", "DRU"};
inline constexpr std::array<const char*, 9> kListLeftPressGestures = {
    "", "UD", "UL", "UR", "DU", "DL", "DR", "LD", "RD"};
// clang-format on

// The position of `gesture` in `table`, -1 when it is not there.
template <std::size_t N>
int listGestureIndex(const std::array<const char*, N>& table, const QString& gesture) {
  for (std::size_t i = 0; i < N; ++i)
    if (gesture == QLatin1String(table[i])) return static_cast<int>(i);
  return -1;
}

// The arrows a gesture is spelt with ("UD" gives "↑↓"); other characters stay as they are.
QString gestureArrows(const QString& gesture);

}  // namespace ui
