// window_items.h: the overlay's items of one opening, as pure functions of what was gathered: which
// windows are admitted under the opening's filter set, the display each belongs to, the order of
// the grid (current display first, by display number, visible before minimised before hidden, then
// front to back and newest first) and each item's place in the grid. The controller reads the
// windows (the shared window list and the window server's on-screen list) and calls these.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "features/desktop_windows/desktop_windows_records.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace desktop_windows {

// One window as the gathering read it, before admission.
struct GatheredWindow {
  std::int32_t pid = 0;
  std::int32_t number = 0;
  platform::Rect rect;     // top-left origin
  std::int32_t layer = 0;  // on-screen: the list's layer; off-screen: the window's level
  double alpha = 1;
  bool onScreen = false;  // in the window server's on-screen list of this opening
  std::int64_t onScreenIndex = 0;
  bool minimized = false;
  bool hidden = false;
  bool child = false;
  bool fullscreen = false;
  double date = 0;  // last use; orders the off-screen windows, newest first
  platform::AXElement element;
  const core::OwnWindow* orvanWindow = nullptr;
  std::string path;
  std::string title;
};

// The opening's filters: the frontmost application's process id (0 when that filter is off) and the
// switches of the opening hot key's set.
struct ItemFilter {
  std::int32_t onlyPID = 0;
  bool onlyNormalWindow = true;
  bool excludeChildWindow = true;
  bool excludeMinimizedOrHiddenWindow = false;
  bool excludeWindowOnOtherDisplay = false;
};

// Layers 0 and 1 with only normal windows, 0 to 9 otherwise (negative layers never pass).
bool passesLayerRule(std::int32_t layer, bool onlyNormalWindow);

// A window's display: the record whose frame overlaps its bounds most; when none overlaps, the one
// whose origin is nearest. `primaryHeight` flips the records' frames to the top-left origin.
struct DisplayAssignment {
  std::uint32_t index = 0;  // 1-based place in the list; 0 with an empty list
  std::int32_t screenID = -1;
  platform::Rect screenRect;         // top-left origin
  platform::Rect visibleScreenRect;  // top-left origin
};
DisplayAssignment assignDisplay(const platform::Rect& windowRect, const ScreenList& screens, double primaryHeight);

// What the items share: the main display's values of the display pass and the show options.
struct ItemContext {
  MainDisplay main;
  std::shared_ptr<const ScreenList> screens;
  double primaryHeight = 0;
  bool separateSpaces = false;
  std::int32_t showMask = 0;
  std::int32_t orderMask = 0;
  std::optional<DisplayDirectionTable> directions;
  platform::Size nominalSize;
  double now = 0;
};

// The admitted items, unordered: too small windows (under 20 x 10), transparent ones, layers the
// filter refuses, other applications with the frontmost-application filter, child windows and
// windows of other displays when excluded, and off-screen windows that are neither minimised nor
// hidden (or all of them when excluded) are left out.
std::vector<DesktopWindowItem> admitWindows(const std::vector<GatheredWindow>& windows, const ItemFilter& filter,
                                            const ItemContext& context);

// Sorts the items for the grid and gives each its index path: with per-display sections (order bit
// 4 and `sections`), each section's count is set and its items numbered in it; otherwise one section.
void orderItems(std::vector<DesktopWindowItem>& items, std::int32_t orderMask,
                std::optional<std::vector<DesktopWindowsDisplaySection>>& sections);

// Gives each item its index path in the items' order: with per-display sections (order bit 4 and
// `sections`) each section's count is set and its items numbered in it, an item whose display has
// no section keeping its place; otherwise one section.
void renumberItems(std::vector<DesktopWindowItem>& items, std::int32_t orderMask,
                   std::optional<std::vector<DesktopWindowsDisplaySection>>& sections);

// One window of the window server's on-screen list, front to back.
struct StackedWindow {
  std::int32_t number = 0;
  std::int32_t layer = 0;
};

// Ranks the items by the windows' stacking now (for a reorder; orderItems then sorts by it): an
// on-screen window gets its place in the list, one place further back than a window above its
// layer; `frontWindowNumber` (0: none) takes the first place of its layer, as if it were in front.
// Windows no longer on screen rank after every on-screen one, keeping their order.
void rankByStacking(std::vector<DesktopWindowItem>& items, const std::vector<StackedWindow>& onScreen,
                    std::int32_t frontWindowNumber);

// Where an application's icon comes from: the system's drawing of its file, and the one its
// windows give (by process); either null when there is none.
struct IconSources {
  std::function<QImage(const std::string& path)> ofFile;
  std::function<QImage(std::int32_t pid)> ofProcess;
};
// Gives each item its application's icon, also for the grid of each display in `otherScreens`: the
// file's where the item has a path and the system draws one, else the one its windows give (a
// minimised window's too, whose cell has no picture of it). Each file and process is asked once,
// and its icon scaled once to `iconPoints` square at `pixelRatio` (kept as given where either is 0),
// from `sizedIcons`' copies where given (those not asked for this time let go).
// The icons scaled to the cells' size, kept from one opening to the next: an application's icon
// comes back as the same image while its windows give the same one, and so does its scaled copy.
class SizedIcons {
 public:
  // `icon` fitted as iconAtCellSize does, from the copy kept for it where there is one.
  QImage sized(const QImage& icon, double points, double pixelRatio);
  // Lets go of the copies not asked for since the last call.
  void dropUnused();

 private:
  struct Key {
    qint64 source;
    double points, pixelRatio;
    auto operator<=>(const Key&) const = default;
  };
  struct Kept {
    QImage image;
    bool used = false;
  };
  std::map<Key, Kept> kept_;
};

void giveApplicationIcons(std::vector<DesktopWindowItem>& items, const std::vector<std::int32_t>& otherScreens,
                          const IconSources& sources, double iconPoints = 0, double pixelRatio = 0,
                          SizedIcons* sizedIcons = nullptr);
// An icon fitted into `points` square at `pixelRatio` device pixels a point; as given where it
// already is that size or either is 0.
QImage iconAtCellSize(const QImage& icon, double points, double pixelRatio);

// The initially selected item for the select-item tag: 1 the second item, 2 the focused window's,
// 3 the one after the focused window's (the next on its display when ordered by display; a
// minimised or hidden focused item stays), anything else the first. `focusedNumber` 0: unknown.
std::size_t initialSelection(const std::vector<DesktopWindowItem>& items, std::int32_t tag, std::int32_t focusedNumber,
                             std::int32_t orderMask);

}  // namespace desktop_windows
