// x11_window_protocol.h: what the window reader's files share of the protocol: the values of a list
// property, the order of sequence numbers and the source indication of a pager's requests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// Source indication of requests from a pager or tool acting for the user: managers obey these
// without focus-stealing prevention.
constexpr std::uint32_t kSourcePager = 2;

inline std::vector<std::uint32_t> cardinalsOf(xcb_get_property_reply_t* r, xcb_atom_t type) {
  if (!r || r->format != 32 || r->type != type) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
  return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(r) / 4);
}

// Sequence numbers as xcb widens them; `a` came before `b`.
inline bool sequenceBefore(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

}  // namespace platform::x11
