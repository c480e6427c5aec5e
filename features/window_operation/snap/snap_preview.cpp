#include "features/window_operation/snap/snap_preview.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/system/system_version.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/panels.h"
#include "ui/snap_preview_view.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;

namespace {

constexpr double kFadeInRate = 4.0;  // alpha progress per second: a whole fade-in takes 0.25 s
constexpr double kDragFadeOut = 0.15;
constexpr double kReleaseFadeOut = 0.25;

double floorF(double v) { return std::floor(static_cast<float>(v)); }
double ceilF(double v) { return std::ceil(static_cast<float>(v)); }

// Every edge to the nearest whole point.
Rect integralNearest(const Rect& r) {
  const double x0 = std::round(r.origin.x), y0 = std::round(r.origin.y);
  const double x1 = std::round(r.origin.x + r.size.width), y1 = std::round(r.origin.y + r.size.height);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect clampInto(Rect s, const Rect& a) {
  if (a.origin.x > s.origin.x) {
    s.origin.x = a.origin.x;
  } else if (s.origin.x + s.size.width > a.origin.x + a.size.width) {
    s.origin.x = a.origin.x + a.size.width - s.size.width;
  }
  if (a.origin.y > s.origin.y) {
    s.origin.y = a.origin.y;
  } else if (s.origin.y + s.size.height > a.origin.y + a.size.height) {
    s.origin.y = a.origin.y + a.size.height - s.size.height;
  }
  return s;
}

bool isTopOrBottomCode(int code) {
  return code == 3 || code == 4 || (code >= 9 && code <= 12) || (code >= 32 && code <= 37);
}
bool isLeftOrRightCode(int code) {
  return code == 1 || code == 2 || (code >= 13 && code <= 16) || (code >= 38 && code <= 43);
}

}  // namespace

double snapEaseOut(double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  return p * (2 - p);
}

double snapEaseOutProgress(double value) {
  const double v = std::clamp(value, 0.0, 1.0);
  return 1 - std::sqrt(1 - v);
}

Rect snapPreviewStartFrame(const Rect& end, const Rect& window, const Rect& area, Point pointer, int code,
                           double minSide) {
  Rect s = platform::rectIsEmpty(window) ? Rect() : platform::rectIntersection(window, area);
  const double minW = std::min(end.size.width, minSide), minH = std::min(end.size.height, minSide);
  if (minW > s.size.width) {
    s.size.width = minW;
    s.origin.x = floorF(pointer.x - s.size.width / 2);
  }
  if (minH > s.size.height) {
    s.size.height = minH;
    s.origin.y = ceilF(pointer.y - s.size.height / 2);
  }
  auto centreX = [&] { s.origin.x = floorF(pointer.x - s.size.width / 2); };
  auto centreY = [&] { s.origin.y = ceilF(pointer.y - s.size.height / 2); };
  auto holdX = [&] {
    if (s.origin.x > pointer.x) {
      s.origin.x = floorF(pointer.x);
    } else if (s.origin.x + s.size.width < pointer.x) {
      s.origin.x = ceilF(pointer.x - s.size.width);
    }
  };
  auto holdY = [&] {
    if (s.origin.y > pointer.y) {
      s.origin.y = floorF(pointer.y);
    } else if (s.origin.y + s.size.height < pointer.y) {
      s.origin.y = ceilF(pointer.y - s.size.height);
    }
  };
  if (isTopOrBottomCode(code)) {
    centreY();
    holdX();
  } else if (isLeftOrRightCode(code)) {
    centreX();
    holdY();
  } else {
    centreX();
    centreY();
  }
  s = clampInto(s, area);
  if (!platform::rectIsEmpty(window) && !platform::rectIntersectsRect(s, window)) {
    s.size = platform::Size{minW, minH};
    centreX();
    centreY();
    s = clampInto(s, area);
  }
  return s;
}

void snapOrderFrontAtFrame(ui::Panel& panel) {
  const bool mapping = !panel.isVisible();
  panel.orderFrontRegardless();
  if (!mapping) return;
  // A request for the same frame would be dropped as no change: a point aside first, then back.
  const Rect frame = panel.frame();
  panel.setFrame(Rect(frame.origin.x + 1, frame.origin.y, frame.size.width, frame.size.height));
  panel.setFrame(frame);
}

double snapPreviewGlideDuration(const Rect& from, const Rect& to) {
  const double moves[4] = {std::fabs(to.origin.x - from.origin.x), std::fabs(to.origin.y - from.origin.y),
                           std::fabs(to.origin.x + to.size.width - from.origin.x - from.size.width),
                           std::fabs(to.origin.y + to.size.height - from.origin.y - from.size.height)};
  return 0.2 * *std::max_element(std::begin(moves), std::end(moves)) / 150.0;
}

SnapPreviewPanel::SnapPreviewPanel()
    : panel_(std::make_unique<ui::MyPanel6>(Rect(0, 0, 100, 100),
                                            ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel)) {
  panel_->setObjectName("windowOperationWindowSnapPanel");
  panel_->setLevel(ui::kFloatingWindowLevel);
  panel_->setIgnoresMouseEvents(true);
  panel_->setHasShadow(false);
  panel_->setHidesOnDeactivate(false);
  panel_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorTransient |
                                ui::kCollectionBehaviorIgnoresCycle | ui::kCollectionBehaviorFullScreenAuxiliary);
  view_ = new ui::SnapPreviewView(panel_.get());
  view_->setGeometry(panel_->rect());
}

SnapPreviewPanel::~SnapPreviewPanel() {
  stopAnimation();
  stopFade();
}

bool SnapPreviewPanel::isVisible() const { return panel_->isVisible(); }
double SnapPreviewPanel::alpha() const { return panel_->alphaValue(); }
Rect SnapPreviewPanel::frame() const { return panel_->frame(); }

void SnapPreviewPanel::stopAnimation() {
  if (animation_) animation_->invalidate();
  animation_.reset();
}

void SnapPreviewPanel::stopFade() {
  if (fade_) fade_->invalidate();
  fade_.reset();
}

void SnapPreviewPanel::setPanelFrame(const Rect& frame) {
  if (panel_->frame() == frame) return;
  panel_->setFrame(frame);
  view_->setGeometry(panel_->rect());
  // Without translucency only the outline band is kept, so the desktop beneath stays visible.
  panel_->setOutlineMask(shaped_ ? ui::SnapPreviewView::outlineRegion(panel_->size()) : QRegion());
}

void SnapPreviewPanel::show(const Target& t) {
  stopAnimation();
  if (platform::rectIsEmpty(t.end)) {
    fadeOut(false);
    return;
  }
  stopFade();
  const bool visible = panel_->isVisible();
  double a = panel_->alphaValue();
  if (!visible) {
    view_->setDarkAppearance(platform::uiServices().appearance().dark);
    const bool shaped = !platform::uiServices().translucentWindowsAvailable();
    if (shaped != shaped_) {
      shaped_ = shaped;
      view_->setOutlineOnly(shaped);
      if (!shaped) panel_->setOutlineMask(QRegion());
    }
  }
  Rect start;
  if (t.previousCode != 0 && visible && a >= 0.1) {
    start = panel_->frame();
  } else {
    panel_->setAlphaValue(0);
    a = 0;
    start = t.startAtEnd ? t.end
                         : snapPreviewStartFrame(t.end, t.window, t.area, t.pointer, t.code, MyMethod::windowMinSize());
  }
  view_->setResizable(t.resizable);
  view_->setType(t.type, visible);
  view_->setFitMask(t.fitMask, visible);
  view_->setAssistType(t.assistType);
  view_->setEndRect(t.end, t.margin, a >= 0.8);
  view_->setLabel(t.label);
  setPanelFrame(start);
  view_->updateAssistIconFrame(!visible || MyMethod::rectsNearlyEqual(start, t.end, 1.0, 1.0) ? 1.0 : 0.0, start);
  if (!visible) snapOrderFrontAtFrame(*panel_);
  const double rate = t.refreshRate > 0 ? t.refreshRate : 60;
  interval_ = 1.0 / rate;
  if (MyMethod::rectsNearlyEqual(start, t.end, 1.0, 1.0) && a >= 1.0) {
    setPanelFrame(t.end);
    return;
  }
  glide_.date = platform::runtime().uptime();
  glide_.duration = static_cast<float>(snapPreviewGlideDuration(start, t.end));
  glide_.start = start;
  glide_.end = t.end;
  glide_.startAlphaProgress = static_cast<float>(snapEaseOutProgress(a));
  platform::TimerOptions o;
  o.interval = interval_;
  o.tolerance = 0.2 * interval_;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  animation_ = platform::runtime().scheduleTimer(o, [this](platform::Timer&) { tick(); });
}

void SnapPreviewPanel::tick() {
  if (!panel_->isVisible()) {
    stopAnimation();
    return;
  }
  const double t = platform::runtime().uptime() - glide_.date;
  bool alphaDone = true;
  if (panel_->alphaValue() < 1.0) {
    const double v = snapEaseOut(static_cast<float>(glide_.startAlphaProgress + kFadeInRate * t));
    panel_->setAlphaValue(std::min(1.0, v));
    alphaDone = v >= 1.0;
  }
  Rect frame = glide_.end;
  bool frameDone = true;
  if (glide_.duration > 0) {
    const double p = std::max(0.0, t / glide_.duration);
    if (p < 1) {
      const double v = snapEaseOut(p);
      const Rect& s = glide_.start;
      const Rect& e = glide_.end;
      frame = integralNearest(
          Rect(s.origin.x + (e.origin.x - s.origin.x) * v, s.origin.y + (e.origin.y - s.origin.y) * v,
               s.size.width + (e.size.width - s.size.width) * v, s.size.height + (e.size.height - s.size.height) * v));
      frameDone = frame == glide_.end;
      setPanelFrame(frame);
      view_->updateAssistIconFrame(v, frame);
    }
  }
  setPanelFrame(frame);
  if (frameDone) view_->updateAssistIconFrame(1.0, frame);
  if (alphaDone && frameDone) stopAnimation();
}

void SnapPreviewPanel::fadeOut(bool release) {
  stopAnimation();
  if (!panel_->isVisible() || fade_) return;
  const double a = panel_->alphaValue();
  if (a < 0.1) {
    // Nearly gone already: it goes at once.
    close();
    return;
  }
  fadeState_.date = platform::runtime().uptime();
  fadeState_.duration = release ? kReleaseFadeOut : kDragFadeOut;
  fadeState_.startProgress = snapEaseOutProgress(1 - a);
  platform::TimerOptions o;
  o.interval = interval_;
  o.tolerance = 0.2 * interval_;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  fade_ = platform::runtime().scheduleTimer(o, [this](platform::Timer&) { fadeTick(); });
}

void SnapPreviewPanel::fadeTick() {
  const double t = platform::runtime().uptime() - fadeState_.date;
  const double v = snapEaseOut(fadeState_.startProgress + t / fadeState_.duration);
  if (v >= 1.0 || !panel_->isVisible()) {
    close();
    return;
  }
  panel_->setAlphaValue(1 - v);
}

void SnapPreviewPanel::close() {
  stopAnimation();
  stopFade();
  if (panel_->isVisible()) panel_->orderOut();
  // The next showing starts clean: no strokes, and its first assist icon shows without gliding.
  view_->setFitMask(0, false);
  view_->setAssistType(0);
  view_->setAssistType(0);
}

}  // namespace WindowOperation
