// assist_window_pictures.h: a window's pictures for the split assist, taken from the window server: the
// thumbnail, optionally a full-resolution preview, and whether the window is shown reduced (the
// Stage Manager strip). A window on a display goes through the server's per-window capture, one
// outside every display through the composite of the window list. Stateless; any thread (the
// gathering runs these for many windows at once on background queues).
#pragma once

#include <vector>

#include <QImage>

#include "platform/geometry.h"
#include "platform/window_server.h"

namespace split_assist {

struct AssistWindowImage {
  platform::Rect bounds;  // the window's frame now; the zero rectangle when it has none
  QImage image;           // null unless a capture at least 3 pixels wide succeeded
  QImage preview;         // with a preview asked for: its own capture, or the thumbnail's bitmap
  bool reduced = false;   // Stage Manager: shown more than 10 % off its own size
};

// `screenRects`: every display's frame, top-left coordinates. A nominal size no larger than the
// window in one direction allows the capture in points rather than pixels.
AssistWindowImage assistWindowImage(platform::WindowServer& server, platform::WindowNumber window,
                                    const platform::Size& nominalSize, const std::vector<platform::Rect>& screenRects,
                                    bool withPreview);
AssistWindowImage assistWindowImageInStageManager(platform::WindowServer& server, platform::WindowNumber window,
                                                  const platform::Size& nominalSize,
                                                  const std::vector<platform::Rect>& screenRects, bool withPreview);

}  // namespace split_assist
