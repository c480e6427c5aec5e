// grid_view.h: DWCollectionView, one display's grid of window thumbnails in the desktop-windows
// overlay: it holds a DWCollectionViewItemView per record, placed by the flow layout
// (grid_geometry.h), and a section header per display when the grid has sections. It tracks the
// pointer for its delegate (the desktop-windows controller), and keeps an observable flag that
// says the pointer is inside, settled 10 ms after each crossing so that a quick pass leaves no
// trace. Its cells outlive a reload and the overlay's close (emptied, and hidden when not needed),
// so an opening fills cells instead of making them. Main thread only; the delayed updates run on
// the runtime's main queue.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "features/desktop_windows/desktop_windows_records.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/panels/header_views.h"

namespace desktop_windows {

class DWCollectionView;

// What the grid reports of the pointer; both are optional (the defaults ignore them).
class DWCollectionViewDelegate {
 public:
  virtual ~DWCollectionViewDelegate() = default;
  // Every move while tracking is on: the location in the grid and whether it lies in its visible part.
  virtual void mouseMovedInDWCollectionView(DWCollectionView& /*grid*/, QPointF /*location*/, double /*timestamp*/,
                                            bool /*mouseInBounds*/) {}
  // The pointer left the grid (after the grid scheduled its own update).
  virtual void mouseExitedInDWCollectionView(DWCollectionView& /*grid*/) {}
};

// One section of the grid: its records and, with per-display sections, what its header shows.
struct DWGridSection {
  std::vector<const DesktopWindowItem*> items;
  bool currentDisplay = false;
  std::int64_t displayIndex = 0;
  QString displayPosition;        // the direction arrow, white space trimmed; empty without a table
  std::int64_t windowCount = -1;  // -1 when the section has no record
};

class DWCollectionView : public QWidget {
  Q_OBJECT

 public:
  explicit DWCollectionView(QWidget* parent = nullptr);
  ~DWCollectionView() override;

  // The grid's sizes, as the opener sets them.
  std::int32_t screenID = -1;
  double imageBlank = 0;
  double iconSize = 0;
  double fontSize = 0;
  double scaleFactor = 1;
  platform::Size itemSize;
  platform::Size imageSize;
  DWCollectionViewDelegate* myDelegate = nullptr;  // not owned
  DWFlowLayout layout;
  DWHeaderKind headerKind = DWHeaderKind::Vertical;

  // Fills cells (and builds headers) for the sections and sizes the grid to the layout's content;
  // cells already made are used first, those left over are hidden and kept.
  void reloadData(std::vector<DWGridSection> sections);
  // At the overlay's close: every cell drops its record, images and painted copy, the grid its
  // sections, selection and pointer state, and tracking stops. The cells are kept for the next reload.
  void emptyCells();
  // Long after the close: the kept (emptied) cells let go of their painted copies' buffers.
  void releaseSpareCellsPaintedCopies();
  // Every cell made so far, in use or kept.
  std::size_t cellsMade() const;
  DWCollectionViewItemView* itemView(const DWIndexPath& path) const;
  DWCollectionViewHeaderView* headerView(std::int64_t section) const;
  // Selects one cell (deselecting the one before), or none.
  void setSelectionIndexPath(std::optional<DWIndexPath> path);
  std::optional<DWIndexPath> selectionIndexPath() const { return selection_; }

  // The cell the pointer is over (none when it is over no cell); its close button may show.
  std::optional<DWIndexPath> mouseInIndexPath() const { return mouseInPath_; }
  void setMouseInIndexPath(std::optional<DWIndexPath> path);

  bool trackingFlag() const { return tracking_; }
  void setTrackingFlag(bool tracking);
  bool mouseInFlag() const { return mouseIn_; }
  std::uint64_t mouseEnteredAndExitedCount() const { return crossings_; }
  // The owner resets it when it turns tracking on for a shown overlay and when the overlay closes,
  // which voids every update still pending.
  void setMouseEnteredAndExitedCount(std::uint64_t count) { crossings_ = count; }
  void updateMouseInFlag(bool mouseIn, std::uint64_t count);

 signals:
  void mouseInFlagChanged(bool mouseIn);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void crossed(bool entered);
  void trackDescendants();

  std::vector<DWGridSection> sections_;
  std::vector<std::vector<std::unique_ptr<DWCollectionViewItemView>>> cells_;
  // Cells not in use, in their former order: empty; hidden unless emptied at a close.
  std::vector<std::unique_ptr<DWCollectionViewItemView>> spare_;
  std::vector<std::unique_ptr<DWCollectionViewHeaderView>> headers_;
  std::optional<DWIndexPath> selection_;
  std::optional<DWIndexPath> mouseInPath_;
  bool tracking_ = false, mouseIn_ = false;
  std::uint64_t crossings_ = 0;
  // Lets delayed updates that outlive the grid find it gone.
  std::shared_ptr<DWCollectionView*> alive_;
};

}  // namespace desktop_windows
