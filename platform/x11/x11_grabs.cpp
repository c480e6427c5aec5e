#include "platform/x11/x11_grabs.h"

#include <cstdlib>

namespace platform::x11 {

std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers, std::uint16_t numLockMask) {
  const std::uint16_t locks[] = {0, XCB_MOD_MASK_LOCK, numLockMask,
                                 static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLockMask)};
  std::vector<std::uint16_t> out;
  for (std::uint16_t l : locks) {
    const std::uint16_t m = static_cast<std::uint16_t>(modifiers | l);
    bool seen = false;
    for (std::uint16_t o : out) seen = seen || o == m;
    if (!seen) out.push_back(m);
  }
  return out;
}

bool grabKey(Connection& c, xcb_keycode_t keycode, std::uint16_t modifiers, std::uint16_t numLockMask) {
  if (!keycode) return false;
  const auto variants = lockVariants(modifiers, numLockMask);
  std::vector<xcb_void_cookie_t> cookies;
  for (std::uint16_t m : variants) {
    cookies.push_back(xcb_grab_key_checked(c.xcb(), 1, c.root(), m, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  }
  bool ok = true;
  for (xcb_void_cookie_t cookie : cookies) {
    if (xcb_generic_error_t* err = xcb_request_check(c.xcb(), cookie)) {
      ok = false;  // BadAccess: another client holds this combination
      std::free(err);
    }
  }
  if (!ok) {
    // Our own variants that did succeed must not linger. Ungrabbing one we never held is harmless.
    ungrabKey(c, keycode, modifiers, numLockMask);
  }
  return ok;
}

void ungrabKey(Connection& c, xcb_keycode_t keycode, std::uint16_t modifiers, std::uint16_t numLockMask) {
  for (std::uint16_t m : lockVariants(modifiers, numLockMask)) xcb_ungrab_key(c.xcb(), keycode, c.root(), m);
  c.flush();
}

}  // namespace platform::x11
