// gesture_table.cpp: see gesture_table.h.
#include "preferences/framework/gesture_table.h"

#include <QHeaderView>

#include "preferences/framework/hot_key_table.h"

namespace preferences {

namespace {
constexpr int kGestureTableGlyphColumn = 0;
}  // namespace

PGestureTableModel::PGestureTableModel(QObject* parent, std::function<int()> rows,
                                       std::function<QString(const QString&, int)> value,
                                       const core::TextKey& gestureTitle, const core::TextKey& actionTitle)
    : QAbstractTableModel(parent),
      rows_(std::move(rows)),
      value_(std::move(value)),
      gestureTitle_(gestureTitle),
      actionTitle_(actionTitle) {}

int PGestureTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_(); }

int PGestureTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant PGestureTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  const QString identifier =
      index.column() == kGestureTableGlyphColumn ? QStringLiteral("GESTURE") : QStringLiteral("ACTION");
  return value_(identifier, index.row());
}

QVariant PGestureTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return paneText(section == kGestureTableGlyphColumn ? gestureTitle_ : actionTitle_);
}

void PGestureTableModel::reloadData() {
  beginResetModel();
  endResetModel();
}

QTableView* makeGestureTableView(QWidget* parent, QAbstractItemModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName("tableListView");
  view->setModel(model);
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setFocusPolicy(Qt::NoFocus);
  view->verticalHeader()->hide();
  view->horizontalHeader()->setSectionResizeMode(kGestureTableGlyphColumn, QHeaderView::ResizeToContents);
  view->horizontalHeader()->setStretchLastSection(true);
  view->setMinimumHeight(420);
  return view;
}

}  // namespace preferences
