// area_scale.h: reducing a 32-bit picture to a smaller size, each pixel the mean of the source area
// it covers, in tight loops over the pixels' bytes. For the grid's thumbnails, a hundred at an
// opening, on the capture threads.
#pragma once

#include <QImage>
#include <QSize>

namespace desktop_windows {

// `image` (Format_ARGB32_Premultiplied or Format_RGB32) at `target`, no larger than it both ways:
// every output channel is the source channels' mean over its area, within a step or two of Qt's
// smooth scale. A null image for any other format, a larger or an empty target.
QImage areaScaled(const QImage& image, const QSize& target);

}  // namespace desktop_windows
