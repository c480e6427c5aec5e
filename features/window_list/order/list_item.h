// list_item.h: WindowListItem, one row of the open window list: the window's gathered record and the
// keys that sorting, sectioning, search feedback and drawing need, derived once when the item is
// built (at the opening, at each rebuild and for an item added outside the conditions) and again
// when its window changes. Pure rules; the icons come from the collection view's caches through
// ListIconSource. Main thread only.
#pragma once

#include <cstdint>
#include <optional>

#include <QImage>
#include <QString>

#include "features/window_list/gathering/window_list_record.h"
#include "ui/list_rows.h"

namespace window_list {

// The class-wide display mask of the rows: which optional row elements are wanted.
inline constexpr int kShowActiveSpaceMark = 1;
inline constexpr int kShowMinimizedHiddenMark = 2;
inline constexpr int kShowFavoriteMark = 4;

// The icon caches of the list's collection view. A null image: no icon (the application has none,
// or it no longer runs).
class ListIconSource {
 public:
  virtual ~ListIconSource() = default;
  virtual QImage itemIcon(const WindowListWindowRecord& record) = 0;
  virtual QImage itemMiniIcon(const WindowListWindowRecord& record) = 0;
  virtual QImage itemSpaceIcon(std::int32_t spacePID, std::int32_t spacePID2) = 0;
  virtual QImage itemSpaceMiniIcon(std::int32_t spacePID, std::int32_t spacePID2) = 0;
  // The record's application icon at its own size (section headers of the application orders and
  // of the Show Desktop item).
  virtual QImage recordIcon(const WindowListWindowRecord& record) = 0;
};

// A row's place in the collection view.
struct IndexPath {
  std::size_t item = 0;
  std::size_t section = 0;
  bool operator==(const IndexPath&) const = default;
};

// What a build reads besides the record.
struct ItemContext {
  int showMask = 0;
  std::uint64_t nowSpaceID = 0;
  std::int32_t activePid = 0;  // the active application's process id, 0 when none
};

struct WindowListItem {
  WindowListWindowRecord* dict = nullptr;  // the record itself, shared with the gathered list
  QString spaceIndexString;
  bool desktop = false;
  bool nowSpace = false;
  bool activeApp = false;
  double date = 0;
  double appDate = 0;
  std::int32_t pid = 0;
  QString owner;
  std::int32_t spaceIndexNumber = 0;
  std::uint64_t addIndex = 0;
  bool onCurrentSpace = false;
  std::uint32_t frameType = 0;  // 1 hidden (not full screen), + 2 minimised; 0 without the mark
  bool hidden = false;
  bool minimized = false;
  QImage itemIcon;
  QImage itemMiniIcon;
  QString itemTitle;
  QImage itemSpaceIcon;
  std::optional<std::uint64_t> searchLocation;  // 0 a forward match, else 1 + the match position
  std::optional<IndexPath> indexPath;
};

// What the item's row shows for the class-wide display mask `showMask`; the favourite mark only on
// `favorite`'s row.
ui::ListRowContent listRowContent(const WindowListItem& item, int showMask, const WindowListWindowRecord* favorite);

// The title a row shows: "Owner - (Untitled)" for an untitled or unreadable window of a named
// application, the record's title otherwise. The owner and title are arguments, never a format.
QString itemTitleFor(const std::string& owner, const std::string& title);

// The frame type of a record under the display mask.
std::uint32_t frameTypeFor(const WindowListWindowRecord& record, int showMask);

WindowListItem buildItem(WindowListWindowRecord& record, const ItemContext& context, ListIconSource* icons);

// Recomputes the derived keys after the item's window changed (space, state, icons, title); an icon
// not called for keeps its old value, so the row picks by the frame type.
void updateItem(WindowListItem& item, const ItemContext& context, ListIconSource* icons);

}  // namespace window_list
