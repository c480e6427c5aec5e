#include "features/desktop_windows/grid/display_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/displays/display_order.h"
#include "core/spaces/space_types.h"
#include "ui/thumbnail_metrics.h"

namespace desktop_windows {

namespace {

std::int32_t gShowMask = 0;

bool containsInclusive(const platform::Rect& r, const platform::Point& p) {
  return p.x >= r.minX() && p.x <= r.maxX() && p.y >= r.minY() && p.y <= r.maxY();
}

bool acceptedSpaceType(std::uint32_t type) {
  return type == MyMethod::kSpaceTypeDesktop || type == MyMethod::kSpaceTypeFullScreen ||
         type == MyMethod::kSpaceTypeTiled;
}

double iconSizeFor(const platform::Size& image, double fraction) {
  return std::max(16.0, ui::ceilF(std::min(image.width, image.height) * fraction));
}

// A 2x display (144 dots per inch) captures at three times the thumbnail, any other at 1.5 times.
double nominalFactor(const platform::Size& resolution) { return resolution.width == 144 ? 3.0 : 1.5; }

void chooseMain(MainDisplay& main, const DisplayPassScreen& screen, const DisplayPassSettings& settings,
                std::int32_t systemVersion) {
  main.screenID = screen.screenID;
  main.frame = screen.frame;
  main.visibleFrame = screen.visibleFrame;
  main.resolution = screen.resolution;
  main.aspectRatio = thumbnailAspectRatio(screen.frame, screen.visibleFrame, settings);
  const ImageParameters sized = imageParameters(settings.thumbnailSizeScale, screen.frame, main.aspectRatio,
                                                settings.minimumColumns, systemVersion);
  main.imageSize = sized.imageSize;
  main.imageBlank = sized.imageBlank;
  main.validScreenSize = sized.validScreenSize;
  main.iconSize = iconSizeFor(sized.imageSize, settings.appIconSize);
}

double sortKey(const DesktopWindowsScreenRecord& r, const std::string& key) {
  if (key == MyMethod::kScreenOriginXKey) return r.screenOriginX;
  if (key == MyMethod::kScreenOriginYKey) return r.screenOriginY;
  return 0;
}

}  // namespace

std::int32_t showMask() { return gShowMask; }
void setShowMask(std::int32_t mask) { gShowMask = mask; }

std::uint64_t currentSpaceForDisplay(std::int32_t displayID, bool separateSpaces,
                                     const std::vector<MyMethod::ManagedSpaceRecord>& spaces,
                                     std::uint64_t nowSpaceID) {
  if (!separateSpaces) return nowSpaceID;
  return static_cast<std::uint64_t>(MyMethod::currentSpaceOfDisplay(spaces, displayID).value_or(0));
}

double thumbnailAspectRatio(const platform::Rect& f, const platform::Rect& v, const DisplayPassSettings& settings) {
  double ratio = 0;
  if (settings.aspectRatioExcludeMenuBar && settings.aspectRatioExcludeDock) {
    ratio = v.size.width / v.size.height;
  } else if (settings.aspectRatioExcludeMenuBar) {
    ratio = f.size.width / (v.origin.y + v.size.height - f.origin.y);
  } else if (settings.aspectRatioExcludeDock) {
    ratio = v.size.width / (f.origin.y + f.size.height - v.origin.y);
  } else {
    ratio = f.size.width / f.size.height;
  }
  // A frame of zero height gives no ratio at all (0 / 0); such a display gets square thumbnails.
  if (std::isnan(ratio)) return 1.0;
  if (ratio > settings.aspectRatioMaximum) return settings.aspectRatioMaximum;
  if (ratio < settings.aspectRatioMinimum) return settings.aspectRatioMinimum;
  return ratio;
}

std::string displayDirectionArrow(const platform::Rect& from, const platform::Rect& to) {
  const auto dy = static_cast<float>(to.midY() - from.midY());
  const auto dx = static_cast<float>(to.midX() - from.midX());
  float angle = std::atan2(dy, dx) * 180.0f / static_cast<float>(M_PI);
  if (angle < 0) angle += 360.0f;
  // clang-format off
  if (angle >= 22.5f  && angle < 67.5f)  return "\u2197\uFE0E ";
  if (angle >= 67.5f  && angle < 112.5f) return "\u2191 ";
  if (angle >= 112.5f && angle < 157.5f) return "\u2196\uFE0E ";
  if (angle >= 157.5f && angle < 202.5f) return "\u2190 ";
  if (angle >= 202.5f && angle < 247.5f) return "\u2199\uFE0E ";
  if (angle >= 247.5f && angle < 292.5f) return "\u2193 ";
  if (angle >= 292.5f && angle < 337.5f) return "\u2198\uFE0E ";
  // clang-format on
  return "\u2192 ";
}

DisplayPassResult displayPass(const DisplayPassInput& in) {
  const DisplayPassSettings& settings = in.settings;
  DisplayPassResult out;
  const double primaryHeight = in.screens.empty() ? 0 : in.screens.front().frame.size.height;

  for (std::size_t k = 0; k < in.screens.size(); ++k) {
    const DisplayPassScreen& screen = in.screens[k];
    if (acceptedSpaceType(screen.spaceType)) {
      const double ratio = thumbnailAspectRatio(screen.frame, screen.visibleFrame, settings);
      const ImageParameters sized =
          imageParameters(settings.thumbnailSizeScale, screen.frame, ratio, settings.minimumColumns, in.systemVersion);
      DesktopWindowsScreenRecord record;
      record.screenID = screen.screenID;
      record.screenRect = screen.frame;
      record.visibleScreenRect = screen.visibleFrame;
      record.screenResolutionSize = screen.resolution;
      record.validScreenSize = sized.validScreenSize;
      record.imageSize = sized.imageSize;
      record.imageBlank = sized.imageBlank;
      record.iconSize = iconSizeFor(sized.imageSize, settings.appIconSize);
      record.spaceID = screen.spaceID;
      record.spaceType = screen.spaceType;
      record.screenOriginX = MyMethod::roundedToMultipleOfTen(screen.frame.origin.x);
      record.screenOriginY = MyMethod::roundedToMultipleOfTen(screen.frame.origin.y + screen.frame.size.height);
      out.screens.push_back(record);

      if (out.main.screenID == -1) {
        const bool chosen = (settings.displayPosition == 1 && screen.isMainScreen) ||
                            (settings.displayPosition == 2 && containsInclusive(screen.frame, in.pointer)) ||
                            (settings.displayPosition == 3 && k == 0);
        if (chosen) chooseMain(out.main, screen, settings, in.systemVersion);
      }

      if (screen.spaceType == MyMethod::kSpaceTypeFullScreen || screen.spaceType == MyMethod::kSpaceTypeTiled) {
        for (const std::int32_t window : screen.spaceWindows) {
          if (window <= 0) continue;
          out.fullScreenWindows.insert(window);
          const std::vector<std::int32_t> associated =
              in.associatedWindows ? in.associatedWindows(window) : std::vector<std::int32_t>{};
          if (associated.size() < 2) continue;
          for (const std::int32_t other : associated) {
            if (other != window) out.associatedWindows.insert(other);
          }
        }
      }
    }
    const platform::Rect& f = screen.frame;
    out.displayRects.emplace_back(f.origin.x, primaryHeight - (f.origin.y + f.size.height), f.size.width,
                                  f.size.height);
    if (screen.resolution.width >= 144) out.highResolution = true;
  }

  if (out.main.screenID == -1) {
    const DisplayPassScreen* fallback = nullptr;
    if (settings.displayPosition == 2) {
      for (const auto& record : out.screens) {
        const platform::Rect grown(record.screenRect.origin.x - 1, record.screenRect.origin.y - 1,
                                   record.screenRect.size.width + 2, record.screenRect.size.height + 2);
        if (!containsInclusive(grown, in.pointer)) continue;
        for (const auto& screen : in.screens) {
          if (screen.screenID == record.screenID) fallback = &screen;
        }
        break;
      }
    }
    if (fallback == nullptr) {
      for (const auto& screen : in.screens) {
        if (screen.isMainScreen) {
          fallback = &screen;
          break;
        }
      }
      if (fallback == nullptr && !in.screens.empty()) fallback = &in.screens.front();
    }
    if (fallback != nullptr) {
      chooseMain(out.main, *fallback, settings, in.systemVersion);
    } else {
      // No screen at all: an empty main display, sized by the sizing rule's own guards.
      chooseMain(out.main, DisplayPassScreen{-1, {}, {}, {72, 72}, true, 0, 0, {}}, settings, in.systemVersion);
      out.main.screenID = -1;
    }
  }

  if (out.screens.size() >= 2) {
    if (const auto descriptors = MyMethod::multiDisplayOrderSortDescArray(settings.multiDisplayOrder)) {
      std::stable_sort(out.screens.begin(), out.screens.end(), [&](const auto& a, const auto& b) {
        for (const auto& d : *descriptors) {
          const double ka = sortKey(a, d.key), kb = sortKey(b, d.key);
          if (ka != kb) return d.ascending ? ka < kb : ka > kb;
        }
        return false;
      });
    }
  }

  const std::size_t n = out.screens.size();
  out.orderedByDisplay = n >= 2 && !in.excludeWindowOnOtherDisplay;
  if (out.orderedByDisplay && settings.orderDisplayNumber) {
    out.orderMask = kOrderByDisplayNumber + (settings.orderDisplayNumberFirstCurrent ? kOrderCurrentDisplayFirst : 0) +
                    (settings.orderDisplayNumberSeparate ? kOrderSectionPerDisplay : 0);
  }
  if (settings.showAppIcon) out.showMask |= kShowAppIcon;
  if (settings.showMinimizedIcon) out.showMask |= kShowMinimizedIcon;
  if (settings.showOtherDisplayIcon && n >= 2) out.showMask |= kShowOtherDisplayIcon;
  if (settings.showTitle) out.showMask |= kShowTitle;
  if (settings.showDisplayNumber && n >= 2) out.showMask |= kShowDisplayNumber;
  if (settings.showCloseButton) out.showMask |= kShowCloseButton;
  if (settings.showOtherDisplays && out.orderedByDisplay) out.showMask |= kShowOtherDisplays;

  if ((out.showMask & kShowDisplayNumber) != 0 || (out.orderMask & kOrderSectionPerDisplay) != 0) {
    DisplayDirectionTable table;
    for (const auto& a : out.screens) {
      auto& row = table[a.screenID];
      for (const auto& b : out.screens) {
        row[b.screenID] = b.screenID == a.screenID ? " \u2022 " : displayDirectionArrow(a.screenRect, b.screenRect);
      }
    }
    out.directionTable = std::move(table);
  }

  if (out.highResolution) {
    const double factor = nominalFactor(out.main.resolution);
    out.nominalSize = {out.main.imageSize.width * factor, out.main.imageSize.height * factor};
    if ((out.showMask & kShowOtherDisplays) != 0) {
      for (const auto& record : out.screens) {
        if (record.screenID == out.main.screenID) continue;
        const double f = nominalFactor(record.screenResolutionSize);
        out.nominalSize.width = std::max(out.nominalSize.width, record.imageSize.width * f);
        out.nominalSize.height = std::max(out.nominalSize.height, record.imageSize.height * f);
      }
    }
  } else {
    out.nominalSize = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  }
  return out;
}

std::optional<std::vector<DesktopWindowsDisplaySection>> displaySections(const ScreenList& screens,
                                                                         std::int32_t mainScreenID, std::int32_t mask) {
  if ((mask & kOrderSectionPerDisplay) == 0) return std::nullopt;
  std::vector<DesktopWindowsDisplaySection> sections;
  for (std::size_t k = 0; k < screens.size(); ++k) {
    sections.push_back(
        {screens[k].screenID, screens[k].screenID == mainScreenID ? 1 : 0, static_cast<std::uint32_t>(k + 1), 0, 0});
  }
  if ((mask & kOrderCurrentDisplayFirst) != 0) {
    std::stable_sort(sections.begin(), sections.end(),
                     [](const auto& a, const auto& b) { return a.currentDisplay > b.currentDisplay; });
  }
  return sections;
}

AppearanceFlags appearanceFlagsFor(std::int32_t systemVersion, const std::string& name, bool increaseContrast,
                                   bool previousDark) {
  if (systemVersion < MyMethod::kSystemVersion10_14) return {previousDark, increaseContrast};
  // The best match among dark, high-contrast light and high-contrast dark, as the system matches an
  // appearance against names: each vibrant look belongs to its family (vibrant dark is dark, its
  // high-contrast form high-contrast dark); a plain light look matches none.
  const bool dark = name.find("Dark") != std::string::npos;
  const bool highContrast = name.find("HighContrast") != std::string::npos;
  if (!dark && !highContrast) return {false, false};
  return {dark, highContrast};
}

std::string mainPanelAppearanceName(std::int64_t appearanceType, bool systemDark, bool systemHighContrast) {
  // With increased contrast the system gives a look of the panel's own its high-contrast form.
  if (appearanceType == 3)
    return systemHighContrast ? "NSAppearanceNameAccessibilityHighContrastVibrantDark" : "NSAppearanceNameVibrantDark";
  if (appearanceType == 2)
    return systemHighContrast ? "NSAppearanceNameAccessibilityHighContrastVibrantLight"
                              : "NSAppearanceNameVibrantLight";
  if (systemHighContrast)
    return systemDark ? "NSAppearanceNameAccessibilityHighContrastDarkAqua"
                      : "NSAppearanceNameAccessibilityHighContrastAqua";
  return systemDark ? "NSAppearanceNameDarkAqua" : "NSAppearanceNameAqua";
}

}  // namespace desktop_windows
