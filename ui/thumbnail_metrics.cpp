#include "ui/thumbnail_metrics.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui {

namespace {

float asFloat(double x) { return std::isfinite(x) ? static_cast<float>(x) : 0.0f; }

// Title metrics indexed by font size 11 to 18.
constexpr std::array<double, 8> kTitleFieldHeights{15, 17, 18, 19, 20, 20, 22, 23};
constexpr std::array<double, 8> kTitleBlanks{2, 2, 2, 3, 4, 5, 5, 5};
constexpr std::array<double, 8> kItemTitleOffsets{-2, -2, -1, -1, -2, -2, -2, -2};
constexpr std::array<double, 8> kPreviousWindowTitleOffsets{-2, -2, -1, 0, 0, 1, 1, 1};

double titleMetric(const std::array<double, 8>& table, double fontSize) {
  if (!std::isfinite(fontSize)) return 0;
  const double size = std::trunc(fontSize);
  if (size < 11 || size > 18) return 0;
  return table[static_cast<std::size_t>(size) - 11];
}

double fontSizeForHeight(double height) {
  if (height <= 85) return 11;
  if (height <= 100) return 12;
  if (height <= 125) return 13;
  if (height <= 175) return 14;
  if (height <= 230) return 15;
  if (height <= 290) return 16;
  if (height <= 350) return 17;
  return 18;
}

// Image heights are whole points and at least 1: a NaN, infinite or non-positive height (from an
// empty box, a zero aspect ratio or a minimum count that cannot fit) becomes 1.
double positiveHeight(double h) {
  if (!std::isfinite(h) || h < 1) return 1;
  return std::min(h, 1.0e7);
}

// The sizing's working state; every step reads and writes these like the grid's properties.
struct GridSizingState {
  const ThumbnailGridMetrics& in;
  double h = 0, w = 0, blank = 0;
  double font = 0, titleHeight = 0, titleOffset = 0;

  double width(double height) const { return ceilF(height * in.aspectRatio); }
  double titleHeightFor(double height) const {
    if (!in.showTitles) return 0;
    const double f = itemFontSizeForImageHeight(height);
    return itemTextFieldHeightForFontSize(f) + itemTextFieldBlankForFontSize(f);
  }
  double titleOffsetFor(double height) const {
    return in.showTitles ? itemTextFieldOffsetForFontSize(itemFontSizeForImageHeight(height)) : 0;
  }
  void setTitles() {
    font = itemFontSizeForImageHeight(h);
    titleHeight = titleHeightFor(h);
    titleOffset = titleOffsetFor(h);
  }
};

double rowGap(double blank) { return nearestF(0.8 * blank); }
double availMargin(double blank) { return 2 * nearestF(1.1 * blank); }
double limitMargin(double blank) { return 2 * nearestF(2.6 * blank); }

// Steps (a) to (d) of the shrinking search: coarse steps of 10, back up 9, fine steps of 1, and when
// the last fine step lowered the blank by exactly one, regrow at that blank. `set` sets the derived
// sizes from the height (with or without the blank). The height never goes below 1, so a count that
// cannot fit ends at height 1 instead of looping into negative sizes.
template <typename Fits, typename Set>
void shrinkUntilFits(GridSizingState& st, Fits fits, Set set) {
  while (!fits() && st.h > 1) {
    st.h = std::max(1.0, st.h - 10);
    set(true);
  }
  st.h += 9;
  set(true);
  bool lowered = false;
  double blankBefore = st.blank;
  while (!fits() && st.h > 1) {
    st.h -= 1;
    blankBefore = st.blank;
    set(true);
    lowered = true;
  }
  if (lowered && blankBefore == st.blank + 1) {
    do {
      st.h += 1;
      set(false);
    } while (fits());
    st.h -= 1;
    set(false);
  }
}

void countRow(GridSizingState& st, ThumbnailGridMetrics& m, double aw, double mw) {
  const double b = st.blank;
  const double pitch = 2 * b + st.w + rowGap(b);
  unsigned c = thumbnailFitCount(aw - availMargin(b), pitch, rowGap(b));
  // A minimum of 0 is always met; lowering below it would wrap around.
  if (c > 0 && c == m.minimumCount && c * pitch - rowGap(b) > mw - limitMargin(b)) c = m.minimumCount - 1;
  m.horizontalMaxCount = c;
}

}  // namespace

double nearestF(double x) { return std::round(asFloat(x)); }
double ceilF(double x) { return std::ceil(asFloat(x)); }
double floorF(double x) { return std::floor(asFloat(x)); }

double itemFontSizeForImageHeight(double height) { return fontSizeForHeight(height); }
double itemTextFieldHeightForFontSize(double f) { return titleMetric(kTitleFieldHeights, f); }
double itemTextFieldBlankForFontSize(double f) { return titleMetric(kTitleBlanks, f); }
double itemTextFieldOffsetForFontSize(double f) { return titleMetric(kItemTitleOffsets, f); }

double previousWindowFontSizeForImageHeight(double height) { return fontSizeForHeight(height); }
double previousWindowTextFieldHeightForFontSize(double f) { return titleMetric(kTitleFieldHeights, f); }
double previousWindowTextFieldBlankForFontSize(double f) { return titleMetric(kTitleBlanks, f); }
double previousWindowTextFieldOffsetForFontSize(double f) { return titleMetric(kPreviousWindowTitleOffsets, f); }

unsigned thumbnailFitCount(double length, double pitch, double gap) {
  if (!std::isfinite(length) || !std::isfinite(pitch) || !(pitch > 0) || length < 0) return 0;
  const double n = std::min(floorF(length / pitch), 1.0e9);
  const auto count = static_cast<unsigned>(std::max(0.0, n));
  return (count + 1.0) * pitch - gap <= length ? count + 1 : count;
}

double thumbnailImageBlank(double height) { return std::clamp(nearestF(height / 12), 10.0, 20.0); }

void updateThumbnailGridMetrics(ThumbnailGridMetrics& m, double scale, ThumbnailLayoutType layoutType,
                                QSizeF validScreenSize, QSizeF validScreenSize2, double appIconDownScale) {
  GridSizingState st{m};
  const unsigned minimum = m.minimumCount;
  const double aw = validScreenSize.width(), ah = validScreenSize.height();
  const double mw = validScreenSize2.width(), mh = validScreenSize2.height();

  const float power = std::exp2(asFloat(scale));
  st.h = positiveHeight(ceilF(static_cast<double>(power) * 900));
  st.w = st.width(st.h);
  st.blank = thumbnailImageBlank(st.h);

  if (layoutType == 0 || layoutType == -1) {
    countRow(st, m, aw, mw);
    if (m.horizontalMaxCount < minimum) {
      auto fits = [&] {
        const double b = st.blank;
        return (2 * b + st.width(st.h) + rowGap(b)) * minimum - rowGap(b) <= mw - limitMargin(b);
      };
      auto set = [&](bool withBlank) {
        st.w = st.width(st.h);
        if (withBlank) st.blank = thumbnailImageBlank(st.h);
      };
      // minimum >= 1 here (a count below it exists); a zero aspect ratio makes the start infinite.
      st.h = positiveHeight(ceilF(((mw - 62 - 20) / minimum - 24) / m.aspectRatio));
      set(true);
      shrinkUntilFits(st, fits, set);
      m.horizontalMaxCount = minimum;
    }
    st.setTitles();
    if (layoutType == 0) {
      m.horizontalMaxCount = std::min(m.horizontalMaxCount, m.maximumCount);
      m.maxCount = m.horizontalMaxCount;
    }
  }

  if (layoutType != 0) {
    st.setTitles();
    const double b = st.blank;
    const double gap = st.titleOffset + b;
    const double pitch = 2 * b + st.h + st.titleHeight + gap;
    unsigned c = thumbnailFitCount(ah - availMargin(b) - st.titleOffset, pitch, gap);
    if (c > 0 && c == minimum && c * pitch - gap > mh - limitMargin(b)) c = minimum - 1;
    m.verticalMaxCount = c;
    if (c < minimum) {
      auto fits = [&] {
        const double bl = st.blank, off = st.titleOffsetFor(st.h);
        return (2 * bl + st.h + st.titleHeightFor(st.h) + off + bl) * minimum - (off + bl) <= mh - limitMargin(bl);
      };
      auto set = [&](bool withBlank) {
        if (withBlank) st.blank = thumbnailImageBlank(st.h);
        st.setTitles();
      };
      st.w = 0;
      st.h = positiveHeight(ceilF((mh - 62 - 24) / minimum - 24 - (m.showTitles ? 18 : 0)));
      set(true);
      shrinkUntilFits(st, fits, set);
      st.w = st.width(st.h);
      m.verticalMaxCount = minimum;
      if (layoutType == -1) countRow(st, m, aw, mw);
    }
    if (layoutType == -1) {
      m.horizontalMaxCount = std::min(m.horizontalMaxCount, m.maximumCount);
      m.verticalMaxCount = std::min(m.verticalMaxCount, m.maximumCount);
      m.maxCount = std::max(m.horizontalMaxCount, m.verticalMaxCount);
    } else {
      m.verticalMaxCount = std::min(m.verticalMaxCount, m.maximumCount);
      m.maxCount = m.verticalMaxCount;
    }
  }

  m.imageSize = QSizeF(st.w, st.h);
  m.imageBlank = st.blank;
  m.fontSize = st.font;
  m.textFieldHeight = st.titleHeight;
  m.iconSize = std::max(16.0, ceilF(std::min(st.w, st.h) * appIconDownScale));
  m.nominalSize = m.imageSize * (m.scaleFactor == 2.0 ? 3.0 : 1.5);
  m.itemSize = QSizeF(st.w + 2 * st.blank, st.h + 2 * st.blank + st.titleHeight);
}

QSizeF thumbnailLineContentSize(const ThumbnailLine& line) {
  const double w = line.itemSize.width(), h = line.itemSize.height(), s = line.spacing;
  const int n = std::max(0, line.count);
  if (line.horizontal) return QSizeF(n > 0 ? (w + s) * n - s : 0, h);
  return QSizeF(w, n > 0 ? (h + s) * n - s : 0);
}

QRectF thumbnailLineItemFrame(const ThumbnailLine& line, int index) {
  const double w = line.itemSize.width(), h = line.itemSize.height(), s = line.spacing;
  if (line.horizontal) return QRectF(index * (w + s), 0, w, h);
  return QRectF(0, index * (h + s), w, h);
}

int thumbnailLineZIndex(const ThumbnailLine& line, int index) { return line.invert ? index : -index; }

namespace {

std::optional<int> lineIndex(const ThumbnailLine& line, double numerator, double pitch) {
  if (!(pitch > 0)) return std::nullopt;
  const double i = floorF(numerator / pitch);
  if (!std::isfinite(numerator) || i < 0 || i >= line.count) return std::nullopt;
  return static_cast<int>(i);
}

double lineLength(const ThumbnailLine& line) {
  return line.horizontal ? line.itemSize.width() : line.itemSize.height();
}

}  // namespace

std::optional<int> thumbnailLineItemAt(const ThumbnailLine& line, double along) {
  const double length = lineLength(line), pitch = length + line.spacing;
  const auto i = lineIndex(line, along, pitch);
  if (!i) return std::nullopt;
  const double inside = along - *i * pitch;
  if (inside < 0 || inside > length) return std::nullopt;
  return i;
}

std::optional<int> thumbnailLineItemAtLeading(const ThumbnailLine& line, double along) {
  return lineIndex(line, along - 1, lineLength(line) + line.spacing);
}

std::optional<int> thumbnailLineItemAtTrailing(const ThumbnailLine& line, double along) {
  return lineIndex(line, along + line.spacing, lineLength(line) + line.spacing);
}

int windowStatusSizeForFontSize(double fontSize) {
  if (fontSize <= 11) return 2;
  if (fontSize <= 13) return 1;
  if (fontSize <= 16) return 0;
  return 3;
}

QSizeF windowStatusFrameSize(int sizeCode, int type) {
  // Per size code: edge, double-circle width, rectangle width.
  static constexpr double kSizes[4][3] = {{20, 29, 24}, {18, 26, 21}, {16, 23, 19}, {24, 35, 29}};
  if (sizeCode < 0 || sizeCode > 3) return QSizeF();
  const auto& row = kSizes[sizeCode];
  switch (type) {
    case 2: return QSizeF(row[1], row[0]);
    case 3: return QSizeF(row[2], row[0]);
    default: return QSizeF(row[0], row[0]);
  }
}

double windowStatusPadding(int sizeCode) {
  static constexpr double kPadding[4] = {2, 1, 0, 3};
  return sizeCode >= 0 && sizeCode <= 3 ? kPadding[sizeCode] : 0;
}

double thumbnailMagnifyScale(double blank, QSizeF imageBox) {
  const double shorter = std::min(imageBox.width(), imageBox.height());
  // An empty box would divide by zero; it gets the smallest magnification.
  if (!(shorter > 0)) return 0.05;
  return std::max(0.05, blank / shorter);
}

double thumbnailActiveMarkerDiameter(double fontSize) {
  if (fontSize <= 11) return 10;
  if (fontSize <= 13) return 12;
  if (fontSize <= 16) return 14;
  return 18;
}

double thumbnailImageCornerRadius(const QRectF& windowRect, QSizeF imageSize, double windowRadius, double smallRadius) {
  if (windowRect.isEmpty() || !(imageSize.width() > 0) || !(imageSize.height() > 0)) return smallRadius;
  const double factor = std::min(windowRect.width() / imageSize.width(), windowRect.height() / imageSize.height());
  return std::max(smallRadius, windowRadius / factor);
}

QSizeF previousWindowSizeForWindow(QSizeF window, QSizeF imageBox, QSizeF* thumbnail) {
  const double iw = imageBox.width(), ih = imageBox.height();
  const double minimumWidth = ceilF(std::min(iw, ih) * 0.5);
  // An empty box leaves its axis out of the scale, instead of dividing by zero.
  double s = 1.0;
  if (iw > 0) s = std::max(s, window.width() / iw);
  if (ih > 0) s = std::max(s, window.height() / ih);
  const double tw = ceilF(window.width() / s), th = ceilF(window.height() / s);
  const QSizeF area(std::max(tw, minimumWidth), std::max(th, ih));
  if (thumbnail && area != QSizeF(tw, th)) *thumbnail = QSizeF(tw, th);
  return area;
}

}  // namespace ui
