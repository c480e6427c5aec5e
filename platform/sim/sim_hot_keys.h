// sim_hot_keys.h: the global hot-key library of the simulated desktop. Registrations are refused
// for a combination another program holds (or one of ours already uses); presses and releases come
// from tests, or from key events that reach the system, and are delivered on the main queue.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/hot_keys.h"

namespace platform::sim {

class SimDesktop;

class SimHotKeys final : public HotKeys, public std::enable_shared_from_this<SimHotKeys> {
 public:
  explicit SimHotKeys(SimDesktop& desktop) : d_(desktop) {}

  bool registerHotKey(const HotKey& hotKey) override;
  // A key code above 0xFFFF is no key of the simulated keyboard.
  HotKeyRefusal lastRefusal() const override;
  void unregisterHotKey(const std::string& identifier) override;
  std::optional<KeyCombo> hotKeyWithIdentifier(const std::string& identifier) override;
  std::vector<std::string> allHotKeys() override;
  bool isPressed(const std::string& identifier) override;

  // ---- for tests and the event path
  // Another program holds the combination (registrations of it are refused) or lets it go.
  void holdElsewhere(const KeyCombo& combo, bool held = true);
  // Presses or releases the keys of a registered hot key; false when none has that identifier.
  bool press(const std::string& identifier);
  bool release(const std::string& identifier);
  // A key event reaching the system: true when a hot key took it (a press of its combination, or
  // the release of a pressed one).
  bool keyEvent(std::uint16_t keyCode, ModifierFlags flags, bool down);

 private:
  struct Entry {
    HotKey hotKey;
    int generation = 0;
    bool pressed = false;
  };
  bool deliver(const std::string& identifier, bool pressed);

  SimDesktop& d_;
  mutable std::mutex m_;
  std::vector<Entry> entries_;  // registration order
  std::vector<KeyCombo> heldElsewhere_;
  HotKeyRefusal lastRefusal_ = HotKeyRefusal::HeldElsewhere;
  int generation_ = 0;
};

}  // namespace platform::sim
