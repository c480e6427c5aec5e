// drawn_region.h: what a panel draws, for the panels cut to it where nothing composites the screen
// (there a see-through part shows black). Used by the previous-window panels and their icons.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

namespace ui {

class Panel;

// The pixels of `image` drawn scaled into `at` whose alpha is half or more; empty for a null image
// or an empty place.
QRegion opaquePixels(const QImage& image, const QRect& at);

// Without a compositing manager the panel is cut to `drawn` on the look's own opaque colour (an
// empty region shows nothing of it); with one it is whole and see-through again.
void cutToDrawnWithoutCompositor(Panel& panel, const QRegion& drawn);

}  // namespace ui
