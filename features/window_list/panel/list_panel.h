// list_panel.h: ListPanels, the window list's real panels behind the controller's seam: the list
// panel with its panel view, the collection view of rows and the items model with its data source.
// At each opening it chooses the screen, builds the items (filters, search, order, sections and the
// initial selection), sizes and places the panel, lays out its controls, rebuilds the filter bar's
// space and application controls and shows the panel. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QIcon>
#include <QImage>

#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/panel/list_data_source.h"
#include "features/window_list/panel/list_detail_area.h"
#include "features/window_list/panel/list_expanded_preview.h"
#include "features/window_list/panel/list_filter_controls.h"
#include "features/window_list/panel/window_list_panels.h"
#include "ui/list_background_view.h"
#include "ui/list_panel_geometry.h"
#include "ui/window_image_view.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace ui {
class WLCollectionView;
class WLCollectionViewDelegate;
class WLPanel;
class WLPanelView;
class SegmentedControl;
}  // namespace ui

namespace window_list {

class ListPanelWindow;
class PreviousWindowPanels;

class ListPanels final : public WindowListPanels, private ListViewHooks, private ui::WLWindowImageViewDelegate {
 public:
  ListPanels(core::Model& model, settings::PreferencesController& prefs, std::int32_t systemVersion);
  ~ListPanels() override;

  // Whether an opening shows the panel (and the list's hot keys are taken). Off until the list can
  // also be closed and switched from: an opened list would otherwise keep the keyboard. Set it
  // before the controller is made: the controller asks once, for its hot keys.
  bool canShow() const override { return canShow_; }
  void setCanShow(bool on) { canShow_ = on; }

  core::OwnWindow* listPanel() const override;
  void releaseKeptBackingStore() override;
  core::OwnWindow* previousWindowPanel() const override;
  // The previous-window switcher's panels (previous_window_panels.h).
  bool showPreviousWindow(ListModel& candidates) override;
  void previousWindowSelectionChanged(ListModel& candidates) override;
  void previousWindowDidClose() override;
  int previousWindowHit(std::uint32_t windowNumber) const override;
  double previousWindowAlpha() const override;
  void setPreviousWindowAlpha(double alpha) override;
  std::vector<FadingPanel*> previousWindowSidePanels() const override;
  PreviousWindowPanels& previousWindowPanels() { return *previous_; }
  // The hot corners' hand-over (list_panel.cpp).
  std::optional<BestPointFrames> bestPointFrames() const override;
  void handOverFromHotCorner(bool searchFieldFocus) override;
  void initializeWindowListScreen() override;
  void showCapturedPicture(const QImage& image, const platform::Rect& frame) override;
  std::int32_t listScreenID() const override { return screen_.found ? screen_.screenID : -1; }
  std::optional<platform::Point> openingPointerTarget() const override;
  void closePreviewForOpening() override;
  void completeEnvironment(ListEnvironment& env) override;
  bool showList(const OpenedList& list) override;
  void drawListAhead(const OpenedList& list) override;
  void setAppearance(std::int32_t tag) override;
  void setOrderPopUp(const OrderPopUp& popUp) override;
  void changeList() override;
  const WindowListWindowRecord* selectedRecord() const override;
  bool moveSelection(bool forward) override;
  bool toggleFilterSegment(bool application) override;
  double listAlpha() const override;
  void setListAlpha(double alpha) override;
  std::uint32_t listPanelNumber() const override;
  PanelPart panelPartAt(const platform::Event& event) const override;
  void setFilterBarObserver(FilterBarObserver observer) override { filterBarObserver_ = std::move(observer); }
  void setSwitchHandler(std::function<void()> execute) override { switch_ = std::move(execute); }
  // The open list's keys and actions (list_panel_keys.cpp).
  ListModel* shownList() override;
  void showSelection() override;
  bool addAndSelectHiddenWindow(const platform::AXElement& element, std::int32_t number) override;
  void refreshItems(bool rebuild) override;
  bool searchFieldHasFocus() const override;
  QString searchText() const override;
  void clearSearchField() override;
  void setSearchFieldFocus(bool focus) override;
  void changeConditions(const std::function<ListTrigger(ListConditions&)>& change) override;
  std::vector<std::int64_t> filterControlTags(FilterKind kind) const override;
  std::int64_t selectedFilterControlTag(FilterKind kind) const override;
  void setItemMenuHandler(std::function<void()> handler) override;
  void setPointerHandler(ListPointerHandler* handler) override;
  void expandWindowImage(bool closeOnly) override;
  bool previewShown() const override;
  bool previewBackgroundPanel(std::uint32_t windowNumber) const override;
  bool expandButtonEnabled() const override;
  bool windowListPreviewClose(const PreviewHandOver& handOver) override;
  void previewKey(bool repeat) override;
  void previewKeyUp() override;
  void refreshSelectedPicture(bool refreshDetail) override;
  void magnifySelectedPicture(bool magnify) override;
  void stopPreviewHandOver() override;
  ListExpandedPreview& expandedPreview() const { return *preview_; }
  void setConditionMenuHandler(std::function<void(QPoint)> handler) override { conditionMenu_ = std::move(handler); }
  void setKeyStatusHandler(KeyStatusHandler handler) override;
  // The control row (list_panel_controls.cpp).
  WindowListControlRow controlRow() const override;
  void controlRowSwitched(bool on) override;
  void setSelectionControlsHandler(SelectionControlsHandler handler) override {
    selectionControls_ = std::move(handler);
  }
  void showSelectedTitle(const std::string& title) override;

  // Orders the panel out (the end of an opening).
  void hideList();

  // ---- the filter bar while the list is open
  // Rebuilds the application control for the current records and its own room (an application
  // quit, items were removed), keeping the choice; a choice that has gone selects all and rebuilds
  // the list.
  void changeWindowListApp() override;
  // Steps the space or application control one choice on or back through its overflow menu (keys,
  // typed commands); the list is rebuilt.
  void stepFilterControl(FilterKind kind, bool next) override;
  // Chooses by tag, from the overflow menu when needed; false when the control has no such choice.
  bool selectFilterControlTag(FilterKind kind, std::int64_t tag) override;
  const ListConditions& conditions() const { return conditions_; }

  // ---- for the keys and the switching of an open list
  // Selects the arranged item at `index` (past the end: none) and shows it in the rows.
  void selectItem(std::size_t index);
  // Rebuilds the items from the filter bar as it stands, for `trigger`.
  void rebuildFor(ListTrigger trigger) { rebuild(trigger); }
  // Called when the panel is closed from outside (the window manager, a close request).
  std::function<void()> onClose;

  // ---- the opening's state, for the opening's pointer move and tests
  const ListScreen& screen() const { return screen_; }
  const PanelGeometry& geometry() const { return geometry_; }
  const ListControlLayout& layout() const { return layout_; }
  const FilterBarModels& filterBar() const { return filters_; }
  const ListModel& listModel() const { return model_; }
  // The detail area's image of the selected window (null until its capture arrived).
  QImage detailImage() const;
  ListDetailArea& detailArea() const { return *detail_; }
  // Where the pointer goes when the opening moves it (screen coordinates).
  platform::Point pointerTarget() const;
  ui::WLPanel& panel() const { return *panel_; }
  ui::WLPanelView& panelView() const { return *view_; }
  ui::WLCollectionView& collectionView() const { return *collection_; }

 private:
  // WLWindowImageViewDelegate: a click on the selected window's picture switches to it.
  void executeWindowList() override {
    if (switch_) switch_();
  }
  // Its right-button gestures are the list's (list_pointer_input.cpp).
  void appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) override;
  void performMouseGesture(const QString& gesture, double timestamp) override;
  void performMouseGesture2(const QString& gesture) override;
  bool scrollWheelMouseGestureEvent(bool rightAlone, const ui::GestureScrollEvent& event) override;
  // The pointer over the rows selects the row under it.
  void hoverAt(ui::WLCollectionView& view, QPointF location, double timestamp, bool dragged);
  // The rows' delegate: hover, clicks, the item menu and the gestures.
  void makeRowDelegate();
  // ListViewHooks
  // Also the hooks of the opening's build in the controller, before the panel shows: the views
  // follow once the panel shows the items.
  void reloadCollection(std::size_t count) override;
  void selectionDidChange() override;
  // The detail area follows the selection: texts, badge and buttons at once; the window's image is
  // captured off the main thread and shown only if the same window is still selected.
  void showSelectedDetail();
  // The record belongs to this opening's list.
  bool holdsRecord(const WindowListWindowRecord* record) const;
  void setUpWindowImageView();
  // The first responder of a list opened to stay: the search field (its focus bar shown, its ring
  // drawn before the panel is key) or, with `searchField` false, the panel itself.
  void setOpeningFirstResponder(bool searchField);
  // The state filters' icon follows the two controls (at the showing and at their rebuilds).
  void updateMinHideIcon() override;

  ListEnvironment environment();
  FilterControls currentControls() const;
  void rebuild(ListTrigger trigger);
  void applyLayout();
  void applyFilterControl(ui::SegmentedControl& control, const FilterControlModel& model, std::size_t selected);
  // A filter entry's icon: the one the last build made when it shows the same picture, so that
  // an opening makes no new icons (nor Qt new scaled copies of them) for unchanged pictures.
  QIcon filterIcon(const FilterEntry& entry, bool tinted);
  void connectControls();
  // A segment of the space or application control was chosen (pressed, stepped or from the menu).
  void filterSegmentChosen(FilterKind kind, std::size_t segment);
  void placeAfterAppControl();
  // Tells the observer the filter bar as the user left it.
  void reportFilterBar();
  void chooseScreen();
  void matchPanelTranslucency();
  // Everything an opening shows, set on the hidden panel; false when there is no screen to open on.
  // `ahead`: for a list drawn while closed (no screen held, no window captured).
  bool layOutList(const OpenedList& list, bool ahead);
  // What the picture for the map is drawn from, as one comparable value; empty when the panel shows
  // something that changes without a notice (the control row), which is never drawn ahead.
  std::string pictureKey() const;

  core::Model& coreModel_;
  settings::PreferencesController& prefs_;
  std::int32_t systemVersion_;
  bool canShow_ = false;

  std::unique_ptr<ui::WLPanel> panel_;
  std::unique_ptr<PreviousWindowPanels> previous_;
  ui::WLPanelView* view_ = nullptr;
  ui::WLCollectionView* collection_ = nullptr;
  std::unique_ptr<ListPanelWindow> window_;
  std::unique_ptr<CollectionIconSource> icons_;
  std::vector<WindowListWindowRecord> records_;
  ListModel model_;
  std::unique_ptr<ListDataSource> source_;
  std::unique_ptr<ListDetailArea> detail_;
  SearchField field_;
  ListConditions conditions_;
  std::vector<MyMethod::ManagedSpaceRecord> spaces_;
  std::vector<RecentUseSeparator> separators_;
  std::int32_t senderCode_ = 0;
  bool closing_ = false;       // inside the close handler: the tear-down reads the closed list
  bool showing_ = false;       // inside showList: the detail is shown once, at its end
  bool screenChosen_ = false;  // the opening chose the screen; showList uses that choice
  double openedAt_ = 0;
  std::string aheadKey_;  // what the picture drawn ahead shows; empty: none kept

  ListScreen screen_;
  PanelGeometry geometry_;
  ListControlLayout layout_;
  FilterBarModels filters_;
  FilterSelection filterSelection_;
  FilterBarObserver filterBarObserver_;
  std::function<void()> switch_;
  std::unique_ptr<ui::WLCollectionViewDelegate> rowMenus_;
  std::function<void()> itemMenu_;
  ListPointerHandler* pointer_ = nullptr;
  std::unique_ptr<ListExpandedPreview> preview_;
  std::unique_ptr<ui::WLBackgroundViewDelegate> backgroundDelegate_;
  // The detail area's buttons report to the pointer handler (list_pointer_input.cpp).
  void connectDetailButtons();
  std::shared_ptr<void> detailButtons_;
  // The expanded preview and its background panels (list_pointer_input.cpp).
  void makeExpandedPreview();
  // Logs where each row and the expand button are on the screen (debug lines).
  void logPointerTargets() const;
  std::function<void(QPoint)> conditionMenu_;
  KeyStatusHandler keyStatus_;
  bool keyStatusWatched_ = false;
  SelectionControlsHandler selectionControls_;
  // The panel geometry's inputs for the screen and settings of the opening.
  PanelGeometryInputs geometryInputs() const;
  OrderPopUp orderPopUp_;
  // Shows or hides the order pop-up's rows for its menu being open or closed.
  void showOrderRows(bool menuOpen);
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // for the work queued on the main queue
  // The filter controls' icons by picture (artwork name or the image's size, format and pixels,
  // and the tint): this build's, and the last build's, from which this one takes what it shows
  // again. By pixels, not by the image's cache key: each opening scales the applications' icons
  // anew, and icons made anew at each opening would each leave their pixmap in Qt's pixmap cache.
  using FilterIconKey = std::tuple<std::string, int, int, int, QByteArray, QRgb, bool>;
  std::map<FilterIconKey, QIcon> filterIcons_, lastFilterIcons_;
};

}  // namespace window_list
