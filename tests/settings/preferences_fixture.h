// preferences_fixture.h: a settings object over a private settings domain on virtual time. The
// domain lives in a temporary folder; registered() adds the registry's tables, as start-up does.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

#include "core/system/system_version.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/virtual_runtime_fixture.h"

class PreferencesTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    MyMethod::setSystemVersion(1300);
    store = openStore();
  }
  void TearDown() override {
    prefs_.reset();
    store.reset();
    MyMethod::resetSystemVersionAndMetrics();
    VirtualRuntimeTest::TearDown();
  }

  // Another handle on the same file, as the settings application holds it.
  std::shared_ptr<platform::SettingsStore> openStore() {
    platform::SettingsStore::Options o;
    o.directory = tmp_.path().toStdString();
    o.watch = false;
    o.shared = false;
    return platform::SettingsStore::open("org.zentile.Zentile", o);
  }
  void registered() { settings::MyUserRegistrationDefaults::registerDefaults(*store); }

  settings::PreferencesController& prefs() {
    if (!prefs_) prefs_ = std::make_unique<settings::PreferencesController>(store);
    return *prefs_;
  }

  // Reads a property through the getter of its kind (the first read of a lazy one).
  platform::PlistValue read(settings::PreferenceKey key) {
    using settings::PreferenceKind;
    auto& p = prefs();
    switch (settings::preferenceSpec(key).kind) {
      case PreferenceKind::Flag: return platform::PlistValue::boolean(p.flag(key));
      case PreferenceKind::Integer: return platform::PlistValue::integer32(p.integer(key));
      case PreferenceKind::Real: return platform::PlistValue::real(p.real(key));
      case PreferenceKind::String: return platform::PlistValue::string(p.text(key));
      case PreferenceKind::List: return platform::PlistValue::array(p.list(key));
      case PreferenceKind::KeyAssign: return p.keyAssign(key).toPlist();
    }
    return {};
  }

  QTemporaryDir tmp_;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs_;
};
