// operation_preview.cpp: see operation_preview.h.
#include "preferences/window_operation/operation_preview.h"

#include <QScreen>
#include <cmath>

#include "core/operations/operation_catalogue.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/preferences_log.h"
#include "ui/panels.h"
#include "ui/snap_preview_view.h"

namespace preferences {

WindowOperationPreviewPanels::WindowOperationPreviewPanels(QWidget* settingsWindow, QObject* parent)
    : QObject(parent), settingsWindow_(settingsWindow) {}

WindowOperationPreviewPanels::~WindowOperationPreviewPanels() { close(true); }

void WindowOperationPreviewPanels::show(const std::vector<OperationPreviewPanel>& panels) {
  while (hosts_.size() > panels.size()) {
    hosts_.back()->panel()->orderOut();
    hosts_.pop_back();
    views_.pop_back();
  }
  LivePreviewOptions options;
  // The status level, above the settings window, which keeps its own stacking.
  options.settingsWindowAbove = false;
  options.floatingLevel = ui::kStatusWindowLevel;
  options.shadow = false;
  while (hosts_.size() < panels.size()) {
    auto* view = new ui::SnapPreviewView();
    view->setObjectName("windowOperationPreviewView");
    auto host = std::make_unique<LivePreviewHost>(settingsWindow_, view, nullptr, options);
    host->panel()->setObjectName("windowOperationPreviewPanel");
    connect(host.get(), &LivePreviewHost::closed, this, [this] {
      if (closing_ || !shown_) return;
      // A notice closed one panel: the whole preview goes (the hosts stay; one is telling us).
      shown_ = false;
      for (auto& other : hosts_) other->panel()->orderOut();
      emit closedByNotice();
    });
    views_.push_back(view);
    hosts_.push_back(std::move(host));
  }
  shown_ = true;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const platform::Rect& f = panels[i].frame;
    views_[i]->setLabel(QString::fromStdString(
        MyMethod::windowOperationTitleForResizeRepositionNumber(static_cast<std::int64_t>(panels[i].number))));
    const QRect frame(static_cast<int>(std::lround(f.origin.x)), static_cast<int>(std::lround(f.origin.y)),
                      static_cast<int>(std::lround(f.size.width)), static_cast<int>(std::lround(f.size.height)));
    hosts_[i]->show(frame, 0);
    views_[i]->setGeometry(0, 0, frame.width(), frame.height());
    qCDebug(lcPreferences).nospace() << "window operation preview panel " << i << " " << panels[i].number << " at "
                                     << frame.x() << " " << frame.y() << " " << frame.width() << " " << frame.height()
                                     << " window " << hosts_[i]->panel()->winId();
  }
}

QRect WindowOperationPreviewPanels::frame(std::size_t i) const { return hosts_[i]->panel()->geometry(); }

void WindowOperationPreviewPanels::close(bool atOnce) {
  closing_ = true;
  shown_ = false;
  for (auto& host : hosts_) {
    if (atOnce) host->panel()->orderOut();
    else host->close();
  }
  if (atOnce) {
    hosts_.clear();
    views_.clear();
  }
  closing_ = false;
}

}  // namespace preferences
