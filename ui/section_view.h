// section_view.h: the window list's section headers and footers. A header shows the section's
// title (truncated in the middle for a space, at the end otherwise), an optional subtitle at its
// right, an optional icon before the title and the current-space dot; the first variant (before
// system-version code 1100) fills its background with a light or dark veil, the second has no
// veil, secondary text colours and wider right margins. A footer is an empty gap, or (second
// variant) a 1-point separator line across the list. Layer trees like the rows (row_view.h), for the
// list and the settings application's live preview. Texts are plain. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QImage>
#include <QString>

#include "ui/layers.h"
#include "ui/row_view.h"

namespace ui {

class WLCollectionViewHeaderView {
 public:
  // `variant2`: the header from system-version code 1100 on.
  explicit WLCollectionViewHeaderView(bool variant2);
  const std::shared_ptr<Layer>& layer() const { return root_; }
  void setFrame(const QRectF& frame);
  bool isVariant2() const { return variant2_; }

  void updateAppearanceType(long long type, bool dark, bool highContrast);
  void setIsVisibleScroller(bool visible);
  long long appearanceType() const { return appearanceType_; }
  bool isVisibleScroller() const { return visibleScroller_; }

  // The section's content; `middleTruncation` for a space's title.
  void setTitle(const QString& title, bool middleTruncation);
  void setSubTitle(const QString& subTitle);
  void setIcon(const QImage& icon);
  WLActiveSpaceView& activeSpaceView() { return activeSpace_; }

  QString title() const { return title_; }
  QString shownTitle() const { return titleText_->text(); }
  QColor textColor() const { return color_; }
  // The veil (variant 1), nothing when the variant draws none.
  std::optional<QColor> backgroundColor() const;
  double trailingConstant() const { return trailing_; }
  double subTrailingConstant() const { return subTrailing_; }
  QRectF titleFrame() const { return titleText_->frame(); }
  QRectF subTitleFrame() const { return subText_->frame(); }
  QRectF iconFrame() const { return icon_->frame(); }

 private:
  void updateColors();
  void updateTrailingConstraint();
  void layout();

  bool variant2_;
  std::shared_ptr<Layer> root_, titleText_, subText_, icon_;
  WLActiveSpaceView activeSpace_;
  QString title_, subTitle_;
  bool middle_ = false;
  QColor color_ = Qt::white;
  long long appearanceType_ = 0;
  bool dark_ = false, highContrast_ = false, visibleScroller_ = false;
  double trailing_ = 0, subTrailing_ = 0;
};

// Either footer; the first variant draws nothing and takes no appearance.
class WLCollectionViewFooterView {
 public:
  explicit WLCollectionViewFooterView(bool variant2);
  const std::shared_ptr<Layer>& layer() const { return root_; }
  void setFrame(const QRectF& frame);
  bool isVariant2() const { return variant2_; }
  void updateAppearanceType(long long type, bool dark, bool highContrast);
  void setIsVisibleScroller(bool visible);
  long long appearanceType() const { return appearanceType_; }
  // The separator line in the footer's bounds and its colour; nothing when none is drawn.
  std::optional<QRectF> lineRect() const;
  QColor lineColor() const;

 private:
  void redraw();
  bool variant2_;
  std::shared_ptr<Layer> root_, line_;
  long long appearanceType_ = 0;
  bool dark_ = false, highContrast_ = false, visibleScroller_ = false;
};

}  // namespace ui
