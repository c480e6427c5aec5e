// thumbnail_grid_view.h: ThumbnailGridView, the strip of window thumbnails: it works out its metrics
// from the screen area (thumbnail_metrics.h), makes one ThumbnailItemView per record and places them
// in one line at a fixed pitch, and answers which item lies under a point. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "ui/thumbnail_item_view.h"
#include "ui/thumbnail_metrics.h"

namespace ui {

class ThumbnailGridView : public QWidget {
  Q_OBJECT

 public:
  explicit ThumbnailGridView(QWidget* parent = nullptr);
  ~ThumbnailGridView() override;

  ThumbnailGridMetrics& metrics() { return metrics_; }
  const ThumbnailGridMetrics& metrics() const { return metrics_; }
  // Runs the sizing; the title bit of the item views' decoration mask decides the title row.
  void updateImageParameters(double scale, ThumbnailLayoutType layoutType, QSizeF validScreenSize,
                             QSizeF validScreenSize2, double appIconDownScale);

  // Line settings: spacing between items, direction, which neighbour lies on top.
  void setSpacing(double spacing) { line_.spacing = spacing; }
  void setHorizontal(bool horizontal) { line_.horizontal = horizontal; }
  void setInvertFlag(bool invert) { line_.invert = invert; }
  const ThumbnailLine& line() const { return line_; }

  // One item view per record, laid out along the line; the records must outlive their items.
  void setRecords(const std::vector<const ThumbnailItemRecord*>& records);
  ThumbnailItemView* item(int index) const;
  int count() const { return static_cast<int>(items_.size()); }
  // The item under a point of this view (none in a gap).
  std::optional<int> indexAt(QPointF point) const;
  void setSelectedIndex(std::optional<int> index);

  // Batch changes that keep the other items' views (and what they show). Inserting makes new item
  // views at `indexes` (the new numbering, ascending) for `records`; deleting drops the views at
  // `indexes` (the former numbering). Both return, in the new numbering, each item's frame before
  // the change (a new item's is its place), from which `moveItems` slides them to their places.
  std::vector<QRect> insertItems(const std::vector<int>& indexes,
                                 const std::vector<const ThumbnailItemRecord*>& records);
  std::vector<QRect> deleteItems(const std::vector<int>& indexes);
  // Each item between its frame in `from` (progress 0) and its place in the line (progress 1).
  void moveItems(const std::vector<QRect>& from, double progress);

 private:
  void layoutItems();

  ThumbnailGridMetrics metrics_;
  ThumbnailLine line_;
  std::vector<ThumbnailItemView*> items_;
};

}  // namespace ui
