#include "ui/segmented_control.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>

namespace ui {

double SegmentedCell::segmentedMenuDelayTime() const {
  return QApplication::style()->styleHint(QStyle::SH_ToolButton_PopupDelay) / 1000.0;
}

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent), cell_(std::make_shared<SegmentedCell>()) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
}

void SegmentedControl::setSegmentCount(long count) {
  count = std::max(0L, count);
  while (segmentCount() > count) {
    delete segments_.back();
    segments_.pop_back();
    menus_.pop_back();
  }
  while (segmentCount() < count) {
    const long index = segmentCount();
    auto* b = new QToolButton(this);
    b->setCheckable(true);
    b->setAutoRaise(false);
    connect(b, &QToolButton::pressed, this, [this, index] {
      selectedSegment_ = index;
      emit segmentPressed(index);
    });
    layout()->addWidget(b);
    segments_.push_back(b);
    menus_.emplace_back();
    applyMenuDelay(index);
  }
}

QToolButton* SegmentedControl::segmentButton(long segment) const {
  return segment >= 0 && segment < segmentCount() ? segments_[static_cast<std::size_t>(segment)] : nullptr;
}

bool SegmentedControl::isSelectedForSegment(long segment) const {
  const QToolButton* b = segmentButton(segment);
  return b && b->isChecked();
}

void SegmentedControl::setSelected(bool selected, long segment) {
  if (QToolButton* b = segmentButton(segment)) b->setChecked(selected);
}

void SegmentedControl::setLabel(const QString& label, long segment) {
  if (QToolButton* b = segmentButton(segment)) b->setText(label);
}

void SegmentedControl::setMenu(QMenu* menu, long segment) {
  if (!segmentButton(segment)) return;
  menus_[static_cast<std::size_t>(segment)] = menu;
  applyMenuDelay(segment);
}

void SegmentedControl::setCell(std::shared_ptr<SegmentedCell> cell) {
  cell_ = cell ? std::move(cell) : std::make_shared<SegmentedCell>();
  for (long i = 0; i < segmentCount(); ++i) applyMenuDelay(i);
}

void SegmentedControl::applyMenuDelay(long segment) {
  QToolButton* b = segmentButton(segment);
  QMenu* menu = menus_[static_cast<std::size_t>(segment)];
  b->setMenu(menu);
  // No delay: the menu opens as the segment is pressed; else only after holding it.
  b->setPopupMode(cell_->segmentedMenuDelayTime() <= 0 ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
}

long selectedAnySegment(const SegmentedControl& control) {
  // The count is read on every step, so a control whose segments change meanwhile is followed.
  for (long i = 0; i < control.segmentCount(); ++i)
    if (control.isSelectedForSegment(i)) return i;
  return -1;
}

bool selectAnySegment(SegmentedControl& control, long index) {
  if (index < -1 || index >= control.segmentCount()) return false;
  for (long i = 0; i < control.segmentCount(); ++i) control.setSelected(i == index, i);
  return true;
}

long indexOfSelectedAnySegment(const SegmentedControl& control) {
  long count = 0;
  for (long i = 0; i < control.segmentCount(); ++i)
    if (control.isSelectedForSegment(i)) ++count;
  return count;
}

}  // namespace ui
