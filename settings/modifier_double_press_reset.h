// modifier_double_press_reset.h: what happens when a modifier key's double press finds that the file
// of its action no longer exists. resetModifierFlagDoublePress() names the key and the file in an
// alert, clears that key's action and file in the settings store once the alert is closed, and
// brings the settings application forward on its double-press section, telling it which pop-up
// menus to reset ("Zentile.resetModifierFlagDoublePress", then "Zentile.openPreferences"), or, when
// it does not run, selects that section in its domain and launches it. PreferencesController owns
// one, is its DoublePressResetHost and forwards to it; the double press calls it on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/localization.h"
#include "settings/preference_key.h"

namespace platform {
class SettingsStore;
}
namespace core {
class Model;
}

namespace settings {

// What the reset reads on the settings object that owns it.
class DoublePressResetHost {
 public:
  virtual ~DoublePressResetHost() = default;
  virtual platform::SettingsStore& store() const = 0;
  virtual std::int32_t integer(PreferenceKey key) const = 0;
  virtual std::string text(PreferenceKey key) const = 0;
};

inline constexpr const char* kResetModifierFlagDoublePress = "Zentile.resetModifierFlagDoublePress";
inline constexpr const char* kOpenPreferences = "Zentile.openPreferences";
inline constexpr const char* kDoublePressPaneName = "PModifierFlagDoublePressViewController";
// The settings application's section row of the double-press pane.
inline constexpr std::int32_t kDoublePressSectionIndex = 12;

// What the reset needs of the shared state (Model's fields of the same names).
struct DoublePressResetSources {
  std::function<std::int32_t()> orvanPID;
  std::function<std::int32_t()> orvanPreferencesPID;
  std::function<void(std::int32_t)> setOrvanPreferencesPID;
  std::function<std::string()> orvanPreferencesPath;
  std::function<std::shared_ptr<platform::SettingsStore>()> preferencesDomain;

  static DoublePressResetSources fromModel(core::Model& model);
};

// One row of the key table: which settings are read and reset for a key code, and how the
// settings application learns about it.
struct DoublePressResetRow {
  std::uint16_t keyCode = 0;
  bool shared = false;                    // a right-hand key whose action is its left twin's (-5)
  const char* fileKey = "";               // the file setting read
  const char* keyNameKey = "";            // the localisation key of the key's name
  const char* removeActionKey = nullptr;  // action setting removed (falls back to no action)
  const char* zeroActionKey = nullptr;    // action setting set to 0 (a right-hand key's default is -5)
  std::int32_t resetCode = 0;             // the "type" the settings application receives
};

// The row for a key code and the right-hand key's own action value (ignored for other keys);
// nothing for codes other than 54-56 and 58-63.
std::optional<DoublePressResetRow> doublePressResetRow(std::uint16_t keyCode, std::int32_t rightHandAction);
// The localisation keys of the key names of every row the alert can name.
std::vector<core::TextKey> doublePressKeyNameTextKeys();

// The file an action setting names: without a leading "Execute AppleScript: ", "Execute Workflow: "
// or "Execute Workflow*: " and with a leading "~" expanded.
std::string doublePressFilePath(const std::string& setting, const std::string& home);

class ModifierDoublePressReset {
 public:
  ModifierDoublePressReset(DoublePressResetHost& preferences, DoublePressResetSources sources);

  void resetModifierFlagDoublePress(std::uint16_t keyCode);

 private:
  void tellPreferencesApplication(std::int32_t resetCode);

  DoublePressResetHost& prefs_;
  DoublePressResetSources sources_;
};

}  // namespace settings
