// preset_store.h: the window presets as stored under "WindowOperationPresetDict" — one list per
// bundle identifier plus the "all" list, each of preset items and separators — read, checked,
// searched and written in one place. The wake-up, the settings application's reload request, the
// preset menu, the presets' hot keys, the snap and its bar all read the model's copy through it;
// a save cleans the settings that name presets which are gone. Pure apart from the store it is
// given; main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/plist_value.h"

namespace platform {
class SettingsStore;
}

namespace WindowOperation {

// Settings that name a preset of all applications hold this plus its "presetAllID"; this value and
// everything below it name no preset.
inline constexpr std::int64_t kPresetReferenceBase = 10000000;
// The key of the list offered for every application.
inline constexpr const char* kPresetAllKey = "all";
// "modeType" of a separator.
inline constexpr std::int64_t kPresetSeparatorMode = -1;

// Transform types of a preset.
enum PresetTransformType : std::int64_t { kPresetTakesFrame = 0, kPresetMovesOnly = 1, kPresetKeepsProportions = 2 };

class PresetStore {
 public:
  // One stored element checked: a titled item keeps its fields, but a known field of another kind
  // is left out, so its default applies, and a "modeType" other than 0 or 1 reads as 0; an untitled
  // element with "modeType" -1 is a separator {modeType, hide}; anything else is nothing.
  // `allList`: only items of the "all" list keep a "presetAllID" (a whole number >= 1).
  static std::optional<platform::PlistDictionary> checkedElement(const platform::PlistValue& element, bool allList);
  // The stored setting as the model keeps it: every list checked element by element (an element
  // that cannot be read is skipped and logged, the others stay), lists left empty and keys whose
  // value is no list left out.
  static platform::PlistDictionary checkedPresets(const platform::PlistValue& stored);
  // Reads the setting from `store` into `presets` (the model's live copy), replacing it.
  static void load(const platform::SettingsStore& store, platform::PlistDictionary& presets);

  // The "all" list and the list of one application (nothing for an empty identifier or no list).
  static const platform::PlistArray* allItems(const platform::PlistDictionary& presets);
  static const platform::PlistArray* applicationItems(const platform::PlistDictionary& presets,
                                                      const std::string& bundleIdentifier);
  static bool isSeparator(const platform::PlistDictionary& element);
  static bool hasTitle(const platform::PlistDictionary& element);
  static bool isHidden(const platform::PlistDictionary& element);
  static std::string title(const platform::PlistDictionary& element);
  static std::int64_t presetAllID(const platform::PlistDictionary& element);
  // The titled item of the "all" list with an identifier, or that a reference (kPresetReferenceBase
  // + "presetAllID") names; nothing for 0, a reference at or below the base, a gone or an untitled
  // item.
  static std::optional<platform::PlistDictionary> allItemWithID(const platform::PlistDictionary& presets,
                                                                std::int64_t identifier);
  static std::optional<platform::PlistDictionary> itemForReference(const platform::PlistDictionary& presets,
                                                                   std::int64_t reference);
  // The non-zero identifiers of the "all" list.
  static std::set<std::int64_t> identifiers(const platform::PlistDictionary& presets);

  // Stores `presets` (lists left empty dropped; the setting removed when nothing is left).
  static void write(platform::SettingsStore& store, const platform::PlistDictionary& presets);

  // The settings that named a preset whose identifier is in `before` but not in `kept` let go of
  // it: the snap assignments and bar lists, the nine modifier double presses, the split assist's
  // two preset lists; then the store is written out. Nothing happens when the two sets are equal.
  // Answers the double-press keys reset, numbered 1-9 (left Control … Function).
  static std::vector<int> cleanReferences(platform::SettingsStore& store, const std::set<std::int64_t>& before,
                                          const std::set<std::int64_t>& kept);
  // The nine double-press keys in the numbering above.
  static const std::vector<std::string>& doublePressKeys();

  // The writer's whole save: the references cleaned against `presets`' identifiers now, `presets`
  // replaced by `saved` and stored. `resetDoublePress` hears each double-press key reset.
  static void save(platform::SettingsStore& store, platform::PlistDictionary& presets,
                   const platform::PlistDictionary& saved, const std::function<void(int)>& resetDoublePress = {});
};

}  // namespace WindowOperation
