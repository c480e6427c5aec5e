#include "ui/ordered_list_model.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDataStream>
#include <QIODevice>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QUndoCommand>
#include <QUrl>
#include <QUuid>
#include <numeric>

#include "ui/ordered_list.h"

namespace ui {

// One undoable move: the permutation and the rows to select on either side.
class OrderedListMove : public QUndoCommand {
 public:
  OrderedListMove(OrderedListModel* model, std::vector<int> order, std::vector<int> rowsBefore,
                  std::vector<int> rowsAfter)
      : model_(model), order_(std::move(order)), rowsBefore_(std::move(rowsBefore)), rowsAfter_(std::move(rowsAfter)) {}
  void undo() override {
    if (model_) model_->applyMove(inverseOrder(order_), rowsBefore_);
  }
  void redo() override {
    // Pushed after the move was made: the first redo is the move itself.
    if (!applied_) {
      applied_ = true;
      return;
    }
    if (model_) model_->applyMove(order_, rowsAfter_);
  }

 private:
  QPointer<OrderedListModel> model_;
  std::vector<int> order_, rowsBefore_, rowsAfter_;
  bool applied_ = false;
};

OrderedListModel::OrderedListModel(QObject* parent)
    : QAbstractTableModel(parent), identity_(QUuid::createUuid().toByteArray()) {}

void OrderedListModel::applyMove(const std::vector<int>& order, const std::vector<int>& rowsAfter) {
  if (static_cast<int>(order.size()) != rowCount()) return;  // the list changed size meanwhile
  emit layoutAboutToBeChanged();
  reorderEntries(order);
  emit layoutChanged();
  orderDidChange();
  emit rowsRearranged(QList<int>(rowsAfter.begin(), rowsAfter.end()));
}

void OrderedListModel::record(const std::vector<int>& order, const std::vector<int>& rowsBefore,
                              const std::vector<int>& rowsAfter) {
  if (grouping_) {
    // The group's permutation so far followed by this step: entry i now comes from group[step[i]].
    if (groupOrder_.size() != order.size()) {
      groupOrder_.resize(order.size());
      std::iota(groupOrder_.begin(), groupOrder_.end(), 0);
      groupRowsBefore_ = rowsBefore;
    }
    std::vector<int> composed(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) composed[i] = groupOrder_[static_cast<std::size_t>(order[i])];
    groupOrder_ = std::move(composed);
    groupRowsAfter_ = rowsAfter;
    return;
  }
  if (undo_) undo_->push(new OrderedListMove(this, order, rowsBefore, rowsAfter));
}

std::optional<std::vector<int>> OrderedListModel::moveRowsTo(const std::vector<int>& rows, int dropRow) {
  const auto move = planRowDrop(rows, dropRow, rowCount());
  if (!move) return std::nullopt;
  const std::vector<int> after = move->movedRowsAfter();
  if (!move->changesOrder()) {
    // Nothing moved: nothing to undo, but the list is still written back as after any drop.
    orderDidChange();
    emit rowsRearranged(QList<int>(after.begin(), after.end()));
    return after;
  }
  applyMove(move->order, after);
  record(move->order, move->rows, after);
  return after;
}

std::optional<std::vector<int>> OrderedListModel::stepRows(const std::vector<int>& rows, bool up) {
  const auto move = planRowStep(rows, up, rowCount());
  if (!move) return std::nullopt;
  const std::vector<int> after = move->movedRowsAfter();
  if (!move->changesOrder()) return after;  // every row selected: the order stays
  applyMove(move->order, after);
  record(move->order, move->rows, after);
  return after;
}

void OrderedListModel::beginStepGroup() {
  if (grouping_) return;
  grouping_ = true;
  groupOrder_.clear();
  groupRowsBefore_.clear();
  groupRowsAfter_.clear();
}

void OrderedListModel::endStepGroup() {
  if (!grouping_) return;
  grouping_ = false;
  bool changed = false;
  for (std::size_t i = 0; i < groupOrder_.size(); ++i) changed = changed || groupOrder_[i] != static_cast<int>(i);
  // Steps that came back to where they began (a full turn) leave nothing to undo.
  if (changed && undo_) undo_->push(new OrderedListMove(this, groupOrder_, groupRowsBefore_, groupRowsAfter_));
  groupOrder_.clear();
}

Qt::ItemFlags OrderedListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && canDragRows) f |= Qt::ItemIsDragEnabled;
  if (!index.isValid()) f |= Qt::ItemIsDropEnabled;
  return f;
}

QStringList OrderedListModel::mimeTypes() const { return {kRowsMimeType, QStringLiteral("text/uri-list")}; }

QMimeData* OrderedListModel::rowDragData(const std::vector<int>& rows) const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out << qint64(::getpid()) << identity_ << qint32(rows.size());
  for (int r : rows) out << qint32(r);
  auto* data = new QMimeData;
  data->setData(kRowsMimeType, bytes);
  return data;
}

std::optional<std::vector<int>> OrderedListModel::rowsOfDrag(const QMimeData* data) const {
  if (!data || !data->hasFormat(kRowsMimeType)) return std::nullopt;
  QDataStream in(data->data(kRowsMimeType));
  qint64 pid = 0;
  QByteArray identity;
  qint32 count = 0;
  in >> pid >> identity >> count;
  if (in.status() != QDataStream::Ok || pid != qint64(::getpid()) || identity != identity_) return std::nullopt;
  if (count < 0 || count > rowCount()) return std::nullopt;
  std::vector<int> rows;
  for (qint32 i = 0; i < count; ++i) {
    qint32 r = -1;
    in >> r;
    rows.push_back(r);
  }
  if (in.status() != QDataStream::Ok) return std::nullopt;
  return rows;
}

bool OrderedListModel::isOwnRowDrag(const QMimeData* data) const { return rowsOfDrag(data).has_value(); }

QMimeData* OrderedListModel::mimeData(const QModelIndexList& indexes) const {
  std::vector<int> rows;
  for (const QModelIndex& i : indexes)
    if (i.isValid()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rowDragData(rows);
}

Qt::DropActions OrderedListModel::supportedDropActions() const { return Qt::MoveAction | Qt::CopyAction; }
Qt::DropActions OrderedListModel::supportedDragActions() const { return Qt::MoveAction; }

namespace {
QStringList localPathsOf(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  return paths;
}
}  // namespace

bool OrderedListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int,
                                       const QModelIndex& parent) const {
  if (data && data->hasFormat(kRowsMimeType)) {
    const auto rows = rowsOfDrag(data);
    const int at = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
    return canDragRows && rows && planRowDrop(*rows, at, rowCount()).has_value();
  }
  const QStringList paths = localPathsOf(data);
  return !paths.isEmpty() && canDropFiles(paths);
}

bool OrderedListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                    const QModelIndex& parent) {
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  // "On" a row or "above" it: the row is where the entries go either way.
  const int at = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
  if (data->hasFormat(kRowsMimeType)) {
    moveRowsTo(*rowsOfDrag(data), at);
    // Answered as not dropped, so the view does not remove the dragged rows again: the move is made.
    return false;
  }
  return dropFiles(localPathsOf(data), at);
}

bool OrderedListModel::canDropFiles(const QStringList&) const { return false; }
bool OrderedListModel::dropFiles(const QStringList&, int) { return false; }

void connectOrderedListButtons(QAbstractItemView* view, OrderedListModel* model, QAbstractButton* up,
                               QAbstractButton* down) {
  for (QAbstractButton* button : {up, down}) {
    if (!button) continue;
    const bool isUp = button == up;
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(100);
    QObject::connect(button, &QAbstractButton::pressed, model, [model] { model->beginStepGroup(); });
    // A held button emits released and pressed again at each repeat while it stays down.
    QObject::connect(button, &QAbstractButton::released, model, [model, button] {
      if (!button->isDown()) model->endStepGroup();
    });
    QObject::connect(button, &QAbstractButton::clicked, model, [view, model, isUp] {
      if (!view->selectionModel()) return;
      std::vector<int> rows;
      for (const QModelIndex& i : view->selectionModel()->selectedRows()) rows.push_back(i.row());
      model->stepRows(rows, isUp);
    });
  }
  QObject::connect(model, &OrderedListModel::rowsRearranged, view, [view, model](const QList<int>& rows) {
    auto* selection = view->selectionModel();
    if (!selection) return;
    QItemSelection wanted;
    for (int r : rows) wanted.select(model->index(r, 0), model->index(r, std::max(0, model->columnCount() - 1)));
    selection->select(wanted, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty()) view->scrollTo(model->index(rows.back(), 0));
  });
}

}  // namespace ui
