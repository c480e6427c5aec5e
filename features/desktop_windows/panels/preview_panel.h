// preview_panel.h: the large preview of the desktop-windows overlay: a panel placed over the
// selected window's own place that shows its picture, behind the grid and translucent, or in front
// of it and opaque (front mode). DWPreviewPanelController owns the panel, its view and its three
// animations (fade-in, fade-out, move), shows the selected window, follows selection changes with
// fixed timings, and after an activation keeps the chosen window's picture until the real window
// is in front and settled, then fades it out. Where nothing can be translucent (no compositing
// manager) the panel is drawn opaque and shaped to its picture and accent frame. The overlay's
// controller owns one and calls it; everything runs on the main thread, timings on the runtime.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QRectF>

#include "core/drawing/window_images.h"
#include "core/stacking/front_window_wait.h"
#include "features/desktop_windows/desktop_windows_records.h"
#include "platform/geometry.h"
#include "platform/keys.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace platform {
class Timer;
}
namespace ui {
class Panel;
}

namespace desktop_windows {

using MyMethod::PreviewCloseWaitRecord;

class DWPreviewPanelView;

// A fade or a move of one panel, stepped 60 times a second on a runtime timer in every run-loop
// mode. Its progress is linear in time; the curve turns it into the applied value.
class DWPreviewAnimation {
 public:
  enum class Kind { FadeIn, FadeOut, Move };
  DWPreviewAnimation(Kind kind, ui::Panel* panel);
  ~DWPreviewAnimation();
  DWPreviewAnimation(const DWPreviewAnimation&) = delete;
  DWPreviewAnimation& operator=(const DWPreviewAnimation&) = delete;

  Kind kind() const { return kind_; }
  void setDuration(double seconds) { duration_ = seconds; }
  double duration() const { return duration_; }
  void setCurrentProgress(double progress);
  double currentProgress() const { return progress_; }
  MyMethod::AnimationCurve curve() const { return MyMethod::AnimationCurve::EaseOut; }
  bool isAnimating() const { return timer_ != nullptr; }
  void startAnimation();
  void stopAnimation();
  // A move's frames (bottom-left origin), and what follows each of its steps.
  platform::Rect startFrame, endFrame;
  std::function<void(double value)> moved;
  // Called when it reaches its end, not when stopped.
  std::function<void(DWPreviewAnimation*)> didEnd;

 private:
  void step();
  void apply(double value);

  Kind kind_;
  ui::Panel* panel_;
  double duration_ = 0.15, progress_ = 0, startProgress_ = 0, startTime_ = 0;
  std::shared_ptr<platform::Timer> timer_;
};

class DWPreviewPanelController {
 public:
  // What the preview asks of the overlay.
  struct Host {
    std::function<const DesktopWindowItem*()> selectedItem;  // null without a selection
    // The item's large picture, read now when the opening kept only its thumbnail (a window unchanged
    // since the last opening's read); null when it has none.
    std::function<QImage(const DesktopWindowItem&)> previewOf;
    std::function<int()> mainPanelLevel;
    // The overlay runs and its main panel is visible at full alpha.
    std::function<bool()> mainPanelShownOpaque;
    // Seconds the overlay's close fades still run (0 when none).
    std::function<double()> closeAnimationsRemaining;
  };

  DWPreviewPanelController(core::Model& model, settings::PreferencesController& prefs,
                           DesktopWindowsOverlayState& state, Host host);
  ~DWPreviewPanelController();
  DWPreviewPanelController(const DWPreviewPanelController&) = delete;
  DWPreviewPanelController& operator=(const DWPreviewPanelController&) = delete;

  // Whether the overlay keeps a preview shown behind the grid for this opening.
  bool hotKeyCycleWindowsShowPreviewFlag = false;

  ui::Panel* panel() const { return panel_.get(); }
  DWPreviewPanelView* view() const { return view_; }
  bool isVisible() const;
  DWPreviewAnimation* fadeInAnimation() const { return fadeIn_.get(); }
  DWPreviewAnimation* fadeOutAnimation() const { return fadeOut_.get(); }
  DWPreviewAnimation* moveAnimation() const { return move_.get(); }
  bool previewCloseWaitRunning() const { return waitRecord_.has_value(); }
  const std::optional<PreviewCloseWaitRecord>& previewCloseWaitRecord() const { return waitRecord_; }

  // A new opening: the wait of an earlier activation ends and its picture goes.
  void openingReset();
  // The overlay has shown: the preview's mode from the settings and the held modifiers, and the
  // selected window's preview when it is shown or in front.
  void showAtOpening(platform::ModifierFlags heldModifiers);
  // The overlay comes back from the tweak overlay (which hid the preview): the item's picture at
  // once behind the grid, at its window's frame; nothing for an item without a window or frame.
  void showAfterHandBack(const DesktopWindowItem& item);
  // Shows the selected window now; false when there is none to show.
  bool showHotKeyCycleWindowsPreview();
  // Image opacity and level for the current mode.
  void subShowHotKeyCycleWindowsPreview(bool animate);
  // Moves the panel over a window rectangle (top-left origin).
  void hotKeyCycleWindowsPreviewAnimate(const platform::Rect& rect);
  // Fades the preview out; the panel closes at the fade's end.
  void closeHotKeyCycleWindowsPreview();
  // The selection changed: the preview follows with fixed timings.
  void selectionDidChange();
  // Puts the activated window's picture in place and waits until the window is in front.
  void hotKeyCycleWindowsPreviewClose(const DesktopWindowItem& item, std::int32_t pid, std::int32_t number,
                                      const platform::Rect& rect);
  // The overlay closes: the preview goes with it unless it is the kept picture of an activation.
  void overlayWillClose();
  // The preview panel closes (whatever closed it).
  void closePanel();

 private:
  void ensurePanel();
  // The panel (hidden) see-through or opaque as the screen shows panels now.
  void readyPanelForScreen();
  void setFrameFor(const platform::Rect& rect);
  // The view over the whole panel, its picture at `picture` (y down) and the shape to match.
  void placeView(const QRectF& picture);
  // Gives the view the item's window: its number, full-screen flag, size and picture.
  void showItemInView(const DesktopWindowItem& item);
  void applyShape();
  void stampCycleWindowsDate();
  double imageOpacityForMode(bool front) const;
  // Fades out from the current alpha with `duration`; the progress reached.
  double fadeOutFromAlpha(double duration);
  void delayedPreview(std::uint64_t generation);
  void fadeThenPreview(std::uint64_t generation);
  void scheduleDelayedPreview(std::uint64_t generation, double delay);
  void animationDidEnd(DWPreviewAnimation* animation);
  void pollPreviewClose();
  void fadeKeptPicture();
  void stopCloseWait();

  core::Model& model_;
  settings::PreferencesController& prefs_;
  DesktopWindowsOverlayState& state_;
  Host host_;
  std::unique_ptr<ui::Panel> panel_;
  DWPreviewPanelView* view_ = nullptr;
  std::unique_ptr<DWPreviewAnimation> fadeIn_, fadeOut_, move_;
  std::shared_ptr<platform::Timer> closeTimer_;
  std::optional<PreviewCloseWaitRecord> waitRecord_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace desktop_windows
