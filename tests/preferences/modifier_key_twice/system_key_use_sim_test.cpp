// The system's own uses of the modifier keys as the Modifier Key Twice page reads them through the
// platform layer, on the simulated desktop, which keeps all four facts.
#include <gtest/gtest.h>

#include "platform/sim/sim_areas.h"
#include "platform/window_server.h"
#include "preferences/modifier_key_twice/double_press_codes.h"
#include "tests/support/sim_scenarios.h"

namespace {

class SystemKeyUseSimTest : public TwoDisplaysDockBottom {};

TEST_F(SystemKeyUseSimTest, ThePageReadsTheFourFactsOfTheDesktop) {
  const preferences::SystemKeyUse none = preferences::systemKeyUseFromPlatform();
  EXPECT_FALSE(none.mouseKeysWithOption);
  EXPECT_FALSE(none.stickyKeysWithShift);
  EXPECT_FALSE(none.hotKey164Enabled);
  EXPECT_EQ(none.functionKeyUsageType, 1) << "the simulated system starts with fn changing the input source";
  EXPECT_TRUE(none.functionKeyReported);

  auto& ui = platform::sim::simUiServices(desk());
  ui.setMouseKeysEnabled(true);
  ui.setStickyKeysEnabled(true);
  ui.setFunctionKeyUsageType(3);
  auto& server = platform::windowServer();
  ASSERT_EQ(server.setSymbolicHotKeyValue(164, {65535, 0xffff, 1048584}), platform::CGError::Success);
  ASSERT_EQ(server.setSymbolicHotKeyEnabled(164, true), platform::CGError::Success);
  const preferences::SystemKeyUse use = preferences::systemKeyUseFromPlatform();
  EXPECT_TRUE(use.mouseKeysWithOption);
  EXPECT_TRUE(use.stickyKeysWithShift);
  EXPECT_EQ(use.functionKeyUsageType, 3);
  ui.setReportsFunctionKey(false);
  EXPECT_FALSE(preferences::systemKeyUseFromPlatform().functionKeyReported);
  EXPECT_TRUE(use.hotKey164Enabled);
  EXPECT_EQ(use.hotKey164Modifiers, 1048584U);
  // The left Command key then warns, the right one does not.
  EXPECT_TRUE(preferences::firstChoiceAlert(7, 1300, use).has_value());
  EXPECT_FALSE(preferences::firstChoiceAlert(8, 1300, use).has_value());
}

}  // namespace
