// thread_safe_operation.h: the engine's form for background queues. The window snap, the split
// assist and the two-window operations read the settings on the main thread and hand them over as
// ThreadSafeOperationArguments; the entry then reads no setting and touches no widget, and shares
// only Model's restore history (under its semaphore) and the resize-ability cache. It lays windows
// out with the same geometry as the main-thread engine (geometry/ and engine/margin_rect.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/geometry/target_rect.h"
#include "platform/geometry.h"

namespace settings {
class PreferencesController;
}

namespace WindowOperation {

// Everything the main-thread engine would read from the settings for one operation.
struct ThreadSafeOperationArguments {
  double margin = 0;       // "WindowOperationMargin" when margins are on, else 0
  double padding = 0.5;    // "WindowOperationPadding" when padding is on, else 0.5
  double leftRight = 0.5;  // the shares as fractions (percent / 100)
  double topBottom = 0.5;
  double thirdLeft = 0.3333;
  double thirdRight = 0.3333;
  bool marginOn = false;               // "FlagWindowOperationMargin"
  double stageManagerMargin = 0;       // of the window's display: > 0 strip at the left, < 0 at the right
  bool stageManagerFixCenter = false;  // "FlagWindowOperationStageManagerMarginFixCenter"
};

// The arguments as the settings hold them now, for a window on the display with frame
// `screenRect` (accessibility coordinates). Main thread: it reads the settings object.
ThreadSafeOperationArguments threadSafeOperationArguments(const settings::PreferencesController& preferences,
                                                          const platform::Rect& screenRect);

// Where a window of `window`'s size stands for number `number`, with the settings as arguments:
// the same computation as the main-thread engine's move-only position. `assistEdge` and
// `executedOpposite` are the split assist's (0 and empty for everyone else). Nothing when an area
// cannot hold a window.
std::optional<platform::Point> resizeRepositionWindowPositionThreadSafe(
    std::uint64_t number, const platform::Rect& window, const platform::Rect& target,
    const platform::Rect& visibleScreenRect, const platform::Rect& visibleScreenMarginRect, bool adjacentEdge,
    double padding, double leftRight, double topBottom, double thirdLeft, double thirdRight,
    platform::Point marginDelta, double stageManagerMarginDelta, int assistEdge,
    std::span<const AssistPlacedWindow> executedOpposite);

// How the thread-safe entry treats an operation number.
enum class ThreadSafeNumberKind { Refused, Resize, ResizeOnlyResizable, Proportional, Move };
ThreadSafeNumberKind threadSafeNumberKind(std::uint64_t number);

}  // namespace WindowOperation
