#include "ui/layer_view.h"
#include "ui/font_hash.h"
#include "ui/pixels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextLayout>

namespace ui {

namespace {

QPainterPath roundedBounds(const QRectF& bounds, double radius) {
  QPainterPath p;
  const double r = std::min({radius, bounds.width() / 2, bounds.height() / 2});
  if (r > 0) p.addRoundedRect(bounds, r, r);
  else p.addRect(bounds);
  return p;
}

QRectF imageRect(const QRectF& bounds, QSizeF image, ImageGravity gravity) {
  switch (gravity) {
    case ImageGravity::Resize: return bounds;
    case ImageGravity::ResizeAspect: {
      if (image.isEmpty()) return bounds;
      const QSizeF fitted = image.scaled(bounds.size(), Qt::KeepAspectRatio);
      return QRectF(bounds.center().x() - fitted.width() / 2, bounds.center().y() - fitted.height() / 2, fitted.width(),
                    fitted.height());
    }
    case ImageGravity::Center:
      return QRectF(bounds.center().x() - image.width() / 2, bounds.center().y() - image.height() / 2, image.width(),
                    image.height());
  }
  return bounds;
}

// A blur approximated by growing outlines, each adding an equal share of the opacity.
void paintShadowDirect(QPainter& painter, const QRectF& bounds, double radius, int steps, double opacity,
                       QPointF offset) {
  QColor shade(0, 0, 0);
  shade.setAlphaF(static_cast<float>(opacity / (steps + 1)));
  for (int k = 0; k <= steps; ++k)
    painter.fillPath(roundedBounds(bounds.adjusted(-k, -k, k, k), radius + k).translated(offset), shade);
}

// The shadow of a small rounded square, kept per corner radius, blur and opacity, and stretched
// over a layer's edges: a few small blits a paint instead of large path fills. The middle is left
// out: the layer itself covers it.
void paintShadow(QPainter& painter, const Layer& layer, const QRectF& bounds) {
  const int steps = std::clamp(toPixelCeil(layer.shadowRadius()), 0, 8);
  const double radius = std::round(std::min(layer.cornerRadius(), 32.0) * 2) / 2;
  const double m = steps + std::ceil(radius) + 1;  // a corner tile's size
  const QRectF drawn = bounds.adjusted(-steps, -steps, steps, steps).translated(layer.shadowOffset());
  if (drawn.width() < 2 * m + 1 || drawn.height() < 2 * m + 1) {
    paintShadowDirect(painter, bounds, layer.cornerRadius(), steps, layer.shadowOpacity(), layer.shadowOffset());
    return;
  }
  struct ShadowTileKey {
    double radius;
    int steps;
    int alpha;
    bool operator<(const ShadowTileKey& o) const {
      return std::tie(radius, steps, alpha) < std::tie(o.radius, o.steps, o.alpha);
    }
  };
  static std::map<ShadowTileKey, QImage> tiles;
  const ShadowTileKey key{radius, steps, static_cast<int>(std::lround(layer.shadowOpacity() * 1000))};
  QImage& tile = tiles[key];
  const double n = 2 * m + 1;
  if (tile.isNull()) {
    tile = QImage(toPixel(n * 2), toPixel(n * 2), QImage::Format_ARGB32_Premultiplied);
    tile.setDevicePixelRatio(2);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing, true);
    paintShadowDirect(p, QRectF(steps, steps, n - 2 * steps, n - 2 * steps), radius, steps, layer.shadowOpacity(),
                      QPointF());
  }
  // Source rectangles in the tile's pixels, destinations in points.
  const double px = 2, e = m * px, c = 1 * px;  // corner and the one-point middle strip
  const double midW = drawn.width() - 2 * m, midH = drawn.height() - 2 * m;
  const double l = drawn.left(), t = drawn.top(), r = drawn.right() - m, b = drawn.bottom() - m;
  painter.drawImage(QRectF(l, t, m, m), tile, QRectF(0, 0, e, e));
  painter.drawImage(QRectF(r, t, m, m), tile, QRectF(e + c, 0, e, e));
  painter.drawImage(QRectF(l, b, m, m), tile, QRectF(0, e + c, e, e));
  painter.drawImage(QRectF(r, b, m, m), tile, QRectF(e + c, e + c, e, e));
  painter.drawImage(QRectF(l + m, t, midW, m), tile, QRectF(e, 0, c, e));
  painter.drawImage(QRectF(l + m, b, midW, m), tile, QRectF(e, e + c, c, e));
  painter.drawImage(QRectF(l, t + m, m, midH), tile, QRectF(0, e, e, c));
  painter.drawImage(QRectF(r, t + m, m, midH), tile, QRectF(e + c, e, e, c));
}

// ---- shortcuts: what a changed layer tree repaints as blits of kept pixels instead of large
// anti-aliased fills, image draws through rounded clips and stretched shadow pieces. Each kept
// piece is painted by the same calls as the direct drawing, at the same scale and sub-pixel offset.

bool gPaintShortcuts = true;

// What the painter's layers above this one do: while one of them animates, sizes and offsets
// change every frame and nothing kept would be used twice.
struct LayerPaintContext {
  bool animating = false;
};

void paintLayerIn(QPainter& painter, const Layer& layer, LayerPaintContext context);

// Where the painter puts a layer's origin on the device, when its transform is a uniform scale and
// a shift: the whole pixel and the sub-pixel rest.
struct DevicePlacement {
  bool ok = false;
  double scale = 1;
  double ratio = 1;  // the device's pixels per logical unit
  QPoint whole;
  QPointF phase;
};

DevicePlacement devicePlacement(const QPainter& painter) {
  DevicePlacement d;
  const QTransform device = painter.deviceTransform();
  if (device.type() > QTransform::TxScale || !(device.m11() > 0) || device.m11() != device.m22()) return d;
  const QPointF origin = device.map(QPointF(0, 0));
  // Far-off or non-finite origins cannot become whole pixels.
  if (!(std::abs(origin.x()) < 1e7 && std::abs(origin.y()) < 1e7)) return d;
  d.ok = true;
  d.scale = device.m11();
  d.ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
  const QPointF whole(std::floor(origin.x()), std::floor(origin.y()));
  d.whole = whole.toPoint();
  d.phase = origin - whole;
  return d;
}

// The whole device pixels an extent (in the layer's points) touches, from the layer's whole-pixel
// origin; empty when too large to keep or not finite.
QRect pixelsTouched(const QRectF& extent, const DevicePlacement& d) {
  const double l = std::floor(extent.left() * d.scale + d.phase.x());
  const double t = std::floor(extent.top() * d.scale + d.phase.y());
  const double r = std::ceil(extent.right() * d.scale + d.phase.x());
  const double b = std::ceil(extent.bottom() * d.scale + d.phase.y());
  if (!(r - l > 0 && b - t > 0 && r - l <= 8192 && b - t <= 8192 && std::abs(l) < 1e6 && std::abs(t) < 1e6)) return {};
  return QRect(toPixel(l), toPixel(t), toPixel(r - l), toPixel(b - t));
}

// Paints `draw` (in the layer's points) into a transparent image of those pixels, at the
// placement's scale and sub-pixel offset.
template <typename Draw>
QImage paintPixels(const QRect& pixels, const DevicePlacement& d, Draw&& draw) {
  QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.translate(d.phase - QPointF(pixels.topLeft()));
    p.scale(d.scale, d.scale);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    draw(p);
  }
  image.setDevicePixelRatio(d.ratio);
  return image;
}

// Draws kept pixels 1:1 with their top left at a whole device pixel: all of them (their ratio is the
// device's), or `part` of them (in pixels, whatever their ratio).
void blitPixels(QPainter& painter, const QImage& image, QPoint devicePixel, double ratio, const QRect& part = {}) {
  painter.save();
  painter.resetTransform();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Without a transform of its own the painter still carries the device's ratio and, for a widget
  // inside a window, the widget's place in the window's pixels: the blit goes through both.
  const QTransform toPainter = painter.deviceTransform().inverted();
  const QPointF at = toPainter.map(QPointF(devicePixel));
  const auto draw = [&] {
    if (part.isEmpty()) painter.drawImage(at, image);
    else painter.drawImage(QRectF(at, QSizeF(part.size()) / ratio), image, QRectF(part));
  };
  // A shaped window (rounded, where nothing composites) clips its paints to its outline's many
  // rectangles, and Qt draws through such a clip span by span over its thread pool: within one
  // rectangle at a time the blit is a plain copy.
  // Only on whole device pixels, where each rectangle's clip is exact and no seam shows.
  const QTransform& device = painter.deviceTransform();
  const bool onWholePixels = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
                             device.dy() == std::floor(device.dy());
  const QRegion outline = !onWholePixels || painter.hasClipping() || !painter.paintEngine()
                              ? QRegion()
                              : painter.paintEngine()->systemClip();
  if (outline.rectCount() > 1) {
    const QPoint offset(toPixel(device.dx()), toPixel(device.dy()));
    const QRegion reached = outline & QRect(devicePixel, part.isEmpty() ? image.size() : part.size());
    for (const QRect& piece : reached) {
      painter.setClipRect(piece.translated(-offset), Qt::ReplaceClip);
      draw();
    }
  } else {
    draw();
  }
  painter.restore();
}

// The part of a layer drawn beneath its content (shadow, then background) and above it (border),
// or a whole sublayer as painted under its superlayer's rounded clip (Finished).
enum class DecorationPart { Beneath, Above, Finished };

void paintBorderRing(QPainter& painter, const Layer& layer, const QRectF& bounds) {
  // The border lies inside the bounds, as a layer's border does: the ring between the outline and
  // the outline inset by the width, filled (far cheaper than stroking a rounded path).
  const double w = layer.borderWidth();
  QPainterPath ring = roundedBounds(bounds, layer.cornerRadius());
  const QRectF inner = bounds.adjusted(w, w, -w, -w);
  if (inner.isValid()) ring.addPath(roundedBounds(inner, std::max(0.0, layer.cornerRadius() - w)));
  ring.setFillRule(Qt::OddEvenFill);
  painter.fillPath(ring, layer.borderColor());
}

// Decorations are kept for the whole process by everything that shapes their pixels, so items
// of one size and look share them; the least recently used go beyond a budget.
struct DecorationKey {
  DecorationPart part;
  double width, height, radius, scale, ratio, phaseX, phaseY;
  quint64 colour;
  double borderWidth;
  bool masks;
  double shadowOpacity, shadowRadius, shadowX, shadowY;
  // A finished sublayer's image, its place and its gravity in the superlayer, and the superlayer's
  // rounded bounds that clip it.
  qint64 imageKey;
  double x, y, superWidth, superHeight, superRadius;
  int gravity;
  bool operator==(const DecorationKey&) const = default;
};

// A decoration's pixels, or, when its middle is wholly transparent (a ring, a shadow around an
// empty middle), only the four strips around that middle: the same blit without holding or
// blending the empty pixels.
struct KeptDecoration {
  DecorationKey key;
  std::vector<std::pair<QPoint, QImage>> pieces;  // from the decoration's top left pixel
  QPoint origin;
  quint64 lastUse = 0;
  qsizetype bytes() const {
    qsizetype n = 0;
    for (const auto& piece : pieces) n += piece.second.sizeInBytes();
    return n;
  }
};

// Splits painted pixels around a transparent middle `inset` pixels in from every edge, when there
// is one.
std::vector<std::pair<QPoint, QImage>> decorationPieces(const QImage& pixels, int inset) {
  const int w = pixels.width(), h = pixels.height();
  const QRect middle(inset, inset, w - 2 * inset, h - 2 * inset);
  if (inset < 0 || middle.width() < 8 || middle.height() < 8) return {{QPoint(), pixels}};
  for (int y = middle.top(); y <= middle.bottom(); ++y) {
    const auto* row = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
    for (int x = middle.left(); x <= middle.right(); ++x)
      if (row[x] != 0) return {{QPoint(), pixels}};
  }
  const QRect strips[] = {QRect(0, 0, w, inset), QRect(0, h - inset, w, inset), QRect(0, inset, inset, middle.height()),
                          QRect(w - inset, inset, inset, middle.height())};
  std::vector<std::pair<QPoint, QImage>> pieces;
  for (const QRect& strip : strips) {
    if (strip.isEmpty()) continue;
    QImage piece = pixels.copy(strip);
    piece.setDevicePixelRatio(pixels.devicePixelRatio());
    pieces.emplace_back(strip.topLeft(), std::move(piece));
  }
  return pieces;
}

constexpr qsizetype kKeptDecorationBytes = qsizetype(32) << 20;
// Larger pieces (8 MB) are painted directly rather than held.
constexpr qint64 kMostKeptPixels = qint64(1) << 21;

bool worthKeeping(const QRect& pixels) {
  return !pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= kMostKeptPixels;
}

std::vector<KeptDecoration>& keptDecorations() {
  static std::vector<KeptDecoration> kept;
  return kept;
}

// Drops the least recently used kept decorations until the rest hold at most `budget` bytes.
void dropOldestDecorationsBeyond(qsizetype budget) {
  auto& kept = keptDecorations();
  qsizetype bytes = keptDecorationBytes();
  while (bytes > budget && !kept.empty()) {
    auto oldest = std::min_element(kept.begin(), kept.end(), [](const KeptDecoration& a, const KeptDecoration& b) {
      return a.lastUse < b.lastUse;
    });
    bytes -= oldest->bytes();
    kept.erase(oldest);
  }
}

// What every kept picture of a layer depends on: its size, its corners and its place on the device.
DecorationKey placedKey(DecorationPart part, const Layer& layer, const QSizeF& size, const DevicePlacement& d) {
  DecorationKey k{};
  k.part = part;
  k.width = size.width();
  k.height = size.height();
  k.radius = layer.cornerRadius();
  k.scale = d.scale;
  k.ratio = d.ratio;
  k.phaseX = d.phase.x();
  k.phaseY = d.phase.y();
  k.masks = layer.masksToBounds();
  return k;
}

DecorationKey decorationKey(DecorationPart part, const Layer& layer, const QRectF& bounds, const DevicePlacement& d) {
  DecorationKey k = placedKey(part, layer, bounds.size(), d);
  if (part == DecorationPart::Beneath) {
    k.colour = layer.backgroundColor().alpha() > 0 ? quint64(layer.backgroundColor().rgba64()) : 0;
    k.shadowOpacity = layer.shadowOpacity();
    if (k.shadowOpacity > 0) {
      k.shadowRadius = layer.shadowRadius();
      k.shadowX = layer.shadowOffset().x();
      k.shadowY = layer.shadowOffset().y();
    }
  } else {
    k.colour = quint64(layer.borderColor().rgba64());
    k.borderWidth = layer.borderWidth();
  }
  return k;
}

int shadowSteps(const Layer& layer) { return std::clamp(toPixelCeil(layer.shadowRadius()), 0, 8); }

// Blits the kept decoration, painting it first when none fits. False when it cannot be kept.
bool blitDecoration(QPainter& painter, DecorationPart part, const Layer& layer, const QRectF& bounds,
                    const DevicePlacement& d) {
  static quint64 uses = 0;
  const DecorationKey key = decorationKey(part, layer, bounds, d);
  auto& kept = keptDecorations();
  auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptDecoration& k) { return k.key == key; });
  if (it == kept.end()) {
    QRectF extent = bounds;
    if (part == DecorationPart::Beneath && layer.shadowOpacity() > 0) {
      const double s = shadowSteps(layer) + 1;
      extent |= bounds.adjusted(-s, -s, s, s).translated(layer.shadowOffset());
    }
    const QRect pixels = pixelsTouched(extent, d);
    if (!worthKeeping(pixels)) return false;
    KeptDecoration made{key, {}, pixels.topLeft(), 0};
    const QPainterPath outline = roundedBounds(bounds, layer.cornerRadius());
    const QImage painted = paintPixels(pixels, d, [&](QPainter& p) {
      if (part == DecorationPart::Beneath && layer.shadowOpacity() > 0) paintShadow(p, layer, bounds);
      if (layer.masksToBounds()) p.setClipPath(outline, Qt::IntersectClip);
      if (part == DecorationPart::Beneath) {
        if (layer.backgroundColor().alpha() > 0) p.fillPath(outline, layer.backgroundColor());
      } else {
        paintBorderRing(p, layer, bounds);
      }
    });
    // Everything drawn lies within the corners, the border and the shadow's reach of the edges.
    const double reach =
        layer.cornerRadius() + (part == DecorationPart::Above ? layer.borderWidth() : 0) +
        (part == DecorationPart::Beneath && layer.shadowOpacity() > 0
             ? 2 * (shadowSteps(layer) + 1) + std::abs(layer.shadowOffset().x()) + std::abs(layer.shadowOffset().y())
             : 0) +
        2;
    made.pieces = decorationPieces(painted, toPixelCeil(std::min(reach, 4096.0) * d.scale));
    dropOldestDecorationsBeyond(kKeptDecorationBytes - made.bytes());
    kept.push_back(std::move(made));
    it = kept.end() - 1;
  }
  it->lastUse = ++uses;
  for (const auto& [at, piece] : it->pieces) blitPixels(painter, piece, d.whole + it->origin + at, d.ratio);
  return true;
}

// An image layer that exactly covers its superlayer's rounded bounds and draws nothing else: it
// can be painted as its image kept already clipped to those bounds (also while it fades).
bool paintsAsMaskedImage(const Layer& s, const QRectF& superBounds, const DevicePlacement& d) {
  return s.kind() == LayerKind::Image && !s.isHidden() && !s.image().isNull() && s.sublayers().empty() &&
         s.animatesOnly(LayerAnimation::Property::Opacity) && !s.shouldRasterize() && !s.masksToBounds() &&
         s.gravity() == ImageGravity::Resize && s.backgroundColor().alpha() == 0 &&
         !(s.borderWidth() > 0 && s.borderColor().alpha() > 0) && s.shadowOpacity() <= 0 &&
         s.transform().isIdentity() && s.frame() == superBounds && worthKeeping(pixelsTouched(superBounds, d));
}

// Draws `s`'s image clipped to `outline` from kept pixels, at `opacity` times the painter's.
void paintMaskedImage(QPainter& painter, const Layer& s, const QPainterPath& outline, double radius,
                      const QRectF& bounds, const DevicePlacement& d, double opacity) {
  if (opacity <= 0) return;
  const QImage& source = s.image();
  Layer::MaskedImageCache& cache = s.maskedImageCache();
  if (cache.image.isNull() || cache.sourceKey != source.cacheKey() || cache.radius != radius ||
      cache.scale != d.scale || cache.ratio != d.ratio || cache.size != bounds.size() || cache.phase != d.phase) {
    const QRect pixels = pixelsTouched(bounds, d);
    const auto clipped = [&](QPainter& p) {
      p.setClipPath(outline, Qt::IntersectClip);
      p.drawImage(bounds, source);
    };
    // On whole pixels at the image's own size the clip changes only the rows of the rounded
    // corners: only those are kept, instead of a second copy of the image.
    const double r = std::min({radius, bounds.width() / 2, bounds.height() / 2});
    const int band = toPixelCeil(std::max(0.0, r) * d.scale) + 1;
    const bool onPixels = d.phase.isNull() && pixels.topLeft().isNull() &&
                          QSizeF(pixels.size()) == bounds.size() * d.scale && source.size() == pixels.size() &&
                          2 * band < pixels.height();
    cache = {};
    if (onPixels) {
      cache.band = band;
      cache.image = paintPixels(QRect(0, 0, pixels.width(), band), d, clipped);
      cache.bottom = paintPixels(QRect(0, pixels.height() - band, pixels.width(), band), d, clipped);
    } else {
      cache.image = paintPixels(pixels, d, clipped);
    }
    cache.sourceKey = source.cacheKey();
    cache.radius = radius;
    cache.scale = d.scale;
    cache.ratio = d.ratio;
    cache.size = bounds.size();
    cache.phase = d.phase;
    cache.origin = pixels.topLeft();
  }
  const double was = painter.opacity();
  painter.setOpacity(was * opacity);
  const QPoint at = d.whole + cache.origin;
  if (cache.band > 0) {
    const int w = source.width(), h = source.height(), band = cache.band;
    blitPixels(painter, cache.image, at, d.ratio);
    blitPixels(painter, source, at + QPoint(0, band), d.ratio, QRect(0, band, w, h - 2 * band));
    blitPixels(painter, cache.bottom, at + QPoint(0, h - band), d.ratio);
  } else {
    blitPixels(painter, cache.image, at, d.ratio);
  }
  painter.setOpacity(was);
}

// ---- text: a text layer's line laid out (itemized, shaped, measured) once and kept between
// paints, keyed by what the layout depends on, then drawn where and as the painter's own
// `drawText(rect, alignment, text)` would draw it. Laying a line out costs more than drawing its
// cached glyphs; a list shows the same titles opening after opening.

// Left to right only (keepsTextLayout).
struct TextLayoutKey {
  QString text;
  QFont font;
  bool operator==(const TextLayoutKey& o) const { return text == o.text && font == o.font; }
};

size_t qHash(const TextLayoutKey& k, size_t seed = 0) { return quickFontHash(k.font, qHash(k.text, seed)); }

struct KeptTextLayout {
  QTextLayout layout;
  double width = 0, height = 0;
};

QCache<TextLayoutKey, KeptTextLayout>& keptTextLayouts() {
  static QCache<TextLayoutKey, KeptTextLayout> kept(kKeptTextLayoutCharacters);
  return kept;
}

// What the kept line cannot stand for: line breaks and tabs (more lines, tab stops), text that may
// run right to left (its trailing spaces move the line), decorations drawn after the line.
bool keepsTextLayout(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
  if (text.isEmpty() || font.underline() || font.overline() || font.strikeOut()) return false;
  if (direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && text.isRightToLeft())) return false;
  for (const QChar c : text)
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0x9c) || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      return false;
  return true;
}

const KeptTextLayout* keptTextLayout(const QString& text, const QFont& font) {
  auto& kept = keptTextLayouts();
  TextLayoutKey key{text, font};
  if (KeptTextLayout* k = kept.object(key)) return k;
  auto made = std::make_unique<KeptTextLayout>();
  QTextLayout& layout = made->layout;
  layout.setText(text);
  layout.setFont(font);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);  // the line is placed by the caller
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) {
    line.setLineWidth(0x01000000);  // unbounded, as for a line that does not wrap
    line.setPosition(QPointF(0, 0));
  }
  const bool oneLine = line.isValid() && !layout.createLine().isValid();
  layout.endLayout();
  if (!oneLine) return nullptr;
  made->width = line.naturalTextWidth();
  made->height = line.ascent() + line.descent();  // unrounded, as the painter centres it
  KeptTextLayout* k = made.get();
  if (!kept.insert(std::move(key), made.release(), std::max<qsizetype>(text.size(), 1))) return nullptr;
  return k;
}

void drawLayerText(QPainter& painter, const QRectF& r, Qt::Alignment alignment, const QString& text) {
  const QFont font = painter.font();
  const Qt::LayoutDirection direction = painter.layoutDirection();
  // A kept line runs left to right, which a painter's automatic direction lays out the same: one
  // line serves both (a panel's picture rendered before its map paints with the one, the shown
  // panel with the other).
  const KeptTextLayout* kept =
      gPaintShortcuts && keepsTextLayout(text, font, direction) ? keptTextLayout(text, font) : nullptr;
  if (!kept) {
    painter.drawText(r, static_cast<int>(alignment), text);
    return;
  }
  // Left to right only here: leading is left, trailing right.
  const int tf = static_cast<int>(alignment);
  const QTextLine line = kept->layout.lineAt(0);
  double yoff = 0, xoff = 0;
  if (tf & Qt::AlignBottom) yoff = r.height() - kept->height;
  else if (tf & Qt::AlignVCenter) yoff = (r.height() - kept->height) / 2;
  if (tf & Qt::AlignRight) xoff = r.width() - kept->width;
  else if (tf & Qt::AlignHCenter) xoff = (r.width() - kept->width) / 2;
  const QRectF bounds(r.x() + xoff, r.y() + yoff, kept->width, kept->height);
  const bool clip = !(tf & Qt::TextDontClip) && !r.contains(bounds);
  if (clip) {
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
  }
  const double advance = line.horizontalAdvance();
  double lineX = 0;
  if (tf & Qt::AlignRight) lineX = r.width() - advance;
  else if (tf & Qt::AlignHCenter) lineX = (r.width() - advance) / 2;
  line.draw(&painter, QPointF(r.x() + lineX, r.y() + yoff));
  if (clip) painter.restore();
}

// Where a layer (and what it does not clip of its sublayers) may put pixels, in its superlayer's
// points, from its presentation values.
QRectF paintedExtent(const Layer& layer) {
  const QRectF frame = layer.presentationFrame();
  const QRectF bounds(QPointF(0, 0), frame.size());
  QRectF e = bounds;
  if (layer.kind() == LayerKind::Shape && !layer.path().isEmpty()) {
    const double m = 2 * layer.lineWidth() + 1;  // a stroke's half width, joins and mitres
    e |= layer.path().controlPointRect().adjusted(-m, -m, m, m);
  }
  if (layer.kind() == LayerKind::Image && !layer.image().isNull())
    e |= imageRect(bounds, layer.image().deviceIndependentSize(), layer.gravity());
  if (const QImage* former = layer.presentationFormerImage(); former && !former->isNull())
    e |= imageRect(bounds, former->deviceIndependentSize(), layer.gravity());
  if (layer.shadowOpacity() > 0) {
    const double s = shadowSteps(layer) + 1;
    e |= bounds.adjusted(-s, -s, s, s).translated(layer.shadowOffset());
  }
  if (!layer.masksToBounds())
    for (const auto& s : layer.sublayers())
      if (!s->isHidden()) e |= paintedExtent(*s);
  const LayerTransform t = layer.presentationTransform();
  if (!t.isIdentity()) {
    QTransform m;
    m.translate(bounds.center().x() + t.dx, bounds.center().y() + t.dy);
    m.scale(t.scale, t.scale);
    m.translate(-bounds.center().x(), -bounds.center().y());
    e = m.mapRect(e);
  }
  return e.translated(frame.topLeft());
}

// True when every device pixel `extent` touches lies wholly inside the rounded bounds, where a
// rounded clip lets everything through unchanged.
bool insideRoundedBounds(const QRectF& extent, const QRectF& bounds, double radius, double pixel) {
  const QRectF touched = extent.adjusted(-pixel, -pixel, pixel, pixel);
  if (!bounds.contains(touched)) return false;
  const double r = std::min({radius, bounds.width() / 2, bounds.height() / 2});
  if (r <= 0) return true;
  // The rounded bounds are convex: the rectangle is inside when its corners are. A pixel's width
  // of room covers the curve's flattening.
  for (const QPointF q : {touched.topLeft(), touched.topRight(), touched.bottomLeft(), touched.bottomRight()}) {
    const double cx = std::clamp(q.x(), bounds.left() + r, bounds.right() - r);
    const double cy = std::clamp(q.y(), bounds.top() + r, bounds.bottom() - r);
    const double dist = std::hypot(q.x() - cx, q.y() - cy);
    if (dist > 0 && dist > r - pixel) return false;
  }
  return true;
}

// A leaf image layer drawn with a shadow (a cell's application icon) at full opacity: kept
// finished, its shadow, its image and its superlayer's rounded clip together, it is one blit of
// the same pixels, the same icon in the same place opening after opening. Under a partial opacity
// its parts blend one by one, which a kept whole would not match.
bool paintsAsFinishedPicture(const Layer& s, double opacity) {
  return opacity >= 1 && s.kind() == LayerKind::Image && !s.image().isNull() && s.sublayers().empty() &&
         !s.isAnimating() && s.shadowOpacity() > 0 && !s.shouldRasterize() && s.transform().isIdentity() &&
         !s.presentationFormerImage() && s.backgroundColor().alpha() == 0 &&
         !(s.borderWidth() > 0 && s.borderColor().alpha() > 0);
}

// Blits the finished sublayer `s` of a layer of rounded bounds `superBounds` (clipped to `outline`
// where `clip`), painting it first when none fits. False when it cannot be kept.
bool blitFinishedSublayer(QPainter& painter, const Layer& s, const QPainterPath& outline, const QRectF& superBounds,
                          double superRadius, bool clip, const DevicePlacement& d, LayerPaintContext context) {
  static quint64 uses = 0;
  const QRectF frame = s.presentationFrame();
  DecorationKey key = placedKey(DecorationPart::Finished, s, frame.size(), d);
  key.shadowOpacity = s.shadowOpacity();
  key.shadowRadius = s.shadowRadius();
  key.shadowX = s.shadowOffset().x();
  key.shadowY = s.shadowOffset().y();
  key.imageKey = s.image().cacheKey();
  key.x = frame.x();
  key.y = frame.y();
  key.superWidth = clip ? superBounds.width() : 0;
  key.superHeight = clip ? superBounds.height() : 0;
  key.superRadius = clip ? superRadius : 0;
  key.gravity = static_cast<int>(s.gravity());
  auto& kept = keptDecorations();
  auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptDecoration& k) { return k.key == key; });
  if (it == kept.end()) {
    const QRectF extent = paintedExtent(s);
    const QRect pixels = pixelsTouched(extent, d);
    if (!worthKeeping(pixels)) return false;
    KeptDecoration made{key, {}, pixels.topLeft(), 0};
    made.pieces.emplace_back(QPoint(), paintPixels(pixels, d, [&](QPainter& p) {
                               if (clip) {
                                 // The clip where the sublayer reaches, as it is drawn directly.
                                 const double margin = 2 / d.scale;
                                 QPainterPath reach;
                                 reach.addRect(extent.adjusted(-margin, -margin, margin, margin));
                                 p.setClipPath(outline.intersected(reach), Qt::IntersectClip);
                               }
                               paintLayerIn(p, s, context);
                             }));
    dropOldestDecorationsBeyond(kKeptDecorationBytes - made.bytes());
    kept.push_back(std::move(made));
    it = kept.end() - 1;
  }
  it->lastUse = ++uses;
  blitPixels(painter, it->pieces.front().second, d.whole + it->origin, d.ratio);
  return true;
}

// The layer's own drawing and its sublayers, in its bounds, without its frame, transform and opacity.
void paintLayerContent(QPainter& painter, const Layer& layer, const QRectF& bounds, LayerPaintContext context) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

  const DevicePlacement placement = gPaintShortcuts ? devicePlacement(painter) : DevicePlacement{};
  // Kept pixels are used only while the layer keeps its size and offset from frame to frame.
  const bool keep = placement.ok && !context.animating;
  const QPainterPath outline = roundedBounds(bounds, layer.cornerRadius());
  bool clipped = false;
  const auto clipOnce = [&] {
    if (layer.masksToBounds() && !clipped) painter.setClipPath(outline, Qt::IntersectClip), clipped = true;
  };

  // Kept decorations are used only when nothing animates, so there the model's colour is shown.
  const QColor background = layer.presentationBackgroundColor();
  const bool hasBackground = background.alpha() > 0;
  if (layer.shadowOpacity() > 0 || hasBackground) {
    if (!(keep && blitDecoration(painter, DecorationPart::Beneath, layer, bounds, placement))) {
      if (layer.shadowOpacity() > 0) paintShadow(painter, layer, bounds);
      clipOnce();
      if (hasBackground) painter.fillPath(outline, background);
    }
  }
  // The decorations above were kept with the clip; the sublayers may not need it. A plain layer
  // clips only the sublayers that reach past its rounded bounds: Qt draws through a clip path span
  // by span and spreads tall spans over its thread pool, so one small icon at a corner would
  // otherwise send every large image of the cell down that path.
  const bool eachOwnClip = placement.ok && layer.masksToBounds() && layer.kind() == LayerKind::Plain;
  // An image layer clipped to its own rounded bounds (the large preview) draws its image kept
  // already clipped, as a sublayer that covers its superlayer does.
  const bool ownImageMasked = keep && layer.kind() == LayerKind::Image && layer.masksToBounds() &&
                              layer.sublayers().empty() && !layer.image().isNull() &&
                              layer.gravity() == ImageGravity::Resize && !layer.presentationFormerImage() &&
                              worthKeeping(pixelsTouched(bounds, placement));
  if (!eachOwnClip && !ownImageMasked) clipOnce();

  switch (layer.kind()) {
    case LayerKind::Plain: break;
    case LayerKind::Shape:
      if (layer.fillColor().alpha() > 0) painter.fillPath(layer.path(), layer.fillColor());
      if (layer.strokeColor().alpha() > 0 && layer.lineWidth() > 0)
        painter.strokePath(layer.path(), QPen(layer.strokeColor(), layer.lineWidth()));
      break;
    case LayerKind::Text:
      painter.setFont(layer.font());
      painter.setPen(layer.textColor());
      drawLayerText(painter, bounds, layer.alignment(), layer.text());
      break;
    case LayerKind::Image:
      if (ownImageMasked && !clipped) {
        paintMaskedImage(painter, layer, outline, layer.cornerRadius(), bounds, placement, 1);
      } else if (!layer.image().isNull()) {
        const QRectF target = imageRect(bounds, layer.image().deviceIndependentSize(), layer.gravity());
        // The new image fades in over the former one: a dissolve for opaque window images.
        if (const QImage* former = layer.presentationFormerImage(); former && !former->isNull()) {
          const double was = painter.opacity();
          painter.drawImage(imageRect(bounds, former->deviceIndependentSize(), layer.gravity()), *former);
          painter.setOpacity(was * layer.presentationContentsProgress());
          painter.drawImage(target, layer.image());
          painter.setOpacity(was);
        } else {
          painter.drawImage(target, layer.image());
        }
      }
      break;
  }

  for (const auto& s : layer.sublayers()) {
    if (!eachOwnClip || clipped || s->isHidden() || s->presentationOpacity() <= 0) {
      paintLayerIn(painter, *s, context);
      continue;
    }
    if (keep && paintsAsMaskedImage(*s, bounds, placement)) {
      paintMaskedImage(painter, *s, outline, layer.cornerRadius(), bounds, placement, s->presentationOpacity());
      continue;
    }
    const QRectF extent = paintedExtent(*s);
    const bool inside = insideRoundedBounds(extent, bounds, layer.cornerRadius(), 1 / placement.scale);
    if (keep && paintsAsFinishedPicture(*s, painter.opacity() * s->presentationOpacity()) &&
        blitFinishedSublayer(painter, *s, outline, bounds, layer.cornerRadius(), !inside, placement, context))
      continue;
    if (inside) {
      paintLayerIn(painter, *s, context);
    } else {
      // Clipped only where it reaches (an icon at a corner): Qt makes a clip path's spans over
      // the path's whole height, the whole cell's for a small icon.
      const double margin = 2 / placement.scale;
      QPainterPath reach;
      reach.addRect(extent.adjusted(-margin, -margin, margin, margin));
      painter.save();
      painter.setClipPath(outline.intersected(reach), Qt::IntersectClip);
      paintLayerIn(painter, *s, context);
      painter.restore();
    }
  }

  if (layer.borderWidth() > 0 && layer.borderColor().alpha() > 0) {
    if (!(keep && blitDecoration(painter, DecorationPart::Above, layer, bounds, placement))) {
      clipOnce();
      paintBorderRing(painter, layer, bounds);
    }
  }
}

// Blits the kept image of a rasterized layer, painting it first when it is stale or was made for
// another scale or sub-pixel offset. False when the painter's transform is not a plain scale and
// shift, and at the first paint since a change (the layer is then painted directly): an image
// painted and blitted once would cost its fill, its blit and its fresh pages for nothing.
bool paintRasterized(QPainter& painter, const Layer& layer, const QRectF& bounds, LayerPaintContext context) {
  const DevicePlacement d = devicePlacement(painter);
  if (!d.ok) return false;
  Layer::RasterCache& cache = layer.rasterCache();
  if (!cache.valid || cache.scale != d.scale || cache.phase != d.phase) {
    // Under a partial opacity the kept image is blended as one, which painting each part directly
    // would not match.
    const bool again = cache.paintedUnkept && cache.scale == d.scale && cache.phase == d.phase;
    if (!again && painter.opacity() >= 1) {
      cache.valid = false;
      cache.paintedUnkept = true;
      cache.scale = d.scale;
      cache.phase = d.phase;
      return false;
    }
    const double pixelsWide = std::ceil(bounds.width() * d.scale + d.phase.x());
    const double pixelsHigh = std::ceil(bounds.height() * d.scale + d.phase.y());
    // Nothing to keep for an empty layer; one too large (or not finite) is painted directly.
    if (!(pixelsWide > 0 && pixelsHigh > 0)) return std::isfinite(pixelsWide) && std::isfinite(pixelsHigh);
    if (pixelsWide > 8192 || pixelsHigh > 8192) return false;
    const int w = toPixel(pixelsWide), h = toPixel(pixelsHigh);
    if (cache.image.size() != QSize(w, h)) cache.image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    cache.image.setDevicePixelRatio(1);
    cache.image.fill(Qt::transparent);
    QPainter p(&cache.image);
    p.translate(d.phase);
    p.scale(d.scale, d.scale);
    paintLayerContent(p, layer, bounds, context);
    p.end();
    cache.scale = d.scale;
    cache.phase = d.phase;
    cache.valid = true;
    cache.paintedUnkept = false;
  }
  cache.image.setDevicePixelRatio(d.ratio);
  blitPixels(painter, cache.image, d.whole, d.ratio);
  return true;
}

void paintLayerIn(QPainter& painter, const Layer& layer, LayerPaintContext context) {
  if (layer.isHidden()) return;
  const double opacity = layer.presentationOpacity();
  if (opacity <= 0) return;
  const QRectF frame = layer.presentationFrame();
  const QRectF bounds(QPointF(0, 0), frame.size());
  const LayerTransform t = layer.presentationTransform();
  // A fade of the opacity alone moves nothing: what is kept still serves.
  context.animating =
      context.animating || (layer.isAnimating() && !layer.animatesOnly(LayerAnimation::Property::Opacity));

  painter.save();
  painter.translate(frame.topLeft());
  if (!t.isIdentity()) {
    painter.translate(bounds.center() + QPointF(t.dx, t.dy));
    painter.scale(t.scale, t.scale);
    painter.translate(-bounds.center());
  }
  painter.setOpacity(painter.opacity() * opacity);
  if (!(layer.shouldRasterize() && !layer.animatingInSubtree() && paintRasterized(painter, layer, bounds, context)))
    paintLayerContent(painter, layer, bounds, context);
  painter.restore();
}

}  // namespace

void paintLayer(QPainter& painter, const Layer& layer) { paintLayerIn(painter, layer, {}); }

void setLayerPaintShortcutsEnabled(bool enabled) { gPaintShortcuts = enabled; }

void releaseKeptDecorations(qsizetype keepBytes) {
  dropOldestDecorationsBeyond(keepBytes);
  keptDecorations().shrink_to_fit();  // the vector's own storage goes too
}

std::size_t keptDecorationCount() { return keptDecorations().size(); }

qsizetype keptTextLayoutCharacters() { return keptTextLayouts().totalCost(); }

qsizetype keptDecorationBytes() {
  qsizetype n = 0;
  for (const auto& k : keptDecorations()) n += k.bytes();
  return n;
}

QImage renderLayerTree(const Layer& root, double scale) {
  const QSizeF size = root.presentationFrame().size() * scale;
  QImage image(std::max(1, toPixelRounded(size.width())), std::max(1, toPixelRounded(size.height())),
               QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // The root is drawn at its own origin.
  painter.translate(-root.presentationFrame().topLeft());
  paintLayer(painter, root);
  return image;
}

LayerView::LayerView(QWidget* parent) : QWidget(parent), root_(Layer::make(LayerKind::Plain, "root")) {
  setAttribute(Qt::WA_TranslucentBackground, true);
  root_->setChangeHandler([this] {
    if (!painting_) update();
  });
}

LayerView::~LayerView() { root_->setChangeHandler(nullptr); }

void LayerView::paintEvent(QPaintEvent*) {
  // Bringing the layers up to date here must not ask for another paint.
  painting_ = true;
  root_->setFrame(QRectF(rect()));
  updateLayers();
  painting_ = false;
  QPainter painter(this);
  paintLayer(painter, *root_);
}

void LayerView::resizeEvent(QResizeEvent* event) {
  root_->setFrame(QRectF(QPointF(0, 0), event->size()));
  QWidget::resizeEvent(event);
}

}  // namespace ui
