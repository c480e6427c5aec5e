// window_list_keys.cpp: the open list's key handler (which of its keys runs which action, when a
// key is refused) and the search field's typed commands.
#include <QString>

#include "core/model/model.h"
#include "features/window_list/input/typed_command.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "settings/hot_key_names.h"
#include "settings/hot_key_record.h"
#include "settings/preference_spec.h"
#include "settings/preferences_controller.h"

namespace window_list {

namespace {

using settings::PreferenceKey;

constexpr platform::ModifierFlags kKeyHandlerModifiers =
    platform::kModifierShift | platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand;

struct ListKeySettingKeys {
  std::array<std::optional<PreferenceKey>, kListKeyCount> assign, toggle;
};

const ListKeySettingKeys& listKeySettingKeys() {
  static const ListKeySettingKeys keys = [] {
    ListKeySettingKeys k;
    for (const ListKeyRow& row : listKeyTable()) {
      const auto i = static_cast<std::size_t>(row.key);
      if (const std::string name = listKeyAssignSetting(row.key); !name.empty())
        k.assign[i] = settings::preferenceKeyNamed(name);
      if (const std::string name = listKeySwitchSetting(row.key); !name.empty())
        k.toggle[i] = settings::preferenceKeyNamed(name);
    }
    return k;
  }();
  return keys;
}

void beep() { platform::uiServices().beep(); }

}  // namespace

platform::ModifierFlags WindowListController::keyAssignModifiers() const {
  platform::ModifierFlags m = 0;
  if (prefs_.flag(PreferenceKey::FlagWindowListKeyAssignModifierKeysControl)) m |= platform::kModifierControl;
  if (prefs_.flag(PreferenceKey::FlagWindowListKeyAssignModifierKeysAlternate)) m |= platform::kModifierOption;
  if (prefs_.flag(PreferenceKey::FlagWindowListKeyAssignModifierKeysCommand)) m |= platform::kModifierCommand;
  return m;
}

ListModel& WindowListController::shownListModel() {
  if (ListModel* shown = panels_->shownList()) return *shown;
  return listModel_;
}

WindowListWindowRecord* WindowListController::selectedListRecord() {
  const WindowListItem* item = shownListModel().selectedItem();
  return item ? item->dict : nullptr;
}

bool WindowListController::windowListKeyDown(const platform::Event& event) {
  const bool focused = panels_->searchFieldHasFocus();
  ListKeySettings settings;
  const ListKeySettingKeys& keys = listKeySettingKeys();
  for (std::size_t i = 0; i < kListKeyCount; ++i) {
    if (keys.assign[i]) settings.keyCode[i] = prefs_.keyAssign(*keys.assign[i]).keyCode;
    if (keys.toggle[i]) settings.switchOn[i] = prefs_.flag(*keys.toggle[i]);
  }
  settings.shortcutShift = prefs_.integer(PreferenceKey::TagWindowListKeyAssignShortCutShift);

  ListKeyPress press;
  press.keyCode = event.keyCode;
  press.modifiers = event.modifierFlags;
  press.searchFieldFocused = focused;
  press.assignModifiers = keyAssignModifiers();
  const std::int32_t sender = model_.wlSenderName.load();
  if (sender == kSenderHotKey || sender == kSenderHotKeyKeep) {
    const std::string name = switchers_->listInSwitcherPlace() ? "windowListPreviousWindow"
                             : altType_ == 1                   ? "windowListAlt1"
                             : altType_ == 2                   ? "windowListAlt2"
                                                               : "windowList";
    const settings::HotKeyRecord record = settings::HotKeyRecord::fromPlist(
        settings::storedHotKeyRecordValue(prefs_.store(), settings::hotKeySettingsKey(name)));
    if (record.keyCode > 0 || record.modifierFlags != 0) {  // a record of no key reads as key 0 without modifiers
      press.hotKeyCode = static_cast<std::uint16_t>(record.keyCode);
      press.hotKeyModifiers = record.modifierFlags;
    }
  }
  const auto match = matchListKey(press, settings);
  if (!match) return false;
  qCDebug(lcWindowList) << "list key" << static_cast<int>(match->key) << "shift" << match->shift;
  return runListKey(*match, event, focused, press.assignModifiers);
}

void WindowListController::stepListSelection(const Step& step, bool repeat) {
  ListModel& list = shownListModel();
  std::vector<std::optional<IndexPath>> paths;
  if (list.sections)
    for (const WindowListItem& item : list.items) paths.push_back(item.indexPath);
  const StepResult r = stepSelection(step, list.items.size(), list.selection, repeat, list.sections ? &paths : nullptr);
  if (!r.select || *r.select >= list.items.size()) {
    if (r.scrollOnly) panels_->showSelection();
    return;
  }
  list.selection = *r.select;
  if (&list == &listModel_) listHooks_->selectionDidChange();
  else panels_->showSelection();
}

bool WindowListController::runListKey(const ListKeyMatch& match, const platform::Event& event, bool focused,
                                      platform::ModifierFlags assignModifiers) {
  const bool repeat = event.isARepeat;
  const bool shift = match.shift;
  const platform::ModifierFlags mask = event.modifierFlags & kKeyHandlerModifiers;
  const core::OwnWindow* panel = panels_->listPanel();
  const bool panelVisible = panel && panel->isVisible();
  ListModel& list = shownListModel();
  WindowListWindowRecord* record = selectedListRecord();
  const auto kindIn = [&](std::initializer_list<std::int32_t> kinds) {
    return record && std::find(kinds.begin(), kinds.end(), record->spaces) != kinds.end();
  };

  switch (match.key) {
    case ListKey::Escape:
    case ListKey::CloseWindowList:
      if (!panelVisible) return false;
      if (!repeat) closeWindowList();
      return true;
    case ListKey::Return:
    case ListKey::Switch: {
      if (repeat) return true;
      const QString text = panels_->searchText();
      const std::string prefix = prefs_.text(PreferenceKey::WindowListOrderInSearchFieldPrefixCharacter);
      const QString prefixText = QString::fromStdString(prefix);
      if (focused && !text.isEmpty() && prefs_.flag(PreferenceKey::FlagWindowListSearchSpecialPrefixCharacter) &&
          !prefixText.isEmpty() && prefix != "(null)" && text.front() == prefixText.front()) {
        windowListExecuteCommand(mask);
        return true;
      }
      if (prefs_.flag(PreferenceKey::FlagWindowListKeyAssignEnterShift) && shift)
        windowListMoveToSpace(std::nullopt, false);
      else executeWindowList();
      return true;
    }
    case ListKey::HotKeyAgain:
    case ListKey::Tab:
    case ListKey::Forward:
    case ListKey::Back:
    case ListKey::SelectUp:
    case ListKey::SelectDown:
    case ListKey::SelectPreviousCategory:
    case ListKey::SelectNextCategory:
      stepListSelection(stepFor(match.key, shift, prefs_.integer(PreferenceKey::TagWindowListKeyAssignShortCutShift)),
                        repeat);
      return true;
    case ListKey::FocusSearchField:
      if (model_.wlSenderName.load() == kSenderHotKey) {
        if (mask != assignModifiers) return false;
        // Keep mode from here on: the list stays open when the modifiers are released.
        model_.wlSenderName = kSenderHotKeyKeep;
        subOpenWindowList2();
        panels_->setSearchFieldFocus(true);
        return true;
      }
      if (mask == assignModifiers) {
        if (!focused) panels_->setSearchFieldFocus(true);
        return true;
      }
      if (mask == (assignModifiers | platform::kModifierShift)) {
        if (focused) panels_->setSearchFieldFocus(false);
        return true;
      }
      return false;
    case ListKey::ScreenShot:
      if (!repeat) windowListScreenShot();
      return true;
    case ListKey::Preview:
      if (!panels_->expandButtonEnabled()) {
        beep();
        return true;
      }
      previewKeyCode_ = event.keyCode;
      panels_->previewKey(event.isARepeat);
      return true;
    case ListKey::Button1:
    case ListKey::Button2:
    case ListKey::Button3:
    case ListKey::SliderLeft:
    case ListKey::SliderRight: return controlRowKey(match.key, shift, repeat, event.timestamp);
    case ListKey::FavoriteSelect: selectWindowListFavoriteWindow(); return true;
    case ListKey::FavoriteSet:
      if (shift) clearFavoriteWindow();
      else replaceFavoriteWindow(SwitcherSender{});
      return true;
    case ListKey::SelectFirst:
    case ListKey::SelectLast: {
      const std::size_t n = list.items.size();
      if (n == 0) {
        beep();
        return true;
      }
      std::size_t to = 0;
      if (match.key == ListKey::SelectLast && n >= 2) to = list.items.back().desktop ? n - 2 : n - 1;
      list.selection = to;
      if (&list == &listModel_) listHooks_->selectionDidChange();
      else panels_->showSelection();
      return true;
    }
    case ListKey::Minimize:
      if (!record || !record->minimizeButton || !kindIn({0, 2, 3, 4})) beep();
      else windowListMinimizeWindow();
      return true;
    case ListKey::Close:
      if (!record || !record->closeButton || !kindIn({0, 2, 3, 4})) beep();
      else windowListCloseWindow();
      return true;
    case ListKey::Hide:
      if (!record || record->pid <= 0 || !kindIn({2, 3, 4}) || record->fullscreen) beep();
      else windowListHideApplication();
      return true;
    case ListKey::Quit:
      if (!record || record->pid <= 0 || !kindIn({2, 3, 4}) || record->identifier == "com.apple.finder") beep();
      else windowListQuitApplication();
      return true;
    case ListKey::ExcludeWindow: deleteWindowListItem(DeleteSender::ExcludeWindowTitle); return true;
    case ListKey::ExcludeApp: deleteWindowListItem(DeleteSender::ExcludeApplication); return true;
    case ListKey::ChangeOrder: {
      std::vector<std::int64_t> shown;
      for (std::int64_t tag : orderPopUp_.tags)
        if (std::find(orderPopUp_.hidden.begin(), orderPopUp_.hidden.end(), tag) == orderPopUp_.hidden.end())
          shown.push_back(tag);
      if (shown.empty()) return true;
      panels_->changeConditions([&](ListConditions& c) {
        const auto at = std::find(shown.begin(), shown.end(), c.order);
        std::int64_t to = 0;
        if (at == shown.end()) to = shift ? shown.back() : shown.front();
        else if (!shift) to = at + 1 == shown.end() ? (repeat ? *at : shown.front()) : *(at + 1);
        else to = at == shown.begin() ? (repeat ? *at : shown.back()) : *(at - 1);
        if (to == c.order) return ListTrigger::Nothing;
        c.order = static_cast<std::int32_t>(to);
        return ListTrigger::OrderPopUp;
      });
      return true;
    }
    case ListKey::ChangeSpace:
    case ListKey::ChangeApp: {
      const FilterKind kind = match.key == ListKey::ChangeSpace ? FilterKind::Space : FilterKind::Application;
      const std::vector<std::int64_t> tags = panels_->filterControlTags(kind);
      const std::int64_t now = panels_->selectedFilterControlTag(kind);
      // A held key stops at either end instead of wrapping round.
      if (repeat && !tags.empty() && now == (shift ? tags.front() : tags.back())) return true;
      panels_->stepFilterControl(kind, !shift);
      return true;
    }
    case ListKey::ChangeMinimize:
    case ListKey::ChangeHide: {
      const bool minimized = match.key == ListKey::ChangeMinimize;
      panels_->changeConditions([&](ListConditions& c) {
        std::int32_t& index = minimized ? c.minimizedIndex : c.hiddenIndex;
        index = nextTriState(index, shift);
        return minimized ? ListTrigger::MinimizedControl : ListTrigger::HiddenControl;
      });
      return true;
    }
    case ListKey::ChangeOrder12: {
      const std::int32_t first = prefs_.integer(PreferenceKey::TagWindowListOrderKeyAssign1);
      const std::int32_t second = prefs_.integer(PreferenceKey::TagWindowListOrderKeyAssign2);
      panels_->changeConditions([&](ListConditions& c) {
        c.order = c.order == first ? second : first;
        return ListTrigger::OrderPopUp;
      });
      return true;
    }
    case ListKey::ChangeSpaceAllActive:
    case ListKey::ChangeAppAllActive: {
      const FilterKind kind = match.key == ListKey::ChangeSpaceAllActive ? FilterKind::Space : FilterKind::Application;
      panels_->selectFilterControlTag(kind, panels_->selectedFilterControlTag(kind) == 0 ? -1 : 0);
      return true;
    }
    case ListKey::MoveActiveSpace: windowListMoveToSpace(std::nullopt, true); return true;
    case ListKey::MoveLeftSpace:
    case ListKey::MoveRightSpace:
      windowListMoveToLeftRightSpace(match.key == ListKey::MoveRightSpace, shift, repeat);
      return true;
    case ListKey::MoveSpaces: {
      // Shown once the key's handling has returned.
      std::weak_ptr<int> alive = alive_;
      platform::runtime().async([this, alive] {
        if (!alive.expired()) showWindowListMoveSpacesMenu(true);
      });
      return true;
    }
    case ListKey::OrderUp:
    case ListKey::OrderDown: {
      if (!fixedOrderMovable(shownOrder(), record)) {
        beep();
        return true;
      }
      const bool up = match.key == ListKey::OrderUp;
      FixedOrderMove move;
      move.step = up ? -1 : 1;
      if (shift) move = FixedOrderMove{up ? -100 : 100, true, false};
      move.repeating = !shift && repeat;
      windowListOrderUpDown(move, false);
      return true;
    }
    case ListKey::RestoreDefault:
      if (repeat) return true;
      if (shift) saveWindowListConditionDefault();
      else restoreWindowListConditionDefault(true);
      return true;
  }
  return false;
}

std::int32_t WindowListController::shownOrder() {
  std::int32_t order = -1;
  // Reads the conditions without changing them.
  panels_->changeConditions([&order](ListConditions& c) {
    order = c.order;
    return ListTrigger::Nothing;
  });
  return order;
}

void WindowListController::windowListExecuteCommand(platform::ModifierFlags flags) {
  const bool shift = (flags & platform::kModifierShift) != 0;
  const QString text = panels_->searchText();
  // Every command, also a failed one, leaves the field empty.
  panels_->clearSearchField();
  const std::optional<TypedCommand> command = parseTypedCommand(text, shift);
  bool ok = command.has_value();
  if (!ok) {
    qCDebug(lcWindowList) << "typed command not understood:" << text;
    beep();
    return;
  }
  const TypedCommand& c = *command;
  const auto toggleOrSet = [&](bool ListConditions::*flag, ListTrigger trigger) {
    panels_->changeConditions([&](ListConditions& conditions) {
      conditions.*flag = c.hasArgument ? c.on : !(conditions.*flag);
      return trigger;
    });
  };
  switch (c.verb) {
    case CommandVerb::Order: {
      std::vector<std::int64_t> shown;
      for (std::int64_t tag : orderPopUp_.tags)
        if (std::find(orderPopUp_.hidden.begin(), orderPopUp_.hidden.end(), tag) == orderPopUp_.hidden.end())
          shown.push_back(tag);
      std::optional<std::int32_t> to;
      if (c.hasArgument) {
        to = c.orderTag;
        if (!to) {
          const std::int32_t fallback = prefs_.integer(PreferenceKey::DefaultWindowListOrder);
          if (fallback >= 0 && fallback <= 5) to = fallback;
        }
      } else if (!shown.empty()) {
        const std::int32_t now = shownOrder();
        const auto at = std::find(shown.begin(), shown.end(), now);
        std::size_t i = at == shown.end() ? 0 : static_cast<std::size_t>(at - shown.begin());
        if (at != shown.end()) i = shift ? (i + shown.size() - 1) % shown.size() : (i + 1) % shown.size();
        to = static_cast<std::int32_t>(shown[i]);
      }
      if (!to) ok = false;
      else
        panels_->changeConditions([&](ListConditions& conditions) {
          conditions.order = *to;
          return ListTrigger::OrderPopUp;
        });
      break;
    }
    case CommandVerb::Space:
    case CommandVerb::App: {
      const FilterKind kind = c.verb == CommandVerb::Space ? FilterKind::Space : FilterKind::Application;
      if (!c.hasArgument) {
        panels_->stepFilterControl(kind, !shift);
        break;
      }
      std::int64_t tag = c.tag;
      if (c.nameSearch) {
        tag = 0;
        const QString wanted = QString::fromStdString(c.argument);
        const bool forward = prefs_.flag(PreferenceKey::FlagWindowListSearchForwardMatch);
        for (const WindowListWindowRecord& r : *shownListModel().records) {
          const QString name = QString::fromStdString(r.owner);
          const qsizetype at = name.indexOf(wanted, 0, Qt::CaseInsensitive);
          const QString file =
              QString::fromStdString(r.path).section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
          const qsizetype fileAt = file.indexOf(wanted, 0, Qt::CaseInsensitive);
          if ((at >= 0 && (!forward || at == 0)) || (fileAt >= 0 && (!forward || fileAt == 0))) {
            const auto active = model_.activeApp.get();
            tag = active && active->pid == r.pid ? -1 : r.pid;
            break;
          }
        }
      }
      if (!panels_->selectFilterControlTag(kind, tag)) panels_->selectFilterControlTag(kind, 0);
      break;
    }
    case CommandVerb::Minimized:
    case CommandVerb::Hidden: {
      const bool minimized = c.verb == CommandVerb::Minimized;
      panels_->changeConditions([&](ListConditions& conditions) {
        std::int32_t& index = minimized ? conditions.minimizedIndex : conditions.hiddenIndex;
        index = c.hasArgument ? c.segment : nextTriState(index, shift);
        return minimized ? ListTrigger::MinimizedControl : ListTrigger::HiddenControl;
      });
      break;
    }
    case CommandVerb::Sub: toggleOrSet(&ListConditions::onlyMainWindow, ListTrigger::OnlyMainItem); break;
    case CommandVerb::Float: toggleOrSet(&ListConditions::onlyNormalWindow, ListTrigger::OnlyNormalItem); break;
    case CommandVerb::Child: toggleOrSet(&ListConditions::excludeChildWindow, ListTrigger::ExcludeChildItem); break;
    case CommandVerb::Utility:
      toggleOrSet(&ListConditions::excludeUtilityPanel, ListTrigger::ExcludeUtilityItem);
      break;
    case CommandVerb::Default:
      if (c.hasArgument && c.on) saveWindowListConditionDefault();
      else restoreWindowListConditionDefault(true);
      break;
    case CommandVerb::Favorite: ok = false; break;  // the favourite window's commands come with its views
    case CommandVerb::Up:
    case CommandVerb::Down: {
      const bool up = c.verb == CommandVerb::Up;
      if (!fixedOrderMovable(shownOrder(), selectedListRecord())) {
        ok = false;
        break;
      }
      FixedOrderMove move;
      if (!c.hasArgument || c.number == 0) {
        move.step = up ? -1 : 1;
        if (!c.hasArgument && shift) move = FixedOrderMove{up ? -100 : 100, true, false};
      } else {
        move.step = up ? -c.number : c.number;
      }
      windowListOrderUpDown(move, true);
      panels_->changeConditions([](ListConditions&) { return ListTrigger::OrderPopUp; });
      break;
    }
    case CommandVerb::MoveTo:
    case CommandVerb::MoveToLeft:
    case CommandVerb::MoveToRight: {
      const bool right = c.verb == CommandVerb::MoveToRight;
      if (!c.hasArgument) {
        if (c.verb == CommandVerb::MoveTo) {
          if (shift) {
            windowListMoveToSpace(std::nullopt, true);
          } else {
            std::weak_ptr<int> alive = alive_;
            platform::runtime().async([this, alive] {
              if (!alive.expired()) showWindowListMoveSpacesMenu(true);
            });
          }
        } else {
          windowListMoveToLeftRightSpace(right, shift, false);
        }
        break;
      }
      WindowListWindowRecord* record = selectedListRecord();
      if (!record ||
          !(record->spaces == kPlaceOwnPanel || record->spaces == kPlaceOnScreen ||
            record->spaces == kPlaceOffScreen) ||
          record->number <= 0 || record->fullscreen || record->child) {
        ok = false;
        break;
      }
      auto& server = platform::windowServer();
      std::vector<std::uint64_t> on;
      for (platform::SpaceId id :
           server.copySpacesForWindows(platform::kCGSSpaceAll, {static_cast<platform::WindowNumber>(record->number)}))
        if (id) on.push_back(id);
      const auto app = platform::workspace().runningApplication(record->pid);
      const bool accessory = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
      const std::vector<MyMethod::ManagedSpaceRecord> spaces = MyMethod::managedDisplaySpacesArray();
      std::optional<std::uint64_t> target;
      if (c.verb == CommandVerb::MoveTo) {
        if (c.number == 0) {
          windowListMoveToSpace(std::nullopt, true);
          break;
        }
        if (c.number < 0) {
          ok = false;
          break;
        }
        target = typedMoveToTarget(spaces, on, accessory, c.number);
        if (!target) ok = record->spaceIndex == c.number;
      } else {
        if (!typedStepAimFits(record->spaceIndexNumber, c.number, right)) {
          ok = false;
          break;
        }
        target = typedMoveStepTarget(spaces, on, accessory, record->spaceIndexNumber, c.number, right);
      }
      if (target) windowListMoveToSpace(*target, true);
      break;
    }
    case CommandVerb::AllMinimize:
    case CommandVerb::AllHide:
      if (c.verb == CommandVerb::AllMinimize) windowListAllMinimize(c.on);
      else windowListAllHide(c.on);
      if (model_.runningOpenWindowList.load()) panels_->refreshItems(true);
      break;
    case CommandVerb::SetMenuBarPlanB: {
      const WindowListWindowRecord* record = selectedListRecord();
      if (!record || record->identifier.empty()) {
        ok = false;
        break;
      }
      platform::PlistArray list;
      const platform::PlistValue stored = prefs_.store().value("MenuBarItemPlanBAppList");
      list = stored.toArray();  // empty for anything but an array
      const platform::PlistValue id = platform::PlistValue::string(record->identifier);
      const auto at = std::find(list.begin(), list.end(), id);
      if (c.planB == PlanBCommand::Add && at == list.end()) list.push_back(id);
      if (c.planB == PlanBCommand::Remove && at != list.end()) list.erase(at);
      prefs_.store().set("MenuBarItemPlanBAppList", platform::PlistValue::array(list));
      break;
    }
  }
  if (!ok) beep();
}

}  // namespace window_list
