// ordered_list_model.h: the Qt side of a list the user rearranges (ordered_list.h): a table model
// base whose rows move by dragging inside the same view and by up and down buttons that repeat
// while held and wrap at the ends, each move one undo step only when it changed the order. A
// dragged row set travels as its rows, this process's id and the model's own identity; a drop from
// another view or process, or naming rows the list no longer has, is refused. Subclasses keep the
// entries, reorder them by a permutation and may take dropped files. Main thread.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QUndoStack>
#include <optional>
#include <vector>

class QAbstractButton;
class QAbstractItemView;

namespace ui {

class OrderedListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The drag type of rows moved inside one view.
  static constexpr const char* kRowsMimeType = "application/x-zentile-ordered-rows";

  explicit OrderedListModel(QObject* parent = nullptr);

  // Moves are recorded here when set (not owned).
  void setUndoStack(QUndoStack* stack) { undo_ = stack; }
  QUndoStack* undoStack() const { return undo_; }
  // Whether rows may be dragged, and files dropped from outside.
  bool canDragRows = false;

  // Moves `rows` as a block to `dropRow` (0..rowCount()); the rows they occupy afterwards, or
  // nothing when the rows or the drop row do not fit the list.
  std::optional<std::vector<int>> moveRowsTo(const std::vector<int>& rows, int dropRow);
  // One step of the up or down button for the selected `rows` (wrapping); as moveRowsTo.
  std::optional<std::vector<int>> stepRows(const std::vector<int>& rows, bool up);
  // Steps between begin and end (a button held down) make one undo step.
  void beginStepGroup();
  void endStepGroup();

  // The drag data of `rows` of this model, and whether `data` is a row drag of this model in this
  // process (its rows are checked at the drop).
  QMimeData* rowDragData(const std::vector<int>& rows) const;
  bool isOwnRowDrag(const QMimeData* data) const;

  // ---- Qt
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 signals:
  // Rows moved (by a drop, a button or undo); the view selects `rowsAfter`.
  void rowsRearranged(const QList<int>& rowsAfter);

 protected:
  // The subclass's entries, in the order `order` gives (RowMove::order).
  virtual void reorderEntries(const std::vector<int>& order) = 0;
  // After the order changed (also by undo and redo): the subclass writes its list back.
  virtual void orderDidChange() {}
  // Files dragged in from outside (local paths): whether they would be taken at `row`, and taking
  // them. Nothing by default.
  virtual bool canDropFiles(const QStringList& paths) const;
  virtual bool dropFiles(const QStringList& paths, int row);

 private:
  friend class OrderedListMove;
  // Applies `order` and tells the view; `rows` are the entries' rows afterwards.
  void applyMove(const std::vector<int>& order, const std::vector<int>& rowsAfter);
  void record(const std::vector<int>& order, const std::vector<int>& rowsBefore, const std::vector<int>& rowsAfter);
  std::optional<std::vector<int>> rowsOfDrag(const QMimeData* data) const;

  QByteArray identity_;
  QPointer<QUndoStack> undo_;
  bool grouping_ = false;
  std::vector<int> groupOrder_;  // the whole group's permutation so far
  std::vector<int> groupRowsBefore_, groupRowsAfter_;
};

// Wires the up and down buttons of `view`, whose model is `model`: they act on the selected rows,
// repeat while held, and a hold is one undo step; the moved rows stay selected.
void connectOrderedListButtons(QAbstractItemView* view, OrderedListModel* model, QAbstractButton* up,
                               QAbstractButton* down);

}  // namespace ui
