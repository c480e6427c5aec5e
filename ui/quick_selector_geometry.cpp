#include "ui/quick_selector_geometry.h"

#include <cmath>

namespace ui {

namespace {

constexpr double kCell = 30;
constexpr double kDot = 18;
constexpr double kThickness = 7;

int quickSelectorType(int cornerEdge, int layoutType) {
  if (layoutType == 0) {
    switch (cornerEdge) {
      case 1: return 1;
      case 2: return 2;
      case 3: return 3;
      case 7: return 4;
      case 8: return 5;
      case 9: return 6;
      default: return 0;
    }
  }
  switch (cornerEdge) {
    case 1: return 7;
    case 3: return 8;
    case 4: return 9;
    case 6: return 10;
    case 7: return 11;
    case 9: return 12;
    default: return 0;
  }
}

}  // namespace

QuickSelectorGeometry quickSelectorGeometry(int cornerEdge, int layoutType, const QRectF& validRect,
                                            unsigned indexCount) {
  QuickSelectorGeometry g;
  g.type = quickSelectorType(cornerEdge, layoutType);
  if (g.type == 0) return g;
  g.horizontal = g.type <= 6;
  g.reversed = g.type == 3 || g.type == 6 || g.type == 11 || g.type == 12;
  const double v = g.horizontal ? validRect.width() : validRect.height();
  if (indexCount * kCell > v) {
    // A negative or tiny length keeps no cell; every item folds into the dot.
    g.cells = v > 0 ? static_cast<unsigned>(std::trunc(v / kCell)) : 0;
    g.folded = indexCount - g.cells;
    g.length = g.cells * kCell + kDot;
  } else {
    g.cells = indexCount;
    g.length = indexCount * kCell;
  }
  const double x = validRect.x(), y = validRect.y(), L = g.length;
  const double maxX = validRect.right(), maxY = validRect.bottom();
  const double xc = g.folded > 0 ? x : std::floor(x + validRect.width() / 2 - L / 2);
  const double yc = g.folded > 0 ? y : std::floor(y + validRect.height() / 2 - L / 2);
  const QSizeF across(L, kThickness), along(kThickness, L);
  switch (g.type) {
    case 1: g.frame = QRectF(QPointF(x, y), across); break;
    case 2: g.frame = QRectF(QPointF(xc, y), across); break;
    case 3: g.frame = QRectF(QPointF(maxX - L, y), across); break;
    case 4: g.frame = QRectF(QPointF(x, maxY - kThickness), across); break;
    case 5: g.frame = QRectF(QPointF(xc, maxY - kThickness), across); break;
    case 6: g.frame = QRectF(QPointF(maxX - L, maxY - kThickness), across); break;
    case 7: g.frame = QRectF(QPointF(x, y), along); break;
    case 8: g.frame = QRectF(QPointF(maxX - kThickness, y), along); break;
    case 9: g.frame = QRectF(QPointF(x, yc), along); break;
    case 10: g.frame = QRectF(QPointF(maxX - kThickness, yc), along); break;
    case 11: g.frame = QRectF(QPointF(x, maxY - L), along); break;
    default: g.frame = QRectF(QPointF(maxX - kThickness, maxY - L), along); break;
  }
  return g;
}

QRectF quickSelectorCellFrame(const QuickSelectorGeometry& g, unsigned slot) {
  const double maxX = g.frame.width(), maxY = g.frame.height(), i = slot;
  switch (g.type) {
    case 1:
    case 2: return QRectF(kCell * i + 2, 3, 26, 4);
    case 4:
    case 5: return QRectF(kCell * i + 2, 0, 26, 4);
    case 3: return QRectF(maxX - kCell * (i + 1) + 2, 3, 26, 4);
    case 6: return QRectF(maxX - kCell * (i + 1) + 2, 0, 26, 4);
    case 7:
    case 9: return QRectF(3, kCell * i + 2, 4, 26);
    case 8:
    case 10: return QRectF(0, kCell * i + 2, 4, 26);
    case 11: return QRectF(3, maxY - kCell * (i + 1) + 2, 4, 26);
    case 12: return QRectF(0, maxY - kCell * (i + 1) + 2, 4, 26);
    default: return QRectF();
  }
}

QRectF quickSelectorDotFrame(const QuickSelectorGeometry& g) {
  const double maxX = g.frame.width(), maxY = g.frame.height();
  switch (g.type) {
    case 1:
    case 2: return QRectF(maxX - 16, 3, 16, 4);
    case 4:
    case 5: return QRectF(maxX - 16, 0, 16, 4);
    case 3: return QRectF(0, 3, 16, 4);
    case 6: return QRectF(0, 0, 16, 4);
    case 7:
    case 9: return QRectF(3, maxY - 16, 4, 16);
    case 8:
    case 10: return QRectF(0, maxY - 16, 4, 16);
    case 11: return QRectF(3, 0, 4, 16);
    case 12: return QRectF(0, 0, 4, 16);
    default: return QRectF();
  }
}

long quickSelectorSlotForSelection(const QuickSelectorGeometry& g, unsigned indexCount, unsigned long selection) {
  if (selection >= indexCount) return -1;
  return g.reversed ? static_cast<long>(indexCount - 1 - selection) : static_cast<long>(selection);
}

}  // namespace ui
