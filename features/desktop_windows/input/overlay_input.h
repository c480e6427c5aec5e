// overlay_input.h: DWOverlayInput, the open overlay's wheel, trackpad and right-button gestures,
// and DWOverlayInputHost, what it asks of the overlay. The input keeps its own state (the wheel's
// and the trackpad's, the gesture tooltip, the pending wheel event and right click); the overlay's
// selection, presses and actions stay the overlay's, reached only through the host. The overlay
// owns one DWOverlayInput and installs it for every opening. Main thread.
#pragma once

#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/desktop_windows/input/overlay_gestures.h"
#include "features/desktop_windows/input/overlay_wheel.h"
#include "features/desktop_windows/input/selection_moves.h"
#include "features/desktop_windows/panels/background_view.h"
#include "platform/events.h"
#include "ui/gesture_tooltip_panel.h"

class QEvent;

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace desktop_windows {

class DWCollectionView;
class DWOverlayPanels;

class DWOverlayInputHost {
 public:
  virtual ~DWOverlayInputHost() = default;
  // Another feature (the tweak overlay) works on the selected window: the overlay is deaf.
  virtual bool inputHandedOver() const = 0;
  // The left press on the selected thumbnail: begun at `location` (grid coordinates), dragged to
  // it, held, or dropped.
  virtual void leftPressInGrid(QPointF location) = 0;
  virtual void leftDragInGrid(QPointF location) = 0;
  virtual bool leftPressHeld() const = 0;
  virtual void dropLeftPress() = 0;
  // A right press over the grid starts a gesture: a left press ends and the preview goes back.
  virtual void rightPressInGrid() = 0;
  // The grid panel lost the keyboard focus.
  virtual void gridPanelDidResignKey() = 0;
  // The selection as the wheel moves it.
  virtual std::size_t itemCount() const = 0;
  virtual std::optional<std::size_t> selectedItem() const = 0;
  virtual bool selectedItemMinimized() const = 0;
  virtual std::vector<SelectionMoveItem> selectionMoveItems() const = 0;
  virtual SelectionMoveGrid selectionMoveGrid() const = 0;
  // Selects `index` and scrolls every grid to it (see scrollHotKeyCycleWindows).
  virtual void selectFromWheel(std::size_t index, unsigned scrollMode, int direction) = 0;
  // Selects the thumbnail under `location` of the grid, if it is another.
  virtual void selectItemAt(const DWCollectionView& grid, QPointF location) = 0;
  // The actions a right click or a gesture asks for.
  virtual bool sendSelectedWindowToFront() = 0;
  virtual void showItemMenuAt(QPoint globalPosition) = 0;
  // False when the action was refused (an operation the window cannot take, a move with nowhere
  // to go, a failed minimise or raise); what runs after the event counts as taken.
  virtual bool performGestureAction(const DWGestureAction& action) = 0;
  virtual void setMouseGestureTimestamp(double timestamp) = 0;
};

class DWOverlayInput final : private DWBackgroundViewDelegate {
 public:
  DWOverlayInput(core::Model& model, settings::PreferencesController& prefs, const DWOverlayPanels& panels,
                 DWOverlayInputHost& host);
  ~DWOverlayInput() override;

  // Each opening starts the wheel and the trackpad afresh and filters the panels' events; the
  // trackpad monitor runs while the overlay is open.
  void install();
  void remove();

  // A scroll event as selection moves: rows (`vertical`), displays (`display`) or steps. True
  // when it was taken as a move, also when the selection stayed.
  bool scrollWheel(const DWScrollEvent& event, bool vertical, bool display);
  // A pinch, rotation or swipe over one of the overlay's panels.
  void trackpadGesture(const platform::Event& event);
  // The menu-bar gesture on an open overlay: `delta` the scroll's signed amount (0 for a
  // double-click); the wheel pauses briefly and does not wrap straight away.
  void menuBarScroll(double delta, double timestamp);

  const DWScrollState& scrollState() const { return scroll_; }
  ui::MGTooltipPanel* gestureTooltip() const { return gestureTooltip_.get(); }
  // Gives the gesture tooltip (made here if it is not yet) the main panel's appearance.
  void setGestureTooltipAppearance(core::OwnWindowAppearance appearance);

 private:
  bool gridInput(QEvent* event);
  bool wheelOverGrid(const DWScrollEvent& event, bool shift);
  DWBackgroundView* mainGestureView() const;
  void closeTooltip();
  void showGestureTooltip(DWBackgroundView& view, const DWGestureTooltipInput& in);
  // A gesture's last word comes before it is performed; a refusal then takes back its "done".
  void sayRefused(const std::string& gesture, bool secondKind);
  // ---- DWBackgroundViewDelegate: the backgrounds' right-button gestures and wheel.
  void rightMouseDownInDWBackgroundView(DWBackgroundView& view) override;
  void rightMouseUpInDWBackgroundView(DWBackgroundView& view, double timestamp) override;
  void appendedMouseGestureInDWBackgroundView(DWBackgroundView& view, const std::string& gesture,
                                              std::uint64_t state) override;
  void performMouseGestureInDWBackgroundView(DWBackgroundView& view, const std::string& gesture,
                                             double timestamp) override;
  void performMouseGesture2InDWBackgroundView(DWBackgroundView& view, const std::string& gesture) override;
  bool scrollWheelInDWBackgroundView(DWBackgroundView& view, bool mouseGesture) override;

  core::Model& model_;
  settings::PreferencesController& prefs_;
  const DWOverlayPanels& panels_;
  DWOverlayInputHost& host_;
  DWScrollState scroll_;
  DWTrackpadState trackpad_;
  int trackpadMonitor_ = 0;
  double mouseDownUp_ = 0;                 // the last button press or release, event seconds
  DWScrollEvent pendingScroll_;            // the wheel event a background view is handling
  std::optional<QPointF> gridRightClick_;  // a right click forwarded from the grid, in the grid
  std::unique_ptr<ui::MGTooltipPanel> gestureTooltip_;
  // The last word of the gesture being performed, with the view it was told over.
  std::optional<std::pair<DWBackgroundView*, DWGestureTooltipInput>> performedTooltip_;
  std::uint64_t menuBarScrollGeneration_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace desktop_windows
