// list_access.h: the window list as the features standing on it reach it. The menu-bar tools and
// the mouse operations ask for its panel, open it and have it bring a window forward; the hot
// corners drive its previous-window candidates and the list they open. WindowListController
// implements both; composition/main.cpp hands them to those features (a non-owning pointer; null: no
// list). Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "app/controllers/minimized_window_candidate.h"
#include "app/controllers/window_list.h"
#include "platform/events.h"
#include "platform/geometry.h"

namespace core {
class OwnWindow;
}

namespace window_list {

class WindowListAccess {
 public:
  virtual ~WindowListAccess() = default;
  // The list's panel while it exists (shown or not).
  virtual core::OwnWindow* windowListPanel() const = 0;
  // Opens the list (menu: the command came from a menu item).
  virtual void openWindowList(bool menu) = 0;
  // Brings the window forward as choosing it in the list does; its number (nothing when no window
  // came forward).
  virtual std::optional<std::uint32_t> windowChange(const app::MinimizedWindowCandidate& candidate) = 0;
};

class CornerListAccess : public WindowListAccess {
 public:
  // Set by a corner that gathered the candidates itself: the next previous-window switch uses them.
  virtual void setHotCornerPreviousWindowFlag(bool flag) = 0;
  virtual bool hotCornerPreviousWindowFlag() const = 0;
  // Records the active window and gathers up to `limit` previous-window candidates, newest first,
  // the first selected (`afterSwitch`: the active window is the most recently used one).
  virtual void updatePreviousWindowCandidates(std::size_t limit, bool afterSwitch) = 0;
  virtual std::vector<app::PreviousWindowCandidate> previousWindowCandidates() const = 0;
  virtual std::size_t previousWindowSelection() const = 0;
  virtual void selectPreviousWindowCandidate(std::size_t index) = 0;
  // The user took the tooltip's window: switch to the selected candidate (a corner's mouse event).
  virtual void switchToPreviousWindow(const platform::Event& mouseEvent) = 0;
  // A click on a corner's previous-window tooltip opens the list; `drive`: the corner keeps driving
  // it (opener "HotCorner"), else it is an ordinary opening from the corner ("HotCorner2").
  virtual void openWindowListFromHotCorner(bool drive) = 0;
  // The window a corner's tooltip had chosen, for the list it opens to start on (0: none).
  virtual void setWindowListPreviousWindowSelectedWindowID(std::uint32_t windowID) = 0;
  // The open list's order becomes `order2` when it is `order1`, else `order1` (order pop-up tags).
  virtual void toggleWindowListOrder(std::int32_t order1, std::int32_t order2) = 0;
  // The right button released on the corner while the list it opened is up: the list becomes an
  // ordinary open list, the pointer moved into it when the setting says so.
  virtual void windowListHotCornerRightMouseDown() = 0;
  // A scroll on the corner: opens the list (or keeps it) and prepares its scroll handling.
  virtual void windowListHotCornerScrollWheel(double delta, double timestamp) = 0;
  // A scroll on the corner that opened the list steps its selection (`category`: by sections, the
  // right button held); true when it stepped.
  virtual bool windowListScrollWheelFromHotCorner(const platform::Event& event, bool category) = 0;
  // A click on the corner that opened the list takes the list's selection: the list switches to it
  // as its own choice does and answers that window's frame (origin top left, the zero rectangle
  // when nothing was switched to) and number.
  virtual std::pair<platform::Rect, std::uint32_t> windowListSwitchFromHotCorner() = 0;
  // The corner's press magnifies the open list's picture of its selection; false puts it back.
  virtual void magnifyWindowListImage(bool magnify) = 0;
  // The visit of the corner that opened the list has ended: the list closes as Escape closes it,
  // with no switch and the focus handed back to the application that had it.
  virtual void closeWindowListFromHotCorner() = 0;
};

}  // namespace window_list
