// One ordered log across the areas: hot keys, activation, workspace notifications, posted events,
// sounds and the runtime's waits land in the order they happened, each at its virtual time.
#include <gmock/gmock.h>

#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"
#include "platform/sim/sim_areas.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

class AreasLogTest : public TwoDisplaysDockBottom {};

TEST_F(AreasLogTest, ChangesOfAllAreasInOrderWithTheirTimes) {
  const double t0 = rt.uptime();
  hotKeys().registerHotKey(HotKey{"grid", KeyCombo{kVK_ANSI_G, kHotKeyCmdKey}, [](const HotKeyEvent&) {}, false});
  workspace().activate(beta, true);
  runtime().sleep(0.25);
  events().post(Event::keyboard(kVK_ANSI_G, true, kModifierCommand), EventTapLocation::HID, EventSourceState::Private);
  events().warpPointer({10, 20});
  uiServices().beep();

  std::vector<std::pair<double, std::string>> got;
  for (const auto& e : log().entries())
    if (e.kind != sim::LogKind::Read && e.text.rfind("AX", 0) != 0) got.push_back({e.time - t0, e.text});
  const std::vector<std::pair<double, std::string>> want = {
      {0, "register hot key grid 5 modifiers 256"},
      {0, "activate Beta"},
      {0, "NSWorkspaceDidDeactivateApplicationNotification Alpha"},
      {0, "NSWorkspaceDidActivateApplicationNotification Beta"},
      {0, "wait 0.25 s"},
      {0.25, "post key down 5 flags 1048576"},
      {0.25, "hot key grid pressed"},  // the posted combination reaches the hot key
      {0.25, "warp (10, 20)"},
      {0.25, "beep"},
  };
  EXPECT_EQ(got, want) << log().format();
}

}  // namespace
