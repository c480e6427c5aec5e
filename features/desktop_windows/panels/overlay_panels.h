// overlay_panels.h: the on-screen part of one opening of the desktop-windows overlay: on every
// display taking part a full-display background panel (dimmed; where window images hold only what
// is on screen it shows the display's picture taken at the opening, dimmed, so no black screen
// stands behind the grid), on the main display the grid panel (its content view, scroll view and
// grid), on each other display a grid panel of its own when the other displays show the grid, and
// a display-number badge at the top of every display. The controller builds them after the
// gathering, fills the grids and shows and orders them out. Ordered out, the panels are emptied
// (no window's image, picture or record stays) and kept, hidden, for the next opening on the same
// displays: an opening then makes no window, view or cell. Main thread only.
#pragma once

#include <QImage>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/model/own_window.h"
#include "features/desktop_windows/grid/grid_view.h"
#include "features/desktop_windows/grid/panel_geometry.h"
#include "features/desktop_windows/panels/background_view.h"
#include "features/desktop_windows/panels/header_views.h"
#include "features/desktop_windows/panels/panel_view.h"
#include "platform/window_server.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"

namespace desktop_windows {

// The grid panel as Zentile's own window: what the shell and the other features ask of it.
class DWOwnPanel : public ui::PanelOwnWindow {
 public:
  DWOwnPanel(ui::Panel& panel, std::function<void()> closeHandler)
      : PanelOwnWindow(
            panel, Keys::Panel, closeHandler ? std::move(closeHandler) : [] {}) {}
  // Hidden while the tweak overlay works on the selection, the panel still counts as shown (as a
  // transparent one does) and is not made key.
  bool isVisible() const override { return heldHidden || PanelOwnWindow::isVisible(); }
  void makeKeyWindow() override {
    if (!heldHidden) PanelOwnWindow::makeKeyWindow();
  }
  bool heldHidden = false;
};

class DWDisplayPictureView;

// One display's panels.
struct DWDisplayPanels {
  std::int32_t screenID = 0;
  platform::Rect frame;  // bottom-left origin
  bool main = false;
  std::unique_ptr<ui::Panel> background;
  DWBackgroundView* backgroundView = nullptr;
  DWDisplayPictureView* pictureView = nullptr;  // made with the first picture
  // The held display the window system shows behind the grid while this opening lasts.
  std::shared_ptr<platform::HeldScreenArea> shownHeld;
  std::unique_ptr<ui::Panel> badge;
  double badgeFontSize = 0, badgeHeight = 0;  // what the badge was made for
  // Another display's own grid, when the other displays show one.
  std::unique_ptr<ui::Panel> grid;
  DWPanelView* panelView = nullptr;
  DWCollectionView* collectionView = nullptr;
};

// What the overlay shows on one opening.
struct DWOverlayLook {
  double dimAlpha = 0.4;  // the background's black, 0 to 1
  // One picture per display (same order as the displays given), empty where window images hold
  // their covered parts: then the background is only dimmed.
  std::vector<QImage> displayPictures;
  // The same displays as the window system holds them (null where it does not): a display whose
  // held copy the window system shows as its background's background needs no picture painted.
  std::vector<std::shared_ptr<platform::HeldScreenArea>> displayHolds;
  double badgeFontSize = 14;
  double badgeHeight = 0;  // no badges when 0
  // The backgrounds take the right button for gestures (and the wheel with it held).
  bool mouseGesture = false;
  bool mouseGestureScroll = false;
};

// Places a grid panel's scroll view as a layout step worked it out, its scroller on the grid's axis.
void placeDWScrollView(DWPanelView& view, const HotKeyCycleWindowsPanelGeometry& geometry);

class DWOverlayPanels {
 public:
  // Levels, bottom to top: the backgrounds, the large preview behind the grid (two below it), the
  // grid and the badges, the preview in front (one above).
  static constexpr int kGridLevel = ui::kStatusWindowLevel + 3;
  static constexpr int kBackgroundLevel = kGridLevel - 3;

  DWOverlayPanels();
  ~DWOverlayPanels();  // drops every panel
  DWOverlayPanels(const DWOverlayPanels&) = delete;
  DWOverlayPanels& operator=(const DWOverlayPanels&) = delete;

  // Makes the panels (not yet shown). `displays`: each display's id and frame (bottom-left), the
  // main one flagged; `displayIndex` its 1-based number in the display list.
  struct Display {
    std::int32_t screenID = 0;
    platform::Rect frame;
    std::uint32_t displayIndex = 0;
    bool main = false;
  };
  void build(const std::vector<Display>& displays, const DWOverlayLook& look, const platform::Rect& gridFrame,
             double cornerRadius);
  // Gives another display (by its place in the displays built) a grid panel of its own.
  void buildOtherGrid(std::size_t display, const platform::Rect& gridFrame, double cornerRadius);

  ui::Panel* gridPanel() const { return grid_.get(); }
  DWPanelView* panelView() const { return panelView_; }
  DWCollectionView* collectionView() const { return collection_; }
  core::OwnWindow* ownGridPanel() const { return own_.get(); }
  // Every grid: the main display's first, then the other displays' in display-list order.
  std::vector<DWCollectionView*> grids() const;
  // The grid panel a grid lies in.
  ui::Panel* panelOf(const DWCollectionView* grid) const;
  DWPanelView* panelViewOf(const DWCollectionView* grid) const;
  // Gives a grid's panel a new frame (bottom-left), its content view and rounded outline following.
  void placeGridPanel(const DWCollectionView* grid, const platform::Rect& frame);
  const std::vector<DWDisplayPanels>& displays() const { return displays_; }
  bool isShown() const { return shown_; }

  // What `beforeGrids` maps first, then the grids (the main one takes the keyboard when `makeKey`),
  // the badges and the backgrounds, each of those mapping in its place beneath the panels shown.
  void show(bool makeKey, const std::function<void()>& beforeGrids = {});
  // While show maps the panels: a map may wait on the window server and deliver the input that came
  // meanwhile (a release of the modifiers, a key), whose handling must not close the panels under it.
  bool showing() const { return showing_; }
  // Where no compositing manager shows a panel's alpha, the shown panels are hidden while the tweak
  // overlay works on the selection, each leaving a stand-in that draws nothing in its place for the
  // pointer: presses there reach the program as the panel's, and nothing beneath sees them. The
  // grid panel still counts as shown to the shell. showHeld shows them again as show does and
  // ends the stand-ins; so does close.
  void holdHidden();
  void showHeld(bool makeKey);
  // A compositing manager ended under the shown panels: each see-through background, which the
  // screen now shows as its bare dim, is made again opaque, showing its display from `held` (by
  // display id: the displays as they showed at the opening) dimmed by `dimAlpha`, as an opening
  // without a compositing manager shows it. An opaque background shows its picture under a
  // compositing manager as without one, and stays.
  void showBackgroundsWithoutCompositor(const std::map<std::int32_t, std::shared_ptr<platform::HeldScreenArea>>& held,
                                        double dimAlpha);
  bool heldHidden() const { return held_; }
  // Orders every panel out, empties the grids and pictures and keeps the panels for the next build;
  // until then the accessors find none. Safe inside the panels' own event handlers.
  void close();
  // The kept panels (while closed) but the main grid give back their backing stores' pixels (a
  // display's picture each) but keep their windows, and the kept cells their painted copies'
  // buffers; the next show draws into fresh ones.
  void releaseKeptBackingStores();
  // The kept panels' stores made ready again for the opening that starts (ui::Panel's
  // readyBackingStore): their pages come in on a background queue while the windows are gathered.
  // The cells need none: their first paint is direct, not into a painted copy.
  void readyKeptBackingStores();
  // The panels made so far, shown or kept: grid panels, and backgrounds and badges.
  std::size_t panelsMade() const;
  // Every grid panel, shown or kept and those made later, takes this tint.
  void setGridTint(const QColor& tint);
  QColor gridTint() const { return gridTint_; }

  // Called when the grid panel is closed as Zentile's own window (the shell's close rules).
  std::function<void()> onOwnClose;
  // A left click on a background panel (not over the grid); its location on screen (bottom-left).
  std::function<void()> onBackgroundClick;
  // A right click on a background panel, when the backgrounds take no gestures.
  std::function<void()> onBackgroundRightClick;

 private:
  // The main display's grid panel with its views.
  struct GridPanel {
    std::unique_ptr<ui::Panel> panel;
    DWPanelView* panelView = nullptr;
    DWCollectionView* collectionView = nullptr;
  };
  void forEachKeptPanel(const std::function<void(ui::Panel&)>& apply);
  // Tells the held displays the backgrounds show what the opaque grid panels cover, `placed` at
  // `frame` (bottom-left) and the others where they are.
  void coverBackgrounds(const ui::Panel* placed, const platform::Rect& frame);

  std::vector<DWDisplayPanels> displays_;
  std::unique_ptr<ui::Panel> grid_;
  std::unique_ptr<DWOwnPanel> own_;
  DWPanelView* panelView_ = nullptr;
  DWCollectionView* collection_ = nullptr;
  bool shown_ = false;
  bool showing_ = false;
  bool held_ = false;
  std::vector<int> pressCatches_;  // the hidden panels' stand-ins
  QColor gridTint_ = dwGridPanelTint(0, true);
  // Kept while closed: the last opening's displays (without their grids), its main grid panel and
  // the other displays' grid panels by display.
  std::vector<DWDisplayPanels> keptDisplays_;
  GridPanel keptGrid_;
  std::unique_ptr<DWOwnPanel> keptOwn_;
  std::map<std::int32_t, GridPanel> keptOtherGrids_;
};

}  // namespace desktop_windows
