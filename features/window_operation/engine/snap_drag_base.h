// snap_drag_base.h: where a window dragged by the window snap stood before the drag, for the
// operations that keep part of its earlier place (maximize slim at the window's x, presets that
// leave x or y unset). Pure over the snap's drag record; any thread.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// The origin of the frame the drag record holds from before the drag ("beforeRect", else "rect"),
// carried onto the display `targetScreenID` whose visible frame is `visible`: kept as it is on the
// same display (or one the record does not name), else its centre keeps its relative place from
// the drag's visible frame to `visible`. Nothing when the record holds no frame. A drag record
// without a visible frame of its own cannot be scaled from: the frame keeps its own origin.
std::optional<platform::Point> snapDragBaseOrigin(const platform::PlistDictionary& drag, std::int32_t targetScreenID,
                                                  const platform::Rect& visible);

}  // namespace WindowOperation
