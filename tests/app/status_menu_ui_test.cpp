// The Qt status menu validates its items each time it opens, against the state of that moment: the
// enabled states, the per-application items' titles, check marks and targets, the favourite item;
// choosing an item reports it with its target. The recently-minimised item's menu is rebuilt at
// every opening and emptied after closing unless reopened first.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <functional>

#include "app/status_menu/status_menu.h"
#include "core/localization.h"
#include "platform/plist_value.h"

namespace {

using app::StatusMenuAppTarget;
using app::StatusMenuItem;

struct StatusMenuWidgetHarness {
  app::StatusMenuState state;
  int opened = 0, closed = 0;
  std::vector<std::pair<StatusMenuItem, std::optional<StatusMenuAppTarget>>> chosen;
  platform::PlistValue deactivateList = platform::PlistValue::array({});
  std::optional<std::string> favoriteTitle;
  bool favoriteExists = false;
  std::function<void()> onOpen;
  app::StatusMenu menu{app::StatusMenu::Hooks{
      [this] { return state; },
      [this](StatusMenuItem i, const std::optional<StatusMenuAppTarget>& t) { chosen.emplace_back(i, t); },
      [this] {
        ++opened;
        if (onOpen) onOpen();
      },
      [this] { ++closed; },
      [this](StatusMenuItem item, const std::optional<StatusMenuAppTarget>& target) {
        if (item == StatusMenuItem::DockOnOff)
          return app::validateDockItem("Dock", target, platform::PlistValue(), true, "/home/u");
        return app::validateExclusionItem("Deactivate", target, deactivateList, "/home/u");
      },
      [this](const QFont&) {
        app::FavoriteItemView v;
        v.title = favoriteExists ? app::favoriteWindowDisplayText(favoriteTitle, "Editor") : "Not Set";
        v.enabled = favoriteExists;
        return v;
      },
      {}}};
  void open() {
    emit menu.menu()->aboutToShow();
    emit menu.menu()->aboutToHide();
  }
};

class StatusMenuWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::setLocalizationTable({{"appString", "App"},
                                {"addExclusionFormatString_validateMenuItem_OrvanAppDelegate", "add %@"},
                                {"removeExclusionFormatString_validateMenuItem_OrvanAppDelegate", "remove %@"},
                                {"addOFFListFormatString_validateMenuItem_OrvanAppDelegate", "addOFF %@"}});
  }
  void TearDown() override { core::resetLocalizationTable(); }
};

TEST_F(StatusMenuWidgetTest, OpeningValidatesAgainstTheCurrentStateAndChoosingReportsTheItem) {
  StatusMenuWidgetHarness h;
  struct Step {
    const char* situation;
    void (*change)(app::StatusMenuState&);
    std::vector<StatusMenuItem> enabled, disabled;
  };
  const std::vector<Step> steps = {
      {"idle",
       [](app::StatusMenuState&) {},
       {StatusMenuItem::WindowList, StatusMenuItem::Preferences, StatusMenuItem::About},
       {StatusMenuItem::FavoriteWindow, StatusMenuItem::DockOnOff}},
      {"window list open",
       [](app::StatusMenuState& s) { s.runningOpenWindowList = true; },
       {StatusMenuItem::Quit, StatusMenuItem::Preferences},
       {StatusMenuItem::WindowList, StatusMenuItem::ScreenshotWithShadow, StatusMenuItem::FavoriteWindowReplace}},
      {"before start-up finished",
       [](app::StatusMenuState& s) { s.launched = false; },
       {StatusMenuItem::Quit},
       {StatusMenuItem::Preferences, StatusMenuItem::FavoriteWindowSuper, StatusMenuItem::DeactivateAppExclusion}},
  };
  for (const auto& step : steps) {
    h.state = {};
    step.change(h.state);
    emit h.menu.menu()->aboutToShow();
    for (auto i : step.enabled) EXPECT_TRUE(h.menu.action(i)->isEnabled()) << step.situation << static_cast<int>(i);
    for (auto i : step.disabled) EXPECT_FALSE(h.menu.action(i)->isEnabled()) << step.situation << static_cast<int>(i);
    emit h.menu.menu()->aboutToHide();
  }
  EXPECT_EQ(h.opened, 3);
  EXPECT_EQ(h.closed, 3);
  // A disabled item cannot be chosen; once enabled it reports itself.
  h.menu.action(StatusMenuItem::Preferences)->trigger();
  EXPECT_TRUE(h.chosen.empty());
  h.state = {};
  h.menu.validate();
  h.menu.action(StatusMenuItem::Preferences)->trigger();
  ASSERT_EQ(h.chosen.size(), 1u);
  EXPECT_EQ(h.chosen[0].first, StatusMenuItem::Preferences);
}

// Items that name what the platform lacks are left out: the Dock's submenu without a Dock, the
// screenshot with shadow where windows cast none (X11).
TEST_F(StatusMenuWidgetTest, ItemsOfWhatThePlatformLacksAreLeftOut) {
  StatusMenuWidgetHarness h;
  const struct { bool dock, shadows; } cases[] = {{true, true}, {false, false}, {true, false}};
  for (const auto& c : cases) {
    h.state = {};
    h.state.dockPresent = c.dock;
    h.state.windowShadows = c.shadows;
    h.menu.validate();
    EXPECT_EQ(h.menu.action(StatusMenuItem::Dock)->isVisible(), c.dock) << c.dock << c.shadows;
    EXPECT_EQ(h.menu.action(StatusMenuItem::ScreenshotWithShadow)->isVisible(), c.shadows) << c.dock << c.shadows;
    EXPECT_TRUE(h.menu.action(StatusMenuItem::Screenshot)->isVisible());
  }
}

TEST_F(StatusMenuWidgetTest, PerApplicationAndFavouriteItemsAreValidatedWhenTheMenuOpens) {
  StatusMenuWidgetHarness h;
  const StatusMenuAppTarget editor{"Editor", "/home/u/Editor", std::nullopt};
  struct Row {
    const char* situation;
    std::optional<StatusMenuAppTarget> frontmost;
    platform::PlistValue deactivateList;
    bool favoriteExists;
    std::optional<std::string> favoriteTitle;
    // Expected: the deactivate item's title, check mark and enabled state; the Dock item's title
    // and carried "on"; the favourite item's title and enabled state.
    std::string deactivateTitle;
    bool deactivateChecked, perAppEnabled;
    std::string dockTitle;
    std::optional<bool> dockOn;
    std::string favoriteText;
    bool favoriteEnabled;
  };
  const auto listWith = [](const std::string& path) {
    return platform::PlistValue::array(
        {platform::PlistValue::dictionary({{"path", platform::PlistValue::string(path)}})});
  };
  const std::vector<Row> rows = {
      {"application not listed", editor, platform::PlistValue::array({}), false, std::nullopt, "Deactivate: add Editor",
       false, true, "Dock: addOFF Editor", false, "Not Set", false},
      {"listed under ~", editor, listWith("~/Editor"), true, std::string(), "Deactivate: remove Editor", true, true,
       "Dock: addOFF Editor", false, "Editor - (Untitled)", true},
      {"no frontmost application", std::nullopt, listWith("~/Editor"), true, std::nullopt, "Deactivate: add App", false,
       false, "Dock: addOFF App", std::nullopt, "Editor - (null)", true},
  };
  for (const auto& row : rows) {
    h.deactivateList = row.deactivateList;
    h.favoriteExists = row.favoriteExists;
    h.favoriteTitle = row.favoriteTitle;
    // The delegate's opening step leaves the frontmost application on the three items.
    h.onOpen = [&] {
      for (auto i : {StatusMenuItem::DeactivateAppExclusion, StatusMenuItem::DockOnOff,
                     StatusMenuItem::AutoResizeRepositionExclusion})
        h.menu.setTarget(i, row.frontmost);
    };
    emit h.menu.menu()->aboutToShow();
    QAction* deactivate = h.menu.action(StatusMenuItem::DeactivateAppExclusion);
    EXPECT_EQ(deactivate->text().toStdString(), row.deactivateTitle) << row.situation;
    EXPECT_EQ(deactivate->isChecked(), row.deactivateChecked) << row.situation;
    EXPECT_EQ(deactivate->isEnabled(), row.perAppEnabled) << row.situation;
    EXPECT_EQ(h.menu.action(StatusMenuItem::DockOnOff)->text().toStdString(), row.dockTitle) << row.situation;
    const auto& dockTarget = h.menu.target(StatusMenuItem::DockOnOff);
    EXPECT_EQ(dockTarget ? dockTarget->on : std::nullopt, row.dockOn) << row.situation;
    EXPECT_EQ(h.menu.action(StatusMenuItem::FavoriteWindow)->text().toStdString(), row.favoriteText) << row.situation;
    EXPECT_EQ(h.menu.action(StatusMenuItem::FavoriteWindow)->isEnabled(), row.favoriteEnabled) << row.situation;
    emit h.menu.menu()->aboutToHide();
  }
  // Choosing the Dock item hands over the target validation prepared, with its "on".
  h.onOpen = [&] { h.menu.setTarget(StatusMenuItem::DockOnOff, editor); };
  emit h.menu.menu()->aboutToShow();
  h.menu.action(StatusMenuItem::DockOnOff)->trigger();
  ASSERT_EQ(h.chosen.size(), 1u);
  EXPECT_EQ(h.chosen[0].second, (StatusMenuAppTarget{"Editor", "/home/u/Editor", false}));
}

TEST_F(StatusMenuWidgetTest, RecentlyMinimizedMenuIsRebuiltAtOpeningAndEmptiedLaterUnlessReopened) {
  app::StatusMenuState state;
  std::vector<std::function<void()>> queued;
  int fills = 0;
  app::RecentlyMinimizedWindowStatusMenu menu({[&] { return state; },
                                               [&](QMenu& m) {
                                                 ++fills;
                                                 m.addAction("Window " + QString::number(fills));
                                               },
                                               [&](std::function<void()> work) { queued.push_back(std::move(work)); }});
  EXPECT_EQ(menu.menu()->minimumWidth(), 100);
  emit menu.menu()->aboutToShow();
  ASSERT_EQ(menu.menu()->actions().size(), 1);
  EXPECT_TRUE(menu.menu()->actions()[0]->isEnabled());
  emit menu.menu()->aboutToHide();
  // Reopened before the queued emptying runs: the fresh items stay.
  state.runningOpenWindowList = true;
  emit menu.menu()->aboutToShow();
  EXPECT_EQ(menu.menu()->actions()[0]->text(), "Window 2");
  EXPECT_FALSE(menu.menu()->actions()[0]->isEnabled()) << "disabled while a panel is busy";
  ASSERT_EQ(queued.size(), 1u);
  queued[0]();
  EXPECT_EQ(menu.menu()->actions().size(), 1);
  emit menu.menu()->aboutToHide();
  ASSERT_EQ(queued.size(), 2u);
  queued[1]();
  EXPECT_TRUE(menu.menu()->isEmpty());
}

}  // namespace
