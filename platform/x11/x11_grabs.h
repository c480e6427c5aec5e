// x11_grabs.h: passive key grabs on the root for global hot keys. Each combination is grabbed under
// every mix of the lock modifiers (Caps Lock, Num Lock) so a lit lock key does not stop it; a grab
// another client already holds makes the whole registration fail and leaves nothing grabbed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// The modifier masks a combination is grabbed under: `modifiers` with each subset of the locks.
std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers, std::uint16_t numLockMask);

// Grabs `keycode` with `modifiers` (X state bits) on the root. False when another client holds it.
bool grabKey(Connection& connection, xcb_keycode_t keycode, std::uint16_t modifiers, std::uint16_t numLockMask);
void ungrabKey(Connection& connection, xcb_keycode_t keycode, std::uint16_t modifiers, std::uint16_t numLockMask);

}  // namespace platform::x11
