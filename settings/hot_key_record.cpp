#include "settings/hot_key_record.h"

#include <limits>
#include <utility>

#include "platform/settings_store/settings_store.h"

namespace settings {

using platform::PlistValue;

HotKeyRecord HotKeyRecord::withKey(std::int32_t keyCode, platform::ModifierFlags modifierFlags, std::string characters,
                                   std::string charactersIgnoringModifiers) {
  HotKeyRecord r;
  r.hasKey = true;
  r.keyCode = keyCode;
  r.modifierFlags = modifierFlags;
  r.characters = std::move(characters);
  r.charactersIgnoringModifiers = std::move(charactersIgnoringModifiers);
  return r;
}

PlistValue HotKeyRecord::toPlist() const {
  if (!hasKey) return PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}});
  return PlistValue::dictionary({
      {"keyCode", PlistValue::integer32(keyCode)},
      {"modifierFlags", PlistValue::integer(static_cast<std::int64_t>(modifierFlags))},
      {"characters", PlistValue::string(characters)},
      {"charactersIgnoringModifiers", PlistValue::string(charactersIgnoringModifiers)},
  });
}

namespace {
// A whole number read from an integer (or a double without fraction, as a JSON import may give).
bool readWhole(const PlistValue& v, std::int64_t& out) {
  if (v.kind() == PlistValue::Kind::Integer) {
    out = v.toInt();
    return true;
  }
  if (v.kind() == PlistValue::Kind::Real) {
    const double d = v.toDouble();
    if (!(d >= -9.0e15 && d <= 9.0e15) || d != static_cast<double>(static_cast<std::int64_t>(d))) return false;
    out = static_cast<std::int64_t>(d);
    return true;
  }
  return false;
}
}  // namespace

HotKeyRecord HotKeyRecord::fromPlist(const PlistValue& value) {
  if (value.kind() != PlistValue::Kind::Dictionary) return none();
  if (value["noHotKey"].toBool(false)) return none();
  std::int64_t keyCode = 0, flags = 0;
  if (!readWhole(value["keyCode"], keyCode) || !readWhole(value["modifierFlags"], flags)) return none();
  if (keyCode < 0 || keyCode > std::numeric_limits<std::int32_t>::max() || flags < 0) return none();
  // What the recorder refuses (a bare letter) is no hot key however it was stored.
  if (!platform::isAllowedHotKeyCombination(static_cast<std::int32_t>(keyCode),
                                            static_cast<platform::ModifierFlags>(flags)))
    return none();
  return withKey(static_cast<std::int32_t>(keyCode), static_cast<platform::ModifierFlags>(flags),
                 value["characters"].toString(), value["charactersIgnoringModifiers"].toString());
}

bool HotKeyRecord::isUnusable(const PlistValue& value) {
  if (value.kind() != PlistValue::Kind::Dictionary || value["noHotKey"].toBool(false)) return false;
  return !fromPlist(value).hasKey;
}

PlistValue storedHotKeyRecordValue(const platform::SettingsStore& store, std::string_view key) {
  PlistValue stored = store.object(key);
  if (stored.kind() == PlistValue::Kind::Dictionary) return stored;
  PlistValue registered = store.registeredObject(key);
  return registered.kind() == PlistValue::Kind::Dictionary ? registered : PlistValue();
}

}  // namespace settings
