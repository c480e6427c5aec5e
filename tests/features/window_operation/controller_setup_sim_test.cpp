// The engine controller's wake-up on the simulated desktop: its hot keys registered from the
// defaults, a press moving the focused window, refusals switching a key off, and the stored
// presets copied into the shared model.
#include <gtest/gtest.h>

#include "app/hot_keys/hot_key_registrar.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "app/hot_keys/hot_key_registrar.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "platform/keys.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_hot_keys.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::PlistValue;
using platform::Rect;

class ControllerSetUpScenario : public window_operation_tests::EngineScenarioTest {
 protected:
  platform::sim::SimHotKeys& keys() { return platform::sim::simHotKeys(desk()); }
  bool registered(const std::string& name) {
    const auto all = platform::hotKeys().allHotKeys();
    return std::find(all.begin(), all.end(), "Zentile.hotkey." + name) != all.end();
  }
};

TEST_F(ControllerSetUpScenario, WakeUpRegistersTheDefaultKeysAndAPressMovesTheFocusedWindow) {
  engine->awakeFromOrvan();
  EXPECT_EQ(engine->fitTooltipInset, 8.0);
  EXPECT_EQ(platform::hotKeys().hotKeyWithIdentifier("Zentile.hotkey.windowOperationLeft"),
            (platform::KeyCombo{platform::kVK_LeftArrow, platform::kHotKeyControlKey | platform::kHotKeyOptionKey}));
  EXPECT_EQ(platform::hotKeys().hotKeyWithIdentifier("Zentile.hotkey.windowOperationMaximize"),
            (platform::KeyCombo{platform::kVK_UpArrow, platform::kHotKeyControlKey | platform::kHotKeyOptionKey}));
  EXPECT_EQ(platform::hotKeys().hotKeyWithIdentifier("Zentile.hotkey.windowOperationRestore"),
            (platform::KeyCombo{platform::kVK_DownArrow, platform::kHotKeyControlKey | platform::kHotKeyOptionKey}));
  EXPECT_TRUE(registered("windowOperationContextMenu"));
  // The tweak overlay registers its own; a switch that is off registers nothing.
  EXPECT_FALSE(registered("windowOperationTweak"));
  EXPECT_FALSE(registered("windowOperationMaximizeProportionally"));
  EXPECT_FALSE(engine->updateHotKeyRegister("initial", "Zentile.hotkey.windowOperationTweak"));
  EXPECT_FALSE(registered("windowOperationTweak"));

  const Rect start = desk().window(windows[0][0])->frame;
  ASSERT_TRUE(keys().press("Zentile.hotkey.windowOperationLeft"));
  rt.drain();
  EXPECT_EQ(desk().window(windows[0][0])->frame, Rect(0, 25, 714, 804));
  keys().release("Zentile.hotkey.windowOperationLeft");
  ASSERT_TRUE(keys().press("Zentile.hotkey.windowOperationRestore"));
  rt.drain();
  EXPECT_EQ(desk().window(windows[0][0])->frame, start);
}

// The wake-up connects the parts the engine drives: the fit feature answers its fit hook, and the
// two-window and display-move hot keys reach their operations.
TEST_F(ControllerSetUpScenario, WakeUpConnectsTheFitTheTwoWindowKeysAndTheDisplayMoves) {
  engine->awakeFromOrvan();
  EXPECT_NE(engine->fit, nullptr);

  ASSERT_TRUE(keys().press("Zentile.hotkey.windowOperationLeftRight"));
  rt.drain();
  keys().release("Zentile.hotkey.windowOperationLeftRight");
  EXPECT_EQ(desk().window(windows[0][0])->frame, Rect(0, 25, 714, 804));
  EXPECT_EQ(desk().window(windows[0][1])->frame, Rect(726, 25, 714, 804));

  ASSERT_TRUE(keys().press("Zentile.hotkey.windowOperationNext"));
  rt.drain();
  keys().release("Zentile.hotkey.windowOperationNext");
  const Rect moved = desk().window(windows[0][0])->frame;
  EXPECT_GE(moved.origin.x, 1440.0);
  EXPECT_LE(moved.origin.x + moved.size.width, 3360.0);
  EXPECT_EQ(platform::sim::simUiServices(desk()).beepCount(), 0);
}

TEST_F(ControllerSetUpScenario, AKeyAnotherProgramHoldsAtWakeUpStaysSwitchedOnAndIsListedAsRefused) {
  app::HotKeyRegistrar::takeRefusedHotKeys();
  keys().holdElsewhere(
      platform::KeyCombo{platform::kVK_LeftArrow, platform::kHotKeyControlKey | platform::kHotKeyOptionKey});
  engine->awakeFromOrvan();
  EXPECT_FALSE(registered("windowOperationLeft"));
  EXPECT_TRUE(store->boolForKey("FlagWindowOperationLeftShortCut"));
  const auto refused = app::HotKeyRegistrar::takeRefusedHotKeys();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].identifier, "Zentile.hotkey.windowOperationLeft");
  EXPECT_TRUE(store->boolForKey("FlagWindowOperationRightShortCut"));
  // "unregister" takes one key away and turns its switch off.
  engine->updateHotKeyRegister("unregister", "Zentile.hotkey.windowOperationRight");
  EXPECT_FALSE(registered("windowOperationRight"));
  EXPECT_FALSE(store->boolForKey("FlagWindowOperationRightShortCut"));
}

TEST_F(ControllerSetUpScenario, StoredPresetsAreCopiedWithoutTheirEmptyLists) {
  platform::PlistDictionary item{{"title", PlistValue::string("Half")}};
  store->set("WindowOperationPresetDict",
             PlistValue::dictionary({{"all", PlistValue::array({PlistValue::dictionary(item)})},
                                     {"org.example.Empty", PlistValue::array({})}}));
  engine->awakeFromOrvan();
  const auto& presets = model->windowOperationPresetDict();
  ASSERT_EQ(presets.size(), 1u);
  ASSERT_EQ(presets.at("all").toArray().size(), 1u);
  EXPECT_EQ(presets.at("all").toArray()[0].toDictionary().at("title").toString(), "Half");
}

// Two presets of all applications with hot keys, as the settings application stores them.
PlistValue presetWithHotKey(const std::string& title, int keyCode) {
  return PlistValue::dictionary(
      {{"title", PlistValue::string(title)},
       {"shortcut", PlistValue::boolean(true)},
       {"hotkey", PlistValue::dictionary({{"keyCode", PlistValue::integer(keyCode)},
                                          {"modifierFlags", PlistValue::integer(platform::kModifierControl)}})}});
}

TEST_F(ControllerSetUpScenario, ReleasingAPresetKeyTurnsOffOnlyThatPresetInTheStoredPresetsAsTheyStandNow) {
  store->set("WindowOperationPresetDict",
             PlistValue::dictionary({{"all", PlistValue::array({presetWithHotKey("One", platform::kVK_F5),
                                                                presetWithHotKey("Two", platform::kVK_F6)})}}));
  engine->awakeFromOrvan();
  const std::string id = "Zentile.hotkey.windowOperationPresetItem1";
  model->windowOperationPresetHotKeyList()[id] = platform::KeyCombo{platform::kVK_F5, platform::kHotKeyControlKey};
  // Meanwhile the settings application renamed the second preset.
  store->set("WindowOperationPresetDict",
             PlistValue::dictionary({{"all", PlistValue::array({presetWithHotKey("One", platform::kVK_F5),
                                                                presetWithHotKey("Renamed", platform::kVK_F6)})}}));

  const auto released = engine->updateHotKeyRegister("unregister2", id);
  ASSERT_TRUE(released);
  EXPECT_EQ(released->at("keyCode").toInt(), platform::kVK_F5);
  EXPECT_EQ(model->windowOperationPresetHotKeyList().count(id), 0u);
  const auto stored = store->object("WindowOperationPresetDict").toDictionary().at("all").toArray();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_FALSE(stored[0].toDictionary().at("shortcut").toBool());
  EXPECT_EQ(stored[1].toDictionary().at("title").toString(), "Renamed") << "the newer edit is kept";
  EXPECT_TRUE(stored[1].toDictionary().at("shortcut").toBool());

  // An identifier no preset holds releases the key and changes no setting.
  EXPECT_FALSE(engine->updateHotKeyRegister("unregister2", "Zentile.hotkey.windowOperationPresetItem9"));
}

TEST_F(ControllerSetUpScenario, ABorrowedPresetKeyComesBackOnlyWhileItsPresetStillHasItOn) {
  engine->awakeFromOrvan();
  const std::string id = "Zentile.hotkey.windowOperationPresetItem1";
  model->windowOperationPresetHotKeyList()[id] = platform::KeyCombo{platform::kVK_F5, platform::kHotKeyControlKey};
  auto modelPreset = [&](const char* title, bool on) {
    PlistValue item = presetWithHotKey(title, platform::kVK_F5);
    platform::PlistDictionary d = item.toDictionary();
    d["shortcut"] = PlistValue::boolean(on);
    if (!*title) d.erase("title");
    model->windowOperationPresetDict()["all"] = PlistValue::array({PlistValue::dictionary(std::move(d))});
  };
  const std::string name = "windowOperationPresetItem1";
  modelPreset("One", true);
  engine->updateHotKeyRegister("reEnableTemporarily", id);
  ASSERT_TRUE(registered(name));
  engine->updateHotKeyRegister("temporarilyDisable", id);
  EXPECT_FALSE(registered(name));
  modelPreset("One", false);
  engine->updateHotKeyRegister("reEnableTemporarily", id);
  EXPECT_FALSE(registered(name)) << "its hot key was turned off meanwhile";
  modelPreset("", true);
  engine->updateHotKeyRegister("reEnableTemporarily", id);
  EXPECT_FALSE(registered(name)) << "an untitled preset";

  // The tweak overlay's keys are not this registrar's.
  EXPECT_FALSE(engine->updateHotKeyRegister("unregister2", "Zentile.hotkey.windowOperationTweak"));
}

TEST_F(ControllerSetUpScenario, TheSettingsButtonsDisableEnableAndRestoreTheTableKeys) {
  engine->awakeFromOrvan();
  ASSERT_TRUE(registered("windowOperationLeft"));
  engine->disableWindowOperationAllHotKey();
  EXPECT_FALSE(registered("windowOperationLeft"));
  EXPECT_TRUE(registered("windowOperationContextMenu")) << "the menu's key is not one of the table's";
  EXPECT_TRUE(store->boolForKey("FlagWindowOperationLeftShortCut")) << "the switches are the settings application's";

  store->set("FlagWindowOperationRightShortCut", PlistValue::boolean(false));
  engine->enableWindowOperationAllHotKey();
  EXPECT_TRUE(registered("windowOperationLeft"));
  EXPECT_FALSE(registered("windowOperationRight"));

  store->set("FlagWindowOperationRightShortCut", PlistValue::boolean(true));
  engine->restoreDefaultsWindowOperationAllHotKey();
  EXPECT_TRUE(registered("windowOperationRight"));
}

}  // namespace
