// controller_panel_wake_up.cpp: the engine controller's feedback panels: the state and panels the
// wake-up makes for the window snap and the presets, the steps that follow the cached settings at
// the wake-up, and the panels' housekeeping: closing a panel whose fade-out ended, closing the fit
// tooltip before an operation, and redrawing after the system colours changed. Main thread.
#include <QMenu>
#include <QVBoxLayout>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_operation/controller_panels.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/fit/window_operation_fit.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "ui/my_stroke_line_view.h"
#include "ui/my_table_view.h"
#include "ui/shortcut_recorder.h"

namespace WindowOperation {

namespace {

constexpr int kWindowSnapPanelLevel = 26;
constexpr double kWindowSnapPanelSide = 100.0;
constexpr double kWindowSnapBarPanelSide = 50.0;
constexpr double kWindowSnapTrackingFadeOut = 0.25;
constexpr double kWindowSnapBarCornerLength = 23.0;
constexpr double kWindowSnapBarCornerLengthFrom11 = 25.0;
constexpr double kFitTooltipInset = 5.0;
constexpr double kFitTooltipInsetFrom11 = 8.0;
constexpr int kOperationsMenuMinimumWidth = 100;
constexpr int kPresetEditorButtonPadding = 14;

// A snap panel as every one of the three is made: a non-activating panel that stays when Zentile
// resigns active, lets the pointer through and has no background of its own but its content view.
template <typename PanelClass>
std::unique_ptr<ui::Panel> makeWindowSnapPanel(double side, double cornerRadius,
                                               QPointer<WindowSnapMaterialView>& view) {
  auto panel = std::make_unique<PanelClass>(platform::Rect(0, 0, side, side), ui::kWindowStyleMaskNonactivatingPanel);
  panel->setHidesOnDeactivate(false);
  panel->setBackgroundColor(Qt::transparent);
  panel->setIgnoresMouseEvents(true);
  auto* layout = new QVBoxLayout(panel.get());
  layout->setContentsMargins(0, 0, 0, 0);
  view = new WindowSnapMaterialView(cornerRadius, panel.get());
  layout->addWidget(view);
  return panel;
}

void closeIfVisible(ui::Panel* panel) {
  if (panel && panel->isVisiblePanel()) panel->close();
}

}  // namespace

WindowOperationPanels& WindowOperationController::panels() {
  if (!panels_) panels_ = std::make_shared<WindowOperationPanels>();
  return *panels_;
}

void WindowOperationController::awakeFromOrvanPanelsAndState() {
  // Rounder window corners from system 11 on: a longer snap-bar corner and a larger fit inset.
  const bool from11 = MyMethod::systemVersion() >= MyMethod::kSystemVersion11;
  windowSnapBarCornerLength = from11 ? kWindowSnapBarCornerLengthFrom11 : kWindowSnapBarCornerLength;
  fitTooltipInset = from11 ? kFitTooltipInsetFrom11 : kFitTooltipInset;
  generations = WindowOperationGenerations{};

  windowOperationWindowFlag_ = false;
  windowOperationWindowDict_.reset();
  resizeReposition2Window1Dict_.clear();
  windowOperationContextMenu();
  windowOperationContextAppNameMenuItem();
  for (QMenu* menu : {outlets.windowOperationMenu.data(), outlets.hotKeyCycleWindowsWindowOperationMenu.data()})
    if (menu) menu->setMinimumWidth(kOperationsMenuMinimumWidth);
  monospacedDigitSystemFont();

  snapState = WindowOperationSnapState{};
  windowOperationWindowSnapDict = platform::PlistDictionary{};
  WindowOperationPanels& p = panels();
  const double radius = MyMethod::roundedCornerRadius();
  if (!p.windowOperationWindowSnapPanel) {
    p.windowOperationWindowSnapPanel =
        makeWindowSnapPanel<ui::MyPanel6>(kWindowSnapPanelSide, radius, p.windowOperationWindowSnapContentView);
    p.windowOperationWindowSnapPanel->setLevel(kWindowSnapPanelLevel);
    p.windowOperationWindowSnapPanel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces);
  }
  if (!p.windowOperationWindowSnapBarPanel) {
    p.windowOperationWindowSnapBarPanel =
        makeWindowSnapPanel<ui::MyPanel5>(kWindowSnapBarPanelSide, 0.0, p.windowOperationWindowSnapBarContentView);
    p.windowOperationWindowSnapBarPanel->setLevel(kWindowSnapPanelLevel + 1);
    p.windowOperationWindowSnapBarPanel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces);
  }
  if (!p.windowOperationWindowSnapTrackingPanel) {
    p.windowOperationWindowSnapTrackingPanel =
        makeWindowSnapPanel<ui::MyPanel6>(kWindowSnapPanelSide, radius, p.windowOperationWindowSnapTrackingContentView);
  }
  p.windowOperationWindowSnapBarTooltipPanel.clear();
  p.windowOperationWindowSnapBarTooltipPanelView.clear();
  p.windowOperationWindowSnapBarCloseAnimation.reset();
  p.windowOperationWindowSnapTracking2CloseAnimation.reset();

  const auto didEnd = [this](PanelFadeOut* a) { animationDidEnd(a); };
  p.windowOperationWindowSnapCloseAnimation =
      std::make_unique<PanelFadeOut>(std::vector<QPointer<ui::Panel>>{p.windowOperationWindowSnapPanel.get()});
  p.windowOperationWindowSnapCloseAnimation->setDidEnd(didEnd);
  p.windowOperationWindowSnapTrackingCloseAnimation =
      std::make_unique<PanelFadeOut>(std::vector<QPointer<ui::Panel>>{p.windowOperationWindowSnapTrackingPanel.get()});
  p.windowOperationWindowSnapTrackingCloseAnimation->setDuration(kWindowSnapTrackingFadeOut);
  p.windowOperationWindowSnapTrackingCloseAnimation->setDidEnd(didEnd);

  presetState = WindowOperationPresetState{};
  wirePresetEditorOutlets();
  p.windowOperationPresetPanel.clear();
  p.windowOperationPresetPanelView.clear();
  p.windowOperationPresetPreviewPanel.clear();
  p.windowOperationPresetShowAnimation.reset();
  p.windowOperationPresetCloseAnimation.reset();
  p.windowOperationPresetPreviewShowAnimation.reset();
  p.windowOperationPresetPreviewCloseAnimation.reset();

  // The fit tooltip's panels are made by the fit tooltip as its setting asks.
  setResizeRepositionFitWindowDict(std::nullopt);
  p.windowOperationFitTooltipCloseAnimation.reset();
}

void WindowOperationController::wirePresetEditorOutlets() {
  // The preset item's recorder takes any of the four modifier keys; its own checks decide the rest.
  if (auto* recorder = qobject_cast<ui::ShortcutRecorder*>(outlets.windowOperationPresetItemHotKey.data())) {
    recorder->setAllowedModifierFlags(platform::kModifierShift | platform::kModifierControl |
                                      platform::kModifierOption | platform::kModifierCommand);
  }
  if (auto* panel = qobject_cast<ui::Panel*>(outlets.editWindowOperationPresetItemPanel.data()))
    panel->setLevel(ui::kModalPanelWindowLevel);
  if (auto* list = qobject_cast<ui::MyTableView*>(outlets.editWindowOperationPresetItemListView.data())) {
    // Rows are reordered by dragging; the editor reads its own drag type.
    list->setAcceptDrops(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setShowsContextualMenu(true);
  }
  if (QWidget* button = outlets.editWindowOperationPresetItemInsertSeparatorButton)
    button->setMinimumWidth(button->sizeHint().width() + kPresetEditorButtonPadding);
}

void WindowOperationController::awakeFromOrvanFollowUps() {
  if (FlagWindowOperationFitShowTooltip() != 0 && wired_ && wired_->fit) {
    wired_->fit->tooltip().updateWindowOperationFitTooltip();
  }
  if (FlagWindowOperationWindowSnapBarShowTooltip() && windowSnap) {
    windowSnap->updateWindowOperationWindowSnapBarTooltip();
  }
  if (FlagWindowOperationPresetContextMenuShowPreview() && presets) presets->updateWindowOperationPresetPreview();
  // The status items once the wake-up has returned, after the presets' hot keys (a controller gone
  // by then leaves nothing to do).
  platform::runtime().async([this, alive = std::weak_ptr<SetUpParts>(setUp_)] {
    if (!alive.lock()) return;
    if (FlagWindowOperationContextMenuShowInMenuBar() && !hasWindowOperationStatusItem())
      updateWindowOperationStatusItem();
    if (FlagWindowOperationPresetContextMenuShowInMenuBar() && presets)
      presets->updateWindowOperationPresetStatusItem();
  });
}

void WindowOperationController::animationDidEnd(PanelFadeOut* animation) {
  if (!animation || !panels_) return;
  WindowOperationPanels& p = *panels_;
  // An animation that is dropped here is destroyed last, as the handler may run inside it.
  std::unique_ptr<PanelFadeOut> dropped;
  if (animation == p.windowOperationWindowSnapCloseAnimation.get()) {
    closeIfVisible(p.windowOperationWindowSnapPanel.get());
  } else if (animation == p.windowOperationWindowSnapBarCloseAnimation.get()) {
    dropped = std::move(p.windowOperationWindowSnapBarCloseAnimation);
    if (p.windowOperationWindowSnapBarPanel && p.windowOperationWindowSnapBarPanel->isVisiblePanel())
      p.windowOperationWindowSnapBarPanel->close();
    else closeIfVisible(p.windowOperationWindowSnapBarTooltipPanel);
  } else if (animation == p.windowOperationWindowSnapTrackingCloseAnimation.get()) {
    closeIfVisible(p.windowOperationWindowSnapTrackingPanel.get());
  } else if (animation == p.windowOperationWindowSnapTracking2CloseAnimation.get()) {
    dropped = std::move(p.windowOperationWindowSnapTracking2CloseAnimation);
    auto& list = snapState.windowOperationWindowSnapTracking2Array;
    for (const WindowSnapTracking2Entry& entry : list) closeIfVisible(entry.panel);
    list.clear();
  } else if (animation == p.windowOperationPresetCloseAnimation.get()) {
    closeIfVisible(p.windowOperationPresetPanel);
  } else if (animation == p.windowOperationPresetPreviewShowAnimation.get()) {
    dropped = std::move(p.windowOperationPresetPreviewShowAnimation);
  } else if (animation == p.windowOperationPresetPreviewCloseAnimation.get()) {
    dropped = std::move(p.windowOperationPresetPreviewCloseAnimation);
    closeIfVisible(p.windowOperationPresetPreviewPanel);
  } else if (animation == p.windowOperationFitTooltipCloseAnimation.get()) {
    dropped = std::move(p.windowOperationFitTooltipCloseAnimation);
    closeWindowOperationFitTooltip();
  }
}

void WindowOperationController::closeWindowOperationFitTooltip() {
  // The fit tooltip's own fade-out stops as it closes.
  if (fit) fit->closeWindowOperationFitTooltip();
}

void WindowOperationController::windowOperationDidChangeSystemColors() {
  WindowOperationPanels& p = panels();
  for (QWidget* view : {p.windowOperationWindowSnapPanelView.data(), p.windowOperationWindowSnapBarPanelView.data(),
                        p.windowOperationWindowSnapBarTooltipPanelView.data(),
                        p.windowOperationWindowSnapTrackingPanelView.data(), p.windowOperationPresetPanelView.data()}) {
    if (view) view->update();
  }
  for (const WindowSnapTracking2Entry& entry : snapState.windowOperationWindowSnapTracking2Array)
    if (entry.panelView) entry.panelView->update();

  // Only systems before 10.14 draw the fit tooltip's outlines in a colour of the contrast setting;
  // later ones keep theirs.
  if (MyMethod::systemVersion() > MyMethod::kSystemVersion10_13 || !wired_ || !wired_->fit) return;
  FitTooltip& tooltip = wired_->fit->tooltip();
  if (!tooltip.outlinePanel(0)) return;
  const double alpha = MyMethod::increaseContrastEnabled() ? 1.0 : 0.5;
  for (ui::Panel* panel :
       {tooltip.outlinePanel(0), tooltip.outlinePanel(1), tooltip.edgePanel(0), tooltip.edgePanel(1)}) {
    if (!panel) continue;
    const QList<QWidget*> subviews = panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (subviews.isEmpty()) continue;
    // Exactly the stroke view, not a kind of it.
    if (subviews.first()->metaObject() != &ui::MyStrokeLineView::staticMetaObject) continue;
    auto* stroke = static_cast<ui::MyStrokeLineView*>(subviews.first());
    stroke->setStrokeColor(QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha)));
    stroke->setStrokeAlpha(1.0);
    stroke->update();
  }
}

}  // namespace WindowOperation
