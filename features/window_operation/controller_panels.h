// controller_panels.h: the feedback panels the engine controller holds for the window snap and the
// presets, and their fade-out animations. The wake-up makes the snap panel, the snap-bar panel and
// the tracking panel, each with a plain content view; the window snap puts its own views into them
// (setContentView) and makes the rest; the presets set theirs. Main thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "features/window_operation/panel_fade_out.h"
#include "ui/panels.h"

namespace WindowOperation {

// A panel's content view: the translucent material behind the view a feature puts into it, with
// its corners rounded when `radius` is above 0.
class WindowSnapMaterialView : public QWidget {
  Q_OBJECT

 public:
  WindowSnapMaterialView(double radius, QWidget* parent);
  double cornerRadius() const { return radius_; }
  // Puts `view` in, filling the content view and following its size; a view put in before is
  // deleted. Null empties it.
  void setContentView(QWidget* view);
  QWidget* contentView() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double radius_;
  QPointer<QWidget> view_;
};

struct WindowOperationPanels {
  // Made by the wake-up.
  std::unique_ptr<ui::Panel> windowOperationWindowSnapPanel;          // level 26
  std::unique_ptr<ui::Panel> windowOperationWindowSnapBarPanel;       // level 27
  std::unique_ptr<ui::Panel> windowOperationWindowSnapTrackingPanel;  // no level of its own
  QPointer<WindowSnapMaterialView> windowOperationWindowSnapContentView;
  QPointer<WindowSnapMaterialView> windowOperationWindowSnapBarContentView;
  QPointer<WindowSnapMaterialView> windowOperationWindowSnapTrackingContentView;
  // The snap's views, put into the content views above by the window snap (null until then).
  QPointer<QWidget> windowOperationWindowSnapPanelView;
  QPointer<QWidget> windowOperationWindowSnapBarPanelView;
  QPointer<QWidget> windowOperationWindowSnapTrackingPanelView;
  // Made by the window snap and the presets when they need them (null until then).
  QPointer<ui::Panel> windowOperationWindowSnapBarTooltipPanel;
  QPointer<QWidget> windowOperationWindowSnapBarTooltipPanelView;
  QPointer<ui::Panel> windowOperationPresetPanel;
  QPointer<QWidget> windowOperationPresetPanelView;
  QPointer<ui::Panel> windowOperationPresetPreviewPanel;

  // The fade-outs whose end the controller handles (null: none running or made). The wake-up makes
  // the snap's and the tracking panel's; the others are made by their panels' owners, each with the
  // controller's animationDidEnd as its end handler.
  std::unique_ptr<PanelFadeOut> windowOperationWindowSnapCloseAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationWindowSnapBarCloseAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationWindowSnapTrackingCloseAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationWindowSnapTracking2CloseAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationPresetShowAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationPresetCloseAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationPresetPreviewShowAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationPresetPreviewCloseAnimation;
  std::unique_ptr<PanelFadeOut> windowOperationFitTooltipCloseAnimation;
};

}  // namespace WindowOperation
