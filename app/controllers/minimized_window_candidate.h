// minimized_window_candidate.h: one recently minimised window as it is offered to the user (the
// menu's items, the hot key's choice), built afresh from the delegate's list at each gathering, in
// the shape the window list's switch routine takes.
#pragma once

#include <cstdint>
#include <string>

#include <QImage>

#include "platform/accessibility.h"

namespace core {
class OwnWindow;
}

namespace app {

struct MinimizedWindowCandidate {
  platform::AXElement element;                   // another application's window
  const core::OwnWindow* orvanWindow = nullptr;  // or one of Zentile's own panels
  double date = 0;
  int pid = 0;
  bool activeApp = false;  // the frontmost application's window at gathering time
  // 0 own panel, 2 on the current space of its display, 3 on another space, 4 no space found.
  int spaces = 4;
  std::uint64_t spaceID = 0;
  int spaceIndex = 0;
  std::uint32_t number = 0;
  bool child = false;  // moves with a parent window
  bool onCurrentSpace = false;
  std::int32_t screenID = -1;
  // Menu variant only.
  QImage itemImage;
  std::string itemTitle;
};

}  // namespace app
