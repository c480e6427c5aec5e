#include "features/split_assist/gathering/assist_window_pictures.h"

#include <cmath>

namespace split_assist {

namespace {

using platform::Rect;

bool imagesOnScreen(const Rect& r, const std::vector<Rect>& screenRects) {
  for (const Rect& s : screenRects)
    if (!platform::rectIsEmpty(s) && platform::rectIntersectsRect(r, s)) return true;
  return false;
}

QImage imagesCapture(platform::WindowServer& server, platform::WindowNumber window, bool onScreen,
                     std::uint32_t captureOptions, std::uint32_t imageOptions) {
  QImage image;
  if (onScreen) {
    const std::vector<QImage> images = server.hwCaptureWindowList({window}, captureOptions);
    if (!images.empty()) image = images.front();
  } else {
    image = server.windowListCreateImageFromArray(platform::rectNull(), {window}, imageOptions);
  }
  // A sliver of a few pixels is no picture of a window.
  return !image.isNull() && image.width() >= 3 ? image : QImage();
}

bool imagesUsable(const Rect& r) { return r.size.width > 0 && r.size.height > 0; }

}  // namespace

AssistWindowImage assistWindowImage(platform::WindowServer& server, platform::WindowNumber window,
                                    const platform::Size& nominalSize, const std::vector<Rect>& screenRects,
                                    bool withPreview) {
  AssistWindowImage out;
  Rect bounds;
  if (server.getWindowBounds(window, bounds) != platform::CGError::Success || !imagesUsable(bounds)) return out;
  out.bounds = bounds;
  const bool onScreen = imagesOnScreen(bounds, screenRects);
  const bool nominal = nominalSize.width <= bounds.size.width || nominalSize.height <= bounds.size.height;
  const std::uint32_t plainCapture = platform::kCGSCaptureIgnoreGlobalClipShape;
  const std::uint32_t plainImage = platform::kCGWindowImageBoundsIgnoreFraming;
  const std::uint32_t nominalCapture = plainCapture | platform::kCGSCaptureNominalResolution;
  const std::uint32_t nominalImage = plainImage | platform::kCGWindowImageNominalResolution;
  if (!withPreview) {
    out.image = imagesCapture(server, window, onScreen, nominal ? nominalCapture : plainCapture,
                              nominal ? nominalImage : plainImage);
    return out;
  }
  if (nominal) {
    out.image = imagesCapture(server, window, onScreen, nominalCapture, nominalImage);
    out.preview = imagesCapture(server, window, onScreen, plainCapture, plainImage);
  } else {
    out.image = imagesCapture(server, window, onScreen, plainCapture, plainImage);
  }
  if (out.preview.isNull()) out.preview = out.image;
  return out;
}

AssistWindowImage assistWindowImageInStageManager(platform::WindowServer& server, platform::WindowNumber window,
                                                  const platform::Size& nominalSize,
                                                  const std::vector<Rect>& screenRects, bool withPreview) {
  AssistWindowImage out;
  Rect bounds;
  if (server.getWindowBounds(window, bounds) != platform::CGError::Success || !imagesUsable(bounds)) return out;
  out.bounds = bounds;
  Rect shown;
  if (server.getScreenRectForWindow(window, shown) != platform::CGError::Success || !imagesUsable(shown)) return out;
  const bool onScreen = imagesOnScreen(shown, screenRects);
  const bool sameSize = std::fabs(bounds.size.width - shown.size.width) < bounds.size.width / 10 &&
                        std::fabs(bounds.size.height - shown.size.height) < bounds.size.height / 10;
  out.reduced = !sameSize;
  const bool nominal = shown.size.width >= nominalSize.width || shown.size.height >= nominalSize.height;
  // A window shown reduced is captured as it is drawn there, not as its own window.
  const std::uint32_t plainCapture = sameSize ? platform::kCGSCaptureIgnoreGlobalClipShape : 1u;
  const std::uint32_t plainImage = sameSize ? platform::kCGWindowImageBoundsIgnoreFraming : 0u;
  const std::uint32_t nominalCapture = plainCapture | platform::kCGSCaptureNominalResolution;
  const std::uint32_t nominalImage = plainImage | platform::kCGWindowImageNominalResolution;
  if (nominal) {
    out.image = imagesCapture(server, window, onScreen, nominalCapture, nominalImage);
    if (withPreview) out.preview = imagesCapture(server, window, onScreen, plainCapture, plainImage);
  } else {
    out.image = imagesCapture(server, window, onScreen, plainCapture, plainImage);
  }
  if (withPreview && out.preview.isNull()) out.preview = out.image;
  return out;
}

}  // namespace split_assist
