// snap_preview.h: the preview panel the snap shows while a window is dragged to a target: it comes
// up around the pointer at the window's size, glides and fades into the target frame, glides on to
// the next target, and fades out when the target is lost or the button is released. The panel is
// made once, never takes focus or clicks, and floats above the dragged window; without a compositing
// manager it is shaped to its outline band. Every tick runs on the runtime's timers at the display's
// refresh rate. Main thread.
#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "platform/geometry.h"
#include "platform/runtime.h"

namespace ui {
class Panel;
class SnapPreviewView;
}  // namespace ui

namespace WindowOperation {

// The ease-out curve the fades and glides follow (progress 0..1 to value 0..1), and its inverse.
double snapEaseOut(double progress);
double snapEaseOutProgress(double value);

// The frame a fresh preview starts from (screen coordinates, y up): the window's frame `window` cut
// to the area `area` (the display below the top of its visible frame), at least the end frame's
// size up to `minSide`, held around the pointer `pointer` as the target `code` asks (top and bottom
// targets centre it vertically, left and right ones horizontally, corners both), kept in the area;
// a frame that no longer meets the window starts small around the pointer.
platform::Rect snapPreviewStartFrame(const platform::Rect& end, const platform::Rect& window,
                                     const platform::Rect& area, platform::Point pointer, int code, double minSide);

// Shows a hidden panel at its frame: some window managers place a newly shown window themselves, so
// the frame is asked for again once the panel is shown.
void snapOrderFrontAtFrame(ui::Panel& panel);

// How long the glide from `from` to `to` takes: 0.2 s for each 150 points the farthest edge moves.
double snapPreviewGlideDuration(const platform::Rect& from, const platform::Rect& to);

class SnapPreviewPanel {
 public:
  SnapPreviewPanel();
  ~SnapPreviewPanel();
  SnapPreviewPanel(const SnapPreviewPanel&) = delete;
  SnapPreviewPanel& operator=(const SnapPreviewPanel&) = delete;

  struct Target {
    platform::Rect end;     // the target frame (screen coordinates)
    platform::Rect window;  // the dragged window's frame now (screen coordinates)
    platform::Rect area;    // the display below the top of its visible frame
    platform::Point pointer;
    int code = 0;
    int previousCode = 0;  // the target of the step before (0: none)
    int type = 0;          // tint
    int fitMask = 0;
    bool startAtEnd = false;  // the maximize of a side drag shows at its frame at once
    double refreshRate = 60;  // Hz; 0 or less: 60
    QString label;
    bool resizable = true;
    int assistType = 0;     // the split assist announced (0 none)
    platform::Rect margin;  // the working area the target lies in (screen coordinates)
  };
  // Shows (or moves) the preview to a target.
  void show(const Target& target);
  // The target was lost (release: the button went up): fades out over 0.15 s (0.25 s), or closes
  // at once when the panel is nearly transparent.
  void fadeOut(bool release);
  void close();

  bool isVisible() const;
  double alpha() const;
  platform::Rect frame() const;
  ui::Panel& panel() { return *panel_; }
  ui::SnapPreviewView& view() { return *view_; }
  bool animating() const { return animation_ != nullptr; }
  bool fadingOut() const { return fade_ != nullptr; }

 private:
  void tick();
  void fadeTick();
  void stopAnimation();
  void stopFade();
  void setPanelFrame(const platform::Rect& frame);

  std::unique_ptr<ui::Panel> panel_;
  ui::SnapPreviewView* view_ = nullptr;
  bool shaped_ = false;
  struct Glide {
    double date = 0;
    double duration = 0;
    platform::Rect start, end;
    double startAlphaProgress = 0;
  } glide_;
  std::shared_ptr<platform::Timer> animation_;
  struct Fade {
    double date = 0;
    double duration = 0;
    double startProgress = 0;
  } fadeState_;
  std::shared_ptr<platform::Timer> fade_;
  double interval_ = 1.0 / 60;
};

}  // namespace WindowOperation
