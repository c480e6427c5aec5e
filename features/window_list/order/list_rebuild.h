// list_rebuild.h: the open window list's items while it is open: the rebuild that every change of a
// condition, of the search text and the deferred refresh after an action run (filter, search, build
// the items, arrange, choose the selection, reload, tell the detail area), the search field's own
// action, the order change, and adding one item outside the conditions. ListModel is the list's
// state; the views and the detail area are reached through ListViewHooks, so the controller wires
// them and tests watch them. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "features/window_list/order/list_conditions.h"
#include "features/window_list/order/list_item.h"
#include "features/window_list/order/list_order.h"
#include "features/window_list/order/list_search.h"

namespace core {
class Model;
}

namespace window_list {

// What started a rebuild or an order change.
enum class ListTrigger {
  Nothing,
  Controller,  // the opening, a quitting application, the deferred refresh after an action
  SearchField,
  SpaceControl,
  AppControl,
  MinimizedControl,
  HiddenControl,
  OrderPopUp,
  OnlyMainItem,
  OnlyNormalItem,
  ExcludeChildItem,
  ExcludeUtilityItem,
  RestoreDefaultItem,
  FixedOrderButton,
};

// The triggers after which "select the first window after a change" selects the first item.
bool selectsFirstAfterChange(ListTrigger trigger);

enum class SearchButtonImage { Default, TypedCommand, AllWindows, ActiveSpace };

// The condition controls as they stand: the window-kind items, the selected minimised and hidden
// segments (-1 none), the selected tags of the space and application controls and the order.
struct FilterControls {
  ListConditions conditions;
  std::string appSegmentToolTip;  // the application name of the selected application segment
};

struct SearchField {
  QString text;
  bool enabled = true;
};

struct ListModel {
  std::vector<WindowListWindowRecord>* records = nullptr;  // gathered at the opening, newest first
  std::vector<WindowListItem> items;                       // arranged
  std::optional<std::vector<WindowListSection>> sections;
  std::size_t selection = 0;  // items.size() or more: no selection
  bool changeListDelayFlag = false;
  QString beforeSearchString;
  SearchButtonImage buttonImage = SearchButtonImage::Default;
  // The recorded choices of the space and application controls (saved with the conditions).
  std::int64_t spaceSelectedTag = 0;
  std::int64_t appSelectedTag = 0;
  std::string appSelectedName;
  ArrangeMemory arrangeMemory;
  SearchTextCache searchTexts;
  // The saved fixed order still to apply, and the order state: -1 after an opening (the saved order
  // is applied at the first fixed-order arrangement), 1 after the user moved a window in it, else 0.
  std::vector<AddIndexEntry> pendingFixedOrder;
  std::int32_t changeOrderState = 0;

  bool hasSelection() const { return selection < items.size(); }
  const WindowListItem* selectedItem() const { return hasSelection() ? &items[selection] : nullptr; }
  // Starts a new opening over `gathered`: no items, fresh caches.
  void open(std::vector<WindowListWindowRecord>* gathered);
  // The same list over `copy`, a copy of this list's records in the same order: its items,
  // sections, selection and arrangement memory refer to the copy's records. Nothing when `copy` is
  // not such a copy (another length, or an item outside the records).
  std::optional<ListModel> over(std::vector<WindowListWindowRecord>& copy) const;
};

// Everything a rebuild reads besides the model and the controls.
struct ListEnvironment {
  core::Model* model = nullptr;  // the shared window list, for the saved fixed order
  ItemContext item;
  ListIconSource* icons = nullptr;
  SearchSettings search;
  OrderSettings order;
  SectionFacts sections;
  bool selectFirstAfterChange = false;       // FlagWindowListSelectFirstWindowAfterChange
  bool selectSearchMatchAfterChange = true;  // FlagWindowListSelectSearchMatchWindowAfterChange
  bool enableButtonRightClickOrder = false;
};

// The views and the detail area, as the rebuild and the order change call them.
class ListViewHooks {
 public:
  virtual ~ListViewHooks() = default;
  virtual void reloadCollection(std::size_t count) = 0;
  // The detail area follows the selection (called "with nothing").
  virtual void selectionDidChange() = 0;
  // The compact minimised/hidden icon follows the two controls (only where it is shown).
  virtual void updateMinHideIcon() {}
  // The search row's layout for the order (the fixed-order buttons).
  virtual void layoutSearchRow() {}
  virtual void setFixedOrderButtons(bool enabled, bool rightClick) { (void)enabled, (void)rightClick; }
  // Each arrangement forgets the row the pointer last selected by hovering.
  virtual void clearMouseMovedSelection() {}
};

// The minimised or hidden control after a click on `clicked`: only the clicked segment stays,
// and clicking the selected one again leaves none.
std::int32_t segmentAfterClick(std::int32_t selected, std::int32_t clicked);

// The four items of the conditions menu that set the minimised and hidden filters.
enum class ConditionMenuItem { OnlyMinimized, OnlyNotMinimized, OnlyHidden, OnlyNotHidden };

// Toggles the item's segment in its control (selecting it alone, or clearing it when it was the
// selected one) and answers the control as the rebuild's trigger.
ListTrigger applyConditionMenuItem(ConditionMenuItem item, FilterControls& controls);

// The menu's rebuild runs on the main queue after the menu's action returns, and only while the list
// is still open.
void queueConditionMenuRebuild(std::function<bool()> listOpen, std::function<void()> rebuild);

// The recorded application choice for the selected segment's tag and tooltip: an application by
// name (-2) for a segment with a tooltip, else all (0) or the tag itself.
void recordApplicationChoice(ListModel& model, std::int64_t tag, const std::string& toolTip);

// Rebuilds the items. `field` may lose a left-over target character (see list_search.h).
void rebuildList(ListModel& model, ListTrigger trigger, const FilterControls& controls, SearchField& field,
                 const ListEnvironment& env, ListViewHooks& hooks);

// The search field's action: rebuilds unless the text is unchanged or a typed command.
void searchFieldChanged(ListModel& model, const FilterControls& controls, SearchField& field,
                        const ListEnvironment& env, ListViewHooks& hooks);

// The fixed-order buttons can move the record.
bool fixedOrderMovable(std::int32_t order, const WindowListWindowRecord* record);

// Re-sorts after the order changed (the pop-up, a key, a fixed-order move), keeping the selected
// window where the settings allow. `sender` is the order pop-up when the pop-up itself changed.
void changeOrder(ListModel& model, ListTrigger sender, const FilterControls& controls, SearchField& field,
                 const ListEnvironment& env, ListViewHooks& hooks);

// The search row of the list: where the fixed-order buttons and the search field go for an order.
// Frames in the panel's content coordinates (origin bottom left); a missing view is a zero frame.
struct SearchRowFrames {
  platform::Rect searchField, scrollView, windowImageView, upButton, downButton;
};
SearchRowFrames searchRowLayout(std::int32_t order, const SearchRowFrames& now);

// Sorts and sections the items for the controls' order, applying the saved fixed order first when
// the list has just opened in the fixed order.
void arrangeList(ListModel& model, std::int32_t order, const ListEnvironment& env);

// Adds an item for a record the conditions left out, rearranges and selects it; the rebuild at the
// next change drops it again.
void addItemAndSelect(ListModel& model, WindowListWindowRecord& record, std::int32_t order, const ListEnvironment& env);

}  // namespace window_list
