// x11_capture.h: window and screen images. A redirected window (by a compositing manager, or by our
// own automatic redirection) is read from its Composite pixmap (whole, even where covered);
// otherwise the screen's pixels over the window are read, which hold only what is on screen
// (covered parts show what covers them, off-screen parts stay transparent). Sizes are in pixels;
// the backing scale is 1.
#pragma once

#include <QImage>
#include <functional>
#include <vector>

#include "platform/geometry.h"
#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// The image of a top-level (frame) window; null when the window is gone or not viewable.
// `composited`: the top-level windows are redirected (the window is read whole from what the server
// keeps of it); otherwise the screen's pixels over it are read.
QImage captureWindow(Connection& connection, xcb_window_t frame, bool composited);
// The image of a root rectangle (clipped to the root; the rest transparent).
QImage captureRootArea(Connection& connection, const Rect& rootRect);

// A root rectangle as it shows now, copied into a pixmap on the server (no pixel crosses to us):
// the pixmap, and in `held` the part of the rectangle on the root; XCB_NONE when none is. The copy
// is not waited for (`copied`, to check before the pixmap is read): every later request on this
// connection, a window's move among them, reaches the server after it. `kept`, when it gives one for
// the held size, is a pixmap of the root's depth of that size to copy into instead of a new one.
// `shown` is the part of the root the displays show (the rest is held as nothing). With `parts`
// (root coordinates), only those parts of the rectangle are copied: the rest of the pixmap keeps
// what it held before, and the server's copy costs only the pixels asked for. With `copyOn` (a
// connection to the same server) the copy, and a new pixmap, go on it instead; `copied` is then its.
xcb_pixmap_t holdRootArea(Connection& connection, const Rect& rootRect, const Rect& shown,
                          const std::vector<Rect>& parts, Rect& held, xcb_void_cookie_t& copied,
                          const std::function<xcb_pixmap_t(const Rect& held)>& kept = {},
                          xcb_connection_t* copyOn = nullptr);
// The pixels of a rectangle of a pixmap of the root's depth (pixmap coordinates).
QImage readHeldArea(Connection& connection, xcb_pixmap_t pixmap, const Rect& area);
// Blends black of alpha `dim` (0 to 1) over `parts` of a held pixmap with RENDER; false without it.
bool darkenHeldParts(Connection& connection, xcb_pixmap_t pixmap, const std::vector<xcb_rectangle_t>& parts,
                     double dim);
// Blends black of alpha `dim` over a held pixmap of `size` (the whole, or only `parts`) and makes the
// pixmap the background of `window`, which the server then draws from it; false, with nothing
// changed, without RENDER or when the window is not of the root's depth and that size.
bool showHeldAsBackground(Connection& connection, xcb_pixmap_t pixmap, const Size& size, xcb_window_t window,
                          double dim, const std::vector<xcb_rectangle_t>* parts = nullptr);
// Gives `window` a background of nothing again (a window gone meanwhile comes to no harm).
void clearHeldBackground(Connection& connection, xcb_window_t window);

// The icon a client gives in WM_HINTS (the old way, as xterm and xclock do): a pixmap of the
// screen's depth, or a bitmap drawn black on white, cut by its mask where it has one. Null when the
// window gives none or it cannot be read.
QImage readHintsIcon(Connection& connection, xcb_window_t window);

}  // namespace platform::x11
