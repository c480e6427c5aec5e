// dw_appearance_pane.h: the Desktop Windows section's appearance page: how the grid looks (the
// appearance, thumbnail size, vertical position, icon size, the cells' decorations, the dimmed or
// blurred background, the large preview's opacity, the thumbnails' refresh), the thumbnail-limits
// popover, and the button of the live preview (dw_preview_panel.h), which the page opens and closes;
// the preview closes by itself on the settings application's notices and tells the page. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

#include "preferences/desktop_windows/dw_preview_panel.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/thumbnail_advanced_pane.h"
#include "preferences/framework/worked_in_popover.h"

namespace preferences {

// The thumbnail-limits popover around the framework's limits pane.
class DWThumbnailAdvancedPopover : public PWorkedInPopover {
  Q_OBJECT

 public:
  using PWorkedInPopover::PWorkedInPopover;
  void setContentViewController(PThumbnailAdvancedViewController* controller) {
    content_ = controller;
    setContentView(controller);
  }
  PThumbnailAdvancedViewController* contentViewController() const { return content_; }

 private:
  PThumbnailAdvancedViewController* content_ = nullptr;
};

// Opens the limits popover with `controller` below `button`, which follows it however it closes;
// `slot` holds it until it has closed. The appearance pages of the overlay, the split assist and
// the hot corners' strip open theirs this way.
void showThumbnailAdvancedPopover(QObject* owner, QPushButton* button, PThumbnailAdvancedViewController* controller,
                                  QPointer<DWThumbnailAdvancedPopover>& slot);
// Closes the popover in `slot`, at once or animated.
void closeThumbnailAdvancedPopover(QPointer<DWThumbnailAdvancedPopover>& slot, bool immediately);

class PDWAppearanceViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PDWAppearanceViewController(QString title, QWidget* parent = nullptr);
  ~PDWAppearanceViewController() override;

  // Where the page gets its preview when it is made; unset: the preview button stays disabled.
  static std::function<std::unique_ptr<DWPreviewHost>(PDWAppearanceViewController& page)> makePreviewHost;
  void setPreviewHost(std::unique_ptr<DWPreviewHost> host);
  DWPreviewHost* previewHost() const { return host_.get(); }
  // The invisible window kept directly below the settings window while the preview is open on a
  // desktop where Stage Manager is on and screens have separate spaces; null otherwise.
  QWidget* previewWindow() const { return previewWindow_.get(); }

  QPushButton* hotKeyCycleWindowsPreviewButton = nullptr;
  QLabel* hotKeyCycleWindowsPreviewCaptionTextField = nullptr;
  QComboBox* thumbnailListAppearancePopUpButton = nullptr;  // items tagged 1 system, 2 light, 3 dark, 0 darkest
  PSlider* hotKeyCycleWindowsThumbnailSizeSlider = nullptr;
  QPushButton* thumbnailAdvancedButton = nullptr;
  PSlider* hotKeyCycleWindowsVerticalPositionSlider = nullptr;
  PSlider* hotKeyCycleWindowsAppIconSizeSlider = nullptr;
  std::vector<QCheckBox*> decorationChecks;  // icon, minimised, other display, display number, close, title
  QCheckBox* checkHotKeyCycleWindowsShowDarkBackground = nullptr;
  PSlider* hotKeyCycleWindowsShowDarkBackgroundAlphaSlider = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowBlurBackground = nullptr;
  PSlider* hotKeyCycleWindowsShowBlurBackgroundRadiusSlider = nullptr;
  QLabel* hotKeyCycleWindowsShowBlurBackgroundNoteTextField = nullptr;
  PSlider* hotKeyCycleWindowsShowPreviewOpacitySlider = nullptr;
  QCheckBox* checkHotKeyCycleWindowsRefreshWindowImage = nullptr;
  PStepper* hotKeyCycleWindowsRefreshWindowImageIntervalStepper = nullptr;

  // The preview button's action, opening and closing the preview.
  void showHotKeyCycleWindowsPreview();
  void showHotKeyCycleWindows();
  void closeHotKeyCycleWindows(bool release);
  void closeHotKeyCycleWindowsPreview();
  // The limits button's action, and closing its popover.
  void showThumbnailAdvancedPopover();
  void closeThumbnailAdvancedPopover(bool immediately);
  DWThumbnailAdvancedPopover* thumbnailAdvancedPopover() const { return popover_; }
  // A slider was released: the blur radius is stored as a whole number, the opacity as a whole
  // number of percent, the slider moved to it.
  void changedSliderValue(PSlider* slider);
  // From the preview.
  void windowWillCloseInPDWCycleWindowsPanelController();
  void updateParametersInPDWCycleWindowsPanelViewController(double aspectRatio);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void setPreviewButtonOff();
  std::unique_ptr<DWPreviewHost> host_;
  std::unique_ptr<QWidget> previewWindow_;
  QPointer<DWThumbnailAdvancedPopover> popover_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

// The ratio as the limits popover shows it ("%.3f").
QString dwAspectRatioText(double ratio);

}  // namespace preferences
