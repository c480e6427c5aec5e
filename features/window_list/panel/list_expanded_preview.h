// list_expanded_preview.h: the window list's expanded preview: the selected window's picture grows
// from the list's small image to the window's own place and size, with background panels over every
// display behind it, and shrinks back on the next request; a request during a move reverses it from
// where it stands. The moves and fades run on a runtime timer (60 steps a second, ease-out, at least
// 0.28 s). Frames that are empty or not finite are never animated to. On a switch the preview hands
// over to the real window (list_preview_hand_over.cpp): it lies opaque over the window's frame until
// the server's stacking shows the window in front and settled, then fades. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>

#include "core/stacking/front_window_wait.h"
#include "platform/geometry.h"

namespace platform {
class Timer;
}
namespace ui {
class Panel;
class WLPreviewPanelView;
class WLBackgroundView;
class WLBackgroundViewDelegate;
}  // namespace ui

namespace window_list {

inline constexpr double kExpandMinimumDuration = 0.28;  // s

// A frame a panel may be moved to: finite and not empty.
bool animatableFrame(const platform::Rect& r);
// The frame `value` (0 to 1) of the way from `from` to `to`.
platform::Rect mixFrames(const platform::Rect& from, const platform::Rect& to, double value);

// A move (and the fades that go with it), stepped on a runtime timer in every run-loop mode. Its
// progress is linear in time; the ease-out curve turns it into the value `apply` receives.
class ListPreviewAnimation {
 public:
  ListPreviewAnimation(std::function<void(double value)> apply, std::function<void()> didEnd);
  ~ListPreviewAnimation();
  ListPreviewAnimation(const ListPreviewAnimation&) = delete;
  ListPreviewAnimation& operator=(const ListPreviewAnimation&) = delete;

  void start(double duration, double progress);
  void stop();
  bool isAnimating() const { return timer_ != nullptr; }
  double progress() const { return progress_; }
  double duration() const { return duration_; }

 private:
  void step();

  std::function<void(double)> apply_;
  std::function<void()> didEnd_;
  double duration_ = kExpandMinimumDuration, progress_ = 0, startProgress_ = 0, startTime_ = 0;
  std::shared_ptr<platform::Timer> timer_;
};

// What one request asks of the preview.
struct ExpandRequest {
  bool closeOnly = false;  // Escape, a click on the background: never opens
  // The preview key: held past the key-repeat delay, its release takes the preview back.
  bool fromKey = false;
};

// What the preview shows: the selected window's picture (or a blank of its size) and its place.
struct ExpandSource {
  QImage image;
  bool noImage = false;
  bool fullscreen = false;
  platform::Rect windowFrame;  // bottom-left origin
  platform::Rect listImage;    // the list's small image, bottom-left origin
};

// A switch to a window of the shown space, handed to the preview.
struct PreviewHandOver {
  std::int32_t pid = 0, number = 0, layer = 0;
  bool fullscreen = false, child = false;
  platform::Rect rect;             // the window's frame, top-left origin
  bool showPreviewSwitch = false;  // FlagWindowListShowPreviewSwitch
  // The picture taken while the window was listed, for a server whose picture of the window now
  // would show the list's own panels over it.
  QImage listedPicture;
  bool stageManager = false;
  // How long the list's own fades still run (s).
  std::function<double()> listFadesRemaining;
};

class ListExpandedPreview {
 public:
  struct Host {
    // The selected window's picture and place; none without a selected item.
    std::function<std::optional<ExpandSource>()> source;
    std::function<bool()> listOpen;
    std::function<int()> listLevel;
    // The list's rows follow the pointer again (true) or not; its small image shows or not.
    std::function<void(bool)> setRowTracking;
    std::function<void(bool)> showListImage;
    // The frames of every display (bottom-left origin).
    std::function<std::vector<platform::Rect>()> displayFrames;
    ui::WLBackgroundViewDelegate* backgroundDelegate = nullptr;
    // The background views take the list's gesture settings from here.
    std::function<void(ui::WLBackgroundView&)> setUpBackground;
  };
  explicit ListExpandedPreview(Host host);
  ~ListExpandedPreview();

  // Opens, closes or reverses the preview.
  void windowListExpandWindowImage(const ExpandRequest& request);
  // The preview key went up: a preview it holds goes back.
  void previewKeyUp();
  bool heldByKey() const { return heldByKey_; }
  // Closes everything at once (the list's tear-down); a preview handing over stays, its background
  // panels go.
  void closeAll();

  // The hand-over on a switch: the shown preview, or with FlagWindowListShowPreviewSwitch a fresh
  // picture of the window, lies opaque over the window's frame and fades once the window is in
  // front and settled (at most about 5 s later). False when none starts.
  bool windowListPreviewClose(const PreviewHandOver& handOver);
  // The raise failed: the hand-over ends and the preview goes with the list.
  void stopHandOver();
  // A new opening of the list: the preview goes, a hand-over still under way with it.
  void closeForOpening();
  // A hand-over is under way (the view's fade-out flag).
  bool handingOver() const;
  const std::optional<MyMethod::PreviewCloseWaitRecord>& handOverRecord() const { return waitRecord_; }

  // A fresh picture of the selected window was taken: a preview that stands still shows it (one
  // moving or handing over keeps what it shows).
  void showFreshPicture();
  // `windowNumber` is one of the shown preview's background panels.
  bool ownsBackgroundPanel(std::uint32_t windowNumber) const;

  bool previewVisible() const;
  bool opening() const { return opening_ && opening_->isAnimating(); }
  bool closing() const { return closing_ && closing_->isAnimating(); }
  // runningWindowListExpandWindowImage: a preview operation is under way.
  bool running() const { return running_; }
  ui::Panel* previewPanel() const { return panel_.get(); }
  ui::WLPreviewPanelView* previewView() const { return view_; }
  const std::vector<std::unique_ptr<ui::Panel>>& backgroundPanels() const { return backgrounds_; }

 private:
  void ensurePanel();
  void startOpening(const ExpandSource& src, bool wasVisible, std::optional<double> interruptedClose);
  void startClosing(const ExpandSource& src, std::optional<double> interruptedOpen);
  void applyFrame(double value);
  void openingEnded();
  void closingEnded();
  void showBackgrounds(bool interrupted);
  void dropBackgrounds();
  void applyShape();
  // The hand-over's poll (every 0.02 s), its end and its fade.
  void pollHandOver();
  void scheduleHandOverPolls(double firstDelay);
  void finishHandOver();
  void fadeHandOver();
  void closeHandOverPanel();
  void endHandOverWait();
  void setPanelFrame(const platform::Rect& frame);

  Host host_;
  std::unique_ptr<ui::Panel> panel_;
  ui::WLPreviewPanelView* view_ = nullptr;
  std::vector<std::unique_ptr<ui::Panel>> backgrounds_;
  std::unique_ptr<ListPreviewAnimation> opening_, closing_;
  platform::Rect from_, to_;
  bool running_ = false, closingRunning_ = false;
  bool heldByKey_ = false;  // windowListPreviewKeyDownFlag
  std::uint64_t requestCount_ = 0;
  std::optional<MyMethod::PreviewCloseWaitRecord> waitRecord_;
  PreviewHandOver handOver_;
  std::shared_ptr<platform::Timer> handOverTimer_;
  std::unique_ptr<ListPreviewAnimation> handOverFade_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace window_list
