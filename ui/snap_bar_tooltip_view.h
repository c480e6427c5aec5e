// snap_bar_tooltip_view.h: the small tooltip beside the snap bar that names the selected item: its
// title (cut with an ellipsis beyond 350 points) and, when the settings allow, one icon that tells
// that the target is fitted to the neighbouring windows (in width, height or both) or in which
// direction the split assist would continue, after a thin divider. The caller lays it out with a
// title, fit mask and assist type and reads the size the panel needs. Drawn on the layer model;
// the icons are drawn here as templates. Main thread only.
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include "ui/layer_view.h"

namespace ui {

class SnapBarTooltipView : public LayerView {
  Q_OBJECT

 public:
  enum class Icon { None, FitWidthHeight, FitWidth, FitHeight, AssistHorizontal, AssistVertical };
  static constexpr double kHorizontalMargin = 8, kVerticalMargin = 6;
  static constexpr double kTitleHeight = 17, kMaxTitleWidth = 350;

  explicit SnapBarTooltipView(QWidget* parent = nullptr);

  // Which icon a fit mask (only its full bits: top 1, left 2, right 4, bottom 8) and assist type
  // show: a fit icon first, then an assist icon (types 1, 4, 5 horizontal; 2, 3, 6 vertical).
  static Icon iconFor(int fitMask, int assistType, bool fitIcons, bool assistIcons);
  // The icon as a 15 x 15 template image at `scale` pixels a point; null for None.
  static QImage iconImage(Icon icon, int scale = 2);
  // The title font: the system font at 13 points, medium weight.
  static QFont titleFont();

  void setShowsFitIcon(bool on);
  void setShowsAssistIcon(bool on);
  bool showsFitIcon() const { return fitIcons_; }
  bool showsAssistIcon() const { return assistIcons_; }
  void setDarkAppearance(bool dark);

  // Lays the content out; then `panelSize` is the panel's size.
  void initialize(const QString& title, int fitMask, int assistType);
  QSizeF panelSize() const { return panelSize_; }
  Icon icon() const { return icon_; }
  const QString& shownTitle() const { return shownTitle_; }

 private:
  void applyLook();

  bool fitIcons_ = true, assistIcons_ = true, dark_ = false;
  Icon icon_ = Icon::None;
  QString title_, shownTitle_;
  int fitMask_ = 0, assistType_ = 0;
  QSizeF panelSize_;
};

}  // namespace ui
