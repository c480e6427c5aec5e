// warp_control_panel.h: the warp control's panel over the whole display: it paints the layers of
// warp_view_layers.h (the hub divided by warp type, the targets' dots, the free angle's rectangle,
// and, while the pointer points somewhere, the lit wedge, the line and the ringed marker). The
// panel is cut to what it draws, so the display stays visible around it. Main thread.
#pragma once

#include <functional>

#include <vector>

#include "features/controls/warp/warp_view_layers.h"
#include "platform/geometry.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"

namespace controls {

class WarpControlPanel : public ui::MyPanel {
  Q_OBJECT
 public:
  WarpControlPanel();

  // What the view draws. A new type, radius, distance or appearance lays every layer out again; a
  // new direction or angle redraws only the wedge, the line and the marker. `showOn` lays the
  // layers out for the display frame (screen coordinates) and cuts the panel to them.
  using Look = WarpViewLook;
  void setLook(const Look& look);
  const Look& look() const { return look_; }
  // `makeKey` false shows the panel without the keyboard (the settings application's preview).
  void showOn(const platform::Rect& screenFrame, bool makeKey = true);
  // The layers as last laid out, bottom to top.
  const std::vector<WarpLayer>& layers() const { return layers_; }

  // Runs when the panel closes, whoever closes it, and when it becomes key.
  std::function<void()> onClose;
  std::function<void()> onBecomeKey;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void layOut();
  QRegion drawnRegion() const;
  Look look_;
  std::vector<WarpLayer> layers_;
};

// The panel as one of Zentile's own windows, as the shell and the other features see it.
class WarpOwnPanel final : public ui::PanelOwnWindow {
 public:
  explicit WarpOwnPanel(WarpControlPanel& panel) : PanelOwnWindow(panel) {}
};

}  // namespace controls
