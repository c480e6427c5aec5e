// Resetting a modifier key's double-press action whose file has gone: the alert, the settings
// cleared after it, and how the settings application hears of it (running or launched).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "settings/modifier_double_press_reset.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using namespace platform;
using settings::ModifierDoublePressReset;

constexpr const char* kPreferencesBundle = "/Applications/Zentile.app/Contents/Preferences/Zentile Preferences.app";

class DoublePressResetTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    MyMethod::setSystemVersion(1300);
    installDistributedCenter(&center);
    core::setLocalizationTable({
        {"noExistAlertMessageFormatString", "“%@” does not exist."},
        {"alertInformativeFormatString_resetModifierFlagDoublePress_PreferencesController", "%@: %@"},
        {"leftOptionString_resetModifierFlagDoublePress_PreferencesController", "Left Option"},
        {"leftShiftString_resetModifierFlagDoublePress_PreferencesController", "Left Shift"},
        {"leftRightControlString_resetModifierFlagDoublePress_PreferencesController", "Left and right Control"},
        {"OK", "Okay"},
    });
    desk().addDisplay(Rect{0, 0, 1440, 900});
    sim::simWorkspace(desk()).setHomeDirectory("/Users/me");
    sim::simWorkspace(desk()).installApplication(preferencesSpec());

    SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    preferencesDomain = SettingsStore::open("org.zentile.ZentilePreferences", o);
    prefs = std::make_unique<settings::PreferencesController>(store);

    settings::DoublePressResetSources s;
    s.orvanPID = [] { return 0; };
    s.orvanPreferencesPID = [this] { return preferencesPid; };
    s.setOrvanPreferencesPID = [this](std::int32_t pid) { preferencesPid = pid; };
    s.orvanPreferencesPath = [] { return std::string(kPreferencesBundle); };
    s.preferencesDomain = [this] { return preferencesDomain; };
    reset = std::make_unique<ModifierDoublePressReset>(*prefs, std::move(s));
  }
  void TearDown() override {
    reset.reset();
    prefs.reset();
    installDistributedCenter(nullptr);
    core::resetLocalizationTable();
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }
  static sim::AppSpec preferencesSpec() {
    sim::AppSpec spec;
    spec.name = "Zentile Preferences";
    spec.bundlePath = kPreferencesBundle;
    return spec;
  }
  void launchPreferences() { preferencesPid = desk().addApp(preferencesSpec()); }
  std::vector<AlertRequest> alerts() { return sim::simUiServices(desk()).alerts(); }

  InProcessNotificationCenter center;
  QTemporaryDir tmp;
  std::shared_ptr<SettingsStore> store, preferencesDomain;
  std::unique_ptr<settings::PreferencesController> prefs;
  std::unique_ptr<ModifierDoublePressReset> reset;
  std::int32_t preferencesPid = 0;
};

TEST_F(DoublePressResetTest, MissingWorkflowOfLeftOptionIsNamedClearedAndReportedToTheRunningSettingsApp) {
  store->set("TagLeftOptionDoublePressPopUpButton", PlistValue::integer32(-1));
  store->set("LeftOptionDoublePressSelectFilePath", PlistValue::string("Execute Workflow: ~/Flows/Tidy.workflow"));
  launchPreferences();

  reset->resetModifierFlagDoublePress(kVK_Option);

  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].messageText, "“Tidy.workflow” does not exist.");
  EXPECT_EQ(alerts()[0].informativeText, "Left Option: /Users/me/Flows/Tidy.workflow");
  EXPECT_EQ(alerts()[0].buttons, std::vector<std::string>{"Okay"}) << "the button's title comes from the string table";
  EXPECT_EQ(log().texts({sim::LogKind::Sound}), std::vector<std::string>{"beep"});
  EXPECT_TRUE(store->storedObject("TagLeftOptionDoublePressPopUpButton").isNone());
  EXPECT_TRUE(store->storedObject("LeftOptionDoublePressSelectFilePath").isNone());
  EXPECT_EQ(store->integerForKey("TagLeftOptionDoublePressPopUpButton"), 0);

  const auto posts = center.posts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].name, settings::kResetModifierFlagDoublePress);
  EXPECT_EQ(posts[0].object, std::to_string(preferencesPid));
  EXPECT_EQ(posts[0].userInfo.at("type").toInt(), 3);
  EXPECT_EQ(posts[1].name, settings::kOpenPreferences);
  EXPECT_EQ(posts[1].userInfo.at("mainName").toString(), "PModifierFlagDoublePressViewController");
  EXPECT_EQ(desk().frontmostPid(), preferencesPid);
}

TEST_F(DoublePressResetTest, EachKeyResetsItsOwnRowOrTheSharedPair) {
  struct Case {
    std::uint16_t keyCode;
    std::int32_t rightAction;  // the right-hand twin's own action
    std::int32_t type;
    std::vector<const char*> removed;
    const char* zeroed;  // nullptr: none
  } cases[] = {
      {kVK_Control, 0, 1, {"TagLeftControlDoublePressPopUpButton", "LeftControlDoublePressSelectFilePath"}, nullptr},
      {kVK_RightControl, -1, 2, {"RightControlDoublePressSelectFilePath"}, "TagRightControlDoublePressPopUpButton"},
      {kVK_RightControl,
       -5,
       11,
       {"TagLeftControlDoublePressPopUpButton", "LeftControlDoublePressSelectFilePath"},
       "TagRightControlDoublePressPopUpButton"},
      {kVK_RightOption,
       -5,
       12,
       {"TagLeftOptionDoublePressPopUpButton", "LeftOptionDoublePressSelectFilePath"},
       "TagRightOptionDoublePressPopUpButton"},
      {kVK_Shift, 0, 5, {"TagLeftShiftDoublePressPopUpButton", "LeftShiftDoublePressSelectFilePath"}, nullptr},
      {kVK_RightShift, -1, 6, {"RightShiftDoublePressSelectFilePath"}, "TagRightShiftDoublePressPopUpButton"},
      {kVK_Command, 0, 7, {"TagLeftCommandDoublePressPopUpButton", "LeftCommandDoublePressSelectFilePath"}, nullptr},
      {kVK_RightCommand, -1, 8, {"RightCommandDoublePressSelectFilePath"}, "TagRightCommandDoublePressPopUpButton"},
      {kVK_RightCommand,
       -5,
       14,
       {"TagLeftCommandDoublePressPopUpButton", "LeftCommandDoublePressSelectFilePath"},
       "TagRightCommandDoublePressPopUpButton"},
      {kVK_Function, 0, 9, {"TagFunctionDoublePressPopUpButton", "FunctionDoublePressSelectFilePath"}, nullptr},
  };
  launchPreferences();
  for (const Case& c : cases) {
    const auto row = settings::doublePressResetRow(c.keyCode, c.rightAction);
    ASSERT_TRUE(row) << c.keyCode;
    EXPECT_EQ(row->resetCode, c.type);
    // Every action and file of the table holds a value, so the test sees what is left untouched.
    for (const char* side : {"Left", "Right"})
      for (const char* key : {"Control", "Option", "Shift", "Command"}) {
        store->set(std::string("Tag") + side + key + "DoublePressPopUpButton", PlistValue::integer32(-1));
        store->set(std::string(side) + key + "DoublePressSelectFilePath", PlistValue::string("/gone/x.scpt"));
      }
    store->set("TagFunctionDoublePressPopUpButton", PlistValue::integer32(-1));
    store->set("FunctionDoublePressSelectFilePath", PlistValue::string("/gone/x.scpt"));
    if (c.zeroed) store->set(c.zeroed, PlistValue::integer32(c.rightAction));
    prefs = std::make_unique<settings::PreferencesController>(store);  // fresh properties read the store
    settings::DoublePressResetSources s;
    s.orvanPreferencesPID = [this] { return preferencesPid; };
    reset = std::make_unique<ModifierDoublePressReset>(*prefs, std::move(s));
    const std::size_t before = store->storedValues().size();

    reset->resetModifierFlagDoublePress(c.keyCode);

    for (const char* key : c.removed) EXPECT_TRUE(store->storedObject(key).isNone()) << c.type << " " << key;
    if (c.zeroed) {
      EXPECT_EQ(store->storedObject(c.zeroed), PlistValue::integer32(0)) << c.type;
    }
    EXPECT_EQ(store->storedValues().size(), before - c.removed.size()) << c.type;
    EXPECT_EQ(center.posts().back().name, settings::kOpenPreferences);
    EXPECT_EQ(center.posts()[center.posts().size() - 2].userInfo.at("type").toInt(), c.type);
  }
}

TEST_F(DoublePressResetTest, KeyNamesFollowTheCase) {
  store->set("TagRightControlDoublePressPopUpButton", PlistValue::integer32(-5));
  store->set("LeftControlDoublePressSelectFilePath", PlistValue::string("/Scripts/Go.scpt"));
  store->set("TagRightShiftDoublePressPopUpButton", PlistValue::integer32(-1));
  store->set("RightShiftDoublePressSelectFilePath", PlistValue::string("Execute AppleScript: /Scripts/Shift.scpt"));
  reset->resetModifierFlagDoublePress(kVK_RightControl);
  reset->resetModifierFlagDoublePress(kVK_RightShift);
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[0].informativeText, "Left and right Control: /Scripts/Go.scpt");
  // Right Shift with its own file is named by the left Shift text.
  EXPECT_EQ(alerts()[1].informativeText, "Left Shift: /Scripts/Shift.scpt");
}

TEST_F(DoublePressResetTest, OtherKeyCodesDoNothing) {
  for (std::uint16_t code : {kVK_CapsLock, std::uint16_t{53}, std::uint16_t{64}, std::uint16_t{0}}) {
    reset->resetModifierFlagDoublePress(code);
    EXPECT_EQ(settings::doublePressResetRow(code, 0), std::nullopt) << code;
  }
  EXPECT_TRUE(alerts().empty());
  EXPECT_TRUE(center.posts().empty());
  EXPECT_TRUE(log().texts().empty());
}

TEST_F(DoublePressResetTest, WithoutARunningSettingsAppItsSectionIsSelectedAndItIsLaunched) {
  store->set("FunctionDoublePressSelectFilePath", PlistValue::string("Execute Workflow: "));
  preferencesPid = 4242;  // an application that has quit meanwhile
  reset->resetModifierFlagDoublePress(kVK_Function);
  // A prefix alone leaves an empty path; the reset goes ahead.
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].messageText, "“” does not exist.");
  // This test's table has no Function text: an empty name, never the raw key.
  EXPECT_EQ(alerts()[0].informativeText, ": ");
  EXPECT_TRUE(store->storedObject("FunctionDoublePressSelectFilePath").isNone());

  EXPECT_EQ(preferencesDomain->object("SelectedIndex"), PlistValue::integer(12));
  rt.drain();
  const auto launched = desk().appByName("Zentile Preferences");
  ASSERT_TRUE(launched);
  EXPECT_EQ(preferencesPid, launched->pid);
  EXPECT_TRUE(center.posts().empty());
}

TEST_F(DoublePressResetTest, PathsLoseTheirActionPrefixOnceAndExpandTheHome) {
  struct Case {
    const char* setting;
    const char* path;
  } cases[] = {
      {"Execute AppleScript: ~/a.scpt", "/Users/me/a.scpt"},
      {"Execute Workflow: /w.workflow", "/w.workflow"},
      {"Execute Workflow*: ~/w.workflow", "/Users/me/w.workflow"},
      {"Execute Workflow: Execute Workflow: x", "Execute Workflow: x"},
      {"~", "/Users/me"},
      {"/Applications/Mail.app", "/Applications/Mail.app"},
      {"Execute Workflow: ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(settings::doublePressFilePath(c.setting, "/Users/me"), c.path) << c.setting;
}

}  // namespace
