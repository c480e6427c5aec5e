// app/hot_keys/: the hot keys as the shell runs them: the registrar every owner uses, the route and
// the hub in front of the owners, the arbitration before a feature acts, the modifier-key double
// press, the held Command key's release and the shortcut recorder's adapters. The files with no
// header of their own (hot_key_hub.cpp, arbitration.cpp, ...) are parts of OrvanAppDelegate.
//
// hot_key_registrar.h: the registrar every hot-key owner (the delegate and each feature controller)
// uses to carry out the hot-key commands the hub forwards ("initial", "beginRecording",
// "endRecording", "enableShortCut", "register", "unregister", "unregister2", "temporarilyDisable",
// "reEnableTemporarily", and "register2" for hot keys that take it). An owner's hot keys are the
// catalogue's rows it owns (settings/hot_key_catalogue.h, addOwnRows): it gives each its action and
// flags, and answers its updateHotKeyRegister() by forwarding to the registrar. The record and the
// switch are read from the settings store at every command; the switch is written there directly.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/hot_keys/hot_key_route.h"
#include "platform/hot_keys.h"
#include "platform/plist_value.h"
#include "settings/held_hot_keys.h"

namespace platform {
class SettingsStore;
}
namespace settings {
class PreferencesController;
}

namespace app {

// One hot key of an owner.
struct OwnedHotKey {
  std::string identifier;  // "Zentile.hotkey.<name>"
  std::string recordKey;   // the stored record, "<name>HotKey"
  std::string switchKey;   // the on/off switch, "Flag<Name>ShortCut"
  std::function<void(const platform::HotKeyEvent&)> action;
  // Releases reach the action only when asked for (the pointer hot keys); others see presses only.
  bool wantsRelease = false;
  // Whether "register2" (register without turning the switch on) applies to this hot key.
  bool understandsRegister2 = false;
  // Whether the owner's panel may set this hot key aside while it has the keyboard.
  bool canBeSetAside = false;

  // The usual keys for a hot key named `name`: "<name>HotKey" and "Flag<Name>ShortCut".
  static OwnedHotKey named(const std::string& name, std::function<void(const platform::HotKeyEvent&)> action,
                           bool wantsRelease = false);
};

// What the registrar asks of the settings side about a hot key it made.
class HotKeyRegistrarReports {
 public:
  virtual ~HotKeyRegistrarReports() = default;
  // Whether the combination equals one of the two QuickTime Player hot keys.
  virtual bool isQuickTimePlayerHotKey(const platform::KeyCombo& combo) = 0;
  // Reports a conflict or refused registration, with the library's reason when it refused (nothing
  // for a QuickTime Player clash); true when the user saw it in the settings application (the
  // switch then stays on).
  virtual bool reportRegisterError(const std::string& identifier, const platform::KeyCombo& combo,
                                   std::optional<platform::HotKeyRefusal> refusal) = 0;
  // Tells the settings application that a hot key was taken away (its stored record, if any).
  virtual void didUnregister(const std::optional<platform::PlistDictionary>& record) = 0;
};

// The reports answered by the settings object.
std::unique_ptr<HotKeyRegistrarReports> preferencesRegistrarReports(settings::PreferencesController& preferences);

class HotKeyRegistrar {
 public:
  // `store` holds the records and switches; the hot-key library is the installed platform one.
  HotKeyRegistrar(platform::SettingsStore& store, std::unique_ptr<HotKeyRegistrarReports> reports);
  // The usual set-up of a feature controller: the settings object's store and reports.
  explicit HotKeyRegistrar(settings::PreferencesController& preferences);
  ~HotKeyRegistrar();
  HotKeyRegistrar(const HotKeyRegistrar&) = delete;
  HotKeyRegistrar& operator=(const HotKeyRegistrar&) = delete;

  // One hot key for each catalogue row `owner` owns that is registered, in the catalogue's order:
  // its identifier, record and switch follow from the row's name, and `shape` gives the rest (its
  // action and flags) from the name. The owner's name-only rows are claimed, never registered.
  void addOwnRows(std::string_view owner, const std::function<void(std::string_view name, OwnedHotKey&)>& shape);
  // One hot key as given (the registrar's own tests; a feature adds its catalogue rows).
  void add(OwnedHotKey hotKey);
  bool serves(const std::string& identifier) const;
  // The identifiers added and the owner's name-only rows, as the owner claims them from the hub.
  HotKeyClaims claims() const;
  const std::vector<OwnedHotKey>& hotKeys() const { return hotKeys_; }

  // Carries out one command for one identifier. Only "unregister2" answers something: the stored
  // record (nothing when none is stored). Identifiers this registrar does not serve and unknown
  // commands change nothing.
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier);
  // "initial" for every hot key, in the order they were added (an owner's wake-up).
  void registerAllInitial();

  // The hot keys the library refused when "initial" tried them (their switches stay on, so they
  // are tried again at the next start and when the user records or re-enables them), in the order
  // refused since the last take, each with the reason: another program holds it, another of this
  // program's hot keys has the same combination (`holder`), or the stored key is no key at all.
  // Taking empties the list. Main thread.
  struct Refusal {
    std::string identifier;
    platform::KeyCombo combo;
    platform::HotKeyRefusal reason = platform::HotKeyRefusal::HeldElsewhere;
    std::string holder;  // TakenHere: the identifier registered with the combination
    std::string name;    // what a person knows the hot key by, where its identifier has no name
  };
  static std::vector<Refusal> takeRefusedHotKeys();

  // A hot key its owner registers without a registrar (a preset's own key, named `name`) that the
  // library has just refused `combo`: warned of and marked held with the library's reason as a
  // registrar's own keys are, and with `listForNotice` (its start-up pass) listed for the start-up
  // notice too. `forgetHeld` takes the mark away again (registered, renumbered or no longer wanted).
  static Refusal noteRefused(const std::string& identifier, const platform::KeyCombo& combo, const std::string& name,
                             bool listForNotice);
  static void forgetHeld(const std::string& identifier);

  // The hot keys switched on with a usable key that are not registered now because the library
  // refused their combination (held by another program or by another of these hot keys, or no key
  // of this keyboard), each with that reason, in the order the hot keys were refused; a hot key leaves the list once it registers, is switched
  // off or has no key. Every registrar's, in memory only. `changed` runs after each change (null:
  // nothing is told). Main thread.
  static std::vector<settings::HeldHotKeyRecord> heldHotKeys();
  static void setHeldHotKeysChanged(std::function<void()> changed);

  // ---- Setting hot keys aside while an owner's panel has the keyboard: a set-aside hot key is out
  // of the library, so further presses of its keys reach the panel as ordinary key events; it is
  // registered again when the panel goes. Only hot keys added with `canBeSetAside` take part.
  //
  // While `panelShows` answers true, a command that would register such a hot key ("endRecording",
  // "enableShortCut", "register") sets the new one aside instead, and a command that takes it away
  // ("beginRecording", "enableShortCut", "unregister", "unregister2") drops the set-aside one too.
  void setPanelShows(std::function<bool()> panelShows) { panelShows_ = std::move(panelShows); }
  // Sets aside the hot key registered now under `identifier`. One that is not registered (switched
  // off, without a key, set aside already) or cannot be set aside leaves nothing set aside.
  void setAside(const std::string& identifier);
  // Registers every set-aside hot key again, in the order they were added, with the keys they had
  // when set aside. One the library refuses keeps its switch on (the user turned nothing off) and
  // is told in a warning; nothing stays set aside either way.
  void registerSetAside();
  bool isSetAside(const std::string& identifier) const;

 private:
  enum class Outcome { NotMade, Registered, Conflict, Refused };
  const OwnedHotKey* find(const std::string& identifier) const;
  bool switchOn(const OwnedHotKey& hotKey) const;
  void setSwitch(const OwnedHotKey& hotKey, bool on);
  std::optional<platform::KeyCombo> usableCombo(const OwnedHotKey& hotKey) const;
  // Makes and registers the hot key; `testConflict` false skips the QuickTime Player test.
  Outcome make(const OwnedHotKey& hotKey, bool testConflict);
  // Registers `combo` for the hot key (a warning when the library refuses).
  bool registerCombo(const OwnedHotKey& hotKey, const platform::KeyCombo& combo);
  bool parks(const OwnedHotKey& hotKey) const { return hotKey.canBeSetAside && panelShows_ && panelShows_(); }
  void dropSetAside(const OwnedHotKey& hotKey);
  void reportOrSwitchOff(const OwnedHotKey& hotKey);
  // Takes the hot key off the held list where it is no longer switched on with a usable key.
  void forgetHeldUnlessWanted(const OwnedHotKey& hotKey);

  platform::SettingsStore& store_;
  std::unique_ptr<HotKeyRegistrarReports> reports_;
  std::vector<OwnedHotKey> hotKeys_;
  std::string owner_;  // the catalogue's owner whose rows were added
  std::function<bool()> panelShows_;
  std::map<std::string, platform::KeyCombo> setAside_;
};

}  // namespace app
