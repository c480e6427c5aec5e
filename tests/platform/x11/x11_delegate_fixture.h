// x11_delegate_fixture.h: X11DelegateTest, Zentile's application delegate in the test's own process
// on the X11 backend of the test's display: private, unwatched settings stores (Zentile's, Zentile
// Preferences' and the window manager's) that a test may fill before the launch, an in-process
// notification centre, and the model, preferences and delegate made at the launch.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "app/controllers/feature_controllers.h"
#include "app/orvan_app_delegate.h"
#include "app/settings_link/window_screenshot_writer.h"
#include "core/model/model.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

class X11DelegateTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    platform::installDistributedCenter(&center_);
    platform::SettingsStore::Options o;
    o.directory = dir_.path().toStdString();
    o.watch = false;
    o.shared = false;
    store_ = platform::SettingsStore::open("org.zentile.Zentile", o);
    preferencesDomain_ = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
    windowManager_ = platform::SettingsStore::open("com.apple.WindowManager", o);
  }
  void TearDown() override {
    delegate_.reset();
    preferences_.reset();
    model_.reset();
    platform::installDistributedCenter(nullptr);
    X11Test::TearDown();
  }
  // The model and preferences over the stores and the delegate over them with `controllers`,
  // having finished launching.
  app::OrvanAppDelegate& launchDelegate(const app::FeatureControllers& controllers) {
    core::ModelEnvironment env;
    env.store = store_;
    env.windowManagerDomain = windowManager_;
    env.registerDefaults = [](platform::SettingsStore& s) {
      settings::MyUserRegistrationDefaults::registerDefaults(s);
    };
    model_ = std::make_unique<core::Model>(env);
    preferences_ = std::make_unique<settings::PreferencesController>(store_);
    screenshots_ = std::make_unique<app::WindowScreenshotWriter>(*preferences_);
    preferences_->setWindowScreenshots(screenshots_.get());
    preferences_->attachModel(*model_);
    app::AppDelegateEnvironment environment;
    environment.preferencesDomain = preferencesDomain_;
    delegate_ = std::make_unique<app::OrvanAppDelegate>(*model_, *preferences_, controllers, environment);
    delegate_->applicationDidFinishLaunching();
    return *delegate_;
  }
  // With every feature controller a stand-in.
  app::OrvanAppDelegate& launchDelegate() { return launchDelegate(controllers_.set()); }

  platform::InProcessNotificationCenter center_;
  QTemporaryDir dir_;
  std::shared_ptr<platform::SettingsStore> store_, preferencesDomain_, windowManager_;
  app::NullFeatureControllers controllers_;
  std::unique_ptr<core::Model> model_;
  std::unique_ptr<settings::PreferencesController> preferences_;
  std::unique_ptr<app::WindowScreenshotWriter> screenshots_;
  std::unique_ptr<app::OrvanAppDelegate> delegate_;
};

}  // namespace zentile_test
