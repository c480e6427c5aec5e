// dw_basic_pane.h: the Desktop Windows section's basic page: the grid's hot key with its keep and
// delay switches (the framework's enable chain, which says why a control is off), the two
// alternative hot keys shown as text and edited in popovers (dw_alternative_hot_key.h; one open at
// a time), the display the grid opens on, the opener of the in-grid key sheet, what brings the
// selected window's preview to the front (a long press, modifier keys of which one stays on), and
// the check menu of the actions after which the grid reorders its windows. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

#include "preferences/desktop_windows/dw_alternative_hot_key.h"
#include "preferences/framework/hot_key_rules.h"
#include "preferences/framework/keep_delay_chain.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"

class QMenu;

namespace preferences {

class PDWBasicViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  explicit PDWBasicViewController(QString title, QWidget* parent = nullptr);
  ~PDWBasicViewController() override;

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
  QPushButton* keyAssignListButton = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontLongPress = nullptr;
  PStepper* hotKeyCycleWindowsShowPreviewInFrontLongPressDelayStepper = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeys = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeysControl = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate = nullptr;
  QCheckBox* checkHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand = nullptr;
  QCheckBox* checkHotKeyCycleWindowsReorderAfterAction = nullptr;
  QPushButton* hotKeyCycleWindowsReorderAfterActionButton = nullptr;

  const KeepDelayState& keepDelay() const { return chain_.state(); }

  // The alternative hot key `altType` (1 or 2): its button's action (open while the button is on,
  // close otherwise), closing its popover, and the popover while it exists.
  void showHotKeyCycleWindowsAltHotKeyPopover(int altType);
  void closeHotKeyCycleWindowsAltHotKeyPopover(int altType, bool noAnimation);
  DWAlternativeHotKeyPopover* hotKeyCycleWindowsAltHotKeyPopover(int altType) const;
  // Closes both popovers and opens the in-grid key sheet over the page's window.
  void sheetShortcutList();
  // Keeps one of the three preview modifier keys on: turning the last one off is undone after an alert.
  void changeHotKeyCycleWindowsShowPreviewFrontModifierKeys(QCheckBox* sender);
  // The check menu of the actions after which the grid reorders (rebuilt at each press).
  std::unique_ptr<QMenu> makeReorderMenu();

  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

 protected:
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* altButton(int altType) const;

  KeepDelayChain chain_;
  AlternativeHotKeyPopovers popovers_{this};
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
};

}  // namespace preferences
