// picked_window.h: bringing forward a window the person picked, for every picker (the window list,
// the desktop-windows grid, the corner strip, the previous-window panel, the split assist). A window
// that takes no focus (a clock: WM_HINTS input false and no WM_TAKE_FOCUS) is only raised: the
// focus, the focused-window record and the order of use stay, so that the next quick switch goes
// to the window used before rather than raising the clock again. Main thread.
#pragma once

#include <cstdint>

#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace core {

class Model;

// Whether the window can take the keyboard focus; a failed question counts as yes.
bool windowTakesFocus(const platform::AXElement& element);

enum class PickedWindow {
  Gone,        // the raise found no window: nothing changed
  RaisedOnly,  // it takes no focus: in front, the focus and the order of use as they were (and the
               // picker's own focused window: the strip keeps marking and returning to the old one)
  Activated,   // in front with its application active, the focused and most recently used window
};

// Raises the picked window and, when it takes the focus, activates its application and records it
// as the focused, most recently used window (`number` 0: no record; `child`: a sheet, its parent
// stamped too). `pauseBeforeActivating` (seconds) lets the raise reach the window manager first.
PickedWindow bringPickedWindowForward(Model& model, const platform::AXElement& element,
                                      const platform::RunningApplication& app, std::int32_t number, bool child,
                                      double pauseBeforeActivating = 0.01);

}  // namespace core
