// operation_icons.h: the operations menu's and toolbars' template images, drawn rather than shipped.
// Each is a small 16:10 display outline with the place its operation gives a window filled in,
// computed by the operation geometry itself on that tiny display, so an icon always shows what the
// operation does. The build writes them into the bundles' resources ("<icon name>.png" and
// "<icon name>@2x.png"), where the catalogue's icon look-up finds them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QImage>

#include "platform/geometry.h"

namespace WindowOperation {

// The display outline: 24 x 15 points (16:10), a 1-point stroke.
inline constexpr int kOperationIconWidth = 24;
inline constexpr int kOperationIconHeight = 15;

// The working area of the icon's display at `scale` pixels per point: the inside of the outline
// less one point all round, so a filled place never merges with the outline.
platform::Rect operationIconMarginRect(int scale);

// The filled place of an operation number in pixels at `scale` (1 or 2), or nothing for a number
// that has no place to show (customize, restore, zoom, the slim and proportional maximize forms).
// Resize numbers fill their target rectangle; the move and proportional forms fill where a
// window of a fixed size (40 percent by 50 percent, 4:3 for the proportional forms) goes.
std::optional<platform::Rect> operationIconPlace(std::uint64_t number, int scale);

// The template image of an operation number (opaque black on transparent, device pixel ratio
// `scale`); a null image when the number has no place.
QImage drawOperationIcon(std::uint64_t number, int scale);

// The preset menu's icon: the display outline with a short list of frames in it.
QImage drawPresetMenuIcon(int scale);

// Writes the 1x and 2x image of every catalogue entry with an icon name and a place, and of the
// preset menu, into `folder`; answers how many images were written, or -1 when one could not be
// written.
int writeOperationIcons(const std::string& folder);

}  // namespace WindowOperation
