// list_expanded_preview.cpp: the list's expanded preview, its background panels and their moves.
#include "features/window_list/panel/list_expanded_preview.h"

#include <algorithm>
#include <cmath>

#include "core/drawing/window_images.h"
#include "features/window_list/window_list_log.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "ui/list_background_view.h"
#include "ui/list_preview_panel_view.h"
#include "ui/panels.h"

namespace window_list {

namespace {

using MyMethod::AnimationCurve;
using platform::Rect;

constexpr double kExpandStep = 1.0 / 60;
constexpr int kBackgroundBlurRadius = 20;

double eased(double progress) { return MyMethod::animationCurveValue(AnimationCurve::EaseOut, progress); }
// The progress at which the ease-out curve reaches `value`, closely enough that a reversal shows
// no jump (the shared look-up is good to 0.02 only).
double progressFor(double value) {
  double lo = 0, hi = 1;
  value = std::clamp(value, 0.0, 1.0);
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (eased(mid) < value ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

bool animatableFrame(const Rect& r) {
  return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
         std::isfinite(r.size.height) && r.size.width > 0 && r.size.height > 0;
}

Rect mixFrames(const Rect& a, const Rect& b, double v) {
  const auto mix = [v](double x, double y) { return x + (y - x) * v; };
  return Rect(mix(a.origin.x, b.origin.x), mix(a.origin.y, b.origin.y), mix(a.size.width, b.size.width),
              mix(a.size.height, b.size.height));
}

// ---------------------------------------------------------------- the animation

ListPreviewAnimation::ListPreviewAnimation(std::function<void(double)> apply, std::function<void()> didEnd)
    : apply_(std::move(apply)), didEnd_(std::move(didEnd)) {}

ListPreviewAnimation::~ListPreviewAnimation() { stop(); }

void ListPreviewAnimation::start(double duration, double progress) {
  stop();
  duration_ = duration;
  startProgress_ = progress_ = std::clamp(progress, 0.0, 1.0);
  startTime_ = platform::runtime().uptime();
  apply_(eased(progress_));
  timer_ = platform::runtime().scheduleTimer({kExpandStep, true, 0, platform::RunLoopMode::Common},
                                             [this](platform::Timer&) { step(); });
}

void ListPreviewAnimation::stop() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void ListPreviewAnimation::step() {
  const double elapsed = platform::runtime().uptime() - startTime_;
  progress_ = duration_ <= 0 ? 1.0 : std::min(1.0, startProgress_ + elapsed / duration_);
  apply_(eased(progress_));
  if (progress_ < 1) return;
  stop();
  if (didEnd_) didEnd_();
}

// ---------------------------------------------------------------- the preview

ListExpandedPreview::ListExpandedPreview(Host host) : host_(std::move(host)) {}

ListExpandedPreview::~ListExpandedPreview() {
  endHandOverWait();
  handOverFade_.reset();
  opening_.reset();
  closing_.reset();
}

bool ListExpandedPreview::previewVisible() const { return panel_ && panel_->isVisible(); }

void ListExpandedPreview::showFreshPicture() {
  if (!previewVisible() || running_ || handingOver() || !view_) return;
  const std::optional<ExpandSource> src = host_.source ? host_.source() : std::nullopt;
  if (!src || (src->image.isNull() && !src->noImage) || platform::rectIsEmpty(src->windowFrame)) return;
  view_->setWindowFullscreen(src->fullscreen);
  view_->setWindowSize(src->windowFrame.size);
  view_->updatePreviewImage(src->image, false, src->noImage);
}

bool ListExpandedPreview::ownsBackgroundPanel(std::uint32_t windowNumber) const {
  if (windowNumber == 0) return false;
  for (const auto& background : backgrounds_)
    if (background && background->isVisible() && background->windowNumber() == windowNumber) return true;
  return false;
}

void ListExpandedPreview::ensurePanel() {
  if (panel_) return;
  panel_ = std::make_unique<ui::MyPanel3>(Rect(0, 0, 150, 150),
                                          ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel_->setHasShadow(false);
  panel_->setHidesOnDeactivate(false);
  // Above the list panel, which is shown past the window manager too.
  panel_->setBypassesWindowManager(true);
  panel_->setAttribute(Qt::WA_TranslucentBackground, true);
  view_ = new ui::WLPreviewPanelView(panel_.get());
  view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
  std::weak_ptr<int> alive = alive_;
  QObject::connect(view_, &ui::WLPreviewPanelView::closeRequested, [this, alive] {
    if (!alive.expired()) windowListExpandWindowImage({true});
  });
  opening_ = std::make_unique<ListPreviewAnimation>([this](double v) { applyFrame(v); }, [this] { openingEnded(); });
  closing_ = std::make_unique<ListPreviewAnimation>([this](double v) { applyFrame(v); }, [this] { closingEnded(); });
}

void ListExpandedPreview::applyShape() {
  if (platform::uiServices().translucentWindowsAvailable()) {
    panel_->clearMask();
    return;
  }
  // Opaque: only the picture is drawn, so no dark band shows around it.
  panel_->setMask(QRegion(QRect(28, 20, std::max(0, panel_->width() - 56), std::max(0, panel_->height() - 56))));
}

void ListExpandedPreview::applyFrame(double v) {
  const Rect frame = mixFrames(from_, to_, v);
  if (animatableFrame(frame)) {
    panel_->setFrame(frame);
    view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
    applyShape();
  }
  // The backgrounds are fully in when the preview covers the window.
  const double alpha = closingRunning_ ? 1 - v : v;
  for (const auto& b : backgrounds_) b->setAlphaValue(alpha);
}

void ListExpandedPreview::windowListExpandWindowImage(const ExpandRequest& request) {
  if (!host_.listOpen || !host_.listOpen()) return;
  heldByKey_ = false;
  const std::uint64_t count = ++requestCount_;
  if (request.fromKey) {
    // Still shown and no newer request after the key-repeat delay: the key holds the preview.
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(platform::events().keyRepeatDelay(), [this, alive, count] {
      if (alive.expired() || count != requestCount_ || closing() || !previewVisible()) return;
      if (host_.listOpen && host_.listOpen()) heldByKey_ = true;
    });
  }
  // The list opened again while the last switch's picture still waited: it goes at once.
  if (handingOver()) closeHandOverPanel();
  const bool wasVisible = previewVisible();
  if (request.closeOnly && !wasVisible) return;
  bool open = !wasVisible;
  std::optional<double> interruptedOpen, interruptedClose;
  if (opening_ && opening_->isAnimating()) {
    interruptedOpen = opening_->progress();
    opening_->stop();
    running_ = false;
    open = false;
  }
  if (closing_ && closing_->isAnimating()) {
    if (request.closeOnly) return;
    interruptedClose = closing_->progress();
    closing_->stop();
    running_ = closingRunning_ = false;
    open = true;
  }
  const std::optional<ExpandSource> src = host_.source ? host_.source() : std::nullopt;
  const bool usable = src && (!src->image.isNull() || src->noImage) && animatableFrame(src->windowFrame) &&
                      animatableFrame(src->listImage);
  if (!usable) {
    // Nothing to show at a sound place: a shown preview goes.
    if (wasVisible) closeAll();
    return;
  }
  ensurePanel();
  running_ = true;
  qCDebug(lcWindowList) << (open ? "the preview expands" : "the preview collapses");
  if (open) startOpening(*src, wasVisible, interruptedClose);
  else startClosing(*src, interruptedOpen);
}

void ListExpandedPreview::previewKeyUp() {
  if (heldByKey_ && !closing() && previewVisible()) windowListExpandWindowImage({});
  else ++requestCount_;  // released before the delay: the key holds nothing
  heldByKey_ = false;
}

void ListExpandedPreview::startOpening(const ExpandSource& src, bool wasVisible,
                                       std::optional<double> interruptedClose) {
  if (host_.setRowTracking) host_.setRowTracking(false);
  view_->setWindowFullscreen(src.fullscreen);
  view_->setWindowSize(src.windowFrame.size);
  view_->updatePreviewImage(src.image, false, src.noImage);
  panel_->setLevel((host_.listLevel ? host_.listLevel() : 100) + 2);
  panel_->setAlphaValue(1);
  panel_->setIgnoresMouseEvents(true);
  const Rect small = ui::WLPreviewPanelView::previewRectFromRect(src.listImage);
  if (!wasVisible) {
    view_->setInactiveShadowFlag(true, false);
    panel_->setFrame(small);
    view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
    applyShape();
    panel_->orderFront();
  }
  to_ = ui::WLPreviewPanelView::previewRectFromRect(src.windowFrame);
  double duration = kExpandMinimumDuration, progress = 0;
  if (interruptedClose) {
    // Back the way it came, from the point the closing reached.
    from_ = small;
    duration = std::max(kExpandMinimumDuration, closing_->duration());
    progress = progressFor(1 - eased(*interruptedClose));
  } else {
    from_ = panel_->frame();
  }
  showBackgrounds(interruptedClose.has_value());
  if (host_.showListImage) host_.showListImage(false);
  opening_->start(duration, progress);
  view_->setInactiveShadowFlag(false, true);
}

void ListExpandedPreview::startClosing(const ExpandSource& src, std::optional<double> interruptedOpen) {
  closingRunning_ = true;
  if (host_.setRowTracking) host_.setRowTracking(true);
  to_ = ui::WLPreviewPanelView::previewRectFromRect(src.listImage);
  double duration = kExpandMinimumDuration, progress = 0;
  if (interruptedOpen) {
    from_ = ui::WLPreviewPanelView::previewRectFromRect(src.windowFrame);
    duration = std::max(kExpandMinimumDuration, opening_->duration());
    progress = progressFor(1 - eased(*interruptedOpen));
  } else {
    from_ = panel_->frame();
  }
  for (const auto& b : backgrounds_) b->setIgnoresMouseEvents(true);
  closing_->start(duration, progress);
  view_->setInactiveShadowFlag(true, true);
}

void ListExpandedPreview::showBackgrounds(bool interrupted) {
  // Without a compositing manager a background would hide every display behind a dark sheet.
  if (!platform::uiServices().translucentWindowsAvailable()) return;
  if (backgrounds_.empty() && host_.displayFrames) {
    for (const Rect& display : host_.displayFrames()) {
      auto panel = std::make_unique<ui::MyPanel3>(
          display, ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
      panel->setHasShadow(false);
      panel->setHidesOnDeactivate(false);
      panel->setBypassesWindowManager(true);
      panel->setLevel((host_.listLevel ? host_.listLevel() : 100) + 1);
      panel->setAttribute(Qt::WA_TranslucentBackground, true);
      panel->setAlphaValue(0);
      auto* view = new ui::WLBackgroundView(QRect(QPoint(0, 0), panel->size()), panel.get());
      view->setDelegate(host_.backgroundDelegate);
      if (host_.setUpBackground) host_.setUpBackground(*view);
      view->updateBackgroundAlpha(0, kBackgroundBlurRadius);
      panel->orderFront();
      backgrounds_.push_back(std::move(panel));
    }
    panel_->orderFront();
    return;
  }
  for (const auto& b : backgrounds_) {
    b->setIgnoresMouseEvents(false);
    if (!b->isVisible()) {
      b->setAlphaValue(0);
      b->orderFront();
    } else if (!interrupted) {
      b->setAlphaValue(0);
    }
  }
  panel_->orderFront();
}

void ListExpandedPreview::openingEnded() { running_ = false; }

void ListExpandedPreview::dropBackgrounds() {
  // A background's own click may have asked for this: it goes once its event is done.
  for (auto& b : backgrounds_) {
    b->orderOut();
    b.release()->deleteLater();
  }
  backgrounds_.clear();
}

void ListExpandedPreview::closingEnded() {
  if (host_.showListImage) host_.showListImage(true);
  dropBackgrounds();
  if (panel_) panel_->orderOut();
  running_ = closingRunning_ = false;
}

void ListExpandedPreview::closeAll() {
  if (opening_) opening_->stop();
  if (closing_) closing_->stop();
  const bool shown = previewVisible();
  dropBackgrounds();
  if (panel_ && !handingOver()) panel_->orderOut();
  if (shown) {
    if (host_.showListImage) host_.showListImage(true);
    if (host_.setRowTracking) host_.setRowTracking(true);
  }
  running_ = closingRunning_ = false;
}

}  // namespace window_list
