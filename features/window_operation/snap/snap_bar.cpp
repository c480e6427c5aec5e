#include "features/window_operation/snap/snap_bar.h"

#include <QPainter>
#include <algorithm>

#include "core/operations/operation_catalogue.h"
#include "features/window_operation/icons/operation_icons.h"
#include "features/window_operation/snap/snap_preview.h"
#include "platform/platform.h"
#include "ui/panels.h"
#include "ui/snap_bar_view.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;

namespace {

constexpr double kSnapBarFade = 0.15;

// An operation's icon; one whose operation has no place to draw shows the bare display outline.
QImage snapBarIcon(std::int64_t tag) {
  const std::int64_t number = MyMethod::windowOperationResizeRepositionNumberForTag(tag);
  QImage icon = drawOperationIcon(static_cast<std::uint64_t>(std::max<std::int64_t>(0, number)), 2);
  if (!icon.isNull()) return icon;
  icon = QImage(kOperationIconWidth * 2, kOperationIconHeight * 2, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  icon.setDevicePixelRatio(2);
  QPainter p(&icon);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(QRectF(0.5, 0.5, kOperationIconWidth - 1, kOperationIconHeight - 1));
  return icon;
}

}  // namespace

SnapBarPanel::SnapBarPanel()
    : panel_(std::make_unique<ui::MyPanel5>(Rect(0, 0, 50, 50),
                                            ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel)) {
  panel_->setObjectName("windowOperationWindowSnapBarPanel");
  panel_->setLevel(ui::kFloatingWindowLevel);
  panel_->setIgnoresMouseEvents(true);
  panel_->setHasShadow(false);
  panel_->setHidesOnDeactivate(false);
  panel_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorTransient |
                                ui::kCollectionBehaviorIgnoresCycle | ui::kCollectionBehaviorFullScreenAuxiliary);
  view_ = new ui::SnapBarView(panel_.get());
}

SnapBarPanel::~SnapBarPanel() { stopTimers(); }

void SnapBarPanel::stopTimers() {
  if (fadeIn_) fadeIn_->invalidate();
  if (fadeOut_) fadeOut_->invalidate();
  fadeIn_.reset();
  fadeOut_.reset();
}

bool SnapBarPanel::isVisible() const { return panel_->isVisible(); }
double SnapBarPanel::alpha() const { return panel_->alphaValue(); }

bool SnapBarPanel::showsFor(int code, int modifierType, const Rect& screen) const {
  return panel_->isVisible() && !fadeOut_ && code == code_ && modifierType == modifierType_ &&
         layout_.screenRect == screen;
}

void SnapBarPanel::show(int code, int modifierType, const std::vector<std::int64_t>& list, const Rect& screen,
                        Point pointer, bool fresh, double cornerLength, double refreshRate) {
  const bool wasVisible = panel_->isVisible() && !fadeOut_;
  stopTimers();
  code_ = code;
  modifierType_ = modifierType;
  layout_ = snapBarLayout(code, list, screen, cornerLength, pointer, [](std::int64_t tag) {
    return MyMethod::windowOperationResizeRepositionNumberForTag(tag) > 0;
  });
  if (platform::rectIsEmpty(layout_.panelRect)) {
    close();
    return;
  }
  std::vector<ui::SnapBarView::Item> items;
  for (const SnapBarEntry& e : layout_.entries) {
    items.push_back(
        ui::SnapBarView::Item{e.separator() ? QImage() : snapBarIcon(e.tag),
                              QRectF(e.frame.origin.x, e.frame.origin.y, e.frame.size.width, e.frame.size.height)});
  }
  panel_->setFrame(layout_.panelRect);
  view_->setGeometry(panel_->rect());
  view_->setItems(items);
  view_->setSelectedIndex(snapBarSelectedIndex(layout_, pointer));
  if (wasVisible || !fresh) {
    panel_->setAlphaValue(1);
    if (!panel_->isVisible()) snapOrderFrontAtFrame(*panel_);
    return;
  }
  // Fading in on a fresh target, the first step a little later on a fast display.
  panel_->setAlphaValue(0);
  snapOrderFrontAtFrame(*panel_);
  const double interval = 1.0 / (refreshRate > 0 ? refreshRate : 60);
  // The first step counts as one interval done.
  fadeDate_ = platform::runtime().uptime() + std::max(interval, 0.05) - 2 * interval;
  platform::TimerOptions o;
  o.interval = interval;
  o.tolerance = 0.2 * interval;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  fadeIn_ = platform::runtime().scheduleTimer(o, [this](platform::Timer& timer) {
    const double v = snapEaseOut((platform::runtime().uptime() - fadeDate_) / kSnapBarFade);
    panel_->setAlphaValue(std::min(1.0, v));
    if (v >= 1.0 || !panel_->isVisible()) {
      timer.invalidate();
      fadeIn_.reset();
    }
  });
}

int SnapBarPanel::codeUnder(Point pointer) const {
  if (!panel_->isVisible() || fadeOut_ || code_ == 0) return 0;
  constexpr double kSnapBarReach = 8;
  const Rect& r = layout_.panelRect;
  const bool over = pointer.x >= r.origin.x - kSnapBarReach && pointer.x <= r.origin.x + r.size.width + kSnapBarReach &&
                    pointer.y >= r.origin.y - kSnapBarReach && pointer.y <= r.origin.y + r.size.height + kSnapBarReach;
  return over ? code_ : 0;
}

bool SnapBarPanel::follow(Point pointer) {
  const int index = snapBarSelectedIndex(layout_, pointer);
  if (index == view_->selectedIndex()) return false;
  view_->setSelectedIndex(index);
  return true;
}

std::int64_t SnapBarPanel::selectedTag() const {
  const int index = view_->selectedIndex();
  if (index < 0 || index >= static_cast<int>(layout_.entries.size())) return 0;
  return std::max<std::int64_t>(0, layout_.entries[static_cast<std::size_t>(index)].tag);
}

void SnapBarPanel::fadeOut() {
  if (!panel_->isVisible() || fadeOut_) return;
  if (fadeIn_) {
    fadeIn_->invalidate();
    fadeIn_.reset();
  }
  const double a = panel_->alphaValue();
  if (a < 0.1) {
    close();
    return;
  }
  fadeFrom_ = a;
  fadeDate_ = platform::runtime().uptime();
  platform::TimerOptions o;
  o.interval = 1.0 / 60;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  fadeOut_ = platform::runtime().scheduleTimer(o, [this](platform::Timer&) {
    const double v = snapEaseOut((platform::runtime().uptime() - fadeDate_) / kSnapBarFade);
    if (v >= 1.0 || !panel_->isVisible()) {
      close();
      return;
    }
    panel_->setAlphaValue(fadeFrom_ * (1 - v));
  });
}

void SnapBarPanel::close() {
  stopTimers();
  code_ = 0;
  modifierType_ = -1;
  if (panel_->isVisible()) panel_->orderOut();
}

}  // namespace WindowOperation
