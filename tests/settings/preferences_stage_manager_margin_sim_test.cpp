// The Stage Manager margin on the simulated desktop: the settings object asks the Dock area for
// Stage Manager's state and the Dock's side, and keys the per-display table by the display's size.
#include <QTemporaryDir>

#include "core/system/system_version.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using platform::PlistValue;

class StageManagerMarginSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    MyMethod::setSystemVersion(1300);
    platform::SettingsStore::Options o;
    o.directory = tmp_.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    store->set("WindowOperationStageManagerMarginDisplayList",
               PlistValue::array({PlistValue::dictionary({{"displayWidth", PlistValue::integer32(1920)},
                                                          {"displayHeight", PlistValue::integer32(1080)},
                                                          {"type", PlistValue::integer32(11)}})}));
    store->set("FlagWindowOperationStageManagerMarginDisplay", PlistValue::boolean(true));
    prefs = std::make_unique<settings::PreferencesController>(store);
    prefs->awakeFromNib();
    rt.drain();
  }
  void TearDown() override {
    prefs.reset();
    store.reset();
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }
  platform::Rect frameOf(std::size_t i) { return platform::screens().screens().at(i).frame; }

  QTemporaryDir tmp_;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
};

TEST_F(StageManagerMarginSimTest, FollowsStageManagerTheDockAndTheDisplay) {
  scene().primary(1440, 900).right(1920, 1080).dock(platform::DockOrientation::Bottom);
  auto& dock = platform::sim::simDock(desk());
  EXPECT_EQ(prefs->stageManagerMargin(frameOf(0)), 0.0);  // Stage Manager off

  dock.setStageManager(true, false);
  EXPECT_EQ(prefs->stageManagerMargin(frameOf(0)), 144.0);  // registered: normal, 10 %
  EXPECT_EQ(prefs->stageManagerMargin(frameOf(1)), 51.0);   // its own entry: one icon

  desk().setDockOrientation(platform::DockOrientation::Left);
  EXPECT_EQ(prefs->stageManagerMargin(frameOf(0)), -144.0);
  EXPECT_EQ(prefs->stageManagerMargin(frameOf(1)), -47.0);

  dock.setStageManager(true, true);  // strip hidden: no margin by default
  EXPECT_EQ(prefs->stageManagerMargin(frameOf(1)), 0.0);
  store->set("FlagWindowOperationStageManagerMarginNot", PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(prefs->stageManagerMargin(frameOf(1)), -47.0);
}

}  // namespace
