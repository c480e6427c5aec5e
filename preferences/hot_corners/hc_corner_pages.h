// hc_corner_pages.h: the Hot Corner section's pages for the window-list corner and the thumbnail
// strip, and the disabled applications. The window-list options page and the strip's options page
// keep explanatory texts in step with their settings; the window-list appearance page previews the
// previous window's thumbnail with the hot corners' own tooltip panels and sizing rules (the
// settings window itself as the sample, at the first window-list corner); the strip's exclusion
// page leaves out its Stage Manager option where there is none; the strip's appearance page edits
// the strip's look. The disabled-applications page lists the applications in front of which the
// corners do nothing, each with its full-screen-only switch.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/pane_base.h"

namespace hot_corners {
class CornerTooltipPanels;
class HCCycleWindowsStrip;
}  // namespace hot_corners
namespace ui {
struct ThumbnailItemRecord;
}

namespace preferences {

class DWThumbnailAdvancedPopover;

class PHCWindowListViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PHCWindowListViewController(QString title, QWidget* parent = nullptr);
  ~PHCWindowListViewController() override;
  void setFlagHotCornerWindowListMoveMouseCursorSwitch(std::optional<bool> value);
  void setFlagHotCornerMouseCursorAutoMove(std::optional<bool> value);
  QLabel* hotCornerWindowListMouseOperationClickDescription = nullptr;
  QLabel* hotCornerWindowListPreviousWindowDescription = nullptr;
  int descriptionUpdates = 0;

 private:
  std::optional<bool> moveCursor_, autoMove_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PHCWindowListAppearanceViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PHCWindowListAppearanceViewController(QString title, QWidget* parent = nullptr);
  ~PHCWindowListAppearanceViewController() override;
  void showPreviousWindow();
  void closePreviousWindow(bool release);
  void closePreviousWindowPreview();
  // The corner (1-4) of the preview; 2 until the first opening.
  int hotCornerCorner = 2;
  hot_corners::CornerTooltipPanels* previewPanels() const { return panels_.get(); }
  QPushButton* hotCornerPreviousWindowPreviewButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::unique_ptr<hot_corners::CornerTooltipPanels> panels_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PHCDesktopWindowsViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PHCDesktopWindowsViewController(QString title, QWidget* parent = nullptr);
  ~PHCDesktopWindowsViewController() override;
  void setTagHotCornerCycleWindowLayout(std::optional<std::int64_t> value);
  void setFlagHotCornerCycleWindowSwitchWindowByScrolling(std::optional<bool> value);
  void setFlagHotCornerCycleWindowMouseCursorAutoMove(std::optional<bool> value);
  QLabel* hotCornerCycleWindowsMouseOperationClickDescription = nullptr;
  QLabel* hotCornerCycleWindowsMouseOperationScrollDescription = nullptr;
  QLabel* hotCornerCycleWindowsMouseOperationMouseCursorTrace = nullptr;

 private:
  std::optional<std::int64_t> layout_;
  std::optional<bool> byScrolling_, autoMove_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PHCDesktopWindowsExclusionViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PHCDesktopWindowsExclusionViewController(QString title, QWidget* parent = nullptr);
  QCheckBox* checkHotCornerCycleWindowsExcludeWindowOnOtherDisplay = nullptr;
  QCheckBox* checkHotCornerCycleWindowsOnlyWindowOnCenterStage = nullptr;  // null without Stage Manager
};

class PHCDesktopWindowsAppearanceViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PHCDesktopWindowsAppearanceViewController(QString title, QWidget* parent = nullptr);
  ~PHCDesktopWindowsAppearanceViewController() override;
  // The preview: the hot corners' own strip with two samples made of the settings window (the
  // first active, the second minimised, hidden and on another display) at the first strip corner,
  // right-bottom without one; re-laid on every change of the strip's settings while it shows.
  void showHotCornerCycleWindows();
  void closeHotCornerCycleWindows(bool release);
  void closeHotCornerCycleWindowsPreview();
  int hotCornerCorner = 3;
  hot_corners::HCCycleWindowsStrip* previewStrip() const { return strip_.get(); }
  QPushButton* hotCornerCycleWindowsPreviewButton = nullptr;
  QComboBox* thumbnailListAppearancePopUpButton = nullptr;
  // The thumbnail limits popover, with the preview's aspect ratio while the preview shows.
  QPushButton* thumbnailAdvancedButton = nullptr;
  void showThumbnailAdvancedPopover();
  void closeThumbnailAdvancedPopover(bool immediately);
  DWThumbnailAdvancedPopover* thumbnailAdvancedPopover() const { return popover_; }
  QString aspectRatioText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::unique_ptr<hot_corners::HCCycleWindowsStrip> strip_;
  QPointer<DWThumbnailAdvancedPopover> popover_;
  std::vector<std::unique_ptr<ui::ThumbnailItemRecord>> samples_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PHCDisableViewController : public PTableListViewController {
  Q_OBJECT

 public:
  explicit PHCDisableViewController(QString title, QWidget* parent = nullptr);
  void additionalAppDict(platform::PlistDictionary& entry) override;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace preferences
