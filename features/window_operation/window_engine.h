// window_engine.h: what the other features call on the window-operation engine: running an
// operation for a sender, placing or moving a window they name, the operations and preset menus
// for a window the mouse operations found, and the questions and notices the split assist and the
// tweak overlay exchange with the hub through it. WindowOperationController implements it; the
// features hold it as a non-owning pointer the shell sets. Main thread unless a method says so.
#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "features/window_operation/engine/operation_window_record.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/geometry/move_position.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

class QWidget;

namespace core {
class OwnWindow;
}

namespace WindowOperation {

// A global hot key: its identifier and whether its key is still held down.
struct HotKeySender {
  std::string identifier;
  bool heldDown = true;
};
// An item of the operations menu, by its tag.
struct MenuItemSender {
  std::int64_t tag = 0;
};
// A plain operation number (the hub's double presses, the display moves).
struct NumberSender {
  std::uint64_t value = 0;
};

// A request that names the window itself. `type` decides which fields are read (1-3 window snap,
// 4 split assist, 5 two-window operations, 6 the tweak overlay's undo, 7 presets); rectangles in
// accessibility coordinates, the screen list's in screen coordinates.
struct ResizeRepositionRequest {
  std::int64_t type = 0;
  platform::AXElement element;
  std::uint64_t resizeRepositionNumber = 0;
  std::int32_t pid = 0;
  std::int32_t number = 0;    // window number (types 1-5)
  std::int32_t windowID = 0;  // window number (type 7)
  std::optional<std::vector<ScreenRecord>> screenListArray;
  platform::Rect windowScreenRect;
  platform::Rect windowVisibleScreenRect;
  std::int32_t windowScreenID = 0;
  bool isSeparateSpaces = false;
  bool child = false;
  platform::Rect resizeRepositionRect;
  std::int64_t snapType = 0;
  bool adjacentEdge = false;
  // The split assist's (type 4): the edge of the area being filled and its placements so far.
  std::int64_t assistEdge = 0;
  std::vector<AssistPlacedWindow> assistExecutedOppositeArray;
  bool window1 = false;
  std::optional<platform::PlistDictionary> presetDict;
  // The tweak overlay's undo record (type 6): the history type, frame, display and manual mark to
  // go back to.
  std::int64_t resizeRepositionType = 0;
  platform::Rect windowRect;
  std::int32_t screenID = 0;
  bool manual = false;
  // Written back for the split assist (type 4) and the window snap (types 1, 2).
  std::optional<platform::Rect> afterWindowRect;
};

using OperationSender = std::variant<HotKeySender, MenuItemSender, NumberSender, ResizeRepositionRequest*>;

// A window its caller names, with its display and the screen list it was found in.
struct NamedWindowTarget {
  platform::AXElement element;
  std::int32_t pid = 0;
  std::int32_t windowID = 0;
  bool child = false;
  bool isSeparateSpaces = false;
  std::optional<std::vector<ScreenRecord>> screens;
  platform::Rect screenRect, visibleScreenRect;  // accessibility coordinates
  std::int32_t screenID = 0;
};
// What placing a named window did: `refused` when the window could not be used (nothing
// touched); else whether the frame was written (or already stood there), the frame before and
// the frame read after, and for a preset that chose another display its id.
struct NamedWindowPlacement {
  bool refused = true;
  bool placed = false;
  platform::Rect before, after;
  bool movedDisplay = false;
  std::int32_t targetScreenID = 0;
};

// What moving a named window to a display did: refused (the application kept it where it was,
// or the display has no room), nothing to do (it already stood there), or moved; the margin
// rectangle it was placed in and the frame read after the move (empty when unreadable).
struct NamedDisplayMove {
  enum class Result { Refused, NothingToDo, Moved };
  Result result = Result::Refused;
  platform::Rect marginRect;
  platform::Rect after;
};

struct ThreadSafeOperationArguments;

// The mouse operations' way into the operations menu (mouse_operation_entry.cpp): the window
// they found under the pointer, so that the menu acts on it without asking again.
struct MouseOperationMenuRequest {
  platform::Point pointer;          // accessibility coordinates
  platform::Rect windowRect;        // accessibility coordinates
  platform::Rect windowScreenRect;  // as the window record keeps it
  platform::Rect windowVisibleScreenRect;
  std::int32_t windowScreenID = 0;
  std::int32_t windowID = 0;
  std::int32_t pid = 0;
  bool child = false;
  bool resizable = false;
  platform::AXElement element;
  bool atWindowCorner = false;  // the menu at the window's top-left corner, not at the pointer
  bool clickThrough = false;    // choose the item under the pointer once the menu is open
};

class WindowOperationEngine {
 public:
  virtual ~WindowOperationEngine() = default;

  // The engine. False when it refused the sender before touching the window, or when the frame it
  // computed could not be written; true otherwise, also when the operation moves nothing.
  virtual bool resizeRepositionWindow(const OperationSender& sender) = 0;
  // The thread-safe form: request types 1, 3, 4 and 5 with the settings passed in; any thread.
  virtual bool resizeRepositionWindowThreadSafe(ResizeRepositionRequest& request,
                                                const ThreadSafeOperationArguments& args) = 0;
  // Places a window the caller names with the engine's own computation and restore history,
  // without the fit, the split assist, the tweak overlay or the follow-ups of a hot key.
  virtual NamedWindowPlacement placeNamedWindow(
      const NamedWindowTarget& target, std::uint64_t number,
      const std::optional<platform::PlistDictionary>& preset = std::nullopt) = 0;
  // True when the window went to (or already stood at its place on) another display.
  virtual bool moveWindowBetweenDisplays(const OperationSender& sender) = 0;
  // Moves a named window to `target`: code 1 keeps its place, 4 maximises, 14 centres it.
  virtual NamedDisplayMove moveWindowToDisplay(const OperationWindowRecord& record, const ScreenRecord& target,
                                               int code) = 0;
  // Closes the fit tooltip at once (before an operation moves a window).
  virtual void closeWindowOperationFitTooltip() = 0;
  // The window snap lets go of the drag it follows (the drag ends otherwise than as a drop).
  virtual void resetWindowSnapDrag() = 0;
  // The display order and Zentile's own untitled panels, for a focused-window record.
  virtual const OperationWindowContext& operationWindowContext() const = 0;

  // The operations menu at the pointer, and the two menus for the window the mouse operations found.
  virtual void showWindowOperationContextMenu(const OperationSender& sender) = 0;
  virtual void windowOperationMouseOperation(const MouseOperationMenuRequest& request) = 0;
  virtual void windowOperationPresetMouseOperation(const MouseOperationMenuRequest& request) = 0;

  // The split assist's and the tweak overlay's questions and notices, which reach the hub through
  // the engine. The two questions answer true to refuse.
  virtual void reEnableTemporarilyDisabledHotKeys() = 0;
  virtual bool windowOperationAssistControllerPreAssist(const OperationSender& sender) = 0;
  virtual bool windowOperationTweakControllerPre(const OperationSender& sender) = 0;
  // The split assist closed over `assistWindowRect` (accessibility coordinates): the pointer glides
  // to its centre; nothing for an empty rectangle.
  virtual void windowOperationAssistControllerInCloseAssist(platform::Rect assistWindowRect) = 0;
  // The window the operations menu captured, for the tweak overlay opened from that menu.
  virtual const std::optional<OperationWindowRecord>& windowOperationTweakControllerInShowTweakView() const = 0;
  // The hub closes the other features' background panels before the assist or the overlay shows.
  virtual void windowOperationControllerPreShow() = 0;
  // Raises the assist's show delay (seconds) until the snap's panels have mostly faded.
  virtual void windowOperationAssistControllerInShowAssist(double& delay) const = 0;
  // False: the event's window belongs to the preset editor and the overlay leaves the event alone.
  virtual bool windowOperationTweakControllerInLocalEventMonitor(const core::OwnWindow* window) const = 0;
  virtual void windowOperationTweakControllerInWindowWillClose() = 0;
  // False: the overlay stays open although it lost key status (the preset editor above it is key).
  virtual bool windowOperationTweakControllerInWindowDidResignKey() const = 0;
  // The overlay's "Preset" menu for a context click at `globalPosition` in `view`; returns once it
  // has closed.
  virtual void windowOperationTweakControllerShowContextMenuInView(QWidget* view, QPoint globalPosition) = 0;
};

}  // namespace WindowOperation
