// quick_selector_view.h: MyQuickSelectorView, the thin strip of 30-point index cells along one edge of
// a thumbnail panel, one cell per item; the selected item's cell is filled, the items that do not fit
// are folded into a three-dot mark at the end away from the anchor (filled while the selection is
// one of them). Half transparent until the pointer is over it. It never changes the grid's
// selection: it tells its delegate when the pointer enters and leaves, answers which item lies under
// a point and where in the grid's scroll area that point corresponds to. Its geometry is in
// quick_selector_geometry.h. No feature shows the strip; the owners keep the code that would.
// Main thread only; the strip's own coordinates have y down, as its owners' panel views.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "ui/layer_view.h"
#include "ui/quick_selector_geometry.h"

namespace ui {

class MyQuickSelectorView;

// Every operation defaults to doing nothing.
class MyQuickSelectorViewDelegate {
 public:
  virtual ~MyQuickSelectorViewDelegate() = default;
  // The pointer entered the tracking rectangle; the strip has just turned opaque.
  virtual void mouseEnteredInMyQuickSelectorView(MyQuickSelectorView&, QPointF /*point*/) {}
  // The pointer left, or a re-fit left it outside.
  virtual void mouseExitedInMyQuickSelectorView(MyQuickSelectorView&) {}
};

// The grid's collection view as the marker rectangle needs it: its frame and the part it shows.
struct QuickSelectorScrolledGrid {
  QRectF frame;
  QRectF visibleRect;
};

class MyQuickSelectorView : public LayerView {
  Q_OBJECT

 public:
  // The cell length along the strip.
  static double indexLength() { return 30.0; }

  // Placed (not added) in the superview's coordinates; an invalid placement gives the inert strip
  // (type 0): zero frame, no layers.
  MyQuickSelectorView(int cornerEdge, int layoutType, const QRectF& validRect, unsigned long indexCount,
                      unsigned long selectionIndex, QWidget* parent = nullptr);
  ~MyQuickSelectorView() override;

  int quickSelectorType() const { return geometry_.type; }
  QRectF frame() const { return frame_; }
  // The flexible margins the strip keeps in its superview (as an autoresizing mask: 1 min-X,
  // 4 max-X, 8 min-Y, 32 max-Y).
  unsigned autoresizingMask() const;
  // 0.5 while idle, 1.0 while the pointer is inside.
  double alphaValue() const { return rootLayer().opacity(); }

  void setDelegate(std::shared_ptr<MyQuickSelectorViewDelegate> delegate) { delegate_ = std::move(delegate); }
  bool trackingFlag() const { return trackingFlag_; }
  // Turning it on makes the tracking rectangle; off drops it (the opacity stays as it is).
  void setTrackingFlag(bool tracking);
  // The tracking rectangle (the strip less the dot) while tracking.
  std::optional<QRectF> trackingRect() const { return trackingRect_; }
  bool mouseInFlag() const { return mouseIn_; }

  QRectF validRect() const { return validRect_; }
  void setValidRect(const QRectF& rect) { validRect_ = rect; }  // used by the next re-fit
  QRectF scrollViewRect() const { return scrollViewRect_; }
  void setScrollViewRect(const QRectF& rect) { scrollViewRect_ = rect; }
  QSizeF itemSize() const { return itemSize_; }
  void setItemSize(QSizeF size) { itemSize_ = size; }
  unsigned long indexCount() const { return indexCount_; }
  void setIndexCount(unsigned long count) { indexCount_ = count; }  // used by the next re-fit
  unsigned long selectionIndex() const { return selectionIndex_; }
  // Re-marks only the old and the new slot.
  void setSelectionIndex(unsigned long selection);
  long mouseMovedChangeSelectionIndex() const { return mouseMovedIndex_; }
  void setMouseMovedChangeSelectionIndex(long index) { mouseMovedIndex_ = index; }
  double itemSpacing() const { return itemSpacing_; }
  void setItemSpacing(double spacing) { itemSpacing_ = spacing; }
  double scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(double scale) { scaleFactor_ = scale; }
  double mousePositionLength() const { return mousePositionLength_; }
  void setMousePositionLength(double length) { mousePositionLength_ = length; }

  // Re-fits the strip to the current valid rectangle and count, re-marks the selection and checks
  // whether the pointer (in the superview's coordinates) is still inside.
  void updateIndexLayer(QPointF pointer, unsigned long selection);
  // The pointer's tracking events, at a point in the strip's coordinates.
  void mouseEntered(QPointF point);
  void mouseExited(QPointF point);

  // The item under a point of the strip: -1 in the dot zone or for the inert strip; not clamped.
  long indexAtPoint(QPointF point) const;
  // Where the owner draws its pointer marker at the edge of the grid's scroll area (superview
  // coordinates); without a grid the marker ignores scrolling. The inert strip answers a zero rect.
  QRectF mousePositionRect(QPointF point, const std::optional<QuickSelectorScrolledGrid>& grid) const;

  // The layers, for the owner's tests and drawing: cells in slot order, the dot if items are folded.
  const std::vector<std::shared_ptr<Layer>>& indexLayers() const { return cells_; }
  const Layer* dotLayer() const { return dot_.get(); }
  QColor selectorFillColor() const { return fill_; }
  QColor selectorStrokeColor() const { return stroke_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QuickSelectorGeometry geometryWithFrame(const QRectF& frame) const;
  std::shared_ptr<Layer> makeCellLayer(unsigned slot);
  void initializeDotLayer(long selectedSlot);
  void markSlot(long slot, bool selected);
  void updateTrackingAreas();
  void placeWidget();

  int cornerEdge_ = 0, layoutType_ = 0;
  QuickSelectorGeometry geometry_;
  QRectF frame_;
  std::vector<std::shared_ptr<Layer>> cells_;
  std::shared_ptr<Layer> dot_;
  QColor fill_, stroke_;
  bool trackingFlag_ = false, mouseIn_ = false;
  std::optional<QRectF> trackingRect_;
  std::shared_ptr<MyQuickSelectorViewDelegate> delegate_;
  unsigned long indexCount_ = 0, selectionIndex_ = 0;
  long mouseMovedIndex_ = 0;
  double itemSpacing_ = 0, scaleFactor_ = 1, mousePositionLength_ = 0;
  QSizeF itemSize_;
  QRectF validRect_, scrollViewRect_;
};

}  // namespace ui
