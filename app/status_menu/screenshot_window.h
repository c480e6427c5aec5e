// screenshot_window.h: how a screenshot of the frontmost window is cut from the window server's
// captures: with the shadow, the framed capture shown at the nominal capture's size; without it, the
// capture ignoring the framing shown at the size of the captured windows' bounds (or, with no
// bounds, at the nominal capture's size). Pure; any thread.
#pragma once

#include <QImage>

#include "platform/geometry.h"

namespace app {

// The full-resolution capture `full` shown at a size in points; a null image when the captures are
// missing or too small (under 3 pixels either way; the nominal one under 2).
QImage screenshotAtPointSize(const QImage& full, const QImage& nominal, const platform::Rect& bounds, bool withShadow);

}  // namespace app
