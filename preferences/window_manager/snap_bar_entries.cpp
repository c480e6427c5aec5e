#include "preferences/window_manager/snap_bar_entries.h"

#include <cmath>

#include "core/operations/operation_catalogue.h"
#include "preferences/framework/recording_texts.h"
#include "preferences/window_manager/snap_bar_artwork.h"
#include "settings/window_snap_assignment.h"

namespace preferences {

using platform::PlistArray;
using platform::PlistValue;

SnapBarEntryLooks snapBarEntryLooks(PlistArray allPresets) {
  return [presets = std::move(allPresets)](std::int64_t v) -> std::optional<SnapBarEntryLook> {
    if (v == -1) return SnapBarEntryLook{QStringLiteral("-"), QImage()};
    if (v > kSnapBarPresetBase) {
      for (const PlistValue& preset : presets) {
        if (preset.kind() != PlistValue::Kind::Dictionary) continue;
        const auto& d = preset.toDictionary();
        const auto id = d.find("presetAllID");
        if (id == d.end() || id->second.toInt() != v - kSnapBarPresetBase) continue;
        const auto title = d.find("title");
        if (title == d.end() || title->second.kind() != PlistValue::Kind::String || title->second.toString().empty())
          return std::nullopt;
        const QImage icon = snapBarArtworkNamed("WOPresetAllTemplate");
        if (icon.isNull()) return std::nullopt;
        return SnapBarEntryLook{QString::fromStdString(title->second.toString()), icon};
      }
      return std::nullopt;
    }
    if (v < 1) return std::nullopt;
    const std::string title = MyMethod::windowOperationTitle(v);
    QImage icon = MyMethod::windowOperationIcon(v);
    // An operation of the bar that places no frame of its own (customize) shows a plain window.
    if (icon.isNull() && v <= 206) icon = snapBarArtworkNamed("WOFrameTemplate");
    if (title.empty() || icon.isNull()) return std::nullopt;
    return SnapBarEntryLook{QString::fromStdString(title), icon};
  };
}

SnapBarRowsLoad snapBarRowsOfList(const PlistValue& stored, const SnapBarEntryLooks& looks,
                                  const std::function<std::uint64_t()>& nextId) {
  SnapBarRowsLoad load;
  if (stored.kind() != PlistValue::Kind::Array) {
    // Anything but a list (a damaged value) holds nothing to show.
    load.dropped = !stored.isNone();
    return load;
  }
  for (const PlistValue& value : stored.toArray()) {
    const std::int64_t v = value.toInt();
    const bool number = value.kind() == PlistValue::Kind::Integer || value.kind() == PlistValue::Kind::Real;
    const std::optional<SnapBarEntryLook> look = number && (v == -1 || v >= 1) ? looks(v) : std::nullopt;
    if (!look) {
      load.dropped = true;
      continue;
    }
    SnapBarItemRow row;
    row.tag = v;
    if (v != -1) {
      row.item = look->title;
      row.icon = look->icon;
    }
    row.id = nextId();
    load.rows.push_back(std::move(row));
  }
  return load;
}

void numberSnapBarRows(std::vector<SnapBarItemRow>& rows, bool mergeSame) {
  int running = 1;
  std::int64_t previous = 0;
  for (SnapBarItemRow& row : rows) {
    if (row.tag == -1) {
      row.index = QStringLiteral("-");
      row.indexDisabled = previous == -1 && mergeSame;
    } else if (row.tag == previous && mergeSame) {
      row.index.clear();
      row.indexDisabled = true;
    } else {
      row.index = QString::number(running++);
      row.indexDisabled = false;
    }
    previous = row.tag;
  }
}

PlistArray snapBarListOfRows(const std::vector<SnapBarItemRow>& rows) {
  PlistArray list;
  list.reserve(rows.size());
  for (const SnapBarItemRow& row : rows) list.push_back(PlistValue::integer(row.tag));
  return list;
}

std::uint64_t snapBarFirstResizeRepositionNumber(const std::vector<SnapBarItemRow>& rows) {
  for (const SnapBarItemRow& row : rows) {
    if (row.tag <= 0) continue;
    if (row.tag > kSnapBarPresetBase) return static_cast<std::uint64_t>(row.tag);
    return static_cast<std::uint64_t>(
        std::max<std::int64_t>(0, MyMethod::windowOperationResizeRepositionNumberForTag(row.tag)));
  }
  return 0;
}

double snapBarButtonRowY(double height, double originY, double scaleFactor) {
  double y = height * 0.5 + originY - kSnapBarButtonItemHeight * 0.5;
  if (scaleFactor != 2.0) y = std::floor(y);
  return y - 1.0;
}

std::optional<std::vector<SnapBarButtonItem>> snapBarButtonItems(const PlistArray& list, const SnapBarEntryLooks& looks,
                                                                 bool mergeSame, double viewWidth, double y) {
  using Kind = SnapBarButtonItem::Kind;
  if (viewWidth <= 0) return std::nullopt;
  constexpr double kStart = 15, kMargin = 15;
  std::vector<SnapBarButtonItem> items;
  double x = kStart;
  std::optional<QString> overflow;
  std::int64_t previous = 0;
  bool seen = false;
  for (const PlistValue& value : list) {
    const std::int64_t v = value.toInt();
    const bool separator = v == -1;
    std::optional<SnapBarEntryLook> look = v == -1 || v >= 1 ? looks(v) : std::nullopt;
    if (!separator && (!look || look->title.isEmpty() || look->icon.isNull())) continue;
    const QString title = separator ? QStringLiteral("-") : look->title;
    if (v == previous && mergeSame) {
      // A repeat shows once.
    } else if (overflow) {
      *overflow += QStringLiteral(", ") + title;
    } else if (x + kSnapBarButtonItemWidth <= viewWidth - kMargin) {
      SnapBarButtonItem item;
      item.kind = separator ? Kind::Separator : Kind::Icon;
      item.x = separator ? x + 1 : x;
      item.y = y;
      item.tag = v;
      item.tooltip = title;
      if (!separator) item.icon = look->icon;
      items.push_back(std::move(item));
      x += separator ? 7 : 23;
    } else if (!items.empty()) {
      // The row is full: the last item that fitted folds into the ellipsis with this one.
      const SnapBarButtonItem last = items.back();
      items.pop_back();
      overflow = QString("%1, %2").arg(last.tooltip, title);
      x = last.kind == Kind::Separator ? last.x - 1 : last.x;
    } else {
      overflow = title;
    }
    previous = v;
    seen = seen || !separator;
  }
  if (!seen) {
    items.clear();
    x = kStart;
    overflow.reset();
  } else if (overflow) {
    SnapBarButtonItem ellipsis;
    ellipsis.kind = Kind::Ellipsis;
    ellipsis.icon = snapBarArtworkNamed("EllipsisTemplate");
    ellipsis.x = x;
    const double height =
        ellipsis.icon.isNull() ? kSnapBarButtonItemHeight : ellipsis.icon.height() / ellipsis.icon.devicePixelRatio();
    ellipsis.y = y + kSnapBarButtonItemHeight / 2 - height / 2;
    ellipsis.tooltip = *overflow;
    items.push_back(std::move(ellipsis));
  }
  if (items.empty()) {
    SnapBarButtonItem none;
    none.kind = Kind::None;
    none.x = x;
    none.y = y;
    none.icon = snapBarArtworkNamed("WOFrameTemplate");
    none.tooltip = QString::fromStdString(core::localizedString(texts::kNone));
    items.push_back(std::move(none));
  }
  return items;
}

std::optional<SnapBarLayoutSetting> snapBarLayoutSetting(int target, int split) {
  if (target < 1 || target > 16) return std::nullopt;
  const std::string key = settings::windowSnapBarLayoutKey(target, split);
  if (key.empty()) return std::nullopt;
  SnapBarLayoutSetting s;
  s.key = key;
  // Sides of the targets: 0 left, 1 right, 2 top, 3 bottom; corners 4-7.
  static constexpr int kSideOfTarget[17] = {0, 0, 1, 2, 3, 4, 5, 6, 7, 2, 2, 3, 3, 0, 0, 1, 1};
  s.sideName = kSideOfTarget[target];
  if (target >= 1 && target <= 4) {
    if (split == 2) s.fraction = "2/3";
  } else if (target >= 9) {
    const bool first = target % 2 == 1;
    s.fraction = split == 2 ? (first ? "1/3" : "3/3") : (first ? "1/2" : "2/2");
  }
  if (s.sideName == 0 || s.sideName == 1) s.columns = {0, 3, 4};
  else if (s.sideName == 2 || s.sideName == 3) s.columns = {0, 1, 2};
  else s.columns = {0, 1, 2, 3, 4};
  return s;
}

}  // namespace preferences
