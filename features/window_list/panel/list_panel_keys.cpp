// list_panel_keys.cpp: what the open list's keys and actions ask of the real panels: the shown
// items and selection, the search field's text and focus, and changes of the conditions.
#include <QComboBox>

#include "features/window_list/panel/list_panel.h"
#include "ui/list_collection_view.h"
#include "ui/list_panel_view.h"
#include "ui/panels.h"
#include "ui/segmented_control.h"

namespace window_list {

ListModel* ListPanels::shownList() { return panel_->isVisible() || closing_ ? &model_ : nullptr; }

void ListPanels::showSelection() {
  source_->selectInView(*collection_);
  if (model_.hasSelection()) collection_->scrollToItem(std::nullopt);
  showSelectedDetail();
}

bool ListPanels::addAndSelectHiddenWindow(const platform::AXElement& element, std::int32_t number) {
  if (!panel_->isVisible()) return false;
  for (WindowListWindowRecord& r : records_) {
    if (r.element != element || r.number != number) continue;
    addItemAndSelect(model_, r, conditions_.order, environment());
    reloadCollection(model_.items.size());
    showSelection();
    return true;
  }
  return false;
}

void ListPanels::refreshItems(bool rebuildItems) {
  if (rebuildItems) {
    rebuild(ListTrigger::Controller);
    return;
  }
  const ListEnvironment env = environment();
  for (WindowListItem& item : model_.items) source_->updateItem(*collection_, item, env.item, env.icons);
  showSelectedDetail();
}

bool ListPanels::searchFieldHasFocus() const {
  // The panel's own focus widget, whether or not the window manager has made the panel active yet.
  return view_->window()->focusWidget() == view_->windowListSearchField;
}

QString ListPanels::searchText() const { return view_->windowListSearchField->text(); }

void ListPanels::clearSearchField() {
  view_->windowListSearchField->clear();
  field_.text.clear();
  model_.beforeSearchString.clear();
}

void ListPanels::setSearchFieldFocus(bool focus) {
  view_->windowListSearchField->setEnabled(true);
  view_->windowListSearchFieldFocusBar->updateFocus(focus, true);
  if (focus) view_->windowListSearchField->setFocus();
  else view_->windowListSearchField->clearFocus();
}

void ListPanels::changeConditions(const std::function<ListTrigger(ListConditions&)>& change) {
  const ListTrigger trigger = change(conditions_);
  if (trigger == ListTrigger::Nothing) return;
  ui::WLPanelView& v = *view_;
  ui::selectAnySegment(*v.windowListMinimizedWindowSegmentedControl, conditions_.minimizedIndex);
  ui::selectAnySegment(*v.windowListHiddenWindowSegmentedControl, conditions_.hiddenIndex);
  if (trigger == ListTrigger::OrderPopUp) {
    QComboBox* box = v.windowListOrderPopUpButton;
    box->setCurrentIndex(box->findData(QVariant::fromValue<qlonglong>(conditions_.order)));
    changeOrder(model_, ListTrigger::OrderPopUp, currentControls(), field_, environment(), *this);
    reportFilterBar();
    return;
  }
  rebuild(trigger);
}

std::vector<std::int64_t> ListPanels::filterControlTags(FilterKind kind) const {
  const FilterControlModel& model = kind == FilterKind::Space ? filters_.space : filters_.app;
  std::vector<std::int64_t> tags;
  for (const FilterSegment& s : model.segments)
    if (!s.overflow) tags.push_back(s.shown.tag);
  for (const FilterMenuItem& item : model.menu) tags.push_back(item.tag);
  return tags;
}

std::int64_t ListPanels::selectedFilterControlTag(FilterKind kind) const {
  return kind == FilterKind::Space ? conditions_.spaceSelectedTag : conditions_.appSelectedTag;
}

void ListPanels::setItemMenuHandler(std::function<void()> handler) {
  itemMenu_ = std::move(handler);
  makeRowDelegate();
}

}  // namespace window_list
