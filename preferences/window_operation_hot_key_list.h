// window_operation_hot_key_list.h: the sheet of every window operation's global hot key, opened from
// the window manager's basic page: one row per hot key (its name, its switch and its recorder) in
// seven groups, recorded through the exchange with Zentile of PShortCutViewController. Each row's
// recorder carries "windowOperation<Name>HotKey", "FlagWindowOperation<Name>ShortCut" and
// "Zentile.hotkey.windowOperation<Name>".
#pragma once

#include <QDialog>
#include <QPointer>
#include <string_view>
#include <vector>

#include "preferences/shortcut_pane.h"

namespace preferences {

// The names of the rows, group by group, in the order the sheet sets them up.
const std::vector<std::vector<std::string_view>>& windowOperationHotKeyListGroups();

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

 private:
  std::vector<ui::ShortcutRecorder*> recorders_;
  QPointer<QDialog> sheet_;
};

}  // namespace preferences
