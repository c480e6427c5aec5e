// list_artwork.h: the images the window list's rows load by name, drawn here rather than shipped as
// files: the favourite mark ("FavoriteIcon") and the frames around the icon of a minimised window
// or a hidden application ("WLFrameHidden", "WLFrameMinimized", "WLFrameMinimizedHidden"). White
// shapes on transparency at two pixels a point, kept for the life of the process; a tint recolours
// them. Also the list's colours for its appearance types. Main thread only.
#pragma once

#include <string_view>

#include <QColor>
#include <QImage>

namespace ui {

// The image of that name, or a null image for a name this artwork does not know.
QImage listArtworkNamed(std::string_view name);

// `image`'s shape in `color` (its alpha kept).
QImage tintedImage(const QImage& image, const QColor& color);

// The list's appearance types: 1 follows the system, 2 light, 3 dark (system-coloured); any other
// value is the list's own look (white on its dark backing).
bool isSystemColoredType(long long appearanceType);
// The text colour of the system-coloured looks for the dark flag.
QColor listLabelColor(bool dark);
QColor listSecondaryLabelColor(bool dark);
// The selected row's highlight for the type and dark flag.
QColor listSelectionColor(long long appearanceType, bool dark);

}  // namespace ui
