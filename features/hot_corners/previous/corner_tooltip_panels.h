// corner_tooltip_panels.h: the previous-window tooltip's panels at a window-list corner, drawn by
// the window list's own previous-window views: the tooltip (a PreviousWindowView with the window's
// picture, icon and title), the arrow panel over its top corner after a switch, the count panel (a
// PreviousWindowCountView) and the two next-entry icon panels. Made once; each is one of Zentile's
// own windows and the tooltip's close runs the owner's handler. None takes the mouse: the corner's
// background panel does. Main thread only.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "features/hot_corners/panels/corner_panels.h"

class QLabel;

namespace ui {
class PreviousWindowView;
class PreviousWindowCountView;
}  // namespace ui

namespace hot_corners {

class CornerTooltipPanels {
 public:
  explicit CornerTooltipPanels(std::function<void()> tooltipWillClose);
  ~CornerTooltipPanels();

  HCOwnPanel& tooltip() const { return *tooltip_; }
  HCOwnPanel& arrow() const { return *arrow_; }
  HCOwnPanel& count() const { return *count_; }
  HCOwnPanel& icon1() const { return *icon1_; }
  HCOwnPanel& icon2() const { return *icon2_; }
  ui::PreviousWindowView& view() const { return *view_; }
  ui::PreviousWindowCountView& countView() const { return *countView_; }
  void setArrowImage(const QImage& image);
  void setIcon1(const QImage& image);
  void setIcon2(const QImage& image);
  // The count's background, see-through only where a compositing manager draws it so.
  void keepCountOpaque();
  // Sizes a panel and its content view together.
  static void setPanelFrame(HCOwnPanel& panel, const platform::Rect& frame);
  // The four companions (arrow, count, icons) out.
  void closeCompanions();
  std::vector<HCOwnPanel*> all() const;

 private:
  std::unique_ptr<HCOwnPanel> tooltip_, arrow_, count_, icon1_, icon2_;
  ui::PreviousWindowView* view_ = nullptr;
  ui::PreviousWindowCountView* countView_ = nullptr;
  QLabel *arrowImage_ = nullptr, *icon1Image_ = nullptr, *icon2Image_ = nullptr;
};

}  // namespace hot_corners
