// dw_alternative_hot_key.h: the editor of one of the desktop windows grid's two alternative hot
// keys, shown in a popover from the basic page: the hot key with its switch, keep and delay (with
// the basic page's enable chain), its own selection at opening, and its own window filter (used
// only while its switch is on; the Stage Manager option only where Stage Manager exists). Every key
// is composed with the hot key's number. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <string>
#include <vector>

#include "preferences/framework/alternative_hot_key.h"
#include "preferences/framework/worked_in_popover.h"

namespace preferences {

class PDWAlternativeHotKeyViewController : public PAlternativeHotKeyViewController {
  Q_OBJECT

 public:
  // `altType`: 1 or 2.
  explicit PDWAlternativeHotKeyViewController(int altType, QWidget* parent = nullptr);

  PShortCutCheckBox* checkHotKeyCycleWindowsAltShortCut = nullptr;
  ui::ShortcutRecorder* hotKeyCycleWindowsAltHotKey = nullptr;
  QCheckBox* checkHotKeyCycleWindowsAltKeep = nullptr;
  QCheckBox* checkHotKeyCycleWindowsAltDelay = nullptr;
  PStepper* hotKeyCycleWindowsAltDelayStepper = nullptr;
  QCheckBox* checkHotKeyCycleWindowsAltSelectItem = nullptr;
  QComboBox* hotKeyCycleWindowsAltSelectItemPopUpButton = nullptr;
  QCheckBox* checkHotKeyCycleWindowsAltExclusion = nullptr;
  // Only active application, only standard, no child, no minimised or hidden, no other display,
  // and (where Stage Manager exists) only on the stage.
  std::vector<QCheckBox*> filterCheckBoxes;
  QCheckBox* checkHotKeyCycleWindowsAltOnlyWindowOnCenterStage = nullptr;
};

// The popover around one alternative hot key's editor.
class DWAlternativeHotKeyPopover : public PWorkedInPopover {
  Q_OBJECT

 public:
  using PWorkedInPopover::PWorkedInPopover;
  void setContentViewController(PDWAlternativeHotKeyViewController* controller) {
    content_ = controller;
    setContentView(controller);
  }
  PDWAlternativeHotKeyViewController* contentViewController() const { return content_; }

 private:
  PDWAlternativeHotKeyViewController* content_ = nullptr;
};

// The filter check boxes' settings, in order, without "Flag" + the prefix: "OnlyActiveAppWindow", ...
const std::vector<std::string>& dwWindowFilterKeys();
// Whether the Stage Manager option is offered (macOS 13 and later).
bool dwStageManagerFilterOffered();

}  // namespace preferences
