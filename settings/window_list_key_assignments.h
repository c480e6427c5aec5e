// window_list_key_assignments.h: the keys that act inside the open window list, as one table both
// programs read: Zentile's list takes each action's settings key and switch from it, the registry
// takes their defaults from it, and Zentile Preferences builds its key sheet from it (fields in this
// order, which is also the order in which a key already in use is looked for). Pure data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/key_assign_record.h"

namespace settings {

// The actions, in the table's order.
enum class WindowListKeyAction : std::uint8_t {
  CloseWindowList,
  Switch,
  Forward,
  Back,
  SelectFirst,
  SelectLast,
  SelectUp,
  SelectDown,
  SelectPreviousCategory,
  SelectNextCategory,
  Preview,
  ScreenShot,
  FocusSearchField,
  Minimize,
  Close,
  ExcludeWindow,
  Hide,
  Quit,
  ExcludeApp,
  Button1,
  Button2,
  Button3,
  SliderLeft,
  SliderRight,
  OrderUp,
  OrderDown,
  FavoriteSelect,
  FavoriteSet,
  MoveActiveSpace,
  MoveLeftSpace,
  MoveRightSpace,
  MoveSpaces,
  ChangeOrder,
  ChangeSpace,
  ChangeApp,
  ChangeMinimized,
  ChangeHidden,
  ChangeOrder12,
  ChangeSpaceAllActive,
  ChangeAppAllActive,
  RestoreDefault,
};
inline constexpr std::size_t kWindowListKeyActionCount =
    static_cast<std::size_t>(WindowListKeyAction::RestoreDefault) + 1;

struct WindowListKeyAssignRow {
  WindowListKeyAction action;
  std::string_view key;  // the settings key of the action's KeyAssignRecord
  // The registered default: key code (-1: none), key equivalent and display text.
  std::int32_t defaultKeyCode;
  std::string_view defaultEquivalent;
  std::string_view defaultString;
  std::string_view switchKey;  // the on/off setting; empty for an action that is always on
  bool switchDefault;
  std::string_view titleKey;  // the settings application's name of the action (alerts, the sheet)

  KeyAssignRecord defaultRecord() const {
    return KeyAssignRecord{defaultKeyCode, std::string(defaultEquivalent), std::string(defaultString)};
  }
  bool hasSwitch() const { return !switchKey.empty(); }
};

const std::array<WindowListKeyAssignRow, kWindowListKeyActionCount>& windowListKeyAssignRows();
inline const WindowListKeyAssignRow& windowListKeyAssignRow(WindowListKeyAction action) {
  return windowListKeyAssignRows()[static_cast<std::size_t>(action)];
}

// The keys the open list keeps for itself whatever is assigned: Return and keypad Enter switch,
// Tab steps forward, Escape closes; each belongs to the action that names it.
struct WindowListFixedKey {
  std::int32_t keyCode;
  WindowListKeyAction owner;
};
inline constexpr std::array<WindowListFixedKey, 4> kWindowListFixedKeys{{
    {36, WindowListKeyAction::Switch},
    {76, WindowListKeyAction::Switch},
    {48, WindowListKeyAction::Forward},
    {53, WindowListKeyAction::CloseWindowList},
}};

}  // namespace settings
