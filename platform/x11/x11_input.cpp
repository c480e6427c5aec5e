#include "platform/x11/x11_input.h"

#include <xcb/xinput.h>
#include <xcb/xtest.h>

namespace platform::x11 {

Input::Input(Connection& connection) : c_(connection) {
  listener_ = c_.addListener([this](const xcb_generic_event_t& e) { onEvent(e); });
}

Input::~Input() {
  if (!rawListeners_.empty()) selectRaw(false);
  c_.removeListener(listener_);
}

void Input::key(xcb_keycode_t keycode, bool down) {
  if (!c_.hasXTest() || !keycode) return;
  xcb_test_fake_input(c_.xcb(), down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0,
                      0, 0);
  c_.flush();
}

void Input::button(std::uint8_t xButton, bool down) {
  if (!c_.hasXTest()) return;
  xcb_test_fake_input(c_.xcb(), down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, xButton, XCB_CURRENT_TIME,
                      XCB_WINDOW_NONE, 0, 0, 0);
  c_.flush();
}

void Input::motion(int rootX, int rootY) {
  if (!c_.hasXTest()) return;
  xcb_test_fake_input(c_.xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, c_.root(), static_cast<std::int16_t>(rootX),
                      static_cast<std::int16_t>(rootY), 0);
  c_.flush();
}

void Input::warp(int rootX, int rootY) {
  xcb_warp_pointer(c_.xcb(), XCB_WINDOW_NONE, c_.root(), 0, 0, 0, 0, static_cast<std::int16_t>(rootX),
                   static_cast<std::int16_t>(rootY));
  c_.flush();
}

PointerState Input::pointer() {
  PointerState s;
  Reply<xcb_query_pointer_reply_t> r{
      xcb_query_pointer_reply(c_.xcb(), xcb_query_pointer(c_.xcb(), c_.root()), nullptr)};
  if (!r) return s;
  s.rootX = r->root_x;
  s.rootY = r->root_y;
  s.mask = r->mask;
  s.child = r->child;
  return s;
}

int Input::addRawListener(std::function<void(const RawInput&)> listener) {
  if (rawListeners_.empty()) selectRaw(true);
  const int token = nextToken_++;
  rawListeners_[token] = std::make_shared<std::function<void(const RawInput&)>>(std::move(listener));
  return token;
}

void Input::removeRawListener(int token) {
  if (!rawListeners_.erase(token)) return;
  if (rawListeners_.empty()) selectRaw(false);
}

void Input::selectRaw(bool on) {
  if (!c_.hasXInput2()) return;
  struct {
    xcb_input_event_mask_t head;
    std::uint32_t mask;
  } m{};
  m.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
  m.head.mask_len = 1;
  m.mask = on ? (XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
                 XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE |
                 XCB_INPUT_XI_EVENT_MASK_RAW_MOTION)
              : 0;
  xcb_input_xi_select_events(c_.xcb(), c_.root(), 1, &m.head);
  c_.flush();
}

void Input::onEvent(const xcb_generic_event_t& e) {
  if ((e.response_type & 0x7f) != XCB_GE_GENERIC || !c_.hasXInput2() || rawListeners_.empty()) return;
  const auto& ge = reinterpret_cast<const xcb_ge_generic_event_t&>(e);
  if (ge.extension != c_.xiOpcode()) return;
  const auto& raw = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(e);
  RawInput in;
  switch (ge.event_type) {
    case XCB_INPUT_RAW_KEY_PRESS: in.kind = RawInput::Kind::KeyPress; break;
    case XCB_INPUT_RAW_KEY_RELEASE: in.kind = RawInput::Kind::KeyRelease; break;
    case XCB_INPUT_RAW_BUTTON_PRESS: in.kind = RawInput::Kind::ButtonPress; break;
    case XCB_INPUT_RAW_BUTTON_RELEASE: in.kind = RawInput::Kind::ButtonRelease; break;
    case XCB_INPUT_RAW_MOTION: in.kind = RawInput::Kind::Motion; break;
    default: return;
  }
  in.detail = raw.detail;
  in.time = raw.time;
  auto current = rawListeners_;
  for (auto& [token, listener] : current) {
    if (rawListeners_.count(token)) (*listener)(in);
  }
}

void sendSyntheticKey(Connection& c, xcb_window_t target, xcb_keycode_t keycode, bool down, std::uint16_t state) {
  if (!keycode || !target) return;
  xcb_key_press_event_t ev{};
  ev.response_type = down ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
  ev.detail = keycode;
  ev.time = XCB_CURRENT_TIME;
  ev.root = c.root();
  ev.event = target;
  ev.child = XCB_WINDOW_NONE;
  ev.state = state;
  ev.same_screen = 1;
  xcb_send_event(c.xcb(), 0, target, down ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                 reinterpret_cast<const char*>(&ev));
  c.flush();
}

}  // namespace platform::x11
