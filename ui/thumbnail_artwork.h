// thumbnail_artwork.h: the images the thumbnail widgets load by name, drawn here rather than shipped
// as files: the status badge's glyphs ("WindowStatusHidden_Regular" ... "WindowStatusOtherDisplay_Large")
// and masks ("WindowStatusCircleMask_Mini" ...), and the resizable marks ("WindowOperationResizable",
// "WindowOperationNotResizableDarkHigh", ...). Each is drawn once, at two pixels a point (its device
// pixel ratio 2), and kept for the life of the process. Main thread only.
#pragma once

#include <string_view>

#include <QImage>

namespace ui {

// The image of that name, or a null image for a name this artwork does not know. Glyphs are white
// (a tint recolours them), masks opaque black in their shape, the resizable marks in their colours.
QImage thumbnailArtworkNamed(std::string_view name);

}  // namespace ui
