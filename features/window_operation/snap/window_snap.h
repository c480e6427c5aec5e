// window_snap.h: the window snap by dragging. While the left button drags another application's
// window (moving it, or pulling one of its sides), the snap follows the pointer to the display side,
// corner or segment it reaches, looks up what the settings assign to it for the held modifier keys,
// and on release asks the engine to apply that operation. The engine controller owns it and forwards
// the shell's mouse handlers and space changes to it; the drag record and the snap state live on the
// engine (windowOperationWindowSnapDict, snapState), where the engine's operations read them.
// Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/snap/snap_assist_preset.h"
#include "features/window_operation/snap/snap_bar.h"
#include "features/window_operation/snap/snap_circle.h"
#include "features/window_operation/snap/snap_preview.h"
#include "features/window_operation/snap/snap_preview_frame.h"
#include "features/window_operation/snap/snap_tracking.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"
#include "platform/screens.h"

namespace core {
class OwnWindow;
}

namespace WindowOperation {

class WindowOperationController;

class WindowSnap : public WindowSnapHooks {
 public:
  explicit WindowSnap(WindowOperationController& engine);
  ~WindowSnap() override;
  WindowSnap(const WindowSnap&) = delete;
  WindowSnap& operator=(const WindowSnap&) = delete;

  // The shell's left-button handlers: a press records the window it landed on (a possible drag),
  // each drag step follows it, the release applies the target.
  void leftMouseDown(std::int64_t windowNumber, std::int32_t pid, platform::Point locationInWindow,
                     platform::Point pointer, core::OwnWindow* ownWindow, bool windowManager);
  void leftMouseDragged(std::int64_t windowNumber, const platform::Event& event);
  void leftMouseUp(std::int64_t windowNumber, const platform::Event& event);
  // The active space changed: with the button held the target is looked for again, else the snap ends.
  void didSpaceChange();
  // The window a press recorded (0: none).
  std::uint32_t windowID() const;

  // The snap's switch changed: whatever drag is under way ends.
  void enableWindowOperationWindowSnap();

  // WindowSnapHooks
  void windowOperationWindowSnapResetParameters() override;
  void updateWindowOperationWindowSnapBarTooltip() override;

  // The state machine: 1 a drag step, 2 the release, 3 the dwell at a shared side is over, 4 the
  // present position again (a modifier or space change), 5 the start check once more; other phases
  // do nothing.
  void windowOperationWindowSnap(std::uint64_t phase, const platform::Event* event);

  // Whether the dragged window's size can be set: once per drag, cached per window.
  bool windowOperationWindowSnapIsResizbale(std::uint32_t windowNumber);

  // The preview panel (made at the first target shown); null before.
  SnapPreviewPanel* previewPanel() { return preview_.get(); }
  // The snap bar (made at the first target assigned it); null before.
  SnapBarPanel* barPanel() { return bar_.get(); }
  // The windows beside a side being dragged that follow it.
  SnapTracking& tracking() { return *tracking_; }

 private:
  void fullReset();
  void removeModifierMonitors();
  void stopStartRetryTimer();
  void startRetryTimer();
  // The start check; true once the snap runs.
  bool startSnap(std::uint64_t phase);
  void update(std::uint64_t phase, const platform::Event* event);
  void release(const platform::Event* event);
  // The circle drawn with the pointer: what a step asks of the hint panel, a tick's time-out, and
  // the move of a complete circle to the next (-1) or previous (+1) display, which gives the
  // pointer's new place (none: refused, with the beep).
  void applyCircleStep(const SnapCircleStep& step, platform::Point pointer);
  void startCircle(platform::Point press);
  std::optional<platform::Point> circularMove(int rotation, platform::Point pointer,
                                              const std::vector<platform::ScreenInfo>& screens);
  // The armed Space move at the left (1) or right (2) side: true once it switched the Space.
  bool moveSpace(int code, const platform::ScreenInfo& screen);
  // The drag-away restore at the start of a move (snap_restore.cpp).
  void windowOperationWindowSnapRestore(const platform::ScreenInfo& screen);
  // A move that ends on another display leaves where the window was in the display-move history.
  void recordDisplayMove(const platform::PlistDictionary& record);
  // Whether the split assist follows a snap with `preset` released on edge `code`, and along it.
  SnapAssistDecision presetAssistDecision(const platform::PlistDictionary& record,
                                          const std::optional<platform::PlistDictionary>& preset, int code);
  // What the release would run for target `code` of a drag of `kind` with the modifier type held:
  // an operation number (35 with `preset` set for a preset), 0 for nothing.
  std::uint64_t targetOperation(int code, int kind, int modifierType, std::optional<platform::PlistDictionary>& preset);
  // The custom frame or preset entry the preview lays out, on its display (snap_preview_inputs.cpp).
  void previewEntryInput(SnapPreviewInput& in, const platform::PlistDictionary& record,
                         const std::optional<platform::PlistDictionary>& preset, CustomFrameEntry& entry);
  // The split assist the preview announces for its frame.
  int previewAssistType(const SnapPreviewInput& in, const SnapPreview& preview,
                        const std::optional<platform::PlistDictionary>& preset);
  // Shows where the window would land for the step's target, or takes the preview away.
  void updatePreview(int code, int previousCode, int kind, int modifierType, const platform::ScreenInfo* screen,
                     platform::Point pointer);
  platform::PlistDictionary record() const;
  void storeRecord(platform::PlistDictionary record);

  WindowOperationController& engine_;
  platform::AXElement element_;  // the dragged window's element, once the snap runs
  std::uint64_t modifierFlags_ = 0;
  platform::Point beforeMousePoint_;
  int globalModifierMonitor_ = 0, localModifierMonitor_ = 0;
  std::shared_ptr<platform::Timer> startRetryTimer_;
  // The dwell at a side shared with another display, and the code it waits for.
  void stopDwellTimer();
  std::shared_ptr<platform::Timer> dwellTimer_;
  int dwellCode_ = 0;
  int startRetryCount_ = 0;
  double missionControlDelayDate_ = -1;  // when the pointer first reached the top line (uptime)
  SnapCircle circle_;
  // Counts the circle's ticks and resets; a time-out holding an older count has nothing to do.
  std::shared_ptr<std::uint64_t> circleTicks_ = std::make_shared<std::uint64_t>(0);
  std::unique_ptr<SnapPreviewPanel> preview_;
  std::unique_ptr<SnapBarPanel> bar_;
  std::unique_ptr<SnapTracking> tracking_;
  // Where the preview of the step's target puts the window (top-left; empty: none).
  platform::Rect previewFrame_;
  // Shows, refreshes or takes away the snap bar for the step's target; true when the operation
  // the bar stands for changed.
  bool updateBar(int code, int previousCode, int modifierType, const platform::ScreenInfo* screen,
                 platform::Point pointer, const platform::Event* event);
  // Fit to neighbours for this drag: the state (-1 unavailable, 0 or 1), when the pointer last left
  // a target, and each cell's fit on each display once asked ("cell_display").
  struct SnapFit {
    platform::Rect rect;
    int mask = 0;
  };
  std::int64_t fitState_ = -1;
  double fitTimestamp_ = -5.0;
  std::map<std::string, SnapFit> fitCache_;
  // The fitted frame for `number` on `screen` while the fit applies to it; empty otherwise.
  SnapFit snapFit(std::uint64_t number, const platform::ScreenInfo& screen);
  // The size the drag-away restore gave the window, until the release.
  std::optional<platform::Size> restoreSize_;
  // Whether the move was taken over once with that size, for a manager that had put the old one back.
  bool restoreSizeRetaken_ = false;
  void keepRestoredSizeDuringMove();
  // What the preview shows: a new step with the same target, modifiers and display does nothing.
  struct PreviewKey {
    int code = 0;
    int modifierType = -1;
    std::uint32_t display = 0;
    std::int64_t fitState = -1;
    bool operator==(const PreviewKey&) const = default;
  } previewKey_;
};

}  // namespace WindowOperation
