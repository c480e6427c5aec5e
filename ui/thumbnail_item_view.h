// thumbnail_item_view.h: ThumbnailItemView, one item of the thumbnail grid: a framed image area with
// the window image (rounded, with a shadow and a thin rim), the application icon in its lower left
// corner, an active-window marker in its upper left corner, status badges at the upper right and the
// title below. It dims minimised, hidden and other-display windows, shows the selection and magnifies
// the image of the item under the pointer. Everything is drawn by layers (layers.h); the updates that
// take `animate` run the layers' animations on the runtime's timers (default length 0.25 s), the
// others change at once. An unchanged item keeps its layers as one painted image (one blit a paint).
//
// Window images arrive full size; the view scales each image once for the size it is shown at and
// keeps that copy, so painting blits a small image instead of scaling a capture on every frame.
//
// The class-wide decoration mask and appearance are shared by every item of the process; the owner of
// a thumbnail panel sets them just before it builds its items (last writer wins). Main thread only.
#pragma once

#include <memory>
#include <string>

#include <QImage>
#include <QRectF>
#include <QString>

#include "ui/layer_view.h"
#include "ui/thumbnail_cell_look.h"
#include "ui/window_status_view.h"

namespace ui {

// What one item shows (the owner's record of its window).
struct ThumbnailItemRecord {
  QRectF rect;   // the window's frame; its size scales the image's corner radius
  QSizeF size;   // the window image fitted into the image box, in points
  QImage image;  // the window image (any size; scaled once per shown size)
  bool noImage = false;
  QImage icon;
  QString title;
  bool minimized = false;
  bool hidden = false;
  bool otherDisplay = false;
  int active = 0;  // 1 full marker, -1 reduced, anything else none
  bool isResizable = false;
};

class ThumbnailItemView : public LayerView {
  Q_OBJECT

 public:
  // Bits of the decoration mask.
  enum ShowBit : int {
    ShowAppIcon = 1,
    ShowMinimizedHidden = 2,
    ShowOtherDisplay = 4,
    ShowActiveMarker = 8,
    ShowResizableMark = 16,
    ShowTitle = 32,
  };

  static int showMask();
  static void setShowMask(int mask);
  // 1 follow the system, 2 light, 3 dark, anything else the default dark look.
  static int appearanceType();
  static void setAppearanceType(int type);
  // The two flags are forwarded to the status badges' class state.
  static bool darkModeFlag();
  static void setDarkModeFlag(bool dark);
  static bool highContrastFlag();
  static void setHighContrastFlag(bool high);
  // Name of the resizable mark for a window and the class look.
  static std::string resizableMarkName(bool resizable);

  explicit ThumbnailItemView(QWidget* parent = nullptr);
  ~ThumbnailItemView() override;

  // Builds or reuses the layers for one record; the view's size must already be the grid's item size.
  // `record` must outlive the view's use of it (the owner keeps its records); null clears the view.
  void initialize(QSizeF imageBox, double imageBlank, double scale, double iconSize, double fontSize,
                  const ThumbnailItemRecord* record);

  const ThumbnailItemRecord* record() const { return record_; }
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  void resetParameters();
  // Stops running animations (the owner fades its panel out); while selected only the image's and
  // the icon's fades.
  void resetAnimations();
  // Image, corner radius and frame after the record's image, size or "noImage" changed; animated,
  // the frames move, the new image dissolves into the former one and the window background behind
  // a substitute image fades in or out.
  void updateImage(bool animate = false);
  void updateTitle();
  // Dimming and badges after "minimized", "hidden" or "otherDisplay" changed.
  void updateParameters(bool animate = false);
  // The active-window marker after "active" changed; animated, a marker half way through a change
  // takes half the time.
  void updateActiveIcon(bool animate = false);
  // Grows the image about the item's centre (animated) or puts it back on its baseline.
  void magnifyImage(bool magnify);
  bool magnified() const { return magnify_; }
  // The image area without the title row, in the parent's coordinates.
  QRectF itemFrame() const;

  double imageMagnifyScale() const { return magnifyScale_; }
  double imageOpacity() const { return imageOpacity_; }
  // How often a window image was scaled (tests check that painting does not rescale).
  int imageScaleCount() const { return scaleCount_; }

  // Looks of the image area's border and background for the current class state.
  static QColor unselectedBorderColor();
  static QColor selectedBorderColor();
  static QColor selectedBackgroundColor();

 private:
  void layoutImage(bool animate);
  void applyScaledImage(bool animate);
  ThumbnailBadgePlace badgePlace() const;
  QRectF activeMarkerFrame(double* borderFactor) const;

  std::shared_ptr<Layer> area_, item_, imageFrame_, image_, rim_, icon_, marker_, resizable_, title_;
  ThumbnailCellBadges badges_;
  const ThumbnailItemRecord* record_ = nullptr;
  QSizeF imageBox_;
  double blank_ = 0, fontSize_ = 0, scale_ = 1, iconSize_ = 0;
  double imageOpacity_ = 1, appIconOpacity_ = 1, magnifyScale_ = 0.05;
  bool magnify_ = false, selected_ = false;
  // The image as last scaled: source key and pixel size it was made for.
  QImage scaled_;
  qint64 scaledKey_ = 0;
  QSize scaledPixels_;
  int scaleCount_ = 0;
};

}  // namespace ui
