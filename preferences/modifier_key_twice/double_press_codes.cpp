#include "preferences/modifier_key_twice/double_press_codes.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/system/system_version_codes.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "preferences/modifier_scroll_texts.h"

namespace preferences {

using platform::PlistValue;

namespace {

// clang-format off
constexpr DoublePressKeySpec kDoublePressKeys[] = {
    {1, "leftControl", "LeftControl", 59},   {2, "rightControl", "RightControl", 62},
    {3, "leftOption", "LeftOption", 58},     {4, "rightOption", "RightOption", 61},
    {5, "leftShift", "LeftShift", 56},       {6, "rightShift", "RightShift", 60},
    {7, "leftCommand", "LeftCommand", 55},   {8, "rightCommand", "RightCommand", 54},
    {9, "function", "Function", 63},
};

constexpr std::uint64_t kOpt = platform::kModifierOption;
constexpr std::uint64_t kCmd = platform::kModifierCommand;
constexpr WindowOperationMenuEntry kWindowOperationMenu[] = {
    {101, 0}, {178, kCmd}, {177, 0}, {179, kCmd}, {119, 0}, {120, 0}, {102, 0}, {0, 0},
    {103, 0}, {130, kOpt}, {180, kCmd}, {104, 0}, {131, kOpt}, {181, kCmd},
    {105, 0}, {132, kOpt}, {182, kCmd}, {106, 0}, {133, kOpt}, {183, kCmd},
    {111, 0}, {138, kOpt}, {112, 0}, {139, kOpt}, {0, 0},
    {107, 0}, {134, kOpt}, {184, kCmd}, {109, 0}, {136, kOpt}, {186, kCmd},
    {108, 0}, {135, kOpt}, {185, kCmd}, {110, 0}, {137, kOpt}, {187, kCmd}, {0, 0},
    {122, 0}, {150, kOpt}, {188, kCmd}, {123, 0}, {151, kOpt}, {189, kCmd}, {124, 0}, {152, kOpt}, {190, kCmd},
    {125, 0}, {153, kOpt}, {191, kCmd}, {126, 0}, {154, kOpt}, {192, kCmd}, {0, 0},
    {155, 0}, {165, kOpt}, {193, kCmd}, {156, 0}, {166, kOpt}, {194, kCmd}, {157, 0}, {167, kOpt}, {195, kCmd},
    {158, 0}, {168, kOpt}, {196, kCmd}, {159, 0}, {169, kOpt}, {197, kCmd}, {0, 0},
    {160, 0}, {170, kOpt}, {198, kCmd}, {161, 0}, {171, kOpt}, {199, kCmd}, {162, 0}, {172, kOpt}, {200, kCmd},
    {163, 0}, {173, kOpt}, {201, kCmd}, {164, 0}, {174, kOpt}, {202, kCmd}, {0, 0},
    {129, 0}, {175, 0}, {176, 0}, {142, 0}, {203, 0}, {143, 0}, {204, 0}, {144, 0}, {205, 0},
    {145, 0}, {206, 0}, {146, 0}, {148, 0}, {147, 0}, {149, 0}, {0, 0},
    {kCodePresetBase, 0}, {128, 0}, {121, 0}, {127, 0}, {113, 0}, {114, 0}, {0, 0},
    {115, 0}, {116, 0}, {140, 0}, {117, 0}, {118, 0}, {141, 0},
};
// clang-format on

// The window server's symbolic hot key of a modifier double press.
constexpr int kSymbolicHotKeyModifierDoublePress = 164;

constexpr const char* kExecuteAppleScriptPrefix = "Execute AppleScript: ";
constexpr const char* kExecuteWorkflowPrefix = "Execute Workflow: ";
constexpr const char* kExecuteWorkflowInputPrefix = "Execute Workflow*: ";

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string abbreviateHome(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  if (startsWith(path, home + "/")) return "~" + path.substr(home.size());
  return path;
}

std::string expandHome(const std::string& path, const std::string& home) {
  if (path == "~") return home;
  if (startsWith(path, "~/")) return home + path.substr(1);
  return path;
}

std::uint64_t presetId(const PlistValue& entry) {
  const PlistValue& id = entry["presetAllID"];
  if (id.isNone()) return 0;
  const std::int64_t v = id.toInt();
  return v > 0 ? static_cast<std::uint64_t>(v) : 0;
}

std::string presetTitle(const PlistValue& entry) {
  const PlistValue& t = entry["title"];
  return t.toString();
}

bool hasTitle(const PlistValue& entry) { return entry["title"].kind() == PlistValue::Kind::String; }

}  // namespace

std::span<const DoublePressKeySpec> doublePressKeys() { return kDoublePressKeys; }

const DoublePressKeySpec* doublePressKey(int index) {
  if (index < 1 || index > 9) return nullptr;
  return &kDoublePressKeys[index - 1];
}

std::string doublePressCodeKey(int index) {
  const auto* k = doublePressKey(index);
  return k ? std::string("Tag") + k->namePart + "DoublePressPopUpButton" : std::string();
}

std::string doublePressFileKey(int index) {
  const auto* k = doublePressKey(index);
  return k ? std::string(k->namePart) + "DoublePressSelectFilePath" : std::string();
}

void resetDoublePressKey(platform::SettingsStore& store, int index) {
  const std::string key = doublePressCodeKey(index);
  if (key.empty()) return;
  if (isRightDoublePressKey(index)) store.set(key, PlistValue::integer(0));
  else store.remove(key);
}

DoublePressFamily doublePressFamily(std::int64_t code) {
  if (code >= 61 && code <= 70) return DoublePressFamily::FocusWindow;
  if (code >= 101 && code <= 206) return DoublePressFamily::WindowOperation;
  if (code >= 1001 && code <= 1015) return DoublePressFamily::StageManager;
  if (code > kCodePresetBase) return DoublePressFamily::Preset;
  return DoublePressFamily::Fixed;
}

DoublePressLoad loadDoublePressCode(int index, std::int64_t code, std::int32_t systemVersion,
                                    const std::optional<std::string>& presetTitle) {
  DoublePressLoad load;
  const DoublePressFamily family = doublePressFamily(code);
  switch (family) {
    case DoublePressFamily::FocusWindow:
    case DoublePressFamily::WindowOperation: return {code, family, false};
    case DoublePressFamily::StageManager:
      if (systemVersion >= MyMethod::kSystemVersion13) return {code, family, false};
      return {0, DoublePressFamily::Fixed, true};
    case DoublePressFamily::Preset:
      if (presetTitle) return {code, family, false};
      // Shown as none but kept: Zentile clears such references where presets are removed, and
      // opening this page must not rewrite Zentile's settings unasked.
      return {0, DoublePressFamily::Fixed, false};
    case DoublePressFamily::Fixed: break;
  }
  if (code == -1 || (code >= 1 && code <= 9) || (code >= 50 && code <= 54) || code == 56) return {code, family, false};
  if (code == kCodeNoLongerOffered) return {0, family, true};
  if (code == kCodeLeftKey && isRightDoublePressKey(index)) return {kCodeLeftKey, family, false};
  return load;  // shown as none, the setting stays
}

std::optional<std::string> presetTitleForId(const PlistValue& presetDict, std::uint64_t id) {
  if (id == 0) return std::nullopt;
  for (const auto& entry : presetDict["all"].toArray()) {
    if (presetId(entry) != id) continue;
    if (!hasTitle(entry)) return std::nullopt;
    return presetTitle(entry);
  }
  return std::nullopt;
}

OpenSettingTarget openSettingTargetForCode(std::int64_t code) {
  const std::string wo = "PWindowOperationViewController", sw = "PSwitchWindowViewController",
                    mc = "PMouseCursorViewController", sm = "PStageManagerViewController";
  switch (code) {
    case 1: return {"PWindowListViewController", "PWLBasicViewController"};
    case 2: return {sw, "PSWPreviousWindowViewController"};
    case 3: return {sw, "PSWSendWindowBackwardViewController"};
    case 4:
    case 6: return {"PAppMenuBarViewController", ""};
    case 5: return {sw, "PSWFavoriteWindowViewController"};
    case 7: return {wo, "PWOBasicViewController"};
    case 8: return {mc, "PMCMoveMouseCursorViewController"};
    case 9: return {"PDesktopWindowsViewController", "PDWBasicViewController"};
    case 50: return {mc, "PMCHideMouseCursorViewController"};
    case 51: return {mc, "PMCWarpMouseCursorViewController"};
    case 52: return {wo, "PWOSplitAssistViewController"};
    case 53:
    case 56: return {sw, "PSWDeminimizeWindowViewController"};
    case 54: return {sw, "PSWPreviousWindowThumbnailViewController"};
    case 102: return {wo, "PWOCustomizeViewController"};
    case 121:
    case 127: return {wo, "PWOTweakGridViewController"};
    case 128: return {wo, "PWOPresetViewController"};
    case 177:
    case 179: return {wo, "PWOMaximizeSlimViewController"};
    case 1001: return {sm, "PSMSwitchStageViewController"};
    case 1014:
    case 1015: return {sm, "PSMPreviousStageViewController"};
    default: break;
  }
  if (code >= 61 && code <= 65) return {sw, "PSWFocusWindowViewController"};
  if (code >= 66 && code <= 70) return {sw, "PSWFocusWindowDisplayViewController"};
  if (code >= 101 && code <= 206) return {wo, "PWOBasicViewController"};
  // The numbered stages have the sidebar's middle Stage Manager page.
  if (code >= 1002 && code <= 1013) return {sm, "PSMSideStageViewController"};
  if (code > kCodePresetBase) return {wo, "PWOPresetViewController"};
  return {};
}

std::string focusWindowTitle(std::int64_t code) {
  using namespace texts;
  static constexpr std::array<core::TextKey, 10> keys = {
      kFocusLeft,        kFocusRight,        kFocusTop,        kFocusBottom,        kFocusBack,
      kFocusLeftDisplay, kFocusRightDisplay, kFocusTopDisplay, kFocusBottomDisplay, kFocusPrimaryDisplay};
  if (code < 61 || code > 70) return {};
  return core::localizedString(keys[static_cast<std::size_t>(code - 61)]);
}

std::string stageManagerTitle(std::int64_t code) {
  using namespace texts;
  static constexpr std::array<core::TextKey, 15> keys = {
      kStageSwitch, kStage1,    kStage2,    kStage3,    kStage4,    kStage5,        kStage6,          kStageAdd1,
      kStageAdd2,   kStageAdd3, kStageAdd4, kStageAdd5, kStageAdd6, kStagePrevious, kStagePreviousAdd};
  if (code < 1001 || code > 1015) return {};
  return core::localizedString(keys[static_cast<std::size_t>(code - 1001)]);
}

std::string storedDoublePressFile(const DoublePressFileSetting& file, const std::string& home) {
  const std::string path = abbreviateHome(file.path, home);
  switch (file.form) {
    case DoublePressFileForm::AppleScript: return kExecuteAppleScriptPrefix + path;
    case DoublePressFileForm::Workflow: return kExecuteWorkflowPrefix + path;
    case DoublePressFileForm::WorkflowWithInput: return kExecuteWorkflowInputPrefix + path;
    case DoublePressFileForm::Open: break;
  }
  return path;
}

std::optional<DoublePressFileSetting> parseStoredDoublePressFile(const std::string& stored, const std::string& home) {
  if (stored.empty()) return std::nullopt;
  const std::pair<const char*, DoublePressFileForm> forms[] = {
      {kExecuteAppleScriptPrefix, DoublePressFileForm::AppleScript},
      {kExecuteWorkflowPrefix, DoublePressFileForm::Workflow},
      {kExecuteWorkflowInputPrefix, DoublePressFileForm::WorkflowWithInput},
  };
  for (const auto& [prefix, form] : forms) {
    const std::string p = prefix;
    if (startsWith(stored, p)) return DoublePressFileSetting{form, expandHome(stored.substr(p.size()), home)};
  }
  return DoublePressFileSetting{DoublePressFileForm::Open, expandHome(stored, home)};
}

DoublePressFileQuestion fileQuestionForPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return DoublePressFileQuestion::None;
  const std::string ext = name.substr(dot + 1);
  if (ext == "scpt") return DoublePressFileQuestion::AppleScript;
  if (ext == "workflow") return DoublePressFileQuestion::Workflow;
  return DoublePressFileQuestion::None;
}

std::optional<core::TextKey> firstChoiceAlert(int index, std::int32_t systemVersion, const SystemKeyUse& use) {
  const bool bigSur = systemVersion >= MyMethod::kSystemVersion11;
  const std::uint64_t mods = use.hotKey164Modifiers;
  switch (index) {
    case 1:
    case 2:
      if (bigSur && use.hotKey164Enabled && mods == platform::kModifierControl) return texts::kControlAlert;
      return std::nullopt;
    case 3:
    case 4:
      if (use.mouseKeysWithOption) return texts::kOptionAlert;
      return std::nullopt;
    case 5:
    case 6:
      if (use.stickyKeysWithShift) return texts::kShiftAlert;
      return std::nullopt;
    case 7:
      if (use.hotKey164Enabled &&
          (mods & ~std::uint64_t{platform::kModifierDeviceLeftCommand}) == platform::kModifierCommand)
        return texts::kLeftCommandAlert;
      return std::nullopt;
    case 8:
      if (use.hotKey164Enabled &&
          (mods & ~std::uint64_t{platform::kModifierDeviceRightCommand}) == platform::kModifierCommand)
        return texts::kRightCommandAlert;
      return std::nullopt;
    case 9:
      if (use.hotKey164Enabled && mods == platform::kModifierFunction) return texts::kFunctionAlert;
      if (!bigSur) return std::nullopt;
      if (use.functionKeyUsageType == 1) return texts::kFunctionAlert1;
      if (use.functionKeyUsageType == 2) return texts::kFunctionAlert2;
      if (use.functionKeyUsageType == 3) return texts::kFunctionAlert3;
      return std::nullopt;
    default: return std::nullopt;
  }
}

SystemKeyUse systemKeyUseFromPlatform() {
  SystemKeyUse use;
  const platform::Backend& b = platform::backend();
  if (b.uiServices) {
    use.mouseKeysWithOption = b.uiServices->mouseKeysEnabled();
    use.stickyKeysWithShift = b.uiServices->stickyKeysEnabled();
    use.functionKeyUsageType = b.uiServices->functionKeyUsageType();
    use.functionKeyReported = b.uiServices->reportsFunctionKey();
  }
  if (b.windowServer) {
    use.hotKey164Enabled = b.windowServer->isSymbolicHotKeyEnabled(kSymbolicHotKeyModifierDoublePress);
    platform::SymbolicHotKeyValue value;
    if (b.windowServer->getSymbolicHotKeyValue(kSymbolicHotKeyModifierDoublePress, value) == platform::CGError::Success)
      use.hotKey164Modifiers = value.modifiers;
  }
  return use;
}

std::span<const WindowOperationMenuEntry> windowOperationMenuEntries() { return kWindowOperationMenu; }

std::vector<int> windowOperationMarks(std::span<const WindowOperationMenuEntry> entries, std::int64_t chosenTag) {
  std::vector<int> marks(entries.size(), 0);
  const auto isSeparator = [&](std::size_t i) { return entries[i].tag == 0; };
  const auto isAlternate = [&](std::size_t i) { return entries[i].modifiers != 0; };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (isSeparator(i) || entries[i].tag != chosenTag) continue;
    marks[i] = 1;
    if (isAlternate(i)) {
      // Back to the base item of the group, never past a separator.
      for (std::size_t j = i; j-- > 0;) {
        if (isSeparator(j)) break;
        marks[j] = 2;
        if (!isAlternate(j)) break;
      }
    }
    for (std::size_t j = i + 1; j < entries.size() && !isSeparator(j) && isAlternate(j); ++j) marks[j] = 2;
  }
  return marks;
}

std::vector<PresetMenuEntry> presetMenuEntries(const platform::PlistArray& all) {
  std::vector<PresetMenuEntry> out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const PlistValue& entry = all[i];
    if (hasTitle(entry)) {
      out.push_back({presetTitle(entry), static_cast<std::int64_t>(i)});
      continue;
    }
    const PlistValue& mode = entry["modeType"];
    if (!mode.isNone() && mode.toInt() == -1 && !out.empty() && i + 1 < all.size() && hasTitle(all[i + 1]))
      out.push_back({"", -1});
  }
  return out;
}

std::optional<std::uint64_t> freePresetId(const platform::PlistArray& all) {
  std::vector<std::uint64_t> used;
  for (const auto& entry : all) used.push_back(presetId(entry));
  std::sort(used.begin(), used.end());
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) - 2;
  std::uint64_t id = 1;
  for (std::uint64_t u : used) {
    if (u < id) continue;
    if (u > id) break;
    ++id;
  }
  if (id >= limit) return std::nullopt;
  return id;
}

platform::PlistDictionary presetDictWithId(const platform::PlistDictionary& dict, std::size_t index, std::uint64_t id) {
  platform::PlistDictionary out;
  for (const auto& [name, list] : dict) {
    if (list.kind() != PlistValue::Kind::Array) continue;
    platform::PlistArray copy = list.toArray();
    if (name == "all" && index < copy.size() && copy[index].kind() == PlistValue::Kind::Dictionary) {
      platform::PlistDictionary entry = copy[index].toDictionary();
      entry["presetAllID"] = PlistValue::integer(static_cast<std::int64_t>(id));
      copy[index] = PlistValue::dictionary(std::move(entry));
    }
    if (!copy.empty()) out[name] = PlistValue::array(std::move(copy));
  }
  return out;
}

}  // namespace preferences
