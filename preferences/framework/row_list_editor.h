// row_list_editor.h: what the editors of a hand-ordered list of rows share (the operations menu's
// items, a snap bar's entries): the table set up for selecting and dragging whole rows, the add,
// remove, up and down buttons (up and down repeating while held, a right click to the top or the
// bottom), the shortcuts for undo, redo and removing, the selection, the undo context (selection
// and scroll position) taken before each edit, and the edits themselves: inserting at the selected
// row, removing the selection, moving the one selected row and drops inside the list, each keeping
// the right rows selected. The owner keeps its rows' meaning, saving and undo history: it is told
// after every edit. Main thread.
#pragma once

#include <QHBoxLayout>
#include <QKeySequence>
#include <QMimeData>
#include <QScrollBar>
#include <QString>
#include <QTableView>
#include <QToolButton>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/buttons.h"

class QMenu;

namespace preferences {

enum class RowListMove { Up, Down, Top, Bottom };

// The selection and scroll position an undo step brings back.
struct RowListUndoContext {
  std::vector<int> selection;
  int scroll = 0;
};

// The rows selected in `view`, ascending; none without a selection model.
std::vector<int> selectedTableRows(const QAbstractItemView* view);

// A shortcut that works while the focus is anywhere in `owner`.
void addRowListShortcut(QWidget* owner, const QKeySequence& keys, std::function<void()> action);

// The buttons' object names and tooltips.
struct RowListButtonLooks {
  const char *add, *remove, *up, *down;
  QString addTooltip, removeTooltip, upTooltip, downTooltip;
};

// The part of an editor that does not depend on its rows; the editor's widget derives from it.
class PRowListControls {
 public:
  virtual ~PRowListControls() = default;

  QTableView* listView = nullptr;
  QToolButton* addButton = nullptr;
  ui::MyButton* removeButton = nullptr;
  ui::MyButton* upButton = nullptr;
  ui::MyButton* downButton = nullptr;
  // The context before the edit being made.
  RowListUndoContext undoDict;

  // Makes the table of `model` under `owner`, whole rows selected and dragged inside it.
  QTableView* makeListView(QWidget* owner, QAbstractItemModel* model, const char* name);
  // Undo, redo and removing the selection as shortcuts of `owner`.
  void addEditShortcuts(QWidget* owner, std::function<void()> undo, std::function<void()> redo,
                        std::function<void()> remove);
  // The add, remove, up and down buttons in `buttons`: the add button shows `makeAddMenu` beside
  // its right end, the others call `remove` and `move`; `delegate` takes their right clicks.
  void makeButtons(QWidget* owner, QHBoxLayout* buttons, const RowListButtonLooks& looks,
                   ui::MyButtonDelegate* delegate, std::function<std::unique_ptr<QMenu>()> makeAddMenu,
                   std::function<void()> remove, std::function<void(RowListMove, bool, ui::MyButton*)> move);

  std::vector<int> selectedRows() const;
  // Selects whole rows (those outside the list left out), the first one current.
  void selectRows(const std::vector<int>& rows);
  RowListUndoContext undoContext() const;
  void takeUndoContext() { undoDict = undoContext(); }
  // Up and down with exactly one row selected, remove with any.
  void updateButtonEnable();
  // A right click on up or down: the move it makes.
  std::optional<RowListMove> rightClickMove(const ui::MyButton& button) const;
  // The one selected row and the row a move takes it to, or nothing (after a beep where not one
  // row is selected); `periodic` while `button` repeats.
  std::optional<std::pair<int, int>> moveRows(RowListMove move, bool periodic, ui::MyButton* button);

 protected:
  // Told when an edit names nothing it can do.
  virtual void beep() const = 0;
};

// The edits of a list, on the controls of its editor, whose model has `Row`s with an `id`,
// `rows()`, `setRows`, `rowDragData`, `dropMimeData` and the hooks `willDrop` and `didReorder`.
template <class Model>
class PRowListEditor {
 public:
  using Row = typename Model::Row;

  explicit PRowListEditor(PRowListControls& controls) : c_(controls) {}
  Model* model = nullptr;
  // After every edit, the new rows in the model and selected.
  std::function<void()> edited;

  // A drop keeps the dropped rows selected and the list's scroll position.
  void followDrops() {
    model->willDrop = [this] {
      c_.takeUndoContext();
      dropSelection_.clear();
      for (int r : c_.undoDict.selection) dropSelection_.push_back(model->rows()[static_cast<std::size_t>(r)].id);
    };
    model->didReorder = [this] {
      const int scroll = c_.undoDict.scroll;
      c_.selectRows(rowsWithIds(dropSelection_));
      c_.listView->verticalScrollBar()->setValue(scroll);
      edited();
    };
  }

  // `row` at `at`, or before the selected row, or at the end.
  void insertRow(Row row, std::optional<int> at = std::nullopt) {
    c_.takeUndoContext();
    std::vector<Row> rows = model->rows();
    const std::vector<int> selected = c_.selectedRows();
    const int n = static_cast<int>(rows.size());
    const int place = at ? *at : !selected.empty() && selected.front() < n ? selected.front() : n;
    rows.insert(rows.begin() + place, std::move(row));
    // The selected rows stay selected where they move to.
    std::vector<std::uint64_t> ids;
    for (int r : selected) ids.push_back(model->rows()[static_cast<std::size_t>(r)].id);
    model->setRows(std::move(rows));
    c_.selectRows(rowsWithIds(ids));
    edited();
    c_.listView->scrollTo(model->index(place, 0));
  }

  void removeItem() {
    const std::vector<int> selected = c_.selectedRows();
    if (selected.empty()) return;
    c_.takeUndoContext();
    std::vector<Row> rows = model->rows();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) rows.erase(rows.begin() + *it);
    model->setRows(std::move(rows));
    if (selected.front() < model->rowCount()) {
      c_.selectRows({selected.front()});
      c_.listView->scrollTo(model->index(selected.front(), 0));
    }
    edited();
  }

  void upDownItem(RowListMove move, bool periodic, ui::MyButton* button) {
    const std::optional<std::pair<int, int>> step = c_.moveRows(move, periodic, button);
    if (!step) return;
    const auto [s, t] = *step;
    c_.takeUndoContext();
    std::vector<Row> rows = model->rows();
    Row row = std::move(rows[static_cast<std::size_t>(s)]);
    rows.erase(rows.begin() + s);
    rows.insert(rows.begin() + t, std::move(row));
    model->setRows(std::move(rows));
    c_.selectRows({t});
    edited();
    c_.listView->scrollTo(model->index(t, 0));
  }

  // Rows dropped above row `dropRow`, as a drag inside the list does.
  void dropRows(const std::vector<int>& rows, int dropRow) {
    std::unique_ptr<QMimeData> data(model->rowDragData(rows));
    model->dropMimeData(data.get(), Qt::MoveAction, dropRow, 0, QModelIndex());
  }

 private:
  std::vector<int> rowsWithIds(const std::vector<std::uint64_t>& ids) const {
    std::vector<int> found;
    for (std::size_t r = 0; r < model->rows().size(); ++r)
      if (std::find(ids.begin(), ids.end(), model->rows()[r].id) != ids.end()) found.push_back(static_cast<int>(r));
    return found;
  }

  PRowListControls& c_;
  std::vector<std::uint64_t> dropSelection_;  // the selected rows' ids while a drop is made
};

}  // namespace preferences
