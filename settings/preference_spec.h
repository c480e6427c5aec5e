// preference_spec.h: what PreferencesController knows of each settings property: its key, the kind of
// value it holds, how it is read (lazily and then bound, bound at start, fixed, or fixed before
// macOS 13) and the literal it falls back to when the store has no value. The family tables
// (preferences_*.def) list one entry per PreferenceKey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist_value.h"
#include "platform/settings_store/settings_store.h"
#include "settings/preference_key.h"

namespace platform {
class SettingsStore;
}

namespace settings {

// A list property's value: an immutable snapshot that stays valid as long as the settings object
// (which lives until the process ends); a later change of the setting publishes a new one.
using PreferenceList = const platform::PlistArray&;

enum class PreferenceKind : std::uint8_t {
  Flag,     // a Boolean
  Integer,  // a signed 32-bit integer
  Real,     // a double
  String,
  List,       // an array
  KeyAssign,  // a KeyAssignRecord dictionary
};

enum class PreferenceAccess : std::uint8_t {
  Lazy,      // read on first use; bound when the store had a value, else the fallback, unbound
  Eager,     // bound at start by awakeFromNib(); empty until the binding is made
  Fixed,     // always the fallback; the store is never read
  Before13,  // before macOS 13 the value `before13`, unbound; from macOS 13 on as Lazy
};

// What a change of an eager property does besides holding the value (see
// PreferencesController::eagerSideEffect): its line names it, so binding and effect follow the line.
enum class EagerEffect : std::uint8_t {
  None,
  ListMenuModifierMask,     // the window list's menu items take the three switches' modifier mask
  GridMenuModifierMask,     // the same for the desktop-windows overlay's menu items
  MenuKeyEquivalent,        // the menu item of this key assignment shows its key
  StageManagerMarginTable,  // the per-display margin table is built again (loaded at start apart)
  CaptureSoundVolume,       // the screenshot sound takes the volume
};

struct PreferenceSpec {
  const char* name = "";
  PreferenceKind kind = PreferenceKind::Flag;
  PreferenceAccess access = PreferenceAccess::Lazy;
  double number = 0;       // fallback of Flag (0 or 1), Integer and Real; key code of KeyAssign
  double before13 = 0;     // value before macOS 13 (Before13 only)
  const char* text = "";   // fallback of String; "equivalent" of KeyAssign
  const char* text2 = "";  // "string" of KeyAssign
  // The range of an Integer or Real the settings application offers for it; a stored value outside
  // it reads as the nearest end, and an import refuses it.
  double minimum = -std::numeric_limits<double>::infinity();
  double maximum = std::numeric_limits<double>::infinity();
  EagerEffect effect = EagerEffect::None;
  // Whether the settings application remembers values for it ("Record" + key), exported and
  // imported with the settings.
  bool keepsRecord = false;

  // Bound at start rather than at first read, running `what` at each change.
  constexpr PreferenceSpec eager(EagerEffect what = EagerEffect::None) const {
    PreferenceSpec s = with(PreferenceAccess::Eager, before13);
    s.effect = what;
    return s;
  }
  constexpr PreferenceSpec fixed() const { return with(PreferenceAccess::Fixed, before13); }
  constexpr PreferenceSpec before13Value(double v) const { return with(PreferenceAccess::Before13, v); }
  constexpr PreferenceSpec named(const char* key) const {
    PreferenceSpec s = *this;
    s.name = key;
    return s;
  }
  constexpr PreferenceSpec remembered() const {
    PreferenceSpec s = *this;
    s.keepsRecord = true;
    return s;
  }
  constexpr PreferenceSpec within(double lo, double hi) const {
    PreferenceSpec s = *this;
    s.minimum = lo;
    s.maximum = hi;
    return s;
  }

  // The fallback as a value of the property's kind (a 32-bit integer for Integer).
  platform::PlistValue fallbackValue() const;
  // What a Before13 property holds before macOS 13.
  platform::PlistValue before13ValueAsPlist() const;

 private:
  constexpr PreferenceSpec with(PreferenceAccess a, double b13) const {
    PreferenceSpec s = *this;
    s.access = a;
    s.before13 = b13;
    return s;
  }
};

// The builders of a family list's entries (settings/preferences_<family>.def); the list's line names
// the key (`named`).
constexpr PreferenceSpec flag(bool fallback) {
  return {"", PreferenceKind::Flag, PreferenceAccess::Lazy, fallback ? 1.0 : 0.0};
}
constexpr PreferenceSpec integer(std::int32_t fallback) {
  return {"", PreferenceKind::Integer, PreferenceAccess::Lazy, static_cast<double>(fallback)};
}
constexpr PreferenceSpec real(double fallback) { return {"", PreferenceKind::Real, PreferenceAccess::Lazy, fallback}; }
constexpr PreferenceSpec text(const char* fallback) {
  return {"", PreferenceKind::String, PreferenceAccess::Lazy, 0, 0, fallback};
}
constexpr PreferenceSpec list() { return {"", PreferenceKind::List}; }
constexpr PreferenceSpec keyAssign(std::int32_t keyCode, const char* equivalent, const char* string) {
  return {"", PreferenceKind::KeyAssign, PreferenceAccess::Lazy, static_cast<double>(keyCode), 0, equivalent, string};
}

const PreferenceSpec& preferenceSpec(PreferenceKey key);
// The fallback of `key` as a number (a Flag's 0 or 1). A view that keeps its own copy of a setting
// starts it from here, so the setting's default is written once, in its family's table.
double preferenceFallbackNumber(PreferenceKey key);
inline bool preferenceFallbackFlag(PreferenceKey key) { return preferenceFallbackNumber(key) != 0; }
inline std::int64_t preferenceFallbackInteger(PreferenceKey key) {
  return static_cast<std::int64_t>(preferenceFallbackNumber(key));
}
PreferenceFamily preferenceFamily(PreferenceKey key);
// The specs of one family, in key order.
std::span<const PreferenceSpec> preferenceSpecs(PreferenceFamily family);
// The key of a settings key's name; nothing for a name that is no property of the settings object.
std::optional<PreferenceKey> preferenceKeyNamed(std::string_view name);

// Whether a value is of the kind a property holds (any number serves Flag, Integer and Real; an
// Integer must fit 32 bits).
bool preferenceValueFits(PreferenceKind kind, const platform::PlistValue& value);
// A fitting value converted to the property's kind (a Boolean for Flag, a 32-bit integer for
// Integer, a double for Real); nothing when it does not fit.
std::optional<platform::PlistValue> preferenceValueOfKind(PreferenceKind kind, const platform::PlistValue& value);
// A value of the property's kind as the program reads it: a number clamped into the property's range;
// nothing for a Real that is not finite (NaN, an infinity), which reads as the default instead.
std::optional<platform::PlistValue> preferenceValueInRange(const PreferenceSpec& spec,
                                                           const platform::PlistValue& value);
// Whether a number of the property's kind is finite and inside the property's range (the import's test).
bool preferenceValueWithinRange(const PreferenceSpec& spec, const platform::PlistValue& value);
// Why a value as the store holds it (a file edited by hand) is not read as it stands: of another kind
// ("is not a number"), a number that is not finite, one that is not whole where a whole one belongs,
// or one outside the property's range; nothing when it is read as it is. A number serves a flag.
std::optional<std::string> preferenceValueFault(const PreferenceSpec& spec, const platform::PlistValue& stored);
// The same for a key outside the settings object, judged by its registered default when that is a
// number or text (the store's typed reader then answers the default, or a number of the default's
// kind); nothing for other kinds, which their readers check themselves.
std::optional<std::string> storedValueFault(const platform::PlistValue& registered, const platform::PlistValue& stored);
// A value as the log shows it: its JSON, with "nan", "inf" and "-inf" for those numbers, cut short
// after some 80 characters.
std::string preferenceValueText(const platform::PlistValue& value);

// Where the settings application keeps the remembered values of a setting ("Record" + its key), for
// a control that offers them. A key whose line is not marked remembered() is logged: its values would
// be neither exported nor imported.
std::string recordKeyOf(PreferenceKey key);
std::string recordKeyNamed(std::string_view key);
// Every setting's record key whose line is marked remembered(), in key order.
std::vector<std::string> rememberedRecordKeys();

// The range a settings key's number is held in; nothing for a key without one.
struct SettingRange {
  double minimum, maximum;
};
std::optional<SettingRange> settingRange(std::string_view key);
// Every key's range, as the settings store takes them (registerRanges): the store's readers then
// hold each number inside it, so one place decides what every reader of a key reads.
std::map<std::string, platform::SettingsStore::Range> preferenceRanges();
// A number for `key` brought into its range (nothing for one that is not finite); a key without a
// range takes any finite number.
std::optional<double> settingNumberInRange(std::string_view key, double value);
// The number stored under `key` as every reader of Zentile's settings takes it, also where the
// settings object is not at hand (the settings application's previews): a finite number of the
// store, clamped into the key's range; else the registered default; else the property's fallback.
double settingValueInRange(const platform::SettingsStore& store, std::string_view key);

// How a property of the settings object reads, from its line's kind and way of reading: an eager
// property answers nothing (the empty list) until its binding is made. `self` is the settings
// object (its flag(), eagerFlag(), ... readers); lists come back as references to its snapshot.
template <PreferenceKind Kind, PreferenceAccess Access, class Self>
decltype(auto) readPreference(const Self& self, PreferenceKey key) {
  constexpr bool eager = Access == PreferenceAccess::Eager;
  if constexpr (Kind == PreferenceKind::Flag) {
    if constexpr (eager) return self.eagerFlag(key);
    else return self.flag(key);
  } else if constexpr (Kind == PreferenceKind::Integer) {
    static_assert(!eager, "an eager integer has no reader yet: add one beside eagerReal");
    return self.integer(key);
  } else if constexpr (Kind == PreferenceKind::Real) {
    if constexpr (eager) return self.eagerReal(key);
    else return self.real(key);
  } else if constexpr (Kind == PreferenceKind::String) {
    static_assert(!eager, "an eager string has no reader yet");
    return self.text(key);
  } else if constexpr (Kind == PreferenceKind::List) {
    if constexpr (eager) return self.eagerList(key);
    else return self.list(key);
  } else {
    if constexpr (eager) return self.eagerKeyAssign(key);
    else return self.keyAssign(key);
  }
}

}  // namespace settings
