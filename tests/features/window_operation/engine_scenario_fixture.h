// engine_scenario_fixture.h: the window operation engine on the two-display scene, with the
// settings object, Model and small helpers to drive it and read the window's restore history.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_ui_services.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace window_operation_tests {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::HotKeySender;
using WindowOperation::MenuItemSender;
using WindowOperation::NumberSender;
using WindowOperation::ResizeRepositionRequest;

// The front window of Alpha when a scene starts.
inline const Rect kStart(100, 100, 800, 600);

// The engine over the two-display scene: the primary's visible frame is (0, 25, 1440, 805) with the
// Dock below it, so the working area is one point shorter, (0, 25, 1440, 804).
class EngineScenarioTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    MyMethod::setSystemVersion(1300);
    platform::SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);
    core::ModelEnvironment environment;
    environment.store = store;
    model = std::make_unique<core::Model>(environment);
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *prefs);
    log().clear();
  }
  void TearDown() override {
    // Hot keys a woken engine registered must not reach the next test.
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    engine.reset();
    model.reset();
    prefs.reset();
    store.reset();
    MyMethod::resetSystemVersionAndMetrics();
    TwoDisplaysDockBottom::TearDown();
  }

  void set(const std::string& key, PlistValue value) {
    store->set(key, std::move(value));
    rt.drain();
  }
  bool number(std::uint64_t n) { return engine->resizeRepositionWindow(NumberSender{n}); }
  void hotKey(const std::string& name) {
    engine->preResizeRepositionWindow(HotKeySender{"Zentile.hotkey.windowOperation" + name, true});
  }
  Rect frameOf(platform::WindowNumber w) { return desk().window(w)->frame; }
  Rect front() { return frameOf(windows[0][0]); }
  int beeps() { return platform::sim::simUiServices(desk()).beepCount(); }
  PlistDictionary history(platform::WindowNumber w) {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    const auto it = model->windowRectListDict().find(std::to_string(w));
    return it == model->windowRectListDict().end() ? PlistDictionary{} : it->second.toDictionary();
  }
  Rect historyRect(platform::WindowNumber w, const std::string& key) {
    return WindowOperation::recordRect(history(w), key);
  }
  std::int64_t historyInt(platform::WindowNumber w, const std::string& key) { return history(w)[key].toInt(); }

  QTemporaryDir tmp;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<WindowOperation::WindowOperationController> engine;
};

}  // namespace window_operation_tests
