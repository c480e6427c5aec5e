// segmented_control.h: a segmented control (a row of segments, each selectable on its own, with an
// optional menu per segment) and the operations the window list uses to treat one as a set of
// toggles with a single selection. The control's cell decides how long a segment must be pressed
// before its menu opens; MySegmentedCell opens it at once. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace ui {

class SegmentedCell {
 public:
  virtual ~SegmentedCell() = default;
  // Seconds a segment must be held before its menu opens (the platform's delay by default).
  virtual double segmentedMenuDelayTime() const;
};

class MySegmentedCell : public SegmentedCell {
 public:
  double segmentedMenuDelayTime() const override { return 0.0; }
};

class SegmentedControl : public QWidget {
  Q_OBJECT

 public:
  explicit SegmentedControl(QWidget* parent = nullptr);

  long segmentCount() const { return static_cast<long>(segments_.size()); }
  void setSegmentCount(long count);
  bool isSelectedForSegment(long segment) const;
  void setSelected(bool selected, long segment);
  // The segment the user last pressed (-1: none).
  long selectedSegment() const { return selectedSegment_; }
  void setLabel(const QString& label, long segment);
  void setMenu(QMenu* menu, long segment);
  QToolButton* segmentButton(long segment) const;

  SegmentedCell& cell() const { return *cell_; }
  void setCell(std::shared_ptr<SegmentedCell> cell);

 signals:
  void segmentPressed(long segment);

 private:
  void applyMenuDelay(long segment);

  std::vector<QToolButton*> segments_;
  std::vector<QPointer<QMenu>> menus_;
  long selectedSegment_ = -1;
  std::shared_ptr<SegmentedCell> cell_;
};

// Index of the lowest selected segment; -1 when none is selected or there are no segments.
long selectedAnySegment(const SegmentedControl& control);
// Selects exactly `index` (-1 deselects all) and answers true; false, changing nothing, for an
// index below -1 or not below the segment count.
bool selectAnySegment(SegmentedControl& control, long index);
// The number of selected segments (a count, despite the name).
long indexOfSelectedAnySegment(const SegmentedControl& control);

}  // namespace ui
