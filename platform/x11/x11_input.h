// x11_input.h: input at the X level: synthetic key, button and motion events through XTest, the
// pointer's position and buttons, pointer warps, and a session-wide listener of XInput2 raw events
// on the root, which sees every device's input without taking it from anyone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/x11/x11_connection.h"

namespace platform::x11 {

struct PointerState {
  int rootX = 0, rootY = 0;
  std::uint16_t mask = 0;                // X modifier and button state
  xcb_window_t child = XCB_WINDOW_NONE;  // the top-level window under the pointer
};

struct RawInput {
  enum class Kind { KeyPress, KeyRelease, ButtonPress, ButtonRelease, Motion };
  Kind kind = Kind::Motion;
  std::uint32_t detail = 0;  // keycode or X button number (4..7 are scroll steps)
  xcb_timestamp_t time = 0;
};

class Input {
 public:
  explicit Input(Connection& connection);
  ~Input();

  void key(xcb_keycode_t keycode, bool down);
  // X button numbers: 1 left, 2 middle, 3 right, 4/5 scroll up/down, 6/7 scroll left/right.
  void button(std::uint8_t xButton, bool down);
  void motion(int rootX, int rootY);
  void warp(int rootX, int rootY);
  PointerState pointer();

  // Raw input listeners; XInput2 raw events are selected on the root while any exists.
  int addRawListener(std::function<void(const RawInput&)> listener);
  void removeRawListener(int token);

 private:
  void onEvent(const xcb_generic_event_t& event);
  void selectRaw(bool on);

  Connection& c_;
  int listener_ = 0;
  std::map<int, std::shared_ptr<std::function<void(const RawInput&)>>> rawListeners_;
  int nextToken_ = 1;
};

// Sends a synthetic key event to `target` (flagged as sent; some clients ignore such events).
void sendSyntheticKey(Connection& connection, xcb_window_t target, xcb_keycode_t keycode, bool down,
                      std::uint16_t state);

}  // namespace platform::x11
