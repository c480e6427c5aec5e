// The Qt status menu validates its items each time it opens, against the state of that moment.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "app/status_menu.h"

namespace {

using app::StatusMenuItem;

TEST(StatusMenuWidgetTest, OpeningValidatesAgainstTheCurrentStateAndChoosingReportsTheItem) {
  app::StatusMenuState state;
  int opened = 0, closed = 0;
  std::vector<StatusMenuItem> chosen;
  app::StatusMenu menu(
      {[&] { return state; }, [&](StatusMenuItem i) { chosen.push_back(i); }, [&] { ++opened; }, [&] { ++closed; }});

  struct Step {
    const char* situation;
    void (*change)(app::StatusMenuState&);
    std::vector<StatusMenuItem> enabled, disabled;
  };
  const std::vector<Step> steps = {
      {"idle",
       [](app::StatusMenuState&) {},
       {StatusMenuItem::WindowList, StatusMenuItem::Preferences},
       {StatusMenuItem::FavoriteWindow, StatusMenuItem::FavoriteWindowClear}},
      {"window list open",
       [](app::StatusMenuState& s) { s.runningOpenWindowList = true; },
       {StatusMenuItem::Quit, StatusMenuItem::Preferences},
       {StatusMenuItem::WindowList, StatusMenuItem::ScreenshotWithShadow, StatusMenuItem::FavoriteWindowReplace}},
      {"before start-up finished",
       [](app::StatusMenuState& s) { s.launched = false; },
       {StatusMenuItem::Quit},
       {StatusMenuItem::Preferences, StatusMenuItem::FavoriteWindowSuper}},
  };
  for (const auto& step : steps) {
    state = {};
    step.change(state);
    emit menu.menu()->aboutToShow();
    for (auto i : step.enabled) EXPECT_TRUE(menu.action(i)->isEnabled()) << step.situation << static_cast<int>(i);
    for (auto i : step.disabled) EXPECT_FALSE(menu.action(i)->isEnabled()) << step.situation << static_cast<int>(i);
    emit menu.menu()->aboutToHide();
  }
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(closed, 3);
  // A disabled item cannot be chosen; once enabled it reports itself.
  menu.action(StatusMenuItem::Preferences)->trigger();
  EXPECT_TRUE(chosen.empty());
  state = {};
  menu.validate();
  menu.action(StatusMenuItem::Preferences)->trigger();
  EXPECT_EQ(chosen, std::vector<StatusMenuItem>{StatusMenuItem::Preferences});
}

}  // namespace
