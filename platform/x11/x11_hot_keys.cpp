#include "platform/x11/x11_hot_keys.h"

#include <algorithm>

#include "platform/runtime.h"
#include "platform/x11/x11_events.h"
#include "platform/x11/x11_grabs.h"
#include "platform/x11/x11_log.h"

namespace platform::x11 {

X11HotKeys::X11HotKeys(Context& context) : x_(context) {
  enableDetectableAutoRepeat(x_.connection);
  listener_ = x_.connection.addListener([this](const xcb_generic_event_t& e) { onEvent(e); });
}

X11HotKeys::~X11HotKeys() {
  *alive_ = false;
  x_.connection.removeListener(listener_);
  if (rawListener_) x_.input.removeRawListener(rawListener_);
  for (const Entry& e : entries_) ungrabKey(x_.connection, e.keycode, e.xModifiers, x_.keyboard.modifierMap().numLock);
}

bool X11HotKeys::registerHotKey(const HotKey& hotKey) {
  unregisterHotKey(hotKey.identifier);
  lastRefusal_ = HotKeyRefusal::NoSuchKey;
  if (hotKey.identifier.empty() || !hotKey.combo.isValid() || hotKey.combo.keyCode > 0xFFFF) return false;
  const xcb_keycode_t code = x_.keyboard.keycodeForVirtualKey(static_cast<std::uint16_t>(hotKey.combo.keyCode));
  if (!code) return false;
  const ModifierMap& map = x_.keyboard.modifierMap();
  const std::uint16_t mods = xStateFromFlags(flagsFromHotKeyModifiers(hotKey.combo.modifiers), map);
  // One combination, one owner: the server would let us grab it twice and we could not tell whose.
  lastRefusal_ = HotKeyRefusal::TakenHere;
  for (const Entry& e : entries_) {
    if (e.keycode == code && e.xModifiers == mods) return false;
  }
  lastRefusal_ = HotKeyRefusal::HeldElsewhere;
  if (!grabKey(x_.connection, code, mods, map.numLock)) {
    qCWarning(lcX11).nospace() << "hot key " << hotKey.identifier.c_str() << " refused: another client (often the"
                               << " window manager) holds key code " << code << " with modifiers 0x" << Qt::hex << mods;
    return false;
  }
  entries_.push_back(Entry{hotKey, code, mods, false});
  qCDebug(lcX11) << "hot key" << hotKey.identifier.c_str() << "registered";
  return true;
}

void X11HotKeys::unregisterHotKey(const std::string& identifier) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.hotKey.identifier == identifier; });
  if (it == entries_.end()) return;
  ungrabKey(x_.connection, it->keycode, it->xModifiers, x_.keyboard.modifierMap().numLock);
  qCDebug(lcX11) << "hot key" << identifier.c_str() << "let go";
  entries_.erase(it);
  followRawReleases();
}

std::optional<KeyCombo> X11HotKeys::hotKeyWithIdentifier(const std::string& identifier) {
  for (const Entry& e : entries_) {
    if (e.hotKey.identifier == identifier) return e.hotKey.combo;
  }
  return std::nullopt;
}

std::vector<std::string> X11HotKeys::allHotKeys() {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.hotKey.identifier);
  return out;
}

bool X11HotKeys::isPressed(const std::string& identifier) {
  for (const Entry& e : entries_) {
    if (e.hotKey.identifier == identifier) return e.pressed;
  }
  return false;
}

void X11HotKeys::deliver(const Entry& entry, bool pressed) {
  if (!pressed && !entry.hotKey.wantsRelease) return;
  HotKeyEvent event{entry.hotKey.identifier, entry.hotKey.combo, pressed};
  auto action = entry.hotKey.action;
  if (!action) return;
  std::weak_ptr<bool> alive = alive_;
  // Ahead of the work already queued (many windows appearing queue much): the user waits on this.
  platform::runtime().asyncFirst([alive, action, event] {
    if (alive.expired() || !*alive.lock()) return;
    action(event);
  });
}

bool X11HotKeys::matches(xcb_keycode_t keycode, std::uint16_t state) const {
  const std::uint16_t ignored =
      static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | x_.keyboard.modifierMap().numLock | 0xFF00);  // locks, buttons
  for (const Entry& entry : entries_) {
    if (entry.keycode == keycode && entry.xModifiers == (state & ~ignored)) return true;
  }
  return false;
}

void X11HotKeys::onEvent(const xcb_generic_event_t& e) {
  const int type = e.response_type & 0x7f;
  if (type == XCB_MAPPING_NOTIFY) {
    x_.keyboard.refresh();
    return;
  }
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return;
  const auto& k = reinterpret_cast<const xcb_key_press_event_t&>(e);
  const std::uint16_t ignored =
      static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | x_.keyboard.modifierMap().numLock | 0xFF00);  // locks, buttons
  const std::uint16_t state = k.state & ~ignored;
  for (Entry& entry : entries_) {
    if (entry.keycode != k.detail) continue;
    if (type == XCB_KEY_PRESS) {
      if (entry.xModifiers != state) continue;
      if (entry.pressed) {
        // A repeat of a held key is no new press.
        qCDebug(lcX11) << "hot key" << entry.hotKey.identifier.c_str() << "pressed again while held";
        continue;
      }
      qCDebug(lcX11) << "hot key" << entry.hotKey.identifier.c_str() << "pressed";
      entry.pressed = true;
      followRawReleases();
      deliver(entry, true);
    } else if (entry.pressed) {
      // The modifiers may already be up: the release belongs to the press that started it.
      release(entry);
    }
  }
}

void X11HotKeys::followRawReleases() {
  const bool held = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.pressed; });
  if (held && !rawListener_) {
    rawListener_ = x_.input.addRawListener([this](const RawInput& raw) { onRaw(raw); });
  } else if (!held && rawListener_) {
    x_.input.removeRawListener(rawListener_);
    rawListener_ = 0;
  }
}

void X11HotKeys::onRaw(const RawInput& raw) {
  if (raw.kind != RawInput::Kind::KeyRelease) return;
  for (Entry& entry : entries_) {
    if (entry.pressed && entry.keycode == raw.detail) release(entry);
  }
}

void X11HotKeys::release(Entry& entry) {
  qCDebug(lcX11) << "hot key" << entry.hotKey.identifier.c_str() << "released";
  entry.pressed = false;
  followRawReleases();
  deliver(entry, false);
}

}  // namespace platform::x11
