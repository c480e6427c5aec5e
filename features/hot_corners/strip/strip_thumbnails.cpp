#include "features/hot_corners/strip/strip_thumbnails.h"

#include <cmath>

#include "platform/platform.h"

namespace hot_corners {

namespace {

using platform::Rect;
using platform::WindowNumber;

constexpr std::uint32_t kDirectCaptureFull = platform::kCGSCaptureIgnoreGlobalClipShape;
// A window shown scaled is captured as it is drawn there.
constexpr std::uint32_t kDirectCaptureScaled = 0x1;
constexpr std::uint32_t kDirectCaptureNominal = platform::kCGSCaptureNominalResolution;

Rect thumbnailBounds(WindowNumber w) {
  Rect r;
  if (platform::windowServer().getWindowBounds(w, r) != platform::CGError::Success || platform::rectIsEmpty(r))
    return Rect();
  return r;
}

Rect thumbnailScreenRect(WindowNumber w) {
  Rect r;
  if (platform::windowServer().getScreenRectForWindow(w, r) != platform::CGError::Success || platform::rectIsEmpty(r))
    return Rect();
  return r;
}

bool thumbnailOnADisplay(const Rect& r, const std::vector<Rect>& screens) {
  for (const Rect& s : screens)
    if (!platform::rectIsEmpty(s) && platform::rectIntersectsRect(s, r)) return true;
  return false;
}

// The windows to capture: the window and its attached windows that are not transparent, in the
// server's order; each attached one handed to `attached`.
template <class Attached>
std::vector<WindowNumber> thumbnailCaptureList(WindowNumber w, bool child, Attached&& attached) {
  platform::WindowServer& ws = platform::windowServer();
  const auto associated = child ? std::vector<WindowNumber>{} : ws.copyAssociatedWindows(w);
  if (associated.size() < 2) return {w};
  std::vector<WindowNumber> list;
  for (WindowNumber a : associated) {
    if (a == 0) continue;
    double alpha = 1.0;
    ws.getWindowAlpha(a, alpha);
    if (!(alpha > 0)) continue;
    list.push_back(a);
    if (a != w) attached(a);
  }
  return list;
}

QImage thumbnailCapture(const std::vector<WindowNumber>& list, bool offScreen, bool nominal, bool scaled) {
  platform::WindowServer& ws = platform::windowServer();
  if (!offScreen) {
    std::uint32_t options = scaled ? kDirectCaptureScaled : kDirectCaptureFull;
    if (nominal) options |= kDirectCaptureNominal;
    const std::vector<QImage> images = ws.hwCaptureWindowList(list, options);
    return images.empty() ? QImage() : images.front();
  }
  std::uint32_t options = scaled ? 0u : static_cast<std::uint32_t>(platform::kCGWindowImageBoundsIgnoreFraming);
  if (nominal) options |= platform::kCGWindowImageNominalResolution;
  return ws.windowListCreateImageFromArray(platform::rectNull(), list, options);
}

}  // namespace

bool stripCaptureAtNominal(platform::Size nominal, platform::Size size) {
  return nominal.width <= size.width || nominal.height <= size.height;
}

Rect hotCornerWindowImage(QImage* image, WindowNumber window, bool child, platform::Size nominal,
                          const std::vector<Rect>& screens) {
  Rect r = thumbnailBounds(window);
  if (platform::rectIsEmpty(r)) return r;
  bool offScreen = !thumbnailOnADisplay(r, screens);
  const auto list = thumbnailCaptureList(window, child, [&](WindowNumber a) {
    const Rect b = thumbnailBounds(a);
    if (platform::rectIsEmpty(b)) return;
    r = platform::rectUnion(r, b);
    if (!offScreen && !thumbnailOnADisplay(b, screens)) offScreen = true;
  });
  QImage picture = thumbnailCapture(list, offScreen, stripCaptureAtNominal(nominal, r.size), false);
  if (picture.isNull() || picture.width() < 3) return r;
  picture.setDevicePixelRatio(picture.width() / r.size.width);
  if (image) *image = picture;
  return r;
}

Rect hotCornerWindowImageInStageManger(QImage* image, WindowNumber window, bool* thumbnail, bool child,
                                       platform::Size nominal, const std::vector<Rect>& screens) {
  Rect r = thumbnailBounds(window);
  Rect s = thumbnailScreenRect(window);
  if (platform::rectIsEmpty(r) || platform::rectIsEmpty(s)) return r;
  bool offScreen = !thumbnailOnADisplay(s, screens);
  const auto list = thumbnailCaptureList(window, child, [&](WindowNumber a) {
    const Rect b = thumbnailBounds(a);
    if (!platform::rectIsEmpty(b)) r = platform::rectUnion(r, b);
    const Rect sa = thumbnailScreenRect(a);
    if (platform::rectIsEmpty(sa)) return;
    s = platform::rectUnion(s, sa);
    if (!offScreen && !thumbnailOnADisplay(sa, screens)) offScreen = true;
  });
  const bool scaled = !(std::fabs(s.size.width - r.size.width) < 0.1 * r.size.width &&
                        std::fabs(s.size.height - r.size.height) < 0.1 * r.size.height);
  if (thumbnail) *thumbnail = scaled;
  QImage picture = thumbnailCapture(list, offScreen, stripCaptureAtNominal(nominal, s.size), scaled);
  if (picture.isNull() || picture.width() < 3) return r;
  // A window shown at full size is drawn at its on-screen size; a scaled one keeps its pixels.
  if (!scaled) picture.setDevicePixelRatio(picture.width() / s.size.width);
  if (image) *image = picture;
  return r;
}

}  // namespace hot_corners
