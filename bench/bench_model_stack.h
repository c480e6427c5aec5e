// bench_model_stack.h: the settings store, settings object and model the in-process benchmarks
// run their features over: a private, unwatched store in a temporary folder of its own. The
// platform backend and runtime are the benchmark's to install first.
#pragma once

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include "core/model/model.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

namespace bench_support {

// The store of `domain` in `dir`, unwatched and not shared with other processes.
inline std::shared_ptr<platform::SettingsStore> openPrivateStore(const QTemporaryDir& dir,
                                                                 const std::string& domain = "org.zentile.Zentile") {
  platform::SettingsStore::Options o;
  o.directory = dir.path().toStdString();
  o.watch = false;
  o.shared = false;
  return platform::SettingsStore::open(domain, o);
}

struct ModelStack {
  enum class Setup {
    // The defaults registered in the store, the settings object, then the model over the store.
    Standalone,
    // The model registers the defaults; the settings object comes after it, attached to it, as
    // in the program.
    Attached,
    // The store and the model only: no registered defaults, no settings object.
    ModelOnly,
  };

  // `ownSettings` writes the benchmark's own settings before the settings object or the model read
  // the store.
  explicit ModelStack(Setup setup, const std::function<void(platform::SettingsStore&)>& ownSettings = {},
                      const std::string& domain = "org.zentile.Zentile")
      : store(openPrivateStore(dir, domain)) {
    if (setup == Setup::Standalone) settings::MyUserRegistrationDefaults::registerDefaults(*store);
    if (ownSettings) ownSettings(*store);
    if (setup == Setup::Standalone) preferences = std::make_unique<settings::PreferencesController>(store);
    core::ModelEnvironment environment;
    environment.store = store;
    if (setup == Setup::Attached)
      environment.registerDefaults = [](platform::SettingsStore& s) {
        settings::MyUserRegistrationDefaults::registerDefaults(s);
      };
    model = std::make_unique<core::Model>(environment);
    if (setup == Setup::Attached) {
      preferences = std::make_unique<settings::PreferencesController>(store);
      preferences->attachModel(*model);
    }
  }
  ~ModelStack() {
    // The settings object before the model it may be attached to.
    preferences.reset();
    model.reset();
    store.reset();
  }
  ModelStack(const ModelStack&) = delete;
  ModelStack& operator=(const ModelStack&) = delete;

  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> preferences;  // none with ModelOnly
  std::unique_ptr<core::Model> model;
};

}  // namespace bench_support
