#include "features/window_list/panel/list_filter_controls.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/localized_format.h"
#include "core/spaces/space_types.h"
#include "features/window_list/window_list_texts.h"

namespace window_list {

namespace {

QString filterText(const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); }

// The first character of a name (a whole character, never half of a surrogate pair).
QString firstCharacter(const QString& name) {
  if (name.isEmpty()) return {};
  return name.size() >= 2 && name[0].isHighSurrogate() && name[1].isLowSurrogate() ? name.left(2) : name.left(1);
}

QImage segmentIcon(const QImage& icon) {
  if (icon.isNull()) return {};
  return icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

double controlWidth(std::size_t segments, bool overflow, double indicatorWidth) {
  return static_cast<double>(segments) * kFilterSegmentStride + kFilterControlEnds + (overflow ? indicatorWidth : 0);
}

// The overflow segment's label for a menu item: padded on the newer look so that it stays clear of
// the menu indicator.
QString representedLabel(const FilterEntry& e, FilterKind kind, bool newLook) {
  if (!newLook || e.label.isEmpty()) return e.label;
  if (kind == FilterKind::Application) return e.label + QStringLiteral("  ");
  return e.label + (e.label.size() == 1 ? QStringLiteral("  ") : QStringLiteral(" "));
}

FilterEntry representedEntry(const FilterMenuItem& item) {
  FilterEntry e = item.represented;
  e.tag = item.tag;
  e.toolTip = item.title;
  return e;
}

}  // namespace

std::optional<std::size_t> FilterControlModel::segmentWithTag(std::int64_t tag) const {
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].shown.tag == tag) return i;
  return std::nullopt;
}

std::vector<FilterEntry> spaceFilterEntries(const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  bool fullScreen = false;
  std::int32_t maxIndex = 0;
  for (const auto& s : spaces) {
    if (s.type == MyMethod::kSpaceTypeTiled || s.type == MyMethod::kSpaceTypeFullScreen) fullScreen = true;
    if (s.type == MyMethod::kSpaceTypeDesktop) maxIndex = std::max(maxIndex, s.spaceIndex);
  }
  std::vector<FilterEntry> entries;
  entries.push_back({{}, "AllIconTemplate", {}, 0, filterText(texts::kAllSpaces)});
  entries.push_back({{}, "ActiveSpaceIconTemplate", {}, -1, filterText(texts::kActiveSpace)});
  for (std::int32_t k = 1; k <= maxIndex; ++k) {
    const std::string n = std::to_string(k);
    entries.push_back({QString::fromStdString(n),
                       {},
                       {},
                       k,
                       QString::fromStdString(core::localizedFormat(texts::kDesktopFormat, {n}))});
  }
  if (fullScreen) entries.push_back({{}, "FullScreenIconTemplate", {}, -2, filterText(texts::kFullScreenSpaces)});
  return entries;
}

std::vector<FilterEntry> appFilterEntries(const std::vector<WindowListWindowRecord>& records,
                                          const ActiveAppFacts& active,
                                          const std::function<QImage(const WindowListWindowRecord&)>& icon) {
  struct App {
    std::int32_t pid;
    QString name;
    double appDate;
    QImage icon;
  };
  std::vector<App> apps;
  std::optional<App> activeApp;
  for (const auto& r : records) {
    if (r.spaces == kPlaceShowDesktop) continue;
    if (r.pid == active.pid) {
      if (!activeApp) activeApp = App{r.pid, QString::fromStdString(r.owner), r.appDate, icon ? icon(r) : QImage()};
      continue;
    }
    if (std::any_of(apps.begin(), apps.end(), [&](const App& a) { return a.pid == r.pid; })) continue;
    apps.push_back({r.pid, QString::fromStdString(r.owner), r.appDate, icon ? icon(r) : QImage()});
  }
  std::stable_sort(apps.begin(), apps.end(), [](const App& a, const App& b) { return a.appDate > b.appDate; });

  std::vector<FilterEntry> entries;
  entries.push_back({{}, "AllIconTemplate", {}, 0, filterText(texts::kAllApps)});
  const QString activeName = activeApp ? activeApp->name : active.bundleName;
  const QImage activeIcon = segmentIcon(activeApp ? activeApp->icon : active.bundleIcon);
  entries.push_back(
      {activeIcon.isNull() ? firstCharacter(activeName) : QString(),
       {},
       activeIcon,
       -1,
       QString::fromStdString(core::localizedFormat(texts::kActiveAppFormat, {activeName.toStdString()}))});
  for (const App& a : apps) {
    const QImage i = segmentIcon(a.icon);
    entries.push_back({i.isNull() ? firstCharacter(a.name) : QString(), {}, i, a.pid, a.name});
  }
  return entries;
}

std::optional<std::size_t> overflowSegmentCount(std::size_t count, double room, double indicatorWidth) {
  if (controlWidth(count, false, 0) <= room) return std::nullopt;
  const double fit =
      std::floor(static_cast<float>((room - indicatorWidth - kFilterControlEnds) / kFilterSegmentStride));
  // Fewer than two segments leave no room for an ordinary one beside the overflow segment: the
  // control then keeps all its segments and overflows the bar instead of losing its choices.
  if (!(fit >= 2)) return std::nullopt;
  const auto m = static_cast<std::size_t>(fit);
  if (count <= m) return std::nullopt;
  return m;
}

FilterControlModel buildFilterControl(const std::vector<FilterEntry>& entries, std::optional<std::size_t> segmentCount,
                                      std::int64_t selectedTag, FilterKind kind, double indicatorWidth, bool newLook) {
  FilterControlModel c;
  const bool overflow = segmentCount && *segmentCount >= 2 && *segmentCount < entries.size();
  const std::size_t ordinary = overflow ? *segmentCount - 1 : entries.size();
  for (std::size_t i = 0; i < ordinary; ++i) c.segments.push_back({entries[i], false, kFilterSegmentWidth});
  if (overflow) {
    std::optional<FilterEntry> chosen;
    for (std::size_t i = ordinary; i < entries.size(); ++i) {
      FilterEntry represented = entries[i];
      represented.label = representedLabel(entries[i], kind, newLook);
      c.menu.push_back({entries[i].toolTip, entries[i].tag, represented});
      if (!chosen && entries[i].tag == selectedTag)
        chosen = kind == FilterKind::Application ? representedEntry(c.menu.back()) : entries[i];
    }
    c.segments.push_back(
        {chosen ? *chosen : representedEntry(c.menu.front()), true, kFilterSegmentWidth + indicatorWidth});
  }
  c.width = controlWidth(c.segments.size(), overflow, indicatorWidth);
  return c;
}

FilterBarModels buildFilterBar(const std::vector<FilterEntry>& spaceEntries, const std::vector<FilterEntry>& appEntries,
                               double room, std::int64_t spaceTag, std::int64_t appTag, double indicatorWidth,
                               bool newLook) {
  const double spaceFull = controlWidth(spaceEntries.size(), false, 0);
  const double appFull = controlWidth(appEntries.size(), false, 0);
  std::optional<std::size_t> spaceCount;
  if (spaceFull + appFull > room && spaceFull > room / 2)
    spaceCount = overflowSegmentCount(spaceEntries.size(), std::max(room - appFull, room / 2), indicatorWidth);
  FilterBarModels bar;
  bar.space = buildFilterControl(spaceEntries, spaceCount, spaceTag, FilterKind::Space, indicatorWidth, newLook);
  bar.app = buildAppControl(appEntries, room - bar.space.width, appTag, indicatorWidth, newLook);
  return bar;
}

FilterControlModel buildAppControl(const std::vector<FilterEntry>& appEntries, double room, std::int64_t selectedTag,
                                   double indicatorWidth, bool newLook) {
  const auto count = overflowSegmentCount(appEntries.size(), room, indicatorWidth);
  return buildFilterControl(appEntries, count, selectedTag, FilterKind::Application, indicatorWidth, newLook);
}

FilterSelection selectFilterSegments(const FilterControlModel& space, const FilterControlModel& app,
                                     std::int64_t spaceTag, std::int64_t appTag, std::int32_t activePID) {
  FilterSelection s;
  const auto spaceAt = space.segmentWithTag(spaceTag);
  s.spaceSegment = spaceAt.value_or(0);
  const bool spaceFellBack = !spaceAt;
  if (const auto appAt = app.segmentWithTag(appTag)) {
    s.appSegment = *appAt;
    s.rebuild = spaceFellBack;
  } else if (appTag == activePID && app.segments.size() > 1) {
    s.appSegment = 1;
    s.rebuild = spaceFellBack;
  } else {
    s.appSegment = 0;
    s.rebuild = true;
  }
  return s;
}

void showMenuItemInSegment(FilterControlModel& control, const FilterMenuItem& item, std::size_t index) {
  if (index >= control.segments.size()) return;
  control.segments[index].shown = representedEntry(item);
}

std::size_t stepFilterControl(FilterControlModel& control, std::size_t selected, bool next) {
  const std::size_t n = control.segments.size();
  if (n == 0) return 0;
  const std::size_t k = control.menu.size();
  if (k == 0) {
    if (next) return selected + 1 < n ? selected + 1 : 0;
    return selected == 0 || selected >= n ? n - 1 : selected - 1;
  }
  const std::size_t last = n - 1;
  const std::int64_t shownTag = control.segments[last].shown.tag;
  if (next) {
    if (selected + 2 == n) {
      showMenuItemInSegment(control, control.menu[0], last);
      return last;
    }
    if (selected + 2 < n) return selected + 1;
    for (std::size_t j = 0; j < k; ++j)
      if (control.menu[j].tag == shownTag) {
        if (j + 1 < k) {
          showMenuItemInSegment(control, control.menu[j + 1], last);
          return last;
        }
        return 0;
      }
    return selected;
  }
  if (selected == 0) {
    showMenuItemInSegment(control, control.menu[k - 1], last);
    return last;
  }
  if (selected < last) return selected - 1;
  for (std::size_t j = k; j-- > 0;)
    if (control.menu[j].tag == shownTag) {
      if (j >= 1) {
        showMenuItemInSegment(control, control.menu[j - 1], last);
        return last;
      }
      return n >= 2 ? n - 2 : 0;
    }
  return selected;
}

std::optional<std::size_t> selectFilterTag(FilterControlModel& control, std::int64_t tag) {
  if (const auto at = control.segmentWithTag(tag)) return at;
  if (control.menu.empty() || control.segments.size() < 3) return std::nullopt;
  for (const auto& item : control.menu)
    if (item.tag == tag) {
      showMenuItemInSegment(control, item, control.segments.size() - 1);
      return control.segments.size() - 1;
    }
  return std::nullopt;
}

}  // namespace window_list
