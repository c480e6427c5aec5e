// live_preview_host.cpp: see live_preview_host.h.
#include "preferences/framework/live_preview_host.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/dock.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "preferences/app_delegate.h"
#include "preferences/framework/preview_closing.h"
#include "preferences/preferences_log.h"
#include "ui/screen_rects.h"

namespace preferences {

LivePreviewHost::LivePreviewHost(QWidget* settingsWindow, QWidget* content, QObject* parent,
                                 const LivePreviewOptions& options)
    : QObject(parent),
      options_(options),
      settingsWindow_(settingsWindow),
      panel_(std::make_unique<ui::Panel>(platform::Rect(0, 0, 10, 10),
                                         ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel)) {
  panel_->setObjectName("livePreviewPanel");
  // Under the settings window, the panel takes the clicks beside it (the window above takes those
  // over it); floating above the window, it stands past the manager, whose frame would take every
  // click, and takes them only where it does not cover the window (updateInputRegion). Either way a
  // click it takes closes the preview.
  panel_->setIgnoresMouseEvents(false);
  if (options_.clickThrough) {
    markPreviewPanel(panel_.get());
    if (!options_.settingsWindowAbove) {
      panel_->setBypassesWindowManager(true);
      if (settingsWindow_) settingsWindow_->window()->installEventFilter(this);
      // A compositing manager that starts or ends changes whether the window beneath shows.
      QPointer<LivePreviewHost> self(this);
      translucencyObserver_ = platform::uiServices().addTranslucencyObserver([self] {
        if (self) self->updateInputRegion();
      });
    }
  }
  panel_->setBackgroundColor(Qt::transparent);
  panel_->setHasShadow(options_.shadow);
  if (!options_.settingsWindowAbove) panel_->setLevel(options_.floatingLevel);
  // Leaving the settings application or its window, or a full-screen change, closes the preview.
  AppDelegate* delegate = options_.closesOnNotices ? AppDelegate::shared() : nullptr;
  if (delegate)
    connect(delegate, &AppDelegate::relayed, this, [this](const QString& name) {
      if (isLivePreviewClosingNotice(name)) close();
    });
  if (content) {
    auto* layout = new QVBoxLayout(panel_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
  }
}

bool isLivePreviewClosingNotice(const QString& name) {
  return name == QLatin1String("ZentilePreferences.applicationWillResignActive") ||
         name == QLatin1String("ZentilePreferences.preferencesWindowDidResignKey") ||
         name == QLatin1String("ZentilePreferences.preferencesWindowWillEnterFullScreen") ||
         name == QLatin1String("ZentilePreferences.preferencesWindowWillExitFullScreen");
}

LivePreviewHost::~LivePreviewHost() {
  if (translucencyObserver_) platform::uiServices().removeTranslucencyObserver(translucencyObserver_);
  stopTick();
  if (fade_) fade_->invalidate();
  if (shown_) setSettingsWindowLevel(0);
  // A window manager may make the panel the active window after all; the settings window resigning
  // key then closes the preview from inside Qt's handling of that activation, which goes on using
  // the panel's window once the handlers return. Deleting it there would leave Qt a dangling
  // window, so the panel is hidden now and deleted when Qt's event loop is back.
  const QWindow* handle = panel_->windowHandle();
  if (handle && handle == QGuiApplication::focusWindow()) {
    panel_->hide();
    panel_.release()->deleteLater();
  }
}

QRect previewFrameOnWorkArea(const QRect& frame, const QRect& workArea) {
  if (workArea.isEmpty() || frame.isEmpty()) return frame;
  QRect placed(frame.topLeft(), frame.size().boundedTo(workArea.size()));
  placed.moveLeft(std::clamp(placed.x(), workArea.x(), workArea.right() + 1 - placed.width()));
  placed.moveTop(std::clamp(placed.y(), workArea.y(), workArea.bottom() + 1 - placed.height()));
  return placed;
}

QRect workAreaForPreview(const QRect& frame) {
  // The platform's screens where it has them (the simulated desktop's in tests), else Qt's.
  std::vector<std::pair<QRect, QRect>> screens;  // each screen's frame and work area
  if (const platform::Backend& backend = platform::backend(); backend.screens) {
    for (const platform::ScreenInfo& s : backend.screens->screens())
      screens.emplace_back(ui::qtRectFromScreen(s.frame), ui::qtRectFromScreen(s.visibleFrame));
  }
  if (screens.empty())
    for (const QScreen* s : QGuiApplication::screens()) screens.emplace_back(s->geometry(), s->availableGeometry());
  const std::pair<QRect, QRect>* best = nullptr;
  long long bestArea = -1;
  for (const auto& screen : screens) {
    const QRect common = screen.first.intersected(frame);
    long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area == 0) {
      // None holds any of it: the nearest, told apart below every screen that holds some.
      const QPoint d = screen.first.center() - frame.center();
      area = -1 - (static_cast<long long>(d.x()) * d.x() + static_cast<long long>(d.y()) * d.y());
      if (bestArea >= 0 || (best && area < bestArea)) continue;
    } else if (area <= bestArea) {
      continue;
    }
    best = &screen;
    bestArea = area;
  }
  return best ? best->second : QRect();
}

void LivePreviewHost::moveTo(const QRect& frame) {
  // Through the panel's own frame, so the place it keeps against the manager is this one.
  panel_->setFrame(ui::screenRectFromQt(previewFrameOnWorkArea(frame, workAreaForPreview(frame))));
  updateInputRegion();
}

bool LivePreviewHost::eventFilter(QObject*, QEvent* event) {
  // The settings window moved or changed size under the floating panel.
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) updateInputRegion();
  return false;
}

void LivePreviewHost::updateInputRegion() {
  if (!options_.clickThrough || options_.settingsWindowAbove || !panel_->testAttribute(Qt::WA_WState_Created)) return;
  // Window 1200 x 700 at (360, 190) under a panel (240, 0, 1440, 1080): the panel takes the pointer
  // around the window, the window the clicks over it. Where nothing composites the screen the
  // panel is opaque and hides the window: a click on it would reach a control no one sees, so the
  // panel takes it all, and a click anywhere on it closes the preview.
  const QRect panel = panel_->geometry();
  QRegion takes(QRect(QPoint(0, 0), panel.size()));
  if (settingsWindow_ && settingsWindow_->isVisible() && platform::uiServices().translucentWindowsAvailable())
    takes -= settingsWindow_->window()->frameGeometry().translated(-panel.topLeft());
  const qreal ratio = panel_->windowHandle() ? panel_->windowHandle()->devicePixelRatio() : 1.0;
  std::vector<QRect> region;
  for (const QRect& r : takes)
    region.emplace_back(
        QPoint(static_cast<int>(std::floor(r.x() * ratio)), static_cast<int>(std::floor(r.y() * ratio))),
        QPoint(static_cast<int>(std::ceil((r.right() + 1) * ratio)) - 1,
               static_cast<int>(std::ceil((r.bottom() + 1) * ratio)) - 1));
  platform::uiServices().setOwnWindowInputRegion(panel_->windowNumber(), region);
}

void LivePreviewHost::show(const QRect& frame, double refreshRate) {
  if (fade_) fade_->invalidate();
  moveTo(frame);
  if (!shown_) panel_->setAlphaValue(options_.fades ? 0 : 1);
  const bool mapping = !panel_->isVisible();
  shown_ = true;
  panel_->orderFront();
  // Its window exists now: the input it takes is set before the person can click it.
  if (mapping) updateInputRegion();
  if (mapping && lcPreferences().isDebugEnabled() && panel_->bypassesWindowManager()) {
    // No manager takes it: it stays where it is put.
    const QRect g = panel_->geometry();
    qCDebug(lcPreferences).nospace() << "live preview panel " << panel_->windowNumber() << " held at " << g.x() << " "
                                     << g.y() << " " << g.width() << " " << g.height();
  } else if (mapping && lcPreferences().isDebugEnabled()) {
    // Once the manager has the panel and the panel has held its place against it: where it stays,
    // for a report (and the end-to-end tests, which read it).
    QPointer<LivePreviewHost> self(this);
    platform::uiServices().whenManagerHasWindow(panel_->windowNumber(), [self] {
      if (!self || !self->shown_) return;
      const QRect g = self->panel_->geometry();
      qCDebug(lcPreferences).nospace() << "live preview panel " << self->panel_->windowNumber() << " held at " << g.x()
                                       << " " << g.y() << " " << g.width() << " " << g.height();
    });
  }
  if (options_.settingsWindowAbove) {
    lastFlags_ = platform::backend().events ? platform::backend().events->currentModifierFlags() : 0;
    setSettingsWindowLevel((lastFlags_ & platform::kModifierCommand) ? kSettingsWindowLevelWhileCommand
                                                                     : kSettingsWindowLevel);
  }
  if (options_.fades) fade(1.0, nullptr);
  stopTick();
  if (!options_.settingsWindowAbove && !onTick) return;
  const double rate = refreshRate > 0 ? refreshRate : 60.0;
  QPointer<LivePreviewHost> self(this);
  tick_ = platform::runtime().scheduleTimer({1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common},
                                            [self](platform::Timer&) {
                                              if (self) self->tick();
                                            });
}

void LivePreviewHost::close() {
  if (!shown_) return;
  shown_ = false;
  stopTick();
  setSettingsWindowLevel(0);
  if (!options_.fades) {
    panel_->orderOut();
    emit closed();
    return;
  }
  QPointer<LivePreviewHost> self(this);
  fade(0.0, [self] {
    if (!self) return;
    self->panel_->orderOut();
    emit self->closed();
  });
}

void LivePreviewHost::tick() {
  if (!shown_ || !panel_->isVisible() || !settingsWindow_ || !settingsWindow_->isVisible()) {
    stopTick();
    return;
  }
  if (options_.settingsWindowAbove) {
    const platform::ModifierFlags flags =
        platform::backend().events ? platform::backend().events->currentModifierFlags() : 0;
    if (flags != lastFlags_) {
      lastFlags_ = flags;
      setSettingsWindowLevel((flags & platform::kModifierCommand) ? kSettingsWindowLevelWhileCommand
                                                                  : kSettingsWindowLevel);
    }
  }
  if (onTick) onTick();
}

void LivePreviewHost::setSettingsWindowLevel(int level) {
  if (level == settingsLevel_) return;
  settingsLevel_ = level;
  restack();
}

// The two windows' levels become their order among themselves: whichever is higher is raised.
void LivePreviewHost::restack() {
  if (!settingsWindow_ || !shown_) return;
  if (settingsLevel_ > kPanelLevel) settingsWindow_->window()->raise();
  else panel_->raise();
}

void LivePreviewHost::fade(double to, std::function<void()> done) {
  if (fade_) fade_->invalidate();
  const double from = panel_->alphaValue();
  const double start = platform::runtime().uptime();
  QPointer<LivePreviewHost> self(this);
  fade_ = platform::runtime().scheduleTimer(
      {1.0 / 60, true, 0.2 / 60, platform::RunLoopMode::Common}, [self, from, to, start, done](platform::Timer& t) {
        if (!self) return t.invalidate();
        const double f = std::clamp((platform::runtime().uptime() - start) / kFadeSeconds, 0.0, 1.0);
        self->panel_->setAlphaValue(from + (to - from) * f);
        if (f >= 1.0) {
          t.invalidate();
          if (done) done();
        }
      });
}

void LivePreviewHost::stopTick() {
  if (tick_) tick_->invalidate();
  tick_.reset();
}

bool previewNeedsStageManagerPlaceholder() {
  if (MyMethod::systemVersion() < MyMethod::kSystemVersion13) return false;
  const platform::Backend& backend = platform::backend();
  return backend.screens && backend.dock && backend.screens->screensHaveSeparateSpaces() &&
         backend.dock->stageManagerEnabled();
}

QRect stageManagerPlaceholderFrame(const platform::Rect& visibleFrame, double titleBarHeight) {
  const int width = std::max(1, static_cast<int>(std::lround(titleBarHeight)));
  const QRect bottomLeft = ui::qtRectFromScreen(platform::Rect(visibleFrame.origin.x, visibleFrame.origin.y, width, 1));
  return QRect(bottomLeft.topLeft(), QSize(width, 1));
}

void placeStageManagerPlaceholder(std::unique_ptr<QWidget>& placeholder, QWidget* settingsWindow) {
  const platform::Backend& backend = platform::backend();
  const std::vector<platform::ScreenInfo> screens = backend.screens->screens();
  const platform::Rect window = ui::screenRectFromQt(settingsWindow->frameGeometry());
  const platform::Point centre{window.midX(), window.midY()};
  std::optional<platform::ScreenInfo> screen;
  for (const platform::ScreenInfo& s : screens)
    if (platform::rectContainsPoint(s.frame, centre)) {
      screen = s;
      break;
    }
  if (!screen) screen = backend.screens->mainScreen();
  if (!screen && !screens.empty()) screen = screens.front();
  if (!screen) {
    qCWarning(lcPreferences) << "no screen for the preview's Stage Manager placeholder";
    return;
  }
  const QRect frame = stageManagerPlaceholderFrame(screen->visibleFrame, MyMethod::windowTitleBarHeight());
  if (!placeholder) {
    placeholder =
        std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    placeholder->setObjectName("previewWindow");
    placeholder->setAttribute(Qt::WA_ShowWithoutActivating);
    placeholder->setAttribute(Qt::WA_QuitOnClose, false);
    placeholder->setFocusPolicy(Qt::NoFocus);
    placeholder->setWindowOpacity(0);
    placeholder->setFixedSize(frame.size());
  }
  placeholder->setGeometry(frame);
  placeholder->show();
  // Directly below the settings window: raised, then the settings window raised over it.
  placeholder->raise();
  settingsWindow->raise();
}

}  // namespace preferences
