#include "features/window_operation/snap/snap_bar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/operations/operation_catalogue.h"
#include "features/window_operation/icons/operation_icons.h"
#include "features/window_operation/snap/snap_preview.h"
#include "platform/platform.h"
#include "ui/layer_view.h"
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
  tooltip_ = std::make_unique<ui::MyPanel5>(Rect(0, 0, 50, 20),
                                            ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  tooltip_->setObjectName("windowOperationWindowSnapBarTooltipPanel");
  tooltip_->setLevel(ui::kFloatingWindowLevel);
  tooltip_->setIgnoresMouseEvents(true);
  tooltip_->setHasShadow(false);
  tooltip_->setHidesOnDeactivate(false);
  tooltipView_ = new ui::LayerView(tooltip_.get());
  ui::Layer& root = tooltipView_->rootLayer();
  root.setCornerRadius(5);
  root.setBackgroundColor(QColor(250, 250, 252));
  root.setBorder(QColor(160, 160, 168), 1);
  auto title = ui::Layer::make(ui::LayerKind::Text, "title");
  title->setTextColor(QColor(20, 20, 24));
  title->setAlignment(Qt::AlignCenter);
  root.addSublayer(title);
}

SnapBarPanel::~SnapBarPanel() { stopTimers(); }

void SnapBarPanel::setAlpha(double alpha) {
  panel_->setAlphaValue(alpha);
  if (tooltip_->isVisible()) tooltip_->setAlphaValue(alpha);
}

bool SnapBarPanel::tooltipVisible() const { return tooltip_->isVisible(); }
Rect SnapBarPanel::tooltipFrame() const { return tooltip_->frame(); }

void SnapBarPanel::setTooltip(const QString& text) {
  tooltipText_ = text;
  if (text.isEmpty() || !panel_->isVisible()) {
    if (tooltip_->isVisible()) tooltip_->orderOut();
    return;
  }
  ui::Layer* title = tooltipView_->rootLayer().find("title");
  if (title) title->setText(text);
  placeTooltip();
}

void SnapBarPanel::placeTooltip() {
  const int index = view_->selectedIndex();
  if (tooltipText_.isEmpty() || index < 0 || index >= static_cast<int>(layout_.entries.size())) {
    if (tooltip_->isVisible()) tooltip_->orderOut();
    return;
  }
  ui::Layer* title = tooltipView_->rootLayer().find("title");
  const QFontMetricsF metrics(title ? title->font() : QFont());
  const double w = std::ceil(metrics.horizontalAdvance(tooltipText_)) + 16, h = std::ceil(metrics.height()) + 12;
  // The selected item in screen coordinates, then the tooltip beside it away from the edge.
  const Rect& bar = layout_.panelRect;
  const Rect& item = layout_.entries[static_cast<std::size_t>(index)].frame;
  const Rect at(bar.origin.x + item.origin.x, bar.origin.y + bar.size.height - item.origin.y - item.size.height,
                item.size.width, item.size.height);
  const Rect& s = layout_.screenRect;
  Rect frame(0, 0, w, h);
  if (layout_.horizontal) {
    frame.origin.x = std::round(at.origin.x + at.size.width / 2 - w / 2);
    const bool atTop = bar.origin.y + bar.size.height / 2 > s.origin.y + s.size.height / 2;
    frame.origin.y = atTop ? bar.origin.y - 4 - h : bar.origin.y + bar.size.height + 4;
  } else {
    const bool atLeft = bar.origin.x + bar.size.width / 2 < s.origin.x + s.size.width / 2;
    frame.origin.x = atLeft ? bar.origin.x + bar.size.width + 4 : bar.origin.x - 4 - w;
    frame.origin.y = std::round(at.origin.y + at.size.height / 2 - h / 2);
  }
  frame.origin.x = std::clamp(frame.origin.x, s.origin.x, s.origin.x + s.size.width - w);
  tooltip_->setFrame(frame);
  tooltipView_->setGeometry(tooltip_->rect());
  if (title) title->setFrame(QRectF(0, 0, w, h));
  tooltip_->setAlphaValue(panel_->alphaValue());
  if (!tooltip_->isVisible()) snapOrderFrontAtFrame(*tooltip_);
}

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
    setAlpha(std::min(1.0, v));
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
    setAlpha(fadeFrom_ * (1 - v));
  });
}

void SnapBarPanel::close() {
  stopTimers();
  code_ = 0;
  modifierType_ = -1;
  if (panel_->isVisible()) panel_->orderOut();
  if (tooltip_->isVisible()) tooltip_->orderOut();
}

}  // namespace WindowOperation
