// list_collection_view.h: WLCollectionView, the scrolling list of the window list's rows. It lays
// out rows, headers and footers with ListFlowLayout and makes (and reuses) only the views that show;
// its data source fills them. It keeps the icon caches the list's items are built from (pruned
// hourly to the running processes), and turns raw mouse input into the list's pointer vocabulary
// for its delegate: hover, a click that switches to the selected window, Control-click, right click,
// right-button gestures (MouseGestureRecognizer), the alternative gesture and gesture scrolling.
// Clicks never change the selection by themselves. The settings application's live preview uses it
// without a delegate and with tracking and gestures off. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QImage>
#include <QString>

#include "ui/list_flow_layout.h"
#include "ui/mouse_gesture_recognizer.h"
#include "ui/row_view.h"
#include "ui/section_view.h"

namespace platform {
class Timer;
}

namespace ui {

struct ListIndexPath {
  std::size_t section = 0;
  std::size_t item = 0;
  bool operator==(const ListIndexPath&) const = default;
};

class WLCollectionView;

// Fills the list; the collection view asks it at each reload and for each view that comes into sight.
class WLCollectionViewDataSource {
 public:
  virtual ~WLCollectionViewDataSource() = default;
  virtual std::size_t numberOfSections(WLCollectionView& view) = 0;
  virtual std::size_t numberOfItems(WLCollectionView& view, std::size_t section) = 0;
  virtual void fillItem(WLCollectionView& view, WLCollectionViewItemView& row, ListIndexPath path) = 0;
  virtual void fillHeader(WLCollectionView& view, WLCollectionViewHeaderView& header, std::size_t section) = 0;
  virtual void fillFooter(WLCollectionView& view, WLCollectionViewFooterView& footer, std::size_t section) = 0;
};

// The window image the list magnifies while the left button is held on it.
class WLWindowImageMagnifier {
 public:
  virtual ~WLWindowImageMagnifier() = default;
  virtual bool magnifyFlag() const = 0;
  virtual void magnifyWindowImage(bool magnify) = 0;
};

class WLCollectionViewDelegate : public MouseGestureDelegate {
 public:
  virtual void mouseMovedInWLCollectionView(WLCollectionView& view, QPointF location, double timestamp, bool dragged) {
    (void)view, (void)location, (void)timestamp, (void)dragged;
  }
  virtual void executeWindowList() {}
  virtual void controlMouseDownInWLCollectionView(WLCollectionView& view, QPointF location) {
    (void)view, (void)location;
  }
  virtual void rightMouseDownInWLCollectionView(WLCollectionView& view, QPointF location) {
    (void)view, (void)location;
  }
  virtual void rightMouseUpInWLCollectionView(WLCollectionView& view, QPointF location) { (void)view, (void)location; }
};

class WLCollectionView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // `systemVersion`: the code the rows and metrics follow.
  explicit WLCollectionView(std::int32_t systemVersion, QWidget* parent = nullptr);
  ~WLCollectionView() override;

  void setDataSource(WLCollectionViewDataSource* source) { dataSource_ = source; }
  void setMyDelegate(WLCollectionViewDelegate* delegate);
  void setWindowImageView(WLWindowImageMagnifier* image) { imageView_ = image; }

  ListFlowLayout& layout() { return layout_; }
  const ListFlowLayout& layout() const { return layout_; }
  std::int32_t systemVersion() const { return systemVersion_; }

  // Re-reads the counts, sizes the document and refills the views in sight.
  void reloadData();
  // The document's visible rectangle (y down) and its whole frame.
  QRectF visibleRect() const;
  QRectF documentFrame() const;
  void scrollToY(double top);
  // Scrolls to show the item (nothing given: the selected one), its section header with a first row.
  void scrollToItem(std::optional<ListIndexPath> path);
  bool usesOverlayScrollers() const;
  double verticalScrollerWidth() const;

  // The selection shown, and the observer of its changes (the list's controller).
  std::optional<ListIndexPath> selectionIndexPath() const { return selection_; }
  void setSelectionIndexPath(std::optional<ListIndexPath> path);
  std::function<void()> selectionIndexPathsChanged;

  // The views in sight (tests, the list's update of one row).
  WLCollectionViewItemView* itemView(ListIndexPath path);
  WLCollectionViewHeaderView* headerView(std::size_t section);
  std::optional<ListIndexPath> indexPathForPoint(QPointF point) const;  // document coordinates

  // ---- the icon caches
  void setScreenResolution(std::optional<double> scale) { screenResolution_ = scale; }
  std::optional<double> screenResolution() const { return screenResolution_; }
  // A running application's icon (null when it does not run); the running processes' ids.
  std::function<QImage(std::int32_t pid)> applicationIcon;
  std::function<std::vector<std::int32_t>()> runningPids;
  QImage itemIconForPID(std::int32_t pid, const QImage& icon);
  QImage itemMiniIconForPID(std::int32_t pid, const QImage& icon);
  QImage spaceIconForSpacePID(std::int32_t pid, std::int32_t pid2);
  QImage itemSpaceIconForSpacePID(std::int32_t pid, std::int32_t pid2);
  QImage itemSpaceMiniIconForSpacePID(std::int32_t pid, std::int32_t pid2);
  void resetIconDict();
  // The hourly pruning (run by its timer; callable for tests).
  void pruneIconDicts();
  std::size_t cachedIconCount() const;

  // ---- pointer input
  bool trackingFlag() const { return tracking_; }
  void setTrackingFlag(bool tracking);
  MouseGestureRecognizer& gestures() { return gestures_; }
  std::optional<ListIndexPath> mouseMovedChangeSelectionIndexPath;
  // Forgets the press and gesture state.
  void resetParameters();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  struct Cache {
    std::map<QString, QImage> images;
    // The same drawn by the icon they were drawn from, so that applications showing one icon (a
    // terminal's every process) share one image.
    std::map<std::pair<qint64, double>, QImage> bySource;  // and by the screen's resolution (0: none)
    bool exists = false;
  };
  QString iconKey(std::int32_t pid) const;
  QString spaceKey(std::int32_t pid, std::int32_t pid2) const;
  QImage cachedAppIcon(Cache& cache, double size, std::int32_t pid, const QImage& icon);
  QImage cachedSpaceIcon(Cache& cache, double size, std::int32_t pid, std::int32_t pid2);
  void layoutVisibleViews();
  void updateScrollBar();
  QPointF documentPoint(QPointF viewportPoint) const;
  bool inVisibleRect(QPointF viewportPoint) const;

  std::int32_t systemVersion_;
  ListFlowLayout layout_;
  WLCollectionViewDataSource* dataSource_ = nullptr;
  WLCollectionViewDelegate* delegate_ = nullptr;
  WLWindowImageMagnifier* imageView_ = nullptr;
  std::optional<ListIndexPath> selection_;
  // The views in sight, by index path; a pool of each kind for reuse.
  std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<WLCollectionViewItemView>> rows_;
  std::map<std::size_t, std::unique_ptr<WLCollectionViewHeaderView>> headers_;
  std::map<std::size_t, std::unique_ptr<WLCollectionViewFooterView>> footers_;
  std::vector<std::unique_ptr<WLCollectionViewItemView>> rowPool_;
  Cache itemIcons_, itemMiniIcons_, spaceIcons_, itemSpaceIcons_, itemSpaceMiniIcons_;
  std::optional<double> screenResolution_;
  std::shared_ptr<platform::Timer> pruneTimer_;
  bool tracking_ = false;
  MouseGestureRecognizer gestures_;
  QPointF mouseDownPoint_;
  bool mouseDownFlag_ = false;
};

}  // namespace ui
