// mo_title_bar_pane.h: the title-bar page of the Mouse Trigger section. Its controls edit what
// Zentile's mouse operations do on other applications' title bars (the master switch, the scroll
// actions, the double click that moves the window and its direction tooltip). In code it mirrors the
// two double-click switches, derives whether the tooltip delay applies, and refuses the double click
// while the system itself minimises or zooms a window on a title-bar double click.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <memory>
#include <optional>
#include <vector>

#include "platform/settings_store/settings_store.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

class PMOTitleBarViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PMOTitleBarViewController(QString title, QWidget* parent = nullptr);
  ~PMOTitleBarViewController() override;

  // Mirrors of the two switches; an equal value changes nothing, another recomputes the derived flag.
  void setFlagMouseGestureOnWindowsTitlebarDoubleClick(std::optional<bool> value);
  void setFlagMouseGestureOnWindowsTitlebarDoubleClickShowTooltip(std::optional<bool> value);
  // Whether the tooltip settings apply: both switches on.
  bool mouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag() const { return tooltipEnabled_; }
  // How many times the derived flag was computed (each announced to the controls).
  int tooltipEnableUpdates() const { return tooltipUpdates_; }
  // The double-click switch's action: the conflict check with the system's own double click.
  void enableMouseOperationTitleBarDoubleClick();

  // The user's global preferences, where "AppleActionOnDoubleClick" is read (tests put their own).
  std::shared_ptr<platform::SettingsStore> systemDefaults;

  QCheckBox* checkDoubleClick = nullptr;
  QCheckBox* checkShowTooltip = nullptr;
  PStepper* mouseGestureOnWindowsTitlebarDoubleClickTooltipDelayStepper = nullptr;
  QComboBox* scrollUpPopUpButton = nullptr;
  QComboBox* scrollDownPopUpButton = nullptr;
  POpenSettingButton* heightButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updateMouseGestureOnWindowsTitlebarDoubleShowTooltipEnableFlag();

  std::optional<bool> doubleClick_, showTooltip_;
  bool tooltipEnabled_ = false;
  int tooltipUpdates_ = 0;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
