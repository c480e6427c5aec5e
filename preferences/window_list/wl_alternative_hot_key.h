// wl_alternative_hot_key.h: the editor of one of the window list's two alternative hot keys, shown
// in a popover from the basic page: the hot key with its switch, keep and delay (with the basic
// page's enable chain), its own selection at opening, and its own list conditions (the conditions
// editor over the hot key's set, used only while its switch is on). Every key is composed with the
// hot key's number. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <string>
#include <vector>

#include "preferences/framework/alternative_hot_key.h"
#include "preferences/framework/shortcut_popovers.h"
#include "preferences/framework/worked_in_popover.h"
#include "preferences/window_list/wl_conditions_editor.h"

namespace preferences {

class PWLAlternativeHotKeyViewController : public PAlternativeHotKeyViewController {
  Q_OBJECT

 public:
  // `altType`: 1 or 2.
  explicit PWLAlternativeHotKeyViewController(int altType, QWidget* parent = nullptr);

  PShortCutCheckBox* checkWindowListAltShortCut = nullptr;
  ui::ShortcutRecorder* windowListAltHotKey = nullptr;
  QCheckBox* checkWindowListAltKeep = nullptr;
  QCheckBox* checkWindowListAltDelay = nullptr;
  PStepper* windowListAltDelayStepper = nullptr;
  QCheckBox* checkWindowListAltSelectItem = nullptr;
  QComboBox* windowListAltSelectItemPopUpButton = nullptr;
  QPushButton* windowListAltSelectItemPreviousWindowSettingButton = nullptr;
  QCheckBox* checkWindowListAltListConditions = nullptr;
  WLConditionsEditor* windowListAltListConditions = nullptr;
};

// The popover around one alternative hot key's editor.
class WLAlternativeHotKeyPopover : public PWorkedInPopover {
  Q_OBJECT

 public:
  using PWorkedInPopover::PWorkedInPopover;
  void setContentViewController(PWLAlternativeHotKeyViewController* controller) {
    content_ = controller;
    setContentView(controller);
  }
  PWLAlternativeHotKeyViewController* contentViewController() const { return content_; }

 private:
  PWLAlternativeHotKeyViewController* content_ = nullptr;
};

}  // namespace preferences
