// list_sender.h: who asks for an opening of the window list, as a closed set of kinds in place of
// an object of any class, and the sender code an opening takes from it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "features/window_list/gathering/sender_code.h"

namespace platform {
struct HotKeyEvent;
}

namespace window_list {

// The two hot-corner senders, named as the corners name themselves.
enum class HotCornerSender { HotCorner, HotCorner2 };

struct ListSender {
  enum class Kind {
    None,        // no sender: the previous-window panel hands over to the list
    MenuItem,    // a menu item
    HotKey,      // a hot key of the library, press or release
    Controller,  // the list controller itself or its delegate
    HotCorner,   // "HotCorner"
    HotCorner2,  // "HotCorner2"
    Number,      // a modifier double press
  };
  Kind kind = Kind::None;
  const platform::HotKeyEvent* hotKey = nullptr;  // Kind::HotKey only; not owned

  static ListSender none() { return {}; }
  static ListSender menuItem() { return {Kind::MenuItem}; }
  static ListSender hotKeyEvent(const platform::HotKeyEvent& e) { return {Kind::HotKey, &e}; }
  static ListSender controller() { return {Kind::Controller}; }
  static ListSender corner(HotCornerSender c) {
    return {c == HotCornerSender::HotCorner ? Kind::HotCorner : Kind::HotCorner2};
  }
  static ListSender number() { return {Kind::Number}; }
};

// The sender code of an opening and which list hot key opened it (0 the main one or none, 1 and 2
// the alternatives); code kSenderRefused when the sender may not open the list.
struct OpeningSender {
  std::int32_t code = kSenderRefused;
  std::int32_t altType = 0;
  bool operator==(const OpeningSender&) const = default;
};

// The sender code and alternative type of a hot key that opens the list; refused for another
// identifier. `keep` is the hot key's Keep setting.
struct HotKeySender {
  std::int32_t code = kSenderRefused;
  std::int32_t altType = 0;
};
HotKeySender hotKeySender(const std::string& identifier, std::uint32_t modifiers, bool keep);

// `previousWindowFlag`: the previous-window switcher hands over with no sender, its panel's code
// being `previousPanelCode`. `keep`: the Keep setting of each list hot key (main, alt 1, alt 2).
OpeningSender openingSender(const ListSender& sender, bool previousWindowFlag, std::int32_t previousPanelCode,
                            const std::array<bool, 3>& keep);

}  // namespace window_list
