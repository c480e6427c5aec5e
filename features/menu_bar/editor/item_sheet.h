// item_sheet.h: ItemSheet, one of the four sheets of the favourites editor that make or change a
// single favourite: the menu-item sheet (renames a picked menu item), the send-key sheet (a key
// recorded in a KeyAssignView or chosen from the key menu, with four modifier boxes), and the
// script and workflow sheets (a file chosen with the file chooser). Each validates as the user
// types, shows why OK is disabled, and on OK adds a row or changes the selected one as one undo
// step of the editor. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/own_window.h"
#include "features/menu_bar/editor/editor_rows.h"
#include "features/menu_bar/editor/send_key_assign_view.h"
#include "ui/panel_own_window.h"

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace platform {
class SettingsStore;
}

namespace menu_bar {

enum class SheetKind { MenuItem, SendKey, AppleScript, Workflow };

// What a sheet asks of the editor it belongs to: the list it adds to or changes, the steps that
// make a change one undo step, the windows it sits on, and the settings it reads.
class ItemSheetHost {
 public:
  virtual ~ItemSheetHost() = default;

  virtual const std::vector<EditFavoriteMenuBarItemRow>& rows() const = 0;
  virtual std::vector<EditFavoriteMenuBarItemRow>& mutableRows() = 0;
  virtual std::set<std::size_t> selection() const = 0;
  virtual bool edited() const = 0;
  // A new row, above the selected one or at the end.
  virtual void insertNewRow(const FavoriteMenuBarItem& favorite) = 0;
  virtual void captureViewState() = 0;
  virtual void markEdited() = 0;
  virtual void recordUndo() = 0;
  virtual void refreshTable() = 0;
  virtual void updateButtons() = 0;

  virtual bool isVisible() const = 0;
  virtual QDialog* dialog() const = 0;
  virtual core::OwnWindow* panel() const = 0;

  // The text between the titles of a menu path.
  virtual const std::string& pathSeparator() const = 0;
  virtual platform::SettingsStore& settingsStore() const = 0;
};

class ItemSheet : public ui::WidgetOwnWindow, public KeyAssignViewDelegate {
 public:
  ItemSheet(ItemSheetHost& editor, SheetKind kind);
  ~ItemSheet() override;

  SheetKind kind() const { return kind_; }
  // Fills the sheet for the row `editRow` (edit mode) or empty (add mode) and shows it on the
  // editor on the next turn of the main queue.
  void openFor(std::optional<std::size_t> editRow);
  bool editMode() const { return editRow_.has_value(); }
  // The sheet's OK: validate and apply, then end; Cancel only ends.
  void pushOK();
  void cancel();

  // Validation: OK follows the conditions, the info line names the first that fails.
  void validate();
  void selectFile();
  void openFile();
  void addTitle();
  void selectSendKey(std::int32_t keyCode);

  QLineEdit* titleField() const { return title_; }
  QLineEdit* pathField() const { return path_; }
  QLabel* infoField() const { return info_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* addTitleButton() const { return addTitle_; }
  QPushButton* openFileButton() const { return openFile_; }
  KeyAssignView* keyView() const { return keyView_; }
  QCheckBox* modifierBox(int index) const { return modifiers_[index]; }  // Control, Option, Shift, Command
  QCheckBox* askForInputBox() const { return askForInput_; }
  QLabel* shortCutField() const { return shortCut_; }
  QLabel* menuField() const { return menuPath_; }
  QMenu* keyMenu() const { return keyMenu_.get(); }

  // KeyAssignViewDelegate
  bool shouldKeyAssign(KeyAssignView&, std::int32_t, const std::string&) override { return true; }
  void performedKeyAssign(KeyAssignView& view) override;

  // core::OwnWindow
  void close() override { cancel(); }
  core::OwnWindow* sheetParent() const override;

 private:
  void end();
  std::uint64_t checkedFlags() const;

  ItemSheetHost& editor_;
  SheetKind kind_;
  std::unique_ptr<QDialog> dialog_;
  std::optional<std::size_t> editRow_;
  QLabel* editLabel_ = nullptr;
  QLineEdit* title_ = nullptr;
  QLineEdit* path_ = nullptr;
  QLabel* info_ = nullptr;
  QLabel* shortCut_ = nullptr;
  QLabel* menuPath_ = nullptr;
  QPushButton *ok_ = nullptr, *cancel_ = nullptr, *addTitle_ = nullptr, *selectFile_ = nullptr, *openFile_ = nullptr;
  KeyAssignView* keyView_ = nullptr;
  QToolButton* keyMenuButton_ = nullptr;
  std::unique_ptr<QMenu> keyMenu_;
  QCheckBox* modifiers_[4] = {nullptr, nullptr, nullptr, nullptr};
  QCheckBox* askForInput_ = nullptr;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace menu_bar
