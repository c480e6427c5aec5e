#include "features/window_operation/settings_bridge.h"

#include <gtest/gtest.h>

#include <limits>

#include "features/window_operation/engine/restore_history.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::WindowOperationBridgeAction;

// One display of 1440 x 900 (screen coordinates), id 7.
std::vector<platform::ScreenInfo> bridgeScreens() {
  platform::ScreenInfo s;
  s.frame = Rect(0, 0, 1440, 900);
  s.visibleFrame = Rect(0, 0, 1440, 875);
  s.displayId = 7;
  return {s};
}

PlistDictionary presetEditorPayload(Rect window, Rect screen = Rect(0, 0, 1440, 900), std::int64_t id = 7) {
  return {{"selector", PlistValue::string("editWindowOperationPreset:")},
          {"sender", PlistValue::string("ZentilePreferences")},
          {"windowScreenRect", WindowOperation::rectValue(screen)},
          {"windowVisibleScreenRect", WindowOperation::rectValue(Rect(0, 0, 1440, 875))},
          {"windowScreenID", PlistValue::integer(id)},
          {"windowRect", WindowOperation::rectValue(window)},
          {"script", PlistValue::string("rm -rf ~")}};
}

TEST(WindowOperationSettingsBridge, OnlyTheFiveRequestsPass) {
  // clang-format off
  struct Case { const char* selector; std::optional<WindowOperationBridgeAction> action; };
  const Case cases[] = {
      {"initializeUserDefaults:", WindowOperationBridgeAction::InitializeUserDefaults},
      {"enableWindowOperationAllHotKey:", WindowOperationBridgeAction::EnableAllHotKeys},
      {"disableWindowOperationAllHotKey:", WindowOperationBridgeAction::DisableAllHotKeys},
      {"restoreDefaultsWindowOperationAllHotKey:", WindowOperationBridgeAction::RestoreDefaultsAllHotKeys},
      {"closeWindowOperationFitTooltip", std::nullopt},
      {"preResizeRepositionWindow:", std::nullopt},
      {"", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    const auto request = WindowOperation::checkedWindowOperationBridgeRequest(
        {{"selector", PlistValue::string(c.selector)}}, bridgeScreens());
    ASSERT_EQ(request.has_value(), c.action.has_value());
    if (request) {
      EXPECT_EQ(request->action, *c.action);
    }
  }
  EXPECT_FALSE(WindowOperation::checkedWindowOperationBridgeRequest({}, bridgeScreens()));
  EXPECT_FALSE(
      WindowOperation::checkedWindowOperationBridgeRequest({{"selector", PlistValue::integer(3)}}, bridgeScreens()));
}

TEST(WindowOperationSettingsBridge, ThePresetEditorRequestNeedsFiniteRectanglesOnAScreenThatExists) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const auto ok = WindowOperation::checkedWindowOperationBridgeRequest(presetEditorPayload(Rect(100, 100, 600, 400)),
                                                                       bridgeScreens());
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->action, WindowOperationBridgeAction::EditWindowOperationPreset);
  EXPECT_EQ(ok->payload.count("script"), 0u) << "only the checked values are handed on";
  EXPECT_EQ(ok->payload.size(), 4u);
  // clang-format off
  struct Case { const char* name; PlistDictionary payload; };
  const Case refused[] = {
      {"window not finite", presetEditorPayload(Rect(nan, 100, 600, 400))},
      {"window infinitely wide", presetEditorPayload(Rect(100, 100, inf, 400))},
      {"window empty", presetEditorPayload(Rect(100, 100, 0, 400))},
      {"window 1.7e308 wide", presetEditorPayload(Rect(100, 100, 1.7e308, 400))},
      {"window 1.7e308 high", presetEditorPayload(Rect(100, -1e308, 600, 1.7e308))},
      {"window off every screen", presetEditorPayload(Rect(5000, 100, 600, 400))},
      {"unknown display", presetEditorPayload(Rect(100, 100, 600, 400), Rect(0, 0, 1440, 900), 8)},
      {"display frame that is not the display's", presetEditorPayload(Rect(100, 100, 600, 400), Rect(0, 0, 4000, 3000))},
  };
  // clang-format on
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WindowOperation::checkedWindowOperationBridgeRequest(c.payload, bridgeScreens()));
  }
  PlistDictionary missing = presetEditorPayload(Rect(100, 100, 600, 400));
  missing.erase("windowScreenID");
  EXPECT_FALSE(WindowOperation::checkedWindowOperationBridgeRequest(missing, bridgeScreens()));
}

}  // namespace
