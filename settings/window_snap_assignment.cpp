#include "settings/window_snap_assignment.h"

#include <cmath>
#include <string_view>

#include "core/localization.h"
#include "platform/key_display_notation.h"
#include "platform/settings_store/settings_store.h"
#include "settings/preferences_controller.h"
#include "settings/settings_texts.h"

namespace settings {

namespace {

// Each modifier part owns a block of 36 keys in PreferenceKey, laid out as its family lists them:
// per side (top, left, right, bottom) the type key, the whole side and its list, "1" and its list,
// "2" and its list; then the corners top-left, top-right, bottom-left, bottom-right, each with its list.
constexpr int kBlockSize = 36;
constexpr int kNoPosition = -1;

// Offset of the assignment key inside a block, by snap edge code less 1; its list follows it.
constexpr int kAssignmentOffset[43] =
    {
        8,           15,          1,           22,  // 1-4 left, right, top, bottom
        28,          32,          30,          34,  // 5-8 top-left, bottom-left, top-right, bottom-right corners
        3,           5,           24,          26,          10,
        12,          17,          19,  // 9-16 Top1, Top2, Bottom1, Bottom2, Left1, Left2, Right1, Right2
        kNoPosition, kNoPosition, kNoPosition, kNoPosition, kNoPosition,
        kNoPosition, kNoPosition, kNoPosition, kNoPosition, kNoPosition,
        kNoPosition, kNoPosition, kNoPosition, kNoPosition, kNoPosition,  // 17-31
        1,           3,           5,   // 32-34 top: middle third, left third, right third
        22,          24,          26,  // 35-37 bottom
        8,           10,          12,  // 38-40 left: middle, upper, lower third
        15,          17,          19,  // 41-43 right
};
// Offset of a side's type key, by side code less 1 (left, right, top, bottom).
constexpr int kSideTypeOffset[4] = {7, 14, 0, 21};

int blockStart(int modifierFlagsType) {
  if (modifierFlagsType < 1 || modifierFlagsType > 7) modifierFlagsType = 0;
  return static_cast<int>(static_cast<std::uint16_t>(PreferenceKey::WindowOperationWindowSnapTopEdgeType)) +
         modifierFlagsType * kBlockSize;
}

int assignmentOffset(int code) {
  if (code < 1 || code > 43) return kNoPosition;
  return kAssignmentOffset[code - 1];
}

// Codes of "1", the middle (or whole side) and "2" for halves and thirds, by side code less 1.
constexpr int kHalfCodes[4][2] = {{13, 14}, {15, 16}, {9, 10}, {11, 12}};
constexpr int kThirdCodes[4][3] = {{39, 38, 40}, {42, 41, 43}, {33, 32, 34}, {36, 35, 37}};

// The 16 position parts of the assignment keys.
constexpr const char* kPositionParts[16] = {
    "TopEdge",       "Top1Edge",       "Top2Edge",         "LeftEdge",          "Left1Edge",   "Left2Edge",
    "RightEdge",     "Right1Edge",     "Right2Edge",       "BottomEdge",        "Bottom1Edge", "Bottom2Edge",
    "TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner",
};

bool isDeletedPreset(std::int64_t value, const std::set<std::int64_t>& presetAllIDs) {
  return value > kWindowSnapPresetBase && !presetAllIDs.count(value - kWindowSnapPresetBase);
}

// Stores `list`, or removes the key when the list equals its registered default.
void storeList(platform::SettingsStore& store, const std::string& key, const platform::PlistArray& list) {
  platform::PlistValue value = platform::PlistValue::array(list);
  if (store.registeredObject(key) == value) {
    store.remove(key);
  } else {
    store.set(key, value);
  }
}

}  // namespace

int windowSnapModifierFlagsType(platform::ModifierFlags flags, bool modifierKeysEnabled) {
  if (!modifierKeysEnabled) return 0;
  bool control = flags & platform::kModifierControl;
  bool option = flags & platform::kModifierOption;
  bool command = flags & platform::kModifierCommand;
  if (control && option && command) return 7;
  if (option && command) return 6;
  if (control && command) return 5;
  if (control && option) return 4;
  if (command) return 3;
  if (option) return 2;
  if (control) return 1;
  return 0;
}

std::optional<PreferenceKey> windowSnapAssignmentKey(int code, int modifierFlagsType) {
  int offset = assignmentOffset(code);
  if (offset == kNoPosition) return std::nullopt;
  return static_cast<PreferenceKey>(blockStart(modifierFlagsType) + offset);
}

std::optional<PreferenceKey> windowSnapBarListKey(int code, int modifierFlagsType) {
  int offset = assignmentOffset(code);
  if (offset == kNoPosition) return std::nullopt;
  return static_cast<PreferenceKey>(blockStart(modifierFlagsType) + offset + 1);
}

std::optional<PreferenceKey> windowSnapSideTypeKey(int sideCode, int modifierFlagsType) {
  if (sideCode < 1 || sideCode > 4) return std::nullopt;
  return static_cast<PreferenceKey>(blockStart(modifierFlagsType) + kSideTypeOffset[sideCode - 1]);
}

int windowSnapPositionCode(int sideCode, int sideType, double offset, double length) {
  if (sideCode < 1 || sideCode > 4) return 0;
  const int side = sideCode - 1;
  if (sideType == 1) {
    return offset <= std::round(length / 2) ? kHalfCodes[side][0] : kHalfCodes[side][1];
  }
  if (sideType == 2) {
    if (offset <= std::round(length / 3)) return kThirdCodes[side][0];
    if (offset >= std::round(length * 2 / 3)) return kThirdCodes[side][2];
    return kThirdCodes[side][1];
  }
  return sideCode;
}

std::int32_t windowOperationWindowSnapResizeRepositionNumber(const PreferencesController& prefs, int code,
                                                             int modifierFlagsType) {
  auto key = windowSnapAssignmentKey(code, modifierFlagsType);
  if (!key) return kWindowSnapNothing;
  std::int32_t value = prefs.integer(*key);
  return value < 0 ? kWindowSnapNothing : value;
}

PreferenceList windowOperationWindowSnapBarList(const PreferencesController& prefs, int code, int modifierFlagsType) {
  auto key = windowSnapBarListKey(code, modifierFlagsType);
  static const platform::PlistArray empty;
  if (!key) return empty;
  return prefs.list(*key);
}

int windowOperationWindowSnapSideType(const PreferencesController& prefs, int sideCode, int modifierFlagsType) {
  auto key = windowSnapSideTypeKey(sideCode, modifierFlagsType);
  if (!key) return 0;
  std::int32_t type = prefs.integer(*key);
  return type == 1 || type == 2 ? type : 0;
}

std::string windowSnapAssignmentKeyName(int modifierFlagsType, const char* positionPart) {
  if (modifierFlagsType < 1 || modifierFlagsType > 7) modifierFlagsType = 0;
  return std::string("WindowOperationWindowSnap") + kWindowSnapModifierParts[modifierFlagsType] + positionPart;
}

const char* windowSnapTargetPart(int snapEdge) {
  static constexpr const char* kTargetParts[16] = {
      "LeftEdge",       "RightEdge",         "TopEdge",    "BottomEdge", "TopLeftCorner", "BottomLeftCorner",
      "TopRightCorner", "BottomRightCorner", "Top1Edge",   "Top2Edge",   "Bottom1Edge",   "Bottom2Edge",
      "Left1Edge",      "Left2Edge",         "Right1Edge", "Right2Edge",
  };
  if (snapEdge < 1 || snapEdge > 16) return "";
  return kTargetParts[snapEdge - 1];
}

std::string keyStringForSnapEdge(int snapEdge, int modifierFlagsType, bool isType, bool isSnapBarList) {
  std::string key = windowSnapAssignmentKeyName(modifierFlagsType, windowSnapTargetPart(snapEdge));
  if (isType) {
    key += "Type";
  } else if (isSnapBarList) {
    key += "SnapBarList";
  }
  return key;
}

namespace {
constexpr const char* kModifierTypeGlyphs[8] = {"", "⌃", "⌥", "⌘", "⌃⌥", "⌃⌘", "⌥⌘", "⌃⌥⌘"};
}  // namespace

std::string modifierFlagsStringForModifierType(int modifierFlagsType) {
  if (modifierFlagsType < 1 || modifierFlagsType > 7) return core::localizedString(texts::kNone);
  return platform::keyNotationForDisplay(kModifierTypeGlyphs[modifierFlagsType]);
}

std::optional<std::string> modifierFlagsTooltipForModifierType(int modifierFlagsType) {
  static constexpr const char* kTooltips[8] = {"",
                                               "Control",
                                               "Option",
                                               "Command",
                                               "Control-Option",
                                               "Control-Command",
                                               "Option-Command",
                                               "Control-Option-Command"};
  if (modifierFlagsType < 1 || modifierFlagsType > 7) return std::nullopt;
  // Where the platform names the keys ("Ctrl+Alt"), the words of its notation rather than these.
  if (platform::keyNotationStyle() != platform::KeyNotationStyle::Glyphs)
    return platform::keyNotationForDisplay(kModifierTypeGlyphs[modifierFlagsType]);
  return std::string(kTooltips[modifierFlagsType]);
}

std::vector<std::string> windowSnapDefaultsKeyArray(int modifierFlagsType) {
  std::vector<std::string> keys;
  keys.reserve(20);
  for (const char* side : {"Top", "Left", "Right", "Bottom"}) {
    const std::string whole = std::string(side) + "Edge";
    keys.push_back(windowSnapAssignmentKeyName(modifierFlagsType, (whole + "Type").c_str()));
    keys.push_back(windowSnapAssignmentKeyName(modifierFlagsType, whole.c_str()));
    keys.push_back(windowSnapAssignmentKeyName(modifierFlagsType, (std::string(side) + "1Edge").c_str()));
    keys.push_back(windowSnapAssignmentKeyName(modifierFlagsType, (std::string(side) + "2Edge").c_str()));
  }
  for (const char* corner : {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner"}) {
    keys.push_back(windowSnapAssignmentKeyName(modifierFlagsType, corner));
  }
  return keys;
}

std::vector<std::string> windowSnapBarListKeyArray(int modifierFlagsType) {
  std::vector<std::string> keys;
  keys.reserve(16);
  for (const char* part : kPositionParts)
    keys.push_back(windowSnapAssignmentKeyName(modifierFlagsType, part) + "SnapBarList");
  return keys;
}

std::vector<std::string> windowSnapBarLayoutKeys() {
  std::vector<std::string> keys;
  keys.reserve(28);
  for (const char* side : {"Top", "Left", "Right", "Bottom"}) {
    for (const char* cut : {"", "1", "2", "10", "11", "12"}) {
      keys.push_back(std::string("TagWindowOperationWindowSnapBar") + side + cut + "EdgeLayout");
    }
  }
  for (const char* corner : {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner"}) {
    keys.push_back(std::string("TagWindowOperationWindowSnapBar") + corner + "Layout");
  }
  return keys;
}

std::string windowSnapBarLayoutKey(int snapEdge, int sideType) {
  if (snapEdge >= 5 && snapEdge <= 8) {
    return std::string("TagWindowOperationWindowSnapBar") + windowSnapTargetPart(snapEdge) + "Layout";
  }
  static constexpr const char* kSides[4] = {"Left", "Right", "Top", "Bottom"};
  std::string side;
  int segment = 0;  // 0 whole side, 1 or 2 a segment
  if (snapEdge >= 1 && snapEdge <= 4) {
    side = kSides[snapEdge - 1];
  } else if (snapEdge >= 9 && snapEdge <= 16) {
    static constexpr int kSegmentSide[8] = {3, 3, 4, 4, 1, 1, 2, 2};
    side = kSides[kSegmentSide[snapEdge - 9] - 1];
    segment = (snapEdge - 9) % 2 + 1;
  } else {
    return {};
  }
  if (sideType != 1 && sideType != 2) sideType = 0;
  std::string cut;
  if (segment == 0) {
    cut = sideType == 2 ? "10" : "";
  } else {
    if (sideType == 0) return {};
    cut = (sideType == 2 ? "1" : "") + std::to_string(segment);
  }
  return "TagWindowOperationWindowSnapBar" + side + cut + "EdgeLayout";
}

bool clearWindowSnapReferencesToDeletedPresets(platform::SettingsStore& store,
                                               const std::set<std::int64_t>& presetAllIDs) {
  bool changed = false;
  for (int type = 0; type < 8; ++type) {
    for (const char* part : kPositionParts) {
      const std::string key = windowSnapAssignmentKeyName(type, part);
      if (isDeletedPreset(store.integerForKey(key), presetAllIDs)) {
        if (store.registeredObject(key).toInt(0) == 0) {
          store.remove(key);
        } else {
          store.set(key, platform::PlistValue::integer32(0));
        }
        changed = true;
      }
      const std::string listKey = key + "SnapBarList";
      platform::PlistArray items = store.arrayForKey(listKey);
      platform::PlistArray kept;
      for (const platform::PlistValue& item : items) {
        if (!(item.isNumber() && isDeletedPreset(item.toInt(), presetAllIDs))) kept.push_back(item);
      }
      if (kept.size() != items.size()) {
        storeList(store, listKey, kept);
        changed = true;
      }
    }
  }
  if (changed) store.synchronize();
  return changed;
}

bool clearAssistPresetItemListsOfDeletedPresets(platform::SettingsStore& store,
                                                const std::set<std::int64_t>& presetAllIDs) {
  bool changed = false;
  for (const char* key :
       {"WindowOperationWindowSnapAssistWithPresetItemList", "WindowOperationHotKeyAssistWithPresetItemList"}) {
    platform::PlistArray items = store.arrayForKey(key);
    platform::PlistArray kept;
    for (const platform::PlistValue& item : items) {
      if (!(item.isNumber() && !presetAllIDs.count(item.toInt()))) kept.push_back(item);
    }
    if (kept.size() != items.size()) {
      storeList(store, key, kept);
      changed = true;
    }
  }
  if (changed) store.synchronize();
  return changed;
}

}  // namespace settings
