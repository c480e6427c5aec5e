// modifier_double_press_history.cpp: the history state machine and the tables of the modifier-key
// double press; no platform calls, so that the flags-changed handler stays cheap.
#include "app/hot_keys/modifier_double_press_history.h"

#include <cmath>

namespace app {

using platform::ModifierFlags;
using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

constexpr ModifierFlags kShift = platform::kModifierShift, kControl = platform::kModifierControl,
                        kOption = platform::kModifierOption, kCommand = platform::kModifierCommand,
                        kFunction = platform::kModifierFunction;
constexpr std::size_t kHistoryCap = 20;
constexpr double kSuccessTimestampShift = 10.0;

ModifierPressRecord recordFromPlist(const PlistValue& value) {
  ModifierPressRecord r;
  r.timestamp = value["timestamp"].toDouble();
  r.modifierFlags = static_cast<ModifierFlags>(value["modifierFlags"].toInt());
  r.keyCode = static_cast<std::uint16_t>(value["keyCode"].toInt());
  r.flag = value["flag"].toBool();
  return r;
}

// Whether the key code is one of the two keys of the one modifier held.
bool keyBelongsToHeldModifier(ModifierFlags flags, std::uint16_t keyCode) {
  if (flags & kControl) return keyCode == 59 || keyCode == 62;
  if (flags & kOption) return keyCode == 58 || keyCode == 61;
  if (flags & kShift) return keyCode == 56 || keyCode == 60;
  if (flags & kCommand) return keyCode == 54 || keyCode == 55;
  return keyCode == 63;
}

}  // namespace

PlistValue ModifierPressRecord::toPlist() const {
  return PlistValue::dictionary({{"timestamp", PlistValue::real(timestamp)},
                                 {"modifierFlags", PlistValue::integer(static_cast<std::int64_t>(modifierFlags))},
                                 {"keyCode", PlistValue::integer(keyCode)},
                                 {"flag", PlistValue::boolean(flag)}});
}

bool isModifierCombination(ModifierFlags f) {
  const bool shift = f & kShift, control = f & kControl, option = f & kOption, command = f & kCommand,
             function = f & kFunction;
  return (control && option) || (shift && (control || option || command || function)) ||
         (command && (control || option)) || (function && (command || control || option));
}

std::optional<ModifierPressRecord> recordModifierFlagsChange(PlistArray& history, double timestamp, ModifierFlags flags,
                                                             std::uint16_t keyCode, double interval) {
  if (isModifierCombination(flags)) {
    history.clear();
    return std::nullopt;
  }
  const bool press = flags & (kShift | kControl | kOption | kCommand | kFunction);
  if (history.size() >= kHistoryCap) history.erase(history.begin(), history.end() - 2);
  const ModifierPressRecord plain{timestamp, flags, keyCode, press};
  if (history.size() < 2 || !press || recordFromPlist(history.back()).flag ||
      !keyBelongsToHeldModifier(flags, keyCode)) {
    history.push_back(plain.toPlist());
    return std::nullopt;
  }
  const ModifierPressRecord previous = recordFromPlist(history[history.size() - 2]);
  if (previous.modifierFlags == flags && previous.keyCode == keyCode &&
      !(std::fabs(timestamp - previous.timestamp) > interval)) {
    const ModifierPressRecord success{timestamp - kSuccessTimestampShift, flags, keyCode, true};
    history.push_back(success.toPlist());
    return success;
  }
  history.push_back(plain.toPlist());
  return std::nullopt;
}

bool historyContains(const PlistArray& history, const ModifierPressRecord& record) {
  const PlistValue wanted = record.toPlist();
  for (const PlistValue& v : history)
    if (v == wanted) return true;
  return false;
}

std::optional<DoublePressKey> doublePressKeyForCode(std::uint16_t keyCode) {
  switch (keyCode) {
    case 55: return DoublePressKey{"LeftCommand", ""};
    case 56: return DoublePressKey{"LeftShift", ""};
    case 58: return DoublePressKey{"LeftOption", ""};
    case 59: return DoublePressKey{"LeftControl", ""};
    case 63: return DoublePressKey{"Function", ""};
    case 54: return DoublePressKey{"RightCommand", "LeftCommand"};
    case 60: return DoublePressKey{"RightShift", "LeftShift"};
    case 61: return DoublePressKey{"RightOption", "LeftOption"};
    case 62: return DoublePressKey{"RightControl", "LeftControl"};
    default: return std::nullopt;
  }
}

DoublePressAction doublePressActionForCode(std::int64_t a) {
  using R = DoublePressAction::Receiver;
  auto call = [](R receiver, const char* entry, std::int64_t argument = 0, bool deferred = false) {
    return DoublePressAction{receiver, entry, argument, deferred, false};
  };
  if (a > 10000000) return call(R::WindowOperation, "preExecuteWindowOperationPreset", a);
  switch (a) {
    case 1: return call(R::WindowList, "openWindowList");
    case 2: return call(R::WindowList, "hotKeyPreviousWindow");
    case 3: return call(R::MouseOperation, "sendWindowToBack");
    case 4: return call(R::MenuBar, "showPopupMenuBarContextMenu", 0, true);
    case 5: return call(R::WindowList, "showFavoriteWindow");
    case 6: return call(R::MenuBar, "showPopupMenuBarContextMenu", 1, true);
    case 7: return call(R::WindowOperation, "showWindowOperationContextMenu", 0, true);
    case 8: return call(R::Delegate, "moveMouseCursor");
    case 9: return call(R::DesktopWindows, "hotKeyCycleWindows");
    case 50: return call(R::Delegate, "hideMouseCursor");
    case 51: return call(R::WarpMouseCursor, "showWarpMouseCursorView");
    case 52: return call(R::WindowOperationAssist, "windowOperationAssist");
    case 53: return call(R::Delegate, "recentlyMinimizedWindow");
    case 54: return call(R::WindowList, "showWindowListPreviousWindow");
    case 55: return call(R::MouseOperation, "sendWindowToBackmost");
    case 56: return call(R::Delegate, "showRecentlyMinimizedWindowMenu", 0, true);
    case 111: return call(R::WindowOperation, "preResizeRepositionWindow2", 1);
    case 112: return call(R::WindowOperation, "preResizeRepositionWindow2", 2);
    case 138: return call(R::WindowOperation, "preResizeRepositionWindow2", 11);
    case 139: return call(R::WindowOperation, "preResizeRepositionWindow2", 12);
    case 115: return call(R::WindowOperation, "preMoveWindowBetweenDisplays", 1);
    case 116: return call(R::WindowOperation, "preMoveWindowBetweenDisplays", 4);
    case 117: return call(R::WindowOperation, "preMoveWindowBetweenDisplays", 2);
    case 118: return call(R::WindowOperation, "preMoveWindowBetweenDisplays", 5);
    case 140: return call(R::WindowOperation, "preMoveWindowBetweenDisplays", 14);
    case 141: return call(R::WindowOperation, "preMoveWindowBetweenDisplays", 15);
    case 121: return call(R::WindowOperationTweak, "showWindowOperationTweakView", 0);
    case 127: return call(R::WindowOperationTweak, "showWindowOperationTweakView", 1);
    case 128: return call(R::WindowOperation, "showWindowOperationPresetContextMenu", 0, true);
    case 1001: return call(R::StageManager, "switchStage");
    case 1014: return call(R::StageManager, "switchToPreviousStage", 0);
    case 1015: return call(R::StageManager, "switchToPreviousStage", 1);
    default: break;
  }
  if (a >= 61 && a <= 65) return call(R::FocusWindow, "focusWindow", a - 60);
  if (a >= 66 && a <= 70) return call(R::FocusWindow, "focusWindowDisplay", a - 60);
  if (a >= 1002 && a <= 1007) return call(R::StageManager, "switchToStageNumber", a - 1001);
  if (a >= 1008 && a <= 1013) return call(R::StageManager, "addStageNumber", a - 1007);
  if ((a >= 101 && a <= 110) || a == 113 || a == 114 || a == 119 || a == 120 || (a >= 122 && a <= 126) ||
      (a >= 129 && a <= 137) || (a >= 142 && a <= 206)) {
    DoublePressAction action = call(R::WindowOperation, "preResizeRepositionWindow", a);
    action.resizeRepositionTag = true;
    return action;
  }
  return {};
}

DoublePressFile parseDoublePressFilePath(const std::string& setting, const std::string& home) {
  struct Prefix {
    const char* text;
    DoublePressFile::Use use;
  };
  static const Prefix prefixes[] = {{"Execute AppleScript: ", DoublePressFile::Use::AppleScript},
                                    {"Execute Workflow: ", DoublePressFile::Use::Workflow},
                                    {"Execute Workflow*: ", DoublePressFile::Use::WorkflowWithInput}};
  DoublePressFile file{DoublePressFile::Use::Open, setting};
  for (const Prefix& p : prefixes) {
    if (setting.rfind(p.text, 0) == 0) {
      file = {p.use, setting.substr(std::string(p.text).size())};
      break;
    }
  }
  if (!file.path.empty() && file.path[0] == '~' && (file.path.size() == 1 || file.path[1] == '/'))
    file.path = home + file.path.substr(1);
  return file;
}

std::string workflowFailureMessage(const std::string& reason) {
  static const std::string marker = "NSLocalizedFailureReason=";
  const std::size_t at = reason.find(marker);
  if (at == std::string::npos) return reason;
  std::string rest = reason.substr(at + marker.size());
  const std::size_t brace = rest.find('}');
  if (brace != std::string::npos) rest.erase(brace);
  return rest;
}

}  // namespace app
