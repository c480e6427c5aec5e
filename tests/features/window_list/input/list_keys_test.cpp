// The open list's key table: which row a press runs (the hot key again, the search-field rule, the
// exact-modifier rule, first match wins, unassigned keys), the selection's stepping with and
// without sections, and the filter keys' cycle.
#include <gtest/gtest.h>

#include <set>

#include "features/window_list/input/list_keys.h"
#include "settings/preference_spec.h"

namespace {

using window_list::ListKey;
using window_list::ListKeyMatch;
using window_list::ListKeyPress;
using window_list::ListKeySettings;
using window_list::StepKind;

constexpr platform::ModifierFlags kShift = platform::kModifierShift, kOption = platform::kModifierOption,
                                  kCommand = platform::kModifierCommand;

// The registered defaults of the rows this file presses.
ListKeySettings defaultKeySettings() {
  ListKeySettings s;
  const auto set = [&](ListKey key, std::int32_t code, bool on) {
    s.keyCode[static_cast<std::size_t>(key)] = code;
    s.switchOn[static_cast<std::size_t>(key)] = on;
  };
  set(ListKey::Back, 50, true);
  set(ListKey::SelectUp, 126, true);
  set(ListKey::SelectDown, 125, true);
  set(ListKey::SelectPreviousCategory, 123, false);
  set(ListKey::SelectNextCategory, 124, false);
  set(ListKey::FocusSearchField, 3, false);
  set(ListKey::Preview, 49, false);
  set(ListKey::Minimize, 46, false);
  set(ListKey::Close, 13, false);
  set(ListKey::Hide, 4, false);
  set(ListKey::Button1, 83, true);
  set(ListKey::SliderLeft, 86, true);
  set(ListKey::SliderRight, 88, true);
  set(ListKey::ChangeSpace, 1, false);
  return s;
}

struct KeyCase {
  const char* what;
  std::uint16_t keyCode;
  platform::ModifierFlags modifiers;
  bool focused;
  std::optional<ListKeyMatch> expected;
};

TEST(ListKeys, EachPressRunsTheFirstMatchingRowUnderItsCondition) {
  const ListKeySettings settings = defaultKeySettings();
  const KeyCase cases[] = {
      {"Escape whatever the modifiers", 53, kCommand, true, ListKeyMatch{ListKey::Escape, false}},
      {"Return", 36, 0, true, ListKeyMatch{ListKey::Return, false}},
      {"keypad Enter with Shift", 76, kShift, true, ListKeyMatch{ListKey::Return, true}},
      {"Option-Tab is the hot key again", 48, kOption, true, ListKeyMatch{ListKey::HotKeyAgain, false}},
      {"Option-Shift-Tab: the hot key with Shift", 48, kOption | kShift, true,
       ListKeyMatch{ListKey::HotKeyAgain, true}},
      {"Tab alone", 48, 0, true, ListKeyMatch{ListKey::Tab, false}},
      {"Option-M minimises", 46, kOption, true, ListKeyMatch{ListKey::Minimize, false}},
      {"M alone in the field is typed", 46, 0, true, std::nullopt},
      {"M alone without the field is not the list's", 46, 0, false, std::nullopt},
      {"Option-Shift-M: exact means no Shift", 46, kOption | kShift, true, std::nullopt},
      {"down arrow in the field (its switch is on)", 125, 0, true, ListKeyMatch{ListKey::SelectDown, false}},
      {"right arrow in the field (switch off) is typed", 124, 0, true, std::nullopt},
      {"right arrow with Option", 124, kOption, true, ListKeyMatch{ListKey::SelectNextCategory, false}},
      {"right arrow without the field", 124, 0, false, ListKeyMatch{ListKey::SelectNextCategory, false}},
      {"S in the field is typed", 1, 0, true, std::nullopt},
      {"Option-Shift-S steps the space filter back", 1, kOption | kShift, true,
       ListKeyMatch{ListKey::ChangeSpace, true}},
      {"keypad 4: the slider's switch", 86, 0, true, ListKeyMatch{ListKey::SliderLeft, false}},
      {"keypad 1 presses the first control button", 83, 0, true, ListKeyMatch{ListKey::Button1, false}},
      {"Space in the field is typed", 49, 0, true, std::nullopt},
      {"a key of no row", 17, kOption, false, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    ListKeyPress press;
    press.keyCode = c.keyCode;
    press.modifiers = c.modifiers | platform::kModifierCapsLock;  // Caps Lock never counts
    press.searchFieldFocused = c.focused;
    press.assignModifiers = kOption;
    press.hotKeyCode = 48;
    press.hotKeyModifiers = kOption;
    EXPECT_EQ(window_list::matchListKey(press, settings), c.expected) << c.what;
  }
}

TEST(ListKeys, UnassignedSharedAndHotKeyRules) {
  ListKeySettings settings = defaultKeySettings();
  ListKeyPress press;
  press.assignModifiers = kOption;
  // -1 never matches, even a key code of 0xFFFF.
  press.keyCode = 0xFFFF;
  EXPECT_FALSE(window_list::matchListKey(press, settings));
  // Two rows with one key code: the earlier row wins.
  settings.keyCode[static_cast<std::size_t>(ListKey::Quit)] = 46;
  press.keyCode = 46;
  press.modifiers = kOption;
  EXPECT_EQ(window_list::matchListKey(press, settings), (ListKeyMatch{ListKey::Minimize, false}));
  // A negative Shift setting: the hot key with Shift is no hot key (Tab with Option and Shift then
  // falls to the Tab row).
  settings.shortcutShift = -1;
  press.keyCode = 48;
  press.modifiers = kOption | kShift;
  press.hotKeyCode = 48;
  press.hotKeyModifiers = kOption;
  EXPECT_EQ(window_list::matchListKey(press, settings), (ListKeyMatch{ListKey::Tab, true}));
  // The close-list key is never tested for the hot key.
  settings.keyCode[static_cast<std::size_t>(ListKey::CloseWindowList)] = 48;
  press.modifiers = kOption;
  EXPECT_EQ(window_list::matchListKey(press, settings), (ListKeyMatch{ListKey::HotKeyAgain, false}));
}

TEST(ListKeys, ControlButtonsOfAnotherApplicationNeedTheModifiersInTheField) {
  const ListKeySettings settings = defaultKeySettings();
  ListKeyPress press;
  press.keyCode = 83;  // keypad 1, typed as a space number while searching
  press.assignModifiers = kOption;
  press.searchFieldFocused = true;
  press.controlButtonsForeign = true;
  EXPECT_FALSE(window_list::matchListKey(press, settings)) << "typed, never a dialog's button";
  press.modifiers = kOption;
  EXPECT_EQ(window_list::matchListKey(press, settings), (ListKeyMatch{ListKey::Button1, false}));
  press.modifiers = 0;
  press.searchFieldFocused = false;
  EXPECT_EQ(window_list::matchListKey(press, settings), (ListKeyMatch{ListKey::Button1, false}));
}

TEST(ListKeys, EverySettingNameIsARegisteredKey) {
  for (const auto& row : window_list::listKeyTable()) {
    const std::string assign = window_list::listKeyAssignSetting(row.key);
    const std::string toggle = window_list::listKeySwitchSetting(row.key);
    if (!assign.empty()) {
      EXPECT_TRUE(settings::preferenceKeyNamed(assign)) << assign;
    }
    if (!toggle.empty()) {
      EXPECT_TRUE(settings::preferenceKeyNamed(toggle)) << toggle;
    }
  }
  EXPECT_EQ(window_list::listKeySwitchSetting(ListKey::Minimize), "") << "exact keys have no switch";
  EXPECT_EQ(window_list::listKeySwitchSetting(ListKey::Back), "FlagWindowListKeyAssignBack");
  // The list reads every action of the shared key table, each once; the table is indexed by action.
  std::set<settings::WindowListKeyAction> read;
  for (const auto& row : window_list::listKeyTable()) {
    if (row.action) {
      EXPECT_TRUE(read.insert(*row.action).second) << settings::windowListKeyAssignRow(*row.action).key;
    }
  }
  EXPECT_EQ(read.size(), settings::kWindowListKeyActionCount);
  for (std::size_t i = 0; i < settings::kWindowListKeyActionCount; ++i)
    EXPECT_EQ(static_cast<std::size_t>(settings::windowListKeyAssignRows()[i].action), i);
  EXPECT_EQ(window_list::listKeySwitchSetting(ListKey::ChangeMinimize), "FlagWindowListKeyAssignChangeMinimize");
}

struct StepCase {
  const char* what;
  window_list::Step step;
  std::size_t count, selection;
  bool repeat, sections;
  std::optional<std::size_t> expected;
};

TEST(ListKeys, SteppingWrapsOnAPressStopsWhenRepeatedAndJumpsBySections) {
  // Six items in sections of 2, 3, 1: heads at 0, 2, 5.
  const std::vector<std::optional<window_list::IndexPath>> paths = {
      window_list::IndexPath{0, 0}, window_list::IndexPath{1, 0}, window_list::IndexPath{0, 1},
      window_list::IndexPath{1, 1}, window_list::IndexPath{2, 1}, window_list::IndexPath{0, 2}};
  const window_list::Step fwd{StepKind::Forward, 1}, back{StepKind::Back, 1}, jf{StepKind::JumpForward, 1},
      jb{StepKind::JumpBack, 1};
  const StepCase cases[] = {
      {"forward", fwd, 6, 2, false, false, 3},
      {"forward from the last wraps", fwd, 6, 5, false, false, 0},
      {"held at the last stays", fwd, 6, 5, true, false, std::nullopt},
      {"back from the first wraps", back, 6, 0, false, false, 5},
      {"no selection starts at the first", back, 6, 9, false, false, 0},
      {"jump without sections: three, at most the last", jf, 6, 4, false, false, 5},
      {"jump back without sections", jb, 6, 4, false, false, 1},
      {"jump forward to the next head", jf, 6, 1, false, true, 2},
      {"jump forward from the last section wraps", jf, 6, 5, false, true, 0},
      {"jump back to the own head", jb, 6, 4, false, true, 2},
      {"jump back from a head to the previous one", jb, 6, 2, false, true, 0},
      {"jump back from the first head wraps to the last head", jb, 6, 0, false, true, 5},
      {"held jump back at the first head stays", jb, 6, 0, true, true, std::nullopt},
  };
  for (const StepCase& c : cases)
    EXPECT_EQ(window_list::stepSelection(c.step, c.count, c.selection, c.repeat, c.sections ? &paths : nullptr).select,
              c.expected)
        << c.what;
  EXPECT_FALSE(window_list::stepSelection(fwd, 0, 0, false, nullptr).select) << "an empty list";
}

TEST(ListKeys, ShiftSettingAndFilterCycle) {
  using window_list::stepFor;
  EXPECT_EQ(stepFor(ListKey::HotKeyAgain, true, 0).kind, StepKind::Back);
  EXPECT_EQ(stepFor(ListKey::HotKeyAgain, true, 1).kind, StepKind::JumpForward);
  EXPECT_EQ(stepFor(ListKey::HotKeyAgain, true, 2).kind, StepKind::Forward);
  EXPECT_EQ(stepFor(ListKey::Back, true, 0).kind, StepKind::Forward);
  EXPECT_EQ(stepFor(ListKey::Back, true, 1).kind, StepKind::JumpBack);
  EXPECT_EQ(stepFor(ListKey::SelectUp, true, 0).kind, StepKind::JumpBack);
  // None, first, second, none; the reverse with Shift.
  EXPECT_EQ(window_list::nextTriState(-1, false), 0);
  EXPECT_EQ(window_list::nextTriState(0, false), 1);
  EXPECT_EQ(window_list::nextTriState(1, false), -1);
  EXPECT_EQ(window_list::nextTriState(-1, true), 1);
  EXPECT_EQ(window_list::nextTriState(0, true), -1);
  EXPECT_EQ(window_list::nextTriState(7, true), -1);
}

}  // namespace
