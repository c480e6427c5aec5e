// dw_basic_pane.h: the Desktop Windows section's basic page, on the framework's overlay basic page
// (overlay_basic_pane.h): the grid's hot key with its keep and delay switches (the framework's
// enable chain, which says why a control is off), the two
// alternative hot keys shown as text and edited in popovers (dw_alternative_hot_key.h; one open at
// a time), the display the grid opens on, the opener of the in-grid key sheet, what brings the
// selected window's preview to the front (a long press, modifier keys of which one stays on), and
// the check menu of the actions after which the grid reorders its windows. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "preferences/desktop_windows/dw_alternative_hot_key.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/overlay_basic_pane.h"

class QMenu;

namespace preferences {

class PDWBasicViewController : public POverlayBasicViewController {
  Q_OBJECT

 public:
  explicit PDWBasicViewController(QString title, QWidget* parent = nullptr);

  ui::ShortcutRecorder* hotKeyCycleWindowsHotKey = nullptr;
  PShortCutCheckBox* checkHotKeyCycleWindowsShortCut = nullptr;
  QCheckBox* checkHotKeyCycleWindowsKeep = nullptr;
  QCheckBox* checkHotKeyCycleWindowsDelay = nullptr;
  PStepper* hotKeyCycleWindowsDelayStepper = nullptr;
  QPushButton* hotKeyCycleWindowsAlt1HotKeyButton = nullptr;
  QPushButton* hotKeyCycleWindowsAlt2HotKeyButton = nullptr;
  QLabel* hotKeyCycleWindowsAlt1HotKeyTextField = nullptr;
  QLabel* hotKeyCycleWindowsAlt2HotKeyTextField = nullptr;
  QComboBox* hotKeyCycleWindowsDisplayPopUpButton = nullptr;  // items tagged 1 main, 2 pointer, 3 primary
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontLongPress = nullptr;
  PStepper* hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeys = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeysControl = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand = nullptr;
  QCheckBox* checkHotKeyCycleWindowsReorderAfterAction = nullptr;
  QPushButton* hotKeyCycleWindowsReorderAfterActionButton = nullptr;

  // The popover of the alternative hot key `altType` (1 or 2) while it exists.
  DWAlternativeHotKeyPopover* hotKeyCycleWindowsAltHotKeyPopover(int altType) const;
  // Keeps one of the three preview modifier keys on: turning the last one off is undone after an alert.
  void changeHotKeyCycleWindowsShowPreviewFrontModifierKeys(QCheckBox* sender);
  // The check menu of the actions after which the grid reorders (rebuilt at each press).
  std::unique_ptr<QMenu> makeReorderMenu();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace preferences
