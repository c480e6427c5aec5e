// The bare desktop's wheel in a rectangle on X11: an input-only window of ours there, unmanaged and
// stacked below every other window, with a passive grab of the wheel's buttons (4 to 7) and no
// other input selected. Over the bare root the server gives the wheel to our grab, so the manager,
// which hears the root's presses, never sees it; any window stacked above (a dock, a panel, an
// application's, a desktop program's) still gets its own. The other buttons pass through the
// window to the root as before, and the raw stream still tells the global monitors of the wheel.
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>

#include "platform/x11/x11_events.h"
#include "platform/x11/x11_log.h"
#include "platform/x11/x11_screens.h"

namespace platform::x11 {

int X11Events::catchDesktopWheel(const Rect& screenRect) {
  xcb_connection_t* c = x_.connection.xcb();
  const Rect root = x_.screens.coordinates().fromScreen(screenRect);
  // Edges included: a 4-point square from x 1277 covers the pixels 1277 to 1281.
  const double left = std::floor(root.origin.x);
  const double top = std::floor(root.origin.y);
  const auto width = static_cast<std::uint16_t>(std::max(1.0, std::ceil(screenRect.size.width) + 1));
  const auto height = static_cast<std::uint16_t>(std::max(1.0, std::ceil(screenRect.size.height) + 1));
  const xcb_window_t w = xcb_generate_id(c);
  const std::uint32_t overrideRedirect = 1;
  xcb_create_window(c, 0, w, x_.connection.root(), static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                    width, height, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                    &overrideRedirect);
  x_.screens.noteOwnWindow(w);
  for (std::uint8_t button = 4; button <= 7; ++button)
    xcb_grab_button(c, 0, w, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE, XCB_GRAB_MODE_ASYNC,
                    XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, XCB_CURSOR_NONE, button, XCB_MOD_MASK_ANY);
  // Below everything, so that whatever the manager or another program shows there lies above it.
  const std::uint32_t below = XCB_STACK_MODE_BELOW;
  xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &below);
  xcb_map_window(c, w);
  x_.connection.flush();
  const int token = nextToken_++;
  wheelCatches_[token] = w;
  qCDebug(lcX11) << "the desktop's wheel is caught at" << left << top << width << "x" << height;
  return token;
}

void X11Events::releaseDesktopWheel(int token) {
  const auto it = wheelCatches_.find(token);
  if (it == wheelCatches_.end()) return;
  xcb_destroy_window(x_.connection.xcb(), it->second);
  x_.connection.flush();
  wheelCatches_.erase(it);
}

}  // namespace platform::x11
