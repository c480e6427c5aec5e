// x11_hot_keys.h: global hot keys as passive key grabs on the root (see x11_grabs). A combination
// another client holds, or one already registered under another identifier, is refused. Presses
// and (for owners that ask) releases are delivered on the main queue.
#pragma once

#include <memory>
#include <vector>

#include "platform/hot_keys.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

class X11HotKeys : public HotKeys {
 public:
  explicit X11HotKeys(Context& context);
  ~X11HotKeys() override;

  bool registerHotKey(const HotKey& hotKey) override;
  HotKeyRefusal lastRefusal() const override { return lastRefusal_; }
  void unregisterHotKey(const std::string& identifier) override;
  std::optional<KeyCombo> hotKeyWithIdentifier(const std::string& identifier) override;
  std::vector<std::string> allHotKeys() override;
  bool isPressed(const std::string& identifier) override;
  // Whether a core key press of `keycode` with X state `state` is one of the registered hot keys.
  bool matches(xcb_keycode_t keycode, std::uint16_t state) const;

 private:
  struct Entry {
    HotKey hotKey;
    xcb_keycode_t keycode = 0;
    std::uint16_t xModifiers = 0;
    bool pressed = false;
  };
  void onEvent(const xcb_generic_event_t& event);
  void onRaw(const RawInput& raw);
  void release(Entry& entry);
  void deliver(const Entry& entry, bool pressed);
  // Raw key releases, heard while a hot key is held: a panel's keyboard given back ends the hold
  // the press began, and the core release then goes to the focused window, not to us.
  void followRawReleases();

  Context& x_;
  int listener_ = 0;
  int rawListener_ = 0;
  std::vector<Entry> entries_;  // in order of registration
  HotKeyRefusal lastRefusal_ = HotKeyRefusal::HeldElsewhere;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::x11
