// held_hot_keys.cpp: see held_hot_keys.h.
#include "settings/held_hot_keys.h"

namespace settings {

using platform::HotKeyRefusal;
using platform::PlistValue;

namespace {

const char* reasonName(HotKeyRefusal reason) {
  switch (reason) {
    case HotKeyRefusal::HeldElsewhere: return "heldElsewhere";
    case HotKeyRefusal::TakenHere: return "takenHere";
    case HotKeyRefusal::NoSuchKey: return "noSuchKey";
  }
  return "heldElsewhere";
}

}  // namespace

platform::PlistDictionary heldHotKeysUserInfo(const std::vector<HeldHotKeyRecord>& held) {
  platform::PlistArray entries;
  for (const HeldHotKeyRecord& r : held)
    entries.push_back(PlistValue::dictionary({{"identifier", PlistValue::string(r.identifier)},
                                              {"keyCode", PlistValue::integer(r.keyCode)},
                                              {"modifierFlags", PlistValue::integer(r.modifierFlags)},
                                              {"holder", PlistValue::string(r.holder)},
                                              {"reason", PlistValue::string(reasonName(r.reason))},
                                              {"name", PlistValue::string(r.name)}}));
  return {{"hotKeys", PlistValue::array(std::move(entries))}};
}

std::vector<HeldHotKeyRecord> heldHotKeysFromUserInfo(const platform::PlistDictionary& userInfo) {
  std::vector<HeldHotKeyRecord> out;
  const auto list = userInfo.find("hotKeys");
  if (list == userInfo.end() || list->second.kind() != PlistValue::Kind::Array) return out;
  for (const PlistValue& entry : list->second.toArray()) {
    if (entry.kind() != PlistValue::Kind::Dictionary) continue;
    const platform::PlistDictionary& d = entry.toDictionary();
    const auto field = [&d](const char* key) -> const PlistValue* {
      const auto at = d.find(key);
      return at == d.end() ? nullptr : &at->second;
    };
    const PlistValue* identifier = field("identifier");
    const PlistValue* keyCode = field("keyCode");
    if (!identifier || identifier->kind() != PlistValue::Kind::String || identifier->toString().empty() || !keyCode ||
        keyCode->kind() != PlistValue::Kind::Integer)
      continue;
    HeldHotKeyRecord r;
    r.identifier = identifier->toString();
    r.keyCode = keyCode->toInt();
    if (const PlistValue* flags = field("modifierFlags"); flags && flags->kind() == PlistValue::Kind::Integer)
      r.modifierFlags = flags->toInt();
    if (const PlistValue* holder = field("holder"); holder && holder->kind() == PlistValue::Kind::String)
      r.holder = holder->toString();
    r.reason = r.holder.empty() ? HotKeyRefusal::HeldElsewhere : HotKeyRefusal::TakenHere;
    if (const PlistValue* reason = field("reason"); reason && reason->kind() == PlistValue::Kind::String) {
      for (const HotKeyRefusal known :
           {HotKeyRefusal::HeldElsewhere, HotKeyRefusal::TakenHere, HotKeyRefusal::NoSuchKey})
        if (reason->toString() == reasonName(known)) r.reason = known;
    }
    if (const PlistValue* name = field("name"); name && name->kind() == PlistValue::Kind::String)
      r.name = name->toString();
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace settings
