#include "core/drawing/window_images.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "core/displays/coordinate_flips.h"
#include "core/system/system_version.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/workspace.h"

namespace MyMethod {

using platform::Point;
using platform::Rect;
using platform::Size;
using platform::WindowNumber;

namespace {

// A quarter circle from `a` to `b` around the corner `c` (a cubic Bézier close to the arc).
void cornerArc(QPainterPath& path, QPointF a, QPointF c, QPointF b) {
  constexpr double k = 0.5522847498;
  path.lineTo(a);
  path.cubicTo(a + (c - a) * k, b + (c - b) * k, b);
}

bool onCurrentSpace(WindowNumber w) {
  return !platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent, {w}).empty();
}

Rect boundsOf(WindowNumber w) {
  Rect r;
  if (platform::windowServer().getWindowBounds(w, r) != platform::CGError::Success) return Rect();
  return r;
}

// The windows to capture with `w`: the attached ones that are visible, in the listed order.
std::vector<WindowNumber> captureList(WindowNumber w, bool child, std::vector<WindowNumber>* others) {
  platform::WindowServer& ws = platform::windowServer();
  const auto attached = child ? std::vector<WindowNumber>{} : ws.copyAssociatedWindows(w);
  if (attached.size() < 2) return {w};
  std::vector<WindowNumber> list;
  for (WindowNumber a : attached) {
    if (a == 0) continue;
    double alpha = 1.0;
    ws.getWindowAlpha(a, alpha);
    if (!(alpha > 0)) continue;
    list.push_back(a);
    if (a != w && others) others->push_back(a);
  }
  return list;
}

QImage sizedInPoints(QImage image, double pointWidth) {
  if (image.isNull() || image.width() < 3) return QImage();
  if (pointWidth > 0) image.setDevicePixelRatio(image.width() / pointWidth);
  return image;
}

}  // namespace

ResizableImage roundedRectMaskImage(std::uint32_t corners, double r) {
  const int side = static_cast<int>(std::lround(2 * r + 1));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The codes name corners with y up; the image has y down.
    p.translate(0, side);
    p.scale(1, -1);
    const double x = 0, y = 0, w = side, h = side;
    QPainterPath path;
    if (corners == kAllCorners) {
      path.addRoundedRect(QRectF(x, y, w, h), r, r);
    } else {
      path.moveTo((corners & kCornerBottomLeft) ? QPointF(x, y + r) : QPointF(x, y));
      struct Corner {
        std::uint32_t code;
        QPointF at, before, after;
      };
      const Corner order[] = {
          {kCornerBottomLeft, {x, y}, {x, y + r}, {x + r, y}},
          {kCornerBottomRight, {x + w, y}, {x + w - r, y}, {x + w, y + r}},
          {kCornerTopRight, {x + w, y + h}, {x + w, y + h - r}, {x + w - r, y + h}},
          {kCornerTopLeft, {x, y + h}, {x + r, y + h}, {x, y + h - r}},
      };
      for (const Corner& c : order) {
        if (corners & c.code) cornerArc(path, c.before, c.at, c.after);
        else path.lineTo(c.at);
      }
      path.closeSubpath();
    }
    p.fillPath(path, Qt::black);
  }
  return ResizableImage{image, r, true};
}

QImage windowImage(WindowNumber w, Rect* windowRect, bool child, Size nominal) {
  Rect area = boundsOf(w);
  if (platform::rectIsEmpty(area)) return QImage();
  std::vector<WindowNumber> others;
  const std::vector<WindowNumber> list = captureList(w, child, &others);
  for (WindowNumber a : others) {
    const Rect b = boundsOf(a);
    if (!platform::rectIsEmpty(b)) area = platform::rectUnion(area, b);
  }
  std::uint32_t options = platform::kCGWindowImageBoundsIgnoreFraming;
  // Large windows on a current space are taken at one pixel per point, which is all a thumbnail needs.
  if ((area.size.width >= nominal.width || area.size.height >= nominal.height) && onCurrentSpace(w))
    options |= platform::kCGWindowImageNominalResolution;
  QImage image = platform::windowServer().windowListCreateImageFromArray(platform::rectNull(), list, options);
  if (windowRect) *windowRect = area;
  return sizedInPoints(image, area.size.width);
}

QImage windowImageInStageManger(WindowNumber w, Rect* windowRect, bool* thumbnail, bool child, Size nominal) {
  platform::WindowServer& ws = platform::windowServer();
  Rect bounds = boundsOf(w);
  Rect screen;
  if (ws.getScreenRectForWindow(w, screen) != platform::CGError::Success) screen = Rect();
  if (platform::rectIsEmpty(bounds) || platform::rectIsEmpty(screen)) return QImage();
  std::vector<WindowNumber> others;
  const std::vector<WindowNumber> list = captureList(w, child, &others);
  for (WindowNumber a : others) {
    const Rect b = boundsOf(a);
    if (!platform::rectIsEmpty(b)) bounds = platform::rectUnion(bounds, b);
    Rect sr;
    if (ws.getScreenRectForWindow(a, sr) == platform::CGError::Success && !platform::rectIsEmpty(sr))
      screen = platform::rectUnion(screen, sr);
  }
  if (windowRect) *windowRect = bounds;
  const bool scaled = !(std::fabs(bounds.size.width - screen.size.width) < 0.1 * bounds.size.width &&
                        std::fabs(bounds.size.height - screen.size.height) < 0.1 * bounds.size.height);
  if (thumbnail) *thumbnail = scaled;
  std::uint32_t options = scaled ? 0u : static_cast<std::uint32_t>(platform::kCGWindowImageBoundsIgnoreFraming);
  if ((screen.size.width >= nominal.width || screen.size.height >= nominal.height) && onCurrentSpace(w))
    options |= platform::kCGWindowImageNominalResolution;
  QImage image = ws.windowListCreateImageFromArray(platform::rectNull(), list, options);
  if (image.isNull() || image.width() < 3) return QImage();
  // A window shown scaled in the strip is kept at the size it is captured at.
  if (!scaled && screen.size.width > 0) image.setDevicePixelRatio(image.width() / screen.size.width);
  return image;
}

std::vector<std::shared_ptr<platform::HeldScreenArea>> holdDisplayPictures(bool ahead,
                                                                           const platform::Rect& panelFrame) {
  std::vector<std::shared_ptr<platform::HeldScreenArea>> held;
  platform::WindowServer& ws = platform::windowServer();
  if (ws.windowImagesKeptWhole()) return held;
  for (const platform::ScreenInfo& s : platform::screens().screens()) {
    const platform::Rect frame = MyMethod::convertRectFlipped(s.frame);
    if (auto area = ahead ? ws.holdScreenAreaAheadForCuts(frame, panelFrame) : ws.holdScreenArea(frame))
      held.push_back(std::move(area));
  }
  return held;
}

QImage imageDrawnAt(const QImage& source, const Size& size, const Size& resolution) {
  const double scale = resolution.width > 0 ? resolution.width / 72.0 : 1.0;
  const int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
  QImage out = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  out.setDevicePixelRatio(scale);
  return out;
}

QImage withoutUnseenParts(QImage picture, const Rect& rect, const std::vector<Rect>& unseen) {
  if (picture.isNull() || platform::rectIsEmpty(rect)) return picture;
  std::vector<Rect> hidden;
  for (const Rect& u : unseen) {
    const Rect in = platform::rectIntersection(u, rect);
    if (platform::rectIsEmpty(in)) continue;
    if (in == rect) return {};
    hidden.push_back(in);
  }
  if (hidden.empty()) return picture;
  const double ratio = picture.devicePixelRatio();
  if (picture.format() != QImage::Format_ARGB32_Premultiplied)
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // Painted in pixels, whatever the picture's density.
  picture.setDevicePixelRatio(1);
  const double sx = picture.width() / rect.size.width, sy = picture.height() / rect.size.height;
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  for (const Rect& h : hidden)
    painter.fillRect(QRectF((h.origin.x - rect.origin.x) * sx, (h.origin.y - rect.origin.y) * sy, h.size.width * sx,
                            h.size.height * sy),
                     Qt::transparent);
  painter.end();
  picture.setDevicePixelRatio(ratio);
  return picture;
}

QImage cutFromScreenPictures(const std::vector<std::shared_ptr<platform::HeldScreenArea>>& pictures, const Rect& rect,
                             const std::vector<Rect>& unseen) {
  if (platform::rectIsEmpty(rect)) return {};
  std::vector<std::pair<Rect, QImage>> parts;
  double scale = 0;
  for (const auto& held : pictures) {
    if (!held) continue;
    const Rect shown = platform::rectIntersection(held->bounds(), rect);
    if (platform::rectIsEmpty(shown)) continue;
    QImage part = held->read(shown);
    if (part.isNull()) continue;
    if (scale <= 0) scale = part.width() / shown.size.width;
    parts.emplace_back(shown, std::move(part));
  }
  if (scale <= 0) return {};
  // The common case, one display holding the whole window: its part is the picture.
  if (parts.size() == 1 && parts.front().first == rect) {
    QImage only = std::move(parts.front().second);
    only.setDevicePixelRatio(scale);
    return withoutUnseenParts(std::move(only), rect, unseen);
  }
  QImage out(std::max(1, static_cast<int>(std::lround(rect.size.width * scale))),
             std::max(1, static_cast<int>(std::lround(rect.size.height * scale))), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  for (const auto& [shown, part] : parts)
    painter.drawImage(QRectF((shown.origin.x - rect.origin.x) * scale, (shown.origin.y - rect.origin.y) * scale,
                             shown.size.width * scale, shown.size.height * scale),
                      part);
  painter.end();
  out.setDevicePixelRatio(scale);
  return withoutUnseenParts(std::move(out), rect, unseen);
}

QImage desktopImageWithRect(const Rect& d, bool icon) {
  constexpr int kIconLayer = std::numeric_limits<std::int32_t>::min() + 45;
  constexpr int kPictureLayer = std::numeric_limits<std::int32_t>::min() + 24;
  platform::WindowServer& ws = platform::windowServer();
  const auto list = ws.windowListCopyWindowInfo(platform::kCGWindowListOptionOnScreenOnly, 0);
  WindowNumber iconWindow = 0, pictureWindow = 0;
  for (auto it = list.rbegin(); it != list.rend() && !(iconWindow && pictureWindow); ++it) {
    const platform::WindowInfo& w = *it;
    if (w.number == 0 || w.ownerName.empty()) continue;
    const Rect& b = w.bounds;
    if (!(std::fabs(b.origin.x - d.origin.x) < 1 && std::fabs(b.origin.y - d.origin.y) < 1 &&
          std::fabs(b.size.width - d.size.width) < 1 && std::fabs(b.size.height - d.size.height) < 1))
      continue;
    if (w.layer == kIconLayer && w.ownerName == "Finder") iconWindow = w.number;
    if (w.layer == kPictureLayer && w.ownerName == "Dock") pictureWindow = w.number;
  }
  QImage image;
  if (iconWindow && pictureWindow) {
    const std::vector<WindowNumber> windows =
        icon ? std::vector<WindowNumber>{iconWindow, pictureWindow} : std::vector<WindowNumber>{pictureWindow};
    image = ws.windowListCreateImageFromArray(d, windows, platform::kCGWindowImageDefault);
  } else if (pictureWindow) {
    image = ws.windowListCreateImage(d, platform::kCGWindowListOptionIncludingWindow, pictureWindow,
                                     platform::kCGWindowImageDefault);
  } else if (iconWindow) {
    const std::uint32_t options =
        platform::kCGWindowListOptionOnScreenBelowWindow | (icon ? platform::kCGWindowListOptionIncludingWindow : 0u);
    image = ws.windowListCreateImage(d, options, iconWindow, platform::kCGWindowImageDefault);
  } else {
    return QImage();
  }
  return sizedInPoints(image, d.size.width);
}

void imageFillColor(QIcon& target, const QString& name, const QColor& color) {
  const QIcon source(name);
  for (const QSize& size : source.availableSizes()) {
    QImage image = source.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    p.end();
    target.addPixmap(QPixmap::fromImage(image));
  }
}

double scaledWindowCornerRadius(bool fullscreen, platform::Size window, double shownWidth, double shownHeight) {
  if (fullscreen) return 0;
  const double r = roundedCornerRadius();
  if (window.width > 0 && window.height > 0 && shownWidth > 0 && shownHeight > 0 &&
      (window.width != shownWidth || window.height != shownHeight))
    return r / std::min(window.width / shownWidth, window.height / shownHeight);
  return r;
}

double ellipseRadiusWithRect(const Rect& rect, std::uint32_t corner, Point point) {
  const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  const double fallback = std::min(w, h);
  double cx = 0, cy = 0;
  switch (corner) {
    case kCornerTopLeft: cx = x, cy = y + h; break;
    case kCornerTopRight: cx = x + w, cy = y + h; break;
    case kCornerBottomLeft: cx = x, cy = y; break;
    case kCornerBottomRight: cx = x + w, cy = y; break;
    default: return fallback;
  }
  if (point.x == cx) return fallback;
  const float m = std::fabs(static_cast<float>((point.y - cy) / (point.x - cx)));
  if (std::isnan(m)) return fallback;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  return std::sqrt(fw * fw * fh * fh * (1 + m * m) / (fh * fh + m * m * fw * fw));
}

double animationCurveValue(AnimationCurve curve, double t) {
  switch (curve) {
    case AnimationCurve::EaseInOut: return QEasingCurve(QEasingCurve::InOutSine).valueForProgress(t);
    case AnimationCurve::EaseIn: return QEasingCurve(QEasingCurve::InQuad).valueForProgress(t);
    case AnimationCurve::EaseOut: return QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
    case AnimationCurve::Linear: break;
  }
  return t;
}

float animationProgressForValue(double v, AnimationCurve curve) {
  if (v <= 0) return 0;
  if (v >= 1) return 1;
  int i = 1;
  for (; i <= 5; ++i)
    if (animationCurveValue(curve, i / 5.0f) >= v) break;
  if (i > 5) return 0;
  for (int j = 1; j <= 9; ++j) {
    const float p = (i - 1) / 5.0f + j / 50.0f;
    if (animationCurveValue(curve, p) >= v) return p;
  }
  return i / 5.0f;
}

QImage applicationIconForWindow(const std::string& path, std::int32_t pid) {
  QImage icon = path.empty() ? QImage() : platform::workspace().iconForFile(path);
  if (icon.isNull() && pid > 0) icon = platform::workspace().applicationIcon(pid);
  return icon;
}

}  // namespace MyMethod
