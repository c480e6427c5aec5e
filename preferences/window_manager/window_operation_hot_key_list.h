// window_operation_hot_key_list.h: the sheet of every window operation's global hot key, opened from
// the window manager's basic page: one row per hot key (its name, its switch and its recorder) in
// seven groups, recorded through the exchange with Zentile of PShortCutViewController. Each row's
// recorder carries "windowOperation<Name>HotKey", "FlagWindowOperation<Name>ShortCut" and
// "Zentile.hotkey.windowOperation<Name>". Three buttons act on every row at once: enable all,
// disable all and restore defaults write Zentile's settings store and then ask Zentile to bring its
// registered hot keys in line ("ZentilePreferences.performSelectorInWindowOperationController").
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <string_view>
#include <vector>

#include "core/localization.h"
#include "preferences/framework/shortcut_pane.h"

namespace preferences {

// The names of the rows, group by group, in the order the sheet sets them up.
const std::vector<std::vector<std::string_view>>& windowOperationHotKeyListGroups();
// The localisation keys of the rows' names, as the settings object names the hot keys.
std::vector<core::TextKey> windowOperationHotKeyListTextKeys();

class PWOShortCutListViewController : public PShortCutViewController {
  Q_OBJECT

 public:
  explicit PWOShortCutListViewController(QWidget* parent = nullptr);
  // The recorders in the table's order.
  const std::vector<ui::ShortcutRecorder*>& recorders() const { return recorders_; }
  ui::ShortcutRecorder* recorder(std::string_view name) const;
  // Shows the list as a window-modal sheet of `window`; the pane goes with the sheet.
  void beginSheet(QWidget* window);
  void closeSheetWindow();
  QDialog* sheetWindow() const { return sheet_; }

  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder& recorder, std::int32_t keyCode,
                                                platform::ModifierFlags flags) override;

  // The button row under the list.
  QLabel* allShortCutTextField = nullptr;
  QPushButton* allShortCutEnableButton = nullptr;
  QPushButton* allShortCutDisableButton = nullptr;
  QPushButton* restoreDefaultsButton = nullptr;
  QPushButton* closeButton = nullptr;

  // Switches on every row that shows a hot key (empty rows keep their switch).
  void enableAllShortCut();
  // Switches off every row, empty ones too.
  void disableAllShortCut();
  // After the user confirms: every row's hot key and switch go back to their registered defaults.
  void restoreDefaultsShortCutList();

 private:
  // Asks Zentile's window operations to act on `selector`; the store is synchronised first.
  void postWindowOperationRequest(const char* selector, platform::PlistDictionary extra = {});

  std::vector<ui::ShortcutRecorder*> recorders_;
  QPointer<QDialog> sheet_;
};

}  // namespace preferences
