#include "features/desktop_windows/capture/thumbnail_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <QPainter>

#include "core/displays/coordinate_flips.h"
#include "features/desktop_windows/capture/area_scale.h"
#include "ui/pixels.h"
#include "ui/thumbnail_metrics.h"

namespace desktop_windows {

namespace {

using platform::Rect;
using platform::Size;
using platform::WindowNumber;
using platform::WindowServer;

enum class CaptureKind { Ordinary, PreviewOnly, StageManager };

bool onSomeScreen(const Rect& r, const std::vector<Rect>& screens) {
  return std::any_of(screens.begin(), screens.end(), [&](const Rect& screen) {
    return !platform::rectIsEmpty(screen) && platform::rectIntersectsRect(screen, r);
  });
}

Rect boundsOf(WindowServer& server, WindowNumber window) {
  Rect bounds;
  if (server.getWindowBounds(window, bounds) != platform::CGError::Success) return Rect();
  return bounds;
}

Rect screenRectOf(WindowServer& server, WindowNumber window) {
  Rect rect;
  if (server.getScreenRectForWindow(window, rect) != platform::CGError::Success) return Rect();
  return rect;
}

// A bitmap narrower than 3 pixels is no picture of a window.
QImage usable(QImage image) { return image.width() < 3 ? QImage() : image; }

QImage captureList(WindowServer& server, const std::vector<WindowNumber>& windows, bool offScreen,
                   std::uint32_t publicOptions, std::uint32_t privateOptions) {
  if (windows.empty()) return {};
  if (offScreen) return usable(server.windowListCreateImageFromArray(platform::rectNull(), windows, publicOptions));
  const std::vector<QImage> images = server.hwCaptureWindowList(windows, privateOptions);
  return images.empty() ? QImage() : usable(images.front());
}

WindowCapture capture(WindowServer& server, WindowNumber window, bool child, const Size& nominal,
                      const std::vector<Rect>& screens, CaptureKind kind) {
  using platform::kCGSCaptureNominalResolution;
  using platform::kCGWindowImageNominalResolution;
  const bool stage = kind == CaptureKind::StageManager;

  WindowCapture out;
  const Rect bounds = boundsOf(server, window);
  if (!platform::rectIsEmpty(bounds)) out.rect = bounds;
  if (platform::rectIsEmpty(out.rect)) return out;
  Rect onScreen;
  if (stage) {
    onScreen = screenRectOf(server, window);
    if (platform::rectIsEmpty(onScreen)) return out;
  }

  bool offScreen = !onSomeScreen(stage ? onScreen : out.rect, screens);

  std::vector<WindowNumber> windows;
  const std::vector<WindowNumber> associated =
      child ? std::vector<WindowNumber>{} : server.copyAssociatedWindows(window);
  if (associated.size() < 2) {
    windows.push_back(window);
  } else {
    for (const WindowNumber entry : associated) {
      if (static_cast<std::int32_t>(entry) == 0) continue;
      double alpha = 1.0;  // a failed read counts as opaque
      if (server.getWindowAlpha(entry, alpha) != platform::CGError::Success) alpha = 1.0;
      if (alpha <= 0) continue;
      if (entry != window) {
        const Rect b = boundsOf(server, entry);
        if (!platform::rectIsEmpty(b)) {
          out.rect = platform::rectUnion(out.rect, b);
          if (!stage && !offScreen) offScreen = !onSomeScreen(b, screens);
        }
        if (stage) {
          const Rect s = screenRectOf(server, entry);
          if (!platform::rectIsEmpty(s)) {
            onScreen = platform::rectUnion(onScreen, s);
            if (!offScreen) offScreen = !onSomeScreen(s, screens);
          }
        }
      }
      windows.push_back(entry);
    }
  }

  if (stage) {
    const Rect& r = out.rect;
    out.thumbnailFlag = !MyMethod::pointsNearlyEqualXY(platform::Point{r.size.width, r.size.height},
                                                       platform::Point{onScreen.size.width, onScreen.size.height},
                                                       0.1 * r.size.width, 0.1 * r.size.height);
  }
  const Rect& measured = stage ? onScreen : out.rect;
  const bool large = kind != CaptureKind::PreviewOnly &&
                     (measured.size.width >= nominal.width || measured.size.height >= nominal.height);

  // Options: the public call's and the private call's, for a thumbnail at nominal resolution
  // (large windows only) and for the full-resolution picture. The picture is the window's bounds,
  // the frame its manager draws included, as those bounds are where its cell's picture and the
  // large preview stand: the window alone, stretched over them, would stand a title bar too high.
  const std::uint32_t publicBase = 0, privateBase = platform::kCGSCaptureDefault;
  QImage fullPicture, nominalPicture;
  if (large) {
    fullPicture = captureList(server, windows, offScreen, publicBase, privateBase);
    // At one pixel a point the full picture is the nominal one: the window is not read twice.
    const Size points = out.rect.size;
    if (!fullPicture.isNull() && fullPicture.width() == ui::toPixel(points.width) &&
        fullPicture.height() == ui::toPixel(points.height)) {
      nominalPicture = fullPicture;
    } else {
      nominalPicture = captureList(server, windows, offScreen, publicBase + kCGWindowImageNominalResolution,
                                   privateBase + kCGSCaptureNominalResolution);
    }
  } else {
    fullPicture = captureList(server, windows, offScreen, publicBase, privateBase);
  }

  if (kind == CaptureKind::PreviewOnly) {
    out.preview = fullPicture;
  } else if (large) {
    out.preview = fullPicture;
    out.thumbnail = nominalPicture;
    if (out.preview.isNull()) out.preview = out.thumbnail;
  } else {
    out.thumbnail = fullPicture;
    out.preview = out.thumbnail;
  }
  if (stage && out.thumbnailFlag) {
    const QImage& any = out.thumbnail.isNull() ? out.preview : out.thumbnail;
    out.imageSize = Size{static_cast<double>(any.width()), static_cast<double>(any.height())};
  } else {
    out.imageSize = stage ? onScreen.size : out.rect.size;
  }
  return out;
}

}  // namespace

WindowCapture desktopWindowsWindowImage(WindowServer& server, WindowNumber window, bool child, const Size& nominalSize,
                                        const std::vector<Rect>& screenRects) {
  return capture(server, window, child, nominalSize, screenRects, CaptureKind::Ordinary);
}

WindowCapture desktopWindowsWindowPreviewImage(WindowServer& server, WindowNumber window, bool child,
                                               const std::vector<Rect>& screenRects) {
  return capture(server, window, child, Size{}, screenRects, CaptureKind::PreviewOnly);
}

WindowCapture desktopWindowsWindowImageInStageManager(WindowServer& server, WindowNumber window, bool child,
                                                      const Size& nominalSize, const std::vector<Rect>& screenRects) {
  return capture(server, window, child, nominalSize, screenRects, CaptureKind::StageManager);
}

namespace {

// The pixel density of the first display that shows part of `rect`; 0 when none does.
double snapshotScaleFor(const std::vector<DisplaySnapshot>& displays, const Rect& rect) {
  for (const DisplaySnapshot& d : displays)
    if (!d.image.isNull() && d.frame.size.width > 0 && platform::rectIntersectsRect(d.frame, rect))
      return d.image.width() / d.frame.size.width;
  return 0;
}

}  // namespace

std::optional<std::pair<std::size_t, QRect>> pixelsInDisplaySnapshot(const std::vector<DisplaySnapshot>& displays,
                                                                     const Rect& rect) {
  if (platform::rectIsEmpty(rect)) return std::nullopt;
  const double scale = snapshotScaleFor(displays, rect);
  if (scale <= 0) return std::nullopt;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const DisplaySnapshot& d = displays[i];
    if (d.image.isNull() || d.frame.size.width <= 0 || d.image.depth() != 32) continue;
    if (!platform::rectContainsRect(d.frame, rect) || d.image.width() / d.frame.size.width != scale) continue;
    const QRect pixels(ui::toPixelRounded((rect.origin.x - d.frame.origin.x) * scale),
                       ui::toPixelRounded((rect.origin.y - d.frame.origin.y) * scale),
                       std::max(1, ui::toPixelRounded(rect.size.width * scale)),
                       std::max(1, ui::toPixelRounded(rect.size.height * scale)));
    if (!d.image.rect().contains(pixels)) return std::nullopt;
    return std::make_pair(i, pixels);
  }
  return std::nullopt;
}

void readHeldSnapshots(std::vector<DisplaySnapshot>& snapshots,
                       std::vector<std::shared_ptr<platform::HeldScreenArea>> holds) {
  for (std::size_t i = 0; i < snapshots.size() && i < holds.size(); ++i)
    if (holds[i] && snapshots[i].image.isNull()) snapshots[i].image = holds[i]->read(platform::rectNull());
}

QImage cutFromDisplaySnapshots(const std::vector<DisplaySnapshot>& displays, const Rect& rect) {
  if (platform::rectIsEmpty(rect)) return {};
  const double scale = snapshotScaleFor(displays, rect);
  if (scale <= 0) return {};
  // A window wholly on one display is a view into that display's picture: no pixel is copied, and
  // the picture stays alive as long as a thumbnail or preview still reads it.
  if (const auto at = pixelsInDisplaySnapshot(displays, rect)) {
    const DisplaySnapshot& d = displays[at->first];
    const QRect& pixels = at->second;
    auto* kept = new QImage(d.image);
    const uchar* first = kept->constBits() + static_cast<qsizetype>(pixels.y()) * kept->bytesPerLine() + pixels.x() * 4;
    return QImage(
        first, pixels.width(), pixels.height(), kept->bytesPerLine(), kept->format(),
        [](void* picture) { delete static_cast<QImage*>(picture); }, kept);
  }
  QImage out(std::max(1, ui::toPixelRounded(rect.size.width * scale)),
             std::max(1, ui::toPixelRounded(rect.size.height * scale)), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  for (const DisplaySnapshot& d : displays) {
    if (d.image.isNull() || d.frame.size.width <= 0) continue;
    const Rect shown = platform::rectIntersection(d.frame, rect);
    if (platform::rectIsEmpty(shown)) continue;
    const double ds = d.image.width() / d.frame.size.width;
    const QRectF source((shown.origin.x - d.frame.origin.x) * ds, (shown.origin.y - d.frame.origin.y) * ds,
                        shown.size.width * ds, shown.size.height * ds);
    const QRectF target((shown.origin.x - rect.origin.x) * scale, (shown.origin.y - rect.origin.y) * scale,
                        shown.size.width * scale, shown.size.height * scale);
    painter.drawImage(target, d.image, source);
  }
  painter.end();
  return out;
}

Size thumbnailSizeFor(const Size& captured, const Size& imageSize) {
  const double wRatio = imageSize.width > 0 ? captured.width / imageSize.width : 1;
  const double hRatio = imageSize.height > 0 ? captured.height / imageSize.height : 1;
  double divisor = std::max({1.0, wRatio, hRatio});
  if (!std::isfinite(divisor)) divisor = 1;
  return {std::max(1.0, ui::ceilF(captured.width / divisor)), std::max(1.0, ui::ceilF(captured.height / divisor))};
}

QImage scaledThumbnail(const QImage& image, const Size& size) {
  if (image.isNull()) return {};
  const QSize target(std::max(1, ui::toPixel(size.width)), std::max(1, ui::toPixel(size.height)));
  if (image.size() == target) return image;
  // Each pixel the mean of the area it covers, at a fraction of Qt's smooth scale's cost (a hundred
  // of these at a rested opening).
  if (QImage averaged = areaScaled(image, target); !averaged.isNull()) return averaged;
  QImage source = image;
  // Other formats (and growing) first drop to twice the target by sampling.
  if (image.width() > 4 * target.width() && image.height() > 4 * target.height())
    source = image.scaled(target * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {

constexpr std::uint64_t kFingerprintMix = 0xff51afd7ed558ccdull;

std::uint64_t mixed(std::uint64_t state, std::uint64_t value) {
  const std::uint64_t m = (state ^ value) * kFingerprintMix;
  return m ^ (m >> 29);
}

using Words2 = std::uint64_t __attribute__((vector_size(16)));

// Two running sums per lane (the words, and the sums so far): one changed word always changes the
// first, two words changed apart the second. Four lanes keep the adds independent (a pass runs at
// the speed of memory), two to a vector register.
struct LineSums {
  Words2 a[2] = {{1, 2}, {3, 4}}, b[2] = {{0, 0}, {0, 0}};

  // One line of an area, `line` its `y`th from the area's top.
  void add(const uchar* line, std::size_t bytes, int y) {
    Words2 a0 = a[0], a1 = a[1], b0 = b[0], b1 = b[1];
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
      Words2 w0, w1;
      std::memcpy(&w0, line + i, sizeof w0);
      std::memcpy(&w1, line + i + 16, sizeof w1);
      a0 += w0;
      a1 += w1;
      b0 += a0;
      b1 += a1;
    }
    for (; i + 4 <= bytes; i += 4) {
      std::uint32_t pixel;
      std::memcpy(&pixel, line + i, 4);
      a0[0] += pixel;
      b0[0] += a0[0];
    }
    // A line's end counts, so that the same pixels in another shape differ.
    b0[1] += a0[1] ^ static_cast<std::uint64_t>(y);
    a[0] = a0;
    a[1] = a1;
    b[0] = b0;
    b[1] = b1;
  }

  std::uint64_t finish(const QSize& area, QImage::Format format) const {
    std::uint64_t out = mixed(mixed(0x9e3779b97f4a7c15ull, static_cast<std::uint64_t>(area.width())),
                              static_cast<std::uint64_t>(area.height()) << 32 | static_cast<std::uint64_t>(format));
    for (int l = 0; l < 4; ++l) out = mixed(mixed(out, a[l / 2][l % 2]), b[l / 2][l % 2]);
    return out;
  }
};

std::uint64_t sumsOf(const QImage& image, const QRect& area) {
  LineSums sums;
  const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 4;
  for (int y = area.top(); y <= area.bottom(); ++y)
    sums.add(image.constScanLine(y) + static_cast<std::size_t>(area.left()) * 4, rowBytes, y - area.top());
  return sums.finish(area.size(), image.format());
}

constexpr int kTileSide = 64;

}  // namespace

std::uint64_t pixelFingerprint(const QImage& image) {
  if (image.isNull() || image.depth() != 32) return 0;
  return std::max<std::uint64_t>(1, sumsOf(image, image.rect()));
}

PictureTiles::PictureTiles(QImage picture) : picture_(std::move(picture)) {
  if (picture_.isNull() || picture_.depth() != 32) return;
  columns_ = (picture_.width() + kTileSide - 1) / kTileSide;
  rows_ = (picture_.height() + kTileSide - 1) / kTileSide;
  tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

std::uint64_t PictureTiles::fingerprint(const QRect& pixels) {
  if (tiles_.empty() || pixels.isEmpty() || !picture_.rect().contains(pixels)) return 0;
  std::uint64_t out =
      mixed(mixed(0x9e3779b97f4a7c15ull, static_cast<std::uint32_t>(pixels.x()) | static_cast<std::uint64_t>(pixels.y())
                                                                                      << 32),
            static_cast<std::uint32_t>(pixels.width()) | static_cast<std::uint64_t>(pixels.height()) << 32);
  const int firstColumn = pixels.left() / kTileSide, lastColumn = pixels.right() / kTileSide;
  for (int row = pixels.top() / kTileSide; row <= pixels.bottom() / kTileSide; ++row) {
    std::uint64_t* tiles = tiles_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
    fillTiles(row, firstColumn, lastColumn);
    for (int column = firstColumn; column <= lastColumn; ++column) out = mixed(out, tiles[column]);
  }
  return std::max<std::uint64_t>(1, out);
}

void PictureTiles::fillTiles(int row, int firstColumn, int lastColumn) {
  std::uint64_t* tiles = tiles_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
  while (firstColumn <= lastColumn && tiles[firstColumn] != 0) ++firstColumn;
  while (lastColumn >= firstColumn && tiles[lastColumn] != 0) --lastColumn;
  if (firstColumn > lastColumn) return;
  // Line by line across the tiles wanted, as the picture lies in memory: a tile at a time reads
  // 256 bytes a line and jumps, at less than half the speed.
  const QRect band =
      QRect(firstColumn * kTileSide, row * kTileSide, (lastColumn - firstColumn + 1) * kTileSide, kTileSide) &
      picture_.rect();
  std::vector<LineSums> sums(static_cast<std::size_t>(lastColumn - firstColumn + 1));
  for (int y = band.top(); y <= band.bottom(); ++y) {
    const uchar* line = picture_.constScanLine(y);
    for (int column = firstColumn; column <= lastColumn; ++column) {
      if (tiles[column] != 0) continue;
      const int left = column * kTileSide, width = std::min(kTileSide, picture_.width() - left);
      sums[static_cast<std::size_t>(column - firstColumn)].add(line + static_cast<std::size_t>(left) * 4,
                                                               static_cast<std::size_t>(width) * 4, y - band.top());
    }
  }
  for (int column = firstColumn; column <= lastColumn; ++column) {
    if (tiles[column] != 0) continue;
    const int left = column * kTileSide;
    const QSize area(std::min(kTileSide, picture_.width() - left), band.height());
    tiles[column] = std::max<std::uint64_t>(
        1, sums[static_cast<std::size_t>(column - firstColumn)].finish(area, picture_.format()));
  }
}

namespace {

// A kept thumbnail's pixels (a view's lines are the whole picture's: it is kept as a copy).
std::size_t keptBytes(const QImage& image) {
  return static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4;
}

// A resting thumbnail's pixels as runs: a word n with the top bit set, then one pixel that repeats
// n - top bit times; else n pixels as they are. Windows are mostly flat (backgrounds, margins,
// title bars), so a thumbnail packs to a small fraction of its size, and unpacking is mostly fills,
// far cheaper than scaling the window again.
constexpr std::uint32_t kRun = 0x80000000u;
constexpr int kShortestRun = 4;  // shorter repeats cost less as they are

// The pixels of a 32-bit image whose lines follow one another without a gap; null for others.
const std::uint32_t* contiguousPixels(const QImage& image) {
  if (image.depth() != 32 || image.bytesPerLine() != static_cast<qsizetype>(image.width()) * 4) return nullptr;
  return reinterpret_cast<const std::uint32_t*>(image.constBits());
}

// Empty when the runs would not make it smaller.
std::vector<std::uint32_t> packedPixels(const QImage& image) {
  const std::uint32_t* pixels = contiguousPixels(image);
  if (!pixels) return {};
  const std::size_t count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
  std::vector<std::uint32_t> out;
  std::size_t literal = 0;  // where the pending pixels as they are begin
  const auto flush = [&](std::size_t end) {
    if (end > literal) {
      out.push_back(static_cast<std::uint32_t>(end - literal));
      out.insert(out.end(), pixels + literal, pixels + end);
    }
  };
  for (std::size_t i = 0; i < count && out.size() < count;) {
    std::size_t end = i + 1;
    while (end < count && pixels[end] == pixels[i]) ++end;
    if (end - i < kShortestRun) {
      i = end;
      continue;
    }
    flush(i);
    out.push_back(kRun | static_cast<std::uint32_t>(end - i));
    out.push_back(pixels[i]);
    literal = i = end;
  }
  flush(count);
  if (out.size() >= count) return {};
  out.shrink_to_fit();
  return out;
}

// A run's pixels, eight stores at a time: the compiler makes them two vector stores, where a plain
// fill stays one store a pixel at this build's optimisation (half an unpack's time).
void fillRun(std::uint32_t* p, std::size_t n, std::uint32_t v) {
  for (; n >= 8; n -= 8, p += 8) p[0] = v, p[1] = v, p[2] = v, p[3] = v, p[4] = v, p[5] = v, p[6] = v, p[7] = v;
  for (; n > 0; --n) *p++ = v;
}

QImage unpackedPixels(const std::vector<std::uint32_t>& packed, QSize size, QImage::Format format) {
  QImage image(size, format);
  if (!contiguousPixels(image)) return {};
  auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
  const std::size_t count = static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height());
  std::size_t at = 0;
  for (std::size_t i = 0; i < packed.size();) {
    const std::uint32_t word = packed[i++];
    const std::size_t n = word & ~kRun;
    if (at + n > count || i + ((word & kRun) ? 1 : n) > packed.size()) return {};
    if (word & kRun) {
      fillRun(pixels + at, n, packed[i++]);
    } else {
      std::copy_n(packed.begin() + static_cast<std::ptrdiff_t>(i), n, pixels + at);
      i += n;
    }
    at += n;
  }
  return at == count ? image : QImage();
}

}  // namespace

std::size_t KeptThumbnails::entryBytes(const Entry& entry) {
  return entry.image.isNull() ? entry.packed.size() * sizeof(std::uint32_t) : keptBytes(entry.image);
}

QImage KeptThumbnails::thumbnailFor(std::int32_t window, const QImage& picture, const platform::Size& size,
                                    std::uint64_t fingerprint) {
  if (picture.isNull()) return {};
  const QSize target(std::max(1, ui::toPixel(size.width)), std::max(1, ui::toPixel(size.height)));
  if (fingerprint == 0) fingerprint = pixelFingerprint(picture);
  if (fingerprint != 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(window);
    if (it != entries_.end() && it->second.fingerprint == fingerprint && it->second.picture == picture.size() &&
        it->second.format == picture.format() && it->second.thumbnail == target) {
      it->second.doubted = false;
      if (QImage image = imageOf(it->second, target); !image.isNull()) return image;
    }
  }
  QImage thumbnail = scaledThumbnail(picture, size);
  if (fingerprint == 0 || thumbnail.isNull()) return thumbnail;
  // A picture already at the thumbnail's size comes back as itself, a view into the display's
  // picture: kept, it would hold that whole picture; a copy of its own pixels is kept instead.
  std::lock_guard<std::mutex> lock(mutex_);
  if (const auto it = entries_.find(window); it != entries_.end()) {
    bytes_ -= entryBytes(it->second);
    entries_.erase(it);
  }
  Entry entry{picture.size(), target, picture.format(), fingerprint, {}, {}, ++asks_};
  if (bytes_ + keptBytes(thumbnail) <= kImageBudgetBytes) {
    entry.image = thumbnail.constBits() == picture.constBits() ? thumbnail.copy() : thumbnail;
  } else {
    // Past the budget, one that packs small still fits (most windows are mostly flat).
    entry.packed = packedPixels(thumbnail);
    if (entry.packed.empty() || bytes_ + entryBytes(entry) > kBudgetBytes) return thumbnail;
  }
  bytes_ += entryBytes(entry);
  entries_[window] = std::move(entry);
  return thumbnail;
}

QImage KeptThumbnails::unreadThumbnail(std::int32_t window, const platform::Size& size) {
  const QSize target(std::max(1, ui::toPixel(size.width)), std::max(1, ui::toPixel(size.height)));
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = entries_.find(window);
  if (it == entries_.end() || it->second.doubted || it->second.thumbnail != target) return {};
  return imageOf(it->second, target);
}

QImage KeptThumbnails::imageOf(Entry& entry, QSize target) {
  if (!entry.image.isNull()) {
    entry.asked = ++asks_;
    return entry.image;
  }
  QImage unpacked = unpackedPixels(entry.packed, target, entry.format);
  if (unpacked.isNull()) return {};
  entry.asked = ++asks_;
  // Kept as it is again while the budget has room; past it, it stays packed.
  const std::size_t packedBytes = entryBytes(entry);
  if (bytes_ - packedBytes + keptBytes(unpacked) <= kImageBudgetBytes) {
    bytes_ += keptBytes(unpacked) - packedBytes;
    entry.image = unpacked;
    entry.packed = {};
  }
  return unpacked;
}

void KeptThumbnails::doubtAllBut(const std::set<std::int32_t>& unchanged) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [window, entry] : entries_)
    if (!unchanged.contains(window)) entry.doubted = true;
}

void KeptThumbnails::keepOnly(const std::vector<std::int32_t>& windows) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (std::find(windows.begin(), windows.end(), it->first) != windows.end()) {
      ++it;
      continue;
    }
    bytes_ -= entryBytes(it->second);
    it = entries_.erase(it);
  }
}

void KeptThumbnails::trimTo(std::size_t keepBytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::pair<std::uint64_t, std::int32_t>> byAsk;
  for (const auto& [window, entry] : entries_) byAsk.emplace_back(entry.asked, window);
  std::sort(byAsk.begin(), byAsk.end());
  // The grid asks in its order at each opening: the oldest ask of the latest opening comes first
  // among those it asked for.
  std::size_t bytes = 0;
  bool full = false;
  for (const auto& [asked, window] : byAsk) {
    const auto it = entries_.find(window);
    Entry& entry = it->second;
    if (!full && !entry.image.isNull()) {
      if (std::vector<std::uint32_t> packed = packedPixels(entry.image); !packed.empty()) {
        entry.packed = std::move(packed);
        entry.image = QImage();
      }
    }
    const std::size_t cost = entryBytes(entry);
    if (!full && bytes + cost <= keepBytes) {
      bytes += cost;
      continue;
    }
    full = true;
    entries_.erase(it);
  }
  bytes_ = bytes;
}

std::size_t KeptThumbnails::bytes() {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

std::size_t KeptThumbnails::size() {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

std::vector<std::pair<std::int32_t, DesktopWindowsThumbnail>> otherDisplayThumbnails(
    const QImage& source, const platform::Rect& rect,
    const std::vector<std::pair<std::int32_t, platform::Size>>& displayImageSizes) {
  std::vector<std::pair<std::int32_t, DesktopWindowsThumbnail>> out;
  for (const auto& display : displayImageSizes) {
    DesktopWindowsThumbnail thumbnail;
    thumbnail.size = thumbnailSizeFor(rect.size, display.second);
    for (const auto& done : out)
      if (done.second.size == thumbnail.size) thumbnail.image = done.second.image;
    if (thumbnail.image.isNull() && !source.isNull()) thumbnail.image = scaledThumbnail(source, thumbnail.size);
    out.emplace_back(display.first, std::move(thumbnail));
  }
  return out;
}

void applyCapture(DesktopWindowItem& item, const WindowCapture& capture, bool scale) {
  const bool noImage = capture.thumbnail.isNull() || capture.thumbnailFlag;
  const Size size = thumbnailSizeFor(capture.rect.size, item.hotKeyImageSize);
  item.size = size;
  item.image = scale && !noImage ? scaledThumbnail(capture.thumbnail, size) : capture.thumbnail;
  // A window the opening found unchanged comes with its kept thumbnail alone: a preview read as it
  // showed stays.
  if (!capture.preview.isNull() || noImage) item.preview = capture.preview;
  item.noImage = noImage;
  if (!platform::rectIsEmpty(capture.rect) && capture.rect != item.rect) item.rect = capture.rect;
}

}  // namespace desktop_windows
