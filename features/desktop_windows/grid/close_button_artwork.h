// close_button_artwork.h: the desktop-windows cell's close-button images, drawn by name rather than
// shipped as files: "DWCloseButton", "DWCloseButtonHighlight" and their "Light", "Dark", "High" and
// "DarkHigh" looks ("DWCloseButtonHighlightDarkHigh"), and the round backing mask "DWCloseButtonMask",
// each with a size suffix "_Mini" (26 points), "_Small" (28), "_Regular" (30) or "_Large" (34).
// Drawn once at two pixels a point and kept for the life of the process. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include <QImage>

namespace desktop_windows {

// The image of that name, or a null image for a name this artwork does not know.
QImage closeButtonArtworkNamed(std::string_view name);

// The close button's side and image-name suffix for a label font size.
struct CloseButtonSize {
  double side = 0;
  std::string suffix;
};
CloseButtonSize closeButtonSizeForFontSize(double fontSize);

}  // namespace desktop_windows
