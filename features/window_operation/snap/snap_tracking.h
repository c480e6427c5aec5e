// snap_tracking.h: adjacent-window tracking, the part of the window snap that keeps windows tiled
// beside each other while one of them is resized by a side. At the start of a side drag it finds
// the neighbours whose edges meet the dragged side and lays a panel over each; every drag step it
// decides which neighbours the side has caught and shows the frames they will take; on release it
// resizes them (other applications' windows concurrently on a background queue, Zentile's own and
// the first one on the main thread), fades their panels out, and half a second later fits them
// again if the dragged side moved on. The window snap owns it and calls it from its state machine.
// Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "features/window_operation/snap/snap_tracking_rules.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"

namespace ui {
class Panel;
class SnapTrackingView;
}  // namespace ui

namespace WindowOperation {

class WindowOperationController;
struct ResizeRepositionRequest;

// How long the main thread waits for the background moves of one batch: an application's
// messaging time-out plus a margin. A move not done by then counts as failed.
inline constexpr double kTrackingMoveWait = 3.5;

class SnapTracking {
 public:
  explicit SnapTracking(WindowOperationController& engine);
  ~SnapTracking();
  SnapTracking(const SnapTracking&) = delete;
  SnapTracking& operator=(const SnapTracking&) = delete;

  // One neighbour that may follow; the first is the primary one.
  struct Neighbour {
    std::int32_t pid = 0;
    std::uint32_t number = 0;
    platform::AXElement element;
    platform::Rect rect;  // its frame at the start of the drag (top-left)
    int type = 0;         // position code
    bool adjacent = false, parallel = false, otherSide = false;
    bool tracking = false;  // caught by the dragged side
    bool disabled = false;  // tracking switched off by the modifier in the last step
    bool shown = false;     // its panel is on (at alpha 0 it is not mapped)
    double alpha = 0;
    bool fadingIn = false;
    double fadeInDate = 0;
    std::unique_ptr<ui::Panel> panel;
    ui::SnapTrackingView* view = nullptr;
  };

  // At the drag step that recorded a side drag (the drag record holds "snapType", "rect",
  // "number", "windowScreenRect", "windowVisibleScreenRect"): finds and shows the neighbours. True
  // when at least one may follow.
  bool setUp(const platform::PlistDictionary& record, bool option);
  // A drag step: `target` is the frame the snap shows for the step (empty: none), `pointer` the
  // pointer (top-left), `cancel` the step shows no snap result; the screens are the step's display
  // (top-left). Phase 1 leaves unchanged panels alone.
  void step(std::uint64_t phase, const platform::Rect& target, platform::Point pointer, bool cancel,
            const platform::Rect& screen, const platform::Rect& visible, double refreshRate);
  // The release of the drag: `maximized` is where the maximise of the dragged side put the window
  // (empty: none), `eventTime` the release's time stamp and `lastStep` the last drag step's (both
  // uptime; negative: unknown). Moves the caught neighbours and schedules the second pass.
  void release(const platform::Rect& maximized, double eventTime, double lastStep);
  // Everything goes: panels, fades and timers.
  void reset();

  bool active() const { return !neighbours_.empty(); }
  const std::vector<Neighbour>& neighbours() const { return neighbours_; }
  // Panels still fading out after a release.
  std::size_t fadingOut() const { return fading_.size(); }

  // One batch of moves (the release and the second pass): the primary request on the main thread,
  // Zentile's own windows too, the others on the background queue, waited for at most
  // kTrackingMoveWait. Answers whether the primary moved and which further requests did.
  struct BatchResult {
    bool primaryMoved = false;
    std::vector<bool> furtherMoved;
  };
  BatchResult moveBatch(ResizeRepositionRequest* primary, std::vector<ResizeRepositionRequest>& further,
                        const platform::Rect& screenRect);

 private:
  struct Areas {
    platform::Rect screen, visible, dock, margin;
    double padding = 0.5;
  };
  Areas areasFor(const platform::Rect& screen, const platform::Rect& visible) const;
  void makePanel(Neighbour& n);
  void setAlpha(Neighbour& n, double alpha);
  void place(Neighbour& n, const platform::Rect& frame);  // top-left frame
  void present(Neighbour& n, std::uint64_t phase, const platform::Rect& frame, bool caught);
  void startFadeIn(Neighbour& n);
  void fadeInTick();
  void handOver(std::size_t caught);
  void startFollowUp(const platform::Rect& dragged, const Areas& areas);
  void followUpTick();
  void stopTimers();
  void closeAll();
  void fadeOutTick();

  WindowOperationController& engine_;
  std::vector<Neighbour> neighbours_;
  int snapType_ = 0;
  std::uint32_t number_ = 0;  // the dragged window
  platform::Rect start_;      // the dragged window at the press
  double refreshRate_ = 60;
  std::shared_ptr<platform::Timer> fadeInTimer_;
  std::shared_ptr<platform::Timer> followUp_;
  std::shared_ptr<platform::Timer> followUpStart_;
  struct FollowUp {
    int count = 0;
    platform::Rect rect;
    Areas areas;
  } followUpState_;
  // Panels fading out after their windows moved.
  struct Fading {
    std::unique_ptr<ui::Panel> panel;
    double from = 1;
  };
  std::vector<Fading> fading_;
  double fadeOutDate_ = 0;
  std::shared_ptr<platform::Timer> fadeOutTimer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace WindowOperation
