// The user's display order on the two-display scene (the primary on the left, the second display
// on its right): every entry that lists the displays for its window asks for the order anew, so a
// changed "TagMultiDisplayOrder" counts at the next use, whatever sent it.
#include <gtest/gtest.h>

#include <QMenu>

#include <functional>
#include <vector>

#include "core/operations/operation_numbers.h"
#include "features/window_operation/two_window/two_window_operations.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"

namespace window_operation_tests {
namespace {

class DisplayOrderScenario : public EngineScenarioTest {
 protected:
  std::vector<std::int32_t> listedScreenIDs() {
    std::vector<std::int32_t> ids;
    if (const auto& record = engine->windowOperationWindowDict())
      for (const auto& screen : record->screenListArray) ids.push_back(screen.screenID);
    return ids;
  }
};

TEST_F(DisplayOrderScenario, EveryEntryListsTheDisplaysInTheOrderSetAtItsUse) {
  model->orvanLaunched = true;
  const auto screens = platform::backend().screens->screens();
  const auto primary = static_cast<std::int32_t>(screens[0].displayId);
  const auto second = static_cast<std::int32_t>(screens[1].displayId);
  WindowOperation::TwoWindowOperations two(*engine, *model, *prefs);
  QMenu menu;
  engine->outlets.windowOperationMenu = &menu;

  struct Entry {
    const char* what;
    std::function<void()> use;
  };
  const Entry entries[] = {
      {"an operation number", [&] { number(MyMethod::kOperationMoveCenter); }},
      {"a display move by number", [&] { engine->moveWindowBetweenDisplays(NumberSender{1}); }},
      {"a two-window code", [&] { two.preResizeRepositionWindow2(NumberSender{1}); }},
      {"the operations menu's capture",
       [&] {
         engine->menuWillOpen(&menu);
         engine->menuDidClose(&menu);
       }},
      {"the mouse-operation entry",
       [&] {
         WindowOperation::WindowOperationController::MouseOperationMenuRequest r;
         r.element = desk().windowElement(windows[0][0]);
         r.windowRect = frameOf(windows[0][0]);
         r.pointer = r.windowRect.origin;
         r.windowScreenRect = Rect(0, 0, 1440, 900);
         r.windowVisibleScreenRect = Rect(0, 25, 1440, 805);
         r.windowScreenID = primary;
         r.windowID = static_cast<std::int32_t>(windows[0][0]);
         r.pid = alpha;
         r.resizable = true;
         // The desktop-windows strip refuses the pop-up itself, so no menu takes over the test.
         model->runningHotKeyCycleWindows = true;
         engine->windowOperationMouseOperation(r);
         model->runningHotKeyCycleWindows = false;
       }},
  };
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.what);
    set("TagMultiDisplayOrder", PlistValue::integer(0));  // the system's order: the primary first
    engine->setWindowOperationWindowDict(std::nullopt);
    entry.use();
    rt.drain();
    EXPECT_EQ(listedScreenIDs(), (std::vector<std::int32_t>{primary, second}));

    set("TagMultiDisplayOrder", PlistValue::integer(3));  // from the right
    engine->setWindowOperationWindowDict(std::nullopt);
    entry.use();
    rt.drain();
    EXPECT_EQ(listedScreenIDs(), (std::vector<std::int32_t>{second, primary}));
  }
}

}  // namespace
}  // namespace window_operation_tests
