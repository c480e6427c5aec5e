// item_view.h: DWCollectionViewItemView, one cell of the desktop-windows grid: a rounded block
// holding the window's thumbnail (with a soft shadow and a thin rim), the application icon in its
// lower-left corner, status badges in its upper-right corner, a close button in its upper-left
// corner, and under the block the display number and the window title (plain text). Drawn with the
// layer model (ui/layers.h); the settings application's preview builds its cells with it too, so it
// reads nothing above ui/ but its record.
//
// A cell shows one DesktopWindowItem on the grid of one display: on the display the record's
// default thumbnail was made for it reads "image", "size", "icon" and the display-number text, on
// another display that display's own. The class-wide masks and look are shared by every cell; the
// opener sets them before the grids are filled. Main thread only.
#pragma once

#include <memory>

#include <QRectF>

#include "features/desktop_windows/desktop_windows_records.h"
#include "ui/layer_view.h"
#include "ui/thumbnail_cell_look.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

class DWCollectionViewItemView : public ui::LayerView {
  Q_OBJECT

 public:
  // 1 follows the system's dark mode, 2 light, 3 dark, anything else the default look.
  static int appearanceType();
  static void setAppearanceType(int type);
  // Both flags are forwarded to the status badges' class state.
  static bool darkModeFlag();
  static void setDarkModeFlag(bool dark);
  static bool highContrastFlag();
  static void setHighContrastFlag(bool high);

  static QColor unselectedBorderColor();
  static QColor selectedBorderColor();
  static QColor selectedBackgroundColor();

  explicit DWCollectionViewItemView(QWidget* parent = nullptr);
  ~DWCollectionViewItemView() override;

  // Builds or rebuilds the cell for a record; the view's size must already be the grid's item size.
  // `imageBox` is the grid's thumbnail box. The record must outlive its use here; null empties the cell.
  void initialize(QSizeF imageBox, double imageBlank, double scale, double iconSize, double fontSize,
                  std::int32_t screenID, const DesktopWindowItem* record);

  bool selected() const { return selected_; }
  void setSelected(bool selected);
  bool magnifyFlag() const { return magnify_; }
  void magnifyImage(bool magnify);
  void updateImage(bool animate = false);
  void updateImageRect(bool animate = false);
  void updateTitleTextFieldString();
  void updateDisplayNumberTextFieldString();
  void updateParameters(bool animate = false);
  void resetParameters();
  // Drops everything a record left in the cell, down to its painted copies, keeping the layers: for
  // a cell kept while the overlay is closed.
  void empty();
  // Lets go of the rasterized layers' painted copies' buffers too (a cell painted again unchanged
  // makes new ones): for a cell kept past a quick reopening.
  void releasePaintedCopies();
  void resetAnimations();

  // The thumbnail block's rectangle in the grid, without the labels.
  QRectF itemFrame() const;
  std::int32_t screenID() const { return screenID_; }
  double imageOpacity() const { return imageOpacity_; }
  double appIconOpacity() const { return appIconOpacity_; }
  double imageMagnifyScale() const { return magnifyScale_; }
  // The close button's frame in the cell (empty without one); pressed, it shows its highlight image.
  QRectF closeButtonFrame() const;
  void setCloseButtonPressed(bool pressed);
  // The pointer is inside the cell's grid / over this cell. The close button shows only on the
  // selected cell under the pointer, and not while the thumbnail is magnified.
  void setMouseInFlags(bool gridMouseIn, bool mouseIn);
  bool mouseInFlag() const { return mouseIn_; }
  bool closeButtonShown() const;
  const ui::MyWindowStatusView* minimizedHiddenBadge() const { return badges_.minimized(); }
  const ui::MyWindowStatusView* otherDisplayBadge() const { return badges_.otherDisplay(); }

 signals:
  void magnifyFlagChanged(bool magnify);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QImage& recordImage() const;
  const QImage& recordIcon() const;
  std::optional<platform::Size> recordSize() const;
  QString recordDisplayNumber() const;
  bool onOtherDisplay() const;
  void layoutImage(bool animate);
  void layoutTitle();
  double labelHeight() const;
  ui::ThumbnailBadgePlace badgePlace() const;
  void makeCloseButton();
  void updateCloseButtonHidden();

  std::shared_ptr<ui::Layer> itemView_, item_, imageFrame_, image_, rim_, icon_, title_, displayNumber_;
  std::shared_ptr<ui::Layer> closeButton_, closeBacking_;
  ui::ThumbnailCellBadges badges_;
  const DesktopWindowItem* record_ = nullptr;
  QSizeF imageBox_;
  double blank_ = 0, fontSize_ = 0, scale_ = 1, iconSize_ = 0;
  double imageOpacity_ = 1, appIconOpacity_ = 1, magnifyScale_ = 0.05;
  std::int32_t screenID_ = -1;
  bool magnify_ = false, selected_ = false;
  bool gridMouseIn_ = false, mouseIn_ = false;
  std::string closeImage_, closeHighlightImage_;
};

// Badge type of a window: 2 minimised and hidden, 1 minimised, 0 hidden, -1 none.
int minimizedHiddenBadgeType(bool minimized, bool hidden);

}  // namespace desktop_windows
