#include "features/window_list/order/list_rebuild.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "platform/runtime.h"

namespace window_list {

bool selectsFirstAfterChange(ListTrigger t) {
  switch (t) {
    case ListTrigger::OrderPopUp:
    case ListTrigger::SpaceControl:
    case ListTrigger::AppControl:
    case ListTrigger::MinimizedControl:
    case ListTrigger::HiddenControl:
    case ListTrigger::OnlyMainItem:
    case ListTrigger::OnlyNormalItem:
    case ListTrigger::ExcludeChildItem:
    case ListTrigger::ExcludeUtilityItem:
    case ListTrigger::RestoreDefaultItem: return true;
    default: return false;
  }
}

void ListModel::open(std::vector<WindowListWindowRecord>* gathered) {
  records = gathered;
  items.clear();
  sections.reset();
  selection = 0;
  changeListDelayFlag = false;
  arrangeMemory = {};
  changeOrderState = -1;
  searchTexts.reset(gathered ? gathered->size() : 0);
}

std::optional<ListModel> ListModel::over(std::vector<WindowListWindowRecord>& copy) const {
  if (!records || records->size() != copy.size()) return std::nullopt;
  const WindowListWindowRecord* first = records->data();
  const auto placeInCopy = [first, &copy](const WindowListWindowRecord* r) -> WindowListWindowRecord* {
    const std::less<const WindowListWindowRecord*> before;
    if (!r || before(r, first) || !before(r, first + copy.size())) return nullptr;
    return &copy[static_cast<std::size_t>(r - first)];
  };
  ListModel moved = *this;
  moved.records = &copy;
  for (WindowListItem& item : moved.items)
    if (!(item.dict = placeInCopy(item.dict))) return std::nullopt;
  moved.arrangeMemory.dateIndex.clear();
  for (const auto& [record, index] : arrangeMemory.dateIndex)
    if (const WindowListWindowRecord* r = placeInCopy(record)) moved.arrangeMemory.dateIndex.emplace(r, index);
  return moved;
}

std::int32_t segmentAfterClick(std::int32_t selected, std::int32_t clicked) {
  return selected == clicked ? -1 : clicked;
}

ListTrigger applyConditionMenuItem(ConditionMenuItem item, FilterControls& controls) {
  ListConditions& c = controls.conditions;
  switch (item) {
    case ConditionMenuItem::OnlyMinimized:
      c.minimizedIndex = segmentAfterClick(c.minimizedIndex, 0);
      return ListTrigger::MinimizedControl;
    case ConditionMenuItem::OnlyNotMinimized:
      c.minimizedIndex = segmentAfterClick(c.minimizedIndex, 1);
      return ListTrigger::MinimizedControl;
    case ConditionMenuItem::OnlyHidden:
      c.hiddenIndex = segmentAfterClick(c.hiddenIndex, 0);
      return ListTrigger::HiddenControl;
    case ConditionMenuItem::OnlyNotHidden:
      c.hiddenIndex = segmentAfterClick(c.hiddenIndex, 1);
      return ListTrigger::HiddenControl;
  }
  return ListTrigger::Nothing;
}

void queueConditionMenuRebuild(std::function<bool()> listOpen, std::function<void()> rebuild) {
  platform::runtime().async([listOpen = std::move(listOpen), rebuild = std::move(rebuild)] {
    if (listOpen && listOpen() && rebuild) rebuild();
  });
}

void recordApplicationChoice(ListModel& model, std::int64_t tag, const std::string& toolTip) {
  if (tag >= 1) {
    model.appSelectedTag = toolTip.empty() ? 0 : -2;
    model.appSelectedName = toolTip;
  } else {
    model.appSelectedTag = tag;
    model.appSelectedName.clear();
  }
}

namespace {

bool passesConditions(const WindowListWindowRecord& r, const ListConditions& c, SearchMode mode,
                      std::int32_t activePid) {
  if (c.onlyMainWindow && !r.canBecomeMain) return false;
  if (c.onlyNormalWindow && r.layer != 0 && r.layer != 1) return false;
  if (c.excludeChildWindow && r.child) return false;
  if (c.excludeUtilityPanel && r.utility) return false;
  if (c.minimizedIndex == 0 && !r.minimized) return false;
  if (c.minimizedIndex == 1 && r.minimized) return false;
  if (c.hiddenIndex == 0 && !r.hidden) return false;
  if (c.hiddenIndex == 1 && r.hidden) return false;
  if (mode == SearchMode::ActiveSpace) {
    if (!r.onCurrentSpace) return false;
  } else {
    const std::int64_t t = c.spaceSelectedTag;
    if (t == -1 && !r.onCurrentSpace) return false;
    if (t == -2 && !(r.spaceIndex == 0 && r.spacePID != 0)) return false;
    if (t >= 1 && r.spaceIndex != t) return false;
  }
  const std::int64_t a = c.appSelectedTag;
  if (a == -1 && r.pid != activePid) return false;
  if (a >= 1 && r.pid != a) return false;
  return true;
}

void setButtonImage(ListModel& model, SearchMode mode) {
  switch (mode) {
    case SearchMode::TypedCommand: model.buttonImage = SearchButtonImage::TypedCommand; break;
    case SearchMode::AllWindows: model.buttonImage = SearchButtonImage::AllWindows; break;
    case SearchMode::ActiveSpace: model.buttonImage = SearchButtonImage::ActiveSpace; break;
    case SearchMode::Plain: model.buttonImage = SearchButtonImage::Default; break;
  }
}

std::size_t rebuildIndexOfRecord(const std::vector<WindowListItem>& items, const WindowListWindowRecord* record) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].dict == record) return i;
  return items.size();
}

void arrangeForControls(ListModel& model, const FilterControls& controls, const ListEnvironment& env) {
  arrangeList(model, controls.conditions.order, env);
}

}  // namespace

void arrangeList(ListModel& model, std::int32_t order, const ListEnvironment& env) {
  if (order == kOrderFixed && model.changeOrderState == -1) {
    if (env.model && model.records)
      applySavedFixedOrder(*env.model, model.pendingFixedOrder, *model.records, model.items);
    model.changeOrderState = 0;
  }
  arrangeItems(model.items, model.sections, order, env.order, env.sections, model.arrangeMemory);
}

void rebuildList(ListModel& model, ListTrigger x, const FilterControls& controls, SearchField& field,
                 const ListEnvironment& env, ListViewHooks& hooks) {
  // 1. The trigger's choice.
  if (x == ListTrigger::SpaceControl || x == ListTrigger::RestoreDefaultItem)
    model.spaceSelectedTag = controls.conditions.spaceSelectedTag;
  if (x == ListTrigger::AppControl || x == ListTrigger::RestoreDefaultItem)
    recordApplicationChoice(model, controls.conditions.appSelectedTag, controls.appSegmentToolTip);

  // 2. The selection to keep, or to reset.
  const WindowListWindowRecord* previous = model.hasSelection() ? model.items[model.selection].dict : nullptr;
  const bool reset = !previous || (env.selectFirstAfterChange && selectsFirstAfterChange(x));

  // 3.
  model.changeListDelayFlag = false;
  model.items.clear();

  // 4. A change of conditions ends a search across all windows (or of the active space).
  if (x != ListTrigger::SearchField && x != ListTrigger::Nothing) {
    if (auto text = textWithoutTargetCharacter(field.text, x == ListTrigger::SpaceControl, env.search)) {
      field.text = *text;
      model.beforeSearchString = *text;
    }
  }

  // 5. The search state.
  const SearchState search = deriveSearchState(field.text, field.enabled, env.search);
  if (field.enabled) setButtonImage(model, search.mode);
  const QString folded = foldForSearch(search.text);
  const bool locates = x == ListTrigger::SearchField && !search.text.isEmpty();

  // 6. Filter and build.
  if (model.records) {
    const SearchFacts facts{env.item.activePid};
    auto& records = *model.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
      WindowListWindowRecord& r = records[i];
      std::optional<std::uint64_t> location = 0;
      if (!folded.isEmpty()) {
        location =
            matchRecord(r, model.searchTexts.textsFor(i, r, env.search.transformToLatin), folded, env.search, facts);
        if (!location) continue;
      }
      if (search.mode != SearchMode::AllWindows &&
          !passesConditions(r, controls.conditions, search.mode, env.item.activePid))
        continue;
      WindowListItem item = buildItem(r, env.item, env.icons);
      if (locates) item.searchLocation = location;
      model.items.push_back(std::move(item));
    }
  }

  // 7.
  const std::size_t n = model.items.size();
  arrangeForControls(model, controls, env);
  hooks.clearMouseMovedSelection();

  // 8. The selection.
  std::optional<std::size_t> k;
  std::optional<std::size_t> candidate;
  if (n > 0 && x == ListTrigger::SearchField && search.mode != SearchMode::TypedCommand) {
    if (env.selectFirstAfterChange && !env.selectSearchMatchAfterChange) {
      k = 0;
    } else if (!search.text.isEmpty()) {
      if (env.search.forwardMatch) {
        k = 0;
      } else {
        std::uint64_t best = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t i = 0; i < n; ++i) {
          const auto& loc = model.items[i].searchLocation;
          if (loc && *loc > 0 && *loc < best) {
            best = *loc;
            candidate = i;
          }
        }
      }
    }
  }
  if (n > 0 && !k) {
    if (candidate) k = *candidate;
    else if (reset) k = 0;
    else {
      const std::size_t at = rebuildIndexOfRecord(model.items, previous);
      k = at < n ? at : 0;
    }
  }
  model.selection = k && *k < n ? *k : n;

  // 9.
  hooks.reloadCollection(n);
  hooks.selectionDidChange();

  // 10.
  if (x == ListTrigger::MinimizedControl || x == ListTrigger::HiddenControl) hooks.updateMinHideIcon();
  if (x == ListTrigger::RestoreDefaultItem) {
    hooks.updateMinHideIcon();
    hooks.layoutSearchRow();
  }
}

void searchFieldChanged(ListModel& model, const FilterControls& controls, SearchField& field,
                        const ListEnvironment& env, ListViewHooks& hooks) {
  const QString text = field.text;
  if (text == model.beforeSearchString) return;
  if (isTypedCommand(text, env.search)) {
    if (!beginsWithCharacter(model.beforeSearchString, env.search.commandCharacter))
      model.buttonImage = SearchButtonImage::TypedCommand;
  } else {
    rebuildList(model, ListTrigger::SearchField, controls, field, env, hooks);
  }
  model.beforeSearchString = text;
}

bool fixedOrderMovable(std::int32_t order, const WindowListWindowRecord* r) {
  if (order != kOrderFixed || !r) return false;
  const bool listedPlace = r->spaces == kPlaceOwnPanel || r->spaces == kPlaceOnScreen || r->spaces == kPlaceOffScreen ||
                           r->spaces == kPlaceMinimized;
  return listedPlace && r->addIndex != 0;
}

void changeOrder(ListModel& model, ListTrigger x, const FilterControls& controls, SearchField& field,
                 const ListEnvironment& env, ListViewHooks& hooks) {
  const std::size_t n = model.items.size();
  if (n == 0) {
    hooks.selectionDidChange();
  } else if (!model.hasSelection()) {
    arrangeForControls(model, controls, env);
    hooks.clearMouseMovedSelection();
    model.selection = 0;
    hooks.reloadCollection(n);
    hooks.selectionDidChange();
  } else {
    const WindowListWindowRecord* r = model.items[model.selection].dict;
    arrangeForControls(model, controls, env);
    hooks.clearMouseMovedSelection();
    if (env.selectFirstAfterChange && selectsFirstAfterChange(x)) {
      model.selection = 0;
    } else {
      const std::size_t at = rebuildIndexOfRecord(model.items, r);
      model.selection = at < n ? at : 0;
    }
    hooks.reloadCollection(n);
    if (model.items[model.selection].dict == r) {
      const bool movable = fixedOrderMovable(controls.conditions.order, r);
      hooks.setFixedOrderButtons(movable, env.enableButtonRightClickOrder && movable);
    } else if (model.changeListDelayFlag) {
      rebuildList(model, ListTrigger::Controller, controls, field, env, hooks);
    } else {
      hooks.selectionDidChange();
    }
  }
  if (x == ListTrigger::OrderPopUp) hooks.layoutSearchRow();
}

SearchRowFrames searchRowLayout(std::int32_t order, const SearchRowFrames& now) {
  SearchRowFrames f = now;
  const double scrollMaxX = now.scrollView.origin.x + now.scrollView.size.width;
  if (order == kOrderFixed) {
    f.downButton.origin = {scrollMaxX - 7 - now.downButton.size.width, now.searchField.origin.y - 4};
    f.upButton.origin = {f.downButton.origin.x + 5 - now.upButton.size.width, f.downButton.origin.y};
    f.searchField.size = {f.upButton.origin.x - 6 - now.searchField.origin.x, 22};
  } else {
    f.upButton.origin = {now.windowImageView.origin.x + now.windowImageView.size.width + 10,
                         now.searchField.origin.y - 4};
    f.downButton.origin = {f.upButton.origin.x + now.upButton.size.width - 5, f.upButton.origin.y};
    f.searchField.size = {scrollMaxX - 9 - now.searchField.origin.x, 22};
  }
  return f;
}

void addItemAndSelect(ListModel& model, WindowListWindowRecord& record, std::int32_t order,
                      const ListEnvironment& env) {
  model.items.push_back(buildItem(record, env.item, env.icons));
  model.changeListDelayFlag = true;
  arrangeList(model, order, env);
  model.selection = rebuildIndexOfRecord(model.items, &record);
}

}  // namespace window_list
