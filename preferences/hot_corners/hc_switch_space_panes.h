// hc_switch_space_panes.h: the Hot Corner section's switch-space pages. The options page edits how a
// corner switches spaces and what a held click there does, showing the controls of the chosen
// holding-click behaviour only, with a button on which the user holds the right mouse button to
// learn how long a holding click of theirs lasts. The appearance page edits the space badge and
// previews it: the hot corners' own badge view in a small panel at the corner that switches spaces,
// showing the current space of the settings window's display; the preview closes whenever the
// settings application stops being in front.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"
#include "ui/panels.h"

namespace preferences {

// The measuring button: a right-button hold on it shows how long it lasted; another button shows
// the explanation when the prompt was clicked.
class PHCSpaceChangeHoldingClickMeasureButton : public QPushButton {
  Q_OBJECT

 public:
  explicit PHCSpaceChangeHoldingClickMeasureButton(QWidget* parent = nullptr);
  bool descriptionVisibleNumber = false;
  // With `hide` the explanation goes; otherwise it shows when the prompt was clicked. The prompt
  // returns either way.
  void resetTitleAndDescription(bool hide);
  std::function<void()> descriptionChanged;
  // A held right press of `seconds`, released inside or not.
  void measured(double seconds, bool inside);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QElapsedTimer held_;
  bool measuring_ = false;
};

class PHCSpaceChangeViewController : public PViewController {
  Q_OBJECT

 public:
  PHCSpaceChangeViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PHCSpaceChangeViewController() override;
  void viewWillAppear() override;

  void setTagHotCornerCycleWindowLayout(std::optional<std::int64_t> value);
  void setFlagHotCornerCycleWindowMouseCursorAutoMove(std::optional<bool> value);
  void setFlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling(std::optional<bool> value);
  QString hotCornerSpaceChangeCycleWindowsMouseOperationClickDescriptionString;
  QString hotCornerSpaceChangeCycleWindowsMouseOperationScrollDescriptionString;
  QString hotCornerSpaceChangeCycleWindowsMouseOperationMouseCursorTraceString;

  QComboBox* holdingPopUpButton = nullptr;
  std::vector<QWidget*> holdingClickControls;               // shown for 1 and 2
  std::vector<QWidget*> jumpControls;                       // shown for 1
  QWidget* hotCornerSpaceChangeCycleWindowsView = nullptr;  // shown for 2
  PHCSpaceChangeHoldingClickMeasureButton* hotCornerSpaceChangeHoldingClickMeasureButton = nullptr;
  QLabel* hotCornerSpaceChangeHoldingClickMeasureDescriptionTextField = nullptr;

 private:
  void updateDescriptions();
  QLabel* clickDescription_ = nullptr;
  QLabel* scrollDescription_ = nullptr;
  QLabel* traceDescription_ = nullptr;
  std::optional<std::int64_t> layout_;
  std::optional<bool> autoMove_, byScrolling_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PHCSpaceChangeAppearanceViewController : public PViewController {
  Q_OBJECT

 public:
  PHCSpaceChangeAppearanceViewController(std::string className, QString title, QWidget* parent = nullptr);
  ~PHCSpaceChangeAppearanceViewController() override;

  // The preview button's action.
  void showSpaceIndexPreview(bool on);
  void showSpaceIndex();
  void closeSpaceIndex(bool drop);
  void closeSpaceIndexPreview();
  // The corner (1-4) and the screen frame of the preview; zero when none is up.
  int hotCornerCorner = 1;
  platform::Rect hotCornerScreenRect;
  ui::Panel* spaceIndexPanel() const { return panel_.get(); }
  // Where the badge goes for `size` on `screen` at `corner`, `margin` in from both edges.
  static platform::Point badgeOrigin(const platform::Rect& screen, int corner, platform::Size size, double margin);

  QPushButton* hotCornerSpaceIndexPreviewButton = nullptr;
  QComboBox* hotCornerSpaceChangeAppearancePopUpButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void updateSpaceIndexParameters();
  std::unique_ptr<ui::Panel> panel_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
