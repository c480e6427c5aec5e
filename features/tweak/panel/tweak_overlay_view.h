// tweak_overlay_view.h: WOTweakPanelView, the one view of the tweak overlay: the content of the
// overlay's panel over the target window's display, and of the background panels over the other
// displays. It holds every value the drawing reads (the window's frame, the display's rectangles,
// the grid, the alignment targets, the margins, the appearance, the held modifiers) and draws one
// pass of them as a tree of layers (the window's frame outline, the lines that extend its edges and
// the dashes through its centre), rebuilt whenever the controller asks for a redraw, so tests read
// the pass as data. The view never moves a window and reads no setting. Coordinates are the view's
// own: origin at the bottom left of its display, y up. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include "features/tweak/geometry/tweak_grid.h"
#include "platform/geometry.h"
#include "platform/keys.h"
#include "ui/layer_view.h"
#include "ui/mouse_gesture_recognizer.h"

namespace tweak {

// The values one drawing pass makes for its later sections.
struct TweakPassColors {
  QColor base;
  QColor green, orange, blue;  // invalid (nil) without alignment assist; blue only with Command
};
TweakPassColors tweakPassColors(bool dark, bool highContrast, bool alignmentAssist, bool commandHeld);

// The window's rounded centre and the half-point lines through it (an even visible width rounds x
// up, an even height rounds y down).
struct TweakCentre {
  double centerX = 0, centerLineX = 0, centerY = 0, centerLineY = 0;
};
TweakCentre tweakCentre(const platform::Rect& window, const platform::Rect& visible);

// The dashes of a guide from `start` to `end` along one axis, 10 on and 5 off, the phase taken from
// the start coordinate truncated modulo 15 (with its sign): the covered [from, to] spans.
std::vector<std::pair<double, double>> tweakDashSpans(double start, double end);

// What one pass hands its later sections (the guides, the distance labels, the key hints): the
// colours, the centre, whether Command shows the inner dashes, and the visible rectangle the guides
// keep to, drawn in by a point on the Dock's side.
struct TweakPassValues {
  TweakPassColors colors;
  TweakCentre centre;
  bool commandHeld = false;
  platform::Rect guideVisibleRect;
};
// The dashes of a guide added to a path (view coordinates).
void tweakDashVertical(QPainterPath& path, double x, double from, double to);
void tweakDashHorizontal(QPainterPath& path, double y, double from, double to);
platform::Rect tweakGuideVisibleRect(const platform::Rect& visible, int dockOrientation, bool alignmentAssist);

class WOTweakPanelView : public ui::LayerView, private ui::MouseGestureDelegate {
  Q_OBJECT

 public:
  explicit WOTweakPanelView(QWidget* parent = nullptr);
  ~WOTweakPanelView() override;

  // The pointer state back to idle.
  void resetParameters();
  // The appearance flags from the system's appearance (dark, high contrast); no redraw.
  void updateAppearance();
  // Asks for a redraw only when the flags change.
  void setModifierFlags(platform::ModifierFlags flags);
  platform::ModifierFlags modifierFlags() const { return modifierFlags_; }
  // Asks for the next pass (the plain setters below ask for nothing).
  void setNeedsDisplay();
  // Runs the pass at once (what showing the view does); tests call it to read the layers.
  void display();
  int passCount() const { return passes_; }
  // The values of the last pass.
  const TweakPassValues& lastPass() const { return lastPass_; }

  bool backgroundFlag = false;
  bool noMoveFlag = false;
  bool gridMode = false;
  bool isResizable = false;
  bool alignmentAssistFlag = false;
  bool distanceDisplayFlag = false;
  bool enableMouseGesture = false;
  bool trackingFlag = false;
  bool darkModeFlag = false, highContrastFlag = false;
  QColor accentColor = QColor(0, 122, 255);
  // Cleared at the start of every pass; the guides to other windows set them.
  bool leftEdgeFlag = false, rightEdgeFlag = false, topEdgeFlag = false, bottomEdgeFlag = false;
  // A gap to a neighbour of `distance`, labelled over `rect`.
  struct DistanceRecord {
    int distance = 0;
    platform::Rect rect;
  };
  bool verticalCenterFlag = false, horizontalCenterFlag = false;
  bool showGrid = false;  // written by every pass
  // Where nothing composites the screen the panel cannot be seen through: grid mode paints an
  // opaque background of its own.
  bool opaqueBackground = false;
  // That background: the screen under the panel as it showed when grid mode began, so the desktop
  // stays in sight behind the cells; null paints plain grey.
  QImage screenPicture;
  // The pointer over the grid: the press, the drag selection and the hovered cell.
  bool mouseDownFlag = false, mouseDragFlag = false;
  platform::Point mouseDownPoint;
  platform::Rect dragRect, dragCountRect;
  platform::Point moveCountPoint;
  // Runs after every pass (the panel cuts itself to what was drawn).
  std::function<void()> passDrawn;
  // Dragged cells released (view coordinates): true when the controller acted on them.
  std::function<bool(const platform::Rect&)> dragSelected;
  // Pointer handling in the view's coordinates (y up), as the widget's events call them.
  // `buttons` the pressed-buttons mask (ui::kLeftMouseButton, ui::kRightMouseButton) with the press.
  void gridMouseDown(platform::Point p, int buttons = ui::kLeftMouseButton);
  void gridMouseDragged(platform::Point p);
  // `buttons` the buttons still held after the release.
  void gridMouseUp(platform::Point p, int buttons = 0);
  void gridMouseMoved(platform::Point p);
  // A left press with Control alone held, in place of the press.
  void controlMouseDown(platform::Point p);
  void gridMouseExited();
  // A left click (press and release inside, no move of 5 points, nothing else held); a Control-click.
  std::function<void(platform::Point)> leftClicked, controlClicked;
  // The right button: a click, the gesture strokes and the left press while it is held, recognised
  // by the shared gesture recogniser; `buttons` the pressed-buttons mask after the event.
  void rightMouseDown(platform::Point p, int buttons);
  void rightMouseDragged(platform::Point p, double timestamp, int buttons);
  void rightMouseUp(platform::Point p, double timestamp, int buttons);
  const QString& mouseGestureString() const { return gestures_.gesture(); }
  bool runningMouseGesture() const { return gestures_.runningMouseGesture(); }
  // What the controller answers; the point is the view's (y up). Unset: nothing is reported.
  std::function<void(platform::Point)> rightMouseDownReported, rightMouseUpReported;
  std::function<void(const QString&, ui::MouseGestureState)> gestureAppended;
  std::function<void(const QString&)> gesturePerformed, gesturePerformed2;
  // The right button held still over the view for the system's long-press time; its release is
  // then no click.
  std::function<void(platform::Point)> rightMouseHeld;
  // The window's place on the grid as the last pass found it.
  const GridPosition& gridPosition() const { return gridPosition_; }
  int dockOrientation = 0;  // 2 bottom, 3 left, 4 right, 0 none
  double margin = -1, padding2 = -1, gridPadding = -1, stageManagerMargin = 0;
  // The control panel's grid button state, shared by every view; unset: no button.
  std::function<bool()> gridButtonOn;
  std::optional<std::vector<platform::Rect>> leftRectArray, rightRectArray, topRectArray, bottomRectArray,
      verticalCenterRectArray, horizontalCenterRectArray;
  std::optional<std::vector<double>> gridWidthArray, gridHeightArray;
  platform::Rect windowRect, visibleScreenRect, gridScreenRect, moveRect, gridCountPanelRect;

 protected:
  void updateLayers() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void pass();
  // The sections of a pass; they add layers to the root (view coordinates flipped by `height`).
  bool drawGrid(const platform::Rect& bounds, const QColor& base);
  void drawGridMoveRect(const platform::Rect& bounds, const QColor& base);
  void drawGuides(const platform::Rect& bounds);
  void drawDistanceLabels(const platform::Rect& bounds);
  void drawKeyHints(const platform::Rect& bounds);
  void drawCoordinateLabels(const platform::Rect& bounds);
  platform::Point viewPoint(const QPointF& widgetPoint) const;
  QPointF gesturePoint(platform::Point p) const { return QPointF(p.x, height() - p.y); }
  bool insideView(platform::Point p) const { return p.x >= 0 && p.y >= 0 && p.x <= width() && p.y <= height(); }
  void appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) override;
  void performMouseGesture(const QString& gesture, double timestamp) override;
  void performMouseGesture2(const QString& gesture) override;
  ui::MouseGestureRecognizer gestures_{this};
  std::uint64_t holdToken_ = 0;
  std::uint64_t moveCount_ = 0;
  double moveTimestamp_ = -1;  // uptime of the last button event
  void noteButtonEvent();
  bool holdFired_ = false;
  GridPosition gridPosition_;
  std::vector<DistanceRecord> distanceLists_[4];  // left, right, top, bottom
  QColor hintColor_;
  QPainterPath bottomRightMark_;
  bool hintColorBlue_ = false;
  platform::ModifierFlags modifierFlags_ = 0;
  TweakPassValues lastPass_;
  bool needsPass_ = true;
  int passes_ = 0;
};

}  // namespace tweak
