// adjust_windows_preview.h: the preview the Adjust Windows page shows while a limit slider is
// dragged: a strip as long as the display's free area beside the settings window, with three bars
// as long as the limit (against the start edge, centred, against the end edge). The strip sits in
// the settings application's live-preview host: it never takes the focus, floats at the status
// level above every ordinary window (the settings window too), shows only its bars (the rest lets
// clicks through) and closes at once on a click of any button; it neither fades, nor watches Super,
// nor closes on the settings application's notices: its page closes it. Main thread.
#pragma once

#include <QWidget>
#include <array>

#include "platform/geometry.h"
#include "preferences/adjust_windows/adjust_windows_preview_geometry.h"

namespace platform {
class SettingsStore;
}

namespace preferences {

class LivePreviewHost;

class PAutoResizePanelView : public QWidget {
  Q_OBJECT

 public:
  PAutoResizePanelView(const QRect& frame, bool heightLayout, double dockWidth, double threshold,
                       QWidget* parent = nullptr);

  bool heightLayout() const { return heightLayout_; }
  double dockWidth() const { return dockWidth_; }
  double threshold() const { return threshold_; }
  // A new limit lays the bars out again; the same one does nothing.
  void setThreshold(double threshold);
  void setHeightLayout(bool on) { heightLayout_ = on; }
  void setDockWidth(double width) { dockWidth_ = width; }
  // How many times the bars were laid out (tests).
  int layoutPasses() const { return layoutPasses_; }
  // The bars in the view's own coordinates (origin bottom left).
  const std::array<AutoResizeBar, 3>& bars() const { return bars_; }
  QColor barColor() const;
  QColor backgroundColor() const;

 signals:
  // A press of any button on a bar.
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void layoutBars();
  void cutToBars();
  QRect qtRect(const platform::Rect& r) const;
  bool heightLayout_ = false;
  double dockWidth_ = 0;
  double threshold_ = 95.0;
  int layoutPasses_ = 0;
  std::array<AutoResizeBar, 3> bars_{};
};

// What the preview is opened with.
struct AutoResizePanelRequest {
  bool heightLayout = false;
  double threshold = 95.0;
  bool ignoreStageManagerMargin = false;
  bool dockAllowance = false;
  QWidget* paneWindow = nullptr;
};

// The strip's frame and the Dock thickness for `request` on the display of the pane's window, from
// the platform's screens and Dock and the margin settings in `store` (screen coordinates).
struct AutoResizePanelPlacement {
  platform::Rect screen, visible, window, panel;
  double stageManagerMargin = 0;
  double dockWidth = 0;
};
AutoResizePanelPlacement autoResizePanelPlacement(const AutoResizePanelRequest& request,
                                                  const platform::SettingsStore& store);

// Opens the preview: the strip shown in a live-preview host of its own, without taking the focus;
// the host deletes itself once it has closed.
LivePreviewHost* openAutoResizePanel(const AutoResizePanelRequest& request, const platform::SettingsStore& store);
// The view of an open preview.
PAutoResizePanelView* autoResizePanelView(const LivePreviewHost* host);

}  // namespace preferences
