// window_list_panels.h: what the window list controller asks of its panels and views: the list
// panel with its items, the previous-window panel, the appearance and the order pop-up. The
// controller is built over this seam; until the panels exist, UnbuiltWindowListPanels stands in:
// it shows nothing, so an opening gathers and places the windows and then ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/model/own_window.h"
#include "features/window_list/controls/list_controls_model.h"
#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/input/list_scroll_stepping.h"
#include "features/window_list/order/list_conditions.h"
#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/order/list_state.h"
#include "features/window_list/order/opening_placement.h"
#include "features/window_list/panel/list_expanded_preview.h"
#include "features/window_list/panel/list_filter_controls.h"
#include "platform/events.h"
#include "ui/mouse_gesture_recognizer.h"

#include <QImage>
#include <QPoint>

namespace window_list {

// One opening's outcome as the panel receives it.
struct OpenedList {
  const std::vector<WindowListWindowRecord>& records;  // newest first
  const PlacementResult& placement;                    // which records pass the conditions
  std::int32_t senderCode = 0;                         // WindowListSenderCode
  std::int32_t rowShowMask = 0;
  // The conditions the list opens with (the filter bar's values and the remembered space and
  // application choices); none: every window in the default order.
  const ListConditions* conditions = nullptr;
  // The recent-use sections' thresholds (none: the list makes them from all eleven switches on).
  const std::vector<RecentUseSeparator>* separators = nullptr;
  // The controller's items of this opening and its selection (the hot key pressed again while the
  // list waited for its delay may have moved it on), built over `records`: the panel shows them as
  // they are. None: the panel builds the items itself.
  const ListModel* list = nullptr;
  // The first responder of a list opened to stay: the search field (its focus bar shown) or, with
  // false, the panel itself. None: the search field without its bar (a hot key's list).
  std::optional<bool> searchFieldFirstResponder = std::nullopt;
};

// One of the list's panels that fades out (a background panel, the expanded preview's collapse
// panel, the previous-window panel's count strip and icon panels). It lives as long as the panels
// object that hands it out.
class FadingPanel : public core::OwnWindow {
 public:
  virtual double alphaValue() const = 0;
  virtual void setAlphaValue(double alpha) = 0;
};

// The buttons of the detail area and the ways they are used.
enum class DetailButton {
  Close,
  Minimize,
  Expand,
  OrderUp,
  OrderDown,
  MoveLeftSpace,
  MoveRightSpace,
  MoveSpaces,
  AppIcon
};
enum class DetailButtonInput {
  Click,       // a left click
  Repeat,      // held: a repetition after the first, or the release that ends them
  RightClick,  // the right button released over it
  Hold,        // the left button released over it while the right one holds it
  MouseDown,   // the left press itself (the move-to-space menu)
};

// The controller's answers to pointer input over the open list's views: hovering, the right-button
// gestures and their tooltip, the scroll wheel and the detail area's buttons.
class ListPointerHandler {
 public:
  virtual ~ListPointerHandler() = default;
  // Hovering changes the selection (not within 0.2 s after a performed gesture).
  virtual bool hoverMaySelect(double timestamp) const = 0;
  virtual void appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) = 0;
  virtual void performMouseGesture(const QString& gesture, double timestamp) = 0;
  virtual void performMouseGesture2(const QString& gesture) = 0;
  // A scroll the view does not scroll itself: `rightAlone` the right button alone is held.
  virtual bool scrollWheelMouseGesture(bool rightAlone, const ListScrollEvent& event) = 0;
  // A right press may start a gesture: the tooltip of the last one goes.
  virtual void closeGestureTooltip() = 0;
  virtual void detailButtonInput(DetailButton button, DetailButtonInput input) {
    (void)button;
    (void)input;
  }
};

class WindowListPanels {
 public:
  virtual ~WindowListPanels() = default;
  // Whether an opening can show anything: the list takes its hot keys only then, so keys it could
  // not answer stay with the window manager and other programs.
  virtual bool canShow() const { return true; }
  virtual core::OwnWindow* listPanel() const = 0;
  virtual core::OwnWindow* previousWindowPanel() const = 0;
  // Chooses the screen an opening shows on, once, before its items are built.
  virtual void initializeWindowListScreen() {}
  // The display of that choice; -1 without one.
  virtual std::int32_t listScreenID() const { return -1; }
  // Where the opening puts the pointer, a little into the second row of the panel about to show on
  // the chosen screen (origin top left); none without a chosen screen.
  virtual std::optional<platform::Point> openingPointerTarget() const { return std::nullopt; }
  // An opening ends what the last one left of the expanded preview: the preview itself, or its
  // hand-over to a switched-to window that is still under way.
  virtual void closePreviewForOpening() {}
  // The applications of the shown records changed (one quit, another became active): the
  // application control is built again; a chosen application that has gone selects all.
  virtual void changeWindowListApp() {}
  // What the panel's views add to the opening's build of the items: their icons, the applications'
  // names and the chosen screen's display numbers for the section headers.
  virtual void completeEnvironment(ListEnvironment& env) { (void)env; }
  // Shows the panel with the items of an opening; false when no panel shows (the opening then ends
  // at once and the set-aside hot keys come back).
  virtual bool showList(const OpenedList& list) = 0;
  // Draws, while the list is closed, the picture an opening of `list` would show, and keeps it for
  // the next showing, which shows it instead of drawing when nothing it shows has changed.
  virtual void drawListAhead(const OpenedList& list) { (void)list; }
  // TagWindowListAppearance: 1 the system's, 2 light, 3 dark, any other the darkest look.
  virtual void setAppearance(std::int32_t tag) = 0;
  virtual void setOrderPopUp(const OrderPopUp& popUp) = 0;
  // Rebuilds the open list from the filter bar (a restored condition set).
  virtual void changeList() = 0;
  // The record of the shown list's selected item; null when the panel shows none.
  virtual const WindowListWindowRecord* selectedRecord() const { return nullptr; }
  // Moves the shown list's selection one item on (or back), wrapping; false when no list shows.
  virtual bool moveSelection(bool /*forward*/) { return false; }
  // The items were rebuilt (count items) or the selection moved: the views and the detail area
  // follow.
  virtual void reloadCollection(std::size_t /*count*/) {}
  virtual void selectionDidChange() {}
  // The closed list's panel gives back its backing store's pixels and keeps its window (the store
  // is made again as the panel next maps); nothing while it shows.
  virtual void releaseKeptBackingStore() {}
  // The list panel's opacity, which its fade-out after a switch takes down to 0.
  virtual double listAlpha() const { return 1; }
  virtual void setListAlpha(double /*alpha*/) {}
  // The background panels shown behind an expanded preview, one per display (none until a preview
  // was expanded), and the preview's collapse panel (null until then).
  virtual std::vector<FadingPanel*> backgroundPanels() const { return {}; }
  virtual FadingPanel* expandOffPanel() const { return nullptr; }
  // `windowNumber` is a shown background panel of the expanded preview: the pointer over it is
  // over the list.
  virtual bool previewBackgroundPanel(std::uint32_t /*windowNumber*/) const { return false; }
  // Forgets the background panels once they are closed; a later preview makes new ones.
  virtual void removeBackgroundPanels() {}
  // The previous-window panel's opacity, and its count strip and two other-application icon panels.
  virtual double previousWindowAlpha() const { return 1; }
  virtual void setPreviousWindowAlpha(double /*alpha*/) {}
  virtual std::vector<FadingPanel*> previousWindowSidePanels() const { return {}; }
  // Switches the space or application filter between its first two segments (all, and the active
  // space or application) and rebuilds the list; false when no list shows.
  virtual bool toggleFilterSegment(bool application) {
    (void)application;
    return false;
  }
  // The open list's key handler: true when it used the key (the event then goes no further).
  virtual bool keyDown(const platform::Event& /*event*/) { return false; }
  // The window number of the list panel, 0 while it has none.
  virtual std::uint32_t listPanelNumber() const { return 0; }
  // Where in the list panel a pointer event lands: the rows and the window's picture scroll by
  // themselves, the per-window slider takes its own wheel; the rest of the panel steps the list. A
  // click in the strip below the picture takes a fresh one; one in the per-window controls' area
  // (not on a control) also refreshes the detail area.
  enum class PanelPart { Outside, Rows, WindowImage, Slider, Control, BelowImage, ControlsArea, Rest };
  virtual PanelPart panelPartAt(const platform::Event& event) const { return (void)event, PanelPart::Outside; }
  // Called with the filter bar and the recorded choices each time the user changes a filter in the
  // open list, so that the next opening and the state saved at quit start from them.
  using FilterBarObserver = std::function<void(const FilterBar& bar, const ListConditions& recorded)>;
  virtual void setFilterBarObserver(FilterBarObserver observer) { (void)observer; }
  // Called when a click in the open list asks to switch to the selected window.
  virtual void setSwitchHandler(std::function<void()> execute) { (void)execute; }
  // Called when the list panel or the previous-window panel becomes key (`key` true) or loses the
  // keyboard to another window.
  using KeyStatusHandler = std::function<void(core::OwnWindow& panel, bool key)>;
  virtual void setKeyStatusHandler(KeyStatusHandler handler) { (void)handler; }

  // ---- the open list's keys and the actions on its selected window; the defaults answer as when
  // no panel shows
  // The shown list's items, records and selection; null when no panel shows.
  virtual ListModel* shownList() { return nullptr; }
  // The shown list's selection moved: the rows (scrolled to it) and the detail area follow.
  virtual void showSelection() {}
  // The shown list gets a row for the window with `element` and `number`, which its filters hide,
  // and selects it; false when no list shows or it holds no record of that window.
  virtual bool addAndSelectHiddenWindow(const platform::AXElement& element, std::int32_t number) {
    (void)element;
    (void)number;
    return false;
  }
  // Records of the shown list changed: `rebuild` rebuilds the items from the records (some were
  // removed), else each item is brought up to date in place; the rows and the detail area follow.
  virtual void refreshItems(bool rebuild) { (void)rebuild; }
  virtual bool searchFieldHasFocus() const { return false; }
  virtual QString searchText() const { return {}; }
  virtual void clearSearchField() {}
  // Gives the search field the keyboard focus, or takes it to the panel.
  virtual void setSearchFieldFocus(bool focus) { (void)focus; }
  // Changes the open list's conditions: `change` answers the control that changed (Nothing: none);
  // the list is rebuilt for it, or re-sorted for the order pop-up.
  virtual void changeConditions(const std::function<ListTrigger(ListConditions&)>& change) { (void)change; }
  // Steps the space or application control, or selects one of its tags (false: no such tag).
  virtual void stepFilterControl(FilterKind kind, bool next) { (void)kind, (void)next; }
  virtual bool selectFilterControlTag(FilterKind kind, std::int64_t tag) { return (void)kind, (void)tag, false; }
  // The tags the space or application control offers, segments then overflow entries, in order.
  virtual std::vector<std::int64_t> filterControlTags(FilterKind kind) const {
    return (void)kind, std::vector<std::int64_t>{};
  }
  virtual std::int64_t selectedFilterControlTag(FilterKind kind) const { return (void)kind, 0; }
  // A right click or Control-click on a row selects it and calls `handler` (the item menu).
  virtual void setItemMenuHandler(std::function<void()> handler) { (void)handler; }
  // Pointer input over the list's views goes to `handler` (hover selects the row under the pointer).
  virtual void setPointerHandler(ListPointerHandler* handler) { (void)handler; }
  // ---- the expanded preview of the selected window
  // Opens, closes or reverses it; `closeOnly` never opens.
  virtual void expandWindowImage(bool closeOnly) { (void)closeOnly; }
  // It is up and not collapsing.
  virtual bool previewShown() const { return false; }
  virtual bool expandButtonEnabled() const { return false; }
  // The preview key: a press opens or takes back the preview, a repeat only opens it; held past the
  // key-repeat delay, its release takes the preview back.
  virtual void previewKey(bool repeat) { (void)repeat; }
  virtual void previewKeyUp() {}
  // The switch to a window of the shown space hands the preview over to it (the picture stays over
  // the window until it is in front); false when none starts. The raise failed: it stops.
  virtual bool windowListPreviewClose(const PreviewHandOver& handOver) { return (void)handOver, false; }
  virtual void stopPreviewHandOver() {}
  // Takes a fresh picture of the selected window for the detail area (and its title again); with
  // `refreshDetail` the detail area is filled again as for a new selection.
  virtual void refreshSelectedPicture(bool refreshDetail) { (void)refreshDetail; }
  // Magnifies the selected window's picture in the detail area, or puts it back (a hot corner's
  // press on the list it opened).
  virtual void magnifySelectedPicture(bool magnify) { (void)magnify; }
  // A picture of the selected window taken at full size (its screenshot) with its frame: the
  // record, the detail area and a shown preview that stands still take it.
  virtual void showCapturedPicture(const QImage& image, const platform::Rect& frame) {
    (void)image;
    (void)frame;
  }

  // ---- the previous-window switcher's thumbnail panel, count strip and icon panels
  // Shows them for the candidates (`candidates.items`, their selection); false when nothing shows.
  virtual bool showPreviousWindow(ListModel& candidates) { return (void)candidates, false; }
  // The selection moved: the thumbnail, the strip and the icon panels follow.
  virtual void previousWindowSelectionChanged(ListModel& candidates) { (void)candidates; }
  // The switcher closed: its image and icon are let go, the strip and icon panels close.
  virtual void previousWindowDidClose() {}
  // Where a click in the switcher's panels landed: 0 the thumbnail, 1 the strip, 2 and 3 the icon
  // panels, -1 elsewhere (the event's window number).
  virtual int previousWindowHit(std::uint32_t windowNumber) const { return (void)windowNumber, -1; }
  // The frames the best pointer point in the open list is taken from (list panel coordinates,
  // origin bottom left); none without a list panel.
  struct BestPointFrames {
    platform::Rect panel, expandButton, scrollView;
    double collectionViewOffsetY = 0, firstHeaderOffsetY = 0;
  };
  virtual std::optional<BestPointFrames> bestPointFrames() const { return std::nullopt; }
  // The hot corner hands the list over: the search field enabled and focused (or the panel), the
  // panel key and drawn active.
  virtual void handOverFromHotCorner(bool searchFieldFocus) { (void)searchFieldFocus; }
  // The control row's widgets (none while no panel has them).
  virtual WindowListControlRow controlRow() const { return {}; }
  // The control row was switched on or off while the list shows: the panel grows or shrinks by the
  // row's height and the row's views show or hide.
  virtual void controlRowSwitched(bool on) { (void)on; }
  // The selection's detail asks for the row: the selected record (null: none), whether the change
  // came from the rows (else it is forced) and whether the opening's sender offers the buttons.
  using SelectionControlsHandler = std::function<void(const WindowListWindowRecord*, bool, bool)>;
  virtual void setSelectionControlsHandler(SelectionControlsHandler handler) { (void)handler; }
  // The selected window's title text shows `title` (the music player's track).
  virtual void showSelectedTitle(const std::string& title) { (void)title; }
  // A press on the conditions control calls `handler` with the screen point its menu opens at.
  virtual void setConditionMenuHandler(std::function<void(QPoint)> handler) { (void)handler; }
};

class UnbuiltWindowListPanels final : public WindowListPanels {
 public:
  bool canShow() const override { return false; }
  core::OwnWindow* listPanel() const override { return nullptr; }
  core::OwnWindow* previousWindowPanel() const override { return nullptr; }
  bool showList(const OpenedList&) override { return false; }
  void setAppearance(std::int32_t) override {}
  void setOrderPopUp(const OrderPopUp&) override {}
  void changeList() override {}
};

}  // namespace window_list
