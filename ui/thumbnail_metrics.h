// thumbnail_metrics.h: the numeric rules of the thumbnail widgets as pure functions: the grid's sizing
// from a screen area and a scale, the flow layout's line of items and its hit tests, the title metrics
// of the item view and of the previous-window tooltip (two different tables), the status badge sizes,
// the item view's marker and magnification figures and the previous-window fitting.
//
// Every rounding works on single-precision values (the operand is converted to float first) and
// nearest() takes halves away from zero. Degenerate inputs (an empty image box, a negative length, a
// count that cannot fit, a zero aspect ratio) never reach an integer conversion as an infinity or NaN:
// heights are floored at 1, counts at 0, and the shrinking searches stop at a height of 1.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include <QRectF>
#include <QSizeF>

namespace ui {

// Single-precision roundings; a NaN or infinite operand gives 0.
double nearestF(double x);
double ceilF(double x);
double floorF(double x);

// Title metrics of the grid's item view (font size by image height; field height, blank and offset
// by font size truncated to an integer, 0 outside 11 to 18).
double itemFontSizeForImageHeight(double height);
double itemTextFieldHeightForFontSize(double fontSize);
double itemTextFieldBlankForFontSize(double fontSize);
double itemTextFieldOffsetForFontSize(double fontSize);

// The previous-window tooltip's title metrics: same heights and blanks, different offsets.
double previousWindowFontSizeForImageHeight(double height);
double previousWindowTextFieldHeightForFontSize(double fontSize);
double previousWindowTextFieldBlankForFontSize(double fontSize);
double previousWindowTextFieldOffsetForFontSize(double fontSize);

// Which axes the grid measures: 0 one row, -1 both, anything else one column.
using ThumbnailLayoutType = int;

// The grid's inputs (set by its owner) and results (rewritten by the sizing update).
struct ThumbnailGridMetrics {
  // Inputs.
  double aspectRatio = 1.0;
  double scaleFactor = 1.0;
  unsigned minimumCount = 3;
  unsigned maximumCount = std::numeric_limits<unsigned>::max();
  bool showTitles = false;  // the item view's decoration mask has the title bit
  // Results.
  QSizeF itemSize;
  QSizeF imageSize;
  QSizeF nominalSize;
  double imageBlank = 0;
  double iconSize = 0;
  double fontSize = 0;
  double textFieldHeight = 0;
  unsigned maxCount = 3;
  unsigned horizontalMaxCount = 3;
  unsigned verticalMaxCount = 3;
};

// Items of `pitch` that fit into `length` when the last gap is not needed; 0 for a negative or
// non-finite length or a pitch that is not positive.
unsigned thumbnailFitCount(double length, double pitch, double gap);
// The blank around an image box of height h: nearest(h / 12) within 10 to 20.
double thumbnailImageBlank(double height);

// Works out every result of `m` from the scale (log2 of the image height over 900 points), the layout
// type, the lengths the counts are measured against, the lengths the minimum count must fit into and
// the icon factor. Results of an axis the layout type does not measure keep their values.
void updateThumbnailGridMetrics(ThumbnailGridMetrics& m, double scale, ThumbnailLayoutType layoutType,
                                QSizeF validScreenSize, QSizeF validScreenSize2, double appIconDownScale);

// The flow layout's single line of equal items: item size, spacing between items, item count.
struct ThumbnailLine {
  QSizeF itemSize;
  double spacing = 0;
  int count = 0;
  bool horizontal = true;
  bool invert = false;  // later items lie on top of earlier ones
};
QSizeF thumbnailLineContentSize(const ThumbnailLine& line);
QRectF thumbnailLineItemFrame(const ThumbnailLine& line, int index);
int thumbnailLineZIndex(const ThumbnailLine& line, int index);
// Index of the item under a point's coordinate along the line (none in a gap or outside the items),
// and the first and last item a visible range starting or ending there touches.
std::optional<int> thumbnailLineItemAt(const ThumbnailLine& line, double along);
std::optional<int> thumbnailLineItemAtLeading(const ThumbnailLine& line, double along);
std::optional<int> thumbnailLineItemAtTrailing(const ThumbnailLine& line, double along);

// Status badge: size code by font size (0 regular, 1 small, 2 mini, 3 large), frame size by size
// code and type (0 hidden, 1 minimised, 2 both, 3 other display), padding beside it.
int windowStatusSizeForFontSize(double fontSize);
QSizeF windowStatusFrameSize(int sizeCode, int type);
double windowStatusPadding(int sizeCode);

// Item view figures.
double thumbnailMagnifyScale(double blank, QSizeF imageBox);
double thumbnailActiveMarkerDiameter(double fontSize);
// Corner radius of an image of `imageSize` showing a window of `windowRect` (the window's radius
// scaled down, never below the small radius; the small radius without a usable window or image).
double thumbnailImageCornerRadius(const QRectF& windowRect, QSizeF imageSize, double windowRadius, double smallRadius);

// Previous-window tooltip: the image area for a window in a thumbnail box, and through `thumbnail`
// the thumbnail inside it when that does not fill the area (left untouched otherwise).
QSizeF previousWindowSizeForWindow(QSizeF window, QSizeF imageBox, QSizeF* thumbnail);

}  // namespace ui
