#include "platform/sim/sim_hot_keys.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/sim/sim_desktop.h"

namespace platform::sim {

namespace {
std::string describeCombo(const KeyCombo& c) {
  return std::to_string(c.keyCode) + " modifiers " + std::to_string(c.modifiers);
}
}  // namespace

bool SimHotKeys::registerHotKey(const HotKey& hotKey) {
  bool refused = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    auto same = [&](const KeyCombo& c) { return c == hotKey.combo; };
    refused = true;
    if (!hotKey.combo.isValid() || hotKey.combo.keyCode > 0xFFFF || hotKey.identifier.empty())
      lastRefusal_ = HotKeyRefusal::NoSuchKey;
    else if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
               return e.hotKey.identifier != hotKey.identifier && same(e.hotKey.combo);
             }))
      lastRefusal_ = HotKeyRefusal::TakenHere;
    else if (std::any_of(heldElsewhere_.begin(), heldElsewhere_.end(), same))
      lastRefusal_ = HotKeyRefusal::HeldElsewhere;
    else refused = false;
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.hotKey.identifier == hotKey.identifier; });
    if (refused) {
      if (it != entries_.end()) entries_.erase(it);
    } else if (it != entries_.end()) {
      // A replacement keeps its place in the order.
      *it = Entry{hotKey, ++generation_, false};
    } else {
      entries_.push_back(Entry{hotKey, ++generation_, false});
    }
  }
  d_.log().append(
      LogKind::HotKey, 0, hotKey.identifier,
      "register hot key " + hotKey.identifier + " " + describeCombo(hotKey.combo) + (refused ? " refused" : ""));
  return !refused;
}

HotKeyRefusal SimHotKeys::lastRefusal() const {
  std::lock_guard<std::mutex> lock(m_);
  return lastRefusal_;
}

void SimHotKeys::unregisterHotKey(const std::string& identifier) {
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.hotKey.identifier == identifier; });
    if (it != entries_.end()) {
      entries_.erase(it);
      found = true;
    }
  }
  if (found) d_.log().append(LogKind::HotKey, 0, identifier, "unregister hot key " + identifier);
}

std::optional<KeyCombo> SimHotKeys::hotKeyWithIdentifier(const std::string& identifier) {
  std::lock_guard<std::mutex> lock(m_);
  for (const auto& e : entries_)
    if (e.hotKey.identifier == identifier) return e.hotKey.combo;
  return std::nullopt;
}

std::vector<std::string> SimHotKeys::allHotKeys() {
  std::lock_guard<std::mutex> lock(m_);
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.hotKey.identifier);
  return out;
}

bool SimHotKeys::isPressed(const std::string& identifier) {
  std::lock_guard<std::mutex> lock(m_);
  for (const auto& e : entries_)
    if (e.hotKey.identifier == identifier) return e.pressed;
  return false;
}

void SimHotKeys::holdElsewhere(const KeyCombo& combo, bool held) {
  std::lock_guard<std::mutex> lock(m_);
  auto it = std::find(heldElsewhere_.begin(), heldElsewhere_.end(), combo);
  if (held && it == heldElsewhere_.end()) heldElsewhere_.push_back(combo);
  if (!held && it != heldElsewhere_.end()) heldElsewhere_.erase(it);
}

bool SimHotKeys::deliver(const std::string& identifier, bool pressed) {
  HotKeyEvent event;
  int generation = 0;
  bool wanted = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.hotKey.identifier == identifier; });
    if (it == entries_.end()) return false;
    // A release without a press (keys already up) has nothing to report.
    if (!pressed && !it->pressed) return true;
    it->pressed = pressed;
    event = HotKeyEvent{identifier, it->hotKey.combo, pressed};
    generation = it->generation;
    wanted = it->hotKey.action && (pressed || it->hotKey.wantsRelease);
  }
  d_.log().append(LogKind::HotKey, 0, identifier, "hot key " + identifier + (pressed ? " pressed" : " released"));
  if (!wanted) return true;
  // Ahead of the work already queued, as the X11 backend delivers it: the user waits on a hot key.
  runtime().asyncFirst([weak = weak_from_this(), event, generation] {
    const auto self = weak.lock();
    if (!self) return;
    std::function<void(const HotKeyEvent&)> action;
    {
      std::lock_guard<std::mutex> lock(self->m_);
      // Unregistered (or replaced) before the main queue came to it: the old action never runs.
      for (const auto& e : self->entries_)
        if (e.hotKey.identifier == event.identifier && e.generation == generation) action = e.hotKey.action;
    }
    if (action) action(event);
  });
  return true;
}

bool SimHotKeys::press(const std::string& identifier) { return deliver(identifier, true); }
bool SimHotKeys::release(const std::string& identifier) { return deliver(identifier, false); }

bool SimHotKeys::keyEvent(std::uint16_t keyCode, ModifierFlags flags, bool down) {
  std::string identifier;
  bool repeat = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    const std::uint32_t mods = hotKeyModifiersFromFlags(flags);
    for (const auto& e : entries_) {
      const bool sameKey = e.hotKey.combo.keyCode == keyCode;
      if (down && sameKey && e.hotKey.combo.modifiers == mods) {
        identifier = e.hotKey.identifier;
        repeat = e.pressed;
        break;
      }
      // The release ends a pressed hot key whatever modifiers are still held.
      if (!down && sameKey && e.pressed) {
        identifier = e.hotKey.identifier;
        break;
      }
    }
  }
  if (identifier.empty()) return false;
  // Held keys repeat; the hot key reports one press.
  if (repeat) return true;
  return deliver(identifier, down);
}

}  // namespace platform::sim
