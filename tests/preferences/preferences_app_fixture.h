// preferences_app_fixture.h: the settings application's shell on virtual time for widget tests:
// Zentile's settings store and the application's own domain in a temporary folder (not watched; the
// test drains the main queue to let bindings follow), an in-process notification centre, the
// settings application's English texts, a beep counter and scripted alerts.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "core/localization.h"
#include "core/system/system_version.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/app_delegate.h"
#include "tests/support/virtual_runtime_fixture.h"

class PreferencesAppTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    MyMethod::setSystemVersion(1300);
    core::loadLocalizationTable(ZENTILE_RESOURCES_DIR "/preferences/Localizable.json");
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    zentile = platform::SettingsStore::open("org.zentile.Zentile", o);
    own = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
  }
  void TearDown() override {
    delegate.reset();
    core::resetLocalizationTable();
    MyMethod::resetSystemVersionAndMetrics();
    VirtualRuntimeTest::TearDown();
  }
  // Starts the shell as the program does, up to launch completion.
  preferences::AppDelegate& start() {
    preferences::AppDelegateEnvironment env;
    env.zentileStore = zentile;
    env.ownDomain = own;
    env.ownExecutable =
        "/opt/Zentile.app/Contents/Preferences/Zentile Preferences.app/Contents/MacOS/Zentile Preferences";
    env.center = &center;
    env.beep = [this] { ++beeps; };
    env.runAlert = [this](const platform::AlertRequest& request) {
      alerts.push_back(request);
      return platform::AlertResponse{alertAnswer, false};
    };
    env.terminate = [this](long pid) {
      terminated.push_back(pid);
      return true;
    };
    delegate = std::make_unique<preferences::AppDelegate>(env);
    delegate->applicationDidFinishLaunching();
    rt.drain();
    return *delegate;
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> zentile, own;
  platform::InProcessNotificationCenter center;
  std::unique_ptr<preferences::AppDelegate> delegate;
  int beeps = 0;
  // The alerts shown, and the button each answers with.
  std::vector<platform::AlertRequest> alerts;
  int alertAnswer = platform::kAlertFirstButtonReturn;
  std::vector<long> terminated;
};
