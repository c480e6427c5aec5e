// hot_key_conflict_reports.h: the settings object's answers to hot-key recording in the settings
// application, sent as distributed notifications to it while it is the frontmost application:
// "Zentile.preferencesShortCutRegisterHotKeyError" (a combination failed to register and who holds
// it), "Zentile.preferencesShortCutIsRecordingHotKey" (a registered hot key fired while that
// application records) and "Zentile.preferencesShortCutDidUnregisterHotKey" (the record of a hot key
// released on its request). Also the test every registrar runs before registering: whether a
// combination equals one of the QuickTime Player control's hot keys. PreferencesController owns one
// and forwards its methods of the same names; the registrars and the hub call them on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/hot_keys.h"
#include "platform/plist_value.h"
#include "settings/hot_key_display_names.h"

namespace platform {
class SettingsStore;
}
namespace core {
class Model;
}

namespace settings {

inline constexpr const char* kPreferencesShortCutRegisterHotKeyError = "Zentile.preferencesShortCutRegisterHotKeyError";
inline constexpr const char* kPreferencesShortCutIsRecordingHotKey = "Zentile.preferencesShortCutIsRecordingHotKey";
inline constexpr const char* kPreferencesShortCutDidUnregisterHotKey = "Zentile.preferencesShortCutDidUnregisterHotKey";
inline constexpr const char* kPreferencesIsRecordingHotKey = "PreferencesIsRecordingHotKey";

// What the reports read of the shared state (Model's fields of the same names).
struct HotKeyReportSources {
  std::function<std::int32_t()> orvanPreferencesPID;
  std::function<std::shared_ptr<platform::HotKey>()> quickTimePlayerBackwardHotKey;
  std::function<std::shared_ptr<platform::HotKey>()> quickTimePlayerForwardHotKey;
  PresetHotKeyTitleLookup presetHotKeyTitle;
  // The settings application's own domain.
  std::function<std::shared_ptr<platform::SettingsStore>()> preferencesDomain;

  // The sources of a Model. A preset holder is named by the title of the stored preset with its
  // key on at the listed combination unless `presetTitle` is given.
  static HotKeyReportSources fromModel(core::Model& model, PresetHotKeyTitleLookup presetTitle = {});
};

class HotKeyConflictReports {
 public:
  explicit HotKeyConflictReports(HotKeyReportSources sources);

  // Whether the combination equals Model's QuickTime Player backward or forward hot key.
  bool shortCutIsEqualQuickTimePlayerHotKey(const platform::KeyCombo& combo) const;

  // Reports that registering the hot key failed (or was refused for a QuickTime Player clash),
  // naming the hot key that holds its combination. `refusal` is the library's reason when it
  // refused (nothing for a clash found before registering): a key of no keyboard is said to be so,
  // never to be held. True when posted; false, posting nothing, for a hot key without identifier or
  // while the settings application is not frontmost (the registrar then switches the hot key off
  // itself).
  bool preferencesShortCutRegisterHotKeyError(const std::string& identifier, const platform::KeyCombo& combo,
                                              std::optional<platform::HotKeyRefusal> refusal = std::nullopt);

  // Reports a hot key that fired while the settings application records. True: reported, the hot
  // key must not act. False when that application is not frontmost; its recording flag
  // "PreferencesIsRecordingHotKey" is then cleared, since it lost the foreground while recording.
  bool preferencesShortCutIsRecordingHotKey(const std::string& identifier, const platform::KeyCombo& combo);

  // Hands the stored record of a hot key just released back to a frontmost settings application,
  // unchanged; nothing without a record.
  void preferencesShortCutDidUnregisterHotKey(const std::optional<platform::PlistDictionary>& record);

  // Whether the frontmost application is the settings application Zentile launched or found.
  bool preferencesIsFrontmost() const;

 private:
  void post(const char* name, const platform::PlistDictionary& userInfo) const;

  HotKeyReportSources sources_;
};

}  // namespace settings
