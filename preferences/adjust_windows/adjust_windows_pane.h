// adjust_windows_pane.h: the Adjust Windows page: the switch of Zentile's resizing and moving of an
// application's windows as it becomes active, the applications left alone (each entry with
// "reposition": true leaves it unmoved too; new entries get true), the width and height limits
// with their switches, the allowance for a Dock that hides automatically and the Stage Manager
// margin switch. While a limit slider is dragged the preview (adjust_windows_preview.h) shows the
// limit on screen; the value is stored with one decimal when the drag ends. Main thread.
#pragma once

#include <QCheckBox>
#include <QPointer>
#include <memory>

#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/numeric_controls.h"

namespace preferences {

class LivePreviewHost;
class PAutoResizePanelView;

class PAutoResizeRepositionViewController : public PTableListViewController {
  Q_OBJECT

 public:
  // The page keeps the address the section table gives it ("PAdjustWindowsViewController").
  explicit PAutoResizeRepositionViewController(QString title, QWidget* parent = nullptr);
  ~PAutoResizeRepositionViewController() override;

  // The open preview's host; null when none is open.
  QPointer<LivePreviewHost> autoResizePanel;
  bool FlagAutoResizeRepositionStageManagerIgnoreMargin = false;
  QCheckBox* checkAutoResizeRepositionDockOffset = nullptr;
  QCheckBox* checkAutoResizeRepositionWidth = nullptr;
  PSlider* autoResizeRepositionWidthSlider = nullptr;
  QCheckBox* checkAutoResizeRepositionHeight = nullptr;
  PSlider* autoResizeRepositionHeightSlider = nullptr;
  QCheckBox* checkAutoResizeRepositionStageManagerMargin = nullptr;
  POpenSettingButton* autoResizeRepositionStageManagerMarginOpenSettingButton = nullptr;

  void additionalAppDict(platform::PlistDictionary& entry) override;
  void pushNotResizeRepositionAppListRepositionButton() { updateDefaultList(); }
  void rowCheckChanged(int row) override {
    (void)row;
    pushNotResizeRepositionAppListRepositionButton();
  }
  void closeAutoResizePanel();
  // The sliders' drag: start, each step, end (a slider other than the two does nothing).
  void willChangeSliderValue(PSlider* slider);
  void changingSliderValue(PSlider* slider);
  void changedSliderValue(PSlider* slider);
  PAutoResizePanelView* previewView() const;

  void viewWillDisappear();

 protected:
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void connectSlider(PSlider* slider);
  void logSliderPlaces();
  std::shared_ptr<platform::SettingsStore::Subscription> listShown_, ignoreMargin_, width_, height_;
};

}  // namespace preferences
