// thumbnail_cell_look.h: what the window-thumbnail cells share (the thumbnail grid's items and the
// desktop-windows grid's cells): the colours of a cell's border and background by class look and
// contrast, the image rim, where the image stands (on its baseline or magnified)
// and the layers' implicit moves and fades. Each cell class keeps its own class-wide look state and
// passes it in. Main thread only (the layer helpers).
#pragma once

#include <memory>

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include "ui/layers.h"
#include "ui/window_status_view.h"

namespace ui {

// A grey of `white` (0 black, 1 white) at `alpha`, both 0 to 1.
QColor thumbnailGrey(double white, double alpha);

// A cell class's look: appearance type 1 follows `darkMode`, 2 light, 3 dark, anything else the
// default (dark) look.
struct ThumbnailCellLook {
  int appearanceType = 0;
  bool darkMode = false;
  bool highContrast = false;
};

// Which of the three looks a cell class's state picks.
enum class ThumbnailCellTone { Dark, Light, Default };
ThumbnailCellTone thumbnailCellTone(const ThumbnailCellLook& look);

// The image block's border, unselected and selected, and its selected background.
QColor thumbnailCellUnselectedBorderColor(const ThumbnailCellLook& look);
QColor thumbnailCellSelectedBorderColor(const ThumbnailCellLook& look);
QColor thumbnailCellSelectedBackgroundColor(const ThumbnailCellLook& look);

// The thin dark rim around the image, a little stronger on dark or high-contrast systems.
struct ThumbnailRim {
  double width = 1;
  double alpha = 0.15;
};
ThumbnailRim thumbnailCellRim(bool retina, bool systemDark, bool systemHighContrast);

// The image's frame in the block's bounds `itemBounds`: centred on the common baseline `blank - 1`
// above the bottom, or magnified by `magnifyScale` about the centre. Off retina, whole points.
QRectF thumbnailCellImageFrame(const QRectF& itemBounds, QSizeF size, double blank, bool magnify, double magnifyScale,
                               bool retina);

// The image block of a cell, made once under `root`: the area (border, selection background) holding
// the clipped item, and in the item the image's clipped, shadowed frame with the image, and the rim.
void makeThumbnailCellLayers(Layer& root, const char* areaName, std::shared_ptr<Layer>& area,
                             std::shared_ptr<Layer>& item, std::shared_ptr<Layer>& imageFrame,
                             std::shared_ptr<Layer>& image, std::shared_ptr<Layer>& rim);
// Puts the block at the top of a cell `width` wide around an image box `imageHeight` high with
// `blank` around it, unselected, its border `border`.
void placeThumbnailCellLayers(Layer& area, Layer& item, double width, double imageHeight, double blank,
                              const QColor& border);

// Badge type of a window: 2 minimised and hidden, 1 minimised, 0 hidden, -1 none.
int thumbnailMinimizedHiddenType(bool minimized, bool hidden);

// The length of the layers' implicit animations.
inline constexpr double kThumbnailImplicitDuration = 0.25;

// Moves a layer to `to`, animated from where it shows now, or at once (ending a running move).
void moveThumbnailLayer(Layer& layer, const QRectF& to, bool animate);
// Fades a layer to `to` from what it shows now, or sets it at once (ending a running fade).
void fadeThumbnailLayer(Layer& layer, double to, bool animate);

// ThumbnailCellBadges: the status badges at the upper right of a cell, the other-display badge in
// the corner and the minimised/hidden badge beside it on its left.
// Where a cell puts its badges: its width, its image blank (the badges sit blank / 8 + 3 inside its
// upper right corner) and the badges' font size and selection when made.
struct ThumbnailBadgePlace {
  double width = 0, blank = 0, fontSize = 0;
  bool selected = false;
};

class ThumbnailCellBadges {
 public:
  // Makes the badges a record shows: the other-display badge when `otherDisplay`, the minimised one
  // for `minimizedType` (thumbnailMinimizedHiddenType; -1 none), both in `root`.
  void make(Layer& root, const ThumbnailBadgePlace& place, bool otherDisplay, int minimizedType);
  // Follows a change of the record: the other-display badge comes or goes (with `showOtherDisplay`),
  // the minimised one comes, goes or changes type keeping its right edge (with `showMinimized`).
  void update(Layer& root, const ThumbnailBadgePlace& place, bool showOtherDisplay, bool otherDisplay,
              bool showMinimized, int minimizedType);
  void setSelected(bool selected);
  void reset();

  const MyWindowStatusView* minimized() const { return minimized_.get(); }
  const MyWindowStatusView* otherDisplay() const { return otherDisplay_.get(); }

 private:
  void makeOtherDisplay(Layer& root, const ThumbnailBadgePlace& place);
  void makeMinimized(Layer& root, const ThumbnailBadgePlace& place, int type);
  double minimizedRightEdge(const ThumbnailBadgePlace& place) const;

  std::unique_ptr<MyWindowStatusView> minimized_, otherDisplay_;
};

}  // namespace ui
