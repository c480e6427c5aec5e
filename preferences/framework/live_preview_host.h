// live_preview_host.h: the host of a live preview shown beside the settings window. The preview's
// panel takes no clicks and never the focus; while it is up, the settings window stays above it so
// the user keeps working there, and holding Super (Command) brings the panel to the front. The
// panel fades in and out, and the settings window goes back to normal stacking when it closes. A
// tick at the display's refresh rate watches the modifier keys and ends itself once the panel or
// the settings window is hidden. The preview closes when the settings application resigns active,
// its window resigns key, or the window enters or leaves full screen; a click on the panel closes
// it as its page's preview button would (preview_closing.h). A panel floating above the settings
// window is shown past the window manager, whose frame would take every click on it, and lets the
// clicks over the settings window through to it, so the controls it covers stay in reach; where
// nothing composites the screen it hides them, and then takes those clicks too (and closes). A
// preview that asks for less (taking clicks itself, no fades, closed only by its page) turns these
// off through LivePreviewOptions. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

#include "platform/geometry.h"
#include "platform/keys.h"
#include "ui/panels.h"

namespace platform {
class Timer;
}

namespace preferences {

// The in-process notices that close a live preview.
bool isLivePreviewClosingNotice(const QString& name);

// What a preview takes of the host; everything on by default.
struct LivePreviewOptions {
  // The settings window stays above the panel, below it while Super is held (the watch runs on the
  // tick). Off: the panel floats at `floatingLevel` above every ordinary window, the settings
  // window included, whose stacking is left alone.
  bool settingsWindowAbove = true;
  int floatingLevel = ui::kStatusWindowLevel;
  // Clicks on the panel close the preview, but those over the settings window, which reach it (the
  // panel floating above it, while the screen is composited) or which it takes (above the panel);
  // off: the content takes them.
  bool clickThrough = true;
  bool shadow = true;
  bool fades = true;
  // The settings application's notices close the preview.
  bool closesOnNotices = true;
};

class LivePreviewHost : public QObject {
  Q_OBJECT

 public:
  // The levels the two windows keep among themselves: the panel between the settings window's
  // working level and the one it drops to while Super is held.
  static constexpr int kPanelLevel = 26;
  static constexpr int kSettingsWindowLevel = 27;
  static constexpr int kSettingsWindowLevelWhileCommand = 25;
  static constexpr double kFadeSeconds = 0.15;

  // `content` becomes the panel's only child.
  LivePreviewHost(QWidget* settingsWindow, QWidget* content, QObject* parent = nullptr,
                  const LivePreviewOptions& options = {});
  ~LivePreviewHost() override;

  ui::Panel* panel() const { return panel_.get(); }
  const LivePreviewOptions& options() const { return options_; }
  // Shows the panel over `frame` (Qt's screen coordinates) and starts the tick at `refreshRate`
  // hertz (60 when 0). Without the settings window's stacking the tick runs only for `onTick`.
  // The frame is kept wholly on the work area of the screen that holds most of it
  // (previewFrameOnWorkArea).
  void show(const QRect& frame, double refreshRate);
  // Moves the shown panel to `frame` as `show` places it.
  void moveTo(const QRect& frame);
  // Fades the panel out and hides it (at once without fades); the settings window goes back to
  // normal stacking.
  void close();
  bool isShown() const { return shown_; }

  // The settings window's level now: 27, 25 while Super is held, 0 when the preview is closed.
  int settingsWindowLevel() const { return settingsLevel_; }
  bool isTicking() const { return tick_ != nullptr; }
  // Super (Command) is held while the panel is shown, as the last look at the modifiers found it.
  bool commandHeld() const { return shown_ && (lastFlags_ & platform::kModifierCommand) != 0; }
  // One tick: the Super watch (the platform's modifier state); ends when a window is hidden.
  void tick();
  // Called after each tick that found both windows shown (the preview's own refresh).
  std::function<void()> onTick;

 signals:
  // The panel finished closing.
  void closed();

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The floating panel takes the pointer only where it does not cover the settings window.
  void updateInputRegion();
  void setSettingsWindowLevel(int level);
  void restack();
  void fade(double to, std::function<void()> done);
  void stopTick();

  LivePreviewOptions options_;
  QPointer<QWidget> settingsWindow_;
  std::unique_ptr<ui::Panel> panel_;
  std::shared_ptr<platform::Timer> tick_, fade_;
  int translucencyObserver_ = 0;
  int settingsLevel_ = 0;
  platform::ModifierFlags lastFlags_ = 0;
  bool shown_ = false;
};

// `frame` moved the least way that puts it wholly on `workArea` (Qt's screen coordinates), cut to
// the work area's size where it is larger; unchanged without a work area. Example: a 1218 x 604
// panel at y 990 on a work area 0-1080 high: y 476.
QRect previewFrameOnWorkArea(const QRect& frame, const QRect& workArea);
// The work area (available geometry) of the screen holding most of `frame`, else of the screen
// nearest its centre; empty without screens.
QRect workAreaForPreview(const QRect& frame);

// Whether the preview needs its Stage Manager placeholder: from the 13 system on, Stage Manager on
// and each screen with spaces of its own, as the platform says.
bool previewNeedsStageManagerPlaceholder();
// The placeholder's frame (Qt's coordinates) at the origin of `visibleFrame` (screen coordinates):
// a title bar's height wide and as low as a window can be (1; no window is 0 high).
QRect stageManagerPlaceholderFrame(const platform::Rect& visibleFrame, double titleBarHeight);
// Shows `placeholder` (made at the first call, an invisible window that takes no input) at that
// frame on the screen of `settingsWindow` (the main screen when none holds its centre), directly
// below the settings window.
void placeStageManagerPlaceholder(std::unique_ptr<QWidget>& placeholder, QWidget* settingsWindow);

}  // namespace preferences
