#include "settings/preference_spec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>

#include <QByteArray>

#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store.h"
#include "settings/settings_log.h"

namespace settings {

namespace {

// Each family's properties, in key order, from the list its enumerators are made of.
#define PREFERENCE(key, property) property.named(#key),
// clang-format off
constexpr PreferenceSpec kWindowListSpecs[] = {
#include "settings/preferences_window_list.def"
};
constexpr PreferenceSpec kDesktopWindowsSpecs[] = {
#include "settings/preferences_desktop_windows.def"
};
constexpr PreferenceSpec kWindowSnapSpecs[] = {
#include "settings/preferences_window_snap.def"
};
constexpr PreferenceSpec kWindowOperationSpecs[] = {
#include "settings/preferences_window_operation.def"
};
constexpr PreferenceSpec kOtherFeaturesSpecs[] = {
#include "settings/preferences_other_features.def"
};
constexpr PreferenceSpec kStageManagerMarginSpecs[] = {
#include "settings/preferences_stage_manager_margin.def"
};
// clang-format on
#undef PREFERENCE

// In the order of PreferenceFamily.
const PreferenceSpec* const kFamilyTables[kPreferenceFamilyCount] = {
    kWindowListSpecs,      kDesktopWindowsSpecs, kWindowSnapSpecs,
    kWindowOperationSpecs, kOtherFeaturesSpecs,  kStageManagerMarginSpecs,
};
static_assert(std::size(kWindowListSpecs) == kPreferenceFamilySize[0]);
static_assert(std::size(kDesktopWindowsSpecs) == kPreferenceFamilySize[1]);
static_assert(std::size(kWindowSnapSpecs) == kPreferenceFamilySize[2]);
static_assert(std::size(kWindowOperationSpecs) == kPreferenceFamilySize[3]);
static_assert(std::size(kOtherFeaturesSpecs) == kPreferenceFamilySize[4]);
static_assert(std::size(kStageManagerMarginSpecs) == kPreferenceFamilySize[5]);

struct Index {
  const PreferenceSpec* byKey[kPreferenceKeyCount];
  PreferenceFamily familyOf[kPreferenceKeyCount];
  std::unordered_map<std::string_view, PreferenceKey> byName;
};

const Index& index() {
  static const Index* idx = [] {
    auto* ix = new Index();
    for (std::size_t f = 0; f < kPreferenceFamilyCount; ++f) {
      for (std::size_t k = kPreferenceFamilyFirst[f]; k < kPreferenceFamilyFirst[f + 1]; ++k) {
        ix->byKey[k] = &kFamilyTables[f][k - kPreferenceFamilyFirst[f]];
        ix->familyOf[k] = static_cast<PreferenceFamily>(f);
        ix->byName.emplace(ix->byKey[k]->name, static_cast<PreferenceKey>(k));
      }
    }
    return ix;
  }();
  return *idx;
}

platform::PlistValue numberOfKind(PreferenceKind kind, double n) {
  switch (kind) {
    case PreferenceKind::Flag: return platform::PlistValue::boolean(n != 0);
    case PreferenceKind::Integer: return platform::PlistValue::integer32(static_cast<std::int32_t>(n));
    default: return platform::PlistValue::real(n);
  }
}

}  // namespace

platform::PlistValue PreferenceSpec::fallbackValue() const {
  switch (kind) {
    case PreferenceKind::String: return platform::PlistValue::string(text);
    case PreferenceKind::List: return platform::PlistValue::array();
    case PreferenceKind::KeyAssign:
      return platform::PlistValue::dictionary(
          {{"keyCode", platform::PlistValue::integer32(static_cast<std::int32_t>(number))},
           {"equivalent", platform::PlistValue::string(text)},
           {"string", platform::PlistValue::string(text2)}});
    default: return numberOfKind(kind, number);
  }
}

platform::PlistValue PreferenceSpec::before13ValueAsPlist() const { return numberOfKind(kind, before13); }

const PreferenceSpec& preferenceSpec(PreferenceKey key) { return *index().byKey[static_cast<std::size_t>(key)]; }

double preferenceFallbackNumber(PreferenceKey key) { return preferenceSpec(key).number; }

PreferenceFamily preferenceFamily(PreferenceKey key) { return index().familyOf[static_cast<std::size_t>(key)]; }

std::span<const PreferenceSpec> preferenceSpecs(PreferenceFamily family) {
  auto f = static_cast<std::size_t>(family);
  return {kFamilyTables[f], static_cast<std::size_t>(kPreferenceFamilyFirst[f + 1] - kPreferenceFamilyFirst[f])};
}

std::optional<PreferenceKey> preferenceKeyNamed(std::string_view name) {
  const auto& m = index().byName;
  auto it = m.find(name);
  if (it == m.end()) return std::nullopt;
  return it->second;
}

std::string recordKeyOf(PreferenceKey key) {
  const PreferenceSpec& spec = preferenceSpec(key);
  if (!spec.keepsRecord)
    qCWarning(lcSettings) << "remembered values of" << spec.name
                          << "were asked for, but its line is not marked remembered: they would not be exported";
  return std::string("Record") + spec.name;
}

std::string recordKeyNamed(std::string_view key) {
  if (const auto property = preferenceKeyNamed(key)) return recordKeyOf(*property);
  qCWarning(lcSettings) << "remembered values of" << QByteArray(key.data(), static_cast<int>(key.size()))
                        << "were asked for, but it is no setting of Zentile's";
  return "Record" + std::string(key);
}

std::vector<std::string> rememberedRecordKeys() {
  std::vector<std::string> names;
  for (std::size_t k = 0; k < kPreferenceKeyCount; ++k) {
    const PreferenceSpec& spec = preferenceSpec(static_cast<PreferenceKey>(k));
    if (spec.keepsRecord) names.push_back(std::string("Record") + spec.name);
  }
  return names;
}

bool preferenceValueFits(PreferenceKind kind, const platform::PlistValue& value) {
  switch (kind) {
    // A number that is not finite is no switch's yes (NaN would read as on) and no whole number.
    case PreferenceKind::Flag:
    case PreferenceKind::Real: return value.isNumber() && std::isfinite(value.toDouble());
    case PreferenceKind::Integer:
      return value.isNumber() && std::isfinite(value.toDouble()) && value.toInt() >= INT32_MIN &&
             value.toInt() <= INT32_MAX;
    case PreferenceKind::String: return value.kind() == platform::PlistValue::Kind::String;
    case PreferenceKind::List: return value.kind() == platform::PlistValue::Kind::Array;
    case PreferenceKind::KeyAssign: return value.kind() == platform::PlistValue::Kind::Dictionary;
  }
  return false;
}

std::optional<platform::PlistValue> preferenceValueOfKind(PreferenceKind kind, const platform::PlistValue& value) {
  if (!preferenceValueFits(kind, value)) return std::nullopt;
  switch (kind) {
    case PreferenceKind::Flag: return platform::PlistValue::boolean(value.toBool());
    case PreferenceKind::Integer: return platform::PlistValue::integer32(static_cast<std::int32_t>(value.toInt()));
    case PreferenceKind::Real: return platform::PlistValue::real(value.toDouble());
    default: return value;
  }
}

std::optional<platform::PlistValue> preferenceValueInRange(const PreferenceSpec& spec,
                                                           const platform::PlistValue& value) {
  switch (spec.kind) {
    case PreferenceKind::Real: {
      const double d = value.toDouble();
      if (!std::isfinite(d)) return std::nullopt;
      return platform::PlistValue::real(std::clamp(d, spec.minimum, spec.maximum));
    }
    case PreferenceKind::Integer: {
      const double d = static_cast<double>(value.toInt());
      if (d >= spec.minimum && d <= spec.maximum) return value;
      return platform::PlistValue::integer32(static_cast<std::int32_t>(std::clamp(d, spec.minimum, spec.maximum)));
    }
    default: return value;
  }
}

bool preferenceValueWithinRange(const PreferenceSpec& spec, const platform::PlistValue& value) {
  if (spec.kind != PreferenceKind::Real && spec.kind != PreferenceKind::Integer) return true;
  const double d = value.toDouble();
  return std::isfinite(d) && d >= spec.minimum && d <= spec.maximum;
}

namespace {
std::string rangeText(double d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}
}  // namespace

std::optional<std::string> preferenceValueFault(const PreferenceSpec& spec, const platform::PlistValue& stored) {
  using Kind = platform::PlistValue::Kind;
  const bool number = stored.isNumber();
  const bool finite = !number || std::isfinite(stored.toDouble());
  switch (spec.kind) {
    case PreferenceKind::Flag:
      if (!number) return "not a yes or no";
      if (!finite) return "not a finite number";
      return std::nullopt;
    case PreferenceKind::Integer:
    case PreferenceKind::Real: {
      if (!number) return "not a number";
      if (!finite) return "not a finite number";
      const double d = stored.toDouble();
      if (spec.kind == PreferenceKind::Integer && stored.kind() == Kind::Real && d != std::trunc(d))
        return "not a whole number";
      if (spec.kind == PreferenceKind::Integer && (d < INT32_MIN || d > INT32_MAX))
        return "too large for a whole number of 32 bits";
      if (d < spec.minimum || d > spec.maximum)
        return "outside its range, " + rangeText(spec.minimum) + " to " + rangeText(spec.maximum);
      return std::nullopt;
    }
    case PreferenceKind::String:
      return stored.kind() == Kind::String ? std::nullopt : std::optional<std::string>("not text");
    case PreferenceKind::List:
      return stored.kind() == Kind::Array ? std::nullopt : std::optional<std::string>("not a list");
    case PreferenceKind::KeyAssign:
      return stored.kind() == Kind::Dictionary ? std::nullopt : std::optional<std::string>("not a key's record");
  }
  return std::nullopt;
}

std::optional<std::string> storedValueFault(const platform::PlistValue& registered,
                                            const platform::PlistValue& stored) {
  using Kind = platform::PlistValue::Kind;
  PreferenceSpec spec;
  switch (registered.kind()) {
    case Kind::Boolean: spec.kind = PreferenceKind::Flag; break;
    case Kind::Integer:
      spec.kind = PreferenceKind::Integer;
      // A 64-bit default takes any whole number; a 32-bit one is told by its range.
      if (registered.isWideInteger()) spec.kind = PreferenceKind::Real;
      break;
    case Kind::Real: spec.kind = PreferenceKind::Real; break;
    case Kind::String: spec.kind = PreferenceKind::String; break;
    default: return std::nullopt;
  }
  if (registered.isWideInteger() && stored.kind() == Kind::Real && stored.toDouble() != std::trunc(stored.toDouble()) &&
      std::isfinite(stored.toDouble()))
    return "not a whole number";
  return preferenceValueFault(spec, stored);
}

std::string preferenceValueText(const platform::PlistValue& value) {
  std::string text;
  if (value.kind() == platform::PlistValue::Kind::Real && !std::isfinite(value.toDouble()))
    text = std::isnan(value.toDouble()) ? "nan" : value.toDouble() > 0 ? "inf" : "-inf";
  else text = platform::plist_json::write(value, false);
  constexpr std::size_t kLongest = 80;
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
  return text;
}

std::map<std::string, platform::SettingsStore::Range> preferenceRanges() {
  std::map<std::string, platform::SettingsStore::Range> ranges;
  for (std::size_t i = 0; i < kPreferenceKeyCount; ++i) {
    const PreferenceSpec& spec = preferenceSpec(static_cast<PreferenceKey>(i));
    if (spec.kind != PreferenceKind::Real && spec.kind != PreferenceKind::Integer) continue;
    if (std::isinf(spec.minimum) && std::isinf(spec.maximum)) continue;
    ranges.emplace(spec.name, platform::SettingsStore::Range{spec.minimum, spec.maximum});
  }
  return ranges;
}

std::optional<SettingRange> settingRange(std::string_view key) {
  const auto property = preferenceKeyNamed(key);
  if (!property) return std::nullopt;
  const PreferenceSpec& spec = preferenceSpec(*property);
  if (spec.kind != PreferenceKind::Real && spec.kind != PreferenceKind::Integer) return std::nullopt;
  if (std::isinf(spec.minimum) && std::isinf(spec.maximum)) return std::nullopt;
  return SettingRange{spec.minimum, spec.maximum};
}

std::optional<double> settingNumberInRange(std::string_view key, double value) {
  if (!std::isfinite(value)) return std::nullopt;
  if (const auto range = settingRange(key)) return std::clamp(value, range->minimum, range->maximum);
  return value;
}

double settingValueInRange(const platform::SettingsStore& store, std::string_view key) {
  const std::string name(key);
  for (const platform::PlistValue& v : {store.object(name), store.registeredObject(name)}) {
    if (!v.isNumber()) continue;
    if (const auto n = settingNumberInRange(key, v.toDouble())) return *n;
  }
  if (const auto property = preferenceKeyNamed(key)) return preferenceSpec(*property).number;
  return 0;
}

}  // namespace settings
