// The placement phase of an opening on the simulated desktop: gathered windows placed on their
// desktops, filtered by the active-space condition, dated by their applications, and the favourite
// window found by path and title; the two locks in their one order.
#include <gtest/gtest.h>

#include <memory>

#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/lock_order.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/order/opening_placement.h"
#include "tests/support/sim_scenarios.h"

namespace {

using window_list::FavoriteWindow;

class OpeningPlacementSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900);
    scene().app("Alpha", {{"Alpha 1", {100, 100, 800, 600}}, {"Alpha 2", {150, 150, 700, 500}}});
    alpha = desk().appByName("Alpha")->pid;
    model = std::make_unique<core::Model>();
    std::uint64_t index = 1;
    for (auto n : desk().windowsOf(alpha)) {
      core::WindowEntry e;
      e.pid = alpha;
      e.number = n;
      e.element = desk().windowElement(n);
      e.index = index;
      e.date = 100.0 + static_cast<double>(index);
      ++index;
      model->mutableWindowListArray().push_back(e);
    }
  }
  void TearDown() override {
    model.reset();
    SimDesktopTest::TearDown();
  }
  int alpha = 0;
  std::unique_ptr<core::Model> model;
};

TEST_F(OpeningPlacementSimTest, PlacesFiltersAndFindsTheFavourite) {
  const auto second = desk().addSpace(0);
  const auto windows = desk().windowsOf(alpha);
  desk().moveWindowToSpace(windows[1], second);  // "Alpha 2" on desktop 2
  model->appActivateDateDict()[std::to_string(alpha)] = 90;

  auto gathered = window_list::gatherWindows(*model, {});
  ASSERT_EQ(gathered.records.size(), 2u);

  window_list::PlacementInputs inputs;
  inputs.spaces = MyMethod::managedDisplaySpacesArray();
  inputs.nowSpaceID = desk().currentSpace(0);
  inputs.activePID = alpha;
  inputs.musicIdentifier = "com.example.Alpha";  // Alpha stands in for the Music application
  inputs.enableController = true;
  window_list::ListConditions conditions;
  conditions.spaceSelectedTag = -1;  // the active space only
  conditions.appSelectedTag = -2;    // named, never matched: falls back to all
  conditions.appSelectedName = "Music";
  auto slot = std::make_shared<window_list::FavoriteWindowSlot>();
  slot->lock = rt.makeSemaphore(1);
  slot->window = FavoriteWindow{"/Applications/Alpha.app", "Alpha 2", {}, 0, 0};
  auto& favorite = slot->window;

  const auto result = window_list::placeAndFilter(*model, gathered.records, conditions, inputs, slot);
  const auto& records = gathered.records;
  // Newest first: "Alpha 2" was used last.
  ASSERT_EQ(records[0].title, "Alpha 2");
  EXPECT_EQ(records[0].spaceIndex, 2);
  EXPECT_FALSE(records[0].onCurrentSpace);
  EXPECT_EQ(records[1].spaceIndex, 1);
  EXPECT_TRUE(records[1].onCurrentSpace);
  EXPECT_EQ(records[0].appDate, 90);
  EXPECT_EQ(conditions.appSelectedTag, 0);
  EXPECT_EQ(conditions.appSelectedName, "");
  EXPECT_EQ(result.listed, (std::vector<std::size_t>{1}));
  EXPECT_TRUE(result.musicControllerEnabled);
  // The favourite, found by path and title, now carries the window's element and number.
  ASSERT_EQ(result.favorite, std::optional<std::size_t>(0));
  EXPECT_EQ(favorite->element, desk().windowElement(windows[1]));
  EXPECT_EQ(favorite->number, windows[1]);
  EXPECT_EQ(favorite->pid, alpha);
}

TEST_F(OpeningPlacementSimTest, FavouriteWithADeadElementIsFoundAgainByPathAndTitle) {
  const auto windows = desk().windowsOf(alpha);
  auto slot = std::make_shared<window_list::FavoriteWindowSlot>();
  slot->lock = rt.makeSemaphore(1);
  // The favourite's window closed: its element names nothing any more.
  slot->window = FavoriteWindow{"/Applications/Alpha.app", "Gone", platform::AXElement(987654321, alpha), alpha, 77};
  window_list::PlacementInputs inputs;
  inputs.spaces = MyMethod::managedDisplaySpacesArray();
  inputs.nowSpaceID = desk().currentSpace(0);
  window_list::ListConditions conditions;
  auto gathered = window_list::gatherWindows(*model, {});
  auto result = window_list::placeAndFilter(*model, gathered.records, conditions, inputs, slot);
  EXPECT_FALSE(result.favorite);
  EXPECT_FALSE(result.musicControllerEnabled);
  ASSERT_TRUE(slot->window);
  EXPECT_FALSE(slot->window->element);  // forgotten by the check after the opening
  EXPECT_EQ(slot->window->title, "Gone");

  // The next opening matches it by path and title again.
  slot->window->title = "Alpha 1";
  gathered = window_list::gatherWindows(*model, {});
  result = window_list::placeAndFilter(*model, gathered.records, conditions, inputs, slot);
  ASSERT_TRUE(result.favorite);
  EXPECT_EQ(slot->window->element, desk().windowElement(windows[0]));
}

TEST_F(OpeningPlacementSimTest, LocksAreTakenInOneOrder) {
  auto dates = rt.makeSemaphore(1);
  auto favourite = rt.makeSemaphore(1);
  {
    window_list::OrderedLock first(*dates, window_list::ListLock::ActivationDates);
    EXPECT_TRUE(window_list::lockOrderAllows(window_list::ListLock::FavoriteWindow));
    window_list::OrderedLock second(*favourite, window_list::ListLock::FavoriteWindow);
  }
  {
    window_list::OrderedLock fav(*favourite, window_list::ListLock::FavoriteWindow);
    EXPECT_FALSE(window_list::lockOrderAllows(window_list::ListLock::ActivationDates));
  }
  EXPECT_TRUE(window_list::lockOrderAllows(window_list::ListLock::ActivationDates));
#ifndef NDEBUG
  EXPECT_DEATH(
      {
        window_list::OrderedLock fav(*favourite, window_list::ListLock::FavoriteWindow);
        window_list::OrderedLock reversed(*dates, window_list::ListLock::ActivationDates);
      },
      "out of order");
#endif
}

}  // namespace
