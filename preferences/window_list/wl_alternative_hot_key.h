// wl_alternative_hot_key.h: the editor of one of the window list's two alternative hot keys, shown
// in a popover from the basic page: the hot key with its switch, keep and delay (with the basic
// page's enable chain), its own selection at opening, and its own list conditions (the conditions
// editor over the hot key's set, used only while its switch is on). Every key is composed with the
// hot key's number. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preferences/framework/hot_key_rules.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"
#include "preferences/framework/shortcut_popovers.h"
#include "preferences/framework/worked_in_popover.h"
#include "preferences/window_list/wl_conditions_editor.h"

namespace preferences {

class PWLAlternativeHotKeyViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  // `altType`: 1 or 2.
  explicit PWLAlternativeHotKeyViewController(int altType, QWidget* parent = nullptr);

  int altType() const { return altType_; }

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

  // The derived state of the keep and delay controls.
  const KeepDelayState& keepDelay() const { return state_; }

  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;
  // The settings application or its window lost the keyboard: the recorder lets it go.
  void leaveWindow();

 private:
  void updateKeepDelay();

  int altType_;
  KeepDelayInputs inputs_;
  KeepDelayState state_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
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
