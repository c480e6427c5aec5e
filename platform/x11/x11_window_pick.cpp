// Pointing at a window on X11: an active grab of the pointer (with the crosshair of the cursor font)
// and of the keyboard on the root, so the picking click and Escape reach no other client; the
// release of button 1 is answered with the managed client whose frame is under the pointer (the
// manager's frame leads to the client it holds), as the global monitors find it.
#include <xcb/xcb.h>

#include "platform/runtime.h"
#include "platform/x11/x11_events.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_log.h"
#include "platform/x11/x11_screens.h"

namespace platform::x11 {

namespace {

// The cursor font's crosshair glyph and its mask (the glyph after it).
constexpr std::uint16_t kCrosshairGlyph = 34;

}  // namespace

bool X11Events::beginWindowPick(std::function<void(const Event&)> done) {
  if (pickDone_) return false;
  xcb_connection_t* c = x_.connection.xcb();
  if (!pickCursor_) {
    const xcb_font_t font = xcb_generate_id(c);
    xcb_open_font(c, font, 6, "cursor");
    pickCursor_ = xcb_generate_id(c);
    xcb_create_glyph_cursor(c, pickCursor_, font, font, kCrosshairGlyph, kCrosshairGlyph + 1, 0, 0, 0, 0xFFFF, 0xFFFF,
                            0xFFFF);
    xcb_close_font(c, font);
  }
  const xcb_window_t root = x_.connection.root();
  Reply<xcb_grab_pointer_reply_t> pointer{xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_WINDOW_NONE, pickCursor_, XCB_CURRENT_TIME),
      nullptr)};
  if (!pointer || pointer->status != XCB_GRAB_STATUS_SUCCESS) {
    qCWarning(lcX11) << "the pointer cannot be taken to pick a window: another program holds it (status"
                     << (pointer ? int(pointer->status) : -1) << ")";
    return false;
  }
  // Without the keyboard Escape still works while our own window has the focus; the grab makes it
  // work wherever the focus is.
  Reply<xcb_grab_keyboard_reply_t> keyboard{xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr)};
  if (!keyboard || keyboard->status != XCB_GRAB_STATUS_SUCCESS)
    qCDebug(lcX11) << "the keyboard was not taken for the window pick; Escape works in our own windows only";
  pickDone_ = std::make_shared<std::function<void(const Event&)>>(std::move(done));
  pickToken_ = x_.connection.addListener([this](const xcb_generic_event_t& e) { onPickEvent(e); });
  x_.connection.flush();
  return true;
}

void X11Events::endWindowPick() {
  if (!pickDone_) return;
  pickDone_.reset();
  if (pickToken_) x_.connection.removeListener(pickToken_);
  pickToken_ = 0;
  xcb_connection_t* c = x_.connection.xcb();
  xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
  x_.connection.flush();
}

void X11Events::onPickEvent(const xcb_generic_event_t& event) {
  if (!pickDone_) return;
  const std::uint8_t type = event.response_type & 0x7F;
  Event e;
  e.timestamp = platform::runtime().uptime();
  if (type == XCB_BUTTON_RELEASE) {
    const auto& release = reinterpret_cast<const xcb_button_release_event_t&>(event);
    if (release.detail != 1) return;
    const CoordinateSpace space = x_.screens.coordinates();
    const Point root{double(release.root_x), double(release.root_y)};
    e = Event::mouse(EventType::LeftMouseUp, space.toAccessibility(root));
    e.timestamp = platform::runtime().uptime();
    e.screenLocation = space.pointToScreen(root);
    e.modifierFlags = flagsFromXState(release.state, x_.keyboard.modifierMap());
    fillWindow(e);
  } else if (type == XCB_KEY_PRESS) {
    const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
    const auto vk = x_.keyboard.virtualKeyForKeycode(press.detail);
    if (!vk || *vk != kVK_Escape) return;
    e = Event::keyboard(kVK_Escape, true, flagsFromXState(press.state, x_.keyboard.modifierMap()));
    e.timestamp = platform::runtime().uptime();
  } else {
    return;
  }
  // Told once: the pick ends before the answer is heard, so the handler may begin another.
  auto done = pickDone_;
  endWindowPick();
  platform::runtime().async([done, e] { (*done)(e); });
}

}  // namespace platform::x11
