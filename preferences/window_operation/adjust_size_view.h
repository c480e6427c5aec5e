// adjust_size_view.h: PWindowOperationAdjustSizeView, the Advanced page's split-ratio diagram: a
// schematic screen crossed by the four coloured dividers of the split ratios, with dimension arrows
// between them and the edges, and the sample window of the operation the page chose. A divider is
// dragged with the mouse; the drag hands each new (clamped, snapped) ratio to `writeValue`, which
// stores it, and the diagram moves only when the page gives it the stored value back, so it always
// shows what Zentile reads. Main thread.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <string>

#include "preferences/window_operation/adjust_size_geometry.h"

namespace preferences {

class PWindowOperationAdjustSizeView : public QWidget {
  Q_OBJECT

 public:
  explicit PWindowOperationAdjustSizeView(QWidget* parent = nullptr);

  // The settings key of a divider ("WindowOperationLeftRightValue", ...).
  static const char* keyOfDivider(AdjustSizeDivider divider);
  // Stores a dragged value (in single precision) under the divider's key.
  std::function<void(const std::string& key, double value)> writeValue;

  double leftRightValue() const { return values_.leftRight; }
  double topBottomValue() const { return values_.topBottom; }
  double thirdLeftValue() const { return values_.thirdLeft; }
  double thirdRightValue() const { return values_.thirdRight; }
  void setLeftRightValue(double v);
  void setTopBottomValue(double v);
  void setThirdLeftValue(double v);
  void setThirdRightValue(double v);
  int selectedTag() const { return selectedTag_; }
  void setSelectedTag(int tag);

  // The geometry as drawn (view coordinates, origin bottom left).
  platform::Rect innerRect() const;
  AdjustSizeLines lines() const;
  platform::Rect sampleRect() const;
  double scale() const;
  AdjustSizeCursor cursorShape() const { return cursor_; }
  AdjustSizeDivider resizingType() const { return resizingType_; }
  // A point of the view's Qt coordinates in the diagram's (origin bottom left) and back.
  platform::Point diagramPoint(const QPointF& qt) const;
  QPointF qtPoint(platform::Point p) const;

  // The colours of one appearance: screen outline, the four dividers, the centre arrow, the sample
  // window's fill and border.
  struct Colours {
    QColor outline, leftRight, topBottom, thirdLeft, thirdRight, thirdCenter, windowFill, windowBorder;
  };
  static Colours coloursFor(bool dark, bool highContrast);

  QSize sizeHint() const override { return QSize(402, 252); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void updateResizing(platform::Point p, bool mouseIsDown);
  void setCursorShape(AdjustSizeCursor cursor);
  double valueOf(AdjustSizeDivider divider) const;
  void resetDrag();

  AdjustSizeValues values_;
  int selectedTag_ = 1;
  bool isResizing_ = false;
  AdjustSizeDivider resizingType_ = kDividerNone;
  double resizingValue_ = 0;
  platform::Point resizingPoint_;
  AdjustSizeCursor cursor_ = AdjustSizeCursor::Arrow;
};

}  // namespace preferences
