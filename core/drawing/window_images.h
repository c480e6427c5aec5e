// window_images.h: the pictures panels are made of: captures of other applications' windows and of
// the desktop from the window server (thumbnails, previous-window panels, screenshots, editor
// backgrounds), the rounded-corner mask of panels and thumbnails, tinted template images, and small
// drawing helpers (the radius of a corner ellipse towards a point, the inverse of an animation
// curve). Stateless; any thread. Capture rectangles are in accessibility coordinates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

#include "platform/geometry.h"
#include "platform/window_server.h"

namespace MyMethod {

// Corner codes, named in screen coordinates (y up): any sum of them, or kAllCorners.
enum CornerCode : std::uint32_t {
  kCornerTopLeft = 1,      // minimum x, maximum y
  kCornerTopRight = 2,     // maximum x, maximum y
  kCornerBottomLeft = 4,   // minimum x, minimum y
  kCornerBottomRight = 8,  // maximum x, minimum y
};
inline constexpr std::uint32_t kAllCorners = ~std::uint32_t{0};

// A small image stretched to any size by keeping `capInset` points at each edge and tiling the
// middle.
struct ResizableImage {
  QImage image;
  double capInset = 0;
  bool tiling = true;
};

// (2r + 1) points square, black inside a rectangle whose chosen corners are rounded with radius r.
ResizableImage roundedRectMaskImage(std::uint32_t corners, double radius);

// The window's picture (with its visible attached windows unless `child`), or a null image. The
// captured area goes to *windowRect whenever the window's area is not empty.
QImage windowImage(platform::WindowNumber window, platform::Rect* windowRect, bool child, platform::Size nominalSize);
// The same for a window that Stage Manager may show scaled down in its strip; *thumbnail tells.
QImage windowImageInStageManger(platform::WindowNumber window, platform::Rect* windowRect, bool* thumbnail, bool child,
                                platform::Size nominalSize);
// The desktop picture of the display at `displayRect`, with the desktop icons when `icon`.
QImage desktopImageWithRect(const platform::Rect& displayRect, bool icon);
// The icon of the application a window belongs to: its file's (an application bundle's at `path`),
// else the one its running windows give (`pid`): on X11 files carry no icons.
QImage applicationIconForWindow(const std::string& path, std::int32_t pid);

// Where no compositing manager keeps whole window images, a window's picture is what the screen
// shows over it, so a panel of ours over it would be in it: every display is held as it shows now,
// before a panel maps, and the pictures are cut from it. Empty where images are kept whole.
// `ahead`: only asked for, held for the cuts alone; each picture's awaitTaken must come before the
// panel maps. With `panelFrame` as well (flipped coordinates), only what the panel will cover is
// held before its map, the rest at each picture's takeRest once the map is asked for.
std::vector<std::shared_ptr<platform::HeldScreenArea>> holdDisplayPictures(
    bool ahead = false, const platform::Rect& panelFrame = platform::rectNull());
// The part of each held display picture `rect` covers, at the density of the first display that
// shows part of it; transparent where none does and within `unseen` (areas of our own panels on
// the held screen), null when nothing of it shows. Only those parts are read.
QImage cutFromScreenPictures(const std::vector<std::shared_ptr<platform::HeldScreenArea>>& pictures,
                             const platform::Rect& rect, const std::vector<platform::Rect>& unseen = {});
// `picture` of the area `rect` with its parts within `unseen` transparent; null when they hide all
// of it.
QImage withoutUnseenParts(QImage picture, const platform::Rect& rect, const std::vector<platform::Rect>& unseen);
// `source` drawn at `size` points, at the density of `resolution` (dots per inch; empty: 72).
QImage imageDrawnAt(const QImage& source, const platform::Size& size, const platform::Size& resolution);

// Adds to `target` a copy of each size of the named image with its pixels replaced by `color`
// (their alpha kept). A name that names no image adds nothing.
void imageFillColor(QIcon& target, const QString& name, const QColor& color);

// The distance from the corner (a corner code) of the rectangle to the ellipse centred on it with
// half-axes w and h, towards the point; min(w, h) for a point straight above or below or an unknown
// corner.
double ellipseRadiusWithRect(const platform::Rect& rect, std::uint32_t corner, platform::Point point);

// The corner radius of a window's picture shown `shown` large: the window's own corner scaled with
// the picture (none for a full-screen window; unscaled while either size is unknown).
double scaledWindowCornerRadius(bool fullscreen, platform::Size window, double shownWidth, double shownHeight);

// Animation curves of the panels' fades.
enum class AnimationCurve { EaseInOut = 0, EaseIn = 1, EaseOut = 2, Linear = 3 };
double animationCurveValue(AnimationCurve curve, double progress);
// The progress (0 to 1) at which the curve reaches v, to within 0.02: a fade that starts from the
// alpha a panel has now continues from there.
float animationProgressForValue(double v, AnimationCurve curve);

}  // namespace MyMethod
