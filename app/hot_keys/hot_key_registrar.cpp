// hot_key_registrar.cpp: the hot-key command table, carried out once for every owner.
#include "app/hot_keys/hot_key_registrar.h"

#include <algorithm>

#include "app/app_log.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"

namespace app {

OwnedHotKey OwnedHotKey::named(const std::string& name, std::function<void(const platform::HotKeyEvent&)> action,
                               bool wantsRelease) {
  OwnedHotKey hotKey;
  hotKey.identifier = settings::hotKeyIdentifier(name);
  hotKey.recordKey = settings::hotKeySettingsKey(name);
  hotKey.switchKey = settings::hotKeySwitchKey(name);
  hotKey.action = std::move(action);
  hotKey.wantsRelease = wantsRelease;
  return hotKey;
}

namespace {

std::vector<HotKeyRegistrar::Refusal>& refusedHotKeys() {
  static std::vector<HotKeyRegistrar::Refusal> refused;
  return refused;
}

struct HeldHotKeys {
  std::vector<settings::HeldHotKeyRecord> held;
  std::function<void()> changed;
};
HeldHotKeys& heldHotKeyList() {
  static HeldHotKeys list;
  return list;
}

// Marks the hot key refused with `combo` for `reason` (held elsewhere, by `holder`, or no key), or,
// with no combination, takes the mark away.
void setHeld(const std::string& identifier, const platform::KeyCombo* combo, const std::string& holder = {},
             platform::HotKeyRefusal reason = platform::HotKeyRefusal::HeldElsewhere, const std::string& name = {}) {
  HeldHotKeys& list = heldHotKeyList();
  auto at = std::find_if(list.held.begin(), list.held.end(),
                         [&](const settings::HeldHotKeyRecord& r) { return r.identifier == identifier; });
  settings::HeldHotKeyRecord record;
  if (combo) {
    record.identifier = identifier;
    record.keyCode = combo->keyCode;
    record.modifierFlags = static_cast<std::int64_t>(platform::flagsFromHotKeyModifiers(combo->modifiers));
    record.holder = holder;
    record.reason = reason;
    record.name = name;
  }
  if (at == list.held.end() ? !combo : (combo && *at == record)) return;
  if (!combo) list.held.erase(at);
  else if (at == list.held.end()) list.held.push_back(std::move(record));
  else *at = std::move(record);
  if (list.changed) list.changed();
}

// Zentile's other hot key registered with `combo` (empty when none is).
std::string registeredHolderOf(const std::string& identifier, const platform::KeyCombo& combo) {
  platform::HotKeys& library = platform::hotKeys();
  for (const std::string& other : library.allHotKeys())
    if (other != identifier && library.hotKeyWithIdentifier(other) == combo) return other;
  return {};
}

// The warning a refusal gives, in the log (`what` names the hot key).
void warnRefused(const std::string& what, const platform::KeyCombo& combo, platform::HotKeyRefusal reason) {
  switch (reason) {
    case platform::HotKeyRefusal::HeldElsewhere:
      qCWarning(lcApp).noquote() << QString::fromStdString("the hot key " + what + " is held by another program");
      break;
    case platform::HotKeyRefusal::TakenHere:
      qCWarning(lcApp).noquote() << QString::fromStdString("the hot key " + what +
                                                           " has the combination of another of Zentile's hot keys");
      break;
    case platform::HotKeyRefusal::NoSuchKey:
      qCWarning(lcApp).noquote() << QString::fromStdString("the hot key " + what + " has key code " +
                                                           std::to_string(combo.keyCode) +
                                                           ", which is no key of this keyboard");
      break;
  }
}

class PreferencesRegistrarReports final : public HotKeyRegistrarReports {
 public:
  explicit PreferencesRegistrarReports(settings::PreferencesController& preferences) : preferences_(preferences) {}
  bool isQuickTimePlayerHotKey(const platform::KeyCombo& combo) override {
    return preferences_.shortCutIsEqualQuickTimePlayerHotKey(combo);
  }
  bool reportRegisterError(const std::string& identifier, const platform::KeyCombo& combo,
                           std::optional<platform::HotKeyRefusal> refusal) override {
    return preferences_.preferencesShortCutRegisterHotKeyError(identifier, combo, refusal);
  }
  void didUnregister(const std::optional<platform::PlistDictionary>& record) override {
    preferences_.preferencesShortCutDidUnregisterHotKey(record);
  }

 private:
  settings::PreferencesController& preferences_;
};

}  // namespace

std::unique_ptr<HotKeyRegistrarReports> preferencesRegistrarReports(settings::PreferencesController& preferences) {
  return std::make_unique<PreferencesRegistrarReports>(preferences);
}

HotKeyRegistrar::HotKeyRegistrar(platform::SettingsStore& store, std::unique_ptr<HotKeyRegistrarReports> reports)
    : store_(store), reports_(std::move(reports)) {}

HotKeyRegistrar::HotKeyRegistrar(settings::PreferencesController& preferences)
    : HotKeyRegistrar(preferences.store(), preferencesRegistrarReports(preferences)) {}

HotKeyRegistrar::~HotKeyRegistrar() = default;

void HotKeyRegistrar::addOwnRows(std::string_view owner,
                                 const std::function<void(std::string_view name, OwnedHotKey&)>& shape) {
  owner_ = owner;
  for (const settings::HotKeyCatalogueRow* row : settings::hotKeyCatalogueRowsOf(owner)) {
    if (row->list == settings::HotKeyCatalogueRow::List::NameOnly) continue;
    OwnedHotKey hotKey = OwnedHotKey::named(std::string(row->name), {});
    if (shape) shape(row->name, hotKey);
    add(std::move(hotKey));
  }
}

void HotKeyRegistrar::add(OwnedHotKey hotKey) { hotKeys_.push_back(std::move(hotKey)); }

bool HotKeyRegistrar::serves(const std::string& identifier) const { return find(identifier) != nullptr; }

HotKeyClaims HotKeyRegistrar::claims() const {
  HotKeyClaims claims;
  claims.owner = owner_;
  for (const OwnedHotKey& hotKey : hotKeys_) claims.identifiers.push_back(hotKey.identifier);
  // Routed to the owner though never registered: its commands change nothing.
  if (!owner_.empty())
    for (const settings::HotKeyCatalogueRow* row : settings::hotKeyCatalogueRowsOf(owner_))
      if (row->list == settings::HotKeyCatalogueRow::List::NameOnly)
        claims.identifiers.push_back(settings::hotKeyIdentifier(row->name));
  return claims;
}

const OwnedHotKey* HotKeyRegistrar::find(const std::string& identifier) const {
  auto it = std::find_if(hotKeys_.begin(), hotKeys_.end(),
                         [&](const OwnedHotKey& hotKey) { return hotKey.identifier == identifier; });
  return it == hotKeys_.end() ? nullptr : &*it;
}

bool HotKeyRegistrar::switchOn(const OwnedHotKey& hotKey) const { return store_.boolForKey(hotKey.switchKey); }

void HotKeyRegistrar::setSwitch(const OwnedHotKey& hotKey, bool on) {
  store_.set(hotKey.switchKey, platform::PlistValue::boolean(on));
}

std::optional<platform::KeyCombo> HotKeyRegistrar::usableCombo(const OwnedHotKey& hotKey) const {
  // A record the file holds in a form that cannot be read is the user's key all the same: the
  // default must not take its place.
  if (store_.holdsUndecodedValue(hotKey.recordKey)) return std::nullopt;
  const settings::HotKeyRecord record =
      settings::HotKeyRecord::fromPlist(settings::storedHotKeyRecordValue(store_, hotKey.recordKey));
  if (!record.hasKey) return std::nullopt;
  return platform::KeyCombo{record.keyCode, platform::hotKeyModifiersFromFlags(record.modifierFlags)};
}

HotKeyRegistrar::Outcome HotKeyRegistrar::make(const OwnedHotKey& hotKey, bool testConflict) {
  auto combo = usableCombo(hotKey);
  if (!combo) return Outcome::NotMade;
  if (testConflict && reports_ && reports_->isQuickTimePlayerHotKey(*combo)) return Outcome::Conflict;
  return registerCombo(hotKey, *combo) ? Outcome::Registered : Outcome::Refused;
}

bool HotKeyRegistrar::registerCombo(const OwnedHotKey& hotKey, const platform::KeyCombo& combo) {
  platform::HotKey made;
  made.identifier = hotKey.identifier;
  made.combo = combo;
  made.action = hotKey.action;
  made.wantsRelease = hotKey.wantsRelease;
  auto& library = platform::hotKeys();
  if (library.registerHotKey(made)) {
    setHeld(hotKey.identifier, nullptr);
    return true;
  }
  const platform::HotKeyRefusal reason = library.lastRefusal();
  warnRefused(hotKey.identifier, combo, reason);
  setHeld(hotKey.identifier, &combo,
          reason == platform::HotKeyRefusal::TakenHere ? registeredHolderOf(hotKey.identifier, combo) : std::string(),
          reason);
  return false;
}

void HotKeyRegistrar::dropSetAside(const OwnedHotKey& hotKey) {
  if (parks(hotKey)) setAside_.erase(hotKey.identifier);
}

void HotKeyRegistrar::forgetHeldUnlessWanted(const OwnedHotKey& hotKey) {
  if (!switchOn(hotKey) || !usableCombo(hotKey)) setHeld(hotKey.identifier, nullptr);
}

void HotKeyRegistrar::reportOrSwitchOff(const OwnedHotKey& hotKey) {
  if (!switchOn(hotKey) || !usableCombo(hotKey)) return;
  if (parks(hotKey)) {
    // Registered when the panel goes; only a collision is told now.
    if (reports_ && reports_->isQuickTimePlayerHotKey(*usableCombo(hotKey))) {
      if (!reports_->reportRegisterError(hotKey.identifier, *usableCombo(hotKey), std::nullopt))
        setSwitch(hotKey, false);
      return;
    }
    setAside_[hotKey.identifier] = *usableCombo(hotKey);
    return;
  }
  const Outcome outcome = make(hotKey, true);
  if (outcome != Outcome::Conflict && outcome != Outcome::Refused) return;
  // Told with the library's reason: a key this keyboard lacks is held by nobody.
  const std::optional<platform::HotKeyRefusal> reason =
      outcome == Outcome::Refused ? std::optional(platform::hotKeys().lastRefusal()) : std::nullopt;
  const bool seen = reports_ && reports_->reportRegisterError(hotKey.identifier, *usableCombo(hotKey), reason);
  if (!seen) setSwitch(hotKey, false);
}

std::optional<platform::PlistDictionary> HotKeyRegistrar::updateHotKeyRegister(const std::string& command,
                                                                               const std::string& identifier) {
  const OwnedHotKey* found = find(identifier);
  if (!found) return std::nullopt;
  // Copied: an action run from here may add hot keys and move the list.
  const OwnedHotKey hotKey = *found;
  auto& library = platform::hotKeys();

  if (command == "initial") {
    if (!switchOn(hotKey)) return std::nullopt;
    const Outcome outcome = make(hotKey, true);
    // A key another program holds at this moment (a window manager's binding, a second copy of
    // this program) keeps its switch: it is reported and tried again later, not lost for good.
    if (outcome == Outcome::Refused) {
      Refusal refusal{hotKey.identifier, *usableCombo(hotKey), library.lastRefusal(), {}, {}};
      if (refusal.reason == platform::HotKeyRefusal::TakenHere)
        refusal.holder = registeredHolderOf(hotKey.identifier, refusal.combo);
      refusedHotKeys().push_back(std::move(refusal));
    } else if (outcome == Outcome::NotMade &&
               (store_.holdsUndecodedValue(hotKey.recordKey) ||
                settings::HotKeyRecord::isUnusable(settings::storedHotKeyRecordValue(store_, hotKey.recordKey)))) {
      // A record that cannot be used (edited or imported) keeps the switch too: once the key is
      // recorded again, it works without being switched on anew.
      qCWarning(lcApp).noquote() << QString::fromStdString(
          "the stored key of " + hotKey.identifier + " (" + hotKey.recordKey +
          ") cannot be used; the hot key stays switched on but unregistered until it is "
          "recorded again");
    } else if (outcome != Outcome::Registered) {
      setSwitch(hotKey, false);
    }
  } else if (command == "beginRecording") {
    library.unregisterHotKey(identifier);
    dropSetAside(hotKey);
  } else if (command == "temporarilyDisable") {
    library.unregisterHotKey(identifier);
  } else if (command == "endRecording") {
    reportOrSwitchOff(hotKey);
  } else if (command == "enableShortCut") {
    library.unregisterHotKey(identifier);
    dropSetAside(hotKey);
    reportOrSwitchOff(hotKey);
  } else if (command == "register" || (command == "register2" && hotKey.understandsRegister2)) {
    if (command == "register2" && !switchOn(hotKey)) return std::nullopt;
    if (!switchOn(hotKey)) setSwitch(hotKey, true);
    const auto combo = usableCombo(hotKey);
    if (combo && parks(hotKey) && !(reports_ && reports_->isQuickTimePlayerHotKey(*combo))) {
      setAside_[hotKey.identifier] = *combo;
      return std::nullopt;
    }
    const Outcome outcome = make(hotKey, true);
    if (outcome == Outcome::Conflict || outcome == Outcome::Refused) setSwitch(hotKey, false);
  } else if (command == "unregister" || command == "unregister2") {
    library.unregisterHotKey(identifier);
    dropSetAside(hotKey);
    if (switchOn(hotKey)) setSwitch(hotKey, false);
    const platform::PlistValue stored = settings::storedHotKeyRecordValue(store_, hotKey.recordKey);
    std::optional<platform::PlistDictionary> record;
    if (stored.kind() == platform::PlistValue::Kind::Dictionary) record = stored.toDictionary();
    setHeld(identifier, nullptr);
    if (command == "unregister2") return record;
    if (reports_) reports_->didUnregister(record);
  } else if (command == "reEnableTemporarily") {
    if (switchOn(hotKey)) make(hotKey, false);
  }
  forgetHeldUnlessWanted(hotKey);
  return std::nullopt;
}

std::vector<settings::HeldHotKeyRecord> HotKeyRegistrar::heldHotKeys() { return heldHotKeyList().held; }

void HotKeyRegistrar::setHeldHotKeysChanged(std::function<void()> changed) {
  heldHotKeyList().changed = std::move(changed);
}

HotKeyRegistrar::Refusal HotKeyRegistrar::noteRefused(const std::string& identifier, const platform::KeyCombo& combo,
                                                      const std::string& name, bool listForNotice) {
  Refusal refusal{identifier, combo, platform::hotKeys().lastRefusal(), {}, name};
  if (refusal.reason == platform::HotKeyRefusal::TakenHere) refusal.holder = registeredHolderOf(identifier, combo);
  warnRefused(identifier + " (" + name + ")", combo, refusal.reason);
  setHeld(identifier, &combo, refusal.holder, refusal.reason, name);
  if (listForNotice) refusedHotKeys().push_back(refusal);
  return refusal;
}

void HotKeyRegistrar::forgetHeld(const std::string& identifier) { setHeld(identifier, nullptr); }

std::vector<HotKeyRegistrar::Refusal> HotKeyRegistrar::takeRefusedHotKeys() {
  std::vector<Refusal> taken;
  taken.swap(refusedHotKeys());
  return taken;
}

void HotKeyRegistrar::setAside(const std::string& identifier) {
  const OwnedHotKey* hotKey = find(identifier);
  if (!hotKey || !hotKey->canBeSetAside) return;
  auto& library = platform::hotKeys();
  const auto combo = library.hotKeyWithIdentifier(identifier);
  if (!combo) {
    setAside_.erase(identifier);
    return;
  }
  setAside_[identifier] = *combo;
  library.unregisterHotKey(identifier);
}

void HotKeyRegistrar::registerSetAside() {
  std::map<std::string, platform::KeyCombo> taken;
  taken.swap(setAside_);
  // Copied: an action run from here may add hot keys and move the list.
  const std::vector<OwnedHotKey> hotKeys = hotKeys_;
  for (const OwnedHotKey& hotKey : hotKeys) {
    const auto it = taken.find(hotKey.identifier);
    if (it == taken.end()) continue;
    // The user switched nothing off: a key another program took meanwhile keeps its switch, so it
    // is tried again when recorded, switched on again or at the next start.
    if (!registerCombo(hotKey, it->second))
      qCWarning(lcApp) << "the hot key" << hotKey.identifier.c_str()
                       << "set aside while a panel was open could not be registered again; it stays switched on";
  }
}

bool HotKeyRegistrar::isSetAside(const std::string& identifier) const { return setAside_.count(identifier) > 0; }

void HotKeyRegistrar::registerAllInitial() {
  std::vector<std::string> identifiers;
  for (const auto& hotKey : hotKeys_) identifiers.push_back(hotKey.identifier);
  for (const auto& identifier : identifiers) updateHotKeyRegister("initial", identifier);
}

}  // namespace app
