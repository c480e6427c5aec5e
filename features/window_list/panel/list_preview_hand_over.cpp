// list_preview_hand_over.cpp: the preview's hand-over on a switch. The shown preview (or a fresh
// picture of the chosen window) lies opaque over the window's frame while the switch raises the
// window; every 0.02 s the server's stacking is read until the window is in front and has stopped
// moving, then, after the list's own fades and at least 0.15 s after the switch, the picture fades
// in 0.15 s. A window that never shows in front ends the wait after 249 polls (about 5 s).
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "features/window_list/panel/list_expanded_preview.h"
#include "features/window_list/window_list_log.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "ui/list_preview_panel_view.h"
#include "ui/panels.h"

namespace window_list {

namespace {

using MyMethod::PreviewWaitStep;
using platform::Rect;

constexpr double kHandOverPoll = 0.02;
constexpr double kHandOverFirstPoll = 0.01;
constexpr int kHandOverGiveUp = 249;
constexpr double kHandOverFade = 0.15;
constexpr double kHandOverShortest = 0.15;     // s after the switch
constexpr double kHandOverAfterInFront = 0.1;  // s after the window was seen in front

bool handOverRectEmpty(const Rect& r) { return !(r.size.width > 0 && r.size.height > 0); }

bool handOverSameRect(const Rect& a, const Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}

// The progress at which the ease-out curve reaches `value` (the fade starts from the alpha shown).
double handOverProgressFor(double value) {
  double lo = 0, hi = 1;
  value = std::clamp(value, 0.0, 1.0);
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, mid) < value ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

}  // namespace

bool ListExpandedPreview::handingOver() const { return view_ && view_->fadeOutFlag; }

void ListExpandedPreview::setPanelFrame(const Rect& frame) {
  if (!animatableFrame(frame)) return;
  panel_->setFrame(frame);
  view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
  applyShape();
}

bool ListExpandedPreview::windowListPreviewClose(const PreviewHandOver& h) {
  stopHandOver();
  const Rect target = ui::WLPreviewPanelView::previewRectFromRect(MyMethod::convertRectFlipped(h.rect));
  Rect rect = h.rect;
  if (previewVisible()) {
    if (!view_->noImage() && h.showPreviewSwitch) {
      view_->fadeOutFlag = true;
      if (opening_) opening_->stop();
      if (closing_) closing_->stop();
      running_ = closingRunning_ = false;
      bool changed = false;
      if (panel_->alphaValue() < 1) {
        panel_->setAlphaValue(1);
        changed = true;
      }
      if (!handOverSameRect(panel_->frame(), target) && animatableFrame(target)) {
        setPanelFrame(target);
        changed = true;
      }
      view_->setInactiveShadowFlag(false, false);
      if (changed) platform::runtime().runFor(0.01);
    }
    view_->resetPreviewImageAnimation();
  } else if (h.showPreviewSwitch) {
    QImage image;
    platform::WindowServer& server = platform::windowServer();
    if (server.windowImagesKeptWhole()) {
      // The whole window, however large: the server's frame of it replaces the listed one.
      const double huge = std::numeric_limits<double>::max();
      Rect captured;
      if (h.stageManager) {
        bool thumbnail = false;
        image = MyMethod::windowImageInStageManger(static_cast<platform::WindowNumber>(h.number), &captured, &thumbnail,
                                                   h.child, platform::Size{huge, huge});
        if (thumbnail) image = QImage();
      } else {
        image = MyMethod::windowImage(static_cast<platform::WindowNumber>(h.number), &captured, h.child,
                                      platform::Size{huge, huge});
      }
      if (!handOverRectEmpty(captured) && !handOverSameRect(captured, rect)) rect = captured;
    } else {
      // A picture taken now would show the list's own panels over the window.
      image = h.listedPicture;
    }
    if (!image.isNull()) {
      ensurePanel();
      view_->fadeOutFlag = true;
      if (opening_) opening_->stop();
      if (closing_) closing_->stop();
      running_ = closingRunning_ = false;
      view_->setWindowFullscreen(h.fullscreen);
      view_->setWindowSize(rect.size);
      view_->updatePreviewImage(image, false, false);
      view_->setInactiveShadowFlag(false, false);
      panel_->setLevel((host_.listLevel ? host_.listLevel() : 100) + 2);
      panel_->setIgnoresMouseEvents(true);
      panel_->setAlphaValue(1);
      setPanelFrame(ui::WLPreviewPanelView::previewRectFromRect(MyMethod::convertRectFlipped(rect)));
      panel_->orderFront();
      platform::runtime().runFor(0.01);
    }
  }
  if (!handingOver()) return false;
  handOver_ = h;
  MyMethod::PreviewCloseWaitRecord record;
  record.startDate = platform::runtime().uptime();
  record.pid = h.pid;
  record.number = h.number;
  record.layer = h.layer;
  record.fullscreen = h.fullscreen;
  record.rect = rect;
  waitRecord_ = record;
  scheduleHandOverPolls(kHandOverFirstPoll);
  qCDebug(lcWindowList) << "the preview hands over to window" << h.number;
  return true;
}

void ListExpandedPreview::scheduleHandOverPolls(double firstDelay) {
  if (handOverTimer_) handOverTimer_->invalidate();
  handOverTimer_.reset();
  std::weak_ptr<int> alive = alive_;
  handOverTimer_ = platform::runtime().scheduleTimer(
      {firstDelay, false, 0.005, platform::RunLoopMode::Common}, [this, alive](platform::Timer& first) {
        if (alive.expired() || handOverTimer_.get() != &first || !waitRecord_) return;
        handOverTimer_ = platform::runtime().scheduleTimer({kHandOverPoll, true, 0.005, platform::RunLoopMode::Common},
                                                           [this, alive](platform::Timer&) {
                                                             if (!alive.expired()) pollHandOver();
                                                           });
        pollHandOver();
      });
}

void ListExpandedPreview::pollHandOver() {
  if (!waitRecord_) return;
  MyMethod::PreviewCloseWaitRecord& r = *waitRecord_;
  const std::int32_t c = r.count;
  const PreviewWaitStep step = MyMethod::previewClosePoll(r, MyMethod::serverFrontWaitProbe(handOver_.stageManager));
  bool finish = false;
  double fadesLeft = 0;
  if (step == PreviewWaitStep::Finish) {
    // The list's own fades end first.
    fadesLeft = handOver_.listFadesRemaining ? handOver_.listFadesRemaining() : 0;
    finish = fadesLeft < 0.01;
  }
  if (!finish && c >= kHandOverGiveUp) finish = true;
  if (finish) {
    finishHandOver();
    return;
  }
  if (!previewVisible()) {
    endHandOverWait();
    return;
  }
  r.count = c + 1;
  if (fadesLeft >= 0.01) scheduleHandOverPolls(fadesLeft);
}

void ListExpandedPreview::finishHandOver() {
  const MyMethod::PreviewCloseWaitRecord r = *waitRecord_;
  if (handOverTimer_) handOverTimer_->invalidate();
  handOverTimer_.reset();
  waitRecord_.reset();
  if (!previewVisible() || (handOverFade_ && handOverFade_->isAnimating())) return;
  // The picture stays at least 0.15 s after the switch and 0.1 s after the window came in front.
  const double now = platform::runtime().uptime();
  double left = kHandOverShortest - (now - r.startDate);
  if (r.executeDate) left = std::max(left, kHandOverAfterInFront - (now - *r.executeDate));
  if (left <= 0) {
    fadeHandOver();
    return;
  }
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(left, [this, alive] {
    if (alive.expired() || !previewVisible() || !handingOver()) return;
    if (host_.listOpen && host_.listOpen()) return;  // opened again: that opening owns the preview
    fadeHandOver();
  });
}

void ListExpandedPreview::fadeHandOver() {
  const double alpha = panel_->alphaValue();
  if (alpha < 0.1) {
    closeHandOverPanel();
    return;
  }
  // A fade-out from the alpha shown: it starts where the curve stands at 1 - alpha.
  if (!handOverFade_)
    handOverFade_ = std::make_unique<ListPreviewAnimation>([this](double v) { panel_->setAlphaValue(1 - v); },
                                                           [this] { closeHandOverPanel(); });
  handOverFade_->start(kHandOverFade, handOverProgressFor(1 - alpha));
}

void ListExpandedPreview::closeHandOverPanel() {
  endHandOverWait();
  if (panel_) panel_->orderOut();
  if (view_) view_->fadeOutFlag = false;
  qCDebug(lcWindowList) << "the preview handed over";
}

void ListExpandedPreview::endHandOverWait() {
  if (handOverTimer_) handOverTimer_->invalidate();
  handOverTimer_.reset();
  waitRecord_.reset();
  if (handOverFade_) handOverFade_->stop();
}

void ListExpandedPreview::stopHandOver() {
  endHandOverWait();
  if (view_) view_->fadeOutFlag = false;
}

void ListExpandedPreview::closeForOpening() {
  if (!previewVisible() && !handingOver()) return;
  // Its picture would otherwise stay over the new list until the hand-over's end.
  stopHandOver();
  closeAll();
}

}  // namespace window_list
