// adjust_windows_preview.cpp: see adjust_windows_preview.h.
#include "preferences/adjust_windows/adjust_windows_preview.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <cmath>
#include <optional>

#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/live_preview_host.h"
#include "settings/preference_spec.h"
#include "settings/stage_manager_margin.h"

namespace preferences {

using platform::Rect;

namespace {

// Between Qt's frames (y down from the primary display's top) and screen coordinates.
Rect previewFlipped(const Rect& r, double primaryHeight) {
  return Rect(r.origin.x, primaryHeight - r.origin.y - r.size.height, r.size.width, r.size.height);
}
Rect previewRectOf(const QRect& r) { return Rect(r.x(), r.y(), r.width(), r.height()); }

}  // namespace

// ---------------------------------------------------------------- the view

PAutoResizePanelView::PAutoResizePanelView(const QRect& frame, bool heightLayout, double dockWidth, double threshold,
                                           QWidget* parent)
    : QWidget(parent), heightLayout_(heightLayout), dockWidth_(dockWidth), threshold_(threshold) {
  setGeometry(frame);
  setAttribute(Qt::WA_TranslucentBackground);
  layoutBars();
}

void PAutoResizePanelView::setThreshold(double threshold) {
  if (threshold == threshold_) return;
  threshold_ = threshold;
  layoutBars();
}

void PAutoResizePanelView::layoutBars() {
  ++layoutPasses_;
  bars_ = autoResizeBarLayout(heightLayout_, Rect(0, 0, width(), height()), threshold_, dockWidth_);
  cutToBars();
  update();
}

void PAutoResizePanelView::cutToBars() {
  // Only the bars are there: clicks elsewhere reach what lies below, with or without a compositor.
  QRegion shape;
  for (const AutoResizeBar& b : bars_)
    for (const Rect* r : {&b.background, &b.minBackground, &b.maxBackground, &b.bar, &b.min, &b.max})
      shape += qtRect(*r);
  if (QWidget* w = window(); w && w != this) w->setMask(shape.translated(pos()));
  else setMask(shape);
}

QRect PAutoResizePanelView::qtRect(const Rect& r) const {
  return QRect(static_cast<int>(std::lround(r.origin.x)),
               static_cast<int>(std::lround(height() - r.origin.y - r.size.height)),
               static_cast<int>(std::lround(r.size.width)), static_cast<int>(std::lround(r.size.height)));
}

QColor PAutoResizePanelView::barColor() const { return palette().color(QPalette::Highlight); }

QColor PAutoResizePanelView::backgroundColor() const {
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  return QColor::fromRgbF(1, 1, 1, dark ? 0.5F : 0.6F);
}

void PAutoResizePanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(rect(), Qt::transparent);
  const QColor background = backgroundColor(), bar = barColor();
  for (const AutoResizeBar& b : bars_)
    for (const Rect* r : {&b.background, &b.minBackground, &b.maxBackground}) p.fillRect(qtRect(*r), background);
  for (const AutoResizeBar& b : bars_)
    for (const Rect* r : {&b.bar, &b.min, &b.max}) p.fillRect(qtRect(*r), bar);
}

void PAutoResizePanelView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutBars();
}

void PAutoResizePanelView::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // Any button closes the preview.
  emit clicked();
}

void PAutoResizePanelView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) update();
  // Put into a panel, the panel is cut to the bars instead of the view.
  if (event->type() == QEvent::ParentChange) {
    clearMask();
    cutToBars();
  }
}

// ---------------------------------------------------------------- opening

AutoResizePanelPlacement autoResizePanelPlacement(const AutoResizePanelRequest& request,
                                                  const platform::SettingsStore& store) {
  AutoResizePanelPlacement out;
  const platform::Backend& backend = platform::backend();
  QWidget* window = request.paneWindow ? request.paneWindow->window() : nullptr;

  // The displays, in screen coordinates: the platform's where it runs, else Qt's flipped.
  std::vector<platform::ScreenInfo> screens;
  std::optional<platform::ScreenInfo> main;
  if (backend.screens) {
    screens = backend.screens->screens();
    main = backend.screens->mainScreen();
  }
  if (screens.empty()) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double h = primary ? primary->geometry().height() : 0;
    for (const QScreen* s : QGuiApplication::screens()) {
      platform::ScreenInfo info;
      info.frame = previewFlipped(previewRectOf(s->geometry()), h);
      info.visibleFrame = previewFlipped(previewRectOf(s->availableGeometry()), h);
      screens.push_back(info);
    }
  }
  const double primaryHeight = screens.empty() ? 0 : screens.front().frame.size.height;
  if (window) out.window = previewFlipped(previewRectOf(window->frameGeometry()), primaryHeight);
  const platform::Point centre{out.window.midX(), out.window.midY()};
  const platform::ScreenInfo* chosen = nullptr;
  if (window)
    for (const auto& s : screens)
      if (platform::rectContainsPoint(s.frame, centre)) chosen = &s;
  if (!chosen && main) chosen = &*main;
  if (!chosen && !screens.empty()) chosen = &screens.front();
  if (chosen) {
    out.screen = chosen->frame;
    out.visible = chosen->visibleFrame;
  }

  // The Stage Manager strip's band, for the width preview only.
  if (!request.heightLayout && !request.ignoreStageManagerMargin && backend.dock && backend.screens &&
      backend.screens->screensHaveSeparateSpaces()) {
    settings::StageManagerMarginSettings margin;
    margin.margin = store.boolForKey("FlagWindowOperationStageManagerMargin");
    margin.type = static_cast<std::int32_t>(store.integerForKey("TagWindowOperationStageManagerMargin"));
    margin.widthType = static_cast<std::int32_t>(store.integerForKey("TagWindowOperationStageManagerMarginWidth"));
    margin.width = static_cast<float>(settings::settingValueInRange(store, "WindowOperationStageManagerMarginWidth"));
    margin.perDisplay = store.boolForKey("FlagWindowOperationStageManagerMarginDisplay");
    margin.notWhileHidden = store.boolForKey("FlagWindowOperationStageManagerMarginNot");
    settings::StageManagerSystemState system;
    system.enabled = backend.dock->stageManagerEnabled();
    system.stripHidden = backend.dock->stageManagerStripHidden();
    system.dockOnLeft = backend.dock->orientation() == platform::DockOrientation::Left;
    const auto table = margin.perDisplay ? settings::stageManagerMarginTableFromList(
                                               store.arrayForKey("WindowOperationStageManagerMarginDisplayList"))
                                         : settings::StageManagerMarginTable{};
    out.stageManagerMargin = settings::stageManagerMarginFor(margin, table, out.screen.size, system);
  }
  out.panel = autoResizePanelFrame(request.heightLayout, out.visible, out.window, out.stageManagerMargin);

  // The Dock's rectangle comes in accessibility coordinates: flipped to the screen's before the
  // edges are compared.
  if (request.dockAllowance && backend.dock && backend.dock->present()) {
    const Rect shown = previewFlipped(backend.dock->shownDockRect(), primaryHeight);
    out.dockWidth = autoResizeDockThickness(request.heightLayout, true, backend.dock->autoHideEnabled(),
                                            backend.dock->orientation(), shown, out.screen);
  }
  return out;
}

LivePreviewHost* openAutoResizePanel(const AutoResizePanelRequest& request, const platform::SettingsStore& store) {
  const AutoResizePanelPlacement placement = autoResizePanelPlacement(request, store);
  const double primaryHeight = [] {
    const platform::Backend& backend = platform::backend();
    if (backend.screens) {
      const auto all = backend.screens->screens();
      if (!all.empty()) return all.front().frame.size.height;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? static_cast<double>(primary->geometry().height()) : 0.0;
  }();
  const Rect qt = previewFlipped(placement.panel, primaryHeight);
  const QRect frame(static_cast<int>(std::lround(qt.origin.x)), static_cast<int>(std::lround(qt.origin.y)),
                    static_cast<int>(std::lround(qt.size.width)), static_cast<int>(std::lround(qt.size.height)));
  auto* view = new PAutoResizePanelView(QRect(0, 0, frame.width(), frame.height()), request.heightLayout,
                                        placement.dockWidth, request.threshold);
  view->setObjectName("autoResizePanelView");
  // The strip floats at the status level above the settings window, takes the clicks that close it
  // and comes and goes at once; only its page closes it.
  LivePreviewOptions options;
  options.settingsWindowAbove = false;
  options.floatingLevel = ui::kStatusWindowLevel;
  options.clickThrough = false;
  options.shadow = false;
  options.fades = false;
  options.closesOnNotices = false;
  QWidget* settingsWindow = request.paneWindow ? request.paneWindow->window() : nullptr;
  auto* host = new LivePreviewHost(settingsWindow, view, nullptr, options);
  host->panel()->setObjectName("autoResizePanel");
  host->panel()->setHidesOnDeactivate(false);
  // Mapped the moment it is ordered front, where the window manager neither frames nor moves it.
  host->panel()->setBypassesWindowManager(true);
  QObject::connect(view, &PAutoResizePanelView::clicked, host, &LivePreviewHost::close);
  QObject::connect(host, &LivePreviewHost::closed, host, &QObject::deleteLater);
  host->show(frame, 0);
  return host;
}

PAutoResizePanelView* autoResizePanelView(const LivePreviewHost* host) {
  return host ? host->panel()->findChild<PAutoResizePanelView*>("autoResizePanelView") : nullptr;
}

}  // namespace preferences
