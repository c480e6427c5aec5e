// mo_trigger_panes.h: three pages of the Mouse Trigger section. The control-button page chooses what
// scrolling up or down, or a right click, over the close, minimise and zoom buttons of another
// application's window does, one action per button and gesture, and whether the scroll also counts
// on the blank between the buttons and the margin around them (titles coloured as the illustration).
// The tab-bar page switches scrolling on tab bars and lists the applications left out of it. The
// menu-bar page sets what scrolling over the menu bar does, with the wrap-around option only while it
// switches spaces. Each says what of it this desktop cannot offer.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <memory>
#include <optional>
#include <vector>

#include "preferences/framework/app_list_pane.h"
#include "preferences/framework/pane_base.h"

namespace preferences {

class PMOControlButtonViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PMOControlButtonViewController(QString title, QWidget* parent = nullptr);
  ~PMOControlButtonViewController() override;

  void setFlagMouseOperationControlButtonScrollWheelUp(std::optional<bool> value);
  void setFlagMouseOperationControlButtonScrollWheelDown(std::optional<bool> value);
  // Either scroll direction on: the area options apply.
  bool mouseOperationControlButtonScrollWheelEnableFlag() const { return scrollEnabled_; }
  // The two option titles with their first characters in the option's colour.
  void updateMouseOperationControlButtonScrollWheelIncludeButton();

  // Per gesture (scroll up, scroll down, right click) the red, yellow and green button's action.
  QComboBox* actionPopUps[3][3] = {};
  QCheckBox* checkMouseOperationControlButtonScrollWheelIncludeBlank = nullptr;
  QCheckBox* checkMouseOperationControlButtonScrollWheelIncludeMargin = nullptr;
  QLabel* includeBlankTitle = nullptr;
  QLabel* includeMarginTitle = nullptr;

 private:
  void updateMouseOperationControlButtonScrollWheelEnableFlag();
  std::optional<bool> up_, down_;
  bool scrollEnabled_ = false;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PMOTabBarViewController : public PTableListViewController {
  Q_OBJECT

 public:
  explicit PMOTabBarViewController(QString title, QWidget* parent = nullptr);
  ~PMOTabBarViewController() override;

  void setFlagMouseGestureOnWindowsTitlebar(std::optional<bool> value);
  void setFlagMouseGestureOnWindowsTitlebarTabBarScrollWheel(std::optional<bool> value);
  // Both switches on: the list applies and is laid out.
  bool mouseGestureOnWindowsTitlebarTabBarScrollWheelEnableFlag() const { return enabled_; }

 private:
  void updateMouseGestureOnWindowsTitlebarTabBarScrollWheelEnableFlag();
  std::optional<bool> master_, tabBar_;
  bool enabled_ = false;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

class PMOMenuBarViewController : public PViewController {
  Q_OBJECT

 public:
  explicit PMOMenuBarViewController(QString title, QWidget* parent = nullptr);
  ~PMOMenuBarViewController() override;

  QComboBox* scrollWheelPopUpButton = nullptr;
  QCheckBox* checkMouseOperationMenuBarScrollWheelSwitchSpaceCycle = nullptr;

 private:
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
