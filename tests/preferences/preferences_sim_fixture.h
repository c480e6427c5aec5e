// preferences_sim_fixture.h: the settings application's shell over the simulated desktop, for panes
// that read running applications, files and windows (application lists, the window picker): the
// stores in a temporary folder, an in-process notification centre, the English texts, beeps and
// scripted alerts counted.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/app_delegate.h"
#include "tests/support/sim_scenarios.h"

class PreferencesSimTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    MyMethod::setSystemVersion(1300);
    core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/preferences/Localizable.json");
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    zentile = platform::SettingsStore::open("org.zentile.Zentile", o);
    own = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
    preferences::AppDelegateEnvironment env;
    env.zentileStore = zentile;
    env.ownDomain = own;
    env.ownExecutable =
        "/opt/Zentile.app/Contents/Preferences/Zentile Preferences.app/Contents/MacOS/Zentile Preferences";
    env.center = &center;
    env.beep = [this] { ++beeps; };
    env.runAlert = [this](const platform::AlertRequest& request) {
      alerts.push_back(request);
      return platform::AlertResponse{alertAnswer, alertSuppressed};
    };
    delegate = std::make_unique<preferences::AppDelegate>(env);
    delegate->applicationDidFinishLaunching();
    rt.drain();
  }
  void TearDown() override {
    delegate.reset();
    core::resetLocalizationTable();
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> zentile, own;
  platform::InProcessNotificationCenter center;
  std::unique_ptr<preferences::AppDelegate> delegate;
  int beeps = 0;
  std::vector<platform::AlertRequest> alerts;
  // The button and the suppression box each alert answers with.
  int alertAnswer = platform::kAlertFirstButtonReturn;
  bool alertSuppressed = false;
};
