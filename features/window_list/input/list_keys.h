// list_keys.h: the open window list's keys as data: the table of its about forty keys in the order
// they are tested, the rule that picks a row for a key press (the hot key pressed again, the
// search-field rule, the exact-modifier rule, the first matching key code wins), the selection's
// stepping, and the small cycles of the filter keys. Pure; the controller's windowListKeyDown reads
// the settings into ListKeySettings and runs the chosen row's action.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/window_list/order/list_item.h"
#include "platform/events.h"
#include "settings/window_list_key_assignments.h"

namespace window_list {

// The rows of the key table, in the order their key codes are tested.
enum class ListKey : std::uint8_t {
  Escape,
  CloseWindowList,
  Return,
  HotKeyAgain,
  Switch,
  Tab,
  Forward,
  Back,
  SelectUp,
  SelectDown,
  SelectPreviousCategory,
  SelectNextCategory,
  FocusSearchField,
  Preview,
  ScreenShot,
  SelectFirst,
  SelectLast,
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
  ChangeOrder,
  ChangeSpace,
  ChangeApp,
  ChangeMinimize,
  ChangeHide,
  ChangeOrder12,
  ChangeSpaceAllActive,
  ChangeAppAllActive,
  MoveActiveSpace,
  MoveLeftSpace,
  MoveRightSpace,
  MoveSpaces,
  OrderUp,
  OrderDown,
  RestoreDefault,
  FavoriteSelect,
  FavoriteSet,
};
inline constexpr std::size_t kListKeyCount = static_cast<std::size_t>(ListKey::FavoriteSet) + 1;

// When a row's key acts.
enum class KeyCondition : std::uint8_t {
  None,      // always
  Switch,    // with the search field focused only when its switch is on or the modifiers are held
  Movement,  // as Switch, any of the six movement rows with this key code may have its switch on
  Slider,    // as Switch, either slider key's switch counts
  Exact,     // only with exactly the key-assignment modifiers, focused or not
  Own,       // the focus-search-field key's own rule (the controller's)
};

struct ListKeyRow {
  ListKey key;
  // The action of the shared key table whose key and switch the row reads; none for the fixed keys
  // and the hot key.
  std::optional<settings::WindowListKeyAction> action;
  KeyCondition condition;
};
const std::array<ListKeyRow, kListKeyCount>& listKeyTable();
inline const ListKeyRow& listKeyRow(ListKey key) { return listKeyTable()[static_cast<std::size_t>(key)]; }
// The row's key-assignment and switch settings; empty for rows without one.
std::string listKeyAssignSetting(ListKey key);
std::string listKeySwitchSetting(ListKey key);

// The assignments as the settings hold them: key code (-1 unassigned) and switch per row.
struct ListKeySettings {
  std::array<std::int32_t, kListKeyCount> keyCode{};
  std::array<bool, kListKeyCount> switchOn{};
  std::int32_t shortcutShift = 0;  // TagWindowListKeyAssignShortCutShift
  ListKeySettings() { keyCode.fill(-1); }
};

// One key press as the list sees it.
struct ListKeyPress {
  std::uint16_t keyCode = 0;
  platform::ModifierFlags modifiers = 0;  // any flags; only Shift, Control, Option, Command count
  bool searchFieldFocused = false;
  platform::ModifierFlags assignModifiers = 0;  // the key-assignment modifiers
  // The opener's hot key, only while the list was opened by a hot key or is kept open.
  std::optional<std::uint16_t> hotKeyCode;
  platform::ModifierFlags hotKeyModifiers = 0;
  // The control buttons act on another application's element (a dialog's button, a sheet's): their
  // keys then need the key-assignment modifiers while the search field has focus, so that a keypad
  // digit typed as a search never presses a button in another application.
  bool controlButtonsForeign = false;
};

struct ListKeyMatch {
  ListKey key;
  bool shift = false;
  bool operator==(const ListKeyMatch&) const = default;
};

// The row a press runs; none when the key is not the list's (it goes on to the search field).
std::optional<ListKeyMatch> matchListKey(const ListKeyPress& press, const ListKeySettings& settings);

// ---- the selection's stepping
enum class StepKind { Forward, Back, JumpForward, JumpBack };
struct Step {
  StepKind kind = StepKind::Forward;
  std::size_t by = 1;
};
// What a movement row does, with Shift and TagWindowListKeyAssignShortCutShift.
Step stepFor(ListKey key, bool shift, std::int32_t shortcutShift);

struct StepResult {
  std::optional<std::size_t> select;  // the new selection, none when it stays
  bool scrollOnly = false;            // a jump that stays: the rows only scroll to the selection
};
// `paths`: the arranged items' index paths when the list has sections, else null.
StepResult stepSelection(const Step& step, std::size_t count, std::size_t selection, bool repeat,
                         const std::vector<std::optional<IndexPath>>* paths);

// The minimised and hidden controls' cycle: none (-1), first, second, none; backwards with Shift.
std::int32_t nextTriState(std::int32_t selected, bool back);

}  // namespace window_list
