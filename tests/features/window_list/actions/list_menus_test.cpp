// The open list's menus as they are validated when they open: the item menu's titles, tags and
// enabling for no selection, the Show Desktop item, the favourite, own panels, the Finder and
// full-screen windows; the move-to-space menu's entries, groups and keys; the conditions menu's
// check marks, the overflow menus' check mark and the order pop-up's hidden current order.
#include <gtest/gtest.h>

#include "features/window_list/actions/list_menus.h"

namespace {

using window_list::ItemMenuEntry;
using window_list::ItemMenuLine;

const ItemMenuLine& lineOf(const std::vector<ItemMenuLine>& lines, ItemMenuEntry entry) {
  for (const ItemMenuLine& l : lines)
    if (l.entry == entry) return l;
  static const ItemMenuLine none{ItemMenuEntry::Favorite, {}, {}, -1, false};
  ADD_FAILURE() << "no line";
  return none;
}

TEST(ListMenus, TheItemMenuFollowsTheSelectedWindow) {
  using namespace window_list;
  // No selection: everything acting on a window is off; the favourite item offers to set, tag 0.
  ItemMenuFacts facts;
  auto lines = itemMenuLines(facts);
  for (ItemMenuEntry e : {ItemMenuEntry::Favorite, ItemMenuEntry::ScreenShot, ItemMenuEntry::ExcludeWindow,
                          ItemMenuEntry::ExcludeApplication, ItemMenuEntry::DeleteItem, ItemMenuEntry::Minimize,
                          ItemMenuEntry::Hide, ItemMenuEntry::Quit})
    EXPECT_FALSE(lineOf(lines, e).enabled) << static_cast<int>(e);
  EXPECT_EQ(lineOf(lines, ItemMenuEntry::Favorite).title.key, texts::kSetFavorite.key);
  EXPECT_EQ(lineOf(lines, ItemMenuEntry::Favorite).tag, 0);
  EXPECT_TRUE(lineOf(lines, ItemMenuEntry::ExclusionSettings).enabled) << "needs no window";

  // The Show Desktop item: its own exclude title, still enabled; the rest that needs a window off.
  WindowListWindowRecord desktop;
  desktop.spaces = kPlaceShowDesktop;
  desktop.number = -1;
  facts.record = &desktop;
  lines = itemMenuLines(facts);
  EXPECT_EQ(lineOf(lines, ItemMenuEntry::ExcludeWindow).title.key, texts::kExcludeShowDesktop.key);
  EXPECT_TRUE(lineOf(lines, ItemMenuEntry::ExcludeWindow).enabled);
  for (ItemMenuEntry e :
       {ItemMenuEntry::ExcludeApplication, ItemMenuEntry::DeleteItem, ItemMenuEntry::Hide, ItemMenuEntry::Quit})
    EXPECT_FALSE(lineOf(lines, e).enabled) << static_cast<int>(e);
  EXPECT_EQ(lineOf(lines, ItemMenuEntry::Favorite).title.key, texts::kClearFavorite.key);
  EXPECT_FALSE(lineOf(lines, ItemMenuEntry::Favorite).enabled) << "no favourite in this opening";
  facts.openingHasFavorite = true;
  EXPECT_TRUE(lineOf(itemMenuLines(facts), ItemMenuEntry::Favorite).enabled);

  // A window of a hidden application: show it; the current favourite: clear it, tag 1.
  WindowListWindowRecord editor;
  editor.spaces = kPlaceMinimized;
  editor.number = 12;
  editor.owner = "Editor & Co";
  editor.hidden = true;
  editor.element = platform::AXElement(5, 100);
  facts.record = &editor;
  facts.isFavorite = true;
  lines = itemMenuLines(facts);
  EXPECT_EQ(lineOf(lines, ItemMenuEntry::Hide).title.key, texts::kShowAppFormat.key);
  EXPECT_EQ(lineOf(lines, ItemMenuEntry::Hide).argument, "Editor & Co");
  EXPECT_EQ(lineOf(lines, ItemMenuEntry::Favorite).tag, 1);
  EXPECT_TRUE(lineOf(lines, ItemMenuEntry::Favorite).enabled);

  // Full screen: no hiding; the Finder: no quitting; an accessory application: no hiding.
  editor.fullscreen = true;
  EXPECT_FALSE(lineOf(itemMenuLines(facts), ItemMenuEntry::Hide).enabled);
  editor.fullscreen = false;
  editor.identifier = "com.apple.finder";
  EXPECT_FALSE(lineOf(itemMenuLines(facts), ItemMenuEntry::Quit).enabled);
  facts.accessory = true;
  EXPECT_FALSE(lineOf(itemMenuLines(facts), ItemMenuEntry::Hide).enabled);

  // The minimise title follows the window only while its button works.
  editor.minimized = true;
  facts.minimizeButtonEnabled = true;
  EXPECT_EQ(lineOf(itemMenuLines(facts), ItemMenuEntry::Minimize).title.key, texts::kDeminimizeWindow.key);
  facts.minimizeButtonEnabled = false;
  EXPECT_EQ(lineOf(itemMenuLines(facts), ItemMenuEntry::Minimize).title.key, texts::kMinimizeWindow.key);
}

TEST(ListMenus, TheMoveToSpaceMenuGroupsDesktopsByDisplayWithKeysFromTheKeyboard) {
  using namespace window_list;
  core::setLocalizationTable({{"desktopFormatString", "Desktop %@"},
                              {"currentSpaceString_awakeFromOrvan_WindowListController", "Current"},
                              {"moveBetweenSpacesString_showWindowListMoveSpacesMenu_WindowListController", "Move"}});
  MoveSpaceFacts f;
  const auto space = [](std::int64_t id, std::int32_t number, std::int32_t display, bool current) {
    MyMethod::ManagedSpaceRecord s;
    s.id64 = id;
    s.spaceIndex = number;
    s.displayID = display;
    s.currentSpace = current;
    return s;
  };
  f.spaces = {space(1, 1, 7, true), space(2, 2, 7, false), space(3, 12, 7, false), space(4, 13, 8, true)};
  MyMethod::ManagedSpaceRecord fullScreen = space(5, 0, 8, false);
  fullScreen.type = 1;
  f.spaces.push_back(fullScreen);
  f.windowSpaces = {1};
  f.movable = f.movableToCurrent = true;
  f.nowSpaceID = 1;
  f.displayNumbers = {{7, 1}, {8, 2}};
  f.withKeys = f.withHeader = true;
  f.hotKeyModifiers = platform::kModifierOption;
  const auto lines = moveSpaceLines(f);
  std::vector<std::string> shown;
  for (const auto& l : lines)
    shown.push_back(l.separator ? "--" : l.title + (l.key.empty() ? "" : " key " + l.key) + (l.enabled ? "" : " off"));
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Move off", "--", "Current: 1 [1] key 0", "--", "Desktop 1 [1] key 1 off",
                                      "Desktop 2 [1] key 2", "Desktop 12 [1] key 2", "--", "Desktop 13 [2] key 3"}))
      << "the current entry names its display's number";
  EXPECT_EQ(lines[6].keyModifiers, platform::kModifierOption | platform::kModifierShift) << "desktops 10-19";
  EXPECT_TRUE(lines[4].activeMark);
  core::resetLocalizationTable();
}

TEST(ListMenus, TheConditionsMenuMirrorsOnlyTheHiddenControls) {
  using namespace window_list;
  using E = ConditionMenuEntry;
  struct Case {
    std::int32_t minimized, hidden;
    bool minimizedShown, hiddenShown;
    std::vector<E> checked;
  };
  const Case cases[] = {
      {0, 1, false, false, {E::OnlyMinimized, E::OnlyNonHidden}},
      {1, 0, false, false, {E::OnlyNonMinimized, E::OnlyHidden}},
      {-1, -1, false, false, {}},
      {0, 0, true, false, {E::OnlyHidden}},  // the shown minimised control speaks for itself
      {0, 0, false, true, {E::OnlyMinimized}},
      {1, 1, true, true, {}},
  };
  for (const Case& c : cases) {
    ListConditions conditions;
    conditions.excludeChildWindow = conditions.excludeUtilityPanel = false;
    conditions.minimizedIndex = c.minimized;
    conditions.hiddenIndex = c.hidden;
    std::vector<E> checked;
    for (const ConditionMenuLine& l : conditionMenuLines(conditions, c.minimizedShown, c.hiddenShown))
      if (l.checked) checked.push_back(l.entry);
    EXPECT_EQ(checked, c.checked) << c.minimized << " " << c.hidden << " " << c.minimizedShown << c.hiddenShown;
  }
  // The window-kind entries always carry their state; restore and save are plain commands.
  ListConditions kinds;
  kinds.onlyMainWindow = true;
  kinds.excludeChildWindow = false;
  std::vector<E> checked;
  for (const ConditionMenuLine& l : conditionMenuLines(kinds, true, true)) {
    if (l.checked) checked.push_back(l.entry);
    EXPECT_EQ(l.checkable, l.entry != E::RestoreDefault && l.entry != E::SaveDefault);
  }
  EXPECT_EQ(checked, (std::vector<E>{E::OnlyMain, E::ExcludeUtility}));
}

TEST(ListMenus, TheOverflowMenuChecksTheEntryItsSegmentShowsAndTheOrderMenuShowsAHiddenCurrentOrderOnlyWhileOpen) {
  using namespace window_list;
  FilterControlModel control;
  control.segments.resize(3);
  control.segments[2].overflow = true;
  control.segments[2].shown.tag = 5;
  control.menu = {{{}, 4, {}}, {{}, 5, {}}, {{}, 6, {}}};
  EXPECT_EQ(overflowMenuChecks(control), (std::vector<bool>{false, true, false}));
  control.segments[2].shown.tag = 9;  // a segment showing an entry the menu no longer has
  EXPECT_EQ(overflowMenuChecks(control), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(overflowMenuChecks(FilterControlModel{}).empty());

  const OrderPopUp popUp{{0, 1, 2, 3, 4, 5}, {2, 3}, 0};
  struct Case {
    std::int64_t tag;
    std::optional<std::int64_t> current;
    bool open, shown;
  };
  const Case cases[] = {{1, 2, true, true},
                        {2, 2, false, false},
                        {2, 2, true, true},
                        {3, 2, true, false},
                        {2, std::nullopt, true, false}};
  for (const Case& c : cases)
    EXPECT_EQ(orderItemShown(popUp, c.tag, c.current, c.open), c.shown) << c.tag << " open " << c.open;
}

}  // namespace
