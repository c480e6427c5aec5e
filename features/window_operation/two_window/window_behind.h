// window_behind.h: the window right behind the focused window on the same display, the partner of
// the two-window operations. A walk over the window server's on-screen list, front to back, that
// starts behind the focused window and takes the first window an operation can act on. Main
// thread: it may ask the window's application through the accessibility interface.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "features/window_operation/engine/screen_list.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace core {
class Model;
}

namespace WindowOperation {

// One window of a two-window operation; frames in the window server's top-left space.
struct TwoWindowEntry {
  platform::AXElement element;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  bool child = false;  // it moves with a parent window
  bool isResizable = false;
  platform::Rect rect;
};

// The display of a window frame among `screens` (their frames in screen coordinates): with
// separate spaces the display showing the window's current space, else the one holding the
// largest part of it, else the one whose origin lies nearest. 0 when there is no display.
std::int32_t windowBehindScreenID(std::int32_t number, const platform::Rect& frame, bool isSeparateSpaces,
                                  const std::vector<ScreenRecord>& screens);

// The window behind the window numbered `focusedNumber` on display `screenID`, or nothing.
// `isOwnTitledWindow` tells whether a window number of Zentile's own is a titled window (the
// others are never partners); without it none of Zentile's windows is.
std::optional<TwoWindowEntry> windowBehindFocusedWindow(core::Model& model, std::int32_t focusedNumber,
                                                        std::int32_t screenID, bool isSeparateSpaces,
                                                        const std::vector<ScreenRecord>& screens,
                                                        const std::function<bool(std::int32_t)>& isOwnTitledWindow);

}  // namespace WindowOperation
