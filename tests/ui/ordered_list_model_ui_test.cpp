// The ordered-list model's Qt side: a row drag is taken only from the same model in this process
// and only with rows the list has; moves are undone as one step each, a held button's steps as one,
// and a move that changed nothing leaves nothing to undo.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <memory>

#include "ui/ordered_list_model.h"

namespace {

class LetterListModel : public ui::OrderedListModel {
 public:
  explicit LetterListModel(std::string letters) : letters_(std::move(letters)) { canDragRows = true; }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(letters_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QString(QChar(letters_[static_cast<std::size_t>(index.row())]));
  }
  const std::string& letters() const { return letters_; }
  int writes = 0;

 protected:
  void reorderEntries(const std::vector<int>& order) override {
    std::string next;
    for (int i : order) next += letters_[static_cast<std::size_t>(i)];
    letters_ = next;
  }
  void orderDidChange() override { ++writes; }

 private:
  std::string letters_;
};

// A drag that claims to come from this process with any identity and rows.
QMimeData* forgedRowDrag(qint64 pid, const QByteArray& identity, std::vector<qint32> rows) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << pid << identity << qint32(rows.size());
  for (qint32 r : rows) out << r;
  auto* data = new QMimeData;
  data->setData(ui::OrderedListModel::kRowsMimeType, bytes);
  return data;
}

TEST(OrderedListModel, TakesRowDragsOnlyFromItselfWithRowsItHas) {
  LetterListModel list("ABCDEF"), other("XYZ");
  std::unique_ptr<QMimeData> own(list.rowDragData({1, 2}));
  EXPECT_TRUE(list.canDropMimeData(own.get(), Qt::MoveAction, 5, 0, {}));
  // The same rows dragged from another list, or said to come from another process, are refused.
  std::unique_ptr<QMimeData> foreign(other.rowDragData({1, 2}));
  EXPECT_FALSE(list.canDropMimeData(foreign.get(), Qt::MoveAction, 5, 0, {}));
  std::unique_ptr<QMimeData> otherProcess(forgedRowDrag(1, QByteArray("x"), {1}));
  EXPECT_FALSE(list.canDropMimeData(otherProcess.get(), Qt::MoveAction, 0, 0, {}));
  // A stale drag: its rows are gone from the list.
  std::unique_ptr<QMimeData> stale(list.rowDragData({4, 9}));
  EXPECT_FALSE(list.canDropMimeData(stale.get(), Qt::MoveAction, 0, 0, {}));
  EXPECT_FALSE(list.dropMimeData(stale.get(), Qt::MoveAction, 0, 0, {}));
  EXPECT_EQ(list.letters(), "ABCDEF");
  // A truncated payload reads as nothing.
  QMimeData cut;
  cut.setData(ui::OrderedListModel::kRowsMimeType, own->data(ui::OrderedListModel::kRowsMimeType).left(6));
  EXPECT_FALSE(list.canDropMimeData(&cut, Qt::MoveAction, 0, 0, {}));

  // The drop moves the rows itself and answers "not dropped", so the view removes nothing more.
  EXPECT_FALSE(list.dropMimeData(own.get(), Qt::MoveAction, 5, 0, {}));
  EXPECT_EQ(list.letters(), "ADEBCF");
  // Dropped at the end (no row given).
  std::unique_ptr<QMimeData> first(list.rowDragData({0}));
  list.dropMimeData(first.get(), Qt::MoveAction, -1, -1, {});
  EXPECT_EQ(list.letters(), "DEBCFA");
}

TEST(OrderedListModel, EachMoveIsOneUndoStepAndAnUnchangedOrderNone) {
  LetterListModel list("ABCDE");
  QUndoStack undo;
  list.setUndoStack(&undo);
  ASSERT_TRUE(list.moveRowsTo({0}, 3));
  EXPECT_EQ(list.letters(), "BCADE");
  // Dropping a row onto itself changes nothing and records nothing, but writes the list back.
  const int writes = list.writes;
  ASSERT_TRUE(list.moveRowsTo({1}, 1));
  EXPECT_EQ(list.writes, writes + 1);
  EXPECT_EQ(undo.count(), 1);
  ASSERT_TRUE(list.stepRows({4}, true));
  EXPECT_EQ(list.letters(), "BCAED");
  EXPECT_EQ(undo.count(), 2);
  undo.undo();
  EXPECT_EQ(list.letters(), "BCADE");
  undo.undo();
  EXPECT_EQ(list.letters(), "ABCDE");
  undo.redo();
  EXPECT_EQ(list.letters(), "BCADE");
}

TEST(OrderedListModel, AHeldButtonsStepsAreOneUndoStepAndAFullTurnNone) {
  LetterListModel list("ABCD");
  QUndoStack undo;
  list.setUndoStack(&undo);
  QListView view;
  view.setModel(&list);
  QPushButton up, down;
  ui::connectOrderedListButtons(&view, &list, &up, &down);
  EXPECT_TRUE(up.autoRepeat());
  view.selectionModel()->select(list.index(3, 0), QItemSelectionModel::ClearAndSelect);
  // Held: the repeats arrive as pressed, clicked, released while the button stays down.
  list.beginStepGroup();
  list.stepRows({3}, true);
  list.stepRows({2}, true);
  list.endStepGroup();
  EXPECT_EQ(list.letters(), "ADBC");
  EXPECT_EQ(undo.count(), 1);
  undo.undo();
  EXPECT_EQ(list.letters(), "ABCD");
  // Four steps up with four rows: the row comes round to where it was; nothing to undo.
  list.beginStepGroup();
  for (int row = 3, i = 0; i < 4; ++i) row = list.stepRows({row}, true)->front();
  list.endStepGroup();
  EXPECT_EQ(list.letters(), "ABCD");
  EXPECT_EQ(undo.count(), 1);
  EXPECT_EQ(undo.index(), 0);

  // A click of the down button moves the selected row and keeps it selected.
  view.selectionModel()->select(list.index(1, 0), QItemSelectionModel::ClearAndSelect);
  QTest::mouseClick(&down, Qt::LeftButton);
  EXPECT_EQ(list.letters(), "ACBD");
  ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(view.selectionModel()->selectedRows().front().row(), 2);
  EXPECT_EQ(undo.count(), 1);  // the redo entry was replaced by the click's step
  undo.undo();
  EXPECT_EQ(list.letters(), "ABCD");
}

}  // namespace
