// model_processes.h: ModelProcesses, the part of Model that holds the facts of Zentile's own
// process (the orvan… fields), of the settings application (orvanPreferences…), of the Finder and of
// the active application.
//
// Threads: the application shell fills these at start-up and on workspace notifications, on the
// main thread; every field is atomic or swapped whole (Shared<T>), so any thread may read them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/model/model_records.h"
#include "platform/workspace.h"

namespace platform {
class SettingsStore;
}

namespace core {

class ModelProcesses {
 public:
  // Zentile has finished start-up; input handlers, screen changes and teardown do nothing before.
  std::atomic<bool> orvanLaunched{false};
  double orvanLaunchedDate() const { return orvanLaunchedDate_; }  // seconds since 1970
  std::atomic<std::int32_t> orvanPID{0};
  Shared<std::string> orvanString, orvanIdentifier, orvanPath;
  std::atomic<std::int32_t> orvanPreferencesPID{0};
  Shared<std::string> orvanPreferencesString, orvanPreferencesIdentifier, orvanPreferencesPath;
  Shared<std::shared_ptr<platform::SettingsStore>> orvanPreferencesUserDefaultsController;
  std::atomic<std::int32_t> finderPID{0};
  Shared<std::optional<platform::RunningApplication>> activeApp;

 protected:
  double orvanLaunchedDate_ = 0;  // set once by Model's constructor
};

}  // namespace core
