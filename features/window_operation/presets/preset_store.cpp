#include "features/window_operation/presets/preset_store.h"

#include <cmath>

#include "features/window_operation/window_operation_log.h"
#include "platform/settings_store/settings_store.h"
#include "settings/window_snap_assignment.h"

namespace WindowOperation {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

namespace {

constexpr const char* kStoredKey = "WindowOperationPresetDict";

// The fields of an item by the kind they must have.
constexpr const char* kIntegerFields[] = {"transformType", "xType",          "yType",      "widthType",
                                          "heightType",    "horizontalGrid", "xGrid",      "widthGrid",
                                          "verticalGrid",  "yGrid",          "heightGrid", "displayNumber"};
constexpr const char* kRealFields[] = {"xValue", "yValue", "widthValue", "heightValue"};
constexpr const char* kFlagFields[] = {"variableType", "ignoreMargin", "shortcut", "hide"};

bool finiteNumber(const PlistValue& v) {
  return (v.kind() == PlistValue::Kind::Integer || v.kind() == PlistValue::Kind::Real) && std::isfinite(v.toDouble());
}

bool wholeNumber(const PlistValue& v) { return finiteNumber(v) && v.toDouble() == std::floor(v.toDouble()); }

}  // namespace

std::optional<PlistDictionary> PresetStore::checkedElement(const PlistValue& element, bool allList) {
  if (element.kind() != PlistValue::Kind::Dictionary) return std::nullopt;
  const PlistDictionary& d = element.toDictionary();
  const auto find = [&](const char* key) -> const PlistValue* {
    const auto it = d.find(key);
    return it == d.end() ? nullptr : &it->second;
  };
  const PlistValue* titleValue = find("title");
  const PlistValue* mode = find("modeType");
  const PlistValue* hide = find("hide");
  const bool flagHide = hide && hide->isNumber() && hide->toBool();
  if (!titleValue || titleValue->kind() != PlistValue::Kind::String) {
    if (mode && wholeNumber(*mode) && mode->toInt() == kPresetSeparatorMode)
      return PlistDictionary{{"modeType", PlistValue::integer(kPresetSeparatorMode)},
                             {"hide", PlistValue::boolean(flagHide)}};
    return std::nullopt;
  }
  // Fields of no known meaning stay as they are; known ones of the wrong kind are left out.
  PlistDictionary item = d;
  item["modeType"] = PlistValue::integer(mode && wholeNumber(*mode) && mode->toInt() == 1 ? 1 : 0);
  for (const char* key : kIntegerFields)
    if (const PlistValue* v = find(key); v && !wholeNumber(*v)) item.erase(key);
  for (const char* key : kRealFields)
    if (const PlistValue* v = find(key); v && !finiteNumber(*v)) item.erase(key);
  for (const char* key : kFlagFields) {
    if (const PlistValue* v = find(key); v && v->isNumber()) item[key] = PlistValue::boolean(v->toBool());
    else if (v) item.erase(key);
  }
  if (const PlistValue* v = find("hotkey"); v && v->kind() != PlistValue::Kind::Dictionary) item.erase("hotkey");
  if (const PlistValue* v = find("presetAllID"); v && (!allList || !wholeNumber(*v) || v->toInt() < 1))
    item.erase("presetAllID");
  return item;
}

PlistDictionary PresetStore::checkedPresets(const PlistValue& stored) {
  PlistDictionary presets;
  if (stored.kind() != PlistValue::Kind::Dictionary) {
    if (stored.kind() != PlistValue::Kind::None) qCWarning(lcWindowOperation) << "the stored presets are no dictionary";
    return presets;
  }
  for (const auto& [key, list] : stored.toDictionary()) {
    if (list.kind() != PlistValue::Kind::Array) {
      qCWarning(lcWindowOperation) << "the presets of" << key.c_str() << "are no list and are skipped";
      continue;
    }
    PlistArray items;
    std::size_t index = 0;
    for (const PlistValue& element : list.toArray()) {
      if (auto item = checkedElement(element, key == kPresetAllKey)) {
        items.push_back(PlistValue::dictionary(std::move(*item)));
      } else if (element.kind() != PlistValue::Kind::Dictionary) {
        qCWarning(lcWindowOperation) << "preset" << index << "of" << key.c_str() << "cannot be read and is skipped";
      } else {
        qCDebug(lcWindowOperation) << "untitled preset" << index << "of" << key.c_str() << "dropped";
      }
      ++index;
    }
    if (!items.empty()) presets[key] = PlistValue::array(std::move(items));
  }
  return presets;
}

void PresetStore::load(const platform::SettingsStore& store, PlistDictionary& presets) {
  presets = checkedPresets(store.object(kStoredKey));
}

const PlistArray* PresetStore::allItems(const PlistDictionary& presets) {
  return applicationItems(presets, kPresetAllKey);
}

const PlistArray* PresetStore::applicationItems(const PlistDictionary& presets, const std::string& bundleIdentifier) {
  if (bundleIdentifier.empty()) return nullptr;
  const auto it = presets.find(bundleIdentifier);
  if (it == presets.end() || it->second.kind() != PlistValue::Kind::Array) return nullptr;
  return &it->second.toArray();
}

bool PresetStore::isSeparator(const PlistDictionary& element) {
  const auto it = element.find("modeType");
  return !hasTitle(element) && it != element.end() && it->second.toInt() == kPresetSeparatorMode;
}

bool PresetStore::hasTitle(const PlistDictionary& element) {
  const auto it = element.find("title");
  return it != element.end() && it->second.kind() == PlistValue::Kind::String;
}

bool PresetStore::isHidden(const PlistDictionary& element) {
  const auto it = element.find("hide");
  return it != element.end() && it->second.toBool();
}

std::string PresetStore::title(const PlistDictionary& element) {
  return hasTitle(element) ? element.at("title").toString() : std::string();
}

std::int64_t PresetStore::presetAllID(const PlistDictionary& element) {
  const auto it = element.find("presetAllID");
  return it == element.end() ? 0 : it->second.toInt();
}

std::optional<PlistDictionary> PresetStore::allItemWithID(const PlistDictionary& presets, std::int64_t identifier) {
  const PlistArray* all = allItems(presets);
  if (!all || identifier < 1) return std::nullopt;
  for (const PlistValue& element : *all) {
    if (element.kind() != PlistValue::Kind::Dictionary) continue;
    const PlistDictionary& d = element.toDictionary();
    if (presetAllID(d) != identifier) continue;
    // The first item with the identifier answers, titled or not.
    if (!hasTitle(d)) return std::nullopt;
    return d;
  }
  return std::nullopt;
}

std::optional<PlistDictionary> PresetStore::itemForReference(const PlistDictionary& presets, std::int64_t reference) {
  if (reference <= kPresetReferenceBase) return std::nullopt;
  return allItemWithID(presets, reference - kPresetReferenceBase);
}

std::set<std::int64_t> PresetStore::identifiers(const PlistDictionary& presets) {
  std::set<std::int64_t> ids;
  if (const PlistArray* all = allItems(presets)) {
    for (const PlistValue& element : *all)
      if (element.kind() == PlistValue::Kind::Dictionary)
        if (const std::int64_t id = presetAllID(element.toDictionary()); id != 0) ids.insert(id);
  }
  return ids;
}

void PresetStore::write(platform::SettingsStore& store, const PlistDictionary& presets) {
  PlistDictionary kept;
  for (const auto& [key, list] : presets)
    if (list.kind() == PlistValue::Kind::Array && !list.toArray().empty()) kept[key] = list;
  if (kept.empty()) store.remove(kStoredKey);
  else store.set(kStoredKey, PlistValue::dictionary(std::move(kept)));
}

const std::vector<std::string>& PresetStore::doublePressKeys() {
  static const std::vector<std::string> keys{
      "TagLeftControlDoublePressPopUpButton", "TagRightControlDoublePressPopUpButton",
      "TagLeftOptionDoublePressPopUpButton",  "TagRightOptionDoublePressPopUpButton",
      "TagLeftShiftDoublePressPopUpButton",   "TagRightShiftDoublePressPopUpButton",
      "TagLeftCommandDoublePressPopUpButton", "TagRightCommandDoublePressPopUpButton",
      "TagFunctionDoublePressPopUpButton"};
  return keys;
}

std::vector<int> PresetStore::cleanReferences(platform::SettingsStore& store, const std::set<std::int64_t>& before,
                                              const std::set<std::int64_t>& kept) {
  std::vector<int> reset;
  if (before == kept) return reset;
  settings::clearWindowSnapReferencesToDeletedPresets(store, kept);
  const auto& keys = doublePressKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const PlistValue stored = store.storedObject(keys[i]);
    if (!finiteNumber(stored)) continue;
    const std::int64_t value = stored.toInt();
    if (value <= kPresetReferenceBase || kept.count(value - kPresetReferenceBase)) continue;
    // Back to "no action": removed where that is the registered default, else stored as 0.
    if (store.registeredObject(keys[i]).toInt() == 0) store.remove(keys[i]);
    else store.set(keys[i], PlistValue::integer(0));
    reset.push_back(static_cast<int>(i) + 1);
  }
  settings::clearAssistPresetItemListsOfDeletedPresets(store, kept);
  store.synchronize();
  return reset;
}

void PresetStore::save(platform::SettingsStore& store, PlistDictionary& presets, const PlistDictionary& saved,
                       const std::function<void(int)>& resetDoublePress) {
  const std::vector<int> reset = cleanReferences(store, identifiers(presets), identifiers(saved));
  presets.clear();
  for (const auto& [key, list] : saved)
    if (list.kind() == PlistValue::Kind::Array && !list.toArray().empty()) presets[key] = list;
  write(store, presets);
  if (resetDoublePress)
    for (int number : reset) resetDoublePress(number);
}

}  // namespace WindowOperation
