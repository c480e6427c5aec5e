// wl_appearance_pane.h: the Window List section's appearance page: the list's look (appearance,
// size, list width, row decorations, image refresh), the size popover that keeps the aspect-ratio
// limits in order and shows the ratio the preview uses, and the button of the live preview. The
// preview itself comes through `WLPreviewHost`: the page asks it to show and close, and the host
// reports back when its panel closed and after every layout pass. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/localization.h"
#include "platform/geometry.h"
#include "preferences/framework/live_preview_host.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"
#include "preferences/framework/worked_in_popover.h"

namespace preferences {

class PWLAppearanceViewController;

// The live preview's host. `show` opens (or re-opens) the preview beside `settingsWindow` and says
// whether it did; `close` closes it, and with `release` also drops its panel. The host calls the
// page's windowWillCloseInPWLPanelController when its panel closed by any means and
// updateParametersInPWLPanelViewController after every layout pass.
class WLPreviewHost {
 public:
  virtual ~WLPreviewHost() = default;
  virtual bool show(QWidget* settingsWindow) = 0;
  virtual void close(bool release) = 0;
  virtual bool isVisible() const = 0;
  virtual double aspectRatio() const = 0;
  // Lays the preview out again without rearranging, geometry or reload (the size popover's calls).
  virtual void updateParameters() = 0;
};

// The content of the size popover: the two aspect-ratio limits, kept in order in the store, the
// two exclusions, and the ratio the preview uses ("%.3f", or empty).
class PWLSizeAdvancedViewController : public QWidget {
  Q_OBJECT

 public:
  explicit PWLSizeAdvancedViewController(QWidget* parent = nullptr);

  const QString& windowListSizeAspectRatioString() const { return ratioString_; }
  void setWindowListSizeAspectRatioString(const QString& text);

  // The stored limits as they arrive; a minimum above the known maximum is written as the maximum
  // too, and a maximum below the known minimum as the minimum.
  void setWindowListSizeAspectRatioMinimum(float value);
  void setWindowListSizeAspectRatioMaximum(float value);
  std::optional<float> WindowListSizeAspectRatioMinimum, WindowListSizeAspectRatioMaximum;

  PSlider* windowListSizeAspectRatioMinimumSlider = nullptr;
  PSlider* windowListSizeAspectRatioMaximumSlider = nullptr;
  QCheckBox* checkExcludeMenuBar = nullptr;
  QCheckBox* checkExcludeDock = nullptr;
  QLabel* windowListSizeAspectRatioTextField = nullptr;

 private:
  QString ratioString_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

// The size popover.
class WLSizeAdvancedPopover : public PWorkedInPopover {
  Q_OBJECT

 public:
  using PWorkedInPopover::PWorkedInPopover;
  void setContentViewController(PWLSizeAdvancedViewController* controller) {
    content_ = controller;
    setContentView(controller);
  }
  PWLSizeAdvancedViewController* contentViewController() const { return content_; }

 private:
  PWLSizeAdvancedViewController* content_ = nullptr;
};

class PWLAppearanceViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PWLAppearanceViewController(QString title, QWidget* parent = nullptr);
  ~PWLAppearanceViewController() override;

  // Where the page gets its preview host when it is made; unset: the preview button stays disabled.
  static std::function<std::unique_ptr<WLPreviewHost>(PWLAppearanceViewController& page)> makePreviewHost;
  void setPreviewHost(std::unique_ptr<WLPreviewHost> host);
  WLPreviewHost* previewHost() const { return host_.get(); }
  // The invisible window kept directly below the settings window while the preview is open on a
  // desktop where Stage Manager is on and screens have separate spaces; null otherwise.
  QWidget* previewWindow() const { return previewWindow_.get(); }

  QPushButton* windowListPreviewButton = nullptr;
  QLabel* windowListPreviewCaptionTextField = nullptr;
  QComboBox* windowListAppearancePopUpButton = nullptr;  // items tagged 1 system, 2 light, 3 dark, 0 darkest
  PSlider* windowListSizeSlider = nullptr;
  QPushButton* windowListSizeAdvancedButton = nullptr;
  PSlider* windowListListWidthSlider = nullptr;
  std::vector<QCheckBox*> rowIconChecks;  // active space, minimised or hidden, favourite
  QCheckBox* checkRefreshWindowImage = nullptr;
  PStepper* windowListRefreshWindowImageIntervalStepper = nullptr;

  // The preview button's action, opening and closing the preview.
  void showWindowListPreview();
  void showWindowList();
  void closeWindowList(bool release);
  void closeWindowListPreview();
  // The size button's action and closing its popover (at once, or animated).
  void showWindowListSizeAdvancedPopover();
  void closeWindowListSizeAdvancedPopover(bool immediately);
  WLSizeAdvancedPopover* windowListSizeAdvancedPopover() const { return popover_; }
  // The list-width slider was released: its value, rounded to a whole number, is shown and stored.
  void changedSliderValue();
  // From the preview host.
  void windowWillCloseInPWLPanelController();
  void updateParametersInPWLPanelViewController(double aspectRatio);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void setPreviewButtonOff();
  void placePreviewWindow(QWidget* settingsWindow);
  std::unique_ptr<WLPreviewHost> host_;
  std::unique_ptr<QWidget> previewWindow_;
  QPointer<WLSizeAdvancedPopover> popover_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

// The ratio as the size popover shows it.
QString aspectRatioText(double ratio);
// The list width stored when its slider is released at `value`: the nearest whole number.
double releasedListWidth(double value);

std::vector<core::TextKey> wlAppearanceTextKeys();

}  // namespace preferences
