// snap_bar_artwork.h: the images the snap-bar editors load by name, drawn here rather than shipped as
// files: "WOPresetAllTemplate" (a preset for all applications), "WindowOperationAllMenuItemTemplate"
// (its menu item), "EllipsisTemplate" (entries folded at the end of a snap-bar button) and
// "WOFrameTemplate" (an empty bar). Templates: black in their shape on transparency, at two pixels a
// point, drawn once and kept. Main thread only.
#pragma once

#include <QImage>
#include <string_view>

namespace preferences {

// The image of that name, or a null image for a name this artwork does not know.
QImage snapBarArtworkNamed(std::string_view name);

}  // namespace preferences
