// engine_bench_stack.h: the window operation engine as the benchmarks run it, over a private,
// unwatched settings store with the registered defaults, its settings object and a model. The
// platform backend and runtime are the benchmark's to install first.
#pragma once

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "core/model/model.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace bench_support {

class EngineBenchStack {
 public:
  explicit EngineBenchStack(const std::string& domain) {
    platform::SettingsStore::Options o;
    o.directory = dir_.path().toStdString();
    o.watch = false;
    o.shared = false;
    store_ = platform::SettingsStore::open(domain, o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store_);
    prefs_ = std::make_unique<settings::PreferencesController>(store_);
    core::ModelEnvironment environment;
    environment.store = store_;
    model_ = std::make_unique<core::Model>(environment);
    engine_ = std::make_unique<WindowOperation::WindowOperationController>(*model_, *prefs_);
  }
  ~EngineBenchStack() {
    // The engine before what it reads.
    engine_.reset();
    model_.reset();
    prefs_.reset();
    store_.reset();
  }
  EngineBenchStack(const EngineBenchStack&) = delete;
  EngineBenchStack& operator=(const EngineBenchStack&) = delete;

  WindowOperation::WindowOperationController& engine() const { return *engine_; }

 private:
  QTemporaryDir dir_;
  std::shared_ptr<platform::SettingsStore> store_;
  std::unique_ptr<settings::PreferencesController> prefs_;
  std::unique_ptr<core::Model> model_;
  std::unique_ptr<WindowOperation::WindowOperationController> engine_;
};

}  // namespace bench_support
