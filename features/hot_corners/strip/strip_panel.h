// strip_panel.h: the cycle-windows strip on screen. HCCycleWindowsPanelView is the strip's content
// view behind its thumbnails: with its own layers it draws the corner marker (a triangle in the
// screen corner and a bar along the strip's side), a one-point border along the strip's inner side,
// a close mark and an off-corner dash, coloured from the thumbnail list's appearance, and it makes
// the page buttons' images. HCCycleWindowsStrip is the strip's panel (level 31, taking the mouse,
// never key) holding that view, a clipped scroll area with the shared thumbnail grid
// (ui/thumbnail_grid_view.h) and the two page buttons. The controller lays it out
// (strip_panel_layout.h) and fills it. All geometry inside the panel is flipped (origin top left).
// Main thread only.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "features/hot_corners/panels/corner_panels.h"
#include "platform/geometry.h"
#include "ui/layer_view.h"
#include "ui/thumbnail_grid_view.h"

namespace hot_corners {

class HCCycleWindowsPanelView : public ui::LayerView {
  Q_OBJECT

 public:
  static double cornerLength() { return 50.0; }

  explicit HCCycleWindowsPanelView(QWidget* parent = nullptr);

  std::int32_t cornerType() const { return cornerType_; }
  void setCornerType(std::int32_t corner) { cornerType_ = corner; }
  std::int32_t layoutType() const { return layoutType_; }
  void setLayoutType(std::int32_t type) { layoutType_ = type; }
  std::int32_t edgeType() const { return edgeType_; }
  void setEdgeType(std::int32_t type) { edgeType_ = type; }
  bool mouseOnCorner() const { return mouseOnCorner_; }
  void setMouseOnCorner(bool on);
  bool offCorner() const { return offCorner_; }
  void setOffCorner(bool off);
  bool isRightMouseDown() const { return rightMouseDown_; }
  void setIsRightMouseDown(bool down);
  bool shouldClose() const { return shouldClose_; }
  void setShouldClose(bool close);
  bool isSpaceChange() const { return spaceChange_; }
  void setIsSpaceChange(bool spaceChange);
  std::uint32_t rectCorner() const { return rectCorner_; }
  double cornerRadius() const { return cornerRadius_; }
  void setRounding(std::uint32_t corners, double radius) {
    rectCorner_ = corners;
    cornerRadius_ = radius;
  }
  double scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(double scale) { scaleFactor_ = scale; }
  // The margins in the view's flipped space: `top` is the margin at maximum y (the strip's lower
  // edge on screen).
  struct Insets {
    double top = 10, left = 10, bottom = 10, right = 10;
  };
  void setBlankInsets(const Insets& insets) { insets_ = insets; }
  const Insets& blankInsets() const { return insets_; }
  // Places the layers for the current values (the setters above take effect here).
  void layoutLayers();
  // Forgets the corner, the layout and the page images.
  void resetParameters();
  // The page buttons' images for a strip scrolling along `edgeType`; made anew only for a new size.
  void updateEdgeImage(platform::Size size, double imageBlank);
  const QImage& edgeImage() const { return edge_; }
  const QImage& edgePressedImage() const { return edgePressed_; }
  const QImage& leadingEdgeImage() const { return leading_; }
  const QImage& leadingEdgePressedImage() const { return leadingPressed_; }
  const QImage& trailingEdgeImage() const { return trailing_; }
  const QImage& trailingEdgePressedImage() const { return trailingPressed_; }
  QColor edgeColor() const;
  QColor edgePressedColor() const;
  // The layers, for tests.
  const ui::Layer* cornerLayer() const { return corner_.get(); }
  const ui::Layer* borderLayer() const { return border_.get(); }
  const ui::Layer* closeLayer() const { return close_.get(); }
  const ui::Layer* offCornerLayer() const { return offCornerDash_.get(); }
  // How often the view has painted (the benchmark waits for the first paint of an opening).
  std::uint64_t paintCount() const { return paintCount_; }

 protected:
  void updateLayers() override;
  void paintEvent(QPaintEvent* event) override {
    ++paintCount_;
    ui::LayerView::paintEvent(event);
  }
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateCornerPath();
  void updateClosePath();
  void updateOffCornerMask();
  QImage makeEdgeImage(platform::Size size, double blank, int shape, bool pressed) const;

  std::int32_t cornerType_ = 0, layoutType_ = 0, edgeType_ = 0;
  bool mouseOnCorner_ = true, offCorner_ = false, rightMouseDown_ = false, shouldClose_ = false, spaceChange_ = false;
  std::uint32_t rectCorner_ = 15;
  double cornerRadius_ = 0, scaleFactor_ = 1;
  Insets insets_;
  std::shared_ptr<ui::Layer> offCornerDash_, offCornerMask_, close_, corner_, border_;
  QImage edge_, edgePressed_, leading_, leadingPressed_, trailing_, trailingPressed_;
  platform::Size edgeSize_;
  std::uint64_t paintCount_ = 0;
};

// A page button at one end of a scrolling strip: it shows its image (the pressed one while held)
// and reports a click.
class HCStripEdgeButton : public QWidget {
  Q_OBJECT

 public:
  explicit HCStripEdgeButton(QWidget* parent) : QWidget(parent) {}
  void setImages(const QImage& image, const QImage& alternate);
  const QImage& image() const { return image_; }
  void setClicked(std::function<void()> clicked) { clicked_ = std::move(clicked); }
  void click() {
    if (clicked_) clicked_();
  }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_, alternate_;
  bool pressed_ = false;
  std::function<void()> clicked_;
};

class HCCycleWindowsStrip {
 public:
  static constexpr int kLevel = 31;

  explicit HCCycleWindowsStrip(std::function<void(HCOwnPanel&)> willClose);
  ~HCCycleWindowsStrip();

  HCOwnPanel& own() { return *own_; }
  ui::Panel& panel() const { return own_->panel(); }
  bool isVisible() const { return own_->isVisible(); }
  HCCycleWindowsPanelView& view() { return *view_; }
  ui::ThumbnailGridView& grid() { return *grid_; }
  HCStripEdgeButton& leadingButton() { return *leading_; }
  HCStripEdgeButton& trailingButton() { return *trailing_; }

  // Gives the panel its frame and the inner widgets theirs (flipped panel coordinates); a `radius`
  // above 0 rounds the corners in `corners`.
  void place(const platform::Rect& frame, const platform::Rect& scroll, const platform::Rect& leading,
             const platform::Rect& trailing, bool buttons, std::uint32_t corners, double radius);
  // The two halves of place(): the panel's frame with its content view and rounding, and the
  // widgets inside (an open strip's resize moves the first in steps).
  void setPanelFrame(const platform::Rect& frame);
  void placeInside(const platform::Rect& scroll, const platform::Rect& leading, const platform::Rect& trailing,
                   bool buttons);
  void setTrailingButtonFrame(const platform::Rect& trailing);
  void setBackground(const QColor& color) { panel().setBackgroundColor(color); }

  // The scroll area: how far the grid is scrolled along the strip, the part of the grid it shows
  // (grid coordinates) and the grid's whole frame.
  bool vertical() const { return vertical_; }
  void setVertical(bool vertical) { vertical_ = vertical; }
  double scrollOffset() const { return offset_; }
  void setScrollOffset(double offset);
  double maxScrollOffset() const;
  platform::Rect visibleRect() const;
  platform::Rect documentFrame() const;
  // A point of the screen (bottom-left coordinates) in the grid's coordinates.
  QPointF gridPointForScreen(platform::Point screen) const;
  void setScrolled(std::function<void()> scrolled) { scrolled_ = std::move(scrolled); }

 private:
  std::unique_ptr<HCOwnPanel> own_;
  HCCycleWindowsPanelView* view_ = nullptr;
  QWidget* scroll_ = nullptr;
  ui::ThumbnailGridView* grid_ = nullptr;
  HCStripEdgeButton *leading_ = nullptr, *trailing_ = nullptr;
  bool vertical_ = false;
  double offset_ = 0;
  std::uint32_t corners_ = 15;
  double radius_ = 0;
  std::function<void()> scrolled_;
};

// Styles `strip` and every thumbnail view from TagThumbnailListAppearance (1: the system's
// appearance, 2: light, any other: dark) and the system's contrast.
void styleCycleWindowsStrip(HCCycleWindowsStrip& strip, std::int64_t appearance);

}  // namespace hot_corners
