// wl_basic_pane.h: the Window List section's basic page: the list's hot key with its keep and delay
// switches (an enable chain that says why a control is off), the two alternative hot keys shown as
// text and edited in popovers (wl_alternative_hot_key.h; one open at a time), the display the list
// opens on, the selection at opening, the opener of the in-list key sheet, and the check menu of
// the list's buttons that answer a right click. Main thread.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

#include "preferences/framework/hot_key_rules.h"
#include "preferences/framework/keep_delay_chain.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/shortcut_pane.h"
#include "preferences/window_list/wl_alternative_hot_key.h"

namespace preferences {

class PWLBasicViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  explicit PWLBasicViewController(QString title, QWidget* parent = nullptr);
  ~PWLBasicViewController() override;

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
  QPushButton* keyAssignListButton = nullptr;
  QCheckBox* checkWindowListEnableButtonRightClick = nullptr;
  QPushButton* windowListEnableButtonRightClickButton = nullptr;

  const KeepDelayState& keepDelay() const { return chain_.state(); }

  // The alternative hot key `altType` (1 or 2): its button's action (open while the button is on,
  // close otherwise), closing its popover, and the popover while it exists.
  void showWindowListAltHotKeyPopover(int altType);
  void closeWindowListAltHotKeyPopover(int altType, bool noAnimation);
  WLAlternativeHotKeyPopover* windowListAltHotKeyPopover(int altType) const;
  // Closes both popovers and opens the in-list key sheet over the page's window.
  void sheetShortcutList();
  // The check menu of the buttons that answer a right click (rebuilt at each opening).
  std::unique_ptr<QMenu> makeRightClickMenu();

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
