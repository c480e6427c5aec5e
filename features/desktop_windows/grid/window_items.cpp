#include "features/desktop_windows/grid/window_items.h"

#include <cmath>

#include <algorithm>
#include <map>

namespace desktop_windows {

namespace {

platform::Rect flippedRect(const platform::Rect& r, double primaryHeight) {
  return platform::Rect(r.origin.x, primaryHeight - r.origin.y - r.size.height, r.size.width, r.size.height);
}

double overlapArea(const platform::Rect& a, const platform::Rect& b) {
  const platform::Rect i = platform::rectIntersection(a, b);
  return platform::rectIsEmpty(i) ? 0.0 : i.size.width * i.size.height;
}

std::string arrowFor(const std::optional<DisplayDirectionTable>& table, std::int32_t from, std::int32_t to) {
  if (!table) return {};
  const auto row = table->find(from);
  if (row == table->end()) return {};
  const auto cell = row->second.find(to);
  return cell == row->second.end() ? std::string() : cell->second;
}

}  // namespace

bool passesLayerRule(std::int32_t layer, bool onlyNormalWindow) {
  const auto l = static_cast<std::uint32_t>(layer);
  return onlyNormalWindow ? l <= 1 : l <= 9;
}

DisplayAssignment assignDisplay(const platform::Rect& windowRect, const ScreenList& screens, double primaryHeight) {
  DisplayAssignment out;
  if (screens.empty()) return out;
  std::size_t chosen = screens.size();
  double best = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const double area = overlapArea(windowRect, flippedRect(screens[i].screenRect, primaryHeight));
    if (area > best) best = area, chosen = i;
  }
  if (chosen == screens.size()) {
    // Nothing overlaps: the nearest origin, in single precision as the window server compares.
    chosen = 0;
    float nearest = 0;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      const platform::Rect f = flippedRect(screens[i].screenRect, primaryHeight);
      const float dx = static_cast<float>(f.origin.x - windowRect.origin.x);
      const float dy = static_cast<float>(f.origin.y - windowRect.origin.y);
      const float d = dx * dx + dy * dy;
      if (i == 0 || d < nearest) nearest = d, chosen = i;
    }
  }
  const DesktopWindowsScreenRecord& s = screens[chosen];
  out.index = static_cast<std::uint32_t>(chosen + 1);
  out.screenID = s.screenID;
  out.screenRect = flippedRect(s.screenRect, primaryHeight);
  out.visibleScreenRect = flippedRect(s.visibleScreenRect, primaryHeight);
  return out;
}

std::vector<DesktopWindowItem> admitWindows(const std::vector<GatheredWindow>& windows, const ItemFilter& filter,
                                            const ItemContext& context) {
  std::vector<DesktopWindowItem> items;
  const ScreenList empty;
  const ScreenList& screens = context.screens ? *context.screens : empty;
  for (const GatheredWindow& w : windows) {
    if (w.number <= 0 || w.alpha <= 0) continue;
    if (filter.onlyPID > 0 ? w.pid != filter.onlyPID : w.pid <= 0) continue;
    if (!passesLayerRule(w.layer, filter.onlyNormalWindow)) continue;
    if (!w.onScreen && ((!w.minimized && !w.hidden) || filter.excludeMinimizedOrHiddenWindow)) continue;
    if (w.rect.size.width < 20 || w.rect.size.height < 10) continue;
    if (filter.excludeChildWindow && w.child) continue;
    const DisplayAssignment display = assignDisplay(w.rect, screens, context.primaryHeight);
    if (filter.excludeWindowOnOtherDisplay && display.screenID != context.main.screenID) continue;

    DesktopWindowItem item;
    item.pid = w.pid;
    item.number = w.number;
    item.rect = w.rect;
    item.windowScreenRect = display.screenRect;
    item.windowVisibleScreenRect = display.visibleScreenRect;
    item.windowScreenID = display.screenID;
    item.windowScreenIndex = display.index;
    item.currentDisplay = display.index > 0 && display.screenID == context.main.screenID ? 1 : 0;
    item.hotKeyScreenID = context.main.screenID;
    item.hotKeyScreenResolutionSize = context.main.resolution;
    item.hotKeyImageSize = context.main.imageSize;
    item.hotKeyNominalSize = context.nominalSize;
    item.hotKeyIconSize = context.main.iconSize;
    item.screenListArray = context.screens;
    item.isSeparateSpaces = context.separateSpaces;
    item.child = w.child;
    item.layer = w.layer;
    item.element = w.element;
    item.date = context.now;
    item.count = w.onScreen ? w.onScreenIndex : 0;
    item.minimized = !w.onScreen && w.minimized;
    item.hidden = !w.onScreen && w.hidden;
    item.onCenterStage = w.onScreen;
    item.fullscreen = w.onScreen && w.fullscreen;
    item.path = w.path;
    item.orvanWindow = w.orvanWindow;
    if (context.showMask & kShowTitle) item.title = w.title;
    if ((context.showMask & kShowDisplayNumber) && display.index > 0) {
      const std::string number = std::to_string(display.index);
      item.displayNumberString = arrowFor(context.directions, context.main.screenID, display.screenID) + number;
      if (context.showMask & kShowOtherDisplays)
        for (const DesktopWindowsScreenRecord& s : screens)
          if (s.screenID != context.main.screenID)
            item.displayNumberStrings[s.screenID] = arrowFor(context.directions, s.screenID, display.screenID) + number;
    }
    items.push_back(std::move(item));
  }
  // Off-screen windows follow every on-screen one, newest first.
  std::int64_t onScreenCount = 0;
  for (const GatheredWindow& w : windows)
    if (w.onScreen) onScreenCount = std::max(onScreenCount, w.onScreenIndex + 1);
  std::vector<std::pair<double, std::size_t>> offScreen;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].minimized || items[i].hidden) offScreen.emplace_back(0, i);
  std::map<std::int32_t, double> dates;
  for (const GatheredWindow& w : windows)
    if (!w.onScreen) dates[w.number] = w.date;
  for (auto& entry : offScreen) entry.first = dates[items[entry.second].number];
  std::stable_sort(offScreen.begin(), offScreen.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t j = 0; j < offScreen.size(); ++j)
    items[offScreen[j].second].count = onScreenCount + static_cast<std::int64_t>(j);
  return items;
}

void orderItems(std::vector<DesktopWindowItem>& items, std::int32_t orderMask,
                std::optional<std::vector<DesktopWindowsDisplaySection>>& sections) {
  std::stable_sort(items.begin(), items.end(), [orderMask](const DesktopWindowItem& a, const DesktopWindowItem& b) {
    if ((orderMask & kOrderCurrentDisplayFirst) && a.currentDisplay != b.currentDisplay)
      return a.currentDisplay > b.currentDisplay;
    if ((orderMask & kOrderByDisplayNumber) && a.windowScreenIndex != b.windowScreenIndex)
      return a.windowScreenIndex < b.windowScreenIndex;
    if (a.hidden != b.hidden) return !a.hidden;
    if (a.minimized != b.minimized) return !a.minimized;
    return a.count < b.count;
  });
  renumberItems(items, orderMask, sections);
}

void renumberItems(std::vector<DesktopWindowItem>& items, std::int32_t orderMask,
                   std::optional<std::vector<DesktopWindowsDisplaySection>>& sections) {
  if ((orderMask & kOrderSectionPerDisplay) && sections) {
    for (DesktopWindowsDisplaySection& s : *sections) {
      s.count = std::count_if(items.begin(), items.end(),
                              [&s](const DesktopWindowItem& i) { return i.windowScreenID == s.screenID; });
      s.item = 0;
    }
    // An item whose display has no section keeps its place.
    for (DesktopWindowItem& item : items) {
      for (std::size_t k = 0; k < sections->size(); ++k) {
        DesktopWindowsDisplaySection& s = (*sections)[k];
        if (s.screenID != item.windowScreenID) continue;
        item.indexPath = DWIndexPath{static_cast<std::int64_t>(k), s.item++};
        break;
      }
    }
    return;
  }
  for (std::size_t i = 0; i < items.size(); ++i) items[i].indexPath = DWIndexPath{0, static_cast<std::int64_t>(i)};
}

void rankByStacking(std::vector<DesktopWindowItem>& items, const std::vector<StackedWindow>& onScreen,
                    std::int32_t frontWindowNumber) {
  const std::int64_t n = static_cast<std::int64_t>(onScreen.size());
  // Windows not on screen now rank after every on-screen one and keep their order among themselves.
  for (DesktopWindowItem& item : items) item.count += n + 1;
  std::int32_t frontLayer = -1;
  if (frontWindowNumber > 0)
    for (const DesktopWindowItem& item : items)
      if (item.number == frontWindowNumber) frontLayer = item.layer;
  std::optional<std::int64_t> frontSlot;
  for (std::int64_t i = 0; i < n; ++i) {
    const StackedWindow& w = onScreen[static_cast<std::size_t>(i)];
    if (w.layer < 0 || w.layer > 9 || w.number <= 0) continue;
    if (!frontSlot && w.layer == frontLayer) frontSlot = i;
    for (DesktopWindowItem& item : items) {
      if (item.number != w.number) continue;
      if (w.layer > frontLayer) item.count = i;
      else if (w.number == frontWindowNumber) item.count = frontSlot.value_or(i);
      else item.count = i + 1;
      break;
    }
  }
}

std::size_t initialSelection(const std::vector<DesktopWindowItem>& items, std::int32_t tag, std::int32_t focusedNumber,
                             std::int32_t orderMask) {
  const std::size_t n = items.size();
  if (n == 0) return 0;
  if (tag == 1) return n >= 2 ? 1 : 0;
  if (tag != 2 && tag != 3) return 0;
  std::optional<std::size_t> chosen;
  if (focusedNumber != 0)
    for (std::size_t i = 0; i < n && !chosen; ++i)
      if (items[i].number == focusedNumber) chosen = i;
  if (!chosen) return 0;
  if (tag == 2 || n < 2) return *chosen;
  const DesktopWindowItem& focused = items[*chosen];
  if (focused.minimized || focused.hidden) return *chosen;
  if (orderMask & kOrderByDisplayNumber) {
    for (std::size_t step = 1; step < n; ++step) {
      const std::size_t i = (*chosen + step) % n;
      if (items[i].windowScreenIndex == focused.windowScreenIndex) return i;
    }
    return *chosen;
  }
  return (*chosen + 1) % n;
}

QImage iconAtCellSize(const QImage& icon, double points, double pixelRatio) {
  if (icon.isNull() || points <= 0 || pixelRatio <= 0) return icon;
  const int pixels = static_cast<int>(std::ceil(points * pixelRatio));
  if (icon.width() == pixels && icon.height() == pixels) return icon;
  QImage sized = icon.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  sized.setDevicePixelRatio(pixelRatio);
  return sized;
}

QImage SizedIcons::sized(const QImage& icon, double points, double pixelRatio) {
  if (icon.isNull()) return icon;
  Kept& kept = kept_[Key{icon.cacheKey(), points, pixelRatio}];
  if (kept.image.isNull()) kept.image = iconAtCellSize(icon, points, pixelRatio);
  kept.used = true;
  return kept.image;
}

void SizedIcons::dropUnused() {
  std::erase_if(kept_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, kept] : kept_) kept.used = false;
}

void giveApplicationIcons(std::vector<DesktopWindowItem>& items, const std::vector<std::int32_t>& otherScreens,
                          const IconSources& sources, double iconPoints, double pixelRatio, SizedIcons* sizedIcons) {
  // Scaled once an application, at the cells' size: a cell then draws it pixel for pixel, where a
  // window's large icon scaled at every paint of every cell cost more than the rest of the paint.
  std::map<std::string, QImage> byFile;
  std::map<std::int32_t, QImage> byProcess;
  const auto sized = [&](const QImage& icon) {
    return sizedIcons ? sizedIcons->sized(icon, iconPoints, pixelRatio) : iconAtCellSize(icon, iconPoints, pixelRatio);
  };
  for (DesktopWindowItem& item : items) {
    QImage icon;
    if (!item.path.empty() && sources.ofFile) {
      auto it = byFile.find(item.path);
      if (it == byFile.end()) it = byFile.emplace(item.path, sized(sources.ofFile(item.path))).first;
      icon = it->second;
    }
    if (icon.isNull() && item.pid > 0 && sources.ofProcess) {
      auto it = byProcess.find(item.pid);
      if (it == byProcess.end()) it = byProcess.emplace(item.pid, sized(sources.ofProcess(item.pid))).first;
      icon = it->second;
    }
    item.icon = icon;
    for (const std::int32_t screen : otherScreens) item.otherDisplays[screen].icon = icon;
  }
  if (sizedIcons) sizedIcons->dropUnused();
}

}  // namespace desktop_windows
