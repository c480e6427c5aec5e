// list_keys.cpp: the open list's key table and its matching and stepping rules.
#include "features/window_list/input/list_keys.h"

#include "platform/keys.h"

namespace window_list {

namespace {

constexpr platform::ModifierFlags kCountedModifiers =
    platform::kModifierShift | platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand;

constexpr std::int32_t kKeyEscape = 53, kKeyReturn = 36, kKeyKeypadEnter = 76, kKeyTab = 48;

using A = settings::WindowListKeyAction;

// clang-format off
constexpr std::array<ListKeyRow, kListKeyCount> kTable{{
    {ListKey::Escape, std::nullopt, KeyCondition::None},
    {ListKey::CloseWindowList, A::CloseWindowList, KeyCondition::Switch},
    {ListKey::Return, std::nullopt, KeyCondition::None},
    {ListKey::HotKeyAgain, std::nullopt, KeyCondition::None},
    {ListKey::Switch, A::Switch, KeyCondition::Switch},
    {ListKey::Tab, std::nullopt, KeyCondition::None},
    {ListKey::Forward, A::Forward, KeyCondition::Movement},
    {ListKey::Back, A::Back, KeyCondition::Movement},
    {ListKey::SelectUp, A::SelectUp, KeyCondition::Movement},
    {ListKey::SelectDown, A::SelectDown, KeyCondition::Movement},
    {ListKey::SelectPreviousCategory, A::SelectPreviousCategory, KeyCondition::Movement},
    {ListKey::SelectNextCategory, A::SelectNextCategory, KeyCondition::Movement},
    {ListKey::FocusSearchField, A::FocusSearchField, KeyCondition::Own},
    {ListKey::Preview, A::Preview, KeyCondition::Switch},
    {ListKey::ScreenShot, A::ScreenShot, KeyCondition::Exact},
    {ListKey::SelectFirst, A::SelectFirst, KeyCondition::Switch},
    {ListKey::SelectLast, A::SelectLast, KeyCondition::Switch},
    {ListKey::Minimize, A::Minimize, KeyCondition::Exact},
    {ListKey::Close, A::Close, KeyCondition::Exact},
    {ListKey::ExcludeWindow, A::ExcludeWindow, KeyCondition::Exact},
    {ListKey::Hide, A::Hide, KeyCondition::Exact},
    {ListKey::Quit, A::Quit, KeyCondition::Exact},
    {ListKey::ExcludeApp, A::ExcludeApp, KeyCondition::Exact},
    {ListKey::Button1, A::Button1, KeyCondition::Switch},
    {ListKey::Button2, A::Button2, KeyCondition::Switch},
    {ListKey::Button3, A::Button3, KeyCondition::Switch},
    {ListKey::SliderLeft, A::SliderLeft, KeyCondition::Slider},
    {ListKey::SliderRight, A::SliderRight, KeyCondition::Slider},
    {ListKey::ChangeOrder, A::ChangeOrder, KeyCondition::Switch},
    {ListKey::ChangeSpace, A::ChangeSpace, KeyCondition::Switch},
    {ListKey::ChangeApp, A::ChangeApp, KeyCondition::Switch},
    {ListKey::ChangeMinimize, A::ChangeMinimized, KeyCondition::Switch},
    {ListKey::ChangeHide, A::ChangeHidden, KeyCondition::Switch},
    {ListKey::ChangeOrder12, A::ChangeOrder12, KeyCondition::Switch},
    {ListKey::ChangeSpaceAllActive, A::ChangeSpaceAllActive, KeyCondition::Switch},
    {ListKey::ChangeAppAllActive, A::ChangeAppAllActive, KeyCondition::Switch},
    {ListKey::MoveActiveSpace, A::MoveActiveSpace, KeyCondition::Switch},
    {ListKey::MoveLeftSpace, A::MoveLeftSpace, KeyCondition::Switch},
    {ListKey::MoveRightSpace, A::MoveRightSpace, KeyCondition::Switch},
    {ListKey::MoveSpaces, A::MoveSpaces, KeyCondition::Switch},
    {ListKey::OrderUp, A::OrderUp, KeyCondition::Switch},
    {ListKey::OrderDown, A::OrderDown, KeyCondition::Switch},
    {ListKey::RestoreDefault, A::RestoreDefault, KeyCondition::Switch},
    {ListKey::FavoriteSelect, A::FavoriteSelect, KeyCondition::Switch},
    {ListKey::FavoriteSet, A::FavoriteSet, KeyCondition::Switch},
}};
// clang-format on

constexpr std::array<ListKey, 6> kMovementKeys{
    ListKey::Forward,           ListKey::Back, ListKey::SelectUp, ListKey::SelectDown, ListKey::SelectPreviousCategory,
    ListKey::SelectNextCategory};

std::size_t at(ListKey key) { return static_cast<std::size_t>(key); }

}  // namespace

const std::array<ListKeyRow, kListKeyCount>& listKeyTable() { return kTable; }

std::string listKeyAssignSetting(ListKey key) {
  const auto& action = listKeyRow(key).action;
  return action ? std::string(settings::windowListKeyAssignRow(*action).key) : std::string();
}

std::string listKeySwitchSetting(ListKey key) {
  const auto& action = listKeyRow(key).action;
  return action ? std::string(settings::windowListKeyAssignRow(*action).switchKey) : std::string();
}

std::optional<ListKeyMatch> matchListKey(const ListKeyPress& press, const ListKeySettings& settings) {
  const platform::ModifierFlags mask = press.modifiers & kCountedModifiers;
  const bool shift = (mask & platform::kModifierShift) != 0;
  const std::int32_t code = press.keyCode;

  bool hotKey = false, hotKeyShift = false;
  if (press.hotKeyCode && *press.hotKeyCode == press.keyCode) {
    const platform::ModifierFlags hot = press.hotKeyModifiers & kCountedModifiers;
    hotKey = mask == hot;
    hotKeyShift = mask == (hot | platform::kModifierShift) && settings.shortcutShift >= 0;
  }
  const bool modifierRule = mask == press.assignModifiers || mask == (press.assignModifiers | platform::kModifierShift);

  for (const ListKeyRow& row : kTable) {
    const std::size_t i = at(row.key);
    switch (row.key) {
      case ListKey::Escape:
        if (code != kKeyEscape) continue;
        break;
      case ListKey::Return:
        if (code != kKeyReturn && code != kKeyKeypadEnter) continue;
        break;
      case ListKey::Tab:
        if (code != kKeyTab) continue;
        break;
      case ListKey::HotKeyAgain:
        if (!hotKey && !hotKeyShift) continue;
        return ListKeyMatch{row.key, hotKeyShift};
      case ListKey::CloseWindowList:
        if (hotKey || hotKeyShift) continue;
        [[fallthrough]];
      default:
        if (settings.keyCode[i] < 0 || settings.keyCode[i] != code) continue;
    }
    bool passes = true;
    switch (row.condition) {
      case KeyCondition::None:
      case KeyCondition::Own: break;
      case KeyCondition::Exact: passes = mask == press.assignModifiers; break;
      case KeyCondition::Switch: {
        bool on = settings.switchOn[i];
        if (press.controlButtonsForeign &&
            (row.key == ListKey::Button1 || row.key == ListKey::Button2 || row.key == ListKey::Button3))
          on = false;
        passes = !press.searchFieldFocused || on || modifierRule;
        break;
      }
      case KeyCondition::Movement: {
        bool on = false;
        for (ListKey k : kMovementKeys)
          if (settings.keyCode[at(k)] == code && settings.switchOn[at(k)]) on = true;
        passes = !press.searchFieldFocused || on || modifierRule;
        break;
      }
      case KeyCondition::Slider: {
        bool on = false;
        for (ListKey k : {ListKey::SliderLeft, ListKey::SliderRight})
          if (settings.keyCode[at(k)] == code && settings.switchOn[at(k)]) on = true;
        passes = !press.searchFieldFocused || on || modifierRule;
        break;
      }
    }
    if (!passes) return std::nullopt;
    return ListKeyMatch{row.key, shift};
  }
  return std::nullopt;
}

Step stepFor(ListKey key, bool shift, std::int32_t shortcutShift) {
  const auto shifted = [&](StepKind plain, StepKind reverse, StepKind jump) -> Step {
    if (shortcutShift == 0) return {reverse, 1};
    if (shortcutShift == 1) return {jump, 1};
    return {plain, 1};
  };
  switch (key) {
    case ListKey::HotKeyAgain:
      if (!shift) return {StepKind::Forward, 1};
      // The hot key with Shift: back with 0, a jump forward with 1, else forward.
      return shifted(StepKind::Forward, StepKind::Back, StepKind::JumpForward);
    case ListKey::Tab:
    case ListKey::Forward:
      return shift ? shifted(StepKind::Forward, StepKind::Back, StepKind::JumpForward) : Step{StepKind::Forward, 1};
    case ListKey::Back:
      return shift ? shifted(StepKind::Back, StepKind::Forward, StepKind::JumpBack) : Step{StepKind::Back, 1};
    case ListKey::SelectUp: return {shift ? StepKind::JumpBack : StepKind::Back, 1};
    case ListKey::SelectDown: return {shift ? StepKind::JumpForward : StepKind::Forward, 1};
    case ListKey::SelectPreviousCategory: return {StepKind::JumpBack, 1};
    case ListKey::SelectNextCategory: return {StepKind::JumpForward, 1};
    default: return {StepKind::Forward, 1};
  }
}

StepResult stepSelection(const Step& step, std::size_t count, std::size_t selection, bool repeat,
                         const std::vector<std::optional<IndexPath>>* paths) {
  if (count == 0) return {};
  const bool jump = step.kind == StepKind::JumpForward || step.kind == StepKind::JumpBack;
  const bool forward = step.kind == StepKind::Forward || step.kind == StepKind::JumpForward;
  const std::size_t last = count - 1;
  const bool noSelection = selection >= count;
  std::size_t target = selection;
  if (noSelection) {
    target = 0;
  } else if (!jump || !paths) {
    const std::size_t by = jump ? 3 : step.by;
    if (forward) target = selection == last ? (repeat ? selection : 0) : std::min(selection + by, last);
    else target = selection == 0 ? (repeat ? selection : last) : (selection > by ? selection - by : 0);
  } else if (forward) {
    const auto& here = (*paths)[selection];
    if (!here) {
      target = 0;
    } else {
      std::optional<std::size_t> head;
      for (std::size_t i = selection + 1; i < count && !head; ++i)
        if ((*paths)[i] && (*paths)[i]->item == 0 && (*paths)[i]->section > here->section) head = i;
      target = head ? *head : (repeat ? selection : 0);
    }
  } else {
    const auto& here = (*paths)[selection];
    std::optional<std::size_t> head;
    for (std::size_t i = selection; i-- > 0 && !head;)
      if ((*paths)[i] && (*paths)[i]->item == 0 && (!here || (*paths)[i]->section <= here->section)) head = i;
    if (!head && !repeat)
      for (std::size_t i = count; i-- > 0 && !head;)
        if ((*paths)[i] && (*paths)[i]->item == 0) head = i;
    target = head ? *head : selection;
  }
  if (target == selection && !noSelection) return StepResult{std::nullopt, jump};
  return StepResult{target, false};
}

std::int32_t nextTriState(std::int32_t selected, bool back) {
  switch (selected) {
    case -1: return back ? 1 : 0;
    case 0: return back ? -1 : 1;
    case 1: return back ? 0 : -1;
    default: return -1;
  }
}

}  // namespace window_list
