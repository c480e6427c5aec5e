#include "features/desktop_windows/grid/panel_geometry.h"

#include <algorithm>

#include "ui/thumbnail_metrics.h"

namespace desktop_windows {

namespace {

using ui::ceilF;
using ui::nearestF;

double length(std::uint64_t count, double size, double gap) { return static_cast<double>(count) * (size + gap) - gap; }

}  // namespace

std::uint64_t balancedColumnCount(std::uint64_t count, std::uint64_t columns) {
  const std::uint64_t c = std::max<std::uint64_t>(1, columns);
  if (count == 0) return c;
  return (count - 1) / ((count - 1) / c + 1) + 1;
}

HotKeyCycleWindowsPanelGeometry computeHotKeyCycleWindowsPanelGeometry(const PanelGeometryInput& in) {
  HotKeyCycleWindowsPanelGeometry out;
  const DWFlowLayout& l = in.layout;
  const std::int32_t rowType = in.panel.rowLayoutType;
  const platform::Rect& screen = in.panel.screenRect;
  const double VW = in.panel.validScreenSize.width, VH = in.panel.validScreenSize.height;
  // The opening gives every panel at least one row and column; a zero here would divide by zero.
  const std::uint64_t R = std::max<std::uint64_t>(1, in.panel.maxRow);
  const std::uint64_t C = std::max<std::uint64_t>(1, in.panel.maxColumn);
  std::uint64_t K = std::max<std::uint64_t>(1, in.panel.layoutColumn);
  const double W = l.itemSize.width, H = l.itemSize.height;
  const double S = l.minimumInteritemSpacing, L = l.minimumLineSpacing;
  const double B = nearestF(1.25 * in.imageBlank);
  const double T = l.textFieldHeight > 0 ? ui::itemTextFieldOffsetForFontSize(in.fontSize) : 0;
  const double headerW = l.headerReferenceSize.width, headerH = l.headerReferenceSize.height;
  const double d = l.firstHeaderDecreaseSize;
  const EdgeInsets& inset = l.sectionInset;
  const std::uint64_t N = in.itemCount;
  const bool macOS11 = in.systemVersion >= MyMethod::kSystemVersion11;
  const auto* sections = in.sections ? &*in.sections : nullptr;
  const double sh = in.horizontalScrollerHeight, sw = in.verticalScrollerWidth;

  if (rowType == 0) {
    std::uint64_t balanced = 1;
    if (sections != nullptr) {
      for (const std::int64_t c : *sections) {
        if (c > 0) balanced = std::max(balanced, balancedColumnCount(static_cast<std::uint64_t>(c), C));
      }
    } else {
      balanced = balancedColumnCount(N, C);
    }
    K = std::max<std::uint64_t>(balanced, 3);
  }
  out.layoutColumn = K;

  double visibleWidth = 0, visibleHeight = 0, topMargin = T + B, rightMargin = B, extra = 0;
  const bool withSelection = in.selection.has_value();
  const DWIndexPath selection = in.selection.value_or(DWIndexPath{});

  if (rowType == 1) {
    out.horizontal = true;
    double contentWidth = length(N, W, S);
    double centerX = static_cast<double>(selection.item) * (W + S) + W / 2;
    if (sections != nullptr) {
      double x = 0;
      for (std::size_t i = 0; i < sections->size(); ++i) {
        const std::int64_t c = (*sections)[i];
        x += headerW + inset.left;
        if (i == 0 && headerW > 0) x -= d;
        if (withSelection && selection.section == static_cast<std::int64_t>(i)) {
          centerX = x + static_cast<double>(selection.item) * (W + S) + W / 2;
        }
        if (c > 0) x += length(static_cast<std::uint64_t>(c), W, S);
        if (i + 1 < sections->size()) {
          x += inset.right;
        } else if (headerW > 0) {
          x += nearestF(S / 2);
        }
      }
      contentWidth = x;
    }
    const double base = length(C, W, S);
    const bool limited = in.limitLength && in.limitLengthCount == static_cast<std::int64_t>(C);
    if (sections == nullptr) {
      if (N == 0) {
        visibleWidth = W;
      } else if (N <= C) {
        visibleWidth = contentWidth;
      } else {
        out.scrollerShown = true;
        visibleWidth = limited ? base : std::max(VW - 2 * B, base);
      }
    } else {
      if (limited) {
        visibleWidth = headerW <= 0 ? base : std::min(std::max(VW - 2 * B, base), headerW + inset.left - d + base);
      } else {
        visibleWidth = std::max(VW - 2 * B, base);
      }
      out.scrollerShown = contentWidth > visibleWidth;
      if (!out.scrollerShown) visibleWidth = contentWidth;
    }
    if (!out.scrollerShown) {
      visibleHeight = H;
    } else if (in.overlayScrollers) {
      visibleHeight = std::max(sh, T + B - 2) + H;
      topMargin = 2;
    } else {
      visibleHeight = sh + H + S + T - 3;
      topMargin = 7;
      out.contentInsets.bottom = S + T - 3;
    }
    extra = out.scrollerShown ? topMargin + visibleHeight - (H + T + B) : 0;
    if (out.scrollerShown && withSelection) {
      out.contentSize = {contentWidth, H};
      out.selectionCenter = {centerX, 0};
    }
  } else {
    const auto rowsOf = [K](std::uint64_t n) { return (n - 1) / K + 1; };
    const double wholeRow = length(K, W, S);
    const double fullHeight = VH - B - (T + B);
    platform::Size content;
    double centerY =
        static_cast<double>(static_cast<std::uint64_t>(std::max<std::int64_t>(0, selection.item)) / K) * (H + L) +
        H / 2;
    if (sections == nullptr) {
      if (N == 0) {
        visibleWidth = W;
        visibleHeight = H;
      } else if (N <= C) {
        visibleWidth = length(N, W, S);
        visibleHeight = H;
      } else if (N <= K * R) {
        visibleWidth = wholeRow;
        visibleHeight = length(rowsOf(N), H, L);
      } else {
        out.scrollerShown = true;
        content = {wholeRow, length(rowsOf(N), H, L)};
        visibleWidth = content.width;
        visibleHeight =
            in.limitHeight && in.limitHeightCount == static_cast<std::int64_t>(R) ? length(R, H, L) : fullHeight;
      }
    } else {
      double y = 0, widest = W;
      for (std::size_t i = 0; i < sections->size(); ++i) {
        const std::int64_t c = (*sections)[i];
        y += headerH + inset.top;
        if (i == 0 && headerH > 0) y -= d;
        if (withSelection && selection.section == static_cast<std::int64_t>(i)) {
          centerY =
              y +
              static_cast<double>(static_cast<std::uint64_t>(std::max<std::int64_t>(0, selection.item)) / K) * (H + L) +
              H / 2;
        }
        if (c > 0) {
          const auto count = static_cast<std::uint64_t>(c);
          y += length(rowsOf(count), H, L);
          widest = std::max(widest, count > C ? wholeRow : length(count, W, S));
        }
        if (i + 1 < sections->size()) {
          y += inset.bottom;
        } else if (headerH > 0) {
          y += nearestF(S / 2);
        }
      }
      content = {widest, y};
      if (in.limitHeight && in.limitHeightCount == static_cast<std::int64_t>(R)) {
        const double base = length(R, H, L);
        visibleHeight = headerH <= 0 ? base : std::min(fullHeight, headerH + inset.top - d + base);
      } else {
        visibleHeight = fullHeight;
      }
      out.scrollerShown = content.height > visibleHeight;
      visibleWidth = content.width;
      if (!out.scrollerShown) visibleHeight = content.height;
    }
    if (out.scrollerShown) {
      if (in.overlayScrollers) {
        visibleWidth = std::max(sw, B - 2) + content.width;
        rightMargin = 2;
      } else {
        visibleWidth = sw + content.width + S - 3;
        rightMargin = 7;
        out.contentInsets.right = S - 3;
      }
      if (withSelection) {
        out.contentSize = content;
        out.selectionCenter = {0, centerY};
      }
    }
  }

  out.scrollViewFrame = platform::Rect(B, B, visibleWidth, visibleHeight);
  const double PW = visibleWidth + B + rightMargin;
  const double PH = visibleHeight + B + topMargin;
  const double x = nearestF(screen.origin.x + screen.size.width / 2 - PW / 2);
  const double margin = macOS11 ? 10 : 8;
  const double sy = screen.origin.y, sh2 = screen.size.height;
  double y = 0;
  switch (in.verticalPosition) {
    case 1: y = sy + margin; break;
    case 2: y = ceilF(sy + (sh2 - (PH - extra)) / 3) - extra; break;
    case 4: y = ceilF(sy + (sh2 - (PH - extra)) / 1.5) - extra; break;
    case 5: y = sy + sh2 - PH - margin; break;
    default: y = ceilF(sy + sh2 / 2 - (PH - extra) / 2) - extra; break;
  }
  if (in.displayNumberPanelHeight > 0) {
    const double limit = sy + sh2 - in.displayNumberPanelHeight - (macOS11 ? 12 : 10);
    if (y + PH > limit) y -= y + PH - limit;
  }
  out.panelFrame = platform::Rect(x, y, PW, PH);
  return out;
}

}  // namespace desktop_windows
