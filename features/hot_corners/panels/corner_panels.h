// corner_panels.h: the fired corner's area, where its presses, releases and wheel count (4 x 4 pt
// over the corner, no window), and the hot corners' panels on screen: the space-index badges, one
// small panel per space of the corner's display showing that space's desktop number (or its
// full-screen application's icon) with edge marks at the first and last space. A close runs the
// controller's close handler. Main thread only.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "core/model/own_window.h"
#include "platform/geometry.h"
#include "ui/event_forwarding_views.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"

namespace hot_corners {

// A hot-corner panel as Zentile's own window: closing it orders it out and tells its handler.
// It never takes the keyboard.
class HCOwnPanel : public ui::PanelOwnWindow {
 public:
  HCOwnPanel(std::unique_ptr<ui::Panel> panel, std::function<void(HCOwnPanel&)> willClose);
  ~HCOwnPanel() override;
  void close() override;
  ui::Panel& panel() const { return *panel_; }

 private:
  std::unique_ptr<ui::Panel> panel_;
  std::function<void(HCOwnPanel&)> willClose_;
};

// The fired corner's area. It puts nothing on screen, so a panel or dock lying in the corner keeps
// its clicks: the controller reads the presses, releases and wheel inside it from the pointer and
// button stream. Shown, it takes the bare desktop's wheel there, which the manager's own desktop
// bindings would otherwise act on as well (a second desktop switch per notch). It has no window
// number (0); shown and closed as the corner fires and is left.
class HCCornerArea : public core::OwnWindow {
 public:
  explicit HCCornerArea(std::function<void(HCCornerArea&)> willClose) : willClose_(std::move(willClose)) {}
  ~HCCornerArea() override { releaseWheel(); }
  std::uint32_t windowNumber() const override { return 0; }
  bool isVisible() const override { return shown_; }
  bool isKeyWindow() const override { return false; }
  bool canBecomeKey() const override { return false; }
  int level() const override { return 0; }
  bool ignoresMouseEvents() const override { return true; }
  platform::Rect frame() const override { return frame_; }
  void show(const platform::Rect& frame);
  // Tells the handler even when not shown, as a closed panel's close does.
  void close() override;

 private:
  void releaseWheel();
  std::function<void(HCCornerArea&)> willClose_;
  platform::Rect frame_;
  bool shown_ = false;
  int wheelToken_ = 0;
};

// One space's badge: the number of a desktop or the icons of a full-screen space, edge marks and
// an underline (the border).
class HCSpaceIndexPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit HCSpaceIndexPanelView(QWidget* parent = nullptr);

  // Badge size in points for the size type 1-5 (any other: 2).
  static platform::Size panelSizeForSizeType(std::int64_t sizeType);
  static double fontSizeForSizeType(std::int64_t sizeType);
  // The side of the application icon (square).
  static double iconSizeForSizeType(std::int64_t sizeType);
  static platform::Size edgeSizeForSizeType(std::int64_t sizeType);
  static double edgeThicknessForSizeType(std::int64_t sizeType, std::int64_t weightType);

  void initialize(std::int64_t sizeType, std::int64_t weightType, int spaceIndex, const std::string& spaceAppPath,
                  const std::string& spaceApp2Path, bool leftEdge, bool rightEdge, double scaleFactor);
  std::int64_t appearanceType() const { return appearanceType_; }
  void setAppearanceType(std::int64_t type);
  bool showBorder() const { return showBorder_; }
  void setShowBorder(bool show);
  void resetParameters();
  int spaceIndex() const { return spaceIndex_; }
  bool leftEdgeFlag() const { return leftEdge_; }
  bool rightEdgeFlag() const { return rightEdge_; }
  const std::string& spaceAppPath() const { return appPath_; }
  const std::string& spaceApp2Path() const { return app2Path_; }
  // The composed icons of a full-screen space (null when none shows): one icon, or the left half of
  // the first and the right half of the second with 2 pt between them.
  const QImage& spaceIconImage() const { return iconImage_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::int64_t appearanceType_ = 0, sizeType_ = 2, weightType_ = 3;
  int spaceIndex_ = 0;
  std::string appPath_, app2Path_;
  bool leftEdge_ = false, rightEdge_ = false, showBorder_ = false;
  double scaleFactor_ = 1.0;
  QImage iconImage_;
};

// A badge panel at `origin` of `size`: level 31, stationary, holding one HCSpaceIndexPanelView.
std::unique_ptr<ui::Panel> makeSpaceIndexPanel(platform::Point origin, platform::Size size, std::int64_t appearance);
HCSpaceIndexPanelView* spaceIndexViewOf(const ui::Panel& panel);

}  // namespace hot_corners
