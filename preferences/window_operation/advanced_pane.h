// advanced_pane.h: PWOAdvancedViewController, the Window Manager's Advanced page: the split ratios
// on the draggable diagram and their sliders, the margin kept from the screen edges and the padding
// between windows, the room kept for Stage Manager's strip (a type, a custom width in points or
// percent of the screen's width, the per-display list), the window-operation preview that shows
// where the operations would place windows with these settings, and the restoring of the page's
// defaults. Every value is bound to Zentile's settings store; the page mirrors what is stored and
// feeds the diagram and the preview from it. Main thread.
#pragma once

#include <QToolButton>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <string>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"
#include "preferences/window_operation/operation_preview_layout.h"

namespace preferences {

class PWindowOperationAdjustSizeView;
class PWOStageManagerMarginStepper;
class PWOStageManagerMarginDisplayListViewController;
class WindowOperationPreviewPanels;

class PWOAdvancedViewController : public PViewController {
  Q_OBJECT

 public:
  PWOAdvancedViewController(QString title, QWidget* parent = nullptr);
  ~PWOAdvancedViewController() override;

  PWindowOperationAdjustSizeView* windowOperationAdjustSizeView = nullptr;
  QComboBox* windowOperationAdjustSizeMatrix = nullptr;  // the sample operation: item data 1-24
  QLabel* windowOperationAdjustSizeTextField = nullptr;
  PSlider* windowOperationLeftRightSlider = nullptr;
  PSlider* windowOperationTopBottomSlider = nullptr;
  PSlider* windowOperationThirdLeftSlider = nullptr;
  PSlider* windowOperationThirdRightSlider = nullptr;
  QLabel* windowOperationLeftRightTextField = nullptr;
  QLabel* windowOperationTopBottomTextField = nullptr;
  QLabel* windowOperationThirdLeftTextField = nullptr;
  QLabel* windowOperationThirdRightTextField = nullptr;
  QLabel* windowOperationThirdCenterValue = nullptr;
  QCheckBox* checkWindowOperationMargin = nullptr;
  QCheckBox* checkWindowOperationMarginExcludingMaximize = nullptr;
  QCheckBox* checkWindowOperationMarginExcludingOnlyMovement = nullptr;
  PSlider* windowOperationMarginSlider = nullptr;
  PStepper* windowOperationMarginStepper = nullptr;
  QCheckBox* checkWindowOperationPadding = nullptr;
  PSlider* windowOperationPaddingSlider = nullptr;
  PStepper* windowOperationPaddingStepper = nullptr;
  QPushButton* windowOperationPreviewButton = nullptr;     // checkable
  QComboBox* windowOperationPreviewPopUpButton = nullptr;  // layouts 1-5
  QPushButton* restoreButton = nullptr;

  // The Stage Manager group.
  QWidget* windowOperationStageManagerMarginView = nullptr;
  QCheckBox* checkWindowOperationStageManagerMargin = nullptr;
  QCheckBox* checkWindowOperationStageManagerMarginNot = nullptr;
  QCheckBox* checkWindowOperationStageManagerMarginFixCenter = nullptr;
  QComboBox* windowOperationStageManagerMarginPopUpButton = nullptr;  // item data: the type codes
  PWOStageManagerMarginStepper* windowOperationStageManagerMarginWidthStepper = nullptr;
  QToolButton* windowOperationStageManagerMarginWidthSliderButton = nullptr;
  QComboBox* windowOperationStageManagerMarginWidthUnitPopUpButton = nullptr;  // item data 0, 1
  QCheckBox* checkWindowOperationStageManagerMarginDisplay = nullptr;
  QPushButton* stageManagerMarginDisplayListButton = nullptr;

  // What the page mirrors of the store.
  const OperationPreviewInputs& previewInputs() const { return inputs_; }
  int WindowOperationAdjustSizeTag() const { return adjustSizeTag_; }
  void setWindowOperationAdjustSizeTag(int tag);
  int WindowOperationPreviewTag() const { return previewTag_; }
  void setWindowOperationPreviewTag(int tag);
  double thirdCenterValue() const { return 100.0 - inputs_.thirdLeft - inputs_.thirdRight; }
  double stageManagerMarginWidth() const { return smWidth_; }
  int stageManagerMarginWidthUnit() const { return smUnit_; }

  // The preview button's action: shows, follows or hides the preview.
  void showWindowOperationPreview(bool byButton);
  void closeWindowOperationPreview();
  WindowOperationPreviewPanels* previewPanels() const { return preview_.get(); }
  // The panels' frames for the page's display now.
  std::vector<OperationPreviewPanel> previewLayout() const;

  // Asks first, then removes the page's settings (not the Stage Manager width, its unit and list).
  void restoreDefaults();
  // Opens the per-display list as a sheet of the page's window.
  PWOStageManagerMarginDisplayListViewController* sheetStageManagerMarginDisplayList();
  // The unit pop-up's choice: the width is converted to the new unit (at most its maximum).
  void changeStageManagerMarginWidthUnit(int unit);
  // The text the sheet shows for displays without an entry.
  QString unlistedDisplayDescription() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The page's groups, top to bottom, each bound to `store`; then what the page mirrors.
  void buildSplitRatios(platform::SettingsStore& store);
  void buildMarginAndPadding(platform::SettingsStore& store);
  void buildStageManagerStrip(platform::SettingsStore& store);
  void buildPreviewAndRestore();
  void bindMirrors();
  void bindMirror(const std::string& key, std::function<void(const platform::PlistValue&)> follow);
  void settingChanged();
  void updateThirdCenter();
  void updateStageManagerMarginWidthParameters();

  OperationPreviewInputs inputs_;
  int adjustSizeTag_ = 1;
  int previewTag_ = 1;
  bool smMargin_ = false, smNot_ = false, smPerDisplay_ = false;
  int smType_ = 1;
  double smWidth_ = 200;
  int smUnit_ = 0;
  platform::PlistArray smList_;
  std::unique_ptr<WindowOperationPreviewPanels> preview_;
};

}  // namespace preferences
