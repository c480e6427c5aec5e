// strip_thumbnails.h: one window's picture for the hot corners' strip, with its attached windows
// unless it is a child: through the window server's direct capture when it lies on a display, the
// composited capture when it lies off every display. Both take the window at one pixel per point
// once the thumbnail is no larger than the window in one dimension. Safe on any thread.
#pragma once

#include <QImage>

#include <vector>

#include "platform/geometry.h"
#include "platform/window_server.h"

namespace hot_corners {

// One pixel per point (the nominal resolution) for a thumbnail of `nominal` from a window of `size`.
bool stripCaptureAtNominal(platform::Size nominal, platform::Size size);

// `screens`: every display's frame in top-left coordinates. The answer is the captured rectangle
// (the window with its attached windows), empty when the window has no bounds; *image is set only
// for a picture at least 3 pixels wide, sized to the rectangle in points.
platform::Rect hotCornerWindowImage(QImage* image, platform::WindowNumber window, bool child, platform::Size nominal,
                                    const std::vector<platform::Rect>& screens);
// While Stage Manager is on: the on-screen rectangles decide, and *thumbnail tells whether the window
// is shown scaled (its picture then keeps the captured pixel size).
platform::Rect hotCornerWindowImageInStageManger(QImage* image, platform::WindowNumber window, bool* thumbnail,
                                                 bool child, platform::Size nominal,
                                                 const std::vector<platform::Rect>& screens);

}  // namespace hot_corners
