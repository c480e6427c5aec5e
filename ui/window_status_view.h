// window_status_view.h: MyWindowStatusView, the small badge in the upper right corner of a window
// thumbnail: the window is minimised (1), its application hidden (0), both (2), or it lies on another
// display (3). A translucent backing in the shape of a mask (circle, double circle, rectangle) with a
// glyph on top, in four sizes chosen by the thumbnails' title font size. The thumbnail item view and
// the desktop-windows grid make badges when a thumbnail needs one and drop them when it does not.
//
// The badge is a small layer tree (layer()) its creator adds to its own. The glyphs are kept once per
// size and type for the whole process and tinted for the class-wide look; changing that look drops
// them, so the next badge loads glyphs for the new look. Main thread only.
#pragma once

#include <memory>
#include <string>

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include "ui/layers.h"

namespace ui {

class MyWindowStatusView {
 public:
  // `topRight` is the badge's upper right corner in its creator's layer (y down).
  MyWindowStatusView(QPointF topRight, int type, double fontSize, bool selected);
  ~MyWindowStatusView();
  MyWindowStatusView(const MyWindowStatusView&) = delete;
  MyWindowStatusView& operator=(const MyWindowStatusView&) = delete;

  const std::shared_ptr<Layer>& layer() const { return layer_; }
  QRectF frame() const { return layer_->frame(); }
  // Moves the badge; its size stays.
  void setFrameOrigin(QPointF origin);

  // 0 regular, 1 small, 2 mini, 3 large; fixed at creation.
  int windowStatusSize() const { return size_; }
  int windowStatusType() const { return type_; }
  // Resizes to the new type's frame size keeping the origin (the creator moves it when the right edge
  // must stay put) and shows the new images.
  void setWindowStatusType(int type);
  bool selected() const { return selected_; }
  // The glyph at full opacity when selected, 0.8 when not.
  void setSelected(bool selected);
  double windowStatusPadding() const;
  QSizeF windowStatusFrameSize() const;
  void updateWindowStatusImage();

  // Class-wide look: 1 follow the system, 2 light, 3 dark tint the glyphs with the label colour of
  // that look; other values show them as drawn. A change drops the kept glyphs.
  static int appearanceType();
  static void setAppearanceType(int type);
  static bool darkModeFlag();
  static void setDarkModeFlag(bool dark);
  static bool highContrastFlag();
  static void setHighContrastFlag(bool high);
  // The kept glyph of a size and type (null until first used).
  static QImage glyphImage(int sizeCode, int type);
  static void resetImages();
  // Loads the named glyph for the current look into its slot; a name of no slot is ignored.
  static void updateImageWithName(const std::string& name);

 private:
  std::shared_ptr<Layer> layer_, backing_, glyph_;
  int size_ = 0;
  int type_ = 0;
  bool selected_ = false;
};

}  // namespace ui
