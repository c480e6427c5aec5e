// model_fixture.h: a Model on the simulated desktop with its settings domain and the system window
// manager's domain in a private folder, and stand-ins for Zentile's own windows that record what
// the model does to them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/support/sim_scenarios.h"

namespace model_test {

// An own window whose state the test sets and reads.
class FakeWindow : public core::KeyPanel {
 public:
  std::uint32_t number = 0;
  bool visible = false, key = false, becomesKey = true, ignoresMouse = false;
  int windowLevel = 0;
  platform::Rect rect{0, 0, 1, 1};
  int closes = 0, madeKey = 0;

  std::uint32_t windowNumber() const override { return number; }
  bool isVisible() const override { return visible; }
  bool isKeyWindow() const override { return key; }
  bool canBecomeKey() const override { return becomesKey; }
  int level() const override { return windowLevel; }
  bool ignoresMouseEvents() const override { return ignoresMouse; }
  platform::Rect frame() const override { return rect; }
  void close() override {
    visible = false;
    ++closes;
  }
  void setFrameOrigin(platform::Point origin) override { rect.origin = origin; }
  void makeKeyAndOrderFront() override {
    visible = key = true;
    ++madeKey;
  }
  void setLevel(int level) override { windowLevel = level; }
  core::OwnWindowAppearance appearance() const override { return look; }
  void setAppearance(core::OwnWindowAppearance appearance) override { look = appearance; }
  core::OwnWindowAppearance look = core::OwnWindowAppearance::System;
};

class ModelTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    MyMethod::resetSystemVersionAndMetrics();
  }
  void TearDown() override {
    model.reset();
    MyMethod::resetSystemVersionAndMetrics();
    SimDesktopTest::TearDown();
  }

  std::shared_ptr<platform::SettingsStore> open(const std::string& domain) {
    platform::SettingsStore::Options o;
    o.directory = dir.path().toStdString();
    o.watch = false;
    o.shared = false;
    return platform::SettingsStore::open(domain, o);
  }

  // The environment the application would hand over, with the real default tables.
  core::ModelEnvironment environment() {
    core::ModelEnvironment env;
    env.store = store;
    env.windowManagerDomain = windowManager;
    env.registerDefaults = [](platform::SettingsStore& s) {
      settings::MyUserRegistrationDefaults::registerDefaults(s);
    };
    env.makeKeyPanel = [this](const platform::Rect& r) {
      auto p = std::make_unique<FakeWindow>();
      p->rect = r;
      keyPanel = p.get();
      return p;
    };
    env.ownWindows = [this] { return ownWindows; };
    return env;
  }

  core::Model& make() { return make(environment()); }
  core::Model& make(core::ModelEnvironment env) {
    model = std::make_unique<core::Model>(std::move(env));
    return *model;
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store = open("org.zentile.Zentile");
  std::shared_ptr<platform::SettingsStore> windowManager = open("com.apple.WindowManager");
  FakeWindow* keyPanel = nullptr;
  std::vector<core::OwnWindow*> ownWindows;
  std::unique_ptr<core::Model> model;
};

}  // namespace model_test
