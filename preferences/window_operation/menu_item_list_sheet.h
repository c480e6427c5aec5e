// menu_item_list_sheet.h: PWOMenuItemListViewController, the sheet of the Window Manager's basic
// page that edits the operations menu's items ("WindowOperationMenuItemList"): the rows in menu
// order with their numbers, the alternate switch and its modifier keys (a caution where they
// clash), an add menu of the operations not listed yet and a separator, remove, up and down
// (repeating while held, a right click to the top or the bottom), drags inside the list and the
// restoring of the defaults. Every edit is stored at once (removed when it equals the registered
// default, so Zentile's menu follows the default) and is one step of the sheet's undo history
// (ui::UndoManager), which restores rows, selection and scroll position. Main thread.
#pragma once

#include <QKeySequence>
#include <QTableView>
#include <QToolButton>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "preferences/framework/row_list_editor.h"
#include "preferences/window_manager/window_operation_basic_pane.h"
#include "preferences/window_operation/menu_item_rows.h"
#include "ui/buttons.h"
#include "ui/ordered_list_model.h"
#include "ui/undo_manager.h"

class QMenu;

namespace preferences {

// The rows as a table: number, title with icon, the alternate switch, its four modifier keys and
// the caution mark. The switches are the rows' "bindings": a change is handed to `flagsChanged`.
class OperationMenuItemListModel : public ui::OrderedListModel {
  Q_OBJECT

 public:
  enum Column { kIndex, kItem, kAlt, kControl, kOption, kShift, kCommand, kCaution, kColumns };
  using Row = OperationMenuItemRow;
  explicit OperationMenuItemListModel(QObject* parent = nullptr);
  const std::vector<OperationMenuItemRow>& rows() const { return rows_; }
  std::vector<OperationMenuItemRow>& mutableRows() { return rows_; }
  void setRows(std::vector<OperationMenuItemRow> rows);
  void rowsChanged();
  // Told before a flag changes (to take the undo context) and after (to check and save).
  std::function<void()> willChangeFlags, flagsChanged;
  std::function<void()> willDrop, didReorder;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 protected:
  void reorderEntries(const std::vector<int>& order) override;
  void orderDidChange() override;

 private:
  std::vector<OperationMenuItemRow> rows_;
};

class PWOMenuItemListViewController : public PWOMenuItemListSheet,
                                      public PRowListControls,
                                      public ui::MyButtonDelegate {
  Q_OBJECT

 public:
  explicit PWOMenuItemListViewController(QWidget* parent = nullptr);
  ~PWOMenuItemListViewController() override;

  const std::vector<OperationMenuItemRow>& rows() const { return model_->rows(); }
  ui::UndoManager& undoManager() { return undo_; }
  OperationMenuItemListModel* model() const { return model_; }

  // ---- Edits, each one undo step when the rows changed.
  // The row of an add menu item's tag (-1 a separator) before the selected row, or at the end; a
  // tag without an operation beeps.
  void addWindowOperationMenuItem(std::int64_t tag);
  void removeItem();
  using Move = RowListMove;
  void upDownItem(Move move, bool periodic = false, ui::MyButton* button = nullptr);
  void dropRows(const std::vector<int>& rows, int dropRow) { list_.dropRows(rows, dropRow); }
  // Sets a row's alternate switch or one of its keys (columns kAlt..kCommand).
  void setRowFlag(int row, int column, bool on);
  // Asks first, in the application's alert.
  void restoreDefaults();

  // The add menu as the add button shows it, made anew at every opening.
  std::unique_ptr<QMenu> makeAddMenu();
  void initializeArrangement() override;

  QPushButton* restoreButton = nullptr;
  QPushButton* doneButton = nullptr;

  void rightMouseClickInMyButton(ui::MyButton& button, const QMouseEvent& event, bool periodic) override;

  // The up and down buttons' key equivalents.
  static inline const QKeySequence kUpKeyEquivalent{Qt::CTRL | Qt::Key_Up};
  static inline const QKeySequence kDownKeyEquivalent{Qt::CTRL | Qt::Key_Down};

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using UndoContext = RowListUndoContext;
  void initialize();
  // Checks and numbers; with `updateDefault` saves, updates the buttons and records undo.
  void reorderList(bool initial, bool updateDefault);
  void updateDefaultList();
  void updateUndoArray();
  void restoreRows(const std::vector<OperationMenuItemRow>& rows, const UndoContext& context);
  void beep() const override;

  OperationMenuItemListModel* model_ = nullptr;
  PRowListEditor<OperationMenuItemListModel> list_{*this};
  ui::UndoManager undo_;
  std::vector<OperationMenuItemRow> beforeWindowOperationMenuItemArray_;
  std::uint64_t lastId_ = 0;
  bool keyRepeat_ = false;  // the edit running now comes from a repeat of a held key equivalent
};

}  // namespace preferences
