// operation_preview.h: the window-operation preview of the Advanced page: one click-through panel
// per placed window, drawn with the snap preview's view (the look Zentile gives its own preview)
// and labelled with the operation's title, on the display of the settings window. The panels fade
// in when the preview is switched on and follow every later change at once; they close when the
// page goes, the settings application resigns active, its window resigns key or enters or leaves
// full screen (the live-preview host's notices), and the page hears it. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>
#include <vector>

#include "preferences/window_operation/operation_preview_layout.h"

namespace ui {
class SnapPreviewView;
}

namespace preferences {

class LivePreviewHost;

class WindowOperationPreviewPanels : public QObject {
  Q_OBJECT

 public:
  explicit WindowOperationPreviewPanels(QWidget* settingsWindow, QObject* parent = nullptr);
  ~WindowOperationPreviewPanels() override;

  // Shows the panels at their frames (screen coordinates, y down): panels are reused by index,
  // extra ones closed, missing ones made.
  void show(const std::vector<OperationPreviewPanel>& panels);
  // Closes every panel (fading out unless `atOnce`).
  void close(bool atOnce);
  bool isShown() const { return shown_; }
  std::size_t panelCount() const { return hosts_.size(); }
  LivePreviewHost* host(std::size_t i) const { return hosts_[i].get(); }
  ui::SnapPreviewView* view(std::size_t i) const { return views_[i]; }
  QRect frame(std::size_t i) const;

 signals:
  // A notice of the settings application closed the preview.
  void closedByNotice();

 private:
  QPointer<QWidget> settingsWindow_;
  std::vector<std::unique_ptr<LivePreviewHost>> hosts_;
  std::vector<ui::SnapPreviewView*> views_;
  bool shown_ = false;
  bool closing_ = false;
};

}  // namespace preferences
