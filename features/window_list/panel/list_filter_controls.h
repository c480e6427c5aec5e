// list_filter_controls.h: the contents of the filter bar's space and application controls, built
// by one set of rules: the entries (all, the current one, each desktop or each other application),
// how many segments fit the room the bar leaves, the overflow segment and its menu holding the
// rest, the segment selected for a filter (with the fallback when the choice has gone), stepping a
// control through its choices, and choosing one by tag. Pure: the view shows what these answer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QString>

#include "core/spaces/spaces.h"
#include "features/window_list/gathering/window_list_record.h"

namespace window_list {

inline constexpr double kFilterSegmentWidth = 28;
inline constexpr double kFilterSegmentStride = 29;  // a segment and its divider
inline constexpr double kFilterControlEnds = 5;

enum class FilterKind { Space, Application };

// One choice of a control: a label or an image (a named template image or an application icon),
// the filter value it stands for and its tool tip (also the overflow menu item's title).
struct FilterEntry {
  QString label;
  std::string imageName;
  QImage icon;
  std::int64_t tag = 0;
  QString toolTip;
  bool hasImage() const { return !imageName.empty() || !icon.isNull(); }
};

struct FilterSegment {
  FilterEntry shown;
  bool overflow = false;  // right-aligned, with the menu indicator and the overflow menu
  double width = kFilterSegmentWidth;
};

// An item of the overflow menu: its title and tag, and what the overflow segment shows for it
// (the image when the entry has one, else the label, padded clear of the menu indicator on the
// newer look).
struct FilterMenuItem {
  QString title;
  std::int64_t tag = 0;
  FilterEntry represented;
};

struct FilterControlModel {
  std::vector<FilterSegment> segments;
  std::vector<FilterMenuItem> menu;
  double width = kFilterControlEnds;
  bool hasOverflow() const { return !segments.empty() && segments.back().overflow; }
  std::optional<std::size_t> segmentWithTag(std::int64_t tag) const;
};

// The space control's entries: all, active, desktops 1 to the highest index, full screen (when a
// full-screen space exists).
std::vector<FilterEntry> spaceFilterEntries(const std::vector<MyMethod::ManagedSpaceRecord>& spaces);

// The active application as segment 1 shows it when none of its windows was gathered.
struct ActiveAppFacts {
  std::int32_t pid = 0;
  QString bundleName;
  QImage bundleIcon;
};

// The application control's entries: all, active, then each other application with gathered
// windows (the Show Desktop item never counts), most recently active first. `icon` gives a
// record's application icon (null: none); icons are shown 16 x 16.
std::vector<FilterEntry> appFilterEntries(const std::vector<WindowListWindowRecord>& records,
                                          const ActiveAppFacts& active,
                                          const std::function<QImage(const WindowListWindowRecord&)>& icon);

// The segment count with an overflow segment for `count` entries in `room` points, or nothing when
// they all fit, or when fewer than two segments would fit (an overflow segment needs one ordinary
// segment beside it).
std::optional<std::size_t> overflowSegmentCount(std::size_t count, double room, double indicatorWidth);

// Builds a control from its entries: all of them as segments, or `segmentCount` segments whose last
// is the overflow segment showing the chosen entry (`selectedTag`) when it is in the menu, else the
// menu's first item.
FilterControlModel buildFilterControl(const std::vector<FilterEntry>& entries, std::optional<std::size_t> segmentCount,
                                      std::int64_t selectedTag, FilterKind kind, double indicatorWidth, bool newLook);

// Both controls for the room the bar leaves them: the space control gives way only when it needs
// more than half the room; the application control takes what remains.
struct FilterBarModels {
  FilterControlModel space, app;
};
FilterBarModels buildFilterBar(const std::vector<FilterEntry>& spaceEntries, const std::vector<FilterEntry>& appEntries,
                               double room, std::int64_t spaceTag, std::int64_t appTag, double indicatorWidth,
                               bool newLook);

// The application control alone, rebuilt while the list is open for its own room.
FilterControlModel buildAppControl(const std::vector<FilterEntry>& appEntries, double room, std::int64_t selectedTag,
                                   double indicatorWidth, bool newLook);

// The segments selected for the filters, and whether the list must be rebuilt because a filter
// fell back to all (a desktop or an application that is gone); an application that has become the
// active one selects segment 1 without a rebuild.
struct FilterSelection {
  std::size_t spaceSegment = 0, appSegment = 0;
  bool rebuild = false;
};
FilterSelection selectFilterSegments(const FilterControlModel& space, const FilterControlModel& app,
                                     std::int64_t spaceTag, std::int64_t appTag, std::int32_t activePID);

// Shows a menu item in segment `index` (label or image, tag, tool tip); its width and menu stay.
void showMenuItemInSegment(FilterControlModel& control, const FilterMenuItem& item, std::size_t index);

// One step forward or back from `selected`, walking through the overflow menu's items on the
// overflow segment; answers the segment to select (unchanged when the overflow segment's entry is
// not in the menu).
std::size_t stepFilterControl(FilterControlModel& control, std::size_t selected, bool next);

// Selects the choice with `tag`, bringing it out of the overflow menu when needed; nothing when the
// control has no such choice.
std::optional<std::size_t> selectFilterTag(FilterControlModel& control, std::int64_t tag);

}  // namespace window_list
