// list_sender.cpp: the sender code of an opening.
#include "features/window_list/gathering/list_sender.h"

#include <string_view>

#include "platform/hot_keys.h"
#include "settings/hot_key_names.h"

namespace window_list {

HotKeySender hotKeySender(const std::string& identifier, std::uint32_t modifiers, bool keep) {
  const std::string_view name = settings::hotKeyNameOfIdentifier(identifier);
  std::int32_t altType = -1;
  if (name == "windowList") altType = 0;
  else if (name == "windowListAlt1") altType = 1;
  else if (name == "windowListAlt2") altType = 2;
  if (altType < 0) return {};
  return {modifiers == 0 || keep ? kSenderHotKeyKeep : kSenderHotKey, altType};
}

OpeningSender openingSender(const ListSender& sender, bool previousWindowFlag, std::int32_t previousPanelCode,
                            const std::array<bool, 3>& keep) {
  using K = ListSender::Kind;
  switch (sender.kind) {
    case K::None:
      // Only the previous-window panel hands over without a sender, keeping how it was opened.
      if (!previousWindowFlag) return {};
      switch (previousPanelCode) {
        case 10: return {kSenderController, 0};
        case 11: return {kSenderHotKey, 0};
        case 12: return {kSenderHotKeyKeep, 0};
        case 13: return {kSenderDoublePress, 0};
        default: return {};
      }
    case K::MenuItem: return {kSenderMenu, 0};
    case K::HotKey: {
      if (!sender.hotKey) return {};
      const HotKeySender probe = hotKeySender(sender.hotKey->identifier, sender.hotKey->combo.modifiers, false);
      if (probe.code == kSenderRefused) return {};
      const HotKeySender s = hotKeySender(sender.hotKey->identifier, sender.hotKey->combo.modifiers,
                                          keep[static_cast<std::size_t>(probe.altType)]);
      return {s.code, s.altType};
    }
    case K::Controller: return {kSenderController, 0};
    case K::HotCorner: return {kSenderHotCorner, 0};
    case K::HotCorner2: return {kSenderHotCorner2, 0};
    case K::Number: return {kSenderDoublePress, 0};
  }
  return {};
}

}  // namespace window_list
