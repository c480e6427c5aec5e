// wl_basic_pane.h: the Window List section's basic page, on the framework's overlay basic page
// (overlay_basic_pane.h): the list's hot key with its keep and delay switches (an enable chain that says why a control is off), the two alternative hot keys shown as
// text and edited in popovers (wl_alternative_hot_key.h; one open at a time), the display the list
// opens on, the selection at opening, the opener of the in-list key sheet, and the check menu of
// the list's buttons that answer a right click. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/overlay_basic_pane.h"
#include "preferences/window_list/wl_alternative_hot_key.h"

namespace preferences {

class PWLBasicViewController : public POverlayBasicViewController {
  Q_OBJECT

 public:
  explicit PWLBasicViewController(QString title, QWidget* parent = nullptr);

  ui::ShortcutRecorder* windowListHotKey = nullptr;
  PShortCutCheckBox* checkWindowListShortCut = nullptr;
  QCheckBox* checkWindowListKeep = nullptr;
  QCheckBox* checkWindowListDelay = nullptr;
  PStepper* windowListDelayStepper = nullptr;
  QPushButton* windowListAlt1HotKeyButton = nullptr;
  QPushButton* windowListAlt2HotKeyButton = nullptr;
  QLabel* windowListAlt1HotKeyTextField = nullptr;
  QLabel* windowListAlt2HotKeyTextField = nullptr;
  QComboBox* windowListDisplayPopUpButton = nullptr;  // items tagged 1 main, 2 pointer, 3 primary
  QComboBox* windowListSelectItemPopUpButton = nullptr;
  QPushButton* windowListSelectItemPreviousWindowSettingButton = nullptr;
  QCheckBox* checkWindowListEnableButtonRightClick = nullptr;
  QPushButton* windowListEnableButtonRightClickButton = nullptr;

  // The popover of the alternative hot key `altType` (1 or 2) while it exists.
  WLAlternativeHotKeyPopover* windowListAltHotKeyPopover(int altType) const;
  // The check menu of the buttons that answer a right click (rebuilt at each opening).
  std::unique_ptr<QMenu> makeRightClickMenu();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace preferences
