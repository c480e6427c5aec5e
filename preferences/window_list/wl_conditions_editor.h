// wl_conditions_editor.h: the list conditions editor over one set of keys (the default set on the
// list conditions page, an alternative hot key's set in its popover): the order pop-up, the space
// and application filters (all, active, or the chosen desktop or application in segment 2, whose
// menu lists the window manager's desktops or the running applications), the minimised and hidden
// filters (at most one segment each) and the four window-kind switches. Invalid stored values are
// rewritten as they arrive (a space tag to 1, a filter index to -1). Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings_store/settings_store.h"
#include "preferences/window_list/wl_conditions_codec.h"
#include "ui/segmented_control.h"

namespace preferences {

// The order pop-up's items: the six orders, tagged by their codes, in the default's sequence.
void addWindowListOrderItems(QComboBox* popUp);

class WLConditionsEditor : public QWidget {
  Q_OBJECT

 public:
  explicit WLConditionsEditor(int altType, QWidget* parent = nullptr);

  int altType() const { return altType_; }
  const WLConditionKeys& keys() const { return keys_; }

  QComboBox* orderPopUpButton = nullptr;
  ui::SegmentedControl* spaceSegmentedControl = nullptr;
  ui::SegmentedControl* appSegmentedControl = nullptr;
  ui::SegmentedControl* minimizedWindowSegmentedControl = nullptr;
  ui::SegmentedControl* hiddenWindowSegmentedControl = nullptr;
  QCheckBox* checkOnlyMainWindow = nullptr;
  QCheckBox* checkOnlyNormalWindow = nullptr;
  QCheckBox* checkExcludeChildWindow = nullptr;
  QCheckBox* checkExcludeUtilityPanel = nullptr;
  // The labels of the order, space, application, minimised, hidden and window-kind rows.
  std::vector<QLabel*> labels;
  QMenu* spaceMenu = nullptr;
  QMenu* appMenu = nullptr;

  // The mirrors of the chosen space, the chosen application and the two filters: each stored value
  // (the first included) sets up its control; an equal value changes nothing.
  void setSpaceSelectedTag(const platform::PlistValue& value);
  void setAppSelectedPath(const platform::PlistValue& value);
  void setMinimizedWindowIndex(const platform::PlistValue& value);
  void setHiddenWindowIndex(const platform::PlistValue& value);

  // The filter controls' action after a click: one segment at most stays selected, and it is stored.
  void changeMinimizedWindowSelectedSegment();
  void changeHiddenWindowSelectedSegment();
  // A desktop chosen from the space menu: 1 up or -2 selects it, anything else goes back to all.
  void changeSpaceSelectedTag(std::int64_t tag);
  // An application chosen from the application menu (tag -1: the open panel).
  void changeAppSelectedPath(std::int64_t tag, const std::string& path);
  // The segment-2 menus are filled only while open.
  void menuWillOpen(QMenu* menu);
  void menuDidClose(QMenu* menu);

  // While `key` is off every control is disabled and the labels are dimmed (the popovers' switch).
  void followSwitch(const std::string& key);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Where each segment of the four controls lies in its window, as debug lines for reports and the
  // end-to-end tests.
  void logPointerTargets() const;
  void bindIndex(ui::SegmentedControl* control, const std::string& key);
  void setFilterIndex(ui::SegmentedControl* control, const std::string& key, std::optional<std::int64_t>& mirror,
                      const platform::PlistValue& value);
  void changeFilterSegment(ui::SegmentedControl* control, const std::string& key);
  void fillSpaceMenu();
  void fillAppMenu();
  void store(const std::string& key, const platform::PlistValue& value);

  int altType_ = 0;
  WLConditionKeys keys_;
  std::optional<std::int64_t> spaceTag_, minimized_, hidden_;
  std::optional<std::string> appPath_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
