// list_menus.cpp: validating the open list's item menu and filling its move-to-space menu.
#include "features/window_list/actions/list_menus.h"

#include "core/spaces/space_types.h"
#include "features/window_list/window_list_texts.h"

#include <algorithm>

namespace window_list {

namespace {
bool on(const std::vector<std::uint64_t>& ids, std::int64_t id) {
  return std::find(ids.begin(), ids.end(), static_cast<std::uint64_t>(id)) != ids.end();
}

std::string filled(std::string text, const std::string& argument) {
  const auto at = text.find("%@");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
}
}  // namespace

std::vector<ItemMenuLine> itemMenuLines(const ItemMenuFacts& f) {
  using E = ItemMenuEntry;
  const WindowListWindowRecord* r = f.record;
  std::vector<ItemMenuLine> lines;
  if (!r) {
    const std::string app = core::localizedString(texts::kApp);
    lines = {{E::Favorite, texts::kSetFavorite, {}, 0, false},
             {E::ScreenShot, texts::kScreenShotItem, {}, 0, false},
             {E::MoveSpaces, texts::kMoveSpacesItem, {}, 0, f.moveSpacesButtonEnabled},
             {E::ExcludeWindow, texts::kExcludeWindow, {}, 0, false},
             {E::ExcludeApplication, texts::kExcludeApp, {}, 0, false},
             {E::DeleteItem, texts::kDeleteItem, {}, 0, false},
             {E::EnableDisableController,
              f.controllerEnabled ? texts::kHideController : texts::kShowController,
              {},
              0,
              true},
             {E::ControlPutExclude, texts::kDisableAppFormat, app, 0, false},
             {E::Minimize, texts::kMinimizeWindow, {}, 0, false},
             {E::Close, texts::kCloseWindowItem, {}, 0, f.closeButtonEnabled},
             {E::Hide, texts::kHide, {}, 0, false},
             {E::Quit, texts::kQuit, {}, 0, false},
             {E::ExclusionSettings, texts::kExclusionSettingsItem, {}, 0, true}};
    return lines;
  }
  const bool desktop = r->spaces == kPlaceShowDesktop;
  const bool ownOrDesktop = r->spaces == kPlaceOwnPanel || desktop;
  ItemMenuLine favorite{E::Favorite, texts::kClearFavorite, {}, 1, f.openingHasFavorite};
  if (f.isFavorite) favorite.enabled = true;
  else if (!ownOrDesktop && r->identifier != f.preferencesIdentifier)
    favorite = {E::Favorite, texts::kSetFavorite, {}, 0, bool(r->element) && !r->child};
  ItemMenuLine minimize{E::Minimize, texts::kMinimizeWindow, {}, 0, f.minimizeButtonEnabled};
  if (f.minimizeButtonEnabled && r->minimized) minimize.title = texts::kDeminimizeWindow;
  const bool hideEnabled = !ownOrDesktop && !r->fullscreen && !f.accessory;
  ItemMenuLine hide{E::Hide, hideEnabled && r->hidden ? texts::kShowAppFormat : texts::kHideAppFormat, r->owner, 0,
                    hideEnabled};
  lines = {
      favorite,
      {E::ScreenShot, texts::kScreenShotItem, {}, 0, r->number > 0 && !desktop},
      {E::MoveSpaces, texts::kMoveSpacesItem, {}, 0, f.moveSpacesButtonEnabled},
      {E::ExcludeWindow, desktop ? texts::kExcludeShowDesktop : texts::kExcludeWindow, {}, 0, true},
      {E::ExcludeApplication, texts::kExcludeAppFormat, r->owner, 0, !desktop},
      {E::DeleteItem, texts::kDeleteItem, {}, 0, !desktop},
      {E::EnableDisableController, f.controllerEnabled ? texts::kHideController : texts::kShowController, {}, 0, true},
      {E::ControlPutExclude, f.controlsExcluded ? texts::kEnableAppFormat : texts::kDisableAppFormat, r->owner,
       f.controlsExcluded ? 1 : 0, true},
      minimize,
      {E::Close, texts::kCloseWindowItem, {}, 0, f.closeButtonEnabled},
      hide,
      {E::Quit, texts::kQuitAppFormat, r->owner, 0, !ownOrDesktop && r->identifier != "com.apple.finder"},
      {E::ExclusionSettings, texts::kExclusionSettingsItem, {}, 0, true}};
  return lines;
}

std::string itemMenuTitle(const ItemMenuLine& line) { return filled(core::localizedString(line.title), line.argument); }

std::vector<MoveSpaceLine> moveSpaceLines(const MoveSpaceFacts& f) {
  std::vector<MoveSpaceLine> lines;
  if (f.withHeader) {
    MoveSpaceLine header;
    header.header = true;
    header.title = core::localizedString(texts::kMoveBetweenSpaces);
    lines.push_back(header);
    MoveSpaceLine separator;
    separator.separator = true;
    lines.push_back(separator);
  }
  MoveSpaceLine current;
  current.currentEntry = true;
  current.enabled = f.movableToCurrent;
  if (f.withKeys) {
    current.key = "0";
    current.keyModifiers = f.hotKeyModifiers;
  }
  const std::size_t currentAt = lines.size();
  lines.push_back(current);
  std::int32_t currentNumber = 0, currentDisplay = 0;
  std::optional<std::int32_t> lastDisplay;
  for (const MyMethod::ManagedSpaceRecord& s : f.spaces) {
    if (s.type != MyMethod::kSpaceTypeDesktop || s.id64 == 0 || s.spaceIndex < 1) continue;
    if (!lastDisplay || *lastDisplay != s.displayID) {
      MoveSpaceLine separator;
      separator.separator = true;
      lines.push_back(separator);
    }
    lastDisplay = s.displayID;
    MoveSpaceLine line;
    line.title = filled(core::localizedString(texts::kDesktopFormat), std::to_string(s.spaceIndex));
    const auto number = f.displayNumbers.find(s.displayID);
    if (number != f.displayNumbers.end()) line.title += " [" + std::to_string(number->second) + "]";
    if (f.withKeys && s.spaceIndex < 20) {
      line.key = std::to_string(s.spaceIndex % 10);
      line.keyModifiers = f.hotKeyModifiers | (s.spaceIndex >= 10 ? platform::kModifierShift : 0);
    }
    line.activeMark = s.currentSpace;
    line.spaceID = static_cast<std::uint64_t>(s.id64);
    line.enabled = f.movable && !on(f.windowSpaces, s.id64);
    if (static_cast<std::uint64_t>(s.id64) == f.nowSpaceID) {
      currentNumber = s.spaceIndex;
      if (number != f.displayNumbers.end()) currentDisplay = number->second;
    }
    lines.push_back(line);
  }
  std::string title = core::localizedString(texts::kCurrentSpace);
  if (currentNumber > 0) {
    title += ": " + std::to_string(currentNumber);
    if (currentDisplay >= 1) title += " [" + std::to_string(currentDisplay) + "]";
  }
  lines[currentAt].title = title;
  return lines;
}

std::vector<ConditionMenuLine> conditionMenuLines(const ListConditions& c, bool minimizedControlShown,
                                                  bool hiddenControlShown) {
  using E = ConditionMenuEntry;
  const bool mirrorMinimized = !minimizedControlShown, mirrorHidden = !hiddenControlShown;
  return {
      {E::OnlyMinimized, texts::kOnlyMinimizedItem, true, mirrorMinimized && c.minimizedIndex == 0, false},
      {E::OnlyNonMinimized, texts::kOnlyNonMinimizedItem, true, mirrorMinimized && c.minimizedIndex == 1, false},
      {E::OnlyHidden, texts::kOnlyHiddenItem, true, mirrorHidden && c.hiddenIndex == 0, true},
      {E::OnlyNonHidden, texts::kOnlyNonHiddenItem, true, mirrorHidden && c.hiddenIndex == 1, false},
      {E::OnlyMain, texts::kOnlyMainItem, true, c.onlyMainWindow, true},
      {E::OnlyNormal, texts::kOnlyNormalItem, true, c.onlyNormalWindow, false},
      {E::ExcludeChild, texts::kExcludeChildItem, true, c.excludeChildWindow, false},
      {E::ExcludeUtility, texts::kExcludeUtilityItem, true, c.excludeUtilityPanel, false},
      {E::RestoreDefault, texts::kRestoreDefaultItem, false, false, true},
      {E::SaveDefault, texts::kSaveDefaultItem, false, false, false},
  };
}

std::vector<bool> overflowMenuChecks(const FilterControlModel& control) {
  std::vector<bool> checks(control.menu.size(), false);
  if (control.segments.empty()) return checks;
  const std::int64_t tag = control.segments.back().shown.tag;
  for (std::size_t i = 0; i < control.menu.size(); ++i) checks[i] = control.menu[i].tag == tag;
  return checks;
}

bool orderItemShown(const OrderPopUp& popUp, std::int64_t tag, std::optional<std::int64_t> current, bool menuOpen) {
  const bool hidden = std::find(popUp.hidden.begin(), popUp.hidden.end(), tag) != popUp.hidden.end();
  return !hidden || (menuOpen && current == tag);
}

}  // namespace window_list
