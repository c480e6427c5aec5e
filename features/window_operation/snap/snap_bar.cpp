#include "features/window_operation/snap/snap_bar.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/operations/operation_catalogue.h"
#include "core/system/system_version.h"
#include "features/window_operation/icons/operation_icons.h"
#include "features/window_operation/snap/snap_preview.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "ui/panels.h"
#include "ui/snap_bar_tooltip_view.h"
#include "ui/snap_bar_view.h"

namespace WindowOperation {

using platform::Point;
using platform::Rect;

namespace {

constexpr double kSnapBarFade = 0.15;
constexpr std::int64_t kSnapBarPresetBase = 10000000;

// The bare display outline, the start of every drawn bar icon.
QImage snapBarOutline() {
  QImage icon(kOperationIconWidth * 2, kOperationIconHeight * 2, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  icon.setDevicePixelRatio(2);
  QPainter p(&icon);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(QRectF(0.5, 0.5, kOperationIconWidth - 1, kOperationIconHeight - 1));
  p.end();
  return icon;
}

// The preset item with that "presetAllID" and a title, or null.
const platform::PlistValue* snapBarPreset(const platform::PlistArray& presets, std::int64_t id) {
  for (const platform::PlistValue& item : presets) {
    if (item["presetAllID"].toInt() != id) continue;
    return item["title"].toString().empty() ? nullptr : &item;
  }
  return nullptr;
}

}  // namespace

QImage snapBarItemIcon(std::int64_t tag) {
  if (tag > kSnapBarPresetBase) {
    // A preset: a window drawn free-standing inside the display, its title bar marked.
    QImage icon = snapBarOutline();
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(6, 4, 12, 2));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6.5, 4.5, 11, 7));
    return icon;
  }
  if (tag > 0) {
    const std::int64_t number = MyMethod::windowOperationResizeRepositionNumberForTag(tag);
    QImage icon = drawOperationIcon(static_cast<std::uint64_t>(std::max<std::int64_t>(0, number)), 2);
    if (!icon.isNull()) return icon;
  }
  // The placeholder, and operations whose place cannot be drawn: the display outline.
  return snapBarOutline();
}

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
  setTooltipEnabled(true, true, true);
}

SnapBarPanel::~SnapBarPanel() { stopTimers(); }

void SnapBarPanel::setTooltipEnabled(bool enabled, bool fitIcons, bool assistIcons) {
  tooltipEnabled_ = enabled;
  if (!enabled) {
    tooltipView_ = nullptr;
    tooltip_.reset();
    return;
  }
  if (!tooltip_) {
    tooltip_ = std::make_unique<ui::MyPanel5>(Rect(0, 0, 50, 50),
                                              ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
    tooltip_->setObjectName("windowOperationWindowSnapBarTooltipPanel");
    tooltip_->setLevel(ui::kFloatingWindowLevel);
    tooltip_->setIgnoresMouseEvents(true);
    tooltip_->setHasShadow(false);
    tooltip_->setHidesOnDeactivate(false);
    tooltip_->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces);
    tooltipView_ = new ui::SnapBarTooltipView(tooltip_.get());
  }
  tooltipView_->setShowsFitIcon(fitIcons);
  tooltipView_->setShowsAssistIcon(assistIcons);
}

void SnapBarPanel::setAlpha(double alpha) {
  panel_->setAlphaValue(alpha);
  if (tooltip_ && tooltip_->isVisible()) tooltip_->setAlphaValue(alpha);
}

bool SnapBarPanel::tooltipVisible() const { return tooltip_ && tooltip_->isVisible(); }
Rect SnapBarPanel::tooltipFrame() const { return tooltip_ ? tooltip_->frame() : Rect(); }

void SnapBarPanel::setTooltip(const QString& text, int fitMask, int assistType) {
  tooltipText_ = text;
  if (!tooltip_) return;
  if (text.isEmpty() || !panel_->isVisible() || fadeOut_) {
    if (tooltip_->isVisible()) tooltip_->orderOut();
    return;
  }
  tooltipView_->initialize(text, fitMask, assistType);
  placeTooltip();
}

void SnapBarPanel::placeTooltip() {
  if (!tooltip_) return;
  const QSizeF size = tooltipView_->panelSize();
  const Rect frame = model_.tooltipRect(platform::Size{size.width(), size.height()});
  if (tooltipText_.isEmpty() || platform::rectIsEmpty(frame)) {
    if (tooltip_->isVisible()) tooltip_->orderOut();
    return;
  }
  tooltip_->setFrame(frame);
  tooltipView_->setGeometry(tooltip_->rect());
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
  return panel_->isVisible() && !fadeOut_ && code == model_.code() && modifierType == modifierType_ &&
         model_.screenRect() == screen;
}

void SnapBarPanel::applySelection() {
  view_->setSelectedIndex(model_.selectedIndex());
  if (tooltip_ && tooltip_->isVisible()) placeTooltip();
}

void SnapBarPanel::show(const SnapBarShowing& s) {
  const bool wasVisible = panel_->isVisible() && !fadeOut_;
  const bool inPlace = wasVisible && s.code == model_.code() && model_.screenRect() == s.screen;
  stopTimers();
  modifierType_ = s.modifierType;
  showsMouseBar_ = s.showsMouseBar;
  SnapBarLayoutInput in;
  in.code = s.code;
  in.list = s.list;
  in.screen = s.screen;
  in.cornerLength = s.cornerLength;
  in.pointer = s.pointer;
  in.initial = !inPlace;
  in.timestamp = s.timestamp;
  in.layoutValue = s.layoutValue;
  in.mergeSame = s.mergeSame;
  in.previousPanel = model_.panelRect();
  in.systemVersion = MyMethod::systemVersion();
  const platform::PlistArray& presets = s.presets;
  in.hasItem = [&presets](std::int64_t v) {
    if (v > kSnapBarPresetBase) return snapBarPreset(presets, v - kSnapBarPresetBase) != nullptr;
    return v >= 101 && v <= 206;
  };
  model_.layout(in);
  if (platform::rectIsEmpty(model_.panelRect())) {
    close();
    return;
  }
  // The desktop's look as it is now: light or dark, with or without high contrast.
  const platform::Appearance look = platform::uiServices().appearance();
  view_->setAppearance(look.dark, look.highContrast);
  if (tooltipView_) tooltipView_->setDarkAppearance(look.dark);
  std::vector<ui::SnapBarView::Item> items;
  for (const SnapBarEntry& e : model_.items()) {
    items.push_back(ui::SnapBarView::Item{
        snapBarItemIcon(e.tag), QRectF(e.frame.origin.x, e.frame.origin.y, e.frame.size.width, e.frame.size.height)});
  }
  std::vector<QRectF> lines;
  for (const Rect& r : model_.separators()) lines.emplace_back(r.origin.x, r.origin.y, r.size.width, r.size.height);
  panel_->setFrame(model_.panelRect());
  view_->setGeometry(panel_->rect());
  view_->setItems(items, lines);
  view_->setRoundedCorners(snapBarRoundedCorners(s.code));
  view_->setMouseBar(std::nullopt);
  if (showsMouseBar_) {
    if (const auto bar = model_.mouseBarFrame(s.pointer)) {
      view_->setMouseBar(QRectF(bar->origin.x, bar->origin.y, bar->size.width, bar->size.height));
    }
  }
  view_->setSelectedIndex(model_.selectedIndex());
  if (wasVisible || !s.fresh) {
    panel_->setAlphaValue(1);
    if (!panel_->isVisible()) snapOrderFrontAtFrame(*panel_);
    return;
  }
  // Fading in on a fresh target, the first step a little later on a fast display.
  panel_->setAlphaValue(0);
  snapOrderFrontAtFrame(*panel_);
  const double interval = 1.0 / (s.refreshRate > 0 ? s.refreshRate : 60);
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

int SnapBarPanel::codeUnder(Point pointer, int modifierType, const Rect& screen) const {
  if (!panel_->isVisible() || fadeOut_ || model_.code() == 0) return 0;
  if (modifierType != modifierType_ || !(model_.screenRect() == screen)) return 0;
  const Rect& r = model_.panelRect();
  const bool over = pointer.x >= r.origin.x && pointer.x <= r.origin.x + r.size.width && pointer.y >= r.origin.y &&
                    pointer.y <= r.origin.y + r.size.height;
  return over ? model_.code() : 0;
}

bool SnapBarPanel::inValidArea(Point pointer) const {
  if (!panel_->isVisible()) return false;
  const Rect& v = model_.validRect();
  return !platform::rectIsEmpty(v) && pointer.x >= v.origin.x && pointer.x <= v.origin.x + v.size.width &&
         pointer.y >= v.origin.y && pointer.y <= v.origin.y + v.size.height;
}

bool SnapBarPanel::follow(Point pointer, bool valid, const std::optional<SnapBarPointerEvent>& event) {
  const bool changed = model_.updateSelectedItem(pointer, valid, event, platform::runtime().uptime());
  if (changed) applySelection();
  return changed;
}

std::int64_t SnapBarPanel::selectedTag() const { return std::max<std::int64_t>(0, model_.selectedTag()); }

void SnapBarPanel::keep() {
  if (!fadeOut_) return;
  fadeOut_->invalidate();
  fadeOut_.reset();
}

void SnapBarPanel::makeOpaque() {
  if (!panel_->isVisible()) return;
  stopTimers();
  setAlpha(1);
}

void SnapBarPanel::setShowsMouseBar(bool on) {
  if (on == showsMouseBar_) return;
  showsMouseBar_ = on;
  if (!on) view_->setMouseBar(std::nullopt);
}

void SnapBarPanel::stepEnd(int code, Point pointer, bool modifiersClose) {
  if (!panel_->isVisible() || fadeOut_) return;
  auto moveMouseBar = [this, pointer] {
    if (!showsMouseBar_) return;
    if (const auto bar = model_.mouseBarFrame(pointer)) {
      view_->setMouseBar(QRectF(bar->origin.x, bar->origin.y, bar->size.width, bar->size.height));
    }
  };
  if (code != 0) {
    moveMouseBar();
    return;
  }
  if (modifiersClose) {
    fadeOut();
    return;
  }
  const double a = model_.panelAlpha(pointer);
  if (a <= 0) {
    close();
    return;
  }
  if (fadeIn_) {
    fadeIn_->invalidate();
    fadeIn_.reset();
  }
  setAlpha(a);
  moveMouseBar();
}

void SnapBarPanel::fadeOut() {
  if (!panel_->isVisible() || fadeOut_) return;
  const double a = panel_->alphaValue();
  // Nothing to fade: nearly transparent, or held part-way by the pointer's distance.
  if (a < 0.1 || (a < 1.0 && !fadeIn_)) {
    close();
    return;
  }
  if (fadeIn_) {
    fadeIn_->invalidate();
    fadeIn_.reset();
  }
  // A tooltip at another opacity does not fade with the bar.
  if (tooltip_ && tooltip_->isVisible() && tooltip_->alphaValue() != a) tooltip_->orderOut();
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
  modifierType_ = -1;
  if (panel_->isVisible()) panel_->orderOut();
  if (tooltip_ && tooltip_->isVisible()) tooltip_->orderOut();
}

}  // namespace WindowOperation
