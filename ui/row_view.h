// row_view.h: one row of the window list, WLCollectionViewItemView: the application's icon, the
// space's number or icon, a dot when the window is on a shown space (WLActiveSpaceView, which the
// section headers and the detail area use too), the title, the favourite mark and a frame around the
// icon of a minimised window or a hidden application; a selected row is highlighted. A small layer
// tree (layer()) that the list's collection view, and the settings application's live preview, place
// in their own. Class-wide: the display mask of optional elements, the four tinted images shared by
// all unselected rows, and the renderers of application and space icons for the icon caches.
// Window titles are plain text. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QColor>
#include <QImage>
#include <QString>

#include "ui/layers.h"

namespace ui {

// The current-space dot: a circle of `diameter` centred in its bounds, white when selected.
class WLActiveSpaceView {
 public:
  WLActiveSpaceView();
  const std::shared_ptr<Layer>& layer() const { return layer_; }
  void setFrame(const QRectF& frame);
  QColor fillColor() const { return fill_; }
  void setFillColor(const QColor& color);
  double diameter() const { return diameter_; }
  void setDiameter(double diameter);
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  bool isHidden() const { return layer_->isHidden(); }
  void setHidden(bool hidden) { layer_->setHidden(hidden); }
  // The dot's circle in its own bounds.
  QRectF dotRect() const;

 private:
  void redraw();
  std::shared_ptr<Layer> layer_;
  QColor fill_ = Qt::white;
  double diameter_ = 3.5;
  bool selected_ = false;
};

class WLCollectionViewItemView {
 public:
  // `systemVersion`: the system-version code the row's margins and highlight follow.
  explicit WLCollectionViewItemView(std::int32_t systemVersion);
  ~WLCollectionViewItemView();
  WLCollectionViewItemView(const WLCollectionViewItemView&) = delete;
  WLCollectionViewItemView& operator=(const WLCollectionViewItemView&) = delete;

  const std::shared_ptr<Layer>& layer() const { return root_; }
  QRectF frame() const { return root_->frame(); }
  void setFrame(const QRectF& frame);

  bool selected() const { return selected_; }
  void setSelected(bool selected);
  long long appearanceType() const { return appearanceType_; }
  bool darkModeFlag() const { return dark_; }
  bool highContrastFlag() const { return highContrast_; }
  void updateAppearanceType(long long type, bool dark, bool highContrast);
  bool isVisibleScroller() const { return visibleScroller_; }
  void setIsVisibleScroller(bool visible);
  std::int32_t frameType() const { return frameType_; }
  void setFrameType(std::int32_t frameType);
  void showFavoriteIcon(bool show);
  bool favoriteIconShown() const { return !favorite_->isHidden(); }
  void resetParameters();

  // The row's elements, as the data source fills them.
  void setSpaceIndexText(const QString& text);
  void setSpaceIcon(const QImage& icon);
  void setAppIcon(const QImage& icon);
  void setTitle(const QString& title);
  WLActiveSpaceView& activeSpaceView() { return activeSpace_; }

  // Read back (tests, the live preview).
  QString spaceIndexText() const { return spaceText_->text(); }
  QString title() const { return title_; }
  QColor textColor() const { return textColor_; }
  const QImage& frameImage() const { return frameImage_->image(); }
  double frameImageAlpha() const { return frameImage_->opacity(); }
  const QImage& favoriteImage() const { return favorite_->image(); }
  double leadingConstant() const { return leading_; }
  double trailingConstant() const { return trailing_; }
  // The highlight's rectangle in the row's bounds, nothing when not selected.
  std::optional<QRectF> selectionRect() const;
  QColor selectionColor() const;

  // ---- class-wide
  static int showMask();
  static void setShowMask(int mask);
  static QImage favoriteIconImage();
  static QImage frameHiddenImage();
  static QImage frameMinimizedImage();
  static QImage frameMinimizedHiddenImage();
  static void resetImages();
  // The named image in `color` (untinted for white), kept in the name's class slot.
  static QImage updateImageWithName(const std::string& name, const QColor& color);
  // An application icon of size x size points, at `scale` pixels a point (1 without a resolution).
  static QImage appIcon(double size, const QImage& icon, std::optional<double> scale);
  // A space's icon: its application's, or its two applications' halves side by side with a 2-point
  // gap. `iconForPid` gives a running application's icon, a null image when it does not run.
  static QImage spaceIcon(double size, std::int32_t pid1, std::int32_t pid2, std::optional<double> scale,
                          const std::function<QImage(std::int32_t)>& iconForPid);

 private:
  void updateColors();
  void updateFavoriteImage();
  void updateFrameImage();
  void layout();

  std::int32_t systemVersion_;
  std::shared_ptr<Layer> root_, selection_, spaceText_, spaceIcon_, appIcon_, frameImage_, titleText_, favorite_;
  WLActiveSpaceView activeSpace_;
  QString title_;
  QColor textColor_ = Qt::white;
  bool selected_ = false;
  long long appearanceType_ = 0;
  bool dark_ = false, highContrast_ = false, visibleScroller_ = false;
  std::int32_t frameType_ = 0;
  double leading_ = 11, trailing_ = 11, favoriteTrailing_ = 11;
};

}  // namespace ui
