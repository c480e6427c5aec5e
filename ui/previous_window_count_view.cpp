#include "ui/previous_window_count_view.h"

#include <algorithm>

#include "core/system/appearance.h"
#include "ui/pixels.h"

namespace ui {

namespace {

QColor countGrey(double white, double alpha) {
  const int v = static_cast<int>(white * 255 + 0.5);
  return QColor(v, v, v, static_cast<int>(alpha * 255 + 0.5));
}

}  // namespace

double PreviousWindowCountView::countWidthForCount(unsigned count) { return std::max(count, 1u) * 16.0 + 12; }

PreviousWindowCountView::PreviousWindowCountView(QWidget* parent) : LayerView(parent) {
  resize(toPixel(countWidthForCount(0)), toPixel(countHeight()));
  rootLayer().setFrame(QRectF(rect()));
  rootLayer().setCornerRadius(height() / 2.0);
  rootLayer().setBackgroundColor(countGrey(0.15, 0.85));
}

bool PreviousWindowCountView::isSelectionForIndex(unsigned index) const {
  if (selectionIndex_ < 0) return false;
  const long i = static_cast<long>(index);
  return rightFlag_ ? i == static_cast<long>(indexCount_) - 1 - selectionIndex_ : i == selectionIndex_;
}

QColor PreviousWindowCountView::indexBorderColor() const {
  if (highContrastFlag_) return countGrey(0, 0.9);
  return countGrey(0, scaleFactor_ == 2.0 ? 0.6 : 0.45);
}

QColor PreviousWindowCountView::indexBackgroundColor(unsigned index) const {
  if (isSelectionForIndex(index)) return Qt::white;
  return countGrey(0.5, highContrastFlag_ ? 0.6 : 0.5);
}

double PreviousWindowCountView::indexBorderWidth(unsigned index) const {
  if (darkModeFlag_ || !isSelectionForIndex(index)) return 0;
  if (highContrastFlag_) return 1.0;
  return scaleFactor_ == 2.0 ? 0.5 : 1.0;
}

QRectF PreviousWindowCountView::highlightLayerRect() const {
  const double x0 = indexCount_ >= 2 && !rightFlag_ ? 16.0 * (indexCount_ - 1) + 10 : 10;
  return QRectF(x0 - 2, 4, 12, 12);
}

void PreviousWindowCountView::recolourDots() {
  for (unsigned i = 0; i < dots_.size(); ++i) {
    if (!darkModeFlag_) dots_[i]->setBorder(indexBorderColor(), indexBorderWidth(i));
    dots_[i]->setBackgroundColor(indexBackgroundColor(i));
  }
}

void PreviousWindowCountView::setIndexCount(unsigned count) {
  if (count == indexCount_) return;
  const unsigned old = indexCount_;
  indexCount_ = count;
  selectionIndex_ = -1;
  while (dots_.size() > count) {
    dots_.back()->removeFromSuperlayer();
    dots_.pop_back();
  }
  for (unsigned i = old; i < count; ++i) {
    auto dot = Layer::make(LayerKind::Plain, "dot" + std::to_string(i));
    dot->setFrame(QRectF(16.0 * i + 10, 6, 8, 8));
    dot->setCornerRadius(4);
    dot->setBorder(indexBorderColor(), 0);
    rootLayer().addSublayer(dot);
    dots_.push_back(std::move(dot));
  }
  // The ring stays on top of the dots.
  if (ring_) {
    rootLayer().addSublayer(ring_);
    ring_->setFrame(highlightLayerRect());
  }
}

void PreviousWindowCountView::setSelectionIndex(long index) {
  if (index == selectionIndex_) return;
  selectionIndex_ = index;
  recolourDots();
}

void PreviousWindowCountView::setScaleFactor(double scale) {
  if (scale == scaleFactor_) return;
  scaleFactor_ = scale;
  updateAppearance();
}

void PreviousWindowCountView::setRightFlag(bool right) {
  if (right == rightFlag_) return;
  rightFlag_ = right;
  selectionIndex_ = -1;
  if (ring_) ring_->setFrame(highlightLayerRect());
}

void PreviousWindowCountView::setHighlightEnabled(bool enabled) {
  highlightEnabled_ = enabled;
  if (enabled && !ring_) {
    ring_ = Layer::make(LayerKind::Plain, "ring");
    const QRectF frame = highlightLayerRect();
    ring_->setFrame(frame);
    ring_->setCornerRadius(frame.width() / 2);
    ring_->setHidden(!highlightFlag_);
    rootLayer().addSublayer(ring_);
    updateAppearance();
  } else if (!enabled && ring_) {
    ring_->removeFromSuperlayer();
    ring_.reset();
  }
}

void PreviousWindowCountView::setHighlightFlag(bool highlight) {
  highlightFlag_ = highlight;
  if (!ring_) return;
  if (highlightEnabled_) {
    ring_->setHidden(!highlight);
  } else {
    ring_->removeFromSuperlayer();
    ring_.reset();
  }
}

void PreviousWindowCountView::updateAppearance() {
  darkModeFlag_ = MyMethod::systemDarkModeFlag();
  highContrastFlag_ = MyMethod::systemHighContrastFlag();
  rootLayer().setBorder(darkModeFlag_ ? countGrey(1, 0.2) : countGrey(0, 0.2), highContrastFlag_ ? 1.0 : 0);
  for (unsigned i = 0; i < dots_.size(); ++i) {
    dots_[i]->setBorder(indexBorderColor(), indexBorderWidth(i));
    dots_[i]->setBackgroundColor(indexBackgroundColor(i));
  }
  if (ring_) {
    QColor accent(0, 122, 255);
    accent.setAlphaF(highContrastFlag_ ? 1.0f : 0.7f);
    ring_->setBorder(accent, 3.0);
  }
}

}  // namespace ui
