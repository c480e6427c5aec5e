// Rebuilds of the open window list over windows gathered from the simulated desktop: the trigger
// decides whether the selected window stays selected, a search selects its best match, and the
// detail area is told after each reload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/model.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/order/list_rebuild.h"
#include "tests/support/sim_scenarios.h"

namespace {

using window_list::ListTrigger;

struct RebuildSimHooks : window_list::ListViewHooks {
  std::vector<std::string> calls;
  void reloadCollection(std::size_t n) override { calls.push_back("reload " + std::to_string(n)); }
  void selectionDidChange() override { calls.push_back("detail"); }
};

class ListRebuildSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
    scene().app("Alpha", {{"Alpha notes", {100, 100, 800, 600}}, {"Alpha draft", {150, 150, 700, 500}}});
    scene().app("Beta", {{"Beta mail", {200, 120, 640, 480}}});
    model = std::make_unique<core::Model>();
    std::uint64_t index = 1;
    for (const char* app : {"Alpha", "Beta"})
      for (auto n : desk().windowsOf(desk().appByName(app)->pid)) {
        core::WindowEntry e;
        e.pid = desk().window(n)->pid;
        e.number = n;
        e.element = desk().windowElement(n);
        e.index = index;
        e.date = 1000.0 + static_cast<double>(index);
        ++index;
        core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
        model->mutableWindowListArray().push_back(e);
      }
    desk().setMinimized(desk().windowsOf(desk().appByName("Beta")->pid).front(), true);
    records = window_list::gatherWindows(*model, {}).records;
    list.open(&records);
    env.item = {0, 0, desk().appByName("Alpha")->pid};
    env.search.transformToLatin = false;
    controls.conditions.order = window_list::kOrderRecentUse;
    env.order.activeSeparate = false;
  }
  void TearDown() override {
    model.reset();
    SimDesktopTest::TearDown();
  }
  void rebuild(ListTrigger t) { window_list::rebuildList(list, t, controls, field, env, hooks); }
  std::string selected() const { return list.hasSelection() ? list.selectedItem()->dict->title : "-"; }
  void select(const std::string& title) {
    for (std::size_t i = 0; i < list.items.size(); ++i)
      if (list.items[i].dict->title == title) list.selection = i;
  }

  std::unique_ptr<core::Model> model;
  std::vector<window_list::WindowListWindowRecord> records;
  window_list::ListModel list;
  window_list::ListEnvironment env;
  window_list::FilterControls controls;
  window_list::SearchField field;
  RebuildSimHooks hooks;
};

TEST_F(ListRebuildSimTest, TriggersKeepOrResetTheSelection) {
  ASSERT_EQ(records.size(), 3u);
  rebuild(ListTrigger::Controller);
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"reload 3", "detail"}));
  select("Alpha draft");
  // Only windows that are not minimised: the selected window is still listed and stays selected.
  controls.conditions.minimizedIndex = 1;
  rebuild(ListTrigger::MinimizedControl);
  EXPECT_EQ(list.items.size(), 2u);
  EXPECT_EQ(selected(), "Alpha draft");
  // With select-first on, a condition change selects the first item ...
  env.selectFirstAfterChange = true;
  controls.conditions.minimizedIndex = -1;
  rebuild(ListTrigger::MinimizedControl);
  EXPECT_EQ(list.selection, 0u);
  // ... but the deferred refresh of the controller keeps the selection.
  select("Beta mail");
  rebuild(ListTrigger::Controller);
  EXPECT_EQ(selected(), "Beta mail");
  // Only minimised windows: Alpha's windows leave, the first item is selected.
  env.selectFirstAfterChange = false;
  select("Alpha notes");
  controls.conditions.minimizedIndex = 0;
  rebuild(ListTrigger::MinimizedControl);
  EXPECT_EQ(selected(), "Beta mail");
  controls.conditions.minimizedIndex = -1;
  // A search selects the window with the earliest match: "ma" in "Beta mail" at 6, in "Alpha" not at all.
  hooks.calls.clear();
  field.text = "ma";
  window_list::searchFieldChanged(list, controls, field, env, hooks);
  EXPECT_EQ(selected(), "Beta mail");
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"reload 1", "detail"}));
  field.text = "a";
  window_list::searchFieldChanged(list, controls, field, env, hooks);
  EXPECT_EQ(list.items.size(), 3u);
  EXPECT_EQ(*list.selectedItem()->searchLocation, 1u);  // "Alpha": at the start of the name
}

TEST_F(ListRebuildSimTest, SavedFixedOrderMovesWindowsEarlierAtTheFirstFixedArrangement) {
  // The places: Alpha notes 2, Alpha draft 3, Beta mail 4.
  {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (auto& e : model->mutableWindowListArray()) {
      e.owner = desk().app(e.pid)->name;
      e.index += 1;
    }
  }
  for (auto& r : records) r.addIndex += 1;
  list.pendingFixedOrder = {{"Beta", "Beta mail", 1},     // applied: 4 becomes 1
                            {"Alpha", "Alpha notes", 2},  // stays: its place 2 is not later than 2
                            {"Gamma", "Nowhere", 1}};     // stays: no such window
  env.model = model.get();
  controls.conditions.order = window_list::kOrderFixed;
  rebuild(ListTrigger::Controller);
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items[0].dict->title, "Beta mail");
  EXPECT_EQ(list.items[0].addIndex, 1u);
  EXPECT_EQ(list.pendingFixedOrder.size(), 2u);
  EXPECT_EQ(list.changeOrderState, 0);
  {
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    for (const auto& e : model->mutableWindowListArray())
      if (e.title == "Beta mail") {
        EXPECT_EQ(e.index, 1u);
      }
  }
  // Applied once per opening.
  list.pendingFixedOrder.push_back({"Alpha", "Alpha draft", 1});
  rebuild(ListTrigger::Controller);
  EXPECT_EQ(list.pendingFixedOrder.size(), 3u);
}

// The conditions menu's minimised item toggles the control's segment, and its rebuild runs after
// the menu's action, only while the list is still open.
TEST_F(ListRebuildSimTest, ConditionMenuRebuildsLaterWhileTheListIsOpen) {
  rebuild(ListTrigger::Controller);
  bool open = true;
  auto menu = [&](window_list::ConditionMenuItem item) {
    const ListTrigger trigger = window_list::applyConditionMenuItem(item, controls);
    window_list::queueConditionMenuRebuild([&open] { return open; }, [this, trigger] { rebuild(trigger); });
  };
  menu(window_list::ConditionMenuItem::OnlyMinimized);
  EXPECT_EQ(controls.conditions.minimizedIndex, 0);
  EXPECT_EQ(list.items.size(), 3u);  // not yet
  rt.drain();
  EXPECT_EQ(list.items.size(), 1u);
  menu(window_list::ConditionMenuItem::OnlyMinimized);  // again: cleared
  EXPECT_EQ(controls.conditions.minimizedIndex, -1);
  open = false;
  rt.drain();
  EXPECT_EQ(list.items.size(), 1u);  // the list closed meanwhile: no rebuild
  menu(window_list::ConditionMenuItem::OnlyNotHidden);
  EXPECT_EQ(controls.conditions.hiddenIndex, 1);
}

}  // namespace
