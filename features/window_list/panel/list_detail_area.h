// list_detail_area.h: ListDetailArea, the open window list's detail area for the selected window:
// its picture, title, application icon and name, space number or icon, current-space mark, badge,
// and the per-window buttons with their right clicks and tool tips. At each showing it resets the
// opening's state and sets the picture up; at each selection change it fills the area at once (the
// texts, badge and buttons) and shows the window's cached picture or a blank of its proportions
// until the capture, made off the main thread, arrives: a capture is applied only if the same
// window is still selected (and cached in its record either way). While the list shows, a refresh
// timer captures the selected window and reads its title again, also off the main thread.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QIcon>

#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/order/list_item.h"

namespace core {
class Model;
}
namespace platform {
class HeldScreenArea;
class Timer;
}  // namespace platform
namespace settings {
class PreferencesController;
}
namespace ui {
class WLCollectionView;
class WLPanelView;
}  // namespace ui

namespace window_list {

// What the detail area asks of the list it belongs to.
struct DetailAreaHooks {
  std::function<WindowListItem*()> selectedItem;                 // the first selected item, or null
  std::function<bool(const WindowListWindowRecord*)> listHolds;  // the open list still has that record
  std::function<void(WindowListItem&)> updateItem;               // the item's row shows its new title
  std::function<std::int64_t()> orderTag;                        // the order pop-up's selected tag
  std::function<bool()> panelVisible;
  // The application name's width when the badge changes from `before` to `type` (none: it stays).
  std::function<std::optional<double>(std::int32_t before, std::int32_t type)> appNameWidth;
  // The control row follows the selection: the record (null: none), whether the rows changed it,
  // whether the opening's sender offers the buttons.
  std::function<void(const WindowListWindowRecord*, bool, bool)> selectionControls;
};

// Whether the opening's sender lets the window buttons act (the hot corner's list shows only).
bool senderUsesWindowButtons(std::int32_t senderCode);

class ListDetailArea {
 public:
  ListDetailArea(core::Model& model, settings::PreferencesController& prefs, ui::WLPanelView& view,
                 ui::WLCollectionView& collection, DetailAreaHooks hooks);
  ~ListDetailArea();

  // The panel has just been shown for an opening by `senderCode`: the opening's state, the
  // picture's set-up, the area for the selection and, with `anyWindow` gathered, the refresh timer.
  // `ahead`: the list is drawn while closed for a coming opening, which captures the window itself:
  // the selected window shows its blank, nothing is captured and nothing is timed.
  void openList(std::int32_t senderCode, bool anyWindow, bool ahead = false);
  // The selection may have changed. From the collection view: only while the panel shows.
  enum class Change { CollectionView, Animate, Direct };
  void selectionDidChange(Change change = Change::Direct);
  // Called before the panel maps: where no compositing manager keeps whole window pictures, the
  // displays are held as they show now and the pictures of windows on screen are cut from them, as
  // the panel would otherwise cover part of every window it shows. Only the cut parts are read.
  // Only asked for, so that the server's copy runs while the panel is laid out;
  // awaitScreenPictures, just before the panel maps, waits for what is left of it. Only the part
  // under the panel's frame (flipped coordinates) is held before the map: the copy of a display
  // would hold the map up; takeRestOfScreenPictures, once the map is asked for, holds the rest.
  void holdScreenPicturesAhead(const platform::Rect& panelFrame);
  void awaitScreenPictures();
  void takeRestOfScreenPictures();
  std::size_t heldScreenPictures() const { return screenPictures_.size(); }
  // The list closes: the picture, the badge and the icons go; the refresh timer stops.
  void tearDown();

  // ---- the image refresh
  void timerWindowListImage();
  // Reads the record's title and captures its window again, off the main thread; the result is
  // stored in the record while the list still holds it and shown while it is still selected (and
  // no selection change is being applied). False when the record is not one to read again.
  // `taken` follows a renewed picture of the selected window.
  bool refreshWindowListImageAndTitle(WindowListWindowRecord& record,
                                      std::function<void(const WindowListWindowRecord&)> taken = {});
  // What a refresh renewed (bits).
  static constexpr int kRefreshedImage = 1, kRefreshedTitle = 2;
  int applyRefresh(WindowListWindowRecord& record, const std::optional<std::string>& title, const QImage& image,
                   const QImage& thumbnail, const platform::Rect& frame, bool scaled);
  bool refreshTimerRunning() const { return imageTimer_ != nullptr; }
  // The time of the last action on, or detail update of, the selected window: the refresh waits
  // half a second after it.
  double windowListLocalDate = 0;

  // ---- the buttons' tool tips: the application name (none: the table's "appString"), whether the
  // window is minimised and its application hidden, and whether the expand buttons' right click
  // (a screenshot) is on.
  void updateTooltipWindowListButton(const std::string* appName, bool minimized, bool hidden, bool screenshot);

  // ---- state, for tests
  bool runningSelectionDidChange() const { return runningSelectionDidChange_; }
  std::int32_t senderCode() const { return senderCode_; }
  struct RightClickSwitches {
    bool close = false, minimize = false, expand = false, space = false, moveSpaces = false, order = false,
         controller = false;
  };
  const RightClickSwitches& rightClickSwitches() const { return rightClick_; }

 private:
  void clearDetail();
  void fillTexts(const WindowListWindowRecord& r);
  void fillButtons(const WindowListWindowRecord& r);
  void setExpandButton(const WindowListWindowRecord& r, bool hasImage);
  void showImage(const WindowListWindowRecord& r, Change change);
  void showBlank(const WindowListWindowRecord& r);
  void setBadge(std::int32_t type);
  void startImageTimer();
  void stopImageTimer();
  bool isSelected(const WindowListWindowRecord* r);

  core::Model& model_;
  settings::PreferencesController& prefs_;
  ui::WLPanelView& view_;
  ui::WLCollectionView& collection_;
  DetailAreaHooks hooks_;

  std::int32_t senderCode_ = 0;
  RightClickSwitches rightClick_;
  bool expandRightClick_ = false;  // the selected window's expand right click (its screenshot)
  bool runningSelectionDidChange_ = false;
  bool drawingAhead_ = false;
  std::uint64_t generation_ = 0;  // one per selection change
  std::uint64_t opening_ = 0;     // one per showing: a capture of an earlier opening is dropped
  std::shared_ptr<platform::Timer> imageTimer_;
  std::vector<std::shared_ptr<platform::HeldScreenArea>> screenPictures_;  // one per display
  // Held for the coming map with their rest still to take: the cuts from them wait for the map
  // (a cut taken before would take the rest before it).
  bool restAwaited_ = false;
  std::vector<std::function<void()>> cutsAfterMap_;
  // The application icon as last shown, by its image's cache key: a new QIcon would scale the same
  // picture for the button again at each opening.
  std::int64_t appIconKey_ = 0;
  QIcon appIcon_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace window_list
