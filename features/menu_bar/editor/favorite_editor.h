// favorite_editor.h: FavoriteEditor, the panel in which the user edits one application's
// favourite items: a numbered list (add from the application's menu bar or the four kinds of
// the add menu, remove, duplicate, edit in an item sheet, move with the arrows or by dragging), an unlimited undo
// history, an edited mark that asks before changes are thrown away, and OK, which writes the list
// to memory and to "FavoriteMenuBarItemDict". It belongs to MenuBarController. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/model/own_window.h"
#include "features/menu_bar/editor/editor_rows.h"
#include "ui/undo_manager.h"

class QCheckBox;
class QObject;
class QPoint;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace menu_bar {

class MenuBarController;
class ItemSheet;
enum class SheetKind;

class FavoriteEditor {
 public:
  explicit FavoriteEditor(MenuBarController& controller);
  ~FavoriteEditor();

  // Opens the editor for the pop-up's application; only brings it forward when it is open.
  void open();
  bool isVisible() const;
  void bringForward();
  core::OwnWindow* panel() const;
  const std::string& bundleIdentifier() const { return bundleIdentifier_; }

  // ---- the list
  const std::vector<EditFavoriteMenuBarItemRow>& rows() const { return rows_; }
  std::set<std::size_t> selection() const;
  void select(const std::set<std::size_t>& rows);
  bool edited() const { return edited_; }
  // A new row, above the selected one or at the end.
  void insertNewRow(const FavoriteMenuBarItem& favorite);
  void addEditFavoriteMenuBarItem();
  void removeEditFavoriteMenuBarItem();
  void duplicateEditFavoriteMenuBarItem(std::size_t row);
  // Opens the selected row's sheet; `fromEditButton` beeps and disables the button when none fits.
  void editFavoriteItem(bool fromEditButton);
  // Moves the selected rows one place up or down (the list's reordering).
  void moveSelection(int step);
  void moveRows(const std::set<std::size_t>& rows, std::size_t dropRow);
  // A drop into the list at a point of its viewport: the selected rows move there when the drag
  // came from this list. Answers whether the drop was taken.
  bool acceptDrop(const QObject* source, const QPoint& viewportPos);
  int dropRowAt(const QPoint& viewportPos) const;
  void undo();
  void redo();
  bool canUndo() const { return undo_.canUndo(); }

  // ---- the add menu's kinds (a row to edit, or nothing to add)
  void addFavoriteItemSendKey(std::optional<std::size_t> editRow);
  void addFavoriteItemAppleScript(std::optional<std::size_t> editRow);
  void addFavoriteItemAutomatorWorkflow(std::optional<std::size_t> editRow);
  void addFavoriteItemSeparator();
  ItemSheet* sheet(SheetKind kind) const;
  ItemSheet* attachedSheet() const;

  // ---- closing
  void pushOKEditFavoriteMenuBarItem();
  // The close request: with changes, asks whether to save them (save, cancel, don't save).
  void requestClose();
  // Closes without storing (the settings import; an open sheet ends as cancelled).
  void closeWithoutSaving();

  // Sheets' steps.
  std::uint64_t nextRowId() { return ++rowCounter_; }
  void captureViewState();
  void markEdited();
  void updateButtons();
  void recordUndo();
  void refreshTable();
  std::vector<EditFavoriteMenuBarItemRow>& mutableRows() { return rows_; }
  MenuBarController& controller() const { return controller_; }
  QDialog* dialog() const;
  QPushButton* okButton() const { return ok_; }
  QPushButton* removeButton() const { return remove_; }
  QPushButton* editButton() const { return edit_; }
  QCheckBox* planBCheckBox() const { return planB_; }
  QTableWidget* table() const { return table_; }

 private:
  class Panel;
  class RowDropFilter;
  struct ViewState {
    std::set<std::size_t> selection;
    int scroll = 0;
  };
  void restore(std::vector<EditFavoriteMenuBarItemRow> rows, ViewState state);
  void windowWillClose();
  void windowDidBecomeKey();
  void place();

  MenuBarController& controller_;
  std::unique_ptr<Panel> panel_;
  std::unique_ptr<RowDropFilter> dropFilter_;
  QTableWidget* table_ = nullptr;
  QLabel *icon_ = nullptr, *name_ = nullptr;
  QCheckBox* planB_ = nullptr;
  QToolButton* add_ = nullptr;
  QPushButton *remove_ = nullptr, *edit_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr;
  std::vector<std::unique_ptr<ItemSheet>> sheets_;
  std::vector<EditFavoriteMenuBarItemRow> rows_, before_;
  std::optional<ViewState> undoState_;
  ui::UndoManager undo_;
  std::string bundleIdentifier_;
  std::uint64_t rowCounter_ = 0;
  bool edited_ = false;
  bool filling_ = false;
  bool closingDirectly_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace menu_bar
