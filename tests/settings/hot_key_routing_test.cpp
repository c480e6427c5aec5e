// Which controller serves each global hot-key identifier.
#include <gtest/gtest.h>

#include "settings/hot_key_routing.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using settings::HotKeyServer;
using settings::hotKeyServerForIdentifier;

TEST(HotKeyRouting, EveryIdentifierHasItsServer) {
  settings::RegistryFacts facts;
  facts.systemVersion = {13, 0, 0};
  for (const std::string& id : settings::MyUserRegistrationDefaults::buildHotKeyIdentifierArray(facts))
    EXPECT_NE(hotKeyServerForIdentifier(id), HotKeyServer::None) << id;

  struct Case {
    const char* identifier;
    HotKeyServer server;
  };
  const Case cases[] = {
      {"Zentile.hotkey.windowList", HotKeyServer::WindowList},
      {"Zentile.hotkey.windowListPreviousWindow", HotKeyServer::WindowList},
      {"Zentile.hotkey.hotKeyCycleWindowsAlt2", HotKeyServer::DesktopWindows},
      // standing in the first group, served by the engine
      {"Zentile.hotkey.windowOperationContextMenu", HotKeyServer::WindowOperation},
      // standing in the engine's list, served by the tweak overlay
      {"Zentile.hotkey.windowOperationTweak", HotKeyServer::WindowOperationTweak},
      {"Zentile.hotkey.windowOperationGrid", HotKeyServer::WindowOperationTweak},
      {"Zentile.hotkey.windowOperationAssist", HotKeyServer::WindowOperationAssist},
      {"Zentile.hotkey.windowOperationBottomRightProportionally", HotKeyServer::WindowOperation},
      {"Zentile.hotkey.sendWindowToBack", HotKeyServer::MouseOperation},
      {"Zentile.hotkey.focusWindowDisplayPrimary", HotKeyServer::FocusWindow},
      {"Zentile.hotkey.recentlyMinimizedWindowMenu", HotKeyServer::ApplicationShell},
      {"Zentile.hotkey.hideMouseCursor", HotKeyServer::ApplicationShell},
      {"Zentile.hotkey.warpMouseCursor", HotKeyServer::WarpMouseCursor},
      {"Zentile.hotkey.popupMenuBarContextMenu", HotKeyServer::MenuBar},
      {"Zentile.hotkey.quickTimePlayerForward", HotKeyServer::QuickTimePlayer},
      {"Zentile.hotkey.stageManagerPreviousStageAdd", HotKeyServer::StageManager},
      {"Zentile.hotkey.bogus", HotKeyServer::None},
      {"windowList", HotKeyServer::None},
      {"Zentile.hotkey.", HotKeyServer::None},
  };
  for (const Case& c : cases) EXPECT_EQ(hotKeyServerForIdentifier(c.identifier), c.server) << c.identifier;
}

}  // namespace
