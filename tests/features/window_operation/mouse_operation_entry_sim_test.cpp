// The mouse operations' way into the operations menu on the simulated desktop: the record is made
// from what the mouse operation found, and the click-through clicks a menu item under a pointer
// that has barely moved.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_events.h"
#include "platform/sim/sim_ui_services.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::PlistValue;
using platform::Point;
using platform::Rect;

class MouseOperationEntryScenario : public window_operation_tests::EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    model->orvanLaunched = true;
  }
  WindowOperation::WindowOperationController::MouseOperationMenuRequest requestFor(platform::WindowNumber w) {
    WindowOperation::WindowOperationController::MouseOperationMenuRequest r;
    r.windowRect = desk().window(w)->frame;
    r.pointer = {r.windowRect.minX() + 40, r.windowRect.minY() + 10};
    r.windowScreenRect = Rect(0, 0, 1440, 900);
    r.windowVisibleScreenRect = Rect(0, 70, 1440, 805);
    r.windowScreenID = 1;
    r.windowID = static_cast<std::int32_t>(w);
    r.pid = alpha;
    r.resizable = true;
    r.element = desk().windowElement(w);
    return r;
  }
  std::vector<std::string> mouseClicksPosted() {
    std::vector<std::string> clicks;
    for (const auto& text : desk().log().texts({platform::sim::LogKind::Event}))
      if (text.find("mouse") != std::string::npos) clicks.push_back(text);
    return clicks;
  }
};

// While the desktop-windows strip runs the pop-up refuses a pointer request with a beep, so the
// entry's record can be read without a menu taking over the test.
TEST_F(MouseOperationEntryScenario, TheRecordIsWhatTheMouseOperationFoundAndAFixedSizeChildGetsNone) {
  model->runningHotKeyCycleWindows = true;
  const platform::WindowNumber w = windows[0][0];
  auto request = requestFor(w);
  request.child = true;
  engine->windowOperationMouseOperation(request);
  ASSERT_TRUE(engine->windowOperationWindowDict());
  const auto& record = *engine->windowOperationWindowDict();
  EXPECT_EQ(record.windowID, static_cast<std::int32_t>(w));
  EXPECT_EQ(record.pid, alpha);
  EXPECT_TRUE(record.child);
  EXPECT_EQ(record.windowRect, request.windowRect);
  EXPECT_EQ(record.screenListArray.size(), 2u);
  EXPECT_FALSE(engine->windowOperationWindowFlag()) << "cleared when the call returns";
  EXPECT_EQ(platform::sim::simUiServices(desk()).beepCount(), 1);

  request.resizable = false;
  engine->windowOperationMouseOperation(request);
  EXPECT_FALSE(engine->windowOperationWindowDict()) << "a child window that cannot be resized";
}

struct ClickThroughCase {
  const char* name;
  Point moved;  // where the pointer went from the asked place
  bool menuRunning;
  bool buttonDown;
  const char* role;
  bool clicks;
};

TEST_F(MouseOperationEntryScenario, TheClickThroughClicksAMenuItemUnderAPointerThatStayedPut) {
  // clang-format off
  const ClickThroughCase cases[] = {
      {"still",                {0, 0},   true,  false, "AXMenuItem", true},
      {"four points each way", {4, 4},   true,  false, "AXMenuItem", true},
      {"four and a half",      {4.5, 0}, true,  false, "AXMenuItem", false},
      {"menu closed",          {0, 0},   false, false, "AXMenuItem", false},
      {"a button held",        {0, 0},   true,  true,  "AXMenuItem", false},
      {"not a menu item",      {0, 0},   true,  false, "AXButton",   false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::WindowNumber w = windows[0][0];
    const Rect frame = desk().window(w)->frame;
    // Each case's element lies on top of the earlier ones.
    desk().addElement(desk().windowElement(w), c.role, Rect(0, 0, frame.size.width, frame.size.height));
    const Point asked{frame.minX() + 40, frame.minY() + 10};
    auto& events = platform::sim::simEvents(desk());
    events.injectMove({asked.x + c.moved.x, asked.y + c.moved.y});
    if (c.buttonDown) events.inject(platform::Event::mouse(platform::EventType::LeftMouseDown, asked, 0));
    model->runningShowPopupContextMenu = c.menuRunning;
    desk().log().mark();
    const auto before = mouseClicksPosted().size();
    engine->subWindowOperationMouseOperation(asked);
    // The element is asked for off the main thread; the click comes from the main queue.
    rt.drain();
    const auto clicks = mouseClicksPosted();
    if (c.clicks) {
      ASSERT_EQ(clicks.size(), before + 2);
      EXPECT_NE(clicks[before].find("down"), std::string::npos);
      EXPECT_NE(clicks[before + 1].find("up"), std::string::npos) << "a whole click, never a lone press";
    } else {
      EXPECT_EQ(clicks.size(), before);
    }
    if (c.buttonDown) events.inject(platform::Event::mouse(platform::EventType::LeftMouseUp, asked, 0));
  }
}

// The menu closed while the element under the pointer was asked for: no click lands where it was.
TEST_F(MouseOperationEntryScenario, TheClickThroughLeavesAMenuThatClosedWhileItsElementWasAsked) {
  const platform::WindowNumber w = windows[0][0];
  const Rect frame = desk().window(w)->frame;
  desk().addElement(desk().windowElement(w), "AXMenuItem", Rect(0, 0, frame.size.width, frame.size.height));
  const Point asked{frame.minX() + 40, frame.minY() + 10};
  platform::sim::simEvents(desk()).injectMove(asked);
  model->runningShowPopupContextMenu = true;
  const auto before = mouseClicksPosted().size();
  engine->subWindowOperationMouseOperation(asked);
  model->runningShowPopupContextMenu = false;
  rt.drain();
  EXPECT_EQ(mouseClicksPosted().size(), before);
}

}  // namespace
