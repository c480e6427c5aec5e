// split_assist_appearance.h: the split assist's appearance page (PWOSplitAssistAppearanceViewController):
// the thumbnails' size and application icons, the list's look, the refresh of window images and the
// toolbar, and a live preview of the assist beside the settings window. The preview
// (PWOAssistPanelViewController) draws the assist with the split assist's own panels and views
// (zentile_split_assist_views) and lays them out with its own layout rules, filled with two
// thumbnails of the settings window; it follows every setting it shows and closes on the settings
// application's notices. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "platform/geometry.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"

namespace split_assist {
class AssistPanels;
}

namespace preferences {

class DWThumbnailAdvancedPopover;

// The preview: the list, icon and toolbar panels of the split assist over the free area beside
// the settings window.
class PWOAssistPanelViewController : public QObject {
  Q_OBJECT

 public:
  explicit PWOAssistPanelViewController(QObject* parent = nullptr);
  ~PWOAssistPanelViewController() override;
  // 1: the preview left of the settings window, 2: right of it.
  int windowOperationAssistEdge = 2;
  // Screen coordinates, y up.
  platform::Rect windowOperationAssistScreenRect, windowOperationAssistVisibleScreenRect,
      windowOperationAssistWindowRect;
  double windowOperationAssistScreenScaleFactor = 1;
  QImage sampleImage;
  QString sampleTitle;
  // Builds the sample and lays it out; again at every change of a setting it shows.
  void initialize();
  void updateParameters();
  void close();
  bool isShown() const;
  split_assist::AssistPanels* panels() const { return panels_.get(); }

 private:
  std::unique_ptr<split_assist::AssistPanels> panels_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> follows_;
};

class PWOSplitAssistAppearanceViewController : public PViewController {
  Q_OBJECT

 public:
  // The thumbnail limits popover, opened and closed by its toggle button.
  QPushButton* thumbnailAdvancedButton = nullptr;
  void showThumbnailAdvancedPopover();
  void closeThumbnailAdvancedPopover(bool immediately);
  DWThumbnailAdvancedPopover* thumbnailAdvancedPopover() const { return popover_; }

  PWOSplitAssistAppearanceViewController(QString title, QWidget* parent = nullptr);
  ~PWOSplitAssistAppearanceViewController() override;

  void showWindowOperationAssist();
  void closeWindowOperationAssist();
  PWOAssistPanelViewController* preview() const { return preview_.get(); }

  PSlider* windowOperationAssistThumbnailSizeSlider = nullptr;
  QCheckBox* checkWindowOperationWindowSnapAssistShowAppIcon = nullptr;
  PSlider* windowOperationWindowSnapAssistAppIconSizeSlider = nullptr;
  QCheckBox* checkWindowOperationWindowSnapAssistShowTitle = nullptr;
  QComboBox* thumbnailListAppearancePopUpButton = nullptr;
  QCheckBox* checkWindowOperationAssistRefreshWindowImage = nullptr;
  PStepper* windowOperationAssistRefreshWindowImageIntervalStepper = nullptr;
  QCheckBox* checkWindowOperationAssistShowToolbar = nullptr;
  QPushButton* windowOperationAssistPreviewButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPointer<DWThumbnailAdvancedPopover> popover_;
  std::unique_ptr<PWOAssistPanelViewController> preview_;
};

}  // namespace preferences
