#include "features/desktop_windows/grid/grid_geometry.h"

#include <algorithm>
#include <cmath>

#include "ui/thumbnail_metrics.h"

namespace desktop_windows {

namespace {

using ui::ceilF;
using ui::floorF;
using ui::nearestF;

std::int32_t gOrderMask = 0;

double blankForHeight(double height) { return std::clamp(nearestF(height / 12), 10.0, 20.0); }

double finiteOrZero(double x) { return std::isfinite(x) ? x : 0; }

}  // namespace

std::int32_t orderMask() { return gOrderMask; }
void setOrderMask(std::int32_t mask) { gOrderMask = mask; }

double gridSpacingForBlank(double blank) { return nearestF(blank * 0.8); }

ImageParameters imageParameters(double scale, const platform::Rect& screenRect, double aspectRatio,
                                std::uint64_t minimumCount, std::int32_t systemVersion) {
  const double width = finiteOrZero(screenRect.width());
  const double height = finiteOrZero(screenRect.height());
  const double ratio = std::isfinite(aspectRatio) && aspectRatio > 0 ? aspectRatio : 1.0;

  double factor = 0.98;
  if (width >= 1600) {
    factor = 0.9;
  } else if (width >= 800) {
    factor = (1600 - width) * 0.08 / 800 + 0.9;
  }
  ImageParameters out;
  const double valid = ceilF(width * factor);
  out.validScreenSize = {valid, height - (systemVersion >= MyMethod::kSystemVersion11 ? 50 : 46)};

  const float power = std::pow(2.0f, static_cast<float>(std::isfinite(scale) ? std::min(scale, 20.0) : 0.0)) * 900.0f;
  const double h = std::max(1.0, ceilF(power));
  const double w = std::max(1.0, ceilF(h * ratio));
  const double b = blankForHeight(h);
  const double p = gridSpacingForBlank(b);
  out.imageSize = {w, h};
  out.imageBlank = b;

  const double columns = floorF(valid / (w + 2 * b + p));
  if (static_cast<double>(minimumCount) <= columns) return out;

  // Shrink until `minimumCount` fit side by side. The search starts a little low and grows back,
  // since a smaller thumbnail may also get a smaller blank that leaves room for more.
  const double m = static_cast<double>(minimumCount);
  const auto fits = [&](double x) {
    const double bx = blankForHeight(x);
    return valid / (nearestF(bx * 0.8) + 2 * bx + ceilF(x * ratio)) >= m;
  };
  // A start below 1 (a display narrower than one thumbnail's blanks) starts at 1 instead, and the
  // result is never below 1.
  double x = std::max(1.0, ceilF(floorF(valid / m - 2 * b - p) / ratio) - 1);
  while (fits(x) && x < 1.0e7) x += 1;
  const double result = std::max(1.0, x - 1);
  out.imageSize = {std::max(1.0, ceilF(ratio * result)), result};
  out.imageBlank = blankForHeight(result);
  return out;
}

namespace {

std::int64_t columnsOf(const DWFlowLayout& l) { return std::max<std::int64_t>(1, l.layoutColumn); }

// A column-layout section's height without its bottom inset.
double columnSectionHeight(const DWFlowLayout& l, std::int64_t count) {
  const double ih = l.itemSize.height, lineSpacing = l.minimumLineSpacing;
  double h = l.headerReferenceSize.height + l.sectionInset.top;
  if (count > 0) {
    const auto rows = static_cast<double>((count - 1) / columnsOf(l) + 1);
    h += rows * (ih + lineSpacing) - lineSpacing;
  }
  return h;
}

double rowSectionWidth(const DWFlowLayout& l, std::int64_t count) {
  const double iw = l.itemSize.width, s = l.minimumInteritemSpacing;
  double w = l.headerReferenceSize.width + l.sectionInset.left;
  if (count > 0) w += static_cast<double>(count) * (iw + s) - s;
  return w;
}

// Where section k starts along the scroll axis.
double sectionStart(const DWFlowLayout& l, const std::vector<std::int64_t>& counts, std::int64_t section) {
  double at = 0;
  for (std::int64_t j = 0; j < section; ++j) {
    const auto c = counts[static_cast<std::size_t>(j)];
    at +=
        l.horizontal ? rowSectionWidth(l, c) + l.sectionInset.right : columnSectionHeight(l, c) + l.sectionInset.bottom;
  }
  return at;
}

bool hasSection(const std::vector<std::int64_t>& counts, std::int64_t section) {
  return section >= 0 && section < static_cast<std::int64_t>(counts.size());
}

}  // namespace

std::optional<platform::Rect> itemFrame(const DWFlowLayout& l, const std::vector<std::int64_t>& counts,
                                        std::int64_t section, std::int64_t item) {
  if (!hasSection(counts, section) || item < 0 || item >= counts[static_cast<std::size_t>(section)]) {
    return std::nullopt;
  }
  const double iw = l.itemSize.width, ih = l.itemSize.height, s = l.minimumInteritemSpacing;
  const double d = l.firstHeaderDecreaseSize;
  const double start = sectionStart(l, counts, section);
  if (l.horizontal) {
    double x = start + l.headerReferenceSize.width + l.sectionInset.left + static_cast<double>(item) * (iw + s);
    if (l.headerReferenceSize.width > 0) x -= d;
    return platform::Rect(x, 0, iw, ih);
  }
  const std::int64_t c = columnsOf(l);
  const double x = static_cast<double>(item % c) * (iw + s);
  double y = start + l.headerReferenceSize.height + l.sectionInset.top +
             static_cast<double>(item / c) * (ih + l.minimumLineSpacing);
  if (l.headerReferenceSize.height > 0) y -= d;
  return platform::Rect(x, y, iw, ih);
}

std::optional<platform::Rect> headerFrame(const DWFlowLayout& l, const std::vector<std::int64_t>& counts,
                                          std::int64_t section) {
  if (!hasSection(counts, section)) return std::nullopt;
  const double d = l.firstHeaderDecreaseSize;
  const double start = sectionStart(l, counts, section) - (section > 0 ? d : 0);
  const double hw = l.headerReferenceSize.width, hh = l.headerReferenceSize.height;
  if (l.horizontal) {
    if (hw <= 0) return std::nullopt;
    return platform::Rect(start, 0, section == 0 ? hw - d : hw, l.itemSize.height - l.textFieldHeight);
  }
  if (hh <= 0) return std::nullopt;
  const std::int64_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  const double iw = l.itemSize.width, s = l.minimumInteritemSpacing;
  const double width = most > 0 ? static_cast<double>(std::min(columnsOf(l), most)) * (iw + s) - s : iw;
  return platform::Rect(0, start, width, section == 0 ? hh - d : hh);
}

platform::Size contentSize(const DWFlowLayout& l, const std::vector<std::int64_t>& counts) {
  if (counts.empty()) return {};
  const double s = l.minimumInteritemSpacing, d = l.firstHeaderDecreaseSize;
  const auto sections = static_cast<std::int64_t>(counts.size());
  if (l.horizontal) {
    double width = sectionStart(l, counts, sections - 1) + rowSectionWidth(l, counts.back());
    if (l.headerReferenceSize.width > 0) width += nearestF(s / 2) - d;
    return {width, l.itemSize.height};
  }
  double height = sectionStart(l, counts, sections - 1) + columnSectionHeight(l, counts.back());
  if (l.headerReferenceSize.height > 0) height += nearestF(s / 2) - d;
  const std::int64_t most = *std::max_element(counts.begin(), counts.end());
  const double iw = l.itemSize.width;
  const double width = most > 0 ? static_cast<double>(std::min(columnsOf(l), most)) * (iw + s) - s : iw;
  return {width, height};
}

}  // namespace desktop_windows
