// panel_view.h: DWPanelView, the content view of one display's overlay panel: it carries the
// panel's grid geometry (row layout, maximum rows and columns, the columns in use, the usable and
// whole display rectangles, the corner radius), holds the panel's scroll view and grid without
// owning them, draws nothing itself, and hands the scroll wheel to the scroll view so the wheel
// scrolls the grid wherever the pointer is over the panel. Main thread only.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "core/model/own_window.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "ui/event_forwarding_views.h"

namespace desktop_windows {

class DWCollectionView;

class DWPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit DWPanelView(QWidget* parent = nullptr);
  ~DWPanelView() override;

  DWPanelGeometry geometry;  // as the opener sets it
  QPointer<ui::MyScrollView> scrollView;
  QPointer<DWCollectionView> collectionView;

  // Origin top left, y down.
  bool isFlipped() const { return true; }

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

// The grid panels' tint for the overlay's appearance setting (1 the system's appearance, `dark`
// telling which; 2 light; 3 dark; anything else the overlay's own deeper dark). X11 blurs nothing
// behind a panel: the tint stands for the material.
QColor dwGridPanelTint(std::int64_t appearanceType, bool dark);

// The main panel's own appearance for the setting, which its tooltip takes too: 2 light, 3 dark,
// anything else none, so the system's (the deeper dark is the panel's tint, not an appearance).
core::OwnWindowAppearance dwMainPanelAppearance(std::int64_t appearanceType);

}  // namespace desktop_windows
