#include "features/desktop_windows/panels/preview_panel.h"

#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/desktop_windows/capture/thumbnail_capture.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/list_preview_panel_view.h"
#include "ui/panels.h"

namespace desktop_windows {

namespace {

using MyMethod::PreviewWaitProbe;
using MyMethod::PreviewWaitStep;
using platform::Rect;

constexpr double kStepInterval = 1.0 / 60;
// Fixed timings of the preview.
constexpr double kDirectFade = 0.15;        // direct requests, closing, the shortened fade
constexpr double kFollowDelay = 0.35;       // before a newly selected window shows (front mode: 0.21)
constexpr double kFollowDelayFront = 0.21;  //
constexpr double kFollowFade = 0.25;        // fades that follow the selection (front mode: 0.15)
constexpr double kPollInterval = 0.02;
constexpr std::int32_t kPollGiveUp = 249;  // about 5 s of polls

bool previewRectEmpty(const Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }
bool previewRectsEqual(const Rect& a, const Rect& b) {
  return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
         a.size.height == b.size.height;
}
bool previewNearlyEqual(const Rect& a, const Rect& b) {
  return std::fabs(a.origin.x - b.origin.x) < 1 && std::fabs(a.origin.y - b.origin.y) < 1 &&
         std::fabs(a.size.width - b.size.width) < 1 && std::fabs(a.size.height - b.size.height) < 1;
}

// Over the window, cut to the display that shows most of it.
ui::PreviewPlacement previewPlacementFor(const Rect& topLeft) {
  std::vector<Rect> displays;
  for (const platform::ScreenInfo& s : platform::screens().screens()) displays.push_back(s.frame);
  return ui::previewPlacementOnDisplay(MyMethod::convertRectFlipped(topLeft), displays);
}
Rect previewPanelFrameFor(const Rect& topLeft) { return previewPlacementFor(topLeft).panel; }

std::vector<Rect> previewDisplayFrames() {
  std::vector<Rect> out;
  for (const platform::ScreenInfo& s : platform::screens().screens())
    out.push_back(MyMethod::convertRectFlipped(s.frame));
  return out;
}

}  // namespace

// ---------------------------------------------------------------- the animation

DWPreviewAnimation::DWPreviewAnimation(Kind kind, ui::Panel* panel) : kind_(kind), panel_(panel) {}

DWPreviewAnimation::~DWPreviewAnimation() { stopAnimation(); }

void DWPreviewAnimation::setCurrentProgress(double progress) {
  progress_ = std::clamp(progress, 0.0, 1.0);
  if (isAnimating()) {
    startProgress_ = progress_;
    startTime_ = platform::runtime().uptime();
  }
}

void DWPreviewAnimation::startAnimation() {
  stopAnimation();
  startProgress_ = progress_ >= 1 ? 0 : progress_;
  progress_ = startProgress_;
  startTime_ = platform::runtime().uptime();
  if (kind_ == Kind::Move && panel_ && previewRectEmpty(startFrame)) startFrame = panel_->frame();
  apply(MyMethod::animationCurveValue(curve(), progress_));
  timer_ = platform::runtime().scheduleTimer({kStepInterval, true, 0, platform::RunLoopMode::Common},
                                             [this](platform::Timer&) { step(); });
}

void DWPreviewAnimation::stopAnimation() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void DWPreviewAnimation::step() {
  const double elapsed = platform::runtime().uptime() - startTime_;
  progress_ = duration_ <= 0 ? 1.0 : std::min(1.0, startProgress_ + elapsed / duration_);
  apply(MyMethod::animationCurveValue(curve(), progress_));
  if (progress_ < 1) return;
  stopAnimation();
  if (didEnd) didEnd(this);
}

void DWPreviewAnimation::apply(double value) {
  if (!panel_) return;
  switch (kind_) {
    case Kind::FadeIn: panel_->setAlphaValue(value); break;
    case Kind::FadeOut: panel_->setAlphaValue(1 - value); break;
    case Kind::Move: {
      const auto mix = [value](double a, double b) { return a + (b - a) * value; };
      panel_->setFrame(Rect(mix(startFrame.origin.x, endFrame.origin.x), mix(startFrame.origin.y, endFrame.origin.y),
                            mix(startFrame.size.width, endFrame.size.width),
                            mix(startFrame.size.height, endFrame.size.height)));
      if (moved) moved(value);
      break;
    }
  }
}

// ---------------------------------------------------------------- the panel

DWPreviewPanelController::DWPreviewPanelController(core::Model& model, settings::PreferencesController& prefs,
                                                   DesktopWindowsOverlayState& state, Host host)
    : model_(model), prefs_(prefs), state_(state), host_(std::move(host)) {}

DWPreviewPanelController::~DWPreviewPanelController() {
  stopCloseWait();
  fadeIn_.reset();
  fadeOut_.reset();
  move_.reset();
}

void DWPreviewPanelController::ensurePanel() {
  if (panel_) {
    readyPanelForScreen();
    return;
  }
  // Never key, and it never takes the pointer while the overlay is up: the grid under it does.
  panel_ = std::make_unique<ui::MyPanel3>(Rect(0, 0, 150, 150),
                                          ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  panel_->setHasShadow(false);
  panel_->setBypassesWindowManager(true);
  panel_->setHidesOnDeactivate(false);
  panel_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorIgnoresCycle);
  readyPanelForScreen();
  view_ = new DWPreviewPanelView(panel_.get());
  view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
  std::weak_ptr<int> alive = alive_;
  QObject::connect(view_, &DWPreviewPanelView::closeRequested, [this, alive] {
    if (!alive.expired()) closePanel();
  });
  fadeIn_ = std::make_unique<DWPreviewAnimation>(DWPreviewAnimation::Kind::FadeIn, panel_.get());
  fadeOut_ = std::make_unique<DWPreviewAnimation>(DWPreviewAnimation::Kind::FadeOut, panel_.get());
  fadeOut_->didEnd = [this](DWPreviewAnimation* a) { animationDidEnd(a); };
}

void DWPreviewPanelController::readyPanelForScreen() {
  // Opaque where nothing composites the screen, on the black a see-through one shows there where
  // it is clear.
  const bool translucent = panel_->matchTranslucencyToScreen();
  const QColor background = translucent ? QColor() : QColor(Qt::black);
  if (panel_->backgroundColor() != background) panel_->setBackgroundColor(background);
}

bool DWPreviewPanelController::isVisible() const { return panel_ && panel_->isVisible(); }

void DWPreviewPanelController::stampCycleWindowsDate() { model_.cycleWindowsDate = platform::runtime().wallClock(); }

double DWPreviewPanelController::imageOpacityForMode(bool front) const {
  // Without a compositing manager a translucent image would show black where the desktop should be.
  if (front || !platform::uiServices().translucentWindowsAvailable()) return 1.0;
  return prefs_.HotKeyCycleWindowsShowPreviewOpacity() / 100.0;
}

void DWPreviewPanelController::setFrameFor(const Rect& rect) {
  const ui::PreviewPlacement placed = previewPlacementFor(rect);
  panel_->setFrame(placed.panel);
  placeView(placed.picture);
}

void DWPreviewPanelController::placeView(const QRectF& picture) {
  view_->setGeometry(QRect(QPoint(0, 0), panel_->size()));
  view_->setPictureFrame(picture);
  applyShape();
  view_->update();
}

void DWPreviewPanelController::showItemInView(const DesktopWindowItem& item) {
  view_->windowNumber = item.number;
  view_->setWindowFullscreen(item.fullscreen);
  view_->setWindowSize(item.rect.size);
  const QImage image = host_.previewOf ? host_.previewOf(item) : item.preview;
  view_->updatePreviewImage(image, false, item.noImage.value_or(image.isNull()));
}

void DWPreviewPanelController::applyShape() {
  if (!panel_) return;
  if (platform::uiServices().translucentWindowsAvailable()) {
    panel_->clearMask();
    return;
  }
  // Opaque: only the picture and its accent frame are drawn, so no dark band shows around them.
  const QRectF shape = view_->opaqueShape();
  if (shape.isEmpty()) {
    panel_->clearMask();
    return;
  }
  QPainterPath path;
  const double radius = view_->windowFullscreen() ? 0 : MyMethod::roundedCornerRadius() + 6;
  path.addRoundedRect(shape, radius, radius);
  panel_->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

double DWPreviewPanelController::fadeOutFromAlpha(double duration) {
  const double q = MyMethod::animationProgressForValue(1 - panel_->alphaValue(), fadeOut_->curve());
  fadeOut_->setDuration(duration);
  fadeOut_->setCurrentProgress(q);
  fadeOut_->startAnimation();
  stampCycleWindowsDate();
  return q;
}

void DWPreviewPanelController::openingReset() {
  stopCloseWait();
  if (view_) view_->fadeOutFlag = false;
}

void DWPreviewPanelController::showAtOpening(platform::ModifierFlags held) {
  ensurePanel();
  hotKeyCycleWindowsShowPreviewFlag = prefs_.FlagHotKeyCycleWindowsShowPreview();
  fadeIn_->stopAnimation();
  fadeOut_->stopAnimation();
  if (move_) move_->stopAnimation();
  move_.reset();
  if (prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys()) {
    const bool match = ((held & platform::kModifierControl) != 0) ==
                           prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysControl() &&
                       ((held & platform::kModifierOption) != 0) ==
                           prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate() &&
                       ((held & platform::kModifierCommand) != 0) ==
                           prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand();
    if (match) state_.hotKeyCycleWindowsPreviewFrontFlag = state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag = true;
  }
  panel_->setIgnoresMouseEvents(true);
  view_->setPreviewImageOpacity(imageOpacityForMode(state_.hotKeyCycleWindowsPreviewFrontFlag), false);
  view_->setPreviewFrameOpacity(1.0, false);
  if (!hotKeyCycleWindowsShowPreviewFlag && !state_.hotKeyCycleWindowsPreviewFrontFlag) return;
  ++generations().preview;
  const DesktopWindowItem* item = host_.selectedItem ? host_.selectedItem() : nullptr;
  if (!item || item->number <= 0 || previewRectEmpty(item->rect)) {
    state_.hotKeyCycleWindowsPreviewFrontFlag = false;
    return;
  }
  showItemInView(*item);
  panel_->setLevel(host_.mainPanelLevel() + (state_.hotKeyCycleWindowsPreviewFrontFlag ? 1 : -2));
  panel_->setAlphaValue(1.0);
  setFrameFor(item->rect);
  panel_->orderFront();
}

void DWPreviewPanelController::showAfterHandBack(const DesktopWindowItem& item) {
  ensurePanel();
  ++generations().preview;
  if (item.number <= 0 || previewRectEmpty(item.rect)) return;
  fadeIn_->stopAnimation();
  fadeOut_->stopAnimation();
  if (move_) move_->stopAnimation();
  move_.reset();
  view_->setPreviewImageOpacity(imageOpacityForMode(false), false);
  showItemInView(item);
  panel_->setLevel(host_.mainPanelLevel() - 2);
  panel_->setAlphaValue(1.0);
  setFrameFor(item.rect);
  panel_->orderFront();
}

bool DWPreviewPanelController::showHotKeyCycleWindowsPreview() {
  ensurePanel();
  ++generations().preview;
  const DesktopWindowItem* item = host_.selectedItem ? host_.selectedItem() : nullptr;
  if (!item || item->number <= 0 || previewRectEmpty(item->rect)) {
    if (isVisible()) closePanel();
    return false;
  }
  const bool fadingIn = fadeIn_->isAnimating();
  fadeIn_->stopAnimation();
  fadeOut_->stopAnimation();
  const Rect target = previewPanelFrameFor(item->rect);
  if (isVisible() && view_->windowNumber == item->number) {
    const double a = panel_->alphaValue();
    subShowHotKeyCycleWindowsPreview(a > 0);
    if (previewRectsEqual(panel_->frame(), target)) {
      if (move_) move_->stopAnimation();
      move_.reset();
      if (a <= 0.9) {
        fadeIn_->setDuration(kDirectFade);
        if (!fadingIn) fadeIn_->setCurrentProgress(MyMethod::animationProgressForValue(a, fadeIn_->curve()));
        fadeIn_->startAnimation();
        stampCycleWindowsDate();
      } else if (a < 1.0) {
        panel_->setAlphaValue(1.0);
      }
    } else {
      if (panel_->alphaValue() < 1.0) panel_->setAlphaValue(1.0);
      hotKeyCycleWindowsPreviewAnimate(item->rect);
      setFrameFor(item->rect);
    }
    return true;
  }
  if (move_) move_->stopAnimation();
  move_.reset();
  if (isVisible()) {
    panel_->setAlphaValue(0);
  } else {
    view_->setPreviewImageOpacity(imageOpacityForMode(state_.hotKeyCycleWindowsPreviewFrontFlag), false);
    panel_->setLevel(host_.mainPanelLevel() + (state_.hotKeyCycleWindowsPreviewFrontFlag ? 1 : -2));
    panel_->setAlphaValue(0);
  }
  showItemInView(*item);
  if (isVisible()) subShowHotKeyCycleWindowsPreview(false);
  setFrameFor(item->rect);
  if (!isVisible()) panel_->orderFront();
  fadeIn_->setDuration(kDirectFade);
  fadeIn_->setCurrentProgress(0);
  fadeIn_->startAnimation();
  stampCycleWindowsDate();
  return true;
}

void DWPreviewPanelController::subShowHotKeyCycleWindowsPreview(bool animate) {
  ensurePanel();
  const bool front = state_.hotKeyCycleWindowsPreviewFrontFlag;
  view_->setPreviewImageOpacity(imageOpacityForMode(front), animate);
  panel_->setLevel(host_.mainPanelLevel() + (front ? 1 : -2));
  if (animate) stampCycleWindowsDate();
}

void DWPreviewPanelController::hotKeyCycleWindowsPreviewAnimate(const Rect& rect) {
  ensurePanel();
  const Rect target = previewPanelFrameFor(rect);
  if (move_) {
    if (!previewRectEmpty(move_->endFrame) && previewRectsEqual(move_->endFrame, target)) {
      if (move_->isAnimating()) return;
      if (move_->currentProgress() < 1.0) {
        move_->startAnimation();
        stampCycleWindowsDate();
      } else {
        move_.reset();
      }
      return;
    }
    move_->stopAnimation();
    move_.reset();
  }
  if (previewRectsEqual(panel_->frame(), target)) return;
  if (fadeIn_->isAnimating()) {
    fadeIn_->stopAnimation();
    if (panel_->alphaValue() < 1.0) panel_->setAlphaValue(1.0);
  }
  move_ = std::make_unique<DWPreviewAnimation>(DWPreviewAnimation::Kind::Move, panel_.get());
  move_->startFrame = panel_->frame();
  move_->endFrame = target;
  // The picture glides with the panel: where a display's edge cuts the panel it stands elsewhere in it.
  const QRectF from = view_->pictureFrame(), to = previewPlacementFor(rect).picture;
  move_->moved = [this, from, to](double value) {
    const auto mix = [value](double a, double b) { return a + (b - a) * value; };
    placeView(QRectF(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                     mix(from.height(), to.height())));
  };
  move_->didEnd = [this](DWPreviewAnimation* a) { animationDidEnd(a); };
  // The window system's resize time: 0.2 s for a glide across a typical display.
  const double distance = std::max({std::fabs(target.origin.x - move_->startFrame.origin.x),
                                    std::fabs(target.origin.y - move_->startFrame.origin.y),
                                    std::fabs(target.size.width - move_->startFrame.size.width),
                                    std::fabs(target.size.height - move_->startFrame.size.height)});
  move_->setDuration(std::clamp(distance / 150.0 * 0.2, 0.05, 0.2));
  move_->startAnimation();
  stampCycleWindowsDate();
}

void DWPreviewPanelController::closeHotKeyCycleWindowsPreview() {
  if (!panel_) return;
  fadeIn_->stopAnimation();
  if (move_) move_->stopAnimation();
  move_.reset();
  if (fadeOut_->isAnimating()) {
    if (fadeOut_->currentProgress() < 0.9 && fadeOut_->duration() > kDirectFade) {
      const double p = fadeOut_->currentProgress();
      fadeOut_->stopAnimation();
      fadeOut_->setDuration(kDirectFade);
      fadeOut_->setCurrentProgress(p);
      fadeOut_->startAnimation();
    }
    return;
  }
  if (panel_->alphaValue() < 0.1) {
    closePanel();
    return;
  }
  fadeOutFromAlpha(kDirectFade);
}

void DWPreviewPanelController::animationDidEnd(DWPreviewAnimation* animation) {
  if (animation == fadeOut_.get()) {
    if (isVisible()) closePanel();
    if (state_.hotKeyCycleWindowsPreviewFrontFlag && !state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag &&
        !state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag &&
        !state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag)
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  } else if (move_ && animation == move_.get()) {
    // Dropped after the step that reported it has returned.
    std::shared_ptr<DWPreviewAnimation> ended(move_.release());
    platform::runtime().async([ended] {});
  }
}

// ---------------------------------------------------------------- following the selection

void DWPreviewPanelController::selectionDidChange() {
  if (!hotKeyCycleWindowsShowPreviewFlag && !state_.hotKeyCycleWindowsPreviewFrontFlag) return;
  if (!host_.mainPanelShownOpaque || !host_.mainPanelShownOpaque()) return;
  ensurePanel();
  const std::uint64_t g = ++generations().preview;
  const bool front = state_.hotKeyCycleWindowsPreviewFrontFlag;
  const DesktopWindowItem* item = host_.selectedItem ? host_.selectedItem() : nullptr;
  if (front && !hotKeyCycleWindowsShowPreviewFlag && !state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag &&
      !state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag &&
      !state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag) {
    // Front mode that nothing holds any more ends with a selection of another window.
    if (isVisible() && !fadeOut_->isAnimating()) {
      if (item && item->number == view_->windowNumber) return;
      closeHotKeyCycleWindowsPreview();
    }
    state_.hotKeyCycleWindowsPreviewFrontFlag = false;
    ++generations().previewKey;
    ++generations().previewModifier;
    return;
  }
  double delay = front ? kFollowDelayFront : kFollowDelay;
  if (!isVisible()) {
    scheduleDelayedPreview(g, delay);
    return;
  }
  if (fadeOut_->isAnimating()) {
    const double p = fadeOut_->currentProgress();
    if (p < 1.0) {
      double d = fadeOut_->duration();
      if (front && d > kDirectFade) {
        fadeOut_->stopAnimation();
        fadeOut_->setDuration(kDirectFade);
        fadeOut_->setCurrentProgress(p);
        fadeOut_->startAnimation();
        d = kDirectFade;
      }
      if (p < 0.6) delay += (0.6 - p) * d;
    }
    scheduleDelayedPreview(g, delay);
    return;
  }
  if (item && item->number == view_->windowNumber) return;
  if (move_) move_->stopAnimation();
  move_.reset();
  if (fadeIn_->isAnimating()) {
    const double p = fadeIn_->currentProgress();
    if (p < 0.42) {
      double d = fadeIn_->duration();
      if (front && d > kDirectFade) {
        fadeIn_->stopAnimation();
        fadeIn_->setDuration(kDirectFade);
        fadeIn_->setCurrentProgress(p);
        fadeIn_->startAnimation();
        d = kDirectFade;
      }
      std::weak_ptr<int> alive = alive_;
      platform::runtime().after((0.42 - p) * d, [this, alive, g] {
        if (!alive.expired()) fadeThenPreview(g);
      });
      return;
    }
    fadeIn_->stopAnimation();
  }
  if (panel_->alphaValue() > 0) {
    const double q = fadeOutFromAlpha(front ? kDirectFade : kFollowFade);
    if (q < 0.6) delay += (0.6 - q) * fadeOut_->duration();
  } else {
    closePanel();
  }
  scheduleDelayedPreview(g, delay);
}

void DWPreviewPanelController::scheduleDelayedPreview(std::uint64_t g, double delay) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(delay, [this, alive, g] {
    if (!alive.expired()) delayedPreview(g);
  });
}

void DWPreviewPanelController::delayedPreview(std::uint64_t g) {
  if (g != generations().preview) return;
  if (!hotKeyCycleWindowsShowPreviewFlag && !state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag &&
      !state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag && !state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag)
    return;
  if (!host_.mainPanelShownOpaque || !host_.mainPanelShownOpaque()) return;
  ++generations().preview;
  const DesktopWindowItem* item = host_.selectedItem ? host_.selectedItem() : nullptr;
  if (!item || item->number <= 0 || previewRectEmpty(item->rect)) {
    if (isVisible()) closePanel();
    return;
  }
  fadeIn_->stopAnimation();
  fadeOut_->stopAnimation();
  if (move_) move_->stopAnimation();
  move_.reset();
  panel_->setAlphaValue(0);
  showItemInView(*item);
  subShowHotKeyCycleWindowsPreview(false);
  setFrameFor(item->rect);
  if (!isVisible()) panel_->orderFront();
  fadeIn_->setDuration(state_.hotKeyCycleWindowsPreviewFrontFlag ? kDirectFade : kFollowFade);
  fadeIn_->setCurrentProgress(0);
  fadeIn_->startAnimation();
  stampCycleWindowsDate();
}

void DWPreviewPanelController::fadeThenPreview(std::uint64_t g) {
  if (g != generations().preview) return;
  if (!host_.mainPanelShownOpaque || !host_.mainPanelShownOpaque()) return;
  fadeIn_->stopAnimation();
  const bool front = state_.hotKeyCycleWindowsPreviewFrontFlag;
  double delay = front ? kFollowDelayFront : kFollowDelay;
  if (panel_->alphaValue() > 0) {
    const double q = fadeOutFromAlpha(front ? kDirectFade : kFollowFade);
    if (q < 0.6) delay += (0.6 - q) * fadeOut_->duration();
  } else {
    closePanel();
  }
  scheduleDelayedPreview(g, delay);
}

// ---------------------------------------------------------------- the activated window's picture

void DWPreviewPanelController::hotKeyCycleWindowsPreviewClose(const DesktopWindowItem& item, std::int32_t pid,
                                                              std::int32_t number, const Rect& windowRect) {
  ensurePanel();
  DesktopWindowsGenerations& g = generations();
  ++g.preview, ++g.previewKey, ++g.previewModifier;
  if (isVisible() && panel_->alphaValue() <= 0) closePanel();
  fadeIn_->stopAnimation();
  if (move_) move_->stopAnimation();
  move_.reset();
  view_->fadeOutFlag = false;
  if (pid < 1 || number < 1 || previewRectEmpty(windowRect)) return;
  Rect rect = windowRect;
  const std::int32_t layer = item.layer;
  const bool fullscreen = item.fullscreen;
  const bool keep = prefs_.FlagHotKeyCycleWindowsShowPreviewSwitch();
  const int mainLevel = host_.mainPanelLevel ? host_.mainPanelLevel() : ui::kStatusWindowLevel;

  if (isVisible() && view_->windowNumber == number) {
    if (!view_->noImage() && keep) {
      view_->fadeOutFlag = true;
      fadeOut_->stopAnimation();
    }
    const double a = panel_->alphaValue();
    if (a < 1) {
      view_->setPreviewFrameOpacity(a, false);
      panel_->setAlphaValue(1);
    }
    view_->setPreviewImageOpacity(1, false);
    if (view_->fadeOutFlag) panel_->setLevel(mainLevel + 1);
    setFrameFor(rect);
    platform::runtime().runFor(0.01);
    view_->setPreviewFrameOpacity(0, true);
    view_->resetPreviewImageAnimation();
  } else {
    const bool otherShown = isVisible();
    if (otherShown) {
      // The other window's fade is hurried so the new picture does not wait long.
      if (fadeOut_->isAnimating()) {
        const double p = fadeOut_->currentProgress();
        if (p >= 1) {
          fadeOut_->stopAnimation();
        } else {
          if (fadeOut_->duration() > kDirectFade) {
            fadeOut_->stopAnimation();
            fadeOut_->setDuration(kDirectFade);
            fadeOut_->setCurrentProgress(p);
            fadeOut_->startAnimation();
          }
          if (p < 0.72) platform::runtime().runFor((0.72 - p) * fadeOut_->duration());
        }
      } else if (panel_->alphaValue() >= 0.1) {
        const double p = fadeOutFromAlpha(kDirectFade);
        if (p < 0.72) platform::runtime().runFor(kDirectFade * (0.72 - p));
      }
    }
    if (keep && panel_) {
      platform::WindowServer& server = platform::windowServer();
      bool capturable = true;
      if (model_.WindowManagerGloballyEnabled()) {
        Rect bounds, onScreen;
        server.getWindowBounds(static_cast<platform::WindowNumber>(number), bounds);
        server.getScreenRectForWindow(static_cast<platform::WindowNumber>(number), onScreen);
        capturable = !previewRectEmpty(bounds) && !previewRectEmpty(onScreen) && previewNearlyEqual(bounds, onScreen);
      }
      QImage image;
      if (capturable) {
        if (server.windowImagesKeptWhole()) {
          const WindowCapture capture = desktopWindowsWindowPreviewImage(
              server, static_cast<platform::WindowNumber>(number), item.child, previewDisplayFrames());
          if (!previewRectEmpty(capture.rect) && !previewRectsEqual(capture.rect, rect)) rect = capture.rect;
          image = capture.preview;
        } else {
          // Without whole window images a capture now would show our own panels over the window:
          // the picture taken at the opening stands in.
          image = item.preview;
        }
      }
      if (!image.isNull()) {
        view_->fadeOutFlag = true;
        fadeOut_->stopAnimation();
        view_->setPreviewImageOpacity(1, false);
        view_->setPreviewFrameOpacity(0, false);
        view_->windowNumber = number;
        view_->setWindowFullscreen(fullscreen);
        view_->setWindowSize(rect.size);
        view_->updatePreviewImage(image, false, false);
        panel_->setLevel(mainLevel + 1);
        panel_->setAlphaValue(1);
        setFrameFor(rect);
        if (!otherShown || !isVisible()) panel_->orderFront();
        platform::runtime().runFor(0.01);
      }
    }
    if (otherShown && !view_->fadeOutFlag) view_->resetPreviewImageAnimation();
  }
  if (!view_->fadeOutFlag) return;
  PreviewCloseWaitRecord record;
  record.startDate = platform::runtime().uptime();
  record.pid = pid;
  record.number = number;
  record.layer = layer;
  record.fullscreen = fullscreen;
  record.rect = rect;
  stopCloseWait();
  waitRecord_ = record;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.01, [this, alive] {
    if (alive.expired() || !waitRecord_) return;
    pollPreviewClose();
    if (!waitRecord_ || closeTimer_) return;
    closeTimer_ = platform::runtime().scheduleTimer({kPollInterval, true, 0.005, platform::RunLoopMode::Common},
                                                    [this, alive](platform::Timer&) {
                                                      if (!alive.expired()) pollPreviewClose();
                                                    });
  });
  qCDebug(lcDesktopWindows) << "keeping the picture of window" << number << "until it is in front";
}

void DWPreviewPanelController::pollPreviewClose() {
  if (!waitRecord_) return;
  PreviewCloseWaitRecord& r = *waitRecord_;
  const std::int32_t c = r.count;
  const PreviewWaitProbe probe = MyMethod::serverFrontWaitProbe(model_.WindowManagerGloballyEnabled());
  const PreviewWaitStep step = previewClosePoll(r, probe);
  double delay = 0;
  bool fade = false;
  if (step == PreviewWaitStep::Finish) {
    // The overlay's own close fades end first.
    const double remaining = host_.closeAnimationsRemaining ? host_.closeAnimationsRemaining() : 0;
    if (remaining >= 0.01) delay = remaining;
    else fade = true;
  }
  if (!fade) {
    if (c >= kPollGiveUp) {
      fade = true;
    } else if (!isVisible()) {
      stopCloseWait();
      return;
    } else {
      r.count = c + 1;
      if (delay >= 0.01) {
        // The next poll after the fades' rest.
        if (closeTimer_) closeTimer_->invalidate();
        std::weak_ptr<int> alive = alive_;
        closeTimer_.reset();
        platform::runtime().after(delay, [this, alive] {
          if (alive.expired() || !waitRecord_) return;
          closeTimer_ = platform::runtime().scheduleTimer({kPollInterval, true, 0.005, platform::RunLoopMode::Common},
                                                          [this, alive](platform::Timer&) {
                                                            if (!alive.expired()) pollPreviewClose();
                                                          });
          pollPreviewClose();
        });
      }
      return;
    }
  }
  fadeKeptPicture();
}

void DWPreviewPanelController::fadeKeptPicture() {
  if (!waitRecord_) return;
  const PreviewCloseWaitRecord r = *waitRecord_;
  stopCloseWait();
  if (!isVisible() || fadeOut_->isAnimating()) return;
  // The picture stays at least 0.15 s after the activation and 0.1 s after the window settled.
  const double now = platform::runtime().uptime();
  double t = 0.15 - (now - r.startDate);
  if (r.executeDate) t = std::max(t, 0.1 - (now - *r.executeDate));
  const auto fade = [this] {
    fadeIn_->stopAnimation();
    if (panel_->alphaValue() < 0.1) closePanel();
    else fadeOutFromAlpha(kDirectFade);
  };
  if (t > 0) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(t, [this, alive, fade] {
      if (alive.expired() || !isVisible() || model_.runningHotKeyCycleWindows.load()) return;
      fade();
    });
    return;
  }
  fade();
}

void DWPreviewPanelController::stopCloseWait() {
  if (closeTimer_) closeTimer_->invalidate();
  closeTimer_.reset();
  waitRecord_.reset();
}

void DWPreviewPanelController::overlayWillClose() {
  if (!isVisible()) return;
  // The kept picture fades by itself and may be clicked away.
  if (view_->fadeOutFlag) panel_->setIgnoresMouseEvents(false);
  else closePanel();
}

void DWPreviewPanelController::closePanel() {
  if (!panel_) return;
  fadeIn_->stopAnimation();
  fadeOut_->stopAnimation();
  if (move_) move_->stopAnimation();
  move_.reset();
  panel_->orderOut();
  view_->windowNumber = 0;
  view_->updatePreviewImage(QImage(), false, false);
  if (view_->fadeOutFlag) {
    stopCloseWait();
    view_->fadeOutFlag = false;
  }
}

}  // namespace desktop_windows
