// The settings application's requests reaching the engine on the simulated desktop: heard only
// from the settings application's own connection, acted on only for the requests it makes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "features/window_operation/window_operation_controller.h"
#include "platform/bundle_identity.h"
#include "platform/hot_keys.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/peer_check.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;

class SettingsBridgeScenario : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    engine.reset();
    AppDelegateTest::TearDown();
  }
  void wake() {
    // This test process stands in for the settings application.
    preferencesExecutable = platform::executableOfProcess(::getpid()).value_or("");
    app::OrvanAppDelegate& d = make();
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *preferences);
    engine->setShellServices(d.shellServices());
    engine->awakeFromOrvan();
    rt.drain();
    model->orvanPreferencesPID = static_cast<int>(::getpid());
    center.setNameOwner(platform::preferencesBusName(), ":peer");
  }
  void send(const std::string& selector, const std::string& connection = ":peer",
            const std::string& sender = "ZentilePreferences") {
    center.inject("ZentilePreferences.performSelectorInWindowOperationController", std::to_string(::getpid()),
                  {{"selector", PlistValue::string(selector)}, {"sender", PlistValue::string(sender)}}, ::getpid(),
                  connection);
    rt.drain();
  }
  bool leftRegistered() {
    const auto all = platform::hotKeys().allHotKeys();
    return std::find(all.begin(), all.end(), "Zentile.hotkey.windowOperationLeft") != all.end();
  }

  std::unique_ptr<WindowOperation::WindowOperationController> engine;
};

TEST_F(SettingsBridgeScenario, OnlyTheSettingsApplicationsConnectionIsHeard) {
  wake();
  ASSERT_TRUE(leftRegistered());
  send("disableWindowOperationAllHotKey:", ":someone-else");
  EXPECT_TRUE(leftRegistered()) << "another connection claiming the settings application's process";
  send("disableWindowOperationAllHotKey:");
  EXPECT_FALSE(leftRegistered());
  send("enableWindowOperationAllHotKey:");
  EXPECT_TRUE(leftRegistered());
}

TEST_F(SettingsBridgeScenario, PresetsAreReloadedOnRequestAndOtherRequestsDoNothing) {
  wake();
  store->set(
      "WindowOperationPresetDict",
      PlistValue::dictionary(
          {{"all", PlistValue::array({})},
           {"org.example.App", PlistValue::array({PlistValue::dictionary({{"title", PlistValue::string("Half")}})})}}));
  model->windowOperationPresetDict()["stale"] = PlistValue::array({PlistValue::dictionary({})});
  send("closeWindowOperationFitTooltip");
  EXPECT_EQ(model->windowOperationPresetDict().count("stale"), 1u);
  send("", ":peer");
  send("initializeUserDefaults:", ":peer", "SomeoneElse");
  EXPECT_EQ(model->windowOperationPresetDict().count("stale"), 1u) << "a request not naming the settings application";
  send("initializeUserDefaults:");
  ASSERT_EQ(model->windowOperationPresetDict().size(), 1u);
  EXPECT_EQ(model->windowOperationPresetDict().count("org.example.App"), 1u);
}

// The settings application's bulk actions write the file and ask at once: the engine reads the
// file as it stands then, not what its watch last brought in.
TEST_F(SettingsBridgeScenario, BulkHotKeyRequestsReadTheSettingsFileAsItStandsWhenTheyArrive) {
  wake();
  ASSERT_TRUE(leftRegistered());
  platform::SettingsStore::Options o;
  o.directory = dir.path().toStdString();
  o.watch = false;
  o.shared = false;
  auto settingsApplication = platform::SettingsStore::open("org.zentile.Zentile", o);
  settingsApplication->set("FlagWindowOperationLeftShortCut", PlistValue::boolean(false));
  ASSERT_TRUE(settingsApplication->synchronize());
  send("restoreDefaultsWindowOperationAllHotKey:");
  EXPECT_FALSE(leftRegistered()) << "switched off in the file";
  settingsApplication->remove("FlagWindowOperationLeftShortCut");
  settingsApplication->set("windowOperationLeftHotKey",
                           PlistValue::dictionary({{"keyCode", PlistValue::integer(11)},
                                                   {"modifierFlags", PlistValue::integer(0xC0000)},
                                                   {"characters", PlistValue::string("b")},
                                                   {"charactersIgnoringModifiers", PlistValue::string("b")}}));
  ASSERT_TRUE(settingsApplication->synchronize());
  send("enableWindowOperationAllHotKey:");
  ASSERT_TRUE(leftRegistered());
  const auto combo = platform::hotKeys().hotKeyWithIdentifier("Zentile.hotkey.windowOperationLeft");
  ASSERT_TRUE(combo.has_value());
  EXPECT_EQ(combo->keyCode, 11);
}

}  // namespace
