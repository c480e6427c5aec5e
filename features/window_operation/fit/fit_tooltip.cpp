#include "features/window_operation/fit/fit_tooltip.h"

#include <algorithm>

#include "core/displays/coordinate_flips.h"
#include "core/system/system_version.h"
#include "ui/my_stroke_line_view.h"

namespace WindowOperation {

using platform::Rect;

namespace {

constexpr double kFitTooltipShown = 1.8;
constexpr double kFitTooltipFade = 0.2;
constexpr double kFitTooltipStrokeInset = 4.0;
constexpr double kFitTooltipCloseRunLoopPass = 0.01;

// The bar's stroke view, kept 4 pt inside the panel on every side.
ui::MyStrokeLineView* fitTooltipStroke(ui::Panel& panel) { return panel.findChild<ui::MyStrokeLineView*>(); }

}  // namespace

FitTooltip::FitTooltip(double inset) : inset_(inset) { updateWindowOperationFitTooltip(); }

FitTooltip::~FitTooltip() { stopTimers(); }

std::unique_ptr<ui::Panel> FitTooltip::makePanel(bool outline) const {
  auto panel = std::make_unique<ui::MyPanel3>(Rect(0, 0, 12, 12), ui::kWindowStyleMaskNonactivatingPanel);
  panel->setHasShadow(false);
  panel->setHidesOnDeactivate(false);
  panel->setIgnoresMouseEvents(true);
  // A translucent material under the bar.
  panel->setBackgroundColor(QColor(236, 236, 236, 200));
  auto* stroke = new ui::MyStrokeLineView(QRect(4, 4, 4, 4), panel.get());
  stroke->setStrokeRadius(2.0);
  stroke->setStrokeColor(Qt::black);
  // Stronger with Increase Contrast on, as the system's own outlines are.
  stroke->setStrokeAlpha(MyMethod::increaseContrastEnabled() ? 1.0 : 0.5);
  stroke->setBorderWidth(outline ? 1.0 : 0.0);
  return panel;
}

void FitTooltip::updateWindowOperationFitTooltip() {
  if (setting_ == 0) {
    for (auto& p : outline_) p.reset();
    for (auto& p : edge_) p.reset();
    return;
  }
  for (auto& p : outline_) {
    if (!p) p = makePanel(true);
  }
  if (setting_ == 1) {
    for (auto& p : edge_) {
      if (!p) p = makePanel(false);
    }
  } else {
    for (auto& p : edge_) p.reset();
  }
}

void FitTooltip::setShowSetting(int value) {
  if (value == setting_) return;
  setting_ = value;
  state_ = FitTooltipState{};
  for (auto& p : outline_) {
    if (p && p->isVisiblePanel()) p->orderOut();
  }
  for (auto& p : edge_) {
    if (p && p->isVisiblePanel()) p->orderOut();
  }
  stopTimers();
  updateWindowOperationFitTooltip();
}

bool FitTooltip::anyVisible() const {
  const auto visible = [](const std::unique_ptr<ui::Panel>& p) { return p && p->isVisiblePanel(); };
  return std::any_of(outline_.begin(), outline_.end(), visible) || std::any_of(edge_.begin(), edge_.end(), visible);
}

void FitTooltip::stopTimers() {
  // A timer may be stopped from its own callback: keep it alive until the next show.
  if (timer_) {
    timer_->invalidate();
    retired_.push_back(std::move(timer_));
    timer_.reset();
  }
  // A fade may end here from its own step; it allows that.
  fade_.reset();
}

void FitTooltip::placeBar(ui::Panel& panel, const Rect& topLeftRect, int level) {
  panel.setLevel(level);
  panel.setFrame(MyMethod::convertRectFlipped(topLeftRect));
  if (auto* stroke = fitTooltipStroke(panel)) {
    const int w = std::max(0, static_cast<int>(topLeftRect.size.width - 2 * kFitTooltipStrokeInset));
    const int h = std::max(0, static_cast<int>(topLeftRect.size.height - 2 * kFitTooltipStrokeInset));
    stroke->setGeometry(static_cast<int>(kFitTooltipStrokeInset), static_cast<int>(kFitTooltipStrokeInset), w, h);
    stroke->display();
  }
  panel.setAlphaValue(1.0);
  // The window server gives no way to order our panel directly above another application's window;
  // at the neighbour's level it lies at the front of that level.
  panel.orderFront();
}

void FitTooltip::show(const Rect& fitted, const Rect& visibleFrame, int windowLevel) {
  if (platform::rectIsEmpty(state_.rect) || !outline_[0]) return;
  stopTimers();
  retired_.clear();
  state_.rect = fitTooltipRectInFrame(state_.rect, visibleFrame);
  placeBar(*outline_[0], state_.rect, state_.layer);
  if (!platform::rectIsEmpty(state_.rect2) && outline_[1]) {
    state_.rect2 = fitTooltipRectInFrame(state_.rect2, visibleFrame);
    placeBar(*outline_[1], state_.rect2, state_.layer2);
  }
  if (fitted.size.width >= inset_ && fitted.size.height >= inset_) {
    const Rect r(fitted.origin.x + inset_, fitted.origin.y + inset_, fitted.size.width - 2 * inset_,
                 fitted.size.height - 2 * inset_);
    const Rect strips[2] = {resizeRepositionWindowFitTooltipEdgeRect(r, state_.edge, state_.edge2),
                            resizeRepositionWindowFitTooltipEdgeRect(r, state_.edge2, state_.edge)};
    for (int i = 0; i < 2; ++i) {
      const Rect& s = strips[i];
      if (s.size.width >= 12 && s.size.height >= 12 && edge_[static_cast<std::size_t>(i)]) {
        placeBar(*edge_[static_cast<std::size_t>(i)], s, windowLevel);
      }
    }
  }
  platform::TimerOptions once;
  once.interval = kFitTooltipShown;
  once.mode = platform::RunLoopMode::Common;
  timer_ = platform::runtime().scheduleTimer(once, [this](platform::Timer&) {
    if (!outline_[0]) return;
    if (outline_[0]->isVisiblePanel()) {
      fadeOut();
    } else if (anyVisible()) {
      close();
    }
  });
}

void FitTooltip::fadeOut() {
  std::vector<QPointer<ui::Panel>> shown;
  for (const auto* panels : {&outline_, &edge_})
    for (const auto& p : *panels)
      if (p && p->isVisiblePanel()) shown.emplace_back(p.get());
  fade_ = std::make_unique<PanelFadeOut>(std::move(shown));
  fade_->setDuration(kFitTooltipFade);
  fade_->setDidEnd([this](PanelFadeOut*) { close(); });
  fade_->startAnimation();
}

void FitTooltip::close() {
  stopTimers();
  state_ = FitTooltipState{};
  for (auto& p : outline_) {
    if (p && p->isVisiblePanel()) p->orderOut();
  }
  for (auto& p : edge_) {
    if (p && p->isVisiblePanel()) p->orderOut();
  }
}

void FitTooltip::closeWindowOperationFitTooltip() {
  ui::Panel* main = outline_[0].get();
  if (!main) return;
  if (main->isVisiblePanel()) {
    close();
    platform::runtime().runFor(kFitTooltipCloseRunLoopPass);
  } else if (anyVisible()) {
    close();
  }
}

}  // namespace WindowOperation
