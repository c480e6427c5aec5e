#include "settings/modifier_double_press_reset.h"

#include <set>
#include <string_view>

#include "core/core_texts.h"
#include "core/localization.h"
#include "core/localized_format.h"
#include "core/model/model.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preference_spec.h"
#include "settings/settings_texts.h"

namespace settings {

namespace {

using platform::PlistValue;

constexpr std::int32_t kSameAsLeftHandKey = -5;

// A left-hand key (or Function) and, for the four pairs, its right-hand twin.
struct KeyPair {
  std::uint16_t leftCode;
  std::uint16_t rightCode;  // 0: none
  const char* leftAction;
  const char* leftFile;
  const char* leftName;
  std::int32_t leftCode_;
  const char* rightAction;
  const char* rightFile;
  const char* rightName;
  std::int32_t rightCode_;
  const char* sharedName;
  std::int32_t sharedCode;
};

// Right Shift with its own file shows the left Shift text, as the settings application names it.
constexpr KeyPair kPairs[] = {
    {59, 62, "TagLeftControlDoublePressPopUpButton", "LeftControlDoublePressSelectFilePath",
     "leftControlString_resetModifierFlagDoublePress_PreferencesController", 1, "TagRightControlDoublePressPopUpButton",
     "RightControlDoublePressSelectFilePath", "rightControlString_resetModifierFlagDoublePress_PreferencesController",
     2, "leftRightControlString_resetModifierFlagDoublePress_PreferencesController", 11},
    {58, 61, "TagLeftOptionDoublePressPopUpButton", "LeftOptionDoublePressSelectFilePath",
     "leftOptionString_resetModifierFlagDoublePress_PreferencesController", 3, "TagRightOptionDoublePressPopUpButton",
     "RightOptionDoublePressSelectFilePath", "rightOptionString_resetModifierFlagDoublePress_PreferencesController", 4,
     "leftRightOptionString_resetModifierFlagDoublePress_PreferencesController", 12},
    {56, 60, "TagLeftShiftDoublePressPopUpButton", "LeftShiftDoublePressSelectFilePath",
     "leftShiftString_resetModifierFlagDoublePress_PreferencesController", 5, "TagRightShiftDoublePressPopUpButton",
     "RightShiftDoublePressSelectFilePath", "leftShiftString_resetModifierFlagDoublePress_PreferencesController", 6,
     "leftRightShiftString_resetModifierFlagDoublePress_PreferencesController", 13},
    {55, 54, "TagLeftCommandDoublePressPopUpButton", "LeftCommandDoublePressSelectFilePath",
     "leftCommandString_resetModifierFlagDoublePress_PreferencesController", 7, "TagRightCommandDoublePressPopUpButton",
     "RightCommandDoublePressSelectFilePath", "rightCommandString_resetModifierFlagDoublePress_PreferencesController",
     8, "leftRightCommandString_resetModifierFlagDoublePress_PreferencesController", 14},
    {63, 0, "TagFunctionDoublePressPopUpButton", "FunctionDoublePressSelectFilePath",
     "functionString_resetModifierFlagDoublePress_PreferencesController", 9, nullptr, nullptr, nullptr, 0, nullptr, 0},
};

const KeyPair* pairWithRightCode(std::uint16_t keyCode) {
  for (const KeyPair& p : kPairs)
    if (p.rightCode != 0 && p.rightCode == keyCode) return &p;
  return nullptr;
}

std::string lastPathComponent(const std::string& path) {
  const std::size_t end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? std::string() : std::string("/");
  const std::size_t slash = path.rfind('/', end);
  return path.substr(slash == std::string::npos ? 0 : slash + 1,
                     end - (slash == std::string::npos ? 0 : slash + 1) + 1);
}

}  // namespace

DoublePressResetSources DoublePressResetSources::fromModel(core::Model& model) {
  DoublePressResetSources s;
  s.orvanPID = [&model] { return model.orvanPID.load(); };
  s.orvanPreferencesPID = [&model] { return model.orvanPreferencesPID.load(); };
  s.setOrvanPreferencesPID = [&model](std::int32_t pid) { model.orvanPreferencesPID = pid; };
  s.orvanPreferencesPath = [&model] { return model.orvanPreferencesPath.get(); };
  s.preferencesDomain = [&model] { return model.orvanPreferencesUserDefaultsController.get(); };
  return s;
}

std::optional<DoublePressResetRow> doublePressResetRow(std::uint16_t keyCode, std::int32_t rightHandAction) {
  for (const KeyPair& p : kPairs) {
    if (p.leftCode != keyCode) continue;
    DoublePressResetRow row;
    row.keyCode = keyCode;
    row.fileKey = p.leftFile;
    row.keyNameKey = p.leftName;
    row.removeActionKey = p.leftAction;
    row.resetCode = p.leftCode_;
    return row;
  }
  const KeyPair* p = pairWithRightCode(keyCode);
  if (!p) return std::nullopt;
  DoublePressResetRow row;
  row.keyCode = keyCode;
  row.zeroActionKey = p->rightAction;
  if (rightHandAction == kSameAsLeftHandKey) {
    row.shared = true;
    row.fileKey = p->leftFile;
    row.keyNameKey = p->sharedName;
    row.removeActionKey = p->leftAction;
    row.resetCode = p->sharedCode;
  } else {
    row.fileKey = p->rightFile;
    row.keyNameKey = p->rightName;
    row.resetCode = p->rightCode_;
  }
  return row;
}

std::string doublePressFilePath(const std::string& setting, const std::string& home) {
  std::string path = setting;
  for (std::string_view prefix : {"Execute AppleScript: ", "Execute Workflow: ", "Execute Workflow*: "}) {
    if (path.compare(0, prefix.size(), prefix) == 0) {
      path.erase(0, prefix.size());
      break;
    }
  }
  return platform::expandTilde(path, home);
}

ModifierDoublePressReset::ModifierDoublePressReset(DoublePressResetHost& preferences, DoublePressResetSources sources)
    : prefs_(preferences), sources_(std::move(sources)) {}

void ModifierDoublePressReset::resetModifierFlagDoublePress(std::uint16_t keyCode) {
  std::int32_t rightHandAction = 0;
  if (const KeyPair* p = pairWithRightCode(keyCode)) {
    if (const auto key = preferenceKeyNamed(p->rightAction)) rightHandAction = prefs_.integer(*key);
  }
  const std::optional<DoublePressResetRow> row = doublePressResetRow(keyCode, rightHandAction);
  if (!row) return;
  const auto fileKey = preferenceKeyNamed(row->fileKey);
  if (!fileKey) return;
  platform::Workspace& workspace = platform::workspace();
  const std::string path = doublePressFilePath(prefs_.text(*fileKey), workspace.homeDirectory());

  platform::AlertRequest alert;
  alert.messageText = core::localizedFormat(texts::kNoExistAlertMessageFormat, {lastPathComponent(path)});
  alert.informativeText =
      core::localizedFormat(texts::kDoublePressAlertInformativeFormat, {core::localizedString(row->keyNameKey), path});
  alert.buttons = {core::localizedString(core::texts::kOK)};

  if (sources_.orvanPID) {
    if (const std::int32_t own = sources_.orvanPID(); own > 0) workspace.activate(own, false);
  }
  platform::UiServices& ui = platform::uiServices();
  ui.beep();
  if (ui.runModalAlert(alert).button != platform::kAlertFirstButtonReturn) return;

  platform::SettingsStore& store = prefs_.store();
  if (row->shared || !row->zeroActionKey) {
    store.remove(row->removeActionKey);
  } else {
    store.set(row->zeroActionKey, PlistValue::integer32(0));
  }
  store.remove(row->fileKey);
  if (row->shared) store.set(row->zeroActionKey, PlistValue::integer32(0));
  store.synchronize();

  tellPreferencesApplication(row->resetCode);
}

void ModifierDoublePressReset::tellPreferencesApplication(std::int32_t resetCode) {
  platform::Workspace& workspace = platform::workspace();
  const std::int32_t pid = sources_.orvanPreferencesPID ? sources_.orvanPreferencesPID() : 0;
  const auto running = pid > 0 ? workspace.runningApplication(pid) : std::nullopt;
  if (running && !running->terminated) {
    platform::DistributedNotificationCenter& center = platform::distributedCenter();
    const std::string object = std::to_string(pid);
    center.post(kResetModifierFlagDoublePress, object, {{"type", PlistValue::integer(resetCode)}}, true);
    center.post(kOpenPreferences, object, {{"mainName", PlistValue::string(kDoublePressPaneName)}}, true);
    workspace.activate(pid, false);
    return;
  }
  if (sources_.preferencesDomain) {
    if (const auto domain = sources_.preferencesDomain()) {
      domain->set("SelectedIndex", PlistValue::integer32(kDoublePressSectionIndex));
      domain->synchronize();
    }
  }
  const std::string path = sources_.orvanPreferencesPath ? sources_.orvanPreferencesPath() : std::string();
  auto setPID = sources_.setOrvanPreferencesPID;
  workspace.launchApplication(path, platform::LaunchOptions{}, [setPID](const platform::LaunchResult& result) {
    if (setPID) setPID(result.ok ? result.pid : 0);
  });
}

std::vector<core::TextKey> doublePressKeyNameTextKeys() {
  // Each key code with its own action and with its left twin's.
  std::set<std::string_view> keyNames;
  for (int code = 0; code < 128; ++code)
    for (std::int32_t rightHandAction : {0, -5})
      if (const auto row = doublePressResetRow(static_cast<std::uint16_t>(code), rightHandAction))
        keyNames.insert(row->keyNameKey);
  std::vector<core::TextKey> keys;
  for (std::string_view key : keyNames) keys.push_back({key});
  return keys;
}

}  // namespace settings
